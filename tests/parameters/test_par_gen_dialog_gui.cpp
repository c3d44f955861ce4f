/*
 * Drives the communication settings dialog through its real widgets for several product types and
 * checks what it shows, saves, refuses and reloads. Each test calls open(), which makes a fresh
 * temporary workspace, an AppContext that reports into the recording message sink, an optional
 * saved parameter file holding a chosen product code, and then the dialog itself. cleanup() tears
 * these down in reverse, so the dialog never outlives the context it was built on. The edit() and
 * shown() helpers turn "Control=value" strings into widget actions and read a parameter key back
 * in its file encoding, so data rows can compare what was typed, shown, saved and reloaded.
 * Expected page layouts come from build() over the editor's current values, and expected texts are
 * looked up by language entry number.
 */
#include "app_context.h"
#include "collapsible_panel_widget.h"
#include "par_gen.h"
#include "par_gen_dialog.h"
#include "par_gen_layout.h"
#include "test_support.h"
#include "title_panel_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ParGenLayout;

// The "Set Communication" dialog driven through its controls for the
// product types of the main families.
class TestParGenDialog : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after every test function and every data row, so each row starts with no
    // dialog, no context, no temporary folder and an empty message record.
    void cleanup();
    void textsAndSize();
    void pagesShowTheLayout_data();
    void pagesShowTheLayout();
    void editedValuesComeBack_data();
    void editedValuesComeBack();
    void failedCheckKeepsDialogOpen_data();
    void failedCheckKeepsDialogOpen();
    void cancelWritesNothing();
    void unreadableFileIsReported();
    void periodMovesToNextOctet_data();
    void periodMovesToNextOctet();
    void settingsShowAndHideAtOnce_data();
    void settingsShowAndHideAtOnce();
    void fieldLimits_data();
    void fieldLimits();
    void certificatePicker();
    void wheelScrollsTheGroup();
    void panelsFold();
    void diagnosticFieldBesideItsCheckBox();
    void screenshots_data();
    void screenshots();

private:
    // Helpers shared by the tests. open() must run before any of the others, because they all read
    // m_dialog or m_ctx.
    void open(int type, const QString &code = QString(), bool activate = true);
    void showDialog(bool activate = true);
    void showTabOf(const QString &control);
    void edit(const QString &assignment);
    QString shown(const QString &key) const;
    // Looks a control up by object name anywhere under the dialog. A missing name only logs a
    // warning and returns null, so callers that go on to use the pointer either check it with
    // QVERIFY2 or rely on the control existing for the type under test.
    template <class T = QWidget> T *find(const QString &name) const
    {
        T *w = m_dialog->findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    // Path of the parameter file in the active project. It is valid only after open() has started
    // the context and activated the "Plant" project.
    QString parGenFile() const { return m_ctx->workspace.File_ParGen; }
    // The dialog's texts come from the context's language table, so expected captions, hints and
    // messages are fetched by the same entry numbers rather than written out here.
    QString text(int entry) const { return m_ctx->language.at(entry); }

    // Declared in this order so that, on destruction, the dialog goes first, then the context,
    // then the message sink the context reports into, and the temporary folder last.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Records every message the dialog shows instead of putting up a box, and replays the queued
    // answers. Tests read texts(), shown and last() from it, and set answers before a click that
    // asks a question.
    RecordingMessages m_messages;
    std::unique_ptr<AppContext> m_ctx;
    std::unique_ptr<TFParGen> m_dialog;
};

// Releases the dialog before the context because the dialog was constructed on a reference to
// *m_ctx. The folder goes last since the context was started inside it. Both the recorded messages
// and any unused queued answers are cleared, so answers cannot leak into the next test.
void TestParGenDialog::cleanup()
{
    m_dialog.reset();
    m_ctx.reset();
    m_dir.reset();
    m_messages.clear();
    m_messages.answers.clear();
}

// A project of the type; with a code, its "ParGen.xml" holds that code and
// the new project values for the rest.
void TestParGenDialog::open(int type, const QString &code, bool activate)
{
    // A new temporary folder per call keeps one row's saved file from showing up in another.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_ctx = std::make_unique<AppContext>(type, m_messages);
    // The context has to be started in the folder before the workspace can name project folders.
    // The "Plant" folder is then created and activated, which is what parGenFile() resolves
    // against.
    m_ctx->start(m_dir->path());
    QVERIFY(QDir().mkpath(m_ctx->workspace.projectFolder(QStringLiteral("Plant"))));
    m_ctx->workspace.activateProject(QStringLiteral("Plant"));
    // With an empty code no file is written, so the dialog opens on the new project values. With a
    // code, every other key keeps the value a fresh ParGenValues of the type gives it.
    if (!code.isEmpty()) {
        ParGenValues values(type);
        values.set(QStringLiteral("Select_Product_Code"), code);
        // Guards the row data: if the code were not one the type accepts, productCode() would
        // differ and the test would stop here rather than compare against the wrong layout.
        QCOMPARE(values.productCode(), code);
        QVERIFY(ParGenFile::save(values, parGenFile()));
    }
    // The dialog is built after any file is saved, so its first showing can read that file.
    m_dialog = std::make_unique<TFParGen>(*m_ctx);
    showDialog(activate);
}

void TestParGenDialog::showDialog(bool activate)
{
    // Showing the dialog is what triggers it to load the file, as editedValuesComeBack and
    // unreadableFileIsReported depend on. Tests that hide the dialog call this again to get a
    // fresh showing.
    m_dialog->show();
    // A display without a window manager may not activate windows.
    if (!activate) {
        // Only exposure is awaited here, which is enough for grab() in screenshots but not for
        // keyboard focus.
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        return;
    }
    // Focus tests such as periodMovesToNextOctet need the dialog to be the active window before
    // setFocus and key clicks reach a field.
    QApplication::setActiveWindow(m_dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
}

// Turns to the page holding the named control: index 1 when it lies inside the CPG_Field_Protocol
// scroll area, otherwise 0, the general page. Checks that need real visibility, focus or a mouse
// click on a control call this first.
void TestParGenDialog::showTabOf(const QString &control)
{
    QWidget *w = find(control);
    const bool field =
        m_dialog->findChild<QScrollArea *>(QStringLiteral("CPG_Field_Protocol"))->isAncestorOf(w);
    find<QTabBar>(QStringLiteral("CT_BusSelection"))->setCurrentIndex(field ? 1 : 0);
}

// "Control=value": types into an edit, checks ("1"/"0") a box, picks a list entry.
void TestParGenDialog::edit(const QString &assignment)
{
    // Splits at the first '='. For example, "E_Ethernet_Eth0_IP4=20" gives eq 19, name
    // "E_Ethernet_Eth0_IP4" and value "20". A value may itself contain '=', because only the first
    // one splits.
    const int eq = assignment.indexOf('=');
    const QString name = assignment.left(eq);
    const QString value = assignment.mid(eq + 1);
    QWidget *w = find(name);
    QVERIFY2(w, qPrintable(name));
    // The widget kind decides the action: a check box is set checked only for the exact value "1",
    // a combo box picks the entry whose text matches, and anything else is taken to be a line
    // edit. These go through the setters, not mouse clicks, so they still fire the change signals
    // the dialog reacts to.
    if (auto *box = qobject_cast<QCheckBox *>(w)) {
        box->setChecked(value == QLatin1String("1"));
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        const int i = combo->findText(value);
        // A list entry that does not exist for the current product code fails the row here instead
        // of silently leaving the previous choice.
        QVERIFY2(i >= 0, qPrintable(assignment));
        combo->setCurrentIndex(i);
    } else {
        qobject_cast<QLineEdit *>(w)->setText(value);
    }
}

// What the control of a key shows, in the key's file encoding.
QString TestParGenDialog::shown(const QString &key) const
{
    // Goes from the parameter key to its field description to find the control. A key with no
    // control on the dialog yields a marker text rather than a crash, so a comparison against it
    // fails with a readable value.
    const ParField *f = ParGenFields::find(key);
    QWidget *w = m_dialog->findChild<QWidget *>(f->control);
    if (!w)
        return QStringLiteral("<no control %1>").arg(f->control);
    if (auto *box = qobject_cast<QCheckBox *>(w))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // For ItemIndex fields the file stores the position in the list, so the index is returned as a
    // number. For example, the second entry reads as "1". Other lists are stored by their visible
    // text.
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return f->encoding == ParEncoding::ItemIndex ? QString::number(combo->currentIndex())
                                                     : combo->currentText();
    return qobject_cast<QLineEdit *>(w)->text();
}

void TestParGenDialog::textsAndSize()
{
    // The language entry is changed after the dialog exists, so Set_Lang() must be called to apply
    // it. The check on L_SW_Desc proves the label is re-read from entry 401 rather than fixed when
    // the dialog is built.
    open(222);
    m_ctx->language.set(401, QStringLiteral("Parametri di comunicazione"));
    m_dialog->Set_Lang();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Set Communication"));
    QCOMPARE(find<QLabel>(QStringLiteral("L_SW_Code"))->text(), QStringLiteral("QX222"));
    QCOMPARE(find<QLabel>(QStringLiteral("L_SW_Desc"))->text(),
             QStringLiteral("Parametri di comunicazione"));
    auto *ok = find<QPushButton>(QStringLiteral("Btn_OK"));
    auto *cancel = find<QPushButton>(QStringLiteral("Btn_Cancel"));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(ok->toolTip(), QStringLiteral("Confirm and Save the current configuration"));
    QCOMPARE(cancel->toolTip(), QStringLiteral("Exit and Discard the current configuration"));
    // The dialog opens at 460 by 700. The resize to 640 by 520 keeps the width at 460 but takes
    // the new height, so the width is fixed and the height is free.
    QCOMPARE(m_dialog->size(), QSize(460, 700));
    m_dialog->resize(640, 520);
    QCOMPARE(m_dialog->size(), QSize(460, 520));
    // A new project opens on the general page.
    QCOMPARE(find<QTabBar>(QStringLiteral("CT_BusSelection"))->currentIndex(), 0);
}

void TestParGenDialog::pagesShowTheLayout_data()
{
    // Each row gives the two tab captions and the panel captions expected in order on each page,
    // visible panels only. The field list is empty when the field page shows no visible panel, as
    // for type 0.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("general");
    QTest::addColumn<QStringList>("field");
    // Caption lists are built from shared pieces: every general page starts with the same two
    // panels and, for rows with a code, also holds the NTP panel. Cellular and VPN panels appear
    // only where the code allows them.
    const QStringList common{"1. Select Product Code", "2. Ethernet Interfaces"};
    const QString ntp = "4. NTP (Network Time Protocol)";
    const QStringList all{"5. Mobile Internet", "6. Virtual Private Network"};
    auto field = [](const char *protocol) {
        return QStringList{"1. Ethernet Connection", QString("2. ") + protocol};
    };
    QTest::newRow("222 all options")
        << 222 << "GW222-R58-E-VPN-V3" << QStringList{"HTTP/REST Client", "PROFINET"}
        << common + QStringList{"3. HTTP/REST Client", ntp} + all << field("PROFINET");
    QTest::newRow("222 plain") << 222 << "GW222-V3" << QStringList{"HTTP/REST Client", "PROFINET"}
                               << common + QStringList{"3. HTTP/REST Client", ntp}
                               << field("PROFINET");
    QTest::newRow("9 IP") << 9 << "GW009-IP-V3" << QStringList{"MQTT Broker", "BACnet Slave"}
                          << common + QStringList{"3. MQTT Broker", ntp} << field("BACnet Slave");
    QTest::newRow("9 MSTP cellular")
        << 9 << "GW009-MSTP-R58-V3" << QStringList{"MQTT Broker", "BACnet Slave"}
        << common + QStringList{"3. MQTT Broker", ntp, "5. Mobile Internet"}
        << field("BACnet Slave");
    QTest::newRow("0") << 0 << "" << QStringList{"MQTT Broker", "Field Protocol"}
                       << common + QStringList{"3. MQTT Broker", ntp} << QStringList();
    QTest::newRow("103 VPN") << 103 << "GW103-R58-VPN-V3"
                             << QStringList{"HTTP/REST", "Modbus TCP Master"}
                             << common + QStringList{"3. HTTP/REST", ntp} + all
                             << field("Modbus TCP Master");
    QTest::newRow("7") << 7 << "GW007-V3" << QStringList{"MQTT Broker", "Modbus TCP Slave"}
                       << common + QStringList{"3. MQTT Broker", ntp} << field("Modbus TCP Slave");
    QTest::newRow("23") << 23 << "" << QStringList{"MQTT Broker", "PROFINET"}
                        << common + QStringList{"3. MQTT Broker", ntp} << field("PROFINET");
    QTest::newRow("27") << 27 << "" << QStringList{"MQTT Broker", "PROFINET Master"}
                        << common + QStringList{"3. MQTT Broker", ntp} << field("PROFINET Master");
}

// Each page shows the panels of the type and exactly the rows, captions,
// hints and enabling of the laid-out page; every panel just holds its
// lowest shown control.
void TestParGenDialog::pagesShowTheLayout()
{
    // Fetch the row data, open the dialog for it, and check that the tab bar has exactly two tabs
    // with the row's captions.
    QFETCH(int, type);
    QFETCH(QString, code);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, general);
    QFETCH(QStringList, field);
    open(type, code);
    auto *bar = find<QTabBar>(QStringLiteral("CT_BusSelection"));
    QCOMPARE(bar->count(), 2);
    QCOMPARE((QStringList{bar->tabText(0), bar->tabText(1)}), tabs);
    // The expected layout is computed from the editor's own current values, so the test follows
    // whatever the layout code derives for this product code instead of restating every row by
    // hand.
    const Pages pages = build(m_dialog->editor().values());
    const char *groups[2] = {"CPG_General", "CPG_Field_Protocol"};
    // Page 1 is visited first, so that each of the two setCurrentIndex calls switches away from
    // the page already showing when the dialog opens on page 0. Each page's group must be the only
    // one of the two that is visible.
    for (int tab : {1, 0}) {
        bar->setCurrentIndex(tab);
        QVERIFY(find(groups[tab])->isVisible());
        QVERIFY(!find(groups[1 - tab])->isVisible());
        QStringList captions;
        for (const Panel &p : pages.page(tab).panels) {
            auto *panel = find<CollapsiblePanel>(p.name);
            // A panel's visibility must match the layout exactly. Hidden panels add no caption and
            // are not checked further, because their controls report as invisible anyway.
            QCOMPARE(panel->isVisible(), p.visible);
            if (!p.visible)
                continue;
            captions.append(panel->caption());
            // Tracks the bottom edge, plus one, of the lowest visible control in the panel. Hidden
            // controls are skipped so they cannot stretch the expected height.
            int lowest = 0;
            for (const Row &r : p.rows) {
                if (!r.label.isEmpty()) {
                    auto *label = find<QLabel>(r.label);
                    QCOMPARE(label->isVisible(), r.visible);
                    QCOMPARE(label->text(), text(r.captionEntry));
                }
                for (const Control &c : r.controls) {
                    QWidget *w = find(c.name);
                    QVERIFY2(w, qPrintable(c.name));
                    // A control counts as visible only when both its row and the control itself
                    // are visible in the layout. Enabling, by contrast, comes from the control
                    // alone.
                    QCOMPARE(w->isVisible(), r.visible && c.visible);
                    QCOMPARE(w->isEnabled(), c.enabled);
                    QCOMPARE(w->toolTip(), text(c.hintEntry));
                    // Check boxes carry the row caption as their own text, which is why a row may
                    // have no separate label.
                    if (auto *box = qobject_cast<QCheckBox *>(w))
                        QCOMPARE(box->text(), text(r.captionEntry));
                    if (w->isVisible())
                        lowest = qMax(lowest, w->geometry().bottom() + 1);
                }
                if (!r.button.isEmpty()) {
                    auto *button = find<QPushButton>(r.button);
                    QCOMPARE(button->isVisible(), r.visible);
                    QCOMPARE(button->toolTip(), text(r.buttonHintEntry));
                }
            }
            // Each panel is sized to fit its lowest visible control plus the header and a 12 pixel
            // margin. For example, a lowest bottom edge at y 89 gives lowest 90 and a panel height
            // of 90 + HeaderHeight + 12.
            QCOMPARE(panel->height(), lowest + CollapsiblePanel::HeaderHeight + 12);
        }
        QCOMPARE(captions, tab == 0 ? general : field);
    }
}

void TestParGenDialog::editedValuesComeBack_data()
{
    // Each row opens a new project of the type and applies the edits in order. A CB_ProductCode
    // edit first changes which controls and lists exist, so it is listed before the controls it
    // unlocks.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("edits");
    // Mixes line edits, boxes set to "1" and list choices by visible text, across both pages and
    // the panels the product code enables.
    QTest::newRow("222") << 222
                         << QStringList{"CB_ProductCode=GW222-R58-E-VPN-V3",
                                        "CB_Ethernet_Interfaces_Conf=Separate Ethernet Interfaces",
                                        "CB_Ethernet_Internet_Interface=Ethernet 1",
                                        "E_Ethernet_Eth0_IP4=20",
                                        "CB_Ethernet_Eth0_En_GAT=1",
                                        "CB_Ethernet_Eth1_Enable_DHCP=1",
                                        "E_Ethernet_Eth1_HostName=gw-b",
                                        "CB_HTTP_REST_Client_Diagnostic=1",
                                        "E_HTTP_REST_Client_Diagnostic=100",
                                        "E_NTP_Server_URL=ntp.plant.local",
                                        "CB_GSM_GPRS_En_E_SIM=1",
                                        "E_GSM_GPRS_PIN_eSIM=4321",
                                        "E_GSM_GPRS_APN_eSIM=apn.esim",
                                        "CB_VPN_Enable=1",
                                        "CB_VPN_Associate_Interface=Ethernet 1",
                                        "E_EthConn_Device_Name=plant-gw",
                                        "E_EthConn_Sec_DNS_IP4=5",
                                        "E_PROFINET_IP3=7",
                                        "E_PROFINET_NameStation=plc-7",
                                        "E_PROFINET_NByte_In=512"};
    QTest::newRow("9 IP")
        << 9 << QStringList{"CB_ProductCode=GW009-IP-R58-V3",       "E_MQTT_Broker_Port=1884",
                            "E_MQTT_Broker_Client_Persistence=500", "E_GSM_GPRS_PIN=1234",
                            "CB_GSM_GPRS_NetWork_Mode=4G Only",     "E_BACnet_IP_Slave_Port=47809",
                            "E_BACnet_IP_Slave_Device_Name=bac1",   "CB_BACnet_IP_Slave_GAT=1",
                            "CB_BACnet_Slave_Desc_32_Chars=1"};
    QTest::newRow("9 MSTP") << 9 << QStringList{"CB_ProductCode=GW009-MSTP-V3",
                                                "CB_BACnet_MSTP_Slave_Baudrate=115200",
                                                "CB_BACnet_MSTP_Slave_Parity=EVEN",
                                                "E_BACnet_MSTP_Slave_MAC_Address=12",
                                                "E_BACnet_MSTP_Slave_Max_Master=64",
                                                "E_BACnet_MSTP_Slave_Network=7"};
    QTest::newRow("0") << 0
                       << QStringList{
                              "E_MQTT_Broker_Port=8883", "E_MQTT_Broker_Client_Cert=server.crt",
                              "E_MQTT_Broker_Client_Cert_Key=server.key",
                              "CB_Ethernet_Eth0_Enable_DHCP=1", "E_Ethernet_Eth0_HostName=broker"};
    QTest::newRow("103") << 103
                         << QStringList{
                                "CB_ProductCode=GW103-R58-V3",     "CB_HTTPREST_Enable_User_Pass=1",
                                "E_HTTPREST_User=admin",           "E_HTTPREST_Pass=secret",
                                "CB_HTTPREST_Prot=HTTP + HTTPS",   "E_ModbusTCPMaster_IP4=9",
                                "CB_ModbusTCPMaster_En_GAT=1",     "E_ModbusTCPMaster_TimeOut=2500",
                                "E_ModbusTCPMaster_CyclicDelay=50"};
    QTest::newRow("7") << 7
                       << QStringList{"CB_ProductCode=GW007-R58-E-V3",
                                      "CB_GSM_GPRS_En_Physical_SIM=1", "E_ModbusTCPSlave_IP4=77",
                                      "E_ModbusTCPSlave_Port=1502",
                                      "CB_ModbusTCPSlave_ReadInput=1"};
    QTest::newRow("23") << 23
                        << QStringList{"E_PROFINET_NByte_Out=64", "E_PROFINET_SM3=0",
                                       "CB_EthConn_Enable_DNS=1", "E_EthConn_Pri_DNS_IP1=1"};
    QTest::newRow("27") << 27
                        << QStringList{"E_PROFINET_Master_NameStation=plc-master.1",
                                       "CB_PROFINET_Master_GAT=1", "E_PROFINET_Master_GAT3=0",
                                       "E_PROFINET_Master_IP4=20"};
}

// Edits through the controls, OK, then the file and a new showing give back
// every value the dialog showed.
void TestParGenDialog::editedValuesComeBack()
{
    QFETCH(int, type);
    QFETCH(QStringList, edits);
    // No code is passed, so the file does not exist yet and the only values saved are those shown
    // after the edits.
    open(type);
    for (const QString &e : edits)
        edit(e);
    // Snapshots what the dialog shows for every key of the type, not just the edited ones, so
    // untouched defaults are also checked after saving and reloading.
    QHash<QString, QString> before;
    for (const ParField *f : ParGenFields::forType(type))
        before.insert(f->key, shown(f->key));
    // Each edit must be visible in that snapshot in file encoding. For ItemIndex fields the typed
    // entry text is turned into its position in the field's item list before comparing.
    for (const QString &e : edits) {
        const ParField *f = ParGenFields::findByControl(e.section('=', 0, 0));
        const QString value = e.section('=', 1);
        QCOMPARE(before.value(f->key), f->encoding == ParEncoding::ItemIndex
                                           ? QString::number(f->items.indexOf(value))
                                           : value);
    }
    // A clean OK must show no message at all, hide the dialog and leave the result Accepted.
    QTest::mouseClick(find<QPushButton>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    QCOMPARE(m_messages.texts(), QStringList());
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));

    // Reads the file back independently of the dialog. Prefixing each compared value with its key
    // makes a failure report name the key that differs.
    const ParGenLoadResult saved = ParGenFile::load(parGenFile(), type);
    QVERIFY(saved.fileExists && saved.ok());
    for (const ParField *f : ParGenFields::forType(type))
        QCOMPARE(f->key + '=' + saved.values.value(f->key), f->key + '=' + before.value(f->key));

    // Controls changed behind the next showing are reloaded from the file.
    find<QLineEdit>(QStringLiteral("E_NTP_Server_URL"))->setText(QStringLiteral("other"));
    // A second showing must reload every control from the file, so the stray NTP text set while
    // hidden has to be replaced by the saved value.
    showDialog();
    for (const ParField *f : ParGenFields::forType(type))
        QCOMPARE(f->key + '=' + shown(f->key), f->key + '=' + before.value(f->key));
}

void TestParGenDialog::failedCheckKeepsDialogOpen_data()
{
    // Each row holds edits that make one check fail, the language entry of the expected message,
    // the text that replaces "%d" in it, and the control at fault.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Ethernet 0 address")
        << 222 << QStringList{"E_Ethernet_Eth0_IP1=256"} << 489 << ""
        << "E_Ethernet_Eth0_IP1";
    // One above the limit: 1439 typed, and the message names 1438 through its "%d".
    QTest::newRow("PROFINET input bytes, other page")
        << 222 << QStringList{"E_PROFINET_NByte_In=1439"} << 762 << "1438"
        << "E_PROFINET_NByte_In";
    QTest::newRow("BACnet/IP port") << 9 << QStringList{"E_BACnet_IP_Slave_Port=10001"} << 858 << ""
                                    << "E_BACnet_IP_Slave_Port";
    QTest::newRow("BACnet MS/TP MAC")
        << 9 << QStringList{"CB_ProductCode=GW009-MSTP-V3", "E_BACnet_MSTP_Slave_MAC_Address=128"}
        << 862 << ""
        << "E_BACnet_MSTP_Slave_MAC_Address";
    // Turning user and password protection on with the user name left as it is is enough to fail
    // the check.
    QTest::newRow("REST user") << 103 << QStringList{"CB_HTTPREST_Enable_User_Pass=1"} << 842 << ""
                               << "E_HTTPREST_User";
    // The four octets are set one by one so the whole address is what the check compares.
    QTest::newRow("Modbus slave duplicate address")
        << 7
        << QStringList{"E_ModbusTCPSlave_IP1=192", "E_ModbusTCPSlave_IP2=168",
                       "E_ModbusTCPSlave_IP3=2", "E_ModbusTCPSlave_IP4=206"}
        << 768 << ""
        << "E_ModbusTCPSlave_IP1";
    QTest::newRow("PROFINET master name")
        << 27 << QStringList{"E_PROFINET_Master_NameStation=plc_1"} << 789 << ""
        << "E_PROFINET_Master_NameStation";
}

void TestParGenDialog::failedCheckKeepsDialogOpen()
{
    QFETCH(int, type);
    QFETCH(QStringList, edits);
    QFETCH(int, entry);
    QFETCH(QString, bound);
    QFETCH(QString, focused);
    open(type);
    for (const QString &e : edits)
        edit(e);
    // OK is pressed from the other page than the field at fault.
    showTabOf(focused);
    auto *bar = find<QTabBar>(QStringLiteral("CT_BusSelection"));
    bar->setCurrentIndex(1 - bar->currentIndex());
    const int tabBefore = bar->currentIndex();
    QTest::mouseClick(find<QPushButton>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    // An empty bound simply removes "%d" from the message text.
    QString expected = text(entry);
    expected.replace(QStringLiteral("%d"), bound);
    // Exactly one error message is shown, the dialog stays open, and no file is written, because
    // the check runs before saving.
    QCOMPARE(m_messages.texts(), QStringList{expected});
    QCOMPARE(m_messages.shown.first().icon, MessageSink::Icon::Error);
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!QFile::exists(parGenFile()));
    // Neither the page nor the focus moves to the field at fault.
    QCOMPARE(bar->currentIndex(), tabBefore);
    QVERIFY(QApplication::focusWidget() != find(focused));
}

// Checks that Cancel and Escape leave the saved file and the next showing untouched, while OK
// writes the file.
void TestParGenDialog::cancelWritesNothing()
{
    // A new project with nothing saved yet. Cancel must hide the dialog without creating a file.
    open(222);
    QTest::mouseClick(find<QPushButton>(QStringLiteral("Btn_Cancel")), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(!QFile::exists(parGenFile()));

    showDialog();
    edit(QStringLiteral("E_NTP_Server_URL=first.local"));
    QTest::mouseClick(find<QPushButton>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    // The raw bytes are kept so that the later Escape can be proven to leave the file byte for
    // byte unchanged.
    const QByteArray saved = TestSupport::readAll(parGenFile());
    QVERIFY(saved.contains("<NTP_Server_URL>first.local</NTP_Server_URL>"));

    showDialog();
    edit(QStringLiteral("E_NTP_Server_URL=second.local"));
    // Turning DHCP on is a second change, and one that alters the layout, so the next showing also
    // has to restore what it hides.
    edit(QStringLiteral("CB_Ethernet_Eth0_Enable_DHCP=1"));
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(TestSupport::readAll(parGenFile()), saved);
    showDialog();
    // After Escape, the next showing gives back the saved NTP text, DHCP off as in the file, and
    // the gateway box that DHCP would have hidden visible again.
    QCOMPARE(shown(QStringLiteral("NTP_Server_URL")), QStringLiteral("first.local"));
    QCOMPARE(shown(QStringLiteral("Ethernet_Interfaces_Eth0_En_DHCP")), QStringLiteral("0"));
    QVERIFY(find(QStringLiteral("CB_Ethernet_Eth0_En_GAT"))->isVisible());
    // Escape with changes asks once before it drops them.
    QCOMPARE(m_messages.texts().size(), 1);
}

void TestParGenDialog::unreadableFileIsReported()
{
    // The dialog is hidden before the file is broken so that the following showing is the one that
    // tries to read it.
    open(222);
    m_dialog->hide();
    // Cut off in the middle of a closing tag, so the XML cannot be parsed.
    QVERIFY(TestSupport::writeAll(parGenFile(), "<Par_Gen><NTP_Server_URL>x</Par"));
    showDialog();
    // A single error is shown, whose text starts with the file path, and the dialog still opens.
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown.first().icon, MessageSink::Icon::Error);
    QVERIFY(m_messages.last().startsWith(parGenFile()));
    QVERIFY(m_dialog->isVisible());
    // Shown like a new project.
    QCOMPARE(shown(QStringLiteral("Ethernet_Interfaces_Eth0_IP4")), QStringLiteral("206"));
    QCOMPARE(shown(QStringLiteral("NTP_Server_URL")), QStringLiteral("pool.ntp.org"));
}

void TestParGenDialog::periodMovesToNextOctet_data()
{
    // Each row gives the edits that set up the layout, the octet field typed into, and the field
    // that must have focus after the period.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    const QStringList separate{"CB_Ethernet_Interfaces_Conf=Separate Ethernet Interfaces"};
    QTest::newRow("address part") << 222 << QStringList() << "E_Ethernet_Eth0_IP1"
                                  << "E_Ethernet_Eth0_IP2";
    QTest::newRow("address into mask") << 222 << QStringList() << "E_Ethernet_Eth0_IP4"
                                       << "E_Ethernet_Eth0_SM1";
    QTest::newRow("mask into gateway") << 222 << QStringList() << "E_Ethernet_Eth0_SM4"
                                       << "E_Ethernet_Eth0_GAT1";
    // With a single interface the DNS fourth octet is the last address field, so focus stays where
    // it was.
    QTest::newRow("single interface ends at DNS") << 222 << QStringList() << "E_Ethernet_Eth0_DNS4"
                                                  << "E_Ethernet_Eth0_DNS4";
    QTest::newRow("separate continues into Ethernet 1") << 222 << separate << "E_Ethernet_Eth0_DNS4"
                                                        << "E_Ethernet_Eth1_IP1";
    // With DHCP on, the gateway and DNS fields are hidden, so the jump from the mask's last octet
    // passes them and lands on Ethernet 1's first address octet.
    QTest::newRow("DHCP skips gateway and DNS")
        << 222 << separate + QStringList{"CB_Ethernet_Eth0_Enable_DHCP=1"} << "E_Ethernet_Eth0_SM4"
        << "E_Ethernet_Eth1_IP1";
    QTest::newRow("PROFINET page") << 222 << QStringList() << "E_PROFINET_IP4"
                                   << "E_PROFINET_SM1";
    QTest::newRow("BACnet gateway") << 9 << QStringList() << "E_BACnet_IP_Slave_SM4"
                                    << "E_BACnet_IP_Slave_GAT1";
    QTest::newRow("Ethernet connection DNS") << 103 << QStringList() << "E_EthConn_Pri_DNS_IP4"
                                             << "E_EthConn_Sec_DNS_IP1";
}

void TestParGenDialog::periodMovesToNextOctet()
{
    QFETCH(int, type);
    QFETCH(QStringList, edits);
    QFETCH(QString, from);
    QFETCH(QString, to);
    open(type);
    for (const QString &e : edits)
        edit(e);
    // The field's page is turned to first, because focus cannot move into a control on a page that
    // is not shown.
    showTabOf(from);
    auto *field = find<QLineEdit>(from);
    field->clear();
    field->setFocus();
    // Waits because focus changes are delivered through events and may not be done when setFocus
    // returns.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // "19" is typed as digits, and the period only moves focus: it is never inserted. If the from
    // and to fields are the same, focus stays in that field.
    QTest::keyClicks(field, QStringLiteral("19."));
    QCOMPARE(field->text(), QStringLiteral("19"));
    QCOMPARE(QApplication::focusWidget(), find(to));
    // The keypad's decimal key does the same and inserts nothing either.
    auto *next = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // The next field's text is read before the key so the check holds whatever value it already
    // had.
    const QString before = next->text();
    QTest::keyClick(next, Qt::Key_Period, Qt::KeypadModifier);
    QCOMPARE(next->text(), before);
}

void TestParGenDialog::settingsShowAndHideAtOnce_data()
{
    // Steps are applied in order. Expectations name a control and the state it must be in once all
    // steps are done.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    // Steps: "Control=value" or "tab=N". Expected: "Control shown|hidden|
    // enabled|disabled|checked|unchecked" or "Label caption=<entry>".
    QTest::newRow("Ethernet DHCP")
        << 222 << QStringList{"CB_Ethernet_Eth0_Enable_DHCP=1"}
        << QStringList{"E_Ethernet_Eth0_HostName shown", "CB_Ethernet_Eth0_En_GAT hidden",
                       "E_Ethernet_Eth0_DNS1 hidden", "L_Ethernet_Eth0_IP caption=416",
                       "L_Ethernet_Eth0_SM caption=422"};
    QTest::newRow("separate interfaces")
        << 222 << QStringList{"CB_Ethernet_Interfaces_Conf=Separate Ethernet Interfaces"}
        << QStringList{"CB_Ethernet_Internet_Interface shown", "E_Ethernet_Eth1_IP1 shown",
                       "L_Ethernet_Eth0 caption=411", "L_Ethernet_Eth1 caption=441"};
    QTest::newRow("single interface")
        << 0 << QStringList{"CB_Ethernet_Interfaces_Conf=Single Ethernet Interface"}
        << QStringList{"CB_Ethernet_Internet_Interface hidden", "E_Ethernet_Eth1_IP1 hidden",
                       "CB_MQTT_Broker_Interface hidden", "L_Ethernet_Eth0 caption=412"};
    // Checking both SIM boxes, the physical one first, must leave only the eSIM one checked, so
    // the two exclude each other.
    QTest::newRow("eSIM option and SIM tie")
        << 222
        << QStringList{"CB_ProductCode=GW222-R58-E-V3", "CB_GSM_GPRS_En_Physical_SIM=1",
                       "CB_GSM_GPRS_En_E_SIM=1"}
        << QStringList{"CP_GSM_GPRS shown",
                       "E_GSM_GPRS_PIN_eSIM shown",
                       "CB_GSM_GPRS_NetWork_Mode_eSIM hidden",
                       "CB_GSM_GPRS_En_E_SIM checked",
                       "CB_GSM_GPRS_En_Physical_SIM unchecked",
                       "CP_VPN hidden"};
    // Switching the product code after the eSIM box is checked hides the box but keeps its checked
    // value.
    QTest::newRow("plain code hides eSIM, keeps values")
        << 222
        << QStringList{"CB_ProductCode=GW222-R58-E-VPN-V3", "CB_GSM_GPRS_En_E_SIM=1",
                       "CB_ProductCode=GW222-R58-VPN-V3"}
        << QStringList{"E_GSM_GPRS_PIN_eSIM hidden",
                       "CB_GSM_GPRS_En_E_SIM hidden",
                       "CB_GSM_GPRS_En_E_SIM checked",
                       "E_GSM_GPRS_PIN shown",
                       "CP_VPN shown",
                       "CB_VPN_Associate_Interface hidden"};
    QTest::newRow("VPN enable") << 103
                                << QStringList{"CB_ProductCode=GW103-R58-VPN-V3", "CB_VPN_Enable=1"}
                                << QStringList{"CB_VPN_Associate_Interface shown"};
    QTest::newRow("REST protection and TLS")
        << 103 << QStringList{"CB_HTTPREST_Enable_User_Pass=1", "CB_HTTPREST_En_Custom_TLS=1"}
        << QStringList{"E_HTTPREST_User shown", "E_HTTPREST_Pass shown",
                       "RE_HTTPREST_TLS_Cert shown", "Btn_HTTPREST_TLS_Key shown"};
    QTest::newRow("REST defaults")
        << 103 << QStringList()
        << QStringList{"E_HTTPREST_User hidden", "Btn_HTTPREST_TLS_Cert hidden"};
    QTest::newRow("BACnet MS/TP code")
        << 9 << QStringList{"CB_ProductCode=GW009-MSTP-V3", "tab=1"}
        << QStringList{"E_BACnet_IP_Slave_IP1 hidden", "E_BACnet_IP_Slave_Port hidden",
                       "CB_BACnet_MSTP_Slave_Baudrate shown", "E_BACnet_MSTP_Slave_Network shown",
                       "CB_BACnet_Slave_Desc_32_Chars shown"};
    // These two rows show that the cable DHCP box's effect on the PROFINET address fields is
    // checked right after the click and again after leaving and coming back to the page, and the
    // expected enabling differs between the two.
    QTest::newRow("cable DHCP at the click")
        << 222 << QStringList{"tab=1", "CB_EthConn_En_DHCP_Cable=1"}
        << QStringList{"E_PROFINET_IP1 enabled", "CB_EthConn_En_DHCP_WiFi disabled",
                       "E_PROFINET_TunnelPort hidden", "CB_PROFINET_Diagnostic hidden"};
    QTest::newRow("cable DHCP after a tab change")
        << 222 << QStringList{"tab=1", "CB_EthConn_En_DHCP_Cable=1", "tab=0", "tab=1"}
        << QStringList{"E_PROFINET_IP1 disabled", "E_PROFINET_SM4 disabled",
                       "E_PROFINET_GAT1 disabled", "CB_PROFINET_GAT enabled",
                       "E_PROFINET_NameStation enabled"};
    QTest::newRow("PROFINET master with cable DHCP")
        << 27 << QStringList{"tab=1", "CB_EthConn_En_DHCP_Cable=1", "tab=0", "tab=1"}
        << QStringList{"E_PROFINET_Master_IP1 disabled", "CB_PROFINET_Master_GAT disabled",
                       "E_PROFINET_Master_NameStation enabled"};
}

void TestParGenDialog::settingsShowAndHideAtOnce()
{
    QFETCH(int, type);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    open(type);
    auto *bar = find<QTabBar>(QStringLiteral("CT_BusSelection"));
    for (const QString &s : steps) {
        if (s.startsWith(QLatin1String("tab="))) {
            // "tab=N" steps switch the page directly through the tab bar.
            bar->setCurrentIndex(s.mid(4).toInt());
            continue;
        }
        QWidget *w = find(s.section('=', 0, 0));
        // Boxes are clicked rather than set, so that whatever reacts to a real click runs too. The
        // page is turned first so the box can take the click.
        if (auto *box = qobject_cast<QCheckBox *>(w)) {
            // Boxes are clicked as the user would.
            showTabOf(w->objectName());
            // A click toggles the box, so it is clicked only when its state differs from the
            // wanted one. The point (8, half the height) is near the left edge, where the
            // indicator sits.
            if (box->isChecked() != (s.section('=', 1) == QLatin1String("1")))
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            QCOMPARE(box->isChecked(), s.section('=', 1) == QLatin1String("1"));
        } else {
            edit(s);
        }
    }
    const QWidget *page = find(bar->currentIndex() == 1 ? "CPG_Field_Protocol" : "CPG_General");
    for (const QString &e : expected) {
        // An expectation splits at the first space into the control name and the state word.
        const QString name = e.section(' ', 0, 0);
        const QString what = e.section(' ', 1);
        QWidget *w = find(name);
        QVERIFY2(w, qPrintable(name));
        // isVisibleTo the parent ignores whether the page or the panel around it is showing, so
        // controls on the other page or in a hidden panel can still be checked as shown or hidden.
        if (what == QLatin1String("shown") || what == QLatin1String("hidden"))
            QVERIFY2(w->isVisibleTo(w->parentWidget()) == (what == QLatin1String("shown")),
                     qPrintable(e));
        else if (what == QLatin1String("enabled") || what == QLatin1String("disabled"))
            QVERIFY2(w->isEnabled() == (what == QLatin1String("enabled")), qPrintable(e));
        else if (what.startsWith(QLatin1String("caption=")))
            QCOMPARE(qobject_cast<QLabel *>(w)->text(), text(what.mid(8).toInt()));
        else
            QVERIFY2(qobject_cast<QCheckBox *>(w)->isChecked()
                         == (what == QLatin1String("checked")),
                     qPrintable(e));
        Q_UNUSED(page);
    }
}

void TestParGenDialog::fieldLimits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    // Each row gives the keys typed and what the field must end up holding. For example,
    // "12a34b567890" loses its letters and is cut at 8 digits, giving "12345678".
    QTest::newRow("PIN digits, max 8") << 222 << "E_GSM_GPRS_PIN"
                                       << "12a34b567890"
                                       << "12345678";
    QTest::newRow("eSIM PIN digits") << 222 << "E_GSM_GPRS_PIN_eSIM"
                                     << "9x9"
                                     << "99";
    QTest::newRow("APN user max 32")
        << 222 << "E_GSM_GPRS_UserName" << QString(40, 'u') << QString(32, 'u');
    QTest::newRow("device name max 31")
        << 222 << "E_EthConn_Device_Name" << QString(35, 'd') << QString(31, 'd');
    // The station name is folded to lower case and cut to 15 characters: "PLC-Line-Number-Seven"
    // becomes "plc-line-number".
    QTest::newRow("station name lower case, max 15") << 222 << "E_PROFINET_NameStation"
                                                     << "PLC-Line-Number-Seven"
                                                     << "plc-line-number";
    QTest::newRow("master station name max 31") << 27 << "E_PROFINET_Master_NameStation"
                                                << "Master.PLC"
                                                << "master.plc";
    QTest::newRow("BACnet name lower case") << 9 << "E_BACnet_IP_Slave_Device_Name"
                                            << "Dev1"
                                            << "dev1";
    QTest::newRow("REST password max 100")
        << 103 << "E_HTTPREST_Pass" << QString(120, 'p') << QString(100, 'p');
    QTest::newRow("diagnostic max 100")
        << 222 << "E_HTTP_REST_Client_Diagnostic" << QString(101, '1') << QString(100, '1');
    // A field with no limit keeps mixed case and full length.
    QTest::newRow("free text unlimited") << 222 << "E_NTP_Server_URL"
                                         << "Time.Example.ORG"
                                         << "Time.Example.ORG";
}

// Keys typed into a field respect its length, digits-only and lower-case
// limits; the value kept is what the field shows.
void TestParGenDialog::fieldLimits()
{
    QFETCH(int, type);
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    open(type);
    auto *field = find<QLineEdit>(control);
    // The field is cleared first so any default it holds does not count toward its length limit.
    field->clear();
    // keyClicks sends real key events, so any filtering or folding the field applies to keys takes
    // part.
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), result);
    const ParField *f = ParGenFields::findByControl(control);
    // The editor must hold the same text the field shows, so what is saved is never the unfiltered
    // input.
    QCOMPARE(m_dialog->editor().values().value(f->key), result);
}

void TestParGenDialog::certificatePicker()
{
    open(0);
    // The source certificate lies outside the workspace, so picking it must copy it into the
    // certificates folder.
    const QString outside = m_dir->filePath(QStringLiteral("download/client.crt"));
    QVERIFY(TestSupport::writeAll(outside, "first"));
    QStringList startedIn;
    QString chosen = outside;
    // Replaces the file chooser. It records the folder each pick starts in and returns whatever
    // chosen holds at that moment, and an empty string behaves like closing the chooser.
    m_dialog->chooseCertificateFile = [&](const QString &folder) {
        startedIn.append(folder);
        return chosen;
    };
    auto *field = find<QLineEdit>(QStringLiteral("E_MQTT_Broker_Client_Cert"));
    auto *button = find<QPushButton>(QStringLiteral("Btn_MQTT_Broker_Client_Cert"));
    const QString folder = m_ctx->workspace.certificatesFolder();
    const QString copy = folder + QStringLiteral("/client.crt");
    // The certificates folder does not exist yet. The first pick must create it.
    QVERIFY(!QFileInfo::exists(folder));

    // The first pick creates the folder, copies the file under its own name, puts only the file
    // name in the field, and asks nothing.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(startedIn, QStringList{folder});
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(field->text(), QStringLiteral("client.crt"));
    QCOMPARE(TestSupport::readAll(copy), QByteArray("first"));
    QVERIFY(m_messages.shown.isEmpty());

    // The same name again: No keeps the folder's file and the field.
    QVERIFY(TestSupport::writeAll(outside, "second"));
    field->setText(QStringLiteral("kept.crt"));
    // Answers are queued before the click because the question is asked while the click is being
    // handled.
    m_messages.answers = {MessageSink::Answer::No};
    QTest::mouseClick(button, Qt::LeftButton);
    // The question is entry 1858 with Yes, No and Cancel. No leaves both the existing copy and the
    // field text untouched.
    QCOMPARE(m_messages.texts(), QStringList{text(1858)});
    QCOMPARE(m_messages.shown.first().buttons, MessageSink::Buttons::YesNoCancel);
    QCOMPARE(field->text(), QStringLiteral("kept.crt"));
    QCOMPARE(TestSupport::readAll(copy), QByteArray("first"));

    // Yes replaces it; a file picked inside the folder is taken as it is.
    m_messages.answers = {MessageSink::Answer::Yes};
    // Yes overwrites the copy with the new content and puts the file name back into the field.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(TestSupport::readAll(copy), QByteArray("second"));
    QCOMPARE(field->text(), QStringLiteral("client.crt"));
    m_messages.clear();
    // A file chosen from inside the certificates folder is used as it is: no copy is made and no
    // question is asked.
    chosen = copy;
    QTest::mouseClick(find<QPushButton>(QStringLiteral("Btn_MQTT_Broker_CA_Cert")), Qt::LeftButton);
    QCOMPARE(find<QLineEdit>(QStringLiteral("E_MQTT_Broker_CA_Cert"))->text(),
             QStringLiteral("client.crt"));
    QVERIFY(m_messages.shown.isEmpty());

    // Closing the chooser changes nothing.
    chosen.clear();
    QTest::mouseClick(find<QPushButton>(QStringLiteral("Btn_MQTT_Broker_Client_Cert_Key")),
                      Qt::LeftButton);
    QCOMPARE(find<QLineEdit>(QStringLiteral("E_MQTT_Broker_Client_Cert_Key"))->text(), QString());
    QCOMPARE(m_dialog->editor().values().value(QStringLiteral("MQTT_Broker_CA_Certificate")),
             QStringLiteral("client.crt"));
}

void TestParGenDialog::wheelScrollsTheGroup()
{
    // The full option code plus separate interfaces make the general page tall enough to scroll by
    // more than 200.
    open(222, QStringLiteral("GW222-R58-E-VPN-V3"));
    edit(QStringLiteral("CB_Ethernet_Interfaces_Conf=Separate Ethernet Interfaces"));
    auto *group = find<QScrollArea>(QStringLiteral("CPG_General"));
    QScrollBar *bar = group->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 200);
    QCOMPARE(bar->value(), 0);
    auto *combo = find<QComboBox>(QStringLiteral("CB_Ethernet_Internet_Interface"));
    const int index = combo->currentIndex();
    // Each notch is expected to scroll the group by the system's wheel lines times the bar's
    // single step. For example, 3 lines with a step of 20 give 60 per notch.
    const int lines = QApplication::wheelScrollLines();
    // Sends one synthetic wheel event at (5,5) in the target and reports whether it was both
    // delivered and accepted, which is how the test tells whether the group took it.
    auto wheel = [&](QWidget *target, int delta) {
        const QPointF at(5, 5);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        return QApplication::sendEvent(target, &event) && event.isAccepted();
    };
    // Towards the user: down, the list under the pointer keeps its entry.
    QVERIFY(wheel(combo, -120));
    QCOMPARE(bar->value(), lines * bar->singleStep());
    QCOMPARE(combo->currentIndex(), index);
    // Over the viewport itself it scrolls the same amount again, and an upward notch over the
    // combo scrolls back by one step of lines.
    QVERIFY(wheel(group->viewport(), -120));
    QCOMPARE(bar->value(), 2 * lines * bar->singleStep());
    QVERIFY(wheel(combo, 120));
    QCOMPARE(bar->value(), lines * bar->singleStep());
    // Outside the group the wheel is not taken.
    QVERIFY(!wheel(find(QStringLiteral("Btn_OK")), -120));
    QCOMPARE(bar->value(), lines * bar->singleStep());
}

void TestParGenDialog::panelsFold()
{
    open(222);
    auto *panel = find<CollapsiblePanel>(QStringLiteral("CP_NTP"));
    // The unfolded height is kept so that unfolding later can be checked to restore it exactly.
    const int open = panel->height();
    QVERIFY(open > CollapsiblePanel::HeaderHeight);
    // Clicking the header folds the panel down to its header height and hides its controls.
    QTest::mouseClick(find(QStringLiteral("CP_NTP_Header")), Qt::LeftButton);
    QCOMPARE(panel->height(), CollapsiblePanel::HeaderHeight);
    QVERIFY(!find(QStringLiteral("E_NTP_Server_URL"))->isVisible());
    // A new layout keeps the panel folded.
    edit(QStringLiteral("CB_Ethernet_Eth0_Enable_DHCP=1"));
    QCOMPARE(panel->height(), CollapsiblePanel::HeaderHeight);
    // A second header click unfolds it to exactly its earlier height and shows the controls again.
    QTest::mouseClick(find(QStringLiteral("CP_NTP_Header")), Qt::LeftButton);
    QCOMPARE(panel->height(), open);
    QVERIFY(find(QStringLiteral("E_NTP_Server_URL"))->isVisible());
}

// The position field has no caption of its own: it sits on the row of the
// "Diagnostic" check box, which names it, and not alone under it.
void TestParGenDialog::diagnosticFieldBesideItsCheckBox()
{
    open(222);
    // The right page is turned to first so both widgets report as visible.
    showTabOf(QStringLiteral("E_HTTP_REST_Client_Diagnostic"));
    QWidget *box = find(QStringLiteral("CB_HTTP_REST_Client_Diagnostic"));
    QWidget *field = find(QStringLiteral("E_HTTP_REST_Client_Diagnostic"));
    QVERIFY(box->isVisible() && field->isVisible());
    // Same top edge and the box ending left of the field means the field sits on the box's row, to
    // its right.
    QCOMPARE(field->y(), box->y());
    QVERIFY(box->geometry().right() < field->x());
}

void TestParGenDialog::screenshots_data()
{
    // Each row names the type, the product code to save first, and the file name part for its
    // pictures.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("222") << 222 << "GW222-R58-E-VPN-V3"
                         << "222";
    QTest::newRow("9 IP") << 9 << "GW009-IP-R58-V3"
                          << "9_ip";
    QTest::newRow("9 MSTP") << 9 << "GW009-MSTP-V3"
                            << "9_mstp";
    QTest::newRow("0") << 0 << ""
                       << "0";
    QTest::newRow("103") << 103 << "GW103-R58-VPN-V3"
                         << "103";
}

// Pictures of both pages for a look by eye, written only when asked for.
void TestParGenDialog::screenshots()
{
    // Pictures are written only into the folder this environment variable names. Without it the
    // row is skipped, so a normal run writes nothing.
    const QString folder = qEnvironmentVariable("VELMOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VELMOR_SCREENSHOT_DIR not set");
    QFETCH(int, type);
    QFETCH(QString, code);
    QFETCH(QString, name);
    // Opened without waiting for activation, since a display with no window manager may never
    // activate it. Exposure is enough for grab().
    open(type, code, false);
    const char *tabs[2] = {"general", "field"};
    for (int tab = 0; tab < 2; ++tab) {
        find<QTabBar>(QStringLiteral("CT_BusSelection"))->setCurrentIndex(tab);
        // A short wait lets the page switch and any relayout finish before the picture is taken.
        QTest::qWait(50);
        // Each file is named pargen_<name>_<page>.png. For example, row "9 IP" on page 0 gives
        // pargen_9_ip_general.png.
        QVERIFY(m_dialog->grab().save(
            QStringLiteral("%1/pargen_%2_%3.png").arg(folder, name, QLatin1String(tabs[tab]))));
        // The whole column as well, scrolled parts included.
        const char *groups[2] = {"CPG_General", "CPG_Field_Protocol"};
        // Grabbing the scroll area's inner widget renders the whole column, including the parts
        // scrolled out of view, into a second file with a "_column" suffix.
        QVERIFY(find<QScrollArea>(groups[tab])
                    ->widget()
                    ->grab()
                    .save(QStringLiteral("%1/pargen_%2_%3_column.png")
                              .arg(folder, name, QLatin1String(tabs[tab]))));
    }
}

// Builds the QApplication the widgets need and runs every private slot, each _data slot first for
// its test.
QTEST_MAIN(TestParGenDialog)
#include "test_par_gen_dialog_gui.moc"
