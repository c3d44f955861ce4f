#pragma once

#include "gsdml_document.h"
#include "gsdml_list.h"

#include <QString>

#include <memory>

// The PROFINET device catalogue: decoded GSDML files grouped by main
// family, vendor and product family (keyed exactly as read), and under each
// file its access points grouped by category and sub-category. The groups
// under a file are rebuilt by Show_Catalog; the dialog and the command line
// show what it builds.

// One access point as the tree shows it.
struct TCat_Node {
    QString FModuleNameID;    // the access point's ModuleInfo Name text identifier
    QString FModuleName;      // its text
    QString FCategoryRef;     // the text of its CategoryRef: the key network files keep
    QString FSubCategory1Ref; // always empty
    QString caption;          // "Name (file name)"
    TGSDML *gsdml = nullptr;
    const TDeviceAccessPointItem *accessPoint = nullptr;
};

struct TCat_SubCategory1Ref {
    QString FSubCategory1Ref; // key: the text lookup of the reference
    QString caption;          // the CategoryItem's text
    GsdmlList<TCat_Node> List_Node_Device;
};

struct TCat_CategoryRef {
    QString FCategoryRef; // key: the text lookup of the reference
    QString caption;      // the CategoryItem's text
    GsdmlList<TCat_SubCategory1Ref> SubCategory1RefList;
    GsdmlList<TCat_Node> List_Node_Device;
};

struct TCat_GSDML {
    std::unique_ptr<TGSDML> GSDML;
    GsdmlList<TCat_CategoryRef> CategoryRefList;
    GsdmlList<TCat_Node> List_Node_Device; // access points without a category
};

struct TCat_ProductFamily {
    QString FProductFamily;
    GsdmlList<TCat_GSDML> GSDML_List;
};

struct TCat_Vendor {
    QString FVendor;
    GsdmlList<TCat_ProductFamily> ProductFamily_List;
};

struct TCat_MainFamily {
    QString FMainFamily;
    GsdmlList<TCat_Vendor> Vendor_List;
};

// The tree as shown, in the order its nodes are added: picture 0 for
// groups (family, vendor, product family, category, sub-category), 1 for
// access points, which carry their device object.
struct GsdmlCatalogViewNode {
    QString caption;
    int picture = 0;
    const TCat_Node *device = nullptr;
    std::vector<GsdmlCatalogViewNode> children;
};

// What the catalogue's info panel shows about an access point, one
// "label: value" line per known fact.
QString deviceInfoText(const TCat_Node &device);

class GsdmlCatalog
{
public:
    GsdmlList<TCat_MainFamily> MainFamily_List;

    // Files the catalogue holds under one product family are told apart by
    // file name: false (and `gsdml` left with the caller) when the family
    // already holds a file of that name.
    bool Add_GSDML(std::unique_ptr<TGSDML> &gsdml);
    // Removes every file of that name wherever it is, and the groups left
    // empty; the number of files removed.
    int removeFile(const QString &fileName);
    // A file read afresh (added again): it takes the place of the entry of
    // its name in the product family it names, so the tree keeps its
    // order; other entries of that name go. Where that family has none, it
    // is added as by Add_GSDML.
    void replaceFile(std::unique_ptr<TGSDML> &gsdml);
    // Moves every file of `other` in here (files whose name this catalogue
    // already holds in that family stay out).
    void adopt(GsdmlCatalog &&other);
    void clear()
    {
        m_view.clear();
        MainFamily_List.clear();
    }

    // Rebuilds the category, sub-category and device objects of every file
    // and the view.
    void Show_Catalog();
    const std::vector<GsdmlCatalogViewNode> &view() const { return m_view; }

    // The view as indented lines (two blanks per level).
    QString outline() const;
    int fileCount() const;
    const TGSDML *findFile(const QString &fileName) const;

private:
    int removeFileExcept(const QString &fileName, const TCat_GSDML *keep);

    std::vector<GsdmlCatalogViewNode> m_view;
};
