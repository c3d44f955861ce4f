/*
 * Tests the ParGen file reader and writer. It saves new-project values for several product types
 * and compares the written XML, child by child, with stored expected files, and it checks that a
 * file with no keys loads and saves again in the expected full form. It also pins the exact byte
 * layout of the output and checks that deeply nested or non-regular files are refused with an
 * error that names the file. Comparisons go through shapeOf, so only the root name, the root's
 * direct children in order and the comment after the root are compared.
 */
#include "par_gen.h"
#include "test_support.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// One direct child of the root: its tag name and QDomElement::text, which joins the text of all
// its descendants.
struct Element {
    QString name;
    QString text;
};

// The root's name, its child elements in order and the comment after it.
struct FileShape {
    QString root;
    QList<Element> children;
    QString comment;
};

// A parse failure returns an empty shape (empty root, no children, empty comment), which
// compareShapes rejects at its first check. Grandchildren are not listed; their text is folded
// into their parent's text.
FileShape shapeOf(const QByteArray &xml)
{
    FileShape s;
    QDomDocument doc;
    if (!doc.setContent(xml))
        return s;
    const QDomElement root = doc.documentElement();
    s.root = root.tagName();
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        s.children.append({e.tagName(), e.text()});
    // The comment is taken only if it is the node right after the root element; a comment anywhere
    // else leaves this empty.
    const QDomNode after = root.nextSibling();
    if (after.isComment())
        s.comment = after.toComment().data();
    return s;
}

// Pairs are checked over the shorter list first, so the message names the first child that
// differs, and the size is checked only at the end. For example, if actual has one extra trailing
// child, every pair passes and only the last QCOMPARE fails.
void compareShapes(const FileShape &actual, const FileShape &expected)
{
    QCOMPARE(actual.root, QString("Par_Gen"));
    QCOMPARE(actual.comment, QString("SW_VERSION = 1.000"));
    // Checking the expected comment too catches an expected file that failed to parse, whose shape
    // would be empty.
    QCOMPARE(expected.comment, QString("SW_VERSION = 1.000"));
    const int n = std::min(actual.children.size(), expected.children.size());
    for (int i = 0; i < n; ++i) {
        // Message prefix such as "0: Select_Product_Code", the index and the expected tag.
        const QByteArray where = QByteArray::number(i) + ": " + expected.children[i].name.toUtf8();
        QVERIFY2(actual.children[i].name == expected.children[i].name,
                 (where + " got " + actual.children[i].name.toUtf8()).constData());
        QVERIFY2(actual.children[i].text == expected.children[i].text,
                 (where + " got '" + actual.children[i].text.toUtf8() + "'").constData());
    }
    QCOMPARE(actual.children.size(), expected.children.size());
}

} // namespace

class TestParGenFile : public QObject
{
    Q_OBJECT
private slots:
    void newProjectFile_data();
    void newProjectFile();
    void keyMissingFile();
    void layoutOfTheBytes();
    void hostileFileIsRefusedCleanly();
};

void TestParGenFile::newProjectFile_data()
{
    QTest::addColumn<int>("type");
    // Each type has its own expected file, pargen_new_<type>.xml.
    for (int type : {0, 7, 9, 23, 27, 103, 222})
        QTest::addRow("%d", type) << type;
}

void TestParGenFile::newProjectFile()
{
    QFETCH(int, type);
    const QString golden =
        TestSupport::dataPath(QStringLiteral("parameters/pargen_new_%1.xml").arg(type));
    const QByteArray expected = TestSupport::readAll(golden);
    // An empty read means the expected file is missing or unreadable, so nothing below would be
    // meaningful.
    QVERIFY(!expected.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    // A fresh temporary directory per row, so each save writes a new file.
    QVERIFY(ParGenFile::save(ParGenValues::newProject(type), path));
    compareShapes(shapeOf(TestSupport::readAll(path)), shapeOf(expected));

    // Reading the expected file back gives the new project values again.
    const ParGenLoadResult r = ParGenFile::fromXml(expected, type);
    // Parsing the expected bytes must succeed for this type before the values are compared.
    QVERIFY(r.ok());
    QCOMPARE(r.values, ParGenValues::newProject(type));
}

void TestParGenFile::keyMissingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    // The minimal file has only an empty root and the version comment. Loading it as type 222 must
    // succeed, and saving the result must give every child listed in pargen_missing_222.xml.
    QVERIFY(TestSupport::writeAll(path, "<Par_Gen/><!--SW_VERSION = 1.000-->"));
    const ParGenLoadResult r = ParGenFile::load(path, 222);
    QVERIFY(r.ok());
    QVERIFY(ParGenFile::save(r.values, path));
    const QByteArray expected =
        TestSupport::readAll(TestSupport::dataPath("parameters/pargen_missing_222.xml"));
    compareShapes(shapeOf(TestSupport::readAll(path)), shapeOf(expected));
}

void TestParGenFile::layoutOfTheBytes()
{
    // Root first, no declaration, no indentation, the comment after the root.
    const QByteArray xml = ParGenFile::toXml(ParGenValues::newProject(222));
    QVERIFY(xml.startsWith("<Par_Gen><Select_Product_Code>GW222-V3</Select_Product_Code>"
                           "<Ethernet_Interfaces_Configuration>Single Ethernet Interface<"));
    QVERIFY(xml.contains("</PROFINET_DIAGNOSTIC_ADDRESS></Par_Gen><!--SW_VERSION = 1.000-->"));
    // No newline before any tag means the writer puts no line breaks or indentation between
    // elements.
    QVERIFY(!xml.contains("\n<"));
    QVERIFY(!xml.contains("<?xml"));
}

// A file nested tens of thousands of levels deep, or one that is not a
// regular file, fails with the file's name instead of exhausting the stack
// or blocking.
void TestParGenFile::hostileFileIsRefusedCleanly()
{
    QTemporaryDir dir;
    const QString deep = dir.filePath("ParGen.xml");
    // 70000 opening tags that are never closed. The expected error is the depth limit, so the
    // depth check has to fire before the parser reaches the unterminated end.
    QByteArray xml = "<Par_Gen>";
    for (int i = 0; i < 70000; ++i)
        xml += "<a>";
    QVERIFY(TestSupport::writeAll(deep, xml));
    ParGenTexts t = ParGenFile::readTexts(deep);
    // The file is reported as existing even though its content is refused.
    QVERIFY(t.exists);
    QVERIFY2(t.error.startsWith(deep) && t.error.contains("nested deeper than 64"),
             qPrintable(t.error));
    const ParGenLoadResult r = ParGenFile::load(deep, 222);
    QVERIFY(!r.ok());
    // A refused load still hands back the new-project values for the type, not partly read ones.
    QCOMPARE(r.values.all(), ParGenValues::newProject(222).all());

    const QString fifo = dir.filePath("fifo.xml");
    // mkfifo returns 0 on success. With no writer attached, a plain blocking open of this pipe
    // would not return, so readTexts has to reject it without reading.
    QCOMPARE(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    t = ParGenFile::readTexts(fifo);
    QVERIFY2(t.error.contains("not a regular file"), qPrintable(t.error));
}

QTEST_APPLESS_MAIN(TestParGenFile)
#include "test_par_gen_file.moc"
