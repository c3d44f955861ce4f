// Decoding GSDML documents: what is read, what makes a file fail, which
// failures are ignored, hostile XML, and the look-ups over the tree.
#include "gsdml_document.h"
#include "gsdml_test_document.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Decodes from memory under a fixed file name, with no file on disk.
bool decode(const GsdmlTestDocument &d, TGSDML &g)
{
    return g.decodeBytes(d.bytes(), QStringLiteral("GSDML-test.xml"));
}

// Two inputs: an Unsigned16 (2 bytes) and a Float32 (4 bytes), which cyclicLengths expects to
// total 6.
const char *const twoInputs = R"(<IOData><Input><DataItem DataType="Unsigned16" TextId="a"/>)"
                              R"(<DataItem DataType="Float32" TextId="b"/></Input></IOData>)";

} // namespace

class TestGsdmlReader : public QObject
{
    Q_OBJECT
private slots:
    void readsTheFrame();
    void missingFileLeavesTheObject();
    void failures_data();
    void failures();
    void ignoredFailures_data();
    void ignoredFailures();
    void moduleIdentNumbers_data();
    void moduleIdentNumbers();
    void booleanAttributesInTheFile();
    void cyclicLengths();
    void recordsFromTheFile();
    void textLookup();
    void categoryTexts();
    void accessPointLookups();
    void submoduleListKeepsDocumentOrder();
    void entityExpansionIsRefused();
    void externalEntitiesAreNeverFetched();
    void deepNestingIsRefused();
    void windows1252Declaration();
};

void TestGsdmlReader::readsTheFrame()
{
    QTemporaryDir dir;
    GsdmlTestDocument d;
    QVERIFY(TestSupport::writeAll(dir.filePath("GSDML-a.xml"), d.bytes()));
    TGSDML g;
    // The folder and the file name are passed separately, and the folder carries its trailing '/';
    // FGSDML_Path keeps the folder exactly as given.
    QVERIFY2(g.Decode_GSDML(dir.path() + "/", "GSDML-a.xml"), qPrintable(g.DecodeError()));
    QCOMPARE(g.FGSDML_FileName, QString("GSDML-a.xml"));
    QCOMPARE(g.FGSDML_Path, dir.path() + "/");
    QCOMPARE(g.ProfileHeader.FProfileIdentification, QString("PROFINET Device Profile"));
    QCOMPARE(g.ProfileHeader.FProfileRevision, QString("1.00"));
    QCOMPARE(g.ProfileBody.DeviceIdentity.FVendorID, quint16(0x1234));
    QCOMPARE(g.ProfileBody.DeviceIdentity.FDeviceID, quint16(0x42));
    QCOMPARE(g.ProfileBody.DeviceIdentity.FVendorName, QString("Acme"));
    QCOMPARE(g.ProfileBody.DeviceFunction.Family.FMainFamily, QString("I/O"));
    QCOMPARE(g.ProfileBody.DeviceFunction.Family.FProductFamily, QString("Acme IO"));
    QCOMPARE(g.accessPoints().DevAccPointItemList.size(), size_t(1));
    const TDeviceAccessPointItem &dap = *g.accessPoints().DevAccPointItemList.front();
    QCOMPARE(dap.FID, QString("DAP1"));
    QCOMPARE(dap.FFixedInSlots, QString("0")); // constructor value
    QCOMPARE(dap.IOConfigData.FMaxInputLength, quint16(10));
    // With no ModuleList element the pointer stays null, yet modules() still yields an empty list.
    QCOMPARE(g.ProfileBody.ApplicationProcess.ModuleList.get(), nullptr);
    QVERIFY(g.modules().ModuleItemList.empty());
}

void TestGsdmlReader::missingFileLeavesTheObject()
{
    TGSDML g;
    // A file that cannot be opened leaves the file name unset but still fills the error text.
    QVERIFY(!g.Decode_GSDML(QStringLiteral("/nonexistent-folder/"), "GSDML-x.xml"));
    QVERIFY(g.FGSDML_FileName.isEmpty());
    QVERIFY(!g.DecodeError().isEmpty());
}

void TestGsdmlReader::failures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each row must be refused, and its error text must contain `reason`.
    QTest::addColumn<QString>("reason"); // part of the error text

    // Truncated XML, with unclosed elements.
    QTest::newRow("not XML") << QByteArray("<ISO15745Profile><ProfileHeader>")
                             << "not a well-formed XML document";
    QTest::newRow("empty file") << QByteArray() << "not a well-formed";
    // The error quotes the name of the root element that was found.
    QTest::newRow("wrong root") << QByteArray("<Profile/>") << "\"Profile\"";
    {
        GsdmlTestDocument d;
        d.header.clear();
        QTest::newRow("no ProfileHeader") << d.bytes() << "\"ProfileHeader\" is missing";
    }
    // Raw bytes are used here, since the test document always writes a body.
    QTest::newRow("no ProfileBody")
        << QByteArray("<ISO15745Profile><ProfileHeader/></ISO15745Profile>")
        << "\"ProfileBody\" is missing";
    {
        GsdmlTestDocument d;
        d.identity.clear();
        QTest::newRow("no DeviceIdentity") << d.bytes() << "\"DeviceIdentity\" is missing";
    }
    {
        GsdmlTestDocument d;
        d.function = "<DeviceFunction/>";
        QTest::newRow("no Family")
            << d.bytes() << "DeviceFunction (line 2): required element \"Family\"";
    }
    {
        GsdmlTestDocument d;
        d.dapModuleInfo.clear();
        QTest::newRow("access point without ModuleInfo")
            << d.bytes() << "\"ModuleInfo\" is missing";
    }
    {
        GsdmlTestDocument d;
        d.dapModuleInfo = R"(<ModuleInfo><InfoText TextId="T_INFO"/></ModuleInfo>)";
        QTest::newRow("ModuleInfo without Name")
            << d.bytes() << "ModuleInfo (line 2): required element \"Name\"";
    }
    {
        GsdmlTestDocument d;
        d.dapRest.clear();
        QTest::newRow("access point without IOConfigData")
            << d.bytes() << "\"IOConfigData\" is missing";
    }
    {
        GsdmlTestDocument d;
        // A module's submodule without IOData refuses the file; the same omission inside an access
        // point is tolerated in ignoredFailures.
        d.modules = gsdmlTestModule("M1", "0x20", "");
        QTest::newRow("virtual submodule without IOData") << d.bytes() << "\"IOData\" is missing";
    }
    {
        // Diagnosis data is used nowhere, yet a ChannelDiagItem without Name
        // refuses the whole file.
        GsdmlTestDocument d;
        d.extraLists =
            R"(<ChannelDiagList><ChannelDiagItem ErrorType="256"><Help TextId="h"/></ChannelDiagItem></ChannelDiagList>)";
        QTest::newRow("ChannelDiagItem without Name") << d.bytes() << "ChannelDiagItem";
    }
    {
        GsdmlTestDocument d;
        d.extraLists =
            R"(<SubmoduleList><PortSubmoduleItem ID="P1" MaxPortTxDelay="fast"/></SubmoduleList>)";
        // MaxPortTxDelay is parsed strictly and refuses the file. ModuleIdentNumber, by contrast,
        // falls back to a value when unreadable (see moduleIdentNumbers).
        QTest::newRow("strict integer") << d.bytes() << "MaxPortTxDelay=\"fast\" is not an integer";
    }
    {
        GsdmlTestDocument d;
        d.extraLists = R"(<ChannelDiagList/>)";
        d.texts.clear();
        // Closes the root early, so the parts the test document writes afterwards follow the end
        // tag.
        d.extraLists += "</ApplicationProcess></ProfileBody></ISO15745Profile>";
        // ExternalTextList then comes after the root: not well-formed.
        QTest::newRow("content after the root") << d.bytes() << "not a well-formed";
    }
}

// QVERIFY2 prints the actual error text when it lacks the expected reason.
void TestGsdmlReader::failures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    TGSDML g;
    QVERIFY(!g.decodeBytes(bytes, "GSDML-bad.xml"));
    QVERIFY2(g.DecodeError().contains(reason), qPrintable(g.DecodeError()));
}

// Each row must decode, showing that a failure inside these parts is dropped rather than refusing
// the file.
void TestGsdmlReader::ignoredFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    {
        // Everything of an access point but ModuleInfo may fail: a broken
        // submodule of the access point leaves the file readable.
        GsdmlTestDocument d;
        // An access point submodule without IOData, unlike the module case among the failures.
        d.dapRest +=
            R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID="S"/></VirtualSubmoduleList>)";
        QTest::newRow("access point submodule without IOData") << d.bytes();
    }
    {
        GsdmlTestDocument d;
        d.modules = gsdmlTestModule(
            "M1", "0x20", "<IOData/>",
            R"(<RecordDataList><F_ParameterRecordDataItem F_ParamDescCRC="1"/></RecordDataList>)");
        QTest::newRow("PROFIsafe record without its children") << d.bytes();
    }
    {
        GsdmlTestDocument d;
        d.modules = gsdmlTestModule(
            "M1", "0x20", "<IOData/>",
            R"(<PROFIenergy><MeasurementList><MeasurementItem Number="many"/></MeasurementList></PROFIenergy>)");
        QTest::newRow("PROFIenergy measurement with a bad number") << d.bytes();
    }
    {
        GsdmlTestDocument d;
        d.extraLists =
            R"(<SubmoduleList><PortSubmoduleItem ID="P1"><RecordDataList>)"
            R"(<ParameterRecordDataItem Index="1"><Name TextId="n"/></ParameterRecordDataItem>)"
            R"(<F_ParameterRecordDataItem/></RecordDataList></PortSubmoduleItem></SubmoduleList>)";
        QTest::newRow("port record list") << d.bytes();
    }
    {
        GsdmlTestDocument d;
        d.modules = gsdmlTestModule(
            "M1", "0x20",
            R"(<IOData><Input><Channel Number="1"><Data BitOffset="0"/><Quality/></Channel></Input></IOData>)");
        QTest::newRow("channel with quality") << d.bytes();
    }
}

void TestGsdmlReader::ignoredFailures()
{
    QFETCH(QByteArray, bytes);
    TGSDML g;
    // A dropped failure must leave no error text behind, which the next check confirms.
    QVERIFY2(g.decodeBytes(bytes, "GSDML-ok.xml"), qPrintable(g.DecodeError()));
    QVERIFY(g.DecodeError().isEmpty());
}

void TestGsdmlReader::moduleIdentNumbers_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<quint32>("dapIdent");
    QTest::addColumn<quint32>("moduleIdent");
    // "0x0101" is hex 257 and "300" is decimal. "abc" gives 1. An absent attribute gives 0 on an
    // access point but 1 on a module. 0x100000002 keeps its low 32 bits, giving 2.
    QTest::newRow("hex") << R"(ModuleIdentNumber="0x0101")" << 257u << 257u;
    QTest::newRow("decimal") << R"(ModuleIdentNumber="300")" << 300u << 300u;
    QTest::newRow("unreadable") << R"(ModuleIdentNumber="abc")" << 1u << 1u;
    QTest::newRow("absent") << QString() << 0u << 1u;
    QTest::newRow("cut to 32 bits") << R"(ModuleIdentNumber="0x100000002")" << 2u << 2u;
}

void TestGsdmlReader::moduleIdentNumbers()
{
    QFETCH(QString, attribute);
    QFETCH(quint32, dapIdent);
    QFETCH(quint32, moduleIdent);
    GsdmlTestDocument d;
    // The same attribute text goes on both the access point and the module, so one row checks both
    // parsers.
    d.dapAttributes = R"(ID="DAP1" )" + attribute;
    d.modules =
        R"(<ModuleItem ID="M" )" + attribute
        + R"(><ModuleInfo><Name TextId="n"/><InfoText TextId="i"/></ModuleInfo></ModuleItem>)";
    TGSDML g;
    QVERIFY2(decode(d, g), qPrintable(g.DecodeError()));
    QCOMPARE(g.accessPoints().DevAccPointItemList.front()->FModuleIdentNumber, dapIdent);
    QCOMPARE(g.modules().Get_ModuleItem("M")->FModuleIdentNumber, moduleIdent);
}

void TestGsdmlReader::booleanAttributesInTheFile()
{
    GsdmlTestDocument d;
    // "1" reads as true, " TRUE " is trimmed and matched regardless of case, and "0" reads as
    // false. "yes" is not accepted as true either.
    d.dapAttributes +=
        R"( MultipleWriteSupported="1" SharedDeviceSupported=" TRUE " DeviceAccessSupported="0" IOXS_Required="yes")";
    d.modules = gsdmlTestModule(
        "M1", "0x20", "<IOData/>",
        R"(<RecordDataList><ParameterRecordDataItem Index="1" Length="1">)"
        R"(<Name TextId="n"/><Ref ByteOffset="0" DataType="Bit" Changeable="false"/>)"
        R"(<Ref ByteOffset="0" DataType="Bit"/></ParameterRecordDataItem></RecordDataList>)");
    TGSDML g;
    QVERIFY2(decode(d, g), qPrintable(g.DecodeError()));
    const TDeviceAccessPointItem &dap = *g.accessPoints().DevAccPointItemList.front();
    QVERIFY(dap.FMultipleWriteSupported);
    QVERIFY(dap.FSharedDeviceSupported);
    QVERIFY(!dap.FDeviceAccessSupported);
    QVERIFY(!dap.FIOXS_Required);
    const auto *sub = g.modules()
                          .Get_ModuleItem("M1")
                          ->VirtualSubmoduleList->VirtualSubmoduleItelList.front()
                          .get();
    const auto &refs = sub->parameterRecords().front()->RecordDataReferenceList;
    QVERIFY(!refs.at(0)->FChangeable);
    QVERIFY(refs.at(1)->FChangeable); // absent: constructor value true
    QVERIFY(refs.at(1)->FVisible);
}

void TestGsdmlReader::cyclicLengths()
{
    GsdmlTestDocument d;
    d.modules = gsdmlTestModule("IN", "0x20", twoInputs)
                + gsdmlTestModule(
                    "BOTH", "0x21",
                    R"(<IOData><Input><DataItem DataType="OctetString" Length="10" TextId="a">)"
                    R"(<BitDataItem BitOffset="0" TextId="b"/></DataItem>)"
                    R"(<Channel Number="0"><Data BitOffset="0" BitLength="8"/></Channel></Input>)"
                    R"(<Output><DataItem DataType="OctetString" TextId="c"/>)"
                    R"(<DataItem DataType="TimeStamp" TextId="d"/></Output></IOData>)")
                + gsdmlTestModule("NONE", "0x22", "<IOData/>");
    TGSDML g;
    QVERIFY2(decode(d, g), qPrintable(g.DecodeError()));
    // Returns the IOData of the first virtual submodule of the module with the given ID.
    auto io = [&g](const char *id) -> const TIOData & {
        return g.modules()
            .Get_ModuleItem(id)
            ->VirtualSubmoduleList->VirtualSubmoduleItelList.front()
            ->IOData;
    };
    // Unsigned16 plus Float32 gives 2 + 4 = 6 bytes.
    QCOMPARE(io("IN").Get_Input(), 6);
    QCOMPARE(io("IN").Get_Output(), 0);
    QCOMPARE(io("BOTH").Get_Input(), 10);  // bits and channels do not count
    // OctetString with no Length counts 0, and TimeStamp counts 12, for 12 in total.
    QCOMPARE(io("BOTH").Get_Output(), 12); // OctetString without Length counts 0
    QCOMPARE(io("NONE").Get_Input(), 0);
    QCOMPARE(io("NONE").Get_Output(), 0);
}

// Checks that hostile record attributes are stored, and that constant data is built only when
// offsets and length allow it.
void TestGsdmlReader::recordsFromTheFile()
{
    GsdmlTestDocument d;
    d.modules = gsdmlTestModule(
        "M1", "0x20", "<IOData/>",
        R"(<RecordDataList><ParameterRecordDataItem Index="0x100" Length="-1"><Name TextId="n"/>)"
        R"(<Const ByteOffset="0" Data="1"/></ParameterRecordDataItem>)"
        R"(<ParameterRecordDataItem Index="2" Length="2147483647"><Name TextId="n"/></ParameterRecordDataItem>)"
        R"(<ParameterRecordDataItem Index="3" Length="3"><Name TextId="n"/>)"
        R"(<Const ByteOffset="-2147483648" Data="1,2"/><Const ByteOffset="2" Data="0x7f"/></ParameterRecordDataItem>)"
        R"(</RecordDataList>)");
    TGSDML g;
    QVERIFY2(decode(d, g), qPrintable(g.DecodeError()));
    const auto &records = g.modules()
                              .Get_ModuleItem("M1")
                              ->VirtualSubmoduleList->VirtualSubmoduleItelList.front()
                              ->parameterRecords();
    QCOMPARE(records.size(), size_t(3)); // hostile records are still listed
    // Index "0x100" is read as hex, giving 256.
    QCOMPARE(records[0]->FIndex_, quint16(256));
    // Length "-1" wraps to the largest 32-bit unsigned value.
    QCOMPARE(records[0]->FLen, 4294967295u);
    // The wrapped length yields no constant data, even though a Const sits at offset 0.
    QCOMPARE(records[0]->GetConstData(), QString());
    QCOMPARE(records[1]->GetConstData(), QString());
    // Length 3 gives three bytes. The Const at the minimum int offset adds nothing, and 0x7f lands
    // at offset 2, so the result is 0x00,0x00,0x7F.
    QCOMPARE(records[2]->GetConstData(), QString("0x00,0x00,0x7F"));
}

void TestGsdmlReader::textLookup()
{
    GsdmlTestDocument d;
    // A second T_DAP entry and an empty value. The lookup keeps the first definition, "Device A".
    d.texts +=
        R"(<Text TextId="T_DAP" Value="second wins never"/><Text TextId="T_EMPTY" Value=""/>)";
    d.extraLists.clear();
    TGSDML g;
    QByteArray bytes = d.bytes();
    // Adds a German language block after the primary one, so the lookup can be shown to ignore it.
    bytes.replace(
        "</PrimaryLanguage>",
        R"(</PrimaryLanguage><Language xml:lang="de"><Text TextId="T_DE" Value="Deutsch"/></Language>)");
    QVERIFY2(g.decodeBytes(bytes, "GSDML-t.xml"), qPrintable(g.DecodeError()));
    QCOMPARE(g.GetString_ExternalTextList("T_DAP"), QString("Device A"));
    // An empty value is returned as empty, not replaced by the id.
    QCOMPARE(g.GetString_ExternalTextList("T_EMPTY"), QString());
    // An unknown id comes back unchanged as its own text.
    QCOMPARE(g.GetString_ExternalTextList("NO_SUCH_ID"), QString("NO_SUCH_ID"));
    // Other languages are never consulted.
    QCOMPARE(g.GetString_ExternalTextList("T_DE"), QString("T_DE"));
    // The other language is still read into LanguageList, even though lookups do not use it.
    QCOMPARE(g.ProfileBody.ApplicationProcess.ExternalTextList->LanguageList.front()->FLang,
             QString("de"));
}

void TestGsdmlReader::categoryTexts()
{
    GsdmlTestDocument d;
    d.extraLists =
        R"(<CategoryList><CategoryItem ID="CAT_REF_IO" TextId="T_CAT_IO"/></CategoryList>)";
    d.texts +=
        R"(<Text TextId="T_CAT_IO" Value="Inputs and outputs"/><Text TextId="T_PLAIN" Value="Plain"/>)";
    TGSDML g;
    QVERIFY2(decode(d, g), qPrintable(g.DecodeError()));
    // An item ID resolves through the item's TextId to its text.
    QCOMPARE(g.categoryText("CAT_REF_IO"), QString("Inputs and outputs"));
    QCOMPARE(g.categoryText("T_PLAIN"), QString("Plain")); // no such item: looked up as a text
    // Neither an item nor a text: the argument is returned unchanged.
    QCOMPARE(g.categoryText("IDC_DI"), QString("IDC_DI"));
    QCOMPARE(g.categories().Get_CategoryItem("CAT_REF_IO")->FTextId, QString("T_CAT_IO"));
}

void TestGsdmlReader::accessPointLookups()
{
    GsdmlTestDocument d;
    // The subslot names stay as TextIds; Get_SubslotName returns them without resolving them to
    // text.
    d.dapRest += R"(<SubslotList><SubslotItem SubslotNumber="32768" TextId="T_IF"/>)"
                 R"(<SubslotItem SubslotNumber="1" TextId="T_ONE"/></SubslotList>)";
    TGSDML g;
    QByteArray bytes = d.bytes();
    // A second access point with the same name text but no category.
    bytes.replace(
        "</DeviceAccessPointList>",
        R"(<DeviceAccessPointItem ID="DAP2"><ModuleInfo><Name TextId="T_DAP2"/>)"
        R"(<InfoText TextId="T_INFO"/></ModuleInfo><IOConfigData/></DeviceAccessPointItem>)"
        "</DeviceAccessPointList>");
    bytes.replace("</PrimaryLanguage>",
                  R"(<Text TextId="T_DAP2" Value="Device A"/></PrimaryLanguage>)");
    QVERIFY2(g.decodeBytes(bytes, "GSDML-l.xml"), qPrintable(g.DecodeError()));
    const TDeviceAccessPointList &list = g.accessPoints();
    // The name is matched against the resolved text, and the first match in document order wins.
    // An empty category accepts any access point.
    QCOMPARE(list.Get_DeviceAccessPointItem("Device A", "", g)->FID, QString("DAP1"));
    QCOMPARE(list.Get_DeviceAccessPointItem("Device A", "CAT_REF_IO", g)->FID, QString("DAP1"));
    // A category that the matching access point lacks gives null.
    QCOMPARE(list.Get_DeviceAccessPointItem("Device A", "OTHER", g), nullptr);
    // The raw TextId does not match, because this look-up compares resolved text.
    QCOMPARE(list.Get_DeviceAccessPointItem("T_DAP", "", g), nullptr);
    // This lookup matches the Name's TextId, not the ID attribute or the resolved text.
    QCOMPARE(list.Get_DeviceAccessPointItemByID("T_DAP2", "", g)->FID, QString("DAP2"));
    QCOMPARE(list.Get_DeviceAccessPointItemByID("Device A", "", g), nullptr);
    // The index follows document order and matches on the ID attribute; an unknown ID gives -1.
    QCOMPARE(list.Get_Index_DevAccPointItem("DAP2"), 1);
    QCOMPARE(list.Get_Index_DevAccPointItem("DAP9"), -1);
    const TDeviceAccessPointItem &dap = *list.DevAccPointItemList.front();
    QCOMPARE(dap.Get_SubslotName(32768), QString("T_IF"));
    QCOMPARE(dap.Get_SubslotName(1), QString("T_ONE"));
    // A subslot that is not listed gives an empty string.
    QCOMPARE(dap.Get_SubslotName(2), QString());
}

void TestGsdmlReader::submoduleListKeepsDocumentOrder()
{
    GsdmlTestDocument d;
    // Plain submodules and a port submodule are interleaved, to check that one list keeps their
    // document order.
    d.extraLists =
        R"(<SubmoduleList><SubmoduleItem ID="A" SubmoduleIdentNumber="5"><IOData/></SubmoduleItem>)"
        R"(<PortSubmoduleItem ID="P" SubmoduleIdentNumber="0x8001" SubslotNumber="32769"/>)"
        R"(<SubmoduleItem ID="B" RequiredSchemaVersion="V2.1"><IOData/></SubmoduleItem></SubmoduleList>)"
        R"(<ValueList><ValueItem ID="V1"><Assignments><Assign Content="1" TextId="on"/>)"
        R"(<Assign Content="0" TextId="off"/></Assignments></ValueItem></ValueList>)";
    TGSDML g;
    QVERIFY2(decode(d, g), qPrintable(g.DecodeError()));
    const auto &subs = g.submodules().SubmoduleList;
    QCOMPARE(subs.size(), size_t(3));
    QCOMPARE(subs[0]->FID, QString("A"));
    // dynamic_cast checks the concrete type created for each element.
    QVERIFY(dynamic_cast<const TSubmoduleItem *>(subs[0].get()));
    QCOMPARE(subs[1]->FID, QString("P"));
    const auto *port = dynamic_cast<const TPortSubmoduleItem *>(subs[1].get());
    QVERIFY(port);
    QCOMPARE(port->FSubslotNumber, quint16(32769));
    QCOMPARE(dynamic_cast<const TSubmoduleItem *>(subs[2].get())->FRequiredSchemaVersion,
             QString("V2.1"));
    // "0x8001" is read as hex, giving 32769.
    QCOMPARE(g.submodules().Get_SubmoduleItem("P")->FSubmoduleIdentNumber, 0x8001u);
    QCOMPARE(g.submodules().Get_SubmoduleItem("Z"), nullptr);
    const TValueItem *v = g.valueList().Get_ValueItem("V1");
    QVERIFY(v);
    QCOMPARE(v->AssignmentsList.size(), size_t(2));
    // Assignments keep document order, so the second one is "off".
    QCOMPARE(v->AssignmentsList[1]->FTextId, QString("off"));
}

void TestGsdmlReader::entityExpansionIsRefused()
{
    // Each entity from b to j holds ten references to the previous one, and a is 10 characters.
    // That makes b 100, c 1000 and so on, up to 10^10 characters for j.
    QByteArray bomb =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE ISO15745Profile [\n<!ENTITY a \"aaaaaaaaaa\">\n";
    QByteArray previous = "a";
    for (char c = 'b'; c <= 'j'; ++c) {
        bomb += "<!ENTITY " + QByteArray(1, c) + " \"";
        for (int i = 0; i < 10; ++i)
            bomb += "&" + previous + ";";
        bomb += "\">\n";
        previous = QByteArray(1, c);
    }
    bomb += "]>\n<ISO15745Profile><ProfileHeader><ProfileName>&j;</ProfileName></ProfileHeader>"
            "</ISO15745Profile>";
    TGSDML g;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!g.decodeBytes(bomb, "GSDML-bomb.xml"));
    // The refusal must come within 10 seconds, and the profile name must stay under 100000
    // characters, so no expansion runs to completion.
    QVERIFY(timer.elapsed() < 10000);
    QVERIFY(g.ProfileHeader.FProfileName.size() < 100000);
}

void TestGsdmlReader::externalEntitiesAreNeverFetched()
{
    QTemporaryDir dir;
    QVERIFY(TestSupport::writeAll(dir.filePath("secret.txt"), "TOP-SECRET"));
    GsdmlTestDocument d;
    d.texts = R"(<Text TextId="T_DAP" Value="&ext;"/>)";
    QByteArray bytes = d.bytes();
    // The DOCTYPE goes straight before the root start tag, which the generated bytes write with a
    // trailing space. The entity points at the temporary file through a file URL.
    bytes.replace("<ISO15745Profile ", "<!DOCTYPE ISO15745Profile [<!ENTITY ext SYSTEM \"file://"
                                           + dir.filePath("secret.txt").toUtf8()
                                           + "\">]>\n<ISO15745Profile ");
    TGSDML g;
    const bool ok = g.decodeBytes(bytes, "GSDML-ext.xml");
    QVERIFY(!ok);
    // Even after the refusal, the text table must not hold the file's contents.
    QVERIFY(!g.GetString_ExternalTextList("T_DAP").contains("TOP-SECRET"));
}

void TestGsdmlReader::deepNestingIsRefused()
{
    GsdmlTestDocument d;
    // 200 nested elements, each of which is well-formed on its own, so only the depth can cause
    // the refusal.
    d.extraLists = "<ValueList>" + QString("<x>").repeated(200) + QString("</x>").repeated(200)
                   + "</ValueList>";
    TGSDML g;
    QVERIFY(!g.decodeBytes(d.bytes(), "GSDML-deep.xml"));
    QVERIFY2(g.DecodeError().contains("nested deeper"), qPrintable(g.DecodeError()));
}

void TestGsdmlReader::windows1252Declaration()
{
    GsdmlTestDocument d;
    // &#228; is a character reference, so it becomes ä whatever the declared encoding.
    d.texts = R"(<Text TextId="T_DAP" Value="Ger&#228;t EUR"/>)";
    QByteArray bytes = d.bytes();
    bytes.replace("encoding=\"utf-8\"", "encoding=\"windows-1252\"");
    // Placed after the declaration is changed, these two raw bytes are valid only under code page
    // 1252, so the expected text shows the declaration was honoured.
    bytes.replace("EUR", "\x80 \xFC"); // euro sign and u-umlaut in code page 1252
    TGSDML g;
    QVERIFY2(g.decodeBytes(bytes, "GSDML-1252.xml"), qPrintable(g.DecodeError()));
    QCOMPARE(g.GetString_ExternalTextList("T_DAP"), QString::fromUtf8("Gerät € ü"));
}

QTEST_GUILESS_MAIN(TestGsdmlReader)
#include "test_gsdml_reader.moc"
