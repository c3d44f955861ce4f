// Checks the written file against the public GSDML schema with xmllint. The
// file is a V2.31 description and the schema at hand is v2.35, which asks
// for a few things V2.31 did not have; those kinds of error, and only those,
// are expected.
#include "converter_gsdml_writer.h"
#include "project_xml.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An environment value that is set and not empty wins; otherwise the path is built at compile time
// by joining the VELMOR_SOURCE_DIR string with the relative folder.
QString schemaFolder()
{
    const QString fromEnv = qEnvironmentVariable("VELMOR_GSDML_XSD_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // The shared folder beside the checkout; a clean clone may not have it.
    return QStringLiteral(VELMOR_SOURCE_DIR "/../shared/gsdml/xsd-v2.35");
}

// Joined to schemaFolder() in the test; if no file exists at the joined path, the test is skipped
// rather than failed.
const char *const mainSchema = "GSDML-DeviceProfile-v2.35.xsd";

// Each kind is one tolerated class of xmllint message; name is what gets recorded in the seen set,
// so each kind must show up at least once per row.
struct Kind {
    const char *name;
    QRegularExpression pattern;
};

QList<Kind> allowedKinds()
{
    // Shared prefix of every tolerated line: any file and line number, then the element's local
    // name ending in the GSDML DeviceProfile namespace. Each kind appends the rest of the element
    // name and the exact message, anchored with $.
    const QString e = QStringLiteral(
        R"(^.*:\d+: element \w+: Schemas validity error : Element '\{http://www\.profibus\.com/GSDML/2003/11/DeviceProfile\})");
    // The four patterns differ in the element they name, so a line matches at most one.
    // IOPS_Length and IOCS_Length count as one kind.
    return {
        {"MayIssueProcessAlarm",
         QRegularExpression(
             e
             + R"(VirtualSubmoduleItem': The attribute 'MayIssueProcessAlarm' is required but missing\.$)")},
        {"IOPS_Length/IOCS_Length",
         QRegularExpression(
             e
             + R"(IOData', attribute '(IOPS|IOCS)_Length': The attribute '(IOPS|IOCS)_Length' is not allowed\.$)")},
        {"SupportedMibs",
         QRegularExpression(
             e
             + R"(InterfaceSubmoduleItem', attribute 'SupportedMibs': The attribute 'SupportedMibs' is not allowed\.$)")},
        {"PortSubmoduleItem child",
         QRegularExpression(e + R"(PortSubmoduleItem': Missing child element\(s\)\..*$)")},
    };
}

} // namespace

class TestConverterGsdmlSchema : public QObject
{
    Q_OBJECT
private slots:
    void onlyTheV231KindsOfError_data();
    void onlyTheV231KindsOfError();
};

void TestConverterGsdmlSchema::onlyTheV231KindsOfError_data()
{
    // An empty station means no ParGen file is written, and the writer gets a path where no file
    // exists.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("station");
    QTest::newRow("23, defaults") << 23 << QString();
    QTest::newRow("122") << 122 << "gw122-line2";
    QTest::newRow("222") << 222 << "plc.line-1";
    QTest::newRow("other type") << 4 << QString();
}

void TestConverterGsdmlSchema::onlyTheV231KindsOfError()
{
    QFETCH(int, type);
    QFETCH(QString, station);
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        QSKIP("xmllint (libxml2-utils) is not installed");
    const QString schema = schemaFolder() + QLatin1Char('/') + QLatin1String(mainSchema);
    if (!QFileInfo::exists(schema))
        QSKIP("the GSDML schema folder is not present (set VELMOR_GSDML_XSD_DIR)");

    // Everything the row writes lives here and is removed when the row ends.
    QTemporaryDir dir;
    const QString parGen = dir.filePath(QStringLiteral("ParGen.xml"));
    if (!station.isEmpty()) {
        QDomDocument doc = ProjectXml::create(QStringLiteral("Par_Gen"));
        ProjectXml::appendText(doc.documentElement(), QStringLiteral("PROFINET_NAME_STA"), station);
        QVERIFY(ProjectXml::save(doc, parGen));
    }
    const QString file = dir.filePath(QStringLiteral("device.xml"));
    QVERIFY(ConverterGsdmlWriter::write(file, type, parGen));

    QProcess lint;
    // --noout stops xmllint echoing the document, and --nonet keeps schema imports from being
    // fetched over the network, so they resolve inside the local folder.
    lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                         QStringLiteral("--schema"), schema, file});
    // Waits up to 60 seconds; false covers both a timeout and a process that never started.
    QVERIFY(lint.waitForFinished(60000));
    // xmllint writes its validity errors and its summary line to standard error.
    const QString output = QString::fromUtf8(lint.readAllStandardError());
    // 3: the document is well-formed and the schema loaded, but it has
    // validity errors.
    QCOMPARE(lint.exitCode(), 3);

    const QList<Kind> kinds = allowedKinds();
    QSet<QString> seen;
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The closing summary line names no error, so it is skipped.
        if (line == file + QStringLiteral(" fails to validate"))
            continue;
        bool allowed = false;
        // The first matching kind explains the line.
        for (const Kind &k : kinds) {
            if (k.pattern.match(line).hasMatch()) {
                seen.insert(QLatin1String(k.name));
                allowed = true;
                break;
            }
        }
        // Any line no kind explains fails the row and quotes the line.
        if (!allowed)
            QFAIL(qPrintable(QStringLiteral("unexpected schema error: ") + line));
    }
    // seen holds only kind names, so equal sizes mean every kind appeared; if the writer stops
    // producing one of these errors, this check fails too.
    QCOMPARE(seen.size(), kinds.size());
}

QTEST_GUILESS_MAIN(TestConverterGsdmlSchema)
#include "test_converter_gsdml_schema.moc"
