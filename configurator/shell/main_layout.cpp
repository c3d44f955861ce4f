/*
 * Computes the main window's per-product layout and button texts as plain data. forProduct looks
 * up the product's layout letter in kLayouts and places its buttons from row 3 down at RowPitch
 * spacing. Update Device goes in the next row. The step-label count, address position, separator,
 * client height and optional Data Map spot all follow from that row. kButtons holds each button's
 * language entries or fixed caption. textsFor, caption and hint read it, and the CAN frame hints
 * depend on the product type.
 */
#include "main_layout.h"

#include "language_table.h"
#include "product_catalogue.h"

namespace MainLayout {
namespace {

// One layout: its letter and up to six button names; trailing entries left unset are null, which
// ends the list.
struct LayoutRows {
    char letter;
    const char *rows[6]; // rows 3 onward, before Update Device; nullptr ends
};

// Rows 3 onward of each layout. Update Device follows the last one.
const LayoutRows kLayouts[] = {
    {'A', {"Btn_Set_MQTT_Broker", "Btn_MQTT_Set_Topic", "Btn_MQTT_Set_Bridges"}},
    {'B',
     {"Btn_Set_MQTT_Broker", "Btn_MQTT_Set_Topic", "Btn_MQTT_Set_Bridges", "Btn_BACnet_SetAccess",
      "Btn_BACnet_EDE_File"}},
    {'C',
     {"Btn_Set_MQTT_Broker", "Btn_MQTT_Set_Topic", "Btn_MQTT_Set_Bridges",
      "Btn_PROFINET_Master_Access"}},
    {'D', {"Btn_HTTP_REST"}},
    {'E', {"Btn_HTTP_REST", "Btn_Modbus_Set_Access"}},
    {'F', {"Btn_HTTP_REST", "Btn_BACnet_SetAccess"}},
    {'G', {"Btn_HTTP_REST", "Btn_BACnet_SetAccess", "Btn_BACnet_EDE_File"}},
    {'H', {"Btn_HTTP_REST", "Btn_CAN_Rec_Frame", "Btn_CAN_Send_Frame"}},
    {'I',
     {"Btn_HTTP_REST", "Btn_SDO_Server_CANopen", "Btn_SDO_Client_CANopen", "Btn_PDO_CANopen",
      "Btn_CANopen_EDS"}},
    {'J', {"Btn_HTTP_REST", "Btn_DALI_Access"}},
    {'K', {"Btn_HTTP_REST", "Btn_DNet_Net", "Btn_DNet_Offset"}},
    {'L', {"Btn_HTTP_REST", "Btn_DMX_Default"}},
    {'M', {"Btn_HTTP_REST", "Btn_KNX_Access"}},
    {'N', {"Btn_HTTP_REST", "Btn_PROFIBUS_GSD"}},
    {'O', {"Btn_HTTP_REST", "Btn_PROFINET_XML"}},
    {'P', {"Btn_HTTP_REST", "Btn_SNMP_Manager_Access"}},
    {'Q', {"Btn_HTTP_REST", "Btn_SNMP_Trap", "Btn_SNMP_MIB"}},
};

struct ButtonRow {
    const char *name;
    int caption;       // -1: fixed caption
    const char *fixed; // caption that is not translated
    int hint;          // -1: no hint
};

// Order matters: the first kProductButtonCount entries are the product buttons productButtons()
// returns, and the rest are the fixed buttons of every layout.
const ButtonRow kButtons[] = {
    {"Btn_Set_MQTT_Broker", 21, nullptr, 25},
    {"Btn_MQTT_Set_Topic", 53, nullptr, 54},
    {"Btn_MQTT_Set_Bridges", -1, "MQTT Set Bridges", -1},
    {"Btn_PROFINET_Master_Access", -1, "PROFINET Access", -1},
    {"Btn_HTTP_REST", 67, nullptr, 68},
    {"Btn_Modbus_Set_Access", 27, nullptr, 28},
    {"Btn_BACnet_SetAccess", 63, nullptr, 64},
    {"Btn_BACnet_EDE_File", 65, nullptr, 66},
    {"Btn_CAN_Rec_Frame", 29, nullptr, 31},
    {"Btn_CAN_Send_Frame", 30, nullptr, 32},
    {"Btn_SDO_Server_CANopen", 37, nullptr, 38},
    {"Btn_SDO_Client_CANopen", 39, nullptr, 40},
    {"Btn_PDO_CANopen", 41, nullptr, 42},
    {"Btn_CANopen_EDS", 43, nullptr, 44},
    {"Btn_DALI_Access", -1, "DALI Access", -1},
    {"Btn_DNet_Net", 45, nullptr, 46},
    {"Btn_DNet_Offset", 47, nullptr, 48},
    {"Btn_DMX_Default", 49, nullptr, 50},
    {"Btn_KNX_Access", 51, nullptr, 52},
    {"Btn_PROFIBUS_GSD", 69, nullptr, 70},
    {"Btn_PROFINET_XML", 55, nullptr, 56},
    {"Btn_SNMP_Manager_Access", 61, nullptr, 62},
    {"Btn_SNMP_Trap", 57, nullptr, 58},
    {"Btn_SNMP_MIB", 59, nullptr, 60},
    // The fixed buttons of every layout.
    {"Btn_New", 15, nullptr, 22},
    {"Btn_Open", 16, nullptr, 23},
    {"Btn_Prm_Gen", 20, nullptr, 24},
    {"Btn_CreateBin", 17, nullptr, 26},
    {"Btn_Info", -1, "", 12},
    {"Btn_Opz", -1, "", 13},
    {"Btn_Close", -1, "", 14},
};
// Must equal the number of product entries before the fixed buttons in kButtons; a wrong count
// would cut productButtons() short or include fixed buttons.
constexpr int kProductButtonCount = 24;

const LayoutRows *findLayout(char letter)
{
    for (const LayoutRows &l : kLayouts)
        if (l.letter == letter)
            return &l;
    return nullptr;
}

// Receive and Send Frames explain the frames of the bus the product talks.
int frameHint(bool receive, int productType)
{
    // Two groups of product types get their own pair of hint entries; every other type uses 31 and
    // 32, the same as the kButtons entries.
    if (productType == 17 || productType == 115)
        return receive ? 33 : 34;
    if (productType == 20 || productType == 118)
        return receive ? 35 : 36;
    return receive ? 31 : 32;
}

} // namespace

Description forProduct(int productType)
{
    Description d;
    const ProductIdentity product(productType);
    d.letter = product.layout();
    const LayoutRows *rows = findLayout(d.letter);
    if (!rows) {
        // Types without a layout keep the design: the first two rows and
        // Update Device in row 6, no step labels, no maker's address.
        d.letter = '\0';
        // Row 6 puts Update Device at y 112+44*5 = 332, so the separator lies at 383 and the
        // client height is 484.
        d.updateRow = NoLayoutUpdateRow;
        d.updatePos = QPoint(ButtonLeft, rowTop(d.updateRow));
        d.separator = QRect(10, d.updatePos.y() + 51, 674, 1);
        d.clientSize = QSize(ClientWidth, d.updatePos.y() + 152);
        return d;
    }
    // Product rows start at 3 because rows 1 and 2 are not in the layout table; after the loop,
    // row is one past the last product button.
    int row = 3;
    for (const char *name : rows->rows) {
        if (!name)
            break;
        d.productRows.append({QLatin1String(name), row, QPoint(ButtonLeft, rowTop(row))});
        ++row;
    }
    // Data Map shows only for products with a table editor, and then beside the first of Modbus
    // Set Access, BACnet Set Access or MQTT Set Topic in row order.
    const bool tables =
        product.hasModbusSetAccess() || product.hasBacnetSetAccess() || product.hasMqttEditors();
    for (const Placement &p : d.productRows) {
        const bool editor = p.button == QLatin1String("Btn_Modbus_Set_Access")
                            || p.button == QLatin1String("Btn_BACnet_SetAccess")
                            || p.button == QLatin1String("Btn_MQTT_Set_Topic");
        if (tables && editor) {
            d.dataMapVisible = true;
            d.dataMapPos = QPoint(DataMapLeft, p.pos.y());
            break;
        }
    }
    // E.g. layout A fills rows 3 to 5, so Update Device goes to row 6 at y 332, six step labels
    // show, and the address sits at y 128+44*5 = 348.
    d.updateRow = row;
    d.updatePos = QPoint(ButtonLeft, rowTop(row));
    d.stepLabels = row;
    d.velmorVisible = true;
    d.velmorPos = QPoint(565, stepLabelTop(row));
    d.separator = QRect(10, d.updatePos.y() + 51, 674, 1);
    d.clientSize = QSize(ClientWidth, d.updatePos.y() + 152);
    d.resized = true;
    return d;
}

QStringList productButtons()
{
    QStringList names;
    for (int i = 0; i < kProductButtonCount; ++i)
        names.append(QLatin1String(kButtons[i].name));
    return names;
}

ButtonTexts textsFor(const QString &button, int productType)
{
    ButtonTexts t;
    // Linear match by name; an unknown button keeps the -1 entries and an empty fixed caption.
    for (const ButtonRow &b : kButtons) {
        if (button != QLatin1String(b.name))
            continue;
        t.captionEntry = b.caption;
        if (b.fixed)
            t.fixedCaption = QLatin1String(b.fixed);
        t.hintEntry = b.hint;
        break;
    }
    // Btn_Data_Map is not in kButtons, so its caption is set here and it keeps no hint.
    if (button == QLatin1String("Btn_Data_Map"))
        t.fixedCaption = QStringLiteral("Data Map");
    // The CAN frame hints replace the kButtons entries according to the product type.
    if (button == QLatin1String("Btn_CAN_Rec_Frame"))
        t.hintEntry = frameHint(true, productType);
    else if (button == QLatin1String("Btn_CAN_Send_Frame"))
        t.hintEntry = frameHint(false, productType);
    return t;
}

QString caption(const QString &button, int productType, const LanguageTable &language)
{
    const ButtonTexts t = textsFor(button, productType);
    // A translated entry wins; otherwise the fixed caption is used, which is empty for Btn_Info,
    // Btn_Opz and Btn_Close.
    return t.captionEntry >= 0 ? language.at(t.captionEntry) : t.fixedCaption;
}

QString hint(const QString &button, int productType, const LanguageTable &language)
{
    const ButtonTexts t = textsFor(button, productType);
    return t.hintEntry >= 0 ? language.at(t.hintEntry) : QString();
}

} // namespace MainLayout
