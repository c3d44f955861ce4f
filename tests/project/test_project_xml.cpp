/*
 * Checks ProjectXml's save and load. A saved document comes out as exact bytes, with
 * whitespace-only text kept, attributes sorted and a version comment after the root, and it loads
 * back to the same bytes. Files nested too deep, with no root or cut short are refused with an
 * error naming the file, and an external entity's file is never read into the document or the
 * error.
 */
#include "project_xml.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestProjectXml : public QObject
{
    Q_OBJECT
private slots:
    void roundTripKeepsBlanksAndOrder();
    void hostileFilesAreRefusedWithAReason_data();
    void hostileFilesAreRefusedWithAReason();
    void externalEntityIsNeverRead();
};

void TestProjectXml::roundTripKeepsBlanksAndOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.xml");
    QDomDocument doc = ProjectXml::create("Root");
    // Three spaces of text: the round trip must neither trim nor drop whitespace-only content.
    QDomElement e = ProjectXml::appendText(doc.documentElement(), "Pass", "   ");
    // The attributes are set as b then a, yet the expected bytes list a first.
    e.setAttribute("b", "2");
    e.setAttribute("a", "1");
    QString error;
    QVERIFY(ProjectXml::save(doc, path, &error));
    const QByteArray expected =
        "<Root><Pass a=\"1\" b=\"2\">   </Pass></Root><!--SW_VERSION = 1.000-->";
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), expected);
    const ProjectXml::LoadResult r = ProjectXml::load(path);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(ProjectXml::childText(r.root, "Pass"), QStringLiteral("   "));
    QCOMPARE(ProjectXml::serialise(r.doc), expected);
}

void TestProjectXml::hostileFilesAreRefusedWithAReason_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QByteArray deep;
    // 100000 open tags, far past the depth limit named in the reason.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    QTest::newRow("deep nesting") << deep << "nested deeper than 64";
    // An empty reason only asks for a refusal that names the path, since every string contains the
    // empty one.
    QTest::newRow("no root") << QByteArray("<!-- only -->") << "";
    QTest::newRow("truncated") << QByteArray("<Root><A>") << "";
}

void TestProjectXml::hostileFilesAreRefusedWithAReason()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.xml");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    const ProjectXml::LoadResult r = ProjectXml::load(path);
    // The file is found, yet no root is returned.
    QVERIFY(r.exists);
    QVERIFY(r.root.isNull());
    QVERIFY(r.error.contains(path));
    QVERIFY2(r.error.contains(reason, Qt::CaseInsensitive), qPrintable(r.error));
}

void TestProjectXml::externalEntityIsNeverRead()
{
    QTemporaryDir dir;
    const QString secret = dir.filePath("secret.txt");
    QFile s(secret);
    QVERIFY(s.open(QIODevice::WriteOnly));
    s.write("TOP-SECRET");
    s.close();
    const QString path = dir.filePath("p.xml");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The entity points at a file in the same folder; its text must show up neither in the parsed
    // document nor in any error.
    f.write("<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret.toUtf8()
            + "\">]><r><A>&x;</A></r>");
    f.close();
    const ProjectXml::LoadResult r = ProjectXml::load(path);
    QVERIFY(!ProjectXml::serialise(r.doc).contains("TOP-SECRET"));
    QVERIFY(!r.error.contains("TOP-SECRET"));
}

QTEST_MAIN(TestProjectXml)
#include "test_project_xml.moc"
