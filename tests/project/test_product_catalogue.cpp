/*
 * Checks the product catalogue behind ProductIdentity: for a type number it gives the window
 * title, the codes, the layout letter and the version, which family the type belongs to, how it
 * compiles and which editors it offers. Most slots build a ProductIdentity from a bare number and
 * compare its answers with fixed values. catalogueShape and editorFacts instead walk every entry
 * from catalogueBegin to catalogueEnd, so they also pin the catalogue's size and the order of its
 * entries. Numbers outside the catalogue must give empty text and no layout letter.
 */
#include "product_catalogue.h"

#include <QtTest>

class TestProductCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void identity_data();
    void identity();
    void catalogueShape();
    void families();
    void links();
    void compileFacts_data();
    void compileFacts();
    void editorFacts();
};

void TestProductCatalogue::identity_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("hardware");
    QTest::addColumn<QString>("document");
    // The layout letter is a char, and '\0' means no letter, as for types outside the catalogue.
    QTest::addColumn<char>("layout");

    // Strings are compared exactly, so the trailing space in each title and the double space after
    // MQTT in some rows are part of what is expected.
    QTest::newRow("0") << 0 << "Velmor - Configurator QX000 - MQTT Broker "
                       << "MQTT Broker"
                       << "QX000"
                       << "GW000"
                       << "DM000" << 'A';
    QTest::newRow("7") << 7 << "Velmor - Configurator QX007 - Modbus TCP Slave / MQTT Broker "
                       << "Modbus TCP Slave / MQTT Broker - Converter"
                       << "QX007"
                       << "GW007"
                       << "DM007" << 'A';
    QTest::newRow("130") << 130 << "Velmor - Configurator QX130 - MQTT  / HTTP/REST Server "
                         << "MQTT  / HTTP/REST Server - Converter"
                         << "QX130"
                         << "GW130"
                         << "DM130" << '\0';
    QTest::newRow("230") << 230 << "Velmor - Configurator QX230 - MQTT / HTTP/REST Client "
                         << "MQTT  / HTTP/REST Client - Converter"
                         << "QX230"
                         << "GW230"
                         << "DM230" << '\0';
    QTest::newRow("222") << 222
                         << "Velmor - Configurator QX222 - PROFINET Slave / HTTP/REST Client "
                         << "PROFINET Slave / HTTP/REST Client - Converter"
                         << "QX222"
                         << "GW222"
                         << "DM222" << 'O';
    // 99 is not a product and 232 lies past the end; both must give empty strings and no layout
    // letter.
    QTest::newRow("not a product") << 99 << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "" << '\0';
    QTest::newRow("past the end") << 232 << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "" << '\0';
}

void TestProductCatalogue::identity()
{
    QFETCH(int, type);
    const ProductIdentity p(type);
    QTEST(p.Window_Title(), "title");
    QTEST(p.Software_Description(), "description");
    QTEST(p.Software_Code(), "code");
    QTEST(p.hardwareCode(), "hardware");
    QTEST(p.documentCode(), "document");
    QTEST(p.layout(), "layout");
    // The version is the same for every row, non-products included.
    QCOMPARE(p.Software_Version(), QStringLiteral("1.000"));
}

void TestProductCatalogue::catalogueShape()
{
    int count = 0;
    QList<int> compiles;
    QString layouts;
    // Walks the raw catalogue entries in their stored order, so the lists built here compare in
    // that order.
    for (auto e = ProductIdentity::catalogueBegin(); e != ProductIdentity::catalogueEnd(); ++e) {
        ++count;
        if (e->compile != CompilePath::None)
            compiles.append(e->id);
        if (e->layout)
            layouts.append(QLatin1Char(e->layout));
    }
    // The expected size is the sum of three blocks of entries.
    QCOMPARE(count, 28 + 32 + 32);
    // Only these six ids have a compile path; every other entry reports CompilePath::None.
    QCOMPARE(compiles, (QList<int>{0, 7, 9, 23, 103, 222}));
    // Ids below zero, between blocks and past the end are all refused as products.
    for (int id : {28, 99, 132, 199, 232, 300, -1})
        QVERIFY2(!ProductIdentity(id).isProduct(), qPrintable(QString::number(id)));
    // Layout letters of a few types that select special rows.
    QCOMPARE(ProductIdentity(9).layout(), 'B');
    QCOMPARE(ProductIdentity(27).layout(), 'C');
    QCOMPARE(ProductIdentity(108).layout(), 'I');
    QCOMPARE(ProductIdentity(124).layout(), 'Q');
    QCOMPARE(ProductIdentity(8).layout(), '\0');
    QCOMPARE(ProductIdentity(9).fieldPage(), QStringLiteral("BACnet Slave"));
    QCOMPARE(ProductIdentity(121).fieldPage(), QStringLiteral("PROFINET Master"));
}

void TestProductCatalogue::families()
{
    QVERIFY(ProductIdentity(27).isMqttBrokerFamily());
    QVERIFY(ProductIdentity(131).isRestServerFamily());
    QVERIFY(!ProductIdentity(131).isRestClientFamily());
    QVERIFY(ProductIdentity(200).isRestClientFamily());
    // The static overloads take a bare number, so 99 counts as MQTT broker family and 100 as REST
    // server family even though 99 is not a product.
    QVERIFY(ProductIdentity::isMqttBrokerFamily(99));
    QVERIFY(ProductIdentity::isRestServerFamily(100));
    QVERIFY(!ProductIdentity::isRestServerFamily(200));
}

void TestProductCatalogue::links()
{
    const ProductIdentity p(7);
    // The product link is built from the given host and the software code, and the download link
    // from the given host with the hardware code as anchor.
    QCOMPARE(p.productPageUrl(QStringLiteral("127.0.0.1:8080")),
             QStringLiteral("http://127.0.0.1:8080/HOME/default.asp?frompg=QX007"));
    QCOMPARE(p.downloadPageUrl(QStringLiteral("www.velmor.com")),
             QStringLiteral("http://www.velmor.com/Home/download/download.asp#GW007"));
}

void TestProductCatalogue::compileFacts_data()
{
    QTest::addColumn<int>("type");
    // The path is held as int so that the enum can pass through the test data.
    QTest::addColumn<int>("path");
    QTest::addColumn<bool>("banks");
    QTest::addColumn<bool>("secondBank");
    QTest::addColumn<QString>("image");
    using P = CompilePath;
    // The image number need not match the type: type 0 uses image 1 and type 206 uses image 105,
    // while a non-product such as 300 keeps its own number.
    QTest::newRow("0") << 0 << int(P::MqttBroker) << false << false << "SimQX001.sim";
    QTest::newRow("7") << 7 << int(P::MqttBroker) << true << false << "SimQX007.sim";
    QTest::newRow("9") << 9 << int(P::MqttBroker) << true << true << "SimQX009.sim";
    QTest::newRow("23") << 23 << int(P::MqttBroker) << true << false << "SimQX023.sim";
    QTest::newRow("27") << 27 << int(P::None) << false << false << "SimQX027.sim";
    QTest::newRow("103") << 103 << int(P::HttpServer) << true << true << "SimQX103.sim";
    QTest::newRow("106") << 106 << int(P::None) << false << false << "SimQX106.sim";
    QTest::newRow("206") << 206 << int(P::None) << false << false << "SimQX105.sim";
    QTest::newRow("222") << 222 << int(P::HttpClient) << true << false << "SimQX222.sim";
    QTest::newRow("not a product") << 300 << int(P::None) << false << false << "SimQX300.sim";
}

void TestProductCatalogue::compileFacts()
{
    QFETCH(int, type);
    QFETCH(int, path);
    QFETCH(bool, banks);
    QFETCH(bool, secondBank);
    QFETCH(QString, image);
    const ProductIdentity p(type);
    QCOMPARE(int(p.compilePath()), path);
    // compiles() must agree with the path, true exactly when the path is not None.
    QCOMPARE(p.compiles(), path != int(CompilePath::None));
    QCOMPARE(p.hasParameterBanks(), banks);
    QCOMPARE(p.hasSecondBank(), secondBank);
    // firmwareImageType is padded to three digits with zeros, so type 0 gives 1 and then
    // SimQX001.sim.
    QCOMPARE(QStringLiteral("SimQX%1.sim").arg(p.firmwareImageType(), 3, 10, QLatin1Char('0')),
             image);
}

void TestProductCatalogue::editorFacts()
{
    QList<int> modbus, bacnet, profinet;
    for (auto e = ProductIdentity::catalogueBegin(); e != ProductIdentity::catalogueEnd(); ++e) {
        // Each entry is rebuilt as a ProductIdentity, so the checks go through the same
        // constructor as the other slots.
        const ProductIdentity p(e->id);
        if (p.hasModbusSetAccess())
            modbus.append(e->id);
        if (p.hasBacnetSetAccess())
            bacnet.append(e->id);
        if (p.hasProfinetNetwork())
            profinet.append(e->id);
    }
    // Each editor feature is offered by these types only, listed in catalogue order.
    QCOMPARE(modbus, (QList<int>{6, 103}));
    QCOMPARE(bacnet, (QList<int>{9, 106}));
    QCOMPARE(profinet, (QList<int>{27}));
    // Types 222 and 200 differ in whether they send on command, and 131 and 200 differ in whether
    // a bank carries a version.
    QVERIFY(!ProductIdentity(222).restClientSendsOnCommand());
    QVERIFY(ProductIdentity(200).restClientSendsOnCommand());
    QVERIFY(ProductIdentity(131).bankHasVersion());
    QVERIFY(!ProductIdentity(200).bankHasVersion());
}

QTEST_GUILESS_MAIN(TestProductCatalogue)
#include "test_product_catalogue.moc"
