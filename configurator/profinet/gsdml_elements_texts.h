/*
 * Stores the external text tables, value lists, categories and graphic references of a GSDML file
 * as plain lists. Texts are grouped per language, the primary language apart from the others.
 * TValueList and TCategoryList look items up by ID, and TGSDML::categoryText uses the category
 * look-up.
 */
#pragma once

#include "gsdml_list.h"

#include <QString>

// Texts, value lists, categories and graphics of a GSDML file.

struct TTextItem {
    QString FTextId;
    QString FValue;
};

struct TPrimaryLanguage {
    GsdmlList<TTextItem> TextList;
};

struct TLanguage {
    QString FLang; // "xml:lang"
    GsdmlList<TTextItem> TextList;
};

struct TExternalTextList {
    TPrimaryLanguage PrimaryLanguage;
    // Other languages are kept, but GetString_ExternalTextList returns primary-language text.
    GsdmlList<TLanguage> LanguageList;
};

struct TAssign {
    QString FTextId;
    QString FContent;
};

struct TValueItem {
    QString FID;
    QString FHelp; // Help/TextId
    GsdmlList<TAssign> AssignmentsList;
};

struct TValueList {
    GsdmlList<TValueItem> ValueItemList;
    const TValueItem *Get_ValueItem(const QString &id) const;
};

struct TCategoryItem {
    QString FID;
    QString FTextId;
    QString FInfoText;
};

struct TCategoryList {
    GsdmlList<TCategoryItem> CategoryList;
    const TCategoryItem *Get_CategoryItem(const QString &id) const;
};

struct TGraphicItem {
    QString FID;
    QString FGraphicFile;
};

struct TGraphicsList {
    GsdmlList<TGraphicItem> GraphicsList;
};

struct TGraphicItemRef {
    QString FTypeGraph; // "Type"
    QString FGraphicItemTarget;
};

struct TGraphics {
    GsdmlList<TGraphicItemRef> GraphicItemRefList;
};
