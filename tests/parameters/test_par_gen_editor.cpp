/*
 * Qt test cases for ParGenEditor, each run against a new temporary project folder. init builds a
 * type 222 AppContext with a message recorder and derives the project's file paths. Each test
 * creates an editor over that context and calls load before set or accept. It then checks the
 * editor's values, the ParGen.xml on disk and the messages that were recorded.
 */
#include "app_context.h"
#include "par_gen_editor.h"
#include "par_gen_keys.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

class TestParGenEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void showNewProjectThenSave();
    void refusedValuesAreNotWritten();
    void cancelDiscardsEdits();
    void relayoutOnlyForItsKeys();
    void unreadableFileOpensWithNewValues();
    void certificateButtons();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    RecordingMessages m_messages;
    QScopedPointer<AppContext> m_ctx;
};

// QtTest calls init before every slot. Resetting the scoped pointers deletes the previous
// QTemporaryDir, which removes its folder, so no test sees another's files.
void TestParGenEditor::init()
{
    m_dir.reset(new QTemporaryDir);
    m_messages.shown.clear();
    m_messages.answers.clear();
    m_ctx.reset(new AppContext(222, m_messages));
    m_ctx->workspace.Path_Project = m_dir->filePath("Demo");
    QVERIFY(QDir().mkpath(m_ctx->workspace.Path_Project));
    // Set_Files runs only after Path_Project is assigned; the check below confirms File_ParGen is
    // derived inside that folder.
    m_ctx->workspace.Set_Files();
    QVERIFY(m_ctx->workspace.File_ParGen.endsWith("/ParGen.xml"));
}

void TestParGenEditor::showNewProjectThenSave()
{
    ParGenEditor editor(*m_ctx);
    // An empty string means success: with no file present, the editor holds newProject(222) values
    // and reports no change.
    QCOMPARE(editor.load(), QString());
    QCOMPARE(editor.values(), ParGenValues::newProject(222));
    QVERIFY(!editor.isChanged());
    // set returns an Edit listing the changed keys and whether the layout was rebuilt; this NTP
    // key does not trigger a rebuild.
    const ParGenEditor::Edit e = editor.set(ParGenKey::NTP_Server_URL, "127.0.0.1");
    QCOMPARE(e.changed, QStringList{"NTP_Server_URL"});
    QVERIFY(!e.relaidOut);
    QVERIFY(editor.isChanged());
    // accept writes the file and clears the changed state; the second editor below reads the file
    // back to prove the round trip.
    QVERIFY(editor.accept());
    QVERIFY(!editor.isChanged());
    QVERIFY(m_messages.shown.isEmpty());
    QVERIFY(TestSupport::readAll(m_ctx->workspace.File_ParGen)
                .contains("<NTP_Server_URL>127.0.0.1</NTP_Server_URL>"));
    ParGenEditor again(*m_ctx);
    QCOMPARE(again.load(), QString());
    QCOMPARE(again.values(), editor.values());
}

void TestParGenEditor::refusedValuesAreNotWritten()
{
    ParGenEditor editor(*m_ctx);
    editor.load();
    // 1439 is one past the 1438 limit named in the message, so accept fails. lastCheck reports
    // entry 762 and the offending control, one error is shown, nothing is written and the edit
    // stays pending.
    editor.set("PROFINET_NB_IN", "1439");
    QVERIFY(!editor.accept());
    QCOMPARE(editor.lastCheck().entry, 762);
    QCOMPARE(editor.lastCheck().control, QString("E_PROFINET_NByte_In"));
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown[0].icon, MessageSink::Icon::Error);
    QCOMPARE(m_messages.last(),
             QString("Error PROFINET!! Number Bytes Input must be between 0 and 1438"));
    QVERIFY(!QFileInfo::exists(m_ctx->workspace.File_ParGen));
    QVERIFY(editor.isChanged());
}

void TestParGenEditor::cancelDiscardsEdits()
{
    ParGenEditor editor(*m_ctx);
    editor.load();
    QVERIFY(editor.accept());
    editor.set(ParGenKey::VPN_Enable, "1");
    // Cancel writes nothing; the next showing reloads the file.
    editor.load();
    QVERIFY(!editor.values().flag(ParGenKey::VPN_Enable));
    QVERIFY(!editor.isChanged());
}

void TestParGenEditor::relayoutOnlyForItsKeys()
{
    ParGenEditor editor(*m_ctx);
    editor.load();
    // The lambda looks the control up each time, so it reflects the pages as they are after each
    // later step.
    const auto ipEnabled = [&] {
        return ParGenLayout::findControl(editor.pages(), "E_PROFINET_IP1")->enabled;
    };
    QVERIFY(ipEnabled());
    // Cable DHCP disables the PROFINET address at the next layout only.
    QVERIFY(!editor.set(ParGenKey::Eth_Conn_DHCP_Cable, "1").relaidOut);
    QVERIFY(ipEnabled());
    editor.relayout();
    QVERIFY(!ipEnabled());

    // Changing the product code rebuilds the layout at once, which makes the GSM/GPRS panel
    // visible.
    const ParGenEditor::Edit e = editor.set(ParGenKey::Select_Product_Code, "GW222-R58-E-V3");
    QVERIFY(e.relaidOut);
    QVERIFY(ParGenLayout::findPanel(editor.pages(), "CP_GSM_GPRS")->visible);
    editor.set(ParGenKey::GSM_GPRS_ENABLE_PHYSICAL_SIM, "1");
    const ParGenEditor::Edit sims = editor.set(ParGenKey::GSM_GPRS_ENABLE_E_SIM, "1");
    // Setting the eSIM flag also changes the physical SIM value, so the Edit lists both keys in
    // this order.
    QCOMPARE(sims.changed, (QStringList{"GSM_GPRS_ENABLE_E_SIM", "GSM_GPRS_ENABLE_PHYSICAL_SIM"}));
    // Back to a plain code: the panel hides, the values stay.
    editor.set(ParGenKey::Select_Product_Code, "GW222-V3");
    QVERIFY(!ParGenLayout::findPanel(editor.pages(), "CP_GSM_GPRS")->visible);
    QVERIFY(editor.values().flag(ParGenKey::GSM_GPRS_ENABLE_E_SIM));
}

void TestParGenEditor::unreadableFileOpensWithNewValues()
{
    QVERIFY(TestSupport::writeAll(m_ctx->workspace.File_ParGen, "<Par_Gen><broken>"));
    ParGenEditor editor(*m_ctx);
    // Broken XML makes load return non-empty error text, but the editor still falls back to
    // new-project values, and accept then writes a file that loads cleanly.
    QVERIFY(!editor.load().isEmpty());
    QCOMPARE(editor.values(), ParGenValues::newProject(222));
    QVERIFY(editor.accept());
    QVERIFY(ParGenFile::load(m_ctx->workspace.File_ParGen, 222).ok());
}

void TestParGenEditor::certificateButtons()
{
    // certificateKey maps a button name to the value key it fills; buttons that are not
    // certificate buttons map to an empty string.
    QCOMPARE(ParGenEditor::certificateKey("Btn_MQTT_Broker_CA_Cert"),
             QString("MQTT_Broker_CA_Certificate"));
    QCOMPARE(ParGenEditor::certificateKey("Btn_HTTPREST_TLS_Key"), QString("HTTP_REST_TLS_Key"));
    QCOMPARE(ParGenEditor::certificateKey("Btn_OK"), QString());

    const QString source = m_dir->filePath("outside/broker.crt");
    QVERIFY(TestSupport::writeAll(source, "PEM"));
    // A type 222 project has no MQTT broker keys.
    ParGenEditor client(*m_ctx);
    client.load();
    QVERIFY(!client.pickCertificate("Btn_MQTT_Broker_Client_Cert", source));

    // A type 0 context shares the same workspace, so it uses the same project folder but does have
    // broker keys.
    AppContext broker(0, m_messages);
    broker.workspace = m_ctx->workspace;
    ParGenEditor editor(broker);
    editor.load();
    const QString folder = editor.certificateFolder();
    QVERIFY(QFileInfo(folder).isDir());
    // Picking copies the source into certificateFolder and stores only the file name in the value.
    QVERIFY(editor.pickCertificate("Btn_MQTT_Broker_Client_Cert", source));
    QCOMPARE(editor.values().value("MQTT_Broker_Client_Certificate"), QString("broker.crt"));
    QVERIFY(QFileInfo::exists(folder + "/broker.crt"));
    // Picking it again asks; No leaves the field as it was.
    editor.set("MQTT_Broker_Client_Certificate", "other.crt");
    // The queued No answers the overwrite question that the repeated pick raises.
    m_messages.answers = {MessageSink::Answer::No};
    QVERIFY(!editor.pickCertificate("Btn_MQTT_Broker_Client_Cert", source));
    QCOMPARE(editor.values().value("MQTT_Broker_Client_Certificate"), QString("other.crt"));
    // The folder's own file is taken as it is.
    QVERIFY(editor.pickCertificate("Btn_MQTT_Broker_Client_Cert_Key", folder + "/broker.crt"));
    QCOMPARE(editor.values().value("MQTT_Broker_Client_Key"), QString("broker.crt"));
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object; the moc include is
// needed because Q_OBJECT is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestParGenEditor)
#include "test_par_gen_editor.moc"
