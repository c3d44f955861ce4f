// The compiler reads plain project files with a quick reader of its own and
// everything else with Qt's stream reader. Whatever the input, the tree or
// the refusal must be the one the stream reader alone gives.
#include "compile_session.h"
#include "xml_tree.h"
#include "xml_tree_builder.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Outcome text with the quick reader allowed, the path the compiler takes. Both helpers give a
// string, so a tree and a refusal compare with one QCOMPARE against viaStreamReader.
QString viaParse(const QByteArray &xml)
{
    return XmlTree::outcomeText(xml, XmlTree::Reader::Quick);
}

// The same outcome with the quick reader ruled out. Every case in this file compares against this
// result.
QString viaStreamReader(const QByteArray &xml)
{
    return XmlTree::outcomeText(xml, XmlTree::Reader::StreamOnly);
}

// True when XmlQuickReader::read takes the input by itself. The tree it builds is discarded; the
// tests use this only to see which inputs stay on the quick path.
bool quick(const QByteArray &xml)
{
    XmlElement root;
    return XmlQuickReader::read(xml, &root);
}

// Stays inside what the quick reader takes while touching most of it: all five predefined
// entities, decimal and hex character references, a single-quoted value, an empty value, blanks
// around '=' and before '>', an explicit end tag for an empty row, a comment between elements,
// text content, a blank inside an end tag, and a comment and newline after the root. It is also
// the seed of every damaged copy in mutatedFilesReadTheSame.
const QByteArray kPlainFile =
    "<Root a=\"1\"><List><row Enable=\"Y\" Topic=\"a/b&amp;c&lt;&gt;&quot;&apos;\" "
    "Mnemonic=\"\xc3\xa4\xe2\x82\xac\" N='x&#10;&#x9;' Empty=\"\"/><row Enable = \"N\" ></row>"
    "</List><!--note--><Other>text &amp; more</Other ></Root><!--SW_VERSION = 1.000-->\n";

} // namespace

class TestXmlQuickReader : public QObject
{
    Q_OBJECT
private slots:
    void sameAsStreamReader_data();
    void sameAsStreamReader();
    void mutatedFilesReadTheSame();
};

// Each row gives the input and whether the quick reader alone must take it. The rows after the
// first four must be declined by the quick reader, whatever the stream reader then makes of them.
void TestXmlQuickReader::sameAsStreamReader_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("quick"); // read without the stream reader

    QTest::newRow("plain file") << kPlainFile << true;
    QTest::newRow("blanks and comments around the root")
        << QByteArray(" \r\n<!-- a - b --><r/>\n<!---->\t") << true;
    // 64 nested levels are taken here, and the 65 levels of the last row are declined, so the
    // quick reader's limit sits exactly between the two.
    QTest::newRow("single-level nesting limit")
        << QByteArray("<a>").repeated(64) + QByteArray("</a>").repeated(64) << true;
    // Multibyte sequences the quick reader takes. The rows "beyond the basic plane",
    // "non-character" and "C1 control" below mark where the range it accepts stops.
    QTest::newRow("characters of the basic plane")
        << QByteArray("<r v=\"\xc2\xa0\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbd\"/>") << true;

    // Left to the stream reader, which reads or refuses them.
    QTest::newRow("declaration") << QByteArray("<?xml version=\"1.0\"?><r a=\"1\"/>") << false;
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf<r a=\"1\"/>") << false;
    QTest::newRow("cdata") << QByteArray("<r><![CDATA[<x>]]></r>") << false;
    QTest::newRow("doctype entity")
        << QByteArray("<!DOCTYPE r [<!ENTITY e \"v\">]><r a=\"&e;\"/>") << false;
    QTest::newRow("processing instruction") << QByteArray("<r><?p x?></r>") << false;
    QTest::newRow("tab in a value") << QByteArray("<r a=\"x\ty\"/>") << false;
    QTest::newRow("line break in a value") << QByteArray("<r a=\"x\r\ny\"/>") << false;
    QTest::newRow("control character") << QByteArray("<r a=\"\x01\"/>") << false;
    // The explicit length of 5 keeps the trailing NUL in the array; built from the C string alone
    // it would stop at the NUL and give a plain "<r/>".
    QTest::newRow("nul") << QByteArray("<r/>\0", 5) << false;
    QTest::newRow("bad utf-8") << QByteArray("<r a=\"\xc3\x28\"/>") << false;
    QTest::newRow("overlong utf-8") << QByteArray("<r a=\"\xe0\x80\xaf\"/>") << false;
    QTest::newRow("latin-1 byte") << QByteArray("<r a=\"\xe4\"/>") << false;
    QTest::newRow("beyond the basic plane") << QByteArray("<r a=\"\xf0\x9f\x98\x80\"/>") << false;
    QTest::newRow("non-character") << QByteArray("<r a=\"\xef\xbf\xbe\"/>") << false;
    QTest::newRow("C1 control") << QByteArray("<r a=\"\xc2\x85\"/>") << false;
    QTest::newRow("duplicate attribute") << QByteArray("<r a=\"1\" a=\"2\"/>") << false;
    QTest::newRow("undeclared entity") << QByteArray("<r a=\"&nbsp;\"/>") << false;
    QTest::newRow("bare ampersand") << QByteArray("<r a=\"a & b\"/>") << false;
    QTest::newRow("reference to nul") << QByteArray("<r a=\"&#0;\"/>") << false;
    QTest::newRow("reference out of range") << QByteArray("<r a=\"&#x110000;\"/>") << false;
    QTest::newRow("upper-case X reference") << QByteArray("<r a=\"&#X41;\"/>") << false;
    QTest::newRow("double hyphen in a comment") << QByteArray("<r><!-- a -- b --></r>") << false;
    QTest::newRow("comment ending in a hyphen") << QByteArray("<r><!-- a ---></r>") << false;
    QTest::newRow("mismatched end tag") << QByteArray("<r><x></y></r>") << false;
    QTest::newRow("unclosed") << QByteArray("<r><x></r>") << false;
    QTest::newRow("truncated") << QByteArray("<r a=\"1") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("blanks only") << QByteArray(" \n") << false;
    QTest::newRow("second root") << QByteArray("<r/><s/>") << false;
    QTest::newRow("text after the root") << QByteArray("<r/><!--c-->x") << false;
    QTest::newRow("text before the root") << QByteArray("x<r/>") << false;
    QTest::newRow("namespace prefix") << QByteArray("<p:r xmlns:p=\"u\" p:a=\"1\"/>") << false;
    QTest::newRow("undeclared prefix") << QByteArray("<p:r/>") << false;
    QTest::newRow("default namespace") << QByteArray("<r xmlns=\"u\" a=\"1\"/>") << false;
    QTest::newRow("no blank between attributes") << QByteArray("<r a=\"1\"b=\"2\"/>") << false;
    QTest::newRow("less-than in a value") << QByteArray("<r a=\"<\"/>") << false;
    QTest::newRow("unquoted value") << QByteArray("<r a=1/>") << false;
    QTest::newRow("cdata end in a text") << QByteArray("<r>a]]>b</r>") << false;
    QTest::newRow("non-ASCII name") << QByteArray("<r \xc3\xa4=\"1\"/>") << false;
    // One level more than the "single-level nesting limit" row.
    QTest::newRow("too deep") << QByteArray("<a>").repeated(65) + QByteArray("</a>").repeated(65)
                              << false;
}

// Two checks per row. The first pins which reader handles the input, so a row cannot pass only
// because both paths fell through to the stream reader. The second requires the same tree or
// refusal either way. The fetched local `quick` hides the helper, which is why the call is written
// as ::quick.
void TestXmlQuickReader::sameAsStreamReader()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, quick);
    QCOMPARE(::quick(xml), quick);
    QCOMPARE(viaParse(xml), viaStreamReader(xml));
}

void TestXmlQuickReader::mutatedFilesReadTheSame()
{
    // Damaged copies of a plain file: bytes replaced, inserted or removed,
    // chosen among those that matter to a reader.
    static const char alphabet[] = "<>/=\"'&;#x!-?[]: \t\r\nAa0\xc3\xa4\x80\xff";
    // Fixed seed: every run makes the same damaged files, so a failing copy comes back on the next
    // run.
    QRandomGenerator random(20);
    QElapsedTimer timer;
    timer.start();
    int compared = 0;
    int quickOnes = 0;
    // At most 3000 copies, and the loop stops early once 20 seconds have passed.
    for (int i = 0; i < 3000 && timer.elapsed() < 20000; ++i) {
        QByteArray xml = kPlainFile;
        // One to three edits per copy, each applied to the result of the previous one.
        const int edits = 1 + random.bounded(3);
        for (int k = 0; k < edits; ++k) {
            // The position is taken from the current size, which removals shrink. kPlainFile is
            // far longer than three bytes, so the size never reaches 0.
            const int at = random.bounded(int(xml.size()));
            // The minus one leaves out the array's terminating NUL, so no NUL byte is ever written
            // into a copy.
            const char c = alphabet[random.bounded(int(sizeof alphabet) - 1)];
            // Replace the byte at `at`, insert before it, or remove it, each equally likely.
            switch (random.bounded(3)) {
            case 0: xml[at] = c; break;
            case 1: xml.insert(at, c); break;
            default: xml.remove(at, 1); break;
            }
        }
        quickOnes += quick(xml) ? 1 : 0;
        // Checked for every copy, whether the quick reader took it or not.
        QCOMPARE(viaParse(xml), viaStreamReader(xml));
        ++compared;
    }
    // The floor makes sure the 20-second limit did not cut the run down to too few copies to
    // count.
    QVERIFY(compared >= 500);
    // Most edits inside values and texts leave a file the quick reader takes.
    QVERIFY2(quickOnes > compared / 10, qPrintable(QString::number(quickOnes)));
}

QTEST_GUILESS_MAIN(TestXmlQuickReader)
#include "test_xml_quick_reader.moc"
