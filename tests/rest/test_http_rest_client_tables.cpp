/*
 * Drives the clients table, the rules table, the header/parameter table and HttpRestClientEditor
 * without a display. Each table is wrapped in QAbstractItemModelTester, so a breach of the
 * item-model rules fails the test. Tables are shaped by the setup functions, labelled from a
 * LanguageTable, filled by the Show functions and then read back cell by cell; edits made in the
 * rules table go straight into the shown client's rules. Editor tests cover the 100-client limit,
 * the 512 rule slots that insert and delete shift within, the rule clipboard, and changed(), which
 * compares the records against the last load.
 */
#include "http_rest_client_editor.h"
#include "http_rest_client_tables.h"
#include "language_table.h"
#include "string_table_model.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

namespace Tables = HttpRestClientTables;
using Editor = StringTableModel::Editor;

// The editor's records and the three tables that show them, without a
// display.
class TestHttpRestClientTables : public QObject
{
    Q_OBJECT
private slots:
    void clientsTable();
    void rulesTableShape_data();
    void rulesTableShape();
    void rulesShowAndSaveBack();
    void headerParamsTable_data();
    void headerParamsTable();
    void clientLimitAndEdits();
    void ruleSlotOperations();
    void insertKeepsSlotsBeyondTheShownOnes();
    void copyAndPaste();
    void changedSinceLoad_data();
    void changedSinceLoad();
};

namespace {
// Builds a Write/POST rule whose template wraps $VALUE$ in JSON. Fields not set here keep TRule's
// defaults.
TRule rule(const QString &path)
{
    TRule r;
    r.FReadOpt = QStringLiteral("Write");
    r.FMethod = QStringLiteral("POST");
    r.FPath = path;
    r.FTimeOut = QStringLiteral("5");
    r.FTemplate = QStringLiteral("{\"v\":$VALUE$}");
    return r;
}

// Sets only the URL. The rest of ClientSettings keeps its defaults, which the limit test shows
// give an enabled client.
ClientSettings settings(const QString &url)
{
    ClientSettings s;
    s.url = url;
    return s;
}
} // namespace

void TestHttpRestClientTables::clientsTable()
{
    StringTableModel table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    LanguageTable t;
    Tables::setupClientsTable(table);
    Tables::setClientsTexts(table, t);
    // Row 0 is the header row. Data rows start at 1, and column 0 holds the row number.
    QCOMPARE(table.rowCells(0, 0),
             (QStringList{"N", "Enable", "URL", "TLS", "Server Certificate", "Client Certificate",
                          "Client Key", "Client Key Password", "Mnemonic"}));
    QCOMPARE(table.headerTip(1), t.at(3145));
    QCOMPARE(table.headerTip(8), t.at(3152));
    // No client: one empty row that cannot be switched on.
    QCOMPARE(table.rows(), 2);
    QCOMPARE(table.rowCells(1, 0), (QStringList{"1", "N", "", "N", "", "", "", "", ""}));
    QVERIFY(table.isReadOnly(1, Tables::ClientEnable));

    TClient a;
    a.FEnable = true;
    a.FURL = QStringLiteral("https://a.example.com");
    a.FEnableTLS = true;
    a.FServerCert = QStringLiteral("ca.pem");
    a.FClientCert = QStringLiteral("c.pem");
    a.FClientKey = QStringLiteral("k.pem");
    a.FClientKeyPass = QStringLiteral("pw");
    a.FMnemonic = QStringLiteral("A");
    TClient b;
    b.FURL = QStringLiteral("b.example.com");
    // b is left disabled, so its row shows N for both Enable and TLS.
    Tables::ShowClientsTable(table, {a, b});
    QCOMPARE(table.rows(), 3);
    QCOMPARE(table.rowCells(1, 0), (QStringList{"1", "Y", "https://a.example.com", "Y", "ca.pem",
                                                "c.pem", "k.pem", "pw", "A"}));
    QCOMPARE(table.rowCells(2, 0),
             (QStringList{"2", "N", "b.example.com", "N", "", "", "", "", ""}));
    // In a filled row only Enable can be edited. Every column from URL to the end is read-only.
    QVERIFY(!table.isReadOnly(1, Tables::ClientEnable));
    for (int c = Tables::ClientURL; c < Tables::ClientColumns; ++c)
        QVERIFY(table.isReadOnly(1, c));
    QVERIFY(table.isCheckBox(2, Tables::ClientEnable));

    // An empty list drops back to the single placeholder row, so the table has 2 rows counting the
    // header.
    Tables::ShowClientsTable(table, {});
    QCOMPARE(table.rows(), 2);
    QCOMPARE(table.rowCells(1, 0), (QStringList{"1", "N", "", "N", "", "", "", "", ""}));
}

void TestHttpRestClientTables::rulesTableShape_data()
{
    QTest::addColumn<int>("productType");
    QTest::addColumn<bool>("onCommandHidden");
    QTest::newRow("222 hides OnCMD") << 222 << true;
    QTest::newRow("221 shows it") << 221 << false;
    QTest::newRow("MQTT family shows it") << 3 << false;
}

void TestHttpRestClientTables::rulesTableShape()
{
    QFETCH(int, productType);
    QFETCH(bool, onCommandHidden);
    // rows() counts the header row too, so the 512 data rows, one per shown rule slot, give 513.
    Tables::RulesTableModel table(Tables::RuleRows - 1, Tables::RuleColumns);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    LanguageTable t;
    Tables::setupRulesTable(table, productType);
    Tables::setRulesTexts(table, t);
    QCOMPARE(table.rows(), 513);
    QCOMPARE(table.columns(), 14);
    // Only the OnCMD column depends on the product type. 222 hides it, while 221 and 3 show it.
    QCOMPARE(table.isColumnHidden(Tables::RuleOnCommand), onCommandHidden);
    QCOMPARE(table.rowCells(0, 0),
             (QStringList{"N", "Enable", "Read/Write", "Method", "Path", "Headers", "Parameters",
                          "Timeout (s)", "OnChange", "OnCMD", "OnTimer", "Time", "Template",
                          "Mnemonic"}));
    // The rule tips follow on from id 3152, the id behind the clients table's last column, so
    // column 1 gets 3153 and column 13 gets 3165.
    for (int c = 1; c < 14; ++c)
        QCOMPARE(table.headerTip(c), t.at(3152 + c));
    // Cleared rows.
    for (int row : {1, 256, 512})
        QCOMPARE(table.rowCells(row, 0), (QStringList{QString::number(row), "Y", "", "", "", "", "",
                                                      "", "N", "N", "N", "", "", ""}));
    for (int c : {1, 8, 9, 10})
        QVERIFY(table.isCheckBox(1, c));
    QCOMPARE(table.editorAt(1, 2), Editor::List);
    QCOMPARE(table.listAt(1, 2), (QStringList{"Read", "Write"}));
    QCOMPARE(table.editorAt(1, 3), Editor::List);
    QCOMPARE(table.listAt(1, 3), (QStringList{"GET", "POST"}));
    QCOMPARE(table.editorAt(1, 12), Editor::TextWithList);
    QCOMPARE(table.listAt(1, 12), (QStringList{"$VALUE$"}));
    // Headers and Parameters only show a summary of the lists, so their cells cannot be typed
    // into.
    QVERIFY(table.isReadOnly(1, 5));
    QVERIFY(table.isReadOnly(1, 6));
    for (int c : {4, 7, 11, 13})
        QCOMPARE(table.editorAt(1, c), Editor::Text);
}

void TestHttpRestClientTables::rulesShowAndSaveBack()
{
    Tables::RulesTableModel table(Tables::RuleRows - 1, Tables::RuleColumns);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Tables::setupRulesTable(table, 222);
    TClient client;
    TRule r = rule(QStringLiteral("/api"));
    r.FEnable = false;
    r.FOnCommand = true; // hidden column, still carried through
    r.FOnTimer = true;
    r.FTime = QStringLiteral("250");
    r.FMnemonic = QStringLiteral("m");
    r.Headers_List = {{true, QStringLiteral("Accept"), QStringLiteral("x"), QString()}};
    r.Parameters_List = {{false, QStringLiteral("id"), QStringLiteral("7"), QStringLiteral("d")}};
    // Slot 511 appears in table row 512 because row 0 is the header.
    client.Rules_List[511] = r;
    // The appended rule sits at index 512, past the 512 data rows, so the table never shows it and
    // must leave it alone.
    client.Rules_List.append(rule(QStringLiteral("/beyond"))); // slot 513, never shown
    Tables::ShowRulesTable(table, &client);
    // Each list shows as {[En=…, Key=…, Value=…]}, without the mnemonic. OnCMD still reads Y
    // although its column is hidden.
    QCOMPARE(table.rowCells(512, 0),
             (QStringList{"512", "N", "Write", "POST", "/api", "{[En=1, Key=Accept, Value=x]}",
                          "{[En=0, Key=id, Value=7]}", "5", "N", "Y", "Y", "250", "{\"v\":$VALUE$}",
                          "m"}));
    // Slot 0 is a default TRule, whose enabled flag shows as Y.
    QCOMPARE(table.cell(1, 1), QStringLiteral("Y"));

    // Edit the table as a user would: each edit is in the client's rule at
    // once, without any save-back step.
    QVERIFY(
        table.setData(table.indexOf(1, Tables::RulePath), QStringLiteral("/new"), Qt::EditRole));
    // setData and setCell both write through to the rule, whether the value is text or a check
    // state.
    table.setCell(1, Tables::RuleReadWrite, QStringLiteral("Read"));
    QVERIFY(table.setData(table.indexOf(1, Tables::RuleOnChange), Qt::Checked, Qt::CheckStateRole));
    // Typing over the Headers summary must not touch Headers_List. The comparison with r below
    // proves the list is unchanged.
    table.setCell(512, Tables::RuleHeaders, QStringLiteral("typed over"));
    QCOMPARE(client.Rules_List[0].FPath, QStringLiteral("/new"));
    QCOMPARE(client.Rules_List[0].FReadOpt, QStringLiteral("Read"));
    QVERIFY(client.Rules_List[0].FOnChange);
    QVERIFY(client.Rules_List[0].FEnable);
    QCOMPARE(client.Rules_List[511], r); // lists never read back from the table
    QCOMPARE(client.Rules_List.size(), 513);
    QCOMPARE(client.Rules_List[512].FPath, QStringLiteral("/beyond"));

    // No client: cleared rows.
    Tables::ShowRulesTable(table, nullptr);
    QCOMPARE(table.cell(512, Tables::RulePath), QString());
    QCOMPARE(table.cell(512, Tables::RuleOnCommand), QStringLiteral("N"));
}

void TestHttpRestClientTables::headerParamsTable_data()
{
    QTest::addColumn<bool>("headers");
    QTest::addColumn<int>("firstTip");
    QTest::newRow("headers") << true << 3013;
    QTest::newRow("parameters") << false << 3017;
}

void TestHttpRestClientTables::headerParamsTable()
{
    QFETCH(bool, headers);
    QFETCH(int, firstTip);
    StringTableModel table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    LanguageTable t;
    Tables::setupHeaderParamsTable(table);
    Tables::setHeaderParamsMode(table, t, !headers); // the mode switches both ways
    Tables::setHeaderParamsMode(table, t, headers);
    QCOMPARE(table.rows(), 513);
    QCOMPARE(table.rowCells(0, 0), (QStringList{"N", "Enable", "Key", "Value", "Mnemonic"}));
    // The four tips are consecutive ids from firstTip: 3013 to 3016 for headers, 3017 to 3020 for
    // parameters.
    for (int c = 1; c <= 4; ++c)
        QCOMPARE(table.headerTip(c), t.at(firstTip + c - 1));
    if (headers) {
        // Only header keys offer a list of common names; parameter keys are plain text.
        QCOMPARE(table.editorAt(1, Tables::HpKey), Editor::TextWithList);
        QCOMPARE(table.listAt(1, Tables::HpKey),
                 (QStringList{"Content-Type", "Content-Length", "Host", "User-Agent", "Accept",
                              "Accept-Encoding", "Connection"}));
    } else {
        QCOMPARE(table.editorAt(1, Tables::HpKey), Editor::Text);
    }
    QVERIFY(table.isCheckBox(1, Tables::HpEnable));

    Tables::showHeaderParams(table, {{false, "Host", "plant", "h"}, {true, "Accept", "x", ""}});
    QCOMPARE(table.rowCells(1, 0), (QStringList{"1", "N", "Host", "plant", "h"}));
    QCOMPARE(table.rowCells(2, 0), (QStringList{"2", "Y", "Accept", "x", ""}));
    // Rows past the shown items show the defaults: enabled, with empty Key, Value and Mnemonic.
    QCOMPARE(table.rowCells(3, 0), (QStringList{"3", "Y", "", "", ""}));
    table.setCell(3, Tables::HpKey, QStringLiteral("User-Agent"));
    table.setCell(3, Tables::HpValue, QStringLiteral("gw"));
    // Row 5 is filled while row 4 stays empty, leaving a gap.
    table.setCell(5, Tables::HpKey, QStringLiteral("after the gap"));
    const QList<HeaderParamRow> rows = Tables::headerParamRows(table);
    // headerParamRows returns all 512 data rows, filled or not.
    QCOMPARE(rows.size(), 512);
    const QList<THeaderParam> rebuilt = headerParamsFromRows(rows);
    // The rebuilt list ends with the entry from row 3. The key typed into row 5, after the empty
    // row 4, is not in it.
    QCOMPARE(rebuilt, (QList<THeaderParam>{{false, "Host", "plant", "h"},
                                           {true, "Accept", "x", ""},
                                           {true, "User-Agent", "gw", ""}}));
    Tables::Erase_Table(table);
    // Erase_Table puts every row back to the defaults it had before showing.
    QCOMPARE(table.rowCells(1, 0), (QStringList{"1", "Y", "", "", ""}));
}

void TestHttpRestClientTables::clientLimitAndEdits()
{
    HttpRestClientEditor editor;
    // addClient returns the new index, 0 to 99. After the hundredth client it refuses and returns
    // -1.
    for (int i = 0; i < 100; ++i)
        QCOMPARE(editor.addClient(settings(QStringLiteral("c%1.example.com").arg(i))), i);
    QVERIFY(!editor.canAddClient());
    QCOMPARE(editor.addClient(settings(QStringLiteral("x.example.com"))), -1);
    QCOMPARE(editor.clientCount(), 100);
    // A new client starts with the 512 shown rule slots.
    QCOMPARE(editor.client(99)->Rules_List.size(), 512);
    QVERIFY(editor.client(99)->FEnable); // the add dialog proposes enabled

    editor.client(1)->Rules_List[3] = rule(QStringLiteral("/kept"));
    ClientSettings changed = ClientSettings::of(*editor.client(1));
    changed.url = QStringLiteral("changed.example.com");
    changed.enable = false;
    // modifyClient replaces the client's settings only. The rule set in slot 3 survives the
    // change.
    QVERIFY(editor.modifyClient(1, changed));
    QCOMPARE(editor.client(1)->FURL, QStringLiteral("changed.example.com"));
    QCOMPARE(editor.client(1)->Rules_List[3].FPath, QStringLiteral("/kept"));
    editor.setClientEnabled(1, true);
    QVERIFY(editor.client(1)->FEnable);

    // Deleting shifts later clients down, so the old client 1 becomes client 0. With 99 clients
    // left, index 99 is out of range and deleting it fails.
    QVERIFY(editor.deleteClient(0));
    QCOMPARE(editor.client(0)->FURL, QStringLiteral("changed.example.com"));
    QVERIFY(!editor.deleteClient(99));
    QVERIFY(!editor.modifyClient(-1, changed));
    QVERIFY(editor.canAddClient());
}

void TestHttpRestClientTables::ruleSlotOperations()
{
    HttpRestClientEditor editor;
    editor.addClient(settings(QStringLiteral("a.example.com")));
    QList<TRule> &rules = editor.client(0)->Rules_List;
    for (int s = 0; s < 512; ++s)
        rules[s] = rule(QStringLiteral("/%1").arg(s + 1));

    // Inserting at slot 0 shifts every rule down one within 512 slots. Slot 0 becomes empty and
    // the rule that was in the last slot drops off.
    QVERIFY(editor.insertRule(0, 0));
    QCOMPARE(rules.size(), 512);
    QVERIFY(rules[0].isEmptySlot());
    QCOMPARE(rules[1].FPath, QStringLiteral("/1"));
    QCOMPARE(rules[511].FPath, QStringLiteral("/511")); // "/512" dropped

    // Deleting slot 0 shifts the rules back up and leaves a default TRule in slot 511.
    QVERIFY(editor.deleteRule(0, 0));
    QCOMPARE(rules[0].FPath, QStringLiteral("/1"));
    QVERIFY(rules[511].isEmptySlot());
    QCOMPARE(rules[511], TRule());

    // Outside the shown rows or without a client nothing happens.
    QVERIFY(!editor.deleteRule(0, 512));
    QVERIFY(!editor.insertRule(0, -1));
    // There is no client 1, so deleting a rule there fails and changes nothing.
    QVERIFY(!editor.deleteRule(1, 0));
    QVERIFY(!editor.copyRule(-1, 0));
    QCOMPARE(rules[0].FPath, QStringLiteral("/1"));
}

void TestHttpRestClientTables::insertKeepsSlotsBeyondTheShownOnes()
{
    HttpRestClientEditor editor;
    editor.addClient(settings(QStringLiteral("a.example.com")));
    QList<TRule> &rules = editor.client(0)->Rules_List;
    rules[511] = rule(QStringLiteral("/last shown"));
    rules.append(rule(QStringLiteral("/from a longer file")));
    // Inserting shifts only within the first 512 slots, so "/last shown" drops out. The rule at
    // index 512, past the shown slots, keeps its place and the size stays 513.
    QVERIFY(editor.insertRule(0, 10));
    QCOMPARE(rules.size(), 513);
    QVERIFY(rules[511].isEmptySlot());
    QCOMPARE(rules[512].FPath, QStringLiteral("/from a longer file"));
}

void TestHttpRestClientTables::copyAndPaste()
{
    HttpRestClientEditor editor;
    editor.addClient(settings(QStringLiteral("a.example.com")));
    editor.addClient(settings(QStringLiteral("b.example.com")));
    TRule a = rule(QStringLiteral("/a"));
    a.Headers_List = {{true, "Accept", "a", ""}, {true, "Host", "a", ""}};
    a.Parameters_List = {{true, "pa", "1", ""}};
    TRule b = rule(QStringLiteral("/b"));
    b.FOnCommand = true;
    b.Headers_List = {{false, "Connection", "close", "b"}};
    editor.client(0)->Rules_List[0] = a;
    editor.client(0)->Rules_List[1] = b;

    // Pasting with an empty clipboard fails and leaves the target slot empty.
    QVERIFY(!editor.pasteRule(1, 0)); // nothing copied yet
    QVERIFY(editor.client(1)->Rules_List[0].isEmptySlot());
    QVERIFY(editor.copyRule(0, 0));
    // The second copy replaces the first. The paste therefore gives b exactly, with its own empty
    // parameter list and none of a's lists merged in.
    QVERIFY(editor.copyRule(0, 1));
    QVERIFY(editor.pasteRule(1, 5));
    QCOMPARE(editor.client(1)->Rules_List[5], b);
    QVERIFY(editor.client(1)->Rules_List[5].Parameters_List.isEmpty());

    // The clipboard holds a copy: later edits of the source do not reach it.
    editor.client(0)->Rules_List[1].Headers_List[0].FValue = QStringLiteral("changed");
    QVERIFY(editor.pasteRule(0, 7));
    QCOMPARE(editor.client(0)->Rules_List[7], b);

    // forgetCopy empties the clipboard, so the next paste fails.
    editor.forgetCopy();
    QVERIFY(!editor.pasteRule(0, 8));
    QVERIFY(editor.copyRule(0, 0));
    // clear drops the clipboard as well as every client.
    editor.clear();
    QVERIFY(!editor.CopyRule.has_value());
    QCOMPARE(editor.clientCount(), 0);
}

void TestHttpRestClientTables::changedSinceLoad_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<bool>("changed");
    QTest::newRow("nothing") << 0 << false;
    QTest::newRow("rule path") << 1 << true;
    QTest::newRow("header of a rule") << 2 << true;
    QTest::newRow("client settings") << 3 << true;
    QTest::newRow("client added") << 4 << true;
    QTest::newRow("rule changed and changed back") << 5 << false;
    QTest::newRow("copy only") << 6 << false;
}

void TestHttpRestClientTables::changedSinceLoad()
{
    QFETCH(int, edit);
    QFETCH(bool, changed);
    QTemporaryDir dir;
    const QString file = dir.filePath("HTTP_REST_Client.xml");
    HttpRestClientConfig config;
    TClient c;
    c.FEnable = true;
    c.FURL = QStringLiteral("a.example.com");
    c.Rules_List[0] = rule(QStringLiteral("/a"));
    config.Clients_List = {c};
    QVERIFY(Save_HTTP_REST_Client_Configuration(config, file));
    HttpRestClientEditor editor;
    // load returns an empty string when the file loads without error.
    QCOMPARE(editor.load(file), QString());
    QVERIFY(!editor.changed());
    TRule &first = editor.client(0)->Rules_List[0];
    // changed() compares the content with what was loaded, not a count of edits. Case 5 restores
    // the path and reports no change, and a copy alone leaves every client as it was.
    switch (edit) {
    case 1: first.FPath = QStringLiteral("/b"); break;
    case 2: first.Headers_List.append({true, "Accept", "x", ""}); break;
    case 3: editor.setClientEnabled(0, false); break;
    case 4: editor.addClient(settings(QStringLiteral("b.example.com"))); break;
    case 5:
        first.FPath = QStringLiteral("/b");
        first.FPath = QStringLiteral("/a");
        break;
    case 6: QVERIFY(editor.copyRule(0, 0)); break;
    }
    QCOMPARE(editor.changed(), changed);
    // Loading again is the new starting point.
    QCOMPARE(editor.load(file), QString());
    QVERIFY(!editor.changed());
}

QTEST_GUILESS_MAIN(TestHttpRestClientTables)
#include "test_http_rest_client_tables.moc"
