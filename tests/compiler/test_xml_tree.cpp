/*
 * Checks XmlTree::parse on its own. One document is read back through its element tree, attribute
 * lookups and decoded values. A table of bad inputs must each throw ProjectReadError, with a
 * message that starts with the file name passed in and contains an expected part.
 */
#include "compile_session.h"
#include "xml_tree.h"

#include <QtTest>

class TestXmlTree : public QObject
{
    Q_OBJECT
private slots:
    void elementsAndAttributes();
    void refused_data();
    void refused();
};

void TestXmlTree::elementsAndAttributes()
{
    const XmlElement root = XmlTree::parse(
        "<r a=\"1\"><x/><y e=\"\" t=\"a&amp;b&#10;\">text<z/></y><!--c--><x n=\"2\"/></r>"
        "<!--SW_VERSION = 1.000-->",
        "f.xml");
    QCOMPARE(root.name, QStringLiteral("r"));
    QCOMPARE(root.attribute("a"), QStringLiteral("1"));
    // Three children: the comment is not counted as an element, and y's text is not a child
    // either, which is why y has one child.
    QCOMPARE(root.children.size(), size_t(3));
    // Two children are named x; child returns the first of them.
    QVERIFY(root.child("x") == &root.children[0]);
    QVERIFY(root.child("missing") == nullptr);
    const XmlElement &y = *root.child("y");
    QVERIFY(y.hasAttribute("e"));
    QVERIFY(y.attribute("e").isEmpty());
    // Attribute names are matched case-sensitively.
    QVERIFY(!y.hasAttribute("E"));
    // Both &amp; and the decimal reference &#10; are decoded in the stored value.
    QCOMPARE(y.attribute("t"), QStringLiteral("a&b\n"));
    QCOMPARE(y.children.size(), size_t(1));
    QCOMPARE(root.children[2].attribute("n"), QStringLiteral("2"));
}

void TestXmlTree::refused_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << "f.xml: ";
    QTest::newRow("unclosed") << QByteArray("<r><x></r>") << "(line 1";
    QTest::newRow("second root") << QByteArray("<r/><s/>") << "f.xml: ";
    QTest::newRow("garbage after the comment") << QByteArray("<r/><!--c-->x") << "f.xml: ";
    // 100 open tags with no end tags are refused for their depth, not for being unclosed.
    QTest::newRow("too deep") << QByteArray("<a>").repeated(100) << "nested too deeply";
}

void TestXmlTree::refused()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    try {
        XmlTree::parse(xml, "f.xml");
        QFAIL("parsed");
    } catch (const ProjectReadError &e) {
        QVERIFY2(e.message.startsWith("f.xml"), qPrintable(e.message));
        QVERIFY2(e.message.contains(message), qPrintable(e.message));
    }
}

QTEST_GUILESS_MAIN(TestXmlTree)
#include "test_xml_tree.moc"
