/*
 * Checks, without any widget, the rules the main window is built from. MainLayout::forProduct
 * turns a product type into a Description with button rows, positions, step-label count, a
 * separator and the client size. MainLayout::caption, hint and textsFor give each button its texts
 * from a LanguageTable. MainDispatch::decide maps a button name, type, open-project flag and
 * catalogue-loading flag to an Action. MainDispatch::projectLines and versionTimerEnabled read a
 * Workspace, and LanguageForms replays its registered callbacks. Each data-driven slot pairs a
 * _data table of rows with a body that fetches one row and compares it with what the code
 * computes.
 */
#include "language_forms.h"
#include "language_table.h"
#include "main_dispatch.h"
#include "main_layout.h"
#include "workspace.h"

#include <QtTest>

using MainDispatch::Action;
// Registers the Action enum with the meta-type system, so dispatch_data can add it as a column and
// dispatch can read it back with QFETCH.
Q_DECLARE_METATYPE(MainDispatch::Action)

class TestMainLayout : public QObject
{
    Q_OBJECT
private slots:
    void layouts_data();
    void layouts();
    void everyLayoutButtonHasTexts();
    void dataMapButton_data();
    void dataMapButton();
    void frameHints_data();
    void frameHints();
    void dispatch_data();
    void dispatch();
    void projectLinesAndTimer();
    void languageFormsKeepTheirOrder();
};

void TestMainLayout::layouts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("rows"); // rows 3 onward
    QTest::addColumn<int>("updateTop");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("velmorTop"); // -1: hidden
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("resized");

    // Button names shared by several rows below, so a misspelt name fails every row that uses it.
    const QString broker = "Btn_Set_MQTT_Broker", topic = "Btn_MQTT_Set_Topic",
                  bridges = "Btn_MQTT_Set_Bridges", rest = "Btn_HTTP_REST";
    // The geometry follows from the row count. Rows start at y 200 with a 44-pixel pitch, so three
    // rows put the update button at 200 + 44 * 3 = 332. Velmor sits 16 lower at 348, the height is
    // 332 + 152 = 484, and the step count is rows + 3 = 6.
    QTest::newRow("0 A") << 0 << QStringList{broker, topic, bridges} << 332 << 6 << 348 << 484
                         << true;
    // With no product rows the update button stays where a three-row layout puts it (332), and
    // there are no step labels, no Velmor label and no resize.
    QTest::newRow("8 none") << 8 << QStringList{} << 332 << 0 << -1 << 484 << false;
    // Five rows give 200 + 44 * 5 = 420, Velmor at 436, height 572 and 8 steps, the largest layout
    // in this table.
    QTest::newRow("9 B") << 9
                         << QStringList{broker, topic, bridges, "Btn_BACnet_SetAccess",
                                        "Btn_BACnet_EDE_File"}
                         << 420 << 8 << 436 << 572 << true;
    QTest::newRow("27 C") << 27 << QStringList{broker, topic, bridges, "Btn_PROFINET_Master_Access"}
                          << 376 << 7 << 392 << 528 << true;
    // With a single row the values are 244, 260 and 396, and there are 4 steps.
    QTest::newRow("100 D") << 100 << QStringList{rest} << 244 << 4 << 260 << 396 << true;
    QTest::newRow("101 E") << 101 << QStringList{rest, "Btn_Modbus_Set_Access"} << 288 << 5 << 304
                           << 440 << true;
    QTest::newRow("103 E") << 103 << QStringList{rest, "Btn_Modbus_Set_Access"} << 288 << 5 << 304
                           << 440 << true;
    QTest::newRow("108 I") << 108
                           << QStringList{rest, "Btn_SDO_Server_CANopen", "Btn_SDO_Client_CANopen",
                                          "Btn_PDO_CANopen", "Btn_CANopen_EDS"}
                           << 420 << 8 << 436 << 572 << true;
    QTest::newRow("124 Q") << 124 << QStringList{rest, "Btn_SNMP_Trap", "Btn_SNMP_MIB"} << 332 << 6
                           << 348 << 484 << true;
    QTest::newRow("222 O") << 222 << QStringList{rest, "Btn_PROFINET_XML"} << 288 << 5 << 304 << 440
                           << true;
    QTest::newRow("230 none") << 230 << QStringList{} << 332 << 0 << -1 << 484 << false;
}

void TestMainLayout::layouts()
{
    QFETCH(int, type);
    QFETCH(QStringList, rows);
    QFETCH(int, updateTop);
    QFETCH(int, steps);
    QFETCH(int, velmorTop);
    QFETCH(int, height);
    QFETCH(bool, resized);

    // Each placement must sit in grid row 3 + i at x 80 and y 200 + 44 * i. For example, the third
    // product row (i = 2) lies at y 288. Its name must also appear in the shared product-button
    // list.
    const MainLayout::Description d = MainLayout::forProduct(type);
    QStringList names;
    for (int i = 0; i < d.productRows.size(); ++i) {
        const MainLayout::Placement &p = d.productRows.at(i);
        names.append(p.button);
        QCOMPARE(p.row, 3 + i);
        QCOMPARE(p.pos, QPoint(80, 200 + 44 * i));
        QVERIFY(MainLayout::productButtons().contains(p.button));
    }
    QCOMPARE(names, rows);
    QCOMPARE(d.updatePos, QPoint(80, updateTop));
    QCOMPARE(d.stepLabels, steps);
    QCOMPARE(d.velmorVisible, velmorTop >= 0);
    if (velmorTop >= 0)
        QCOMPARE(d.velmorPos, QPoint(565, velmorTop));
    // The separator runs 51 pixels below the update button, e.g. y 383 when the update button is
    // at 332, and it is 674 wide and 1 high.
    QCOMPARE(d.separator, QRect(10, updateTop + 51, 674, 1));
    // The width is 694 in every row. Only the height depends on the type.
    QCOMPARE(d.clientSize, QSize(694, height));
    QCOMPARE(d.resized, resized);
}

void TestMainLayout::everyLayoutButtonHasTexts()
{
    LanguageTable language;
    // Exactly 24 product buttons. Each must have a non-blank caption even for type 222, which
    // places only two of them.
    QCOMPARE(MainLayout::productButtons().size(), 24);
    for (const QString &b : MainLayout::productButtons())
        QVERIFY2(!MainLayout::caption(b, 222, language).trimmed().isEmpty(), qPrintable(b));
    QCOMPARE(MainLayout::caption("Btn_CreateBin", 222, language), QString("Update Device UDP"));
    QCOMPARE(MainLayout::hint("Btn_CreateBin", 222, language),
             QString("Update the actual Firmware and/or Configuration in the device"));
    QCOMPARE(MainLayout::caption("Btn_MQTT_Set_Bridges", 9, language), QString("MQTT Set Bridges"));
    // A button may have a caption and still return an empty hint.
    QCOMPARE(MainLayout::hint("Btn_MQTT_Set_Bridges", 9, language), QString());
    QCOMPARE(MainLayout::caption("Btn_PROFINET_Master_Access", 27, language),
             QString("PROFINET Access"));
    QCOMPARE(MainLayout::caption("Btn_DALI_Access", 109, language), QString("DALI Access"));
    QCOMPARE(MainLayout::hint("Btn_Opz", 222, language), QString("Options"));
    // Overriding table entry 63 changes the BACnet caption, so caption reads the language table on
    // each call rather than from a fixed copy.
    language.set(63, "Zugriff BACnet");
    QCOMPARE(MainLayout::caption("Btn_BACnet_SetAccess", 9, language), QString("Zugriff BACnet"));
}

void TestMainLayout::dataMapButton_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("top"); // -1: no Data Map button

    // Beside the first editor of a table that places data in the arrays.
    QTest::newRow("0 MQTT rules") << 0 << MainLayout::rowTop(4);
    QTest::newRow("9 MQTT rules and BACnet") << 9 << MainLayout::rowTop(4);
    QTest::newRow("103 Modbus") << 103 << MainLayout::rowTop(4);
    QTest::newRow("106 BACnet") << 106 << MainLayout::rowTop(4);
    QTest::newRow("27 MQTT rules") << 27 << MainLayout::rowTop(4);
    // Types 101 and 105 show a button, but it has no editor, so no Data Map button is expected.
    QTest::newRow("101 button without an editor") << 101 << -1;
    QTest::newRow("105 button without an editor") << 105 << -1;
    QTest::newRow("222 no such table") << 222 << -1;
    // A type with no product rows has no Data Map button either.
    QTest::newRow("6 no layout") << 6 << -1;
}

void TestMainLayout::dataMapButton()
{
    QFETCH(int, type);
    QFETCH(int, top);
    const MainLayout::Description d = MainLayout::forProduct(type);
    QCOMPARE(d.dataMapVisible, top >= 0);
    if (top >= 0)
        QCOMPARE(d.dataMapPos, QPoint(MainLayout::DataMapLeft, top));
    // The caption and dispatch of Btn_Data_Map do not depend on the type: a fixed caption, DataMap
    // with a project open, and a refusal without one, even where the button is hidden.
    QCOMPARE(MainLayout::textsFor("Btn_Data_Map", type).fixedCaption, QStringLiteral("Data Map"));
    QCOMPARE(MainDispatch::decide("Btn_Data_Map", type, true, false),
             MainDispatch::Action::DataMap);
    QCOMPARE(MainDispatch::decide("Btn_Data_Map", type, false, false),
             MainDispatch::Action::RefuseNoProject);
}

void TestMainLayout::frameHints_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("receive");
    QTest::addColumn<int>("send");
    // Each bus family has its own pair of receive and send hint entries. The caption entry checked
    // in the body is the same for all of them.
    QTest::newRow("CAN 107") << 107 << 31 << 32;
    QTest::newRow("J1939 17") << 17 << 33 << 34;
    QTest::newRow("J1939 115") << 115 << 33 << 34;
    QTest::newRow("NMEA 20") << 20 << 35 << 36;
    QTest::newRow("NMEA 118") << 118 << 35 << 36;
}

void TestMainLayout::frameHints()
{
    QFETCH(int, type);
    QFETCH(int, receive);
    QFETCH(int, send);
    QCOMPARE(MainLayout::textsFor("Btn_CAN_Rec_Frame", type).hintEntry, receive);
    QCOMPARE(MainLayout::textsFor("Btn_CAN_Send_Frame", type).hintEntry, send);
    QCOMPARE(MainLayout::textsFor("Btn_CAN_Rec_Frame", type).captionEntry, 29);
}

void TestMainLayout::dispatch_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("project");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<Action>("action");

    // Without a project, only New, Open, Info, Options and Close act. Every other button is
    // refused, including ones with no action of their own.
    QTest::newRow("new without project")
        << "Btn_New" << 222 << false << false << Action::NewProject;
    QTest::newRow("open without project")
        << "Btn_Open" << 222 << false << false << Action::OpenProject;
    QTest::newRow("info without project") << "Btn_Info" << 222 << false << false << Action::About;
    QTest::newRow("options without project") << "Btn_Opz" << 8 << false << false << Action::Options;
    QTest::newRow("close without project") << "Btn_Close" << 8 << false << false << Action::Close;
    QTest::newRow("communication refused")
        << "Btn_Prm_Gen" << 222 << false << false << Action::RefuseNoProject;
    QTest::newRow("update refused")
        << "Btn_CreateBin" << 8 << false << false << Action::RefuseNoProject;
    QTest::newRow("idle button refused too")
        << "Btn_KNX_Access" << 116 << false << false << Action::RefuseNoProject;
    // The project check comes first: with no project and a catalogue still loading, the answer is
    // RefuseNoProject, not CatalogueLoading.
    QTest::newRow("project check before loading")
        << "Btn_PROFINET_Master_Access" << 27 << false << true << Action::RefuseNoProject;
    QTest::newRow("communication") << "Btn_Prm_Gen" << 222 << true << false << Action::ParGen;
    QTest::newRow("broker") << "Btn_Set_MQTT_Broker" << 0 << true << false << Action::MqttBroker;
    QTest::newRow("topic") << "Btn_MQTT_Set_Topic" << 0 << true << false << Action::MqttSetTopic;
    QTest::newRow("bridges") << "Btn_MQTT_Set_Bridges" << 9 << true << false << Action::MqttBridges;
    QTest::newRow("catalogue loading")
        << "Btn_PROFINET_Master_Access" << 27 << true << true << Action::CatalogueLoading;
    QTest::newRow("profinet network")
        << "Btn_PROFINET_Master_Access" << 27 << true << false << Action::ProfinetNetwork;
    // The Modbus button acts only for 103 here. For 101 and 4 it is shown or pressed with no
    // effect.
    QTest::newRow("modbus 103") << "Btn_Modbus_Set_Access" << 103 << true << false
                                << Action::ModbusSetAccess;
    QTest::newRow("modbus 101 idle")
        << "Btn_Modbus_Set_Access" << 101 << true << false << Action::Nothing;
    QTest::newRow("modbus 4 idle")
        << "Btn_Modbus_Set_Access" << 4 << true << false << Action::Nothing;
    // BACnet access opens for 9 and 106 but not for 105.
    QTest::newRow("bacnet 9") << "Btn_BACnet_SetAccess" << 9 << true << false
                              << Action::BacnetSetAccess;
    QTest::newRow("bacnet 106") << "Btn_BACnet_SetAccess" << 106 << true << false
                                << Action::BacnetSetAccess;
    QTest::newRow("bacnet 105 idle")
        << "Btn_BACnet_SetAccess" << 105 << true << false << Action::Nothing;
    QTest::newRow("ede") << "Btn_BACnet_EDE_File" << 9 << true << false << Action::BacnetEde;
    // HTTP REST opens the client for 222, 200 and 99 and the server for 103 and 199. Only these
    // listed types are pinned down.
    QTest::newRow("rest 222 client")
        << "Btn_HTTP_REST" << 222 << true << false << Action::HttpRestClient;
    QTest::newRow("rest 200 client")
        << "Btn_HTTP_REST" << 200 << true << false << Action::HttpRestClient;
    QTest::newRow("rest 99 client")
        << "Btn_HTTP_REST" << 99 << true << false << Action::HttpRestClient;
    QTest::newRow("rest 103 server")
        << "Btn_HTTP_REST" << 103 << true << false << Action::HttpRestServer;
    QTest::newRow("rest 199 server")
        << "Btn_HTTP_REST" << 199 << true << false << Action::HttpRestServer;
    QTest::newRow("gsdml") << "Btn_PROFINET_XML" << 222 << true << false << Action::ProfinetXml;
    QTest::newRow("update") << "Btn_CreateBin" << 8 << true << false << Action::UpdateDevice;
    // KNX and SNMP MIB buttons do nothing even with a project open.
    QTest::newRow("knx idle") << "Btn_KNX_Access" << 116 << true << false << Action::Nothing;
    QTest::newRow("snmp mib idle") << "Btn_SNMP_MIB" << 124 << true << false << Action::Nothing;
}

void TestMainLayout::dispatch()
{
    QFETCH(QString, button);
    QFETCH(int, type);
    QFETCH(bool, project);
    QFETCH(bool, loading);
    QFETCH(Action, action);
    QCOMPARE(MainDispatch::decide(button, type, project, loading), action);
}

void TestMainLayout::projectLinesAndTimer()
{
    LanguageTable language;
    Workspace w;
    // The projects folder need not exist: projectLines reads only the Workspace fields.
    w.Path_Projects = "/tmp/none/PROJECTS";
    w.Name_Project = "Gone"; // stored name without folder: not active
    MainDispatch::ProjectLines lines = MainDispatch::projectLines(w, language);
    QCOMPARE(lines.first, QString("None Configuration Opened "));
    QCOMPARE(lines.second, QString("Use Step1 to open or create new configuration"));
    // Once Path_Project is the project's folder and Name_Project matches, the project counts as
    // open. The first line becomes the heading and the second line becomes the bare name.
    w.Path_Project = w.projectFolder("Plant1");
    w.Name_Project = "Plant1";
    lines = MainDispatch::projectLines(w, language);
    QCOMPARE(lines.first, QString("Opened Configuration of the Converter : "));
    QCOMPARE(lines.second, QString("Plant1"));

    // The version timer needs both Enable_Internet and Enable_Update. Either one alone, in either
    // order, leaves it off.
    QVERIFY(!MainDispatch::versionTimerEnabled(w));
    w.Enable_Internet = true;
    QVERIFY(!MainDispatch::versionTimerEnabled(w));
    w.Enable_Update = true;
    QVERIFY(MainDispatch::versionTimerEnabled(w));
    w.Enable_Internet = false;
    QVERIFY(!MainDispatch::versionTimerEnabled(w));
}

void TestMainLayout::languageFormsKeepTheirOrder()
{
    // The forms are registered in a scrambled order. applyAll must still call them in the fixed
    // order new, options, broker, file name. has() reports only forms that were set.
    LanguageForms forms;
    QStringList calls;
    forms.set(LanguageForm::ProfinetFileName, [&] { calls << "file name"; });
    forms.set(LanguageForm::SoftOptions, [&] { calls << "options"; });
    forms.set(LanguageForm::NewProject, [&] { calls << "new"; });
    forms.set(LanguageForm::MqttBroker, [&] { calls << "broker"; });
    QVERIFY(forms.has(LanguageForm::SoftOptions));
    QVERIFY(!forms.has(LanguageForm::OpenConf));
    forms.applyAll();
    QCOMPARE(calls, QStringList({"new", "options", "broker", "file name"}));
}

// Runs the tests on a QCoreApplication with no GUI, which is enough because none of them creates a
// widget.
QTEST_GUILESS_MAIN(TestMainLayout)
#include "test_main_layout.moc"
