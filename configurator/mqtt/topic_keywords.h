#pragma once

#include <QList>
#include <QString>

class LanguageTable;

// A keyword the gateway replaces in a template, with its description text.
struct TopicKeyword {
    QString keyword;
    QString description;
};

// What the caller of the template dialog is editing.
struct TemplateContext {
    int TopicTemplate = 0; // 1 = message template, 0 = input template
    int Working_Mode = 0;
    int Pub_Sub = 0; // 0 = publish side, 1 = subscribe side
};

// The keywords offered as help for a product type and template context, in
// display order. Empty when the product has none.
QList<TopicKeyword> templateKeywords(int productType, const TemplateContext &context,
                                     const LanguageTable &language);
