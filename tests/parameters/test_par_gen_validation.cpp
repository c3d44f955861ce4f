/*
 * Runs ParGenValidation::Controllo_Dati over table-driven QtTest rows. Each row starts from the
 * default values of a product type and applies "key=value" changes in order. It then marks which
 * optional PROFINET fields count as shown and compares the returned entry, key, message and
 * control. Each failing row that matches records its entry in g_reached, and everyMessageReached
 * then checks that every entry from allMessageEntries was produced. That check relies on QtTest
 * running slots in declaration order, with checks before it. Further slots cover readNumber's
 * parsing rules and that message texts are taken from the LanguageTable given, including a %d
 * placeholder.
 */
#include "language_table.h"
#include "par_gen.h"
#include "par_gen_validation.h"

#include <QSet>
#include <QtTest>

namespace {

// Entries of every message the checks can give.
QSet<int> allMessageEntries()
{
    // Builds the set from inclusive ranges, e.g. range(489, 524) adds 36 entries, so that
    // everyMessageReached can subtract the entries actually seen.
    QSet<int> s;
    auto range = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            s.insert(i);
    };
    range(489, 524);
    range(546, 558);
    range(749, 768);
    range(776, 789);
    range(811, 824);
    range(842, 866);
    // 868 and 873 lie outside every range and are added singly.
    s.insert(868);
    s.insert(873);
    return s;
}

// Filled by checks() across all its data rows and read only by everyMessageReached, which must
// therefore run after checks.
QSet<int> g_reached;

// Bit flags for the shown column: checks() tests each bit separately, so TunnelPort | Diagnostic
// (3) would enable both fields.
enum Shown { None = 0, TunnelPort = 1, Diagnostic = 2 };

} // namespace

class TestParGenValidation : public QObject
{
    Q_OBJECT
private slots:
    void newProjectsPass_data();
    void newProjectsPass();
    void checks_data();
    void checks();
    void everyMessageReached();
    void numberReading_data();
    void numberReading();
    void languageFileTextsAreUsed();
};

void TestParGenValidation::newProjectsPass_data()
{
    QTest::addColumn<int>("type");
    // Every listed product type must validate clean with its untouched defaults.
    for (int t : {0, 6, 7, 9, 23, 27, 100, 103, 104, 106, 121, 122, 200, 222})
        QTest::addRow("%d", t) << t;
}

void TestParGenValidation::newProjectsPass()
{
    QFETCH(int, type);
    const LanguageTable language;
    // Default values must give ok with entry 0; the message is printed on failure so a broken
    // default shows which check fired.
    const ParGenValidation::Result r =
        ParGenValidation::Controllo_Dati(ParGenValues(type), language);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.entry, 0);
    // The ParGenValues::keyMissing variant of the same type must pass as well.
    QVERIFY(ParGenValidation::Controllo_Dati(ParGenValues::keyMissing(type), language).ok);
}

void TestParGenValidation::checks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("changes"); // "key=value", applied in order
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("entry"); // 0: passes
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message"); // empty: the entry's text as it stands

    // key defaults to empty for passing rows and shown to None, so most rows only name the type,
    // the changes and the expected entry.
    auto row = [](const char *name, int type, const QStringList &changes, int entry,
                  const QString &key = QString(), int shown = None,
                  const QString &message = QString()) {
        // Streams in column order (type, changes, shown, entry, key, message), which differs from
        // the parameter order of row().
        QTest::newRow(name) << type << changes << shown << entry << key << message;
    };
    // Address groups: each part on its own, with its own consecutive entry.
    auto octets = [](const char *what, int type, const QStringList &setup, const QString &prefix,
                     const QString &bad, int firstEntry) {
        // Part i expects firstEntry + i - 1, e.g. eth0 IP with 489 gives IP1 489 up to IP4 492, so
        // the next group, SM, starts at 493.
        for (int i = 1; i <= 4; ++i) {
            const QString key = prefix + QString::number(i);
            QTest::addRow("%s %d", what, i) << type << (setup + QStringList{key + "=" + bad})
                                            << int(None) << firstEntry + i - 1 << key << QString();
        }
    };
    const QString eth0 = "Ethernet_Interfaces_Eth0_";
    const QString eth1 = "Ethernet_Interfaces_Eth1_";
    // Eth1 keys are validated only with this configuration; the rows "eth1 single not tested" and
    // "slave equals unused eth1" show Eth1 values are ignored without it.
    const QStringList separate{"Ethernet_Interfaces_Configuration=Separate Ethernet Interfaces"};

    // 1. Ethernet 0
    octets("eth0 ip", 222, {}, eth0 + "IP", "256", 489);
    octets("eth0 sm", 222, {}, eth0 + "SM", "-1", 493);
    octets("eth0 gat", 222, {eth0 + "En_GAT=1"}, eth0 + "GAT", "x", 497);
    // An empty octet fails like an out-of-range one; gateway and DNS octets are only checked once
    // their En_ flag is set.
    octets("eth0 dns", 222, {eth0 + "En_DNS=1"}, eth0 + "DNS", "", 501);
    // With En_GAT set, changing GAT3 alone to 3 fails the subnet check with 766; the next row
    // shows the same change passes while the gateway is off.
    row("eth0 subnet", 222, {eth0 + "En_GAT=1", eth0 + "GAT3=3"}, 766, eth0 + "GAT3");
    row("eth0 other subnet, no gateway", 222, {eth0 + "GAT3=3"}, 0);
    row("eth0 gateway unchecked not tested", 222, {eth0 + "GAT1=999", eth0 + "DNS1=999"}, 0);
    // DHCP on with an empty host name gives 505 even though GAT1 is also invalid, so the host name
    // is checked before the gateway octets.
    row("eth0 dhcp empty host before gateway", 222,
        {eth0 + "En_DHCP=1", eth0 + "En_GAT=1", eth0 + "GAT1=999", eth0 + "HostName="}, 505,
        eth0 + "HostName");
    // A host name of only blanks counts as empty.
    row("eth0 dhcp blank host", 222, {eth0 + "En_DHCP=1", eth0 + "HostName=  "}, 505,
        eth0 + "HostName");
    row("eth0 dhcp off, empty host", 222, {eth0 + "HostName="}, 0);
    // DHCP does not skip the address octets: IP1=300 still yields 489.
    row("eth0 dhcp still tests the address", 222, {eth0 + "En_DHCP=1", eth0 + "IP1=300"}, 489,
        eth0 + "IP1");

    // 2. Ethernet 1
    octets("eth1 ip", 222, separate, eth1 + "IP", "1000", 506);
    octets("eth1 sm", 222, separate, eth1 + "SM", "a", 510);
    octets("eth1 gat", 222, separate + QStringList{eth1 + "En_GAT=1"}, eth1 + "GAT", "256", 514);
    octets("eth1 dns", 222, separate + QStringList{eth1 + "En_DNS=1"}, eth1 + "DNS", "-5", 518);
    // GAT4=1 with SM4 at 255 fails the Eth1 subnet check with 767, the counterpart of Eth0's 766.
    row("eth1 subnet", 222,
        separate + QStringList{eth1 + "En_GAT=1", eth1 + "GAT4=1", eth1 + "SM4=255"}, 767,
        eth1 + "GAT4");
    row("eth1 dhcp empty host", 222,
        separate + QStringList{eth1 + "En_DHCP=1", eth1 + "HostName= "}, 522, eth1 + "HostName");
    row("eth1 single not tested", 222, {eth1 + "IP1=999", eth1 + "SM2=x"}, 0);

    // 3. MQTT broker
    const QString mqtt = "MQTT_Broker_";
    // Text above 65535 and non-numeric text both give 523, while 0 passes.
    row("mqtt port high", 0, {mqtt + "Port=65536"}, 523, mqtt + "Port");
    row("mqtt port not a number", 0, {mqtt + "Port=12a"}, 523, mqtt + "Port");
    row("mqtt port 0", 0, {mqtt + "Port=0"}, 0);
    // Client certificate and key must come together: any combination lacking one of them gives
    // 765. The key reported is the first missing one, Client_Certificate before Client_Key; a
    // blank name counts as empty.
    row("mqtt only ca", 0, {mqtt + "CA_Certificate=ca.pem"}, 765, mqtt + "Client_Certificate");
    row("mqtt cert without key", 0, {mqtt + "Client_Certificate=c.pem"}, 765, mqtt + "Client_Key");
    row("mqtt key and ca", 0, {mqtt + "Client_Key=k.pem", mqtt + "CA_Certificate=ca.pem"}, 765,
        mqtt + "Client_Certificate");
    row("mqtt blank names count as empty", 0,
        {mqtt + "Client_Certificate= ", mqtt + "CA_Certificate=ca.pem"}, 765,
        mqtt + "Client_Certificate");
    row("mqtt cert and key", 0, {mqtt + "Client_Certificate=c.pem", mqtt + "Client_Key=k.pem"}, 0);
    row("mqtt all three", 0,
        {mqtt + "Client_Certificate=c", mqtt + "Client_Key=k", mqtt + "CA_Certificate=a"}, 0);
    // 2000000000 is the largest accepted persistence; one more gives 524.
    row("mqtt persistence", 0, {mqtt + "Client_Persistence=2000000001"}, 524,
        mqtt + "Client_Persistence");
    row("mqtt persistence max", 0, {mqtt + "Client_Persistence=2000000000"}, 0);

    // 4. HTTP/REST server
    const QString rest = "HTTP_REST_";
    // With En_User_Pass set, an empty user name gives 842 and a blank password 843; the TLS files
    // are checked only when Use_Custom_Cert is 1.
    row("rest user", 103, {rest + "En_User_Pass=1", rest + "Password=p"}, 842, rest + "Username");
    row("rest password", 103, {rest + "En_User_Pass=1", rest + "Username=u", rest + "Password= "},
        843, rest + "Password");
    row("rest off not tested", 103, {rest + "Use_Custom_Cert=0"}, 0);
    row("rest cert", 103, {rest + "Use_Custom_Cert=1", rest + "TLS_Key=k"}, 844,
        rest + "TLS_Certificate");
    row("rest key", 103, {rest + "Use_Custom_Cert=1", rest + "TLS_Certificate=c"}, 845,
        rest + "TLS_Key");

    // 5. HTTP/REST client
    const QString client = "HTTP_REST_Client_";
    // The explicit message shows the 0..1438 limit inserted into the entry's text; an empty
    // position fails the same way as 1439.
    row("client diagnostic", 222, {client + "En_Diagnostic=1", client + "Diagnostic=1439"}, 873,
        client + "Diagnostic", None,
        "Error HTTP/REST Client!! Diagnostic Position must be between 0 and 1438");
    row("client diagnostic empty", 222, {client + "En_Diagnostic=1"}, 873, client + "Diagnostic",
        None, "Error HTTP/REST Client!! Diagnostic Position must be between 0 and 1438");
    row("client diagnostic max", 222, {client + "En_Diagnostic=1", client + "Diagnostic=1438"}, 0);
    // With En_Diagnostic off the position is not read, so even non-numeric text passes.
    row("client diagnostic off", 222, {client + "Diagnostic=x"}, 0);

    // 6. Modbus TCP master
    const QString mm = "Modbus_TCP_Master_";
    octets("master ip", 103, {}, mm + "IP", "256", 811);
    octets("master sm", 103, {}, mm + "SM", "256", 815);
    octets("master gat", 103, {mm + "EN_GAT=1"}, mm + "GAT", "256", 819);
    // A gateway with a different first octet passes here, so no subnet entry is expected for the
    // master group.
    row("master gat, other subnet", 103, {mm + "EN_GAT=1", mm + "GAT1=10"}, 0);
    row("master timeout", 103, {mm + "TimeOut=100001"}, 823, mm + "TimeOut");
    row("master cyclic", 103, {mm + "Cyclic=10001"}, 824, mm + "Cyclic");
    // 10000 and 100000 are the inclusive upper bounds of Cyclic and TimeOut.
    row("master cyclic max", 103, {mm + "Cyclic=10000", mm + "TimeOut=100000"}, 0);

    // 7. Modbus TCP slave
    const QString ms = "Modbus_TCP_Slave_";
    octets("slave ip", 7, {}, ms + "IP", "256", 546);
    // Changing only IP3 and IP4 to 2 and 206 makes the slave address collide with Eth0's default;
    // the clash is reported on IP1 with 768.
    row("slave equals eth0", 7, {ms + "IP3=2", ms + "IP4=206"}, 768, ms + "IP1");
    row("slave equals eth1", 7, separate + QStringList{ms + "IP3=2", ms + "IP4=207"}, 768,
        ms + "IP1");
    // Eth1's address only counts when the separate-interfaces configuration is chosen.
    row("slave equals unused eth1", 7, {ms + "IP3=2", ms + "IP4=207"}, 0);
    // The all-255 address is refused with the same entry.
    row("slave equals single broadcast", 7,
        {ms + "IP1=255", ms + "IP2=255", ms + "IP3=255", ms + "IP4=255"}, 768, ms + "IP1");
    // The comparison is on numeric values, so leading zeros and blanks do not hide a match.
    row("slave equals eth0 written differently", 7, {ms + "IP3=002", ms + "IP4= 206"}, 768,
        ms + "IP1");
    octets("slave sm", 7, {}, ms + "SM", "256", 550);
    octets("slave gat", 7, {ms + "EN_GAT=1"}, ms + "GAT", "256", 554);
    // Both 10000 and 65536 give 558, while 65535 passes.
    row("slave port 10000", 7, {ms + "Port=10000"}, 558, ms + "Port");
    row("slave port 65536", 7, {ms + "Port=65536"}, 558, ms + "Port");
    row("slave port 65535", 7, {ms + "Port=65535"}, 0);

    // 8. BACnet slave, BACnet/IP code
    const QString bip = "BACnet_";
    octets("bacnet ip", 9, {}, bip + "IP", "256", 846);
    octets("bacnet sm", 9, {}, bip + "SM", "256", 850);
    octets("bacnet gat", 9, {bip + "EN_GAT=1"}, bip + "GAT", "256", 854);
    // Ports 10000 and 10001 both fail with 858.
    row("bacnet port 10001", 9, {bip + "PORT=10001"}, 858, bip + "PORT");
    row("bacnet port 10000", 9, {bip + "PORT=10000"}, 858, bip + "PORT");
    // An underscore fails with 859, while upper case and an empty name both pass for BACnet.
    row("bacnet name", 9, {bip + "NAME_STA=dev_1"}, 859, bip + "NAME_STA");
    row("bacnet name upper case", 9, {bip + "NAME_STA=Dev1"}, 0);
    row("bacnet name empty", 9, {bip + "NAME_STA="}, 0);
    row("bacnet identifier", 9, {bip + "DEV_IDE=4194304"}, 860, bip + "DEV_IDE");
    // BACnet/IP may share Eth0's address, unlike the Modbus slave and PROFINET device rows.
    row("bacnet ip equals eth0", 9, {bip + "IP3=2", bip + "IP4=206"}, 0);
    // Without the MS/TP product code the serial Ser_ keys are not checked.
    row("bacnet ip skips mstp", 9, {bip + "Ser_ID=128"}, 0);
    // MS/TP code
    const QString mstp = "Select_Product_Code=GW009-MSTP-R58-V3";
    row("mstp name", 9, {mstp, bip + "Ser_NAME_STA=dev 1"}, 861, bip + "Ser_NAME_STA");
    row("mstp mac", 9, {mstp, bip + "Ser_ID=128"}, 862, bip + "Ser_ID");
    row("mstp max master", 9, {mstp, bip + "Ser_Max_Master=0"}, 863, bip + "Ser_Max_Master");
    row("mstp info frames", 9, {mstp, bip + "Ser_Max_Info_Frames=101"}, 864,
        bip + "Ser_Max_Info_Frames");
    row("mstp instance", 9, {mstp, bip + "Ser_DEV_IDE=4194304"}, 865, bip + "Ser_DEV_IDE");
    row("mstp network", 9, {mstp, bip + "Ser_Network=65535"}, 866, bip + "Ser_Network");
    row("mstp skips ip", 9, {mstp, bip + "IP1=999", bip + "PORT=10000"}, 0);
    // Type 106 with its own MS/TP code goes through the same serial checks.
    row("mstp type 106", 106, {"Select_Product_Code=GW106-MSTP-V3", bip + "Ser_ID=-1"}, 862,
        bip + "Ser_ID");

    // 9. PROFINET device
    const QString pn = "PROFINET_";
    octets("profinet ip", 222, {}, pn + "IP", "256", 749);
    // Entry 868, outside the PROFINET ranges, reports the clash with Eth0 on IP1.
    row("profinet equals eth0", 222, {pn + "IP3=2", pn + "IP4=206"}, 868, pn + "IP1");
    octets("profinet sm", 222, {}, pn + "SM", "256", 753);
    octets("profinet gat", 222, {pn + "EN_GAT=1"}, pn + "GAT", "256", 757);
    // PORT is checked only when fields.profinetTunnelPort is set. 0 passes while hidden but fails
    // when shown, as do 34962 and 5000, while 2000 passes.
    row("profinet port hidden", 222, {pn + "PORT=0"}, 0);
    row("profinet port shown 34962", 222, {pn + "PORT=34962"}, 761, pn + "PORT", TunnelPort);
    row("profinet port shown 5000", 222, {pn + "PORT=5000"}, 761, pn + "PORT", TunnelPort);
    row("profinet port shown 0", 222, {pn + "PORT=0"}, 761, pn + "PORT", TunnelPort);
    row("profinet port shown 2000", 222, {pn + "PORT=2000"}, 0, QString(), TunnelPort);
    row("profinet bytes in", 222, {pn + "NB_IN=1439"}, 762, pn + "NB_IN", None,
        "Error PROFINET!! Number Bytes Input must be between 0 and 1438");
    row("profinet bytes out", 23, {pn + "NB_OUT=-1"}, 763, pn + "NB_OUT", None,
        "Error PROFINET!! Number Bytes Output must be between 0 and 1438");
    // With the field shown and enabled and NB_OUT at 100, the accepted range is 0..92: 93 gives
    // 764 and 92 passes.
    row("profinet diagnostic", 222,
        {pn + "ENABLE_DIAGNOSTIC=1", pn + "DIAGNOSTIC_ADDRESS=93", pn + "NB_OUT=100"}, 764,
        pn + "DIAGNOSTIC_ADDRESS", Diagnostic,
        "Error PROFINET!! Diagnosis Address must be between 0 and 92");
    row("profinet diagnostic at limit", 222,
        {pn + "ENABLE_DIAGNOSTIC=1", pn + "DIAGNOSTIC_ADDRESS=92", pn + "NB_OUT=100"}, 0, QString(),
        Diagnostic);
    // The address is ignored unless ENABLE_DIAGNOSTIC is set and the field is shown, even for
    // 5000.
    row("profinet diagnostic unchecked", 222, {pn + "DIAGNOSTIC_ADDRESS=5000"}, 0, QString(),
        Diagnostic);
    row("profinet diagnostic hidden", 222,
        {pn + "ENABLE_DIAGNOSTIC=1", pn + "DIAGNOSTIC_ADDRESS=5000"}, 0);

    // 10. PROFINET master
    const QString pm = "PROFINET_Master_";
    octets("master ip", 27, {}, pm + "IP", "256", 776);
    octets("master sm", 27, {}, pm + "SM", "256", 780);
    octets("master gat", 27, {pm + "EN_GAT=1"}, pm + "GAT", "256", 784);
    // An empty name has its own entry 788, while a blank one gives the character error 789 and is
    // not treated as empty.
    row("station empty", 27, {pm + "NAME_STA="}, 788, pm + "NAME_STA");
    row("station blank", 121, {pm + "NAME_STA= "}, 789, pm + "NAME_STA");
    row("station underscore", 27, {pm + "NAME_STA=plc_1"}, 789, pm + "NAME_STA", None,
        "Error PROFINET Master!! Name of Station must be used only \"0\"..\"9\", \"a\"..\"z\", "
        "\"-\" and \".\" characters");
    row("station upper case", 27, {pm + "NAME_STA=PLC"}, 789, pm + "NAME_STA");
    // Lower-case letters, digits, hyphen and dot are accepted.
    row("station good", 27, {pm + "NAME_STA=plc-1.a"}, 0);

    // The order of the families: Ethernet before the protocol.
    row("first failure wins", 222, {eth0 + "IP1=300", pn + "NB_IN=5000"}, 489, eth0 + "IP1");
}

void TestParGenValidation::checks()
{
    QFETCH(int, type);
    QFETCH(QStringList, changes);
    QFETCH(int, shown);
    QFETCH(int, entry);
    QFETCH(QString, key);
    QFETCH(QString, message);

    ParGenValues v(type);
    for (const QString &c : changes) {
        // Splitting at the first '=' leaves any later '=' in the value; the key must already exist
        // for the type, so a mistyped key fails the row instead of being silently added.
        const int eq = c.indexOf('=');
        QVERIFY2(v.has(c.left(eq)), qPrintable(c));
        v.set(c.left(eq), c.mid(eq + 1));
    }
    ParGenValidation::ShownFields fields;
    // Only the bits named in the shown column enable the optional PROFINET fields.
    fields.profinetTunnelPort = shown & TunnelPort;
    fields.profinetDiagnostic = shown & Diagnostic;
    const LanguageTable language;
    const ParGenValidation::Result r = ParGenValidation::Controllo_Dati(v, language, fields);
    // The entry is compared first, with the returned message in the failure text, since a wrong
    // entry makes the later comparisons meaningless.
    QVERIFY2(r.entry == entry, qPrintable(QString("entry %1: %2").arg(r.entry).arg(r.message)));
    QCOMPARE(r.ok, entry == 0);
    // Passing rows expect an empty key.
    QCOMPARE(r.key, key);
    if (entry == 0)
        return;
    // Recorded only for failing rows, and only after their entry matched.
    g_reached.insert(entry);
    // Without an explicit message the result must equal the table's text for that entry.
    QCOMPARE(r.message, message.isEmpty() ? language.at(entry) : message);
    QVERIFY(!r.message.trimmed().isEmpty());
    // The control must be the one ParGenFields lists for the failing key; find() is dereferenced,
    // so the key must be known there.
    QCOMPARE(r.control, ParGenFields::find(key)->control);
}

void TestParGenValidation::everyMessageReached()
{
    // Expected entries minus those seen, sorted so the failure lists them in order.
    QList<int> missing = (allMessageEntries() - g_reached).values();
    std::sort(missing.begin(), missing.end());
    QString text;
    for (int e : missing)
        text += QString::number(e) + ' ';
    QVERIFY2(missing.isEmpty(), qPrintable("not reached: " + text));
}

void TestParGenValidation::numberReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("blanks around") << " 42 " << 42;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative") << "-7" << -7;
    // readNumber trims surrounding blanks and returns -1 for anything that is not a whole decimal
    // that fits. This includes empty text, inner blanks, decimals, hex and 99999999999; since "-7"
    // reads as -7, text "-1" and failure give the same result.
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("blanks") << "   " << -1;
    QTest::newRow("letters") << "abc" << -1;
    QTest::newRow("trailing letter") << "12a" << -1;
    QTest::newRow("decimal") << "1.5" << -1;
    QTest::newRow("inner blank") << "1 2" << -1;
    QTest::newRow("too large") << "99999999999" << -1;
    QTest::newRow("hex") << "0x10" << -1;
}

void TestParGenValidation::numberReading()
{
    QFETCH(QString, text);
    // QTEST compares against the "number" column by name.
    QTEST(ParGenValidation::readNumber(text), "number");
}

void TestParGenValidation::languageFileTextsAreUsed()
{
    LanguageTable language;
    // Entries replaced in the table are used as given; 523 comes back unchanged for port -3, and
    // %d in 762 is filled with the 1438 limit.
    language.set(523, "Porta MQTT errata");
    language.set(762, "Byte di ingresso tra 0 e %d");
    ParGenValues v(0);
    v.set("MQTT_Broker_Port", "-3");
    QCOMPARE(ParGenValidation::Controllo_Dati(v, language).message, QString("Porta MQTT errata"));
    ParGenValues p(222);
    p.set("PROFINET_NB_IN", "2000");
    QCOMPARE(ParGenValidation::Controllo_Dati(p, language).message,
             QString("Byte di ingresso tra 0 e 1438"));
}

QTEST_APPLESS_MAIN(TestParGenValidation)
#include "test_par_gen_validation.moc"
