#pragma once

#include "product_catalogue.h"

#include <QList>
#include <QString>

// The OK validation of every table editor of a product, run on a project's
// saved files: what `check` reports and what `update` requires first.
struct ProjectCheck {
    enum State { Passed, NotSaved, Refused };
    QString name; // the file's name
    State state = Passed;
    QString message; // the editor's first failing message when refused
};

// Every editor's file of the product, in the order of the main window's
// steps.
QList<ProjectCheck> runProjectChecks(const ProductIdentity &product, const QString &projectDir);
