// Readers of the document frame, the texts, value lists, categories and
// graphics.
#include "gsdml_read_elements.h"

using Child = GsdmlReader::Child;

namespace {
QString childContent(const GsdmlNode &e, const char *name)
{
    // Returns the named child's text content, or an empty string when there is no such child.
    const GsdmlNode *c = e.child(QLatin1String(name));
    return c ? c->text : QString();
}

bool Read_ISO15745Reference(const GsdmlNode &e, TISO15745Reference &o, GsdmlReader &)
{
    // These values come from child element contents, not attributes. The ProfileTechnology child
    // is stored in FISO15745Technology, and a missing child leaves an empty string.
    o.FISO15745Part = childContent(e, "ISO15745Part");
    o.FISO15745Edition = childContent(e, "ISO15745Edition");
    o.FISO15745Technology = childContent(e, "ProfileTechnology");
    return true;
}
} // namespace

bool Read_ProfileHeader(const GsdmlNode &e, TProfileHeader &o, GsdmlReader &r)
{
    // The header fields are read as child element contents with childContent, not as attributes
    // with r.text.
    o.FProfileIdentification = childContent(e, "ProfileIdentification");
    o.FProfileRevision = childContent(e, "ProfileRevision");
    o.FProfileName = childContent(e, "ProfileName");
    o.FProfileSource = childContent(e, "ProfileSource");
    o.FProfileClassID = childContent(e, "ProfileClassID");
    o.FProfileDate = childContent(e, "ProfileDate");
    // IASInterfaceType may repeat. Each occurrence is appended in document order.
    for (const GsdmlNode &c : e.children)
        if (c.name == QLatin1String("IASInterfaceType"))
            o.IASInterfaceType.append(c.text);
    return r.one(e, "ISO15745Reference", o.ISO15745Reference, Read_ISO15745Reference);
}

bool Read_ProfileBody(const GsdmlNode &e, TProfileBody &o, GsdmlReader &r)
{
    // All three children are passed Child::Required. The chain stops at the first false, so a
    // failing DeviceIdentity means the other two are not read.
    return r.one(e, "DeviceIdentity", o.DeviceIdentity, Read_DeviceIdentity, Child::Required)
           && r.one(e, "DeviceFunction", o.DeviceFunction, Read_DeviceFunction, Child::Required)
           && r.one(e, "ApplicationProcess", o.ApplicationProcess, Read_ApplicationProcess,
                    Child::Required);
}

bool Read_DeviceIdentity(const GsdmlNode &e, TDeviceIdentity &o, GsdmlReader &r)
{
    r.integer(e, "VendorID", o.FVendorID);
    // DeviceID passes quint16(1) as an extra argument. VendorID is read without one.
    r.integer(e, "DeviceID", o.FDeviceID, quint16(1));
    r.childText(e, "InfoText", "TextId", o.FInfoText);
    // The vendor name is taken from the Value attribute of the child, not from a TextId like
    // InfoText, so it is not looked up in the text list.
    r.childText(e, "VendorName", "Value", o.FVendorName);
    return true;
}

bool Read_DeviceFunction(const GsdmlNode &e, TDeviceFunction &o, GsdmlReader &r)
{
    // Family is the only child read, and it is required.
    return r.one(e, "Family", o.Family, Read_Family, Child::Required);
}

bool Read_Family(const GsdmlNode &e, TFamily &o, GsdmlReader &r)
{
    r.text(e, "MainFamily", o.FMainFamily);
    r.text(e, "ProductFamily", o.FProductFamily);
    return true;
}

bool Read_ApplicationProcess(const GsdmlNode &e, TApplicationProcess &o, GsdmlReader &r)
{
    // Only the access point list and the external text list are passed Child::Required. Because &&
    // stops at the first false, a failing optional list before ExternalTextList means the texts
    // are never read.
    return r.one(e, "DeviceAccessPointList", o.DeviceAccessPointList, Read_DeviceAccessPointList,
                 Child::Required)
           && r.one(e, "ModuleList", o.ModuleList, Read_ModuleList)
           && r.one(e, "SubmoduleList", o.SubmoduleList, Read_SubmoduleList)
           && r.one(e, "ValueList", o.ValueList, Read_ValueList)
           && r.one(e, "ChannelDiagList", o.ChannelDiagList, Read_ChannelDiagList)
           && r.one(e, "ChannelProcessAlarmList", o.ChannelProcessAlarmList,
                    Read_ChannelProcessAlarmList)
           && r.one(e, "UnitDiagTypeList", o.UnitDiagTypeList, Read_UnitDiagTypeList)
           && r.one(e, "LogBookEntryList", o.LogBookEntryList, Read_LogBookEntryList)
           && r.one(e, "GraphicsList", o.GraphicsList, Read_GraphicsList)
           && r.one(e, "CategoryList", o.CategoryList, Read_CategoryList)
           && r.one(e, "ExternalTextList", o.ExternalTextList, Read_ExternalTextList,
                    Child::Required);
}

bool Read_ExternalTextList(const GsdmlNode &e, TExternalTextList &o, GsdmlReader &r)
{
    // PrimaryLanguage is read with Child::OptionalIgnored, and then every Language child is read
    // into LanguageList.
    return r.one(e, "PrimaryLanguage", o.PrimaryLanguage, Read_PrimaryLanguage,
                 Child::OptionalIgnored)
           && r.list(e, "Language", o.LanguageList, Read_Language);
}

bool Read_PrimaryLanguage(const GsdmlNode &e, TPrimaryLanguage &o, GsdmlReader &r)
{
    return r.list(e, "Text", o.TextList, Read_Text);
}

bool Read_Language(const GsdmlNode &e, TLanguage &o, GsdmlReader &r)
{
    // The attribute is looked up by its full prefixed name "xml:lang".
    r.text(e, "xml:lang", o.FLang);
    return r.list(e, "Text", o.TextList, Read_Text);
}

bool Read_Text(const GsdmlNode &e, TTextItem &o, GsdmlReader &r)
{
    r.text(e, "TextId", o.FTextId);
    r.text(e, "Value", o.FValue);
    return true;
}

bool Read_ValueList(const GsdmlNode &e, TValueList &o, GsdmlReader &r)
{
    return r.list(e, "ValueItem", o.ValueItemList, Read_ValueItem);
}

bool Read_ValueItem(const GsdmlNode &e, TValueItem &o, GsdmlReader &r)
{
    r.text(e, "ID", o.FID);
    r.childText(e, "Help", "TextId", o.FHelp);
    // The assignments are Assign children of the Assignments child, and their result decides the
    // item's result.
    return r.listIn(e, "Assignments", "Assign", o.AssignmentsList, Read_Assign);
}

bool Read_Assign(const GsdmlNode &e, TAssign &o, GsdmlReader &r)
{
    r.text(e, "TextId", o.FTextId);
    r.text(e, "Content", o.FContent);
    return true;
}

bool Read_CategoryList(const GsdmlNode &e, TCategoryList &o, GsdmlReader &r)
{
    return r.list(e, "CategoryItem", o.CategoryList, Read_CategoryItem);
}

bool Read_CategoryItem(const GsdmlNode &e, TCategoryItem &o, GsdmlReader &r)
{
    r.text(e, "ID", o.FID);
    r.text(e, "TextId", o.FTextId);
    r.text(e, "InfoText", o.FInfoText);
    return true;
}

bool Read_GraphicsList(const GsdmlNode &e, TGraphicsList &o, GsdmlReader &r)
{
    // Graphic items are the GraphicItem children of the list element.
    return r.list(e, "GraphicItem", o.GraphicsList, Read_GraphicItem);
}

bool Read_GraphicItem(const GsdmlNode &e, TGraphicItem &o, GsdmlReader &r)
{
    r.text(e, "ID", o.FID);
    r.text(e, "GraphicFile", o.FGraphicFile);
    return true;
}

bool Read_Graphics(const GsdmlNode &e, TGraphics &o, GsdmlReader &r)
{
    // Reads the GraphicItemRef children of a graphics element. Which element holds one is decided
    // by its callers.
    return r.list(e, "GraphicItemRef", o.GraphicItemRefList, Read_GraphicItemRef);
}

bool Read_GraphicItemRef(const GsdmlNode &e, TGraphicItemRef &o, GsdmlReader &r)
{
    // The Type attribute is stored in FTypeGraph.
    r.text(e, "Type", o.FTypeGraph);
    r.text(e, "GraphicItemTarget", o.FGraphicItemTarget);
    return true;
}
