/*
 * Tests the GSDML converter output. ConverterGsdmlFileName builds file names from a product type,
 * a user part and a date. ConverterGsdmlWriter::fileContent generates the document from a type and
 * a ParGen.xml path, checked against a golden file and by parsing single elements. Writing to disk
 * is checked for the byte-order mark, CRLF line ends, overwrite confirmation through a recording
 * message sink, and failure reporting. writeParGen prepares a temporary ParGen.xml with chosen
 * keys, and parse, first and textValue read the generated document back.
 */
#include "app_context.h"
#include "converter_gsdml_file_name.h"
#include "converter_gsdml_writer.h"
#include "project_xml.h"
#include "test_support.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Keys = QList<QPair<QString, QString>>;

// A "ParGen.xml" holding only the given keys under its root.
QString writeParGen(const QTemporaryDir &dir, const Keys &keys)
{
    // Keys become text children of the Par_Gen root; an empty path is returned when saving fails.
    QDomDocument doc = ProjectXml::create(QStringLiteral("Par_Gen"));
    QDomElement root = doc.documentElement();
    for (const auto &k : keys)
        ProjectXml::appendText(root, k.first, k.second);
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    return ProjectXml::save(doc, path) ? path : QString();
}

QDomDocument parse(const QByteArray &bytes)
{
    QDomDocument doc;
    QString error;
    // A parse failure only warns and leaves an empty document, whose lookups give null elements
    // and make the comparisons fail.
    if (!doc.setContent(bytes, true, &error))
        qWarning() << "not well-formed:" << error;
    return doc;
}

QDomElement first(const QDomDocument &doc, const QString &tag)
{
    // Gives a null element when the tag is absent, whose attribute() then returns empty text.
    return doc.elementsByTagName(tag).item(0).toElement();
}

QString textValue(const QDomDocument &doc, const QString &textId)
{
    const QDomNodeList texts = doc.elementsByTagName(QStringLiteral("Text"));
    for (int i = 0; i < texts.size(); ++i)
        if (texts.item(i).toElement().attribute(QStringLiteral("TextId")) == textId)
            return texts.item(i).toElement().attribute(QStringLiteral("Value"));
    // A marker no real Value would equal, so a missing TextId shows up in the comparison.
    return QStringLiteral("<missing>");
}

// Lines without their indentation, which carries no meaning.
QStringList unindented(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines) {
        // Dropping a trailing \r first lets CRLF and LF text compare equal; only leading tabs and
        // spaces are removed, so trailing blanks still count.
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        while (!l.isEmpty() && (l.at(0) == QLatin1Char('\t') || l.at(0) == QLatin1Char(' ')))
            l.remove(0, 1);
    }
    return lines;
}

} // namespace

class TestConverterGsdml : public QObject
{
    Q_OBJECT
private slots:
    void fileNameRules_data();
    void fileNameRules();
    void fixedPartsAndTarget();
    void wholeDocumentInOrder();
    void defaultsWithoutParGen();
    void parGenValues_data();
    void parGenValues();
    void productColumns_data();
    void productColumns();
    void stationNameIsEscaped();
    void bomAndCrLf();
    void chosenFolderAndOverwrite();
    void writeFailureIsReported();
};

void TestConverterGsdml::fileNameRules_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("expected");
    // The rows show the user part is appended after an underscore unless it already starts with
    // one. Text of only blanks counts as empty, and other text is neither trimmed nor checked, so
    // " _x" gets an underscore.
    const QString f = QStringLiteral("GSDML-V2.31-Velmor-GW222");
    const QString d = QStringLiteral("-20240305.xml");
    QTest::newRow("empty") << "" << f + d;
    QTest::newRow("blanks only") << "   " << f + d;
    QTest::newRow("leading underscore") << "_x" << f + "_x" + d;
    QTest::newRow("plain") << "LineA" << f + "_LineA" + d;
    QTest::newRow("untrimmed, blank first") << " _x" << f + "_ _x" + d;
    QTest::newRow("not checked") << "a b/c" << f + "_a b/c" + d;
}

void TestConverterGsdml::fileNameRules()
{
    QFETCH(QString, user);
    QFETCH(QString, expected);
    using namespace ConverterGsdmlFileName;
    QCOMPARE(build(fixedPart(222), user, datePart(QDate(2024, 3, 5))), expected);
}

void TestConverterGsdml::fixedPartsAndTarget()
{
    using namespace ConverterGsdmlFileName;
    QCOMPARE(fixedPart(23), QStringLiteral("GSDML-V2.31-Velmor-GW023"));
    QCOMPARE(fixedPart(122), QStringLiteral("GSDML-V2.31-Velmor-GW122"));
    // Type 7 gets the GW023 prefix, as does any type without its own name, like 221 in
    // productColumns.
    QCOMPARE(fixedPart(7), QStringLiteral("GSDML-V2.31-Velmor-GW023"));
    QCOMPARE(datePart(QDate(2031, 12, 9)), QStringLiteral("-20311209.xml"));
    // targetPath keeps the folder of the typed path and replaces its file name.
    QCOMPARE(targetPath(QStringLiteral("/tmp/out/typed.xml"), QStringLiteral("G.xml")),
             QStringLiteral("/tmp/out/G.xml"));
}

void TestConverterGsdml::wholeDocumentInOrder()
{
    QTemporaryDir dir;
    const QString parGen = writeParGen(
        dir,
        {{"PROFINET_NAME_STA", "gw-line1"}, {"PROFINET_NB_IN", "10"}, {"PROFINET_NB_OUT", "20"}});
    // mid(3) skips the first three bytes, which bomAndCrLf shows to be a UTF-8 byte-order mark in
    // written output.
    const QString actual = QString::fromUtf8(ConverterGsdmlWriter::fileContent(222, parGen).mid(3));
    const QString golden = QString::fromUtf8(TestSupport::readAll(
        TestSupport::dataPath("profinet/gw222_station_gw-line1_in10_out20.xml")));
    QVERIFY(!golden.isEmpty());
    const QStringList a = unindented(actual);
    const QStringList g = unindented(golden);
    // Comparing line by line first names the first differing line; the size check afterwards
    // catches extra or missing trailing lines.
    for (int i = 0; i < qMin(a.size(), g.size()); ++i)
        QCOMPARE(a.at(i), g.at(i));
    QCOMPARE(a.size(), g.size());
}

void TestConverterGsdml::defaultsWithoutParGen()
{
    QTemporaryDir dir;
    // ParGen.xml is never written here, so defaults apply: SERIAL for both station attributes and
    // 1438 for both data lengths.
    const QDomDocument doc =
        parse(ConverterGsdmlWriter::fileContent(222, dir.filePath(QStringLiteral("ParGen.xml"))));
    const QDomElement dap = first(doc, QStringLiteral("DeviceAccessPointItem"));
    QCOMPARE(dap.attribute(QStringLiteral("ImplementationType")), QStringLiteral("SERIAL"));
    QCOMPARE(dap.attribute(QStringLiteral("DNS_CompatibleName")), QStringLiteral("SERIAL"));
    const QDomNodeList items = doc.elementsByTagName(QStringLiteral("DataItem"));
    QCOMPARE(items.size(), 2);
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items.item(i).toElement().attribute(QStringLiteral("Length")),
                 QStringLiteral("1438"));
}

void TestConverterGsdml::parGenValues_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("inputLength");  // Input DataItem
    QTest::addColumn<QString>("outputLength"); // Output DataItem
    // NB_IN sets the Output DataItem length and NB_OUT the Input one, as the swapped expectations
    // show.
    QTest::newRow("swapped lengths")
        << Keys{{"PROFINET_NB_IN", "10"}, {"PROFINET_NB_OUT", "20"}} << "SERIAL"
        << "20"
        << "10";
    // Numbers are read with surrounding blanks trimmed; a blank station falls back to SERIAL,
    // while a non-blank one is kept untrimmed.
    QTest::newRow("blank station")
        << Keys{{"PROFINET_NAME_STA", "  "}, {"PROFINET_NB_OUT", " 7 "}} << "SERIAL"
        << "7"
        << "1438";
    QTest::newRow("station as it stands") << Keys{{"PROFINET_NAME_STA", "plc1 "}} << "plc1 "
                                          << "1438"
                                          << "1438";
    // Unreadable, negative and too-large values fall back to 1438, while 0 is kept.
    QTest::newRow("unreadable numbers")
        << Keys{{"PROFINET_NB_IN", "abc"}, {"PROFINET_NB_OUT", ""}} << "SERIAL"
        << "1438"
        << "1438";
    QTest::newRow("no length below zero")
        << Keys{{"PROFINET_NB_IN", "-5"}, {"PROFINET_NB_OUT", "70000"}} << "SERIAL"
        << "1438"
        << "1438";
    QTest::newRow("zero") << Keys{{"PROFINET_NB_IN", "0"}} << "SERIAL"
                          << "1438"
                          << "0";
}

void TestConverterGsdml::parGenValues()
{
    QFETCH(Keys, keys);
    QTemporaryDir dir;
    const QDomDocument doc = parse(ConverterGsdmlWriter::fileContent(222, writeParGen(dir, keys)));
    QFETCH(QString, station);
    QFETCH(QString, inputLength);
    QFETCH(QString, outputLength);
    QCOMPARE(first(doc, QStringLiteral("DeviceAccessPointItem"))
                 .attribute(QStringLiteral("DNS_CompatibleName")),
             station);
    // firstChildElement of Input and Output gives the single DataItem under each.
    const QDomElement input = first(doc, QStringLiteral("Input")).firstChildElement();
    const QDomElement output = first(doc, QStringLiteral("Output")).firstChildElement();
    QCOMPARE(input.attribute(QStringLiteral("TextId")), QStringLiteral("IDT_Input_1"));
    QCOMPARE(input.attribute(QStringLiteral("Length")), inputLength);
    QCOMPARE(output.attribute(QStringLiteral("Length")), outputLength);
}

void TestConverterGsdml::productColumns_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("nameDap");
    QTest::addColumn<QString>("nameMPb1");
    QTest::addColumn<QString>("pbInputBit0");
    // Types 23, 122 and 222 have their own device IDs and texts, and any other type takes the
    // type-23 values; the module names end with a blank, compared as they stand.
    QTest::newRow("23") << 23 << "0x0A71"
                        << "GW023"
                        << "MQTTBrokerDevice"
                        << "MQTT Broker Device "
                        << "Digital input bit MQTT Broker";
    QTest::newRow("122") << 122 << "0x0A72"
                         << "GW122"
                         << "HTTPRESTServerDevice"
                         << "HTTP/REST Server Device "
                         << "Digital input bit HTTP/REST Server";
    QTest::newRow("222") << 222 << "0x0A73"
                         << "GW222"
                         << "HTTPRESTClientDevice"
                         << "HTTP/REST Client Device "
                         << "Digital input bit HTTP/REST Client";
    QTest::newRow("other type takes 23") << 221 << "0x0A71"
                                         << "GW023"
                                         << "MQTTBrokerDevice"
                                         << "MQTT Broker Device "
                                         << "Digital input bit MQTT Broker";
}

void TestConverterGsdml::productColumns()
{
    QFETCH(int, type);
    QFETCH(QString, deviceId);
    QFETCH(QString, code);
    QTemporaryDir dir;
    const QDomDocument doc =
        parse(ConverterGsdmlWriter::fileContent(type, dir.filePath(QStringLiteral("none.xml"))));
    const QDomElement identity = first(doc, QStringLiteral("DeviceIdentity"));
    QCOMPARE(identity.attribute(QStringLiteral("VendorID")), QStringLiteral("0x0A7E"));
    QCOMPARE(identity.attribute(QStringLiteral("DeviceID")), deviceId);
    QCOMPARE(first(doc, QStringLiteral("Family")).attribute(QStringLiteral("ProductFamily")), code);
    const QDomElement dapInfo =
        first(doc, QStringLiteral("DeviceAccessPointItem")).firstChildElement("ModuleInfo");
    QCOMPARE(dapInfo.firstChildElement("OrderNumber").attribute("Value"), code);
    QCOMPARE(dapInfo.firstChildElement("VendorName").attribute("Value"), QStringLiteral("Velmor"));
    QFETCH(QString, nameDap);
    QFETCH(QString, nameMPb1);
    QFETCH(QString, pbInputBit0);
    QCOMPARE(textValue(doc, "IDT_NAME_DAP1"), nameDap);
    QCOMPARE(textValue(doc, "IDT_NAME_M_PB1"), nameMPb1);
    QCOMPARE(textValue(doc, "IDT_PB_InputBit0"), pbInputBit0);
}

void TestConverterGsdml::stationNameIsEscaped()
{
    QTemporaryDir dir;
    const QString station = QStringLiteral("a&b<c\"d'e>f\tg");
    const QByteArray bytes =
        ConverterGsdmlWriter::fileContent(222, writeParGen(dir, {{"PROFINET_NAME_STA", station}}));
    // The raw bytes must use the five named entities and a numeric reference for the tab, so the
    // tab survives attribute-value normalisation when parsed back.
    QVERIFY(bytes.contains("ImplementationType=\"a&amp;b&lt;c&quot;d&apos;e&gt;f&#9;g\""));
    const QDomDocument doc = parse(bytes);
    const QDomElement dap = first(doc, QStringLiteral("DeviceAccessPointItem"));
    QVERIFY(!dap.isNull());
    QCOMPARE(dap.attribute(QStringLiteral("ImplementationType")), station);
    QCOMPARE(dap.attribute(QStringLiteral("DNS_CompatibleName")), station);
}

void TestConverterGsdml::bomAndCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    // A longer existing file checks that write() replaces it whole: no run of 11 x may remain.
    QVERIFY(TestSupport::writeAll(path, QByteArray(5000, 'x'))); // replaced whole
    QVERIFY(ConverterGsdmlWriter::write(path, 222, dir.filePath(QStringLiteral("ParGen.xml"))));
    const QByteArray bytes = TestSupport::readAll(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    QVERIFY(bytes.endsWith("</ISO15745Profile>\r\n"));
    // Every \n and every \r belongs to a \r\n pair, so no lone line end exists.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    QVERIFY(!bytes.contains('x' + QByteArray(10, 'x')));
}

void TestConverterGsdml::chosenFolderAndOverwrite()
{
    QTemporaryDir dir;
    RecordingMessages messages;
    AppContext ctx(122, messages);
    ctx.workspace.Path_Project = dir.path();
    ctx.workspace.Set_Files();
    // The ParGen.xml goes into the project folder; its NB_IN of 10 later appears as the Output
    // item's length, matching the swap seen in parGenValues.
    writeParGen(dir, {{"PROFINET_NB_IN", "10"}});
    const QString name = QStringLiteral("GSDML-V2.31-Velmor-GW122-20240305.xml");
    const QString typed = dir.filePath(QStringLiteral("typed-by-user.xml"));
    const QString target = dir.filePath(name);
    using ConverterGsdmlWriter::Outcome;

    QString written;
    // The target is the given name in the typed path's folder; the typed file itself is never
    // created and no message is shown when nothing is overwritten.
    QCOMPARE(ConverterGsdmlWriter::writeToChosenFolder(ctx, typed, name, &written),
             Outcome::Written);
    QCOMPARE(written, target);
    QVERIFY(!QFileInfo::exists(typed));
    QVERIFY(TestSupport::readAll(target).contains("Length=\"10\" TextId=\"IDT_Output_1\""));
    QVERIFY(messages.shown.isEmpty());

    QVERIFY(TestSupport::writeAll(target, "old"));
    // With the target present, a Yes/No question with entry 2811 is asked; answering No keeps the
    // old file and returns Declined.
    messages.answers = {MessageSink::Answer::No};
    QCOMPARE(ConverterGsdmlWriter::writeToChosenFolder(ctx, typed, name), Outcome::Declined);
    QCOMPARE(TestSupport::readAll(target), QByteArray("old"));
    QCOMPARE(messages.texts(), QStringList{ctx.language.at(2811)});
    QCOMPARE(messages.shown.first().buttons, MessageSink::Buttons::YesNo);

    messages.answers = {MessageSink::Answer::Yes};
    // Yes overwrites, and shown then holds two messages, one per question asked.
    QCOMPARE(ConverterGsdmlWriter::writeToChosenFolder(ctx, typed, name), Outcome::Written);
    QVERIFY(TestSupport::readAll(target).contains("DeviceID=\"0x0A72\""));
    QCOMPARE(messages.shown.size(), 2);
}

void TestConverterGsdml::writeFailureIsReported()
{
    QTemporaryDir dir;
    RecordingMessages messages;
    AppContext ctx(222, messages);
    // The folder does not exist, so the write fails and exactly one error message is shown.
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/x.xml"));
    QCOMPARE(ConverterGsdmlWriter::writeToChosenFolder(ctx, missingFolder, QStringLiteral("g.xml")),
             ConverterGsdmlWriter::Outcome::Failed);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().icon, MessageSink::Icon::Error);
}

QTEST_GUILESS_MAIN(TestConverterGsdml)
#include "test_converter_gsdml.moc"
