#pragma once

#include "par_gen_validation.h"

#include <QList>
#include <QString>

class LanguageTable;
class ParGenValues;

// What the "Set Communication" editor shows for a product type, its order
// code options and the current settings: two pages (tab 0 general, tab 1 the
// field protocol), each a column of numbered panels of rows of controls, with
// which panels, rows and controls are shown or enabled, the entry limits of
// each field and the language entries of its caption and hint. The editor
// renders this; nothing here knows about widgets.
namespace ParGenLayout {

// Dialog texts outside the panels.
inline constexpr int TitleEntry = 400;       // "Set Communication"
inline constexpr int DescriptionEntry = 401; // "Set Communication Setting"
inline constexpr int OkCaptionEntry = 402;
inline constexpr int CancelCaptionEntry = 403;
inline constexpr int OkHintEntry = 404;
inline constexpr int CancelHintEntry = 405;
inline constexpr int ClientWidth = 460;
inline constexpr int InitialHeight = 700;

// One input control bound to one ParGen.xml key.
struct Control {
    QString name; // objectName ("E_Ethernet_Eth0_IP1", "CB_VPN_Enable")
    QString key;  // the parameter it edits
    int hintEntry = 0;
    bool visible = true;
    bool enabled = true;
    int maxLength = 0; // 0: no limit
    bool digitsOnly = false;
    bool lowerCase = false;
    bool octet = false; // part of a dotted address: "." moves to the next octet
};

enum class RowKind {
    Heading,        // a sub-title inside a panel ("Ethernet 0"); no control
    Combo,          // caption label + one fixed-list box
    Check,          // one check box; the caption is its text
    Edit,           // caption label + one edit field
    Address,        // caption label + four octet fields
    CheckedAddress, // check box (caption is its text) + four octet fields
    Certificate,    // caption label + edit field + "..." button
};

struct Row {
    RowKind kind = RowKind::Edit;
    int captionEntry = 0;    // label, check box text or heading; 0: none
    QString label;           // objectName of the caption label; empty when the
                             // check box carries the caption or there is none
    QList<Control> controls; // CheckedAddress: the check box first
    QString button;          // Certificate: objectName of the "..." button
    int buttonHintEntry = 0;
    bool visible = true;
};

struct Panel {
    QString name; // "CP_Ethernet_Interfaces"
    int captionEntry = 0;
    int number = 0; // shown as "<number>. <caption>"
    bool visible = true;
    QList<Row> rows;

    QString caption(const LanguageTable &language) const;
};

struct Page {
    int tab = 0;
    int captionEntry = 0; // 0: the tab keeps its design caption
    QList<Panel> panels;  // top to bottom; tab 1 of most types has none
};

struct Pages {
    Page general; // tab 0
    Page field;   // tab 1
    const Page &page(int tab) const { return tab == 1 ? field : general; }
};

// The pages for the current values (product type, order code, settings).
Pages build(const ParGenValues &values);

// Tab captions: entry of the tab for a product type, 0 for the design caption.
int tabCaptionEntry(int tab, int productType);

// True when editing this key lays the pages out again at once (order code,
// interface configuration, Ethernet DHCP, VPN, REST protection and custom
// TLS); other keys only mark the parameters changed.
bool relayoutOn(const QString &key);

// Focus chain of the octet fields: the next octet after a control in its
// chain, empty at the end of the chain or when that field is hidden or
// disabled. Chains skip hidden groups.
QString nextOctet(const Pages &pages, const QString &control);
QList<QStringList> octetChains(const Page &page);

// The fields the checks test only while shown, as this layout shows them.
ParGenValidation::ShownFields shownFields(const Pages &pages);

// Lookups by objectName over both pages.
const Control *findControl(const Pages &pages, const QString &name);
const Row *findRow(const Pages &pages, const QString &controlName);
const Panel *findPanel(const Pages &pages, const QString &panelName);

} // namespace ParGenLayout
