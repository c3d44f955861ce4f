/*
 * Builds the converter's GSDML device description as a list of XML lines through one GsdmlXmlLines
 * builder that each helper appends to in turn. lines() writes the declaration, the root element
 * and the profile header, then the application process in a fixed order: device access point,
 * module list, value and category lists, and the external texts. Elements point at one another by
 * ID strings, so the DAP's module reference, the parameter's value list and the TextIds must match
 * IDs written elsewhere in this file. Product texts come from a ConverterGsdmlProduct row; station
 * name and byte counts come from ConverterGsdmlValues.
 */
#include "converter_gsdml_document.h"

#include "gsdml_xml_lines.h"

namespace {

using A = GsdmlXmlLines::Attributes;

// Turns a UTF-8 C string into a QString; used both for literals and for the const char* fields of
// a product row.
QString L(const char *text)
{
    return QString::fromUtf8(text);
}

// Writes the same profile header for every product; here and below each open is matched by a close
// of the same name in reverse order, which the nesting of the output depends on.
void profileHeader(GsdmlXmlLines &x)
{
    x.open(L("ProfileHeader"));
    x.text(L("ProfileIdentification"), L("PROFINET Device Profile"));
    x.text(L("ProfileRevision"), L("1.00"));
    x.text(L("ProfileName"), L("Device Profile for PROFINET Devices"));
    x.text(L("ProfileSource"), L("PROFIBUS Nutzerorganisation e. V. (PNO)"));
    x.text(L("ProfileClassID"), L("Device"));
    x.open(L("ISO15745Reference"));
    x.text(L("ISO15745Part"), L("4"));
    x.text(L("ISO15745Edition"), L("1"));
    x.text(L("ProfileTechnology"), L("GSDML"));
    x.close(L("ISO15745Reference"));
    x.close(L("ProfileHeader"));
}

// Writes the single device access point: its attributes, module info, subslots, I/O limits, the
// one plugged module, its own virtual submodule, and the interface and two port submodules. The
// project's station name fills both ImplementationType and DNS_CompatibleName.
void deviceAccessPoint(GsdmlXmlLines &x, const ConverterGsdmlProduct &p,
                       const ConverterGsdmlValues &v, const QString &vendor)
{
    x.open(L("DeviceAccessPointList"));
    x.open(L("DeviceAccessPointItem"), A{{L("PNIO_Version"), L("V2.3")},
                                         {L("RequiredSchemaVersion"), L("V2.25")},
                                         {L("ID"), L("IDD_1")},
                                         {L("PhysicalSlots"), L("0..4")},
                                         {L("ModuleIdentNumber"), L("0x00000001")},
                                         {L("MinDeviceInterval"), L("64")},
                                         {L("ImplementationType"), v.nameOfStation},
                                         {L("DNS_CompatibleName"), v.nameOfStation},
                                         {L("FixedInSlots"), L("0")},
                                         {L("ObjectUUID_LocalIndex"), L("1")},
                                         {L("MultipleWriteSupported"), L("true")},
                                         {L("MaxSupportedRecordSize"), L("8192")},
                                         {L("ParameterizationSpeedupSupported"), L("true")},
                                         {L("PowerOnToCommReady"), L("350")},
                                         {L("DeviceAccessSupported"), L("true")},
                                         {L("SharedDeviceSupported"), L("true")},
                                         {L("CheckDeviceID_Allowed"), L("false")},
                                         {L("NameOfStationNotTransferable"), L("true")}});

    x.open(L("ModuleInfo"));
    x.empty(L("Name"), A{{L("TextId"), L("IDT_NAME_DAP1")}});
    x.empty(L("InfoText"), A{{L("TextId"), L("IDT_INFO_DAP1")}});
    x.empty(L("VendorName"), A{{L("Value"), vendor}});
    x.empty(L("OrderNumber"), A{{L("Value"), L(p.productCode)}});
    x.close(L("ModuleInfo"));

    x.open(L("SubslotList"));
    // Subslot number and TextId pairs; each TextId has a text in externalTextList, and the numbers
    // 32768..32770 must agree with the interface and port submodules written below.
    const char *subslots[][2] = {{"0", "IDT_SUBSLOT_1"},
                                 {"32768", "IDT_SUBSLOT_Interface"},
                                 {"32769", "IDT_SUBSLOT_Port1"},
                                 {"32770", "IDT_SUBSLOT_Port2"}};
    for (const auto &s : subslots)
        x.empty(L("SubslotItem"), A{{L("SubslotNumber"), L(s[0])}, {L("TextId"), L(s[1])}});
    x.close(L("SubslotList"));

    // MaxDataLength is the sum of the two directions: 1440 + 1440 = 2880.
    x.empty(L("IOConfigData"), A{{L("MaxInputLength"), L("1440")},
                                 {L("MaxOutputLength"), L("1440")},
                                 {L("MaxDataLength"), L("2880")}});

    // IDM_1 must equal the ID of the ModuleItem that moduleList writes; that module is fixed in
    // slot 1, while the DAP itself sits in slot 0 of the range 0..4.
    x.open(L("UseableModules"));
    x.empty(L("ModuleItemRef"),
            A{{L("ModuleItemTarget"), L("IDM_1")}, {L("FixedInSlots"), L("1")}});
    x.close(L("UseableModules"));

    x.open(L("VirtualSubmoduleList"));
    x.open(L("VirtualSubmoduleItem"),
           A{{L("ID"), L("IDS_V1")}, {L("SubmoduleIdentNumber"), L("0x00000000")}});
    x.empty(L("IOData"), A{{L("IOPS_Length"), L("1")}, {L("IOCS_Length"), L("1")}});
    x.open(L("ModuleInfo"));
    x.empty(L("Name"), A{{L("TextId"), L("IDT_NAME_VS1")}});
    x.empty(L("InfoText"), A{{L("TextId"), L("IDT_INFO_VS1")}});
    x.close(L("ModuleInfo"));
    x.close(L("VirtualSubmoduleItem"));
    x.close(L("VirtualSubmoduleList"));

    x.open(L("SystemDefinedSubmoduleList"));
    x.open(L("InterfaceSubmoduleItem"), A{{L("ID"), L("IDS_I")},
                                          {L("SubmoduleIdentNumber"), L("0x00000001")},
                                          {L("SubslotNumber"), L("32768")},
                                          {L("TextId"), L("IDT_NAME_IS")},
                                          {L("SupportedRT_Classes"), L("RT_CLASS_1")},
                                          {L("SupportedProtocols"), L("SNMP;LLDP")},
                                          {L("SupportedMibs"), L("MIB2")}});
    x.open(L("ApplicationRelations"));
    x.empty(L("TimingProperties"),
            A{{L("SendClock"), L("32")}, {L("ReductionRatio"), L("1 2 4 8 16 32 64 128 256 512")}});
    x.close(L("ApplicationRelations"));
    x.close(L("InterfaceSubmoduleItem"));
    // Port p gets ID IDS_Pp, subslot 32768 + p and text IDT_NAME_PSp: port 1 gives IDS_P1, 32769,
    // IDT_NAME_PS1, and port 2 gives IDS_P2, 32770, IDT_NAME_PS2, matching the SubslotList above.
    for (int port = 1; port <= 2; ++port) {
        x.empty(L("PortSubmoduleItem"), A{{L("ID"), QStringLiteral("IDS_P%1").arg(port)},
                                          {L("SubmoduleIdentNumber"), L("0x00000002")},
                                          {L("SubslotNumber"), QString::number(32768 + port)},
                                          {L("TextId"), QStringLiteral("IDT_NAME_PS%1").arg(port)},
                                          {L("MaxPortRxDelay"), L("350")},
                                          {L("MaxPortTxDelay"), L("160")}});
    }
    x.close(L("SystemDefinedSubmoduleList"));

    x.comment(L(" This element tells the engineering tool that the DAP supports fieldbus "
                "integration (slot clusters). "));
    x.comment(L(" FieldbusIntegrationSlots MaxSupported=\"127\" Range=\"100..9999\"/"));
    x.close(L("DeviceAccessPointItem"));
    x.close(L("DeviceAccessPointList"));
}

// Writes the one module the DAP references: cyclic I/O data sized from the project's byte counts
// and one parameter record holding a two-bit setting with its menu.
void moduleList(GsdmlXmlLines &x, const ConverterGsdmlValues &v)
{
    x.open(L("ModuleList"));
    x.comment(L(" The \"normal\" module carrying the FAP. "));
    x.open(L("ModuleItem"), A{{L("ID"), L("IDM_1")}, {L("ModuleIdentNumber"), L("0x00000001")}});
    x.open(L("ModuleInfo"));
    x.empty(L("Name"), A{{L("TextId"), L("IDT_NAME_M1")}});
    x.empty(L("InfoText"), A{{L("TextId"), L("IDT_INFO_M1")}});
    x.empty(L("OrderNumber"), A{{L("Value"), L("12345-0040-M")}});
    x.close(L("ModuleInfo"));

    x.open(L("VirtualSubmoduleList"));
    x.open(L("VirtualSubmoduleItem"),
           A{{L("ID"), L("IDM_1")}, {L("SubmoduleIdentNumber"), L("0x00000001")}});
    x.open(L("IOData"), A{{L("IOPS_Length"), L("1")}, {L("IOCS_Length"), L("1")}});
    // The device's output bytes are what the controller reads as input, and
    // the other way round.
    x.wrapped(L("Input"), L("DataItem"),
              A{{L("DataType"), L("OctetString")},
                {L("Length"), QString::number(v.outputBytes)},
                {L("TextId"), L("IDT_Input_1")}});
    // PROFINET_NB_IN sizes this item: a value of 100 gives Length 100, and an unreadable or
    // missing value leaves the 1438 default.
    x.wrapped(L("Output"), L("DataItem"),
              A{{L("DataType"), L("OctetString")},
                {L("Length"), QString::number(v.inputBytes)},
                {L("TextId"), L("IDT_Output_1")}});
    x.close(L("IOData"));

    x.open(L("RecordDataList"));
    // Record 128 has two bytes: the Const sets both to zero, then the Ref puts the setting in bits
    // 0..1 of byte 0, enough for the allowed values 0..2.
    x.open(L("ParameterRecordDataItem"), A{{L("Index"), L("128")}, {L("Length"), L("2")}});
    x.empty(L("Name"), A{{L("TextId"), L("IDT_NAME_M1_IDT_REF_channel")}});
    x.empty(L("Const"), A{{L("ByteOffset"), L("0")}, {L("Data"), L("0x00,0x00")}});
    // ValueItemTarget must match the ValueItem ID written in valueAndCategoryLists, and this ID is
    // what the second MenuItem's ParameterRef names. DefaultValue 2 selects the assignment whose
    // Content is 2, the continue-counting text.
    x.empty(L("Ref"), A{{L("TextId"), L("IDT_REF_reaction_to_cpu_stop")},
                        {L("Visible"), L("true")},
                        {L("DataType"), L("BitArea")},
                        {L("ByteOffset"), L("0")},
                        {L("BitOffset"), L("0")},
                        {L("BitLength"), L("2")},
                        {L("DefaultValue"), L("2")},
                        {L("AllowedValues"), L("0..2")},
                        {L("ValueItemTarget"), L("IDV_reaction_to_cpu_stop")},
                        {L("ID"), L("IDT_REF_reaction_to_cpu_stop")}});
    // The first menu item only links to the second through MenuRef; the second lists the
    // parameter, so the setting sits one menu level down.
    x.open(L("MenuList"));
    x.open(L("MenuItem"), A{{L("ID"), L("IDT_NAME_M1_IDT_REF_channel")}});
    x.empty(L("Name"), A{{L("TextId"), L("IDT_NAME_M1_IDT_REF_channel")}});
    x.empty(L("MenuRef"), A{{L("MenuTarget"), L("IDT_NAME_M1_Base_Parameters")}});
    x.close(L("MenuItem"));
    x.open(L("MenuItem"), A{{L("ID"), L("IDT_NAME_M1_Base_Parameters")}});
    x.empty(L("Name"), A{{L("TextId"), L("IDT_NAME_M1_Base_Parameters")}});
    x.empty(L("ParameterRef"), A{{L("ParameterTarget"), L("IDT_REF_reaction_to_cpu_stop")}});
    x.close(L("MenuItem"));
    x.close(L("MenuList"));
    x.close(L("ParameterRecordDataItem"));
    x.close(L("RecordDataList"));

    x.open(L("ModuleInfo"));
    x.empty(L("Name"), A{{L("TextId"), L("IDT_NAME_M1")}});
    x.empty(L("InfoText"), A{{L("TextId"), L("IDT_INFO_M1")}});
    x.close(L("ModuleInfo"));
    x.close(L("VirtualSubmoduleItem"));
    x.close(L("VirtualSubmoduleList"));
    x.close(L("ModuleItem"));
    x.close(L("ModuleList"));
}

// Writes the value list that names the parameter's three values, then one category per I/O kind.
void valueAndCategoryLists(GsdmlXmlLines &x)
{
    x.open(L("ValueList"));
    x.open(L("ValueItem"), A{{L("ID"), L("IDV_reaction_to_cpu_stop")}});
    x.open(L("Assignments"));
    // Contents 0, 1 and 2 cover the parameter's AllowedValues range 0..2, and each TextId has a
    // text in externalTextList.
    const char *assigns[][2] = {{"IDT_ASSIGN_do_set_substitude_values", "0"},
                                {"IDT_ASSIGN_do_values_will_hold", "1"},
                                {"IDT_ASSIGN_do_continue_counting", "2"}};
    for (const auto &a : assigns)
        x.empty(L("Assign"), A{{L("TextId"), L(a[0])}, {L("Content"), L(a[1])}});
    x.close(L("Assignments"));
    x.close(L("ValueItem"));
    x.close(L("ValueList"));

    x.open(L("CategoryList"));
    // Each kind yields three IDs: for "DI" these are IDC_DI, IDT_CATEGORY_DI and IDT_INFO_DI, all
    // with texts in the external list.
    for (const char *kind : {"DI", "DO"}) {
        const QString k = L(kind);
        x.open(L("CategoryItem"),
               A{{L("ID"), L("IDC_") + k}, {L("TextId"), L("IDT_CATEGORY_") + k}});
        x.empty(L("InfoText"), A{{L("TextId"), L("IDT_INFO_") + k}});
        x.close(L("CategoryItem"));
    }
    x.close(L("CategoryList"));
}

// Writes the primary-language text table, mixing fixed texts with fields of the product row, so
// the TextIds used above resolve for whichever product is chosen.
void externalTextList(GsdmlXmlLines &x, const ConverterGsdmlProduct &p)
{
    const char *texts[][2] = {
        {"IDT_INFO_Device", "Velmor Gateways"},
        {"IDT_NAME_DAP1", p.nameDap1},
        {"IDT_INFO_DAP1", p.infoDap1},
        {"IDT_SUBSLOT_1", "Subslot 1"},
        {"IDT_SUBSLOT_Interface", "Interface"},
        {"IDT_SUBSLOT_Port1", "Port 1"},
        {"IDT_SUBSLOT_Port2", "Port 2"},
        {"IDT_RECORD_NAME_Head", "Parameters of head module"},
        {"IDT_REF_Power", "Percent power"},
        {"IDT_NAME_VS1", "Submodule V1"},
        {"IDT_INFO_VS1", "Description of submodule V1"},
        {"IDT_NAME_IS", "I"},
        {"IDT_NAME_PS1", "P1"},
        {"IDT_NAME_PS2", "P2"},
        {"IDT_NAME_M1", "Module"},
        {"IDT_INFO_M1", p.infoM1},
        {"IDT_NAME_FAP", p.nameFap},
        {"IDT_INFO_FAP", p.infoFap},
        {"IDT_RECORD_NAME_SlotCluster", "Parameters of the FAP"},
        {"IDT_REF_SlotClusterBegin", "Beginning of slot cluster"},
        {"IDT_NAME_M_PB1", p.nameMPb1},
        {"IDT_INFO_M_PB1", p.infoMPb1},
        {"IDT_NAME_S_PB1", p.nameSPb1},
        {"IDT_INFO_S_PB1", p.infoSPb1},
        {"IDT_PB_Input", p.pbInput},
        {"IDT_PB_InputBit0", p.pbInputBit0},
        {"IDT_NAME_S1", "Submodule 1"},
        {"IDT_INFO_S1", "Description of submodule 1"},
        {"IDT_Input_1", "Input byte"},
        {"IDT_Output_1", "Output word"},
        {"IDT_CATEGORY_DI", "Digital Input"},
        {"IDT_INFO_DI", "Description of digital input"},
        {"IDT_CATEGORY_DO", "Digital output"},
        {"IDT_INFO_DO", "Description of digital output"},
        {"IDT_NAME_M1_IDT_REF_channel", "Canale x"},
        {"IDT_REF_reaction_to_cpu_stop", "Reaction to CPU STOP"},
        {"IDT_NAME_M1_Base_Parameters", "Base Parameters"},
    };
    // The assignment texts carry Value before TextId.
    const char *assignTexts[][2] = {
        {"IDT_ASSIGN_do_set_substitude_values", "Output substitute value"},
        {"IDT_ASSIGN_do_values_will_hold", "Keep last value"},
        {"IDT_ASSIGN_do_continue_counting", "Continue operation"},
    };

    x.open(L("ExternalTextList"));
    x.open(L("PrimaryLanguage"));
    for (const auto &t : texts)
        x.empty(L("Text"), A{{L("TextId"), L(t[0])}, {L("Value"), L(t[1])}});
    for (const auto &t : assignTexts)
        x.empty(L("Text"), A{{L("Value"), L(t[1])}, {L("TextId"), L(t[0])}});
    x.close(L("PrimaryLanguage"));
    x.close(L("ExternalTextList"));
}

} // namespace

namespace ConverterGsdmlDocument {

// Starts one builder, writes the XML declaration through raw so nothing precedes it, then the root
// element with the GSDML namespaces and schema location, the header, identity, function and
// application process; returns the collected lines for the writer to encode.
QStringList lines(const ConverterGsdmlProduct &product, const ConverterGsdmlValues &values,
                  const QString &vendorName)
{
    GsdmlXmlLines x;
    x.raw(L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    x.comment(L(" A fieldbus integration example. "));
    x.open(L("ISO15745Profile"),
           A{{L("xmlns"), L("http://www.profibus.com/GSDML/2003/11/DeviceProfile")},
             {L("xmlns:xsi"), L("http://www.w3.org/2001/XMLSchema-instance")},
             {L("xsi:schemaLocation"), L("http://www.profibus.com/GSDML/2003/11/DeviceProfile "
                                         "..\\xsd\\GSDML-DeviceProfile-v2.31.xsd")}});
    profileHeader(x);

    x.open(L("ProfileBody"));
    // VendorID is fixed while DeviceID comes from the product row; ProductFamily below uses the
    // same product code as the DAP's OrderNumber.
    x.open(L("DeviceIdentity"),
           A{{L("VendorID"), L("0x0A7E")}, {L("DeviceID"), L(product.deviceId)}});
    x.empty(L("InfoText"), A{{L("TextId"), L("IDT_INFO_Device")}});
    x.empty(L("VendorName"), A{{L("Value"), vendorName}});
    x.close(L("DeviceIdentity"));
    x.open(L("DeviceFunction"));
    x.empty(L("Family"),
            A{{L("MainFamily"), L("Gateway")}, {L("ProductFamily"), L(product.productCode)}});
    x.close(L("DeviceFunction"));

    x.open(L("ApplicationProcess"));
    deviceAccessPoint(x, product, values, vendorName);
    moduleList(x, values);
    valueAndCategoryLists(x);
    externalTextList(x, product);
    x.close(L("ApplicationProcess"));
    x.close(L("ProfileBody"));
    x.close(L("ISO15745Profile"));
    return x.lines();
}

} // namespace ConverterGsdmlDocument
