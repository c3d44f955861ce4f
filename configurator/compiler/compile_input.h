#pragma once

#include "product_catalogue.h"
#include "workspace.h"

#include <QString>

class LanguageTable;
class MessageSink;

// What one compile works from, and all it takes of the running program: the
// product, the project folder (its files and its bin folder), the language
// texts of the parameter checks and where the messages for the user go.
struct CompileInput {
    ProductIdentity product;
    QString projectFolder; // empty while no project is active
    const LanguageTable &language;
    MessageSink *messages = nullptr; // none: failures are only returned
    // Where the device files go; empty: the project's bin folder. A review
    // compiles into a folder of its own and leaves the bin folder alone.
    QString outputFolder = QString();

    // The project's file paths and bin folder, from projectFolder.
    Workspace projectFiles() const;
};
