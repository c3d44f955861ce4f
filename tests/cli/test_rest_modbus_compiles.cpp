/*
 * Builds random Modbus TCP master and HTTP REST server tables from pools of good and bad cell
 * texts and saves each with the editor-side save function. Whenever the editor check reports
 * nothing, it loads the table with the device-side reader and compares it field by field. Fixed
 * seeds make every run produce the same tables. A third test checks that DecimalNumber::parse and
 * BankRowReader::optional give the same value for a list of edge-case texts, in both narrow and
 * wide modes.
 */
#include "bank2_modbus.h"
#include "bank_row_reader.h"
#include "compile_session.h"
#include "decimal_number.h"
#include "http_rest_server.h"
#include "http_rest_server_checks.h"
#include "http_server_json.h"
#include "language_table.h"
#include "modbus_tcp_master.h"
#include "modbus_tcp_master_checks.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// What the editors' OK accepts, the device compiler compiles: random tables
// mixing good and bad values; every one the check passes must compile, with
// one compiled request or rule per enabled row, in table order.
class TestRestModbusCompiles : public QObject
{
    Q_OBJECT
private slots:
    void acceptedModbusTablesCompile();
    void acceptedServerRulesCompile();
    void decimalParseIsTheCompilers_data();
    void decimalParseIsTheCompilers();
};

namespace {
// This is the number of random tables per test. The final check requires at least 20 of them to be
// accepted.
constexpr int Rounds = 200;

// These are the texts a cell may take: good ones the check should accept, bad ones it should
// refuse.
struct Pool {
    QStringList good;
    QStringList bad;
};

// A good value most of the time, so that enough tables pass.
QString pick(QRandomGenerator &random, const Pool &pool)
{
    // bounded(100) gives 0 to 99, so values 0 to 95 (96 in 100) pick from good. A pool with no bad
    // texts always picks good.
    const QStringList &from = random.bounded(100) < 96 || pool.bad.isEmpty() ? pool.good : pool.bad;
    return from.at(random.bounded(int(from.size())));
}

// Builds one row. Write rows draw only write-capable types and also fill the two write-only flags.
TModbusRequest randomRequest(QRandomGenerator &random, bool write)
{
    // Lower-case and padded Y count as enabled; "yes" and an empty cell are in the bad pool.
    const Pool enable{{"Y", "y", " Y "}, {"N", "", "yes"}};
    const Pool ip{{"127.0.0.1", " 127.0.0.2 ", "127 . 0 .0. 9", "+127.0.0.3"},
                  {"127.0.0", "300.1.1.1", "1.2.3.4.5", "a.b.c.d"}};
    const Pool port{{"502", "0", "65535", " 80 ", "+7"}, {"65536", "-1", "", "x"}};
    const Pool slave{{"1", "247", "12"}, {"0", "248", ""}};
    const Pool type =
        write ? Pool{{"Coil Status", "Holding Register", "COIL STATUS", "holding register"},
                     {"Input Status", " Coil Status", "", "Foo"}}
              : Pool{{"Coil Status", "Input Status", "Holding Register", "Input Register",
                      "INPUT STATUS"},
                     {" Coil Status", "", "Foo"}};
    const Pool address{{"0", "65535", "100"}, {"65536", "", "-1"}};
    const Pool nPoint{{"1", "8", "100", "123"},
                      {"0", "124", "125", "126", "1968", "2000", "2001", ""}};
    const Pool pollTime{{"1", "1000", "100000000"}, {"0", "100000001", "", "-5"}};
    const Pool maxError{{"0", "5", "100000000"}, {"100000001", ""}};
    // Good positions run up to 1499, which matches the 1500-byte bound checked in compareRequest.
    const Pool position{{"0", "1", "700", "1499"}, {"1500", "", "x"}};
    const Pool bit{{"0", "3", "7"}, {"", "8", "x"}};
    const Pool flag{{"Y", "N", "", "y"}, {}};
    TModbusRequest r;
    r.fEnable = pick(random, enable);
    r.fIpAddress = pick(random, ip);
    r.fPort = pick(random, port);
    r.fSlaveId = pick(random, slave);
    r.fType = pick(random, type);
    r.fAddress = pick(random, address);
    r.fNPoint = pick(random, nPoint);
    // A quarter of write rows get poll time "0", a value the read-row pool treats as bad.
    r.fPollTime = write && random.bounded(4) == 0 ? QStringLiteral("0") : pick(random, pollTime);
    r.fMaxError = pick(random, maxError);
    r.fPosition = pick(random, position);
    r.fBit = pick(random, bit);
    r.fSwap = pick(random, flag);
    r.fSwapWord = pick(random, flag);
    if (write) {
        r.fOnChange = pick(random, flag);
        r.fOnCMD = pick(random, flag);
    }
    return r;
}

// The request the compiler must have made of an accepted row.
void compareRequest(const TModbus_Request &q, const TModbusRequest &r, bool write)
{
    const auto value = [](const QString &text) { return DecimalNumber::parse(text).value_or(-1); };
    QCOMPARE(qint64(q.Port), value(r.fPort));
    QCOMPARE(qint64(q.SlaveId), value(r.fSlaveId));
    QCOMPARE(qint64(q.Address), value(r.fAddress));
    QCOMPARE(qint64(q.NPoint), value(r.fNPoint));
    QCOMPARE(qint64(q.PollTime), value(r.fPollTime));
    QCOMPARE(qint64(q.Position), value(r.fPosition));
    QVERIFY2(q.Function != 0, qPrintable(r.fType));
    // Modbus functions 1, 2, 5 and 15 address single bits. Functions 3, 4, 6 and 16 address 16-bit
    // registers.
    const bool bits = q.Function == 1 || q.Function == 2 || q.Function == 5 || q.Function == 15;
    // Bits round up to whole bytes, for example 100 points give 13 bytes. Registers take 2 bytes
    // each, so 123 points give 246 bytes.
    QCOMPARE(int(q.DataLength), int(bits ? (q.NPoint + 7) / 8 : 2 * q.NPoint));
    // Write functions appear exactly for write rows.
    QCOMPARE(q.Function == 5 || q.Function == 6 || q.Function == 15 || q.Function == 16, write);
    // The last byte stays inside the internal array.
    const qint64 last =
        bits ? q.Position + (q.NPoint + q.StartBit - 1) / 8 : q.Position + q.NPoint * 2 - 1;
    QVERIFY(last < 1500);
    QVERIFY(!bits || q.StartBit <= 7);
}
} // namespace

void TestRestModbusCompiles::acceptedModbusTablesCompile()
{
    QRandomGenerator random(20261213);
    LanguageTable language;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ModbusTCPM_SetAccess.xml"));
    int accepted = 0;
    for (int round = 0; round < Rounds; ++round) {
        ModbusTcpMasterConfig config;
        // Up to three draws land on the 8 read slots. A slot drawn twice is overwritten, so there
        // may be fewer rows than draws.
        for (int n = random.bounded(1, 4); n > 0; --n)
            config.read[random.bounded(8)] = randomRequest(random, false);
        for (int n = random.bounded(1, 4); n > 0; --n)
            config.write[random.bounded(8)] = randomRequest(random, true);
        QVERIFY(Save_ModbusTCPM_SetAccess(config, path));
        // Tables the editor check refuses are skipped. Only accepted tables must compile.
        if (!checkModbusTcpMasterFile(path, language).isEmpty())
            continue;
        ++accepted;
        ModbusRequestTable table;
        QString error;
        QVERIFY2(table.Load_Modbus_Requests(path, &error), qPrintable(error));
        // One request per enabled row, read rows first, in table order.
        QList<QPair<TModbusRequest, bool>> expected;
        // Blank or disabled rows produce no request.
        for (const TModbusRequest &r : config.read)
            if (!r.isBlank() && r.isEnabled())
                expected.append({r, false});
        for (const TModbusRequest &r : config.write)
            if (!r.isBlank() && r.isEnabled())
                expected.append({r, true});
        QCOMPARE(table.count(), int(expected.size()));
        for (int i = 0; i < expected.size(); ++i)
            compareRequest(table.requests()[i], expected[i].first, expected[i].second);
        // QCOMPARE inside compareRequest only returns from that helper, so the loop stops here
        // after the first failing table.
        if (QTest::currentTestFailed())
            return;
    }
    // Enough tables passed for the property to mean something.
    QVERIFY2(accepted >= 20, qPrintable(QString::number(accepted)));
}

void TestRestModbusCompiles::acceptedServerRulesCompile()
{
    QRandomGenerator random(1213);
    LanguageTable language;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HTTP_REST_Server.xml"));
    // Good endpoints use letters, digits, the listed punctuation and "/". Bad ones hold a space, a
    // leading space, "?", a backslash, a non-ASCII letter, or only spaces.
    const Pool endpoint{{"api/x", "a-b_c~1", "$%&'()*+,;=@:!", "/", "v1/data.json"},
                        {"a b", " api", "api?", "\\x", QString::fromUtf8("caf\u00e9"), "   "}};
    const Pool method{{"GET", "POST"}, {"", " "}};
    const Pool enable{{"Y", "N"}, {" Y", "y"}};
    // Templates and mnemonics have no bad texts. They include markup, entities, CR LF and a tab,
    // which must survive saving and reading.
    const Pool text{{"", "$VALUE$", "<a href=\"x\">&amp;</a>", "line\r\nnext\ttab"}, {}};
    int accepted = 0;
    for (int round = 0; round < Rounds; ++round) {
        HttpRestServerRules rules;
        for (int n = random.bounded(1, 6); n > 0; --n) {
            // Up to five draws go into a 10-row table, with repeats overwriting earlier draws.
            TServerRule &r = rules.table[random.bounded(10)];
            r.fEnable = pick(random, enable);
            r.fEndpoint = pick(random, endpoint);
            r.fMethod = pick(random, method);
            r.fTemplate = pick(random, text);
            r.fMnemonic = pick(random, text);
        }
        QVERIFY(Save_HTTP_REST_Server(rules, path));
        if (!checkHttpRestServerFile(path, language).isEmpty())
            continue;
        ++accepted;
        QList<THTTP_Rule> compiled;
        // The reader reports failure by throwing ProjectReadError, and its message becomes the
        // test failure.
        try {
            compiled = Read_HTTP_Server_Rules(path);
        } catch (const ProjectReadError &e) {
            QFAIL(qPrintable(e.message));
        }
        QList<TServerRule> expected;
        // Only an enable of exactly "Y" compiles, because " Y" and "y" are in the bad pool.
        for (const TServerRule &r : rules.table)
            if (!r.isBlank() && r.fEnable == QLatin1String("Y"))
                expected.append(r);
        QCOMPARE(compiled.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(compiled[i].Endpoint, expected[i].fEndpoint);
            QCOMPARE(compiled[i].Method, expected[i].fMethod);
            QCOMPARE(compiled[i].Templeate, expected[i].fTemplate);
            // Every character of a compiled endpoint must also pass isEndpointCharacter.
            for (const QChar c : compiled[i].Endpoint)
                QVERIFY(isEndpointCharacter(c));
        }
    }
    QVERIFY2(accepted >= 20, qPrintable(QString::number(accepted)));
}

void TestRestModbusCompiles::decimalParseIsTheCompilers_data()
{
    QTest::addColumn<QString>("text");
    // The texts cover signs, blanks, exponents, hex, trailing letters, the 32-bit and 64-bit
    // limits, and a non-ASCII text.
    for (const char *t : {"0", " 12 ", "+7", "-3", "", " ", "+", "1e3", "0x10", "12a", "2147483647",
                          "2147483648", "-2147483649", "9223372036854775807", "\xd9\xa3"})
        QTest::newRow(t) << QString::fromUtf8(t);
}

void TestRestModbusCompiles::decimalParseIsTheCompilers()
{
    QFETCH(QString, text);
    // Each text is tried in both narrow and wide modes.
    for (bool wide : {false, true}) {
        QDomDocument doc;
        QDomElement row = doc.createElement(QStringLiteral("row"));
        row.setAttribute(QStringLiteral("N"), text);
        BankRowReader reader(row, QStringLiteral("f"), QStringLiteral("l"), 1);
        const std::optional<qint64> editor = DecimalNumber::parse(text, wide);
        // Where parse rejects the text, the reader must return its default of -99. Otherwise both
        // must return the same value.
        QCOMPARE(reader.optional("N", -99, wide), editor.value_or(-99));
    }
}

QTEST_MAIN(TestRestModbusCompiles)
#include "test_rest_modbus_compiles.moc"
