/*
 * Describes each MQTT editor table as a RecordCsv: its columns named after file attributes, a rows
 * function listing the records to write, a place function that puts read rows back into a config
 * or refuses one row, and a check running the editor's OK test. Tables nested under an owner, such
 * as a user's or a bridge's topics, are flattened to one row per topic with an owner column and
 * split back by that column. The ops are grouped per config type, and projectTables binds each
 * group to its project file with that file's load and save functions.
 */
#include "mqtt_csv_tables.h"

#include "language_table.h"
#include "message_text.h"
#include "mqtt_bridges_checks.h"
#include "mqtt_broker_editor.h"
#include "mqtt_broker_tables.h"
#include "mqtt_set_topic_checks.h"
#include "product_catalogue.h"
#include "workspace.h"

namespace {

// The Enable getters below write index 0 for true and index 1 for false.
const QStringList TrueFalse{QStringLiteral("TRUE"), QStringLiteral("FALSE")};

template <class Record> CsvColumn<Record> trueFalse(const char *key, bool Record::*field)
{
    return csvBool(key, field, "TRUE", "FALSE");
}

// --- Broker users ---

RecordCsv<MqttBrokerConfig, TUser> brokerUsers(const LanguageTable *language)
{
    RecordCsv<MqttBrokerConfig, TUser> csv;
    csv.name = QStringLiteral("mqtt-broker-users");
    csv.title = QStringLiteral("MQTT broker users");
    csv.columns = {trueFalse("Enable", &TUser::fEnable), csvText("UserName", &TUser::fUserName),
                   csvText("Password", &TUser::fPassword), csvText("Mnemonic", &TUser::fMnemonic)};
    // mid(1) leaves out the anonymous user, so a config holding only that user gives no rows.
    csv.rows = [](const MqttBrokerConfig &c) { return c.UserList.mid(1); };
    csv.place = [language](MqttBrokerConfig &c, const QVector<TUser> &rows) {
        // The old list is kept so that topics can be carried over by user name after UserList is
        // rebuilt.
        const QVector<TUser> before = c.UserList;
        // The anonymous user stays first, with its topics.
        c.UserList = before.mid(0, 1);
        // A config with no users at all gets a new anonymous user, so position 0 is still the
        // anonymous one.
        if (c.UserList.isEmpty())
            c.Insert_AnonymousUser();
        for (int i = 0; i < rows.size(); ++i) {
            TUser user = rows[i];
            user.fUserName = user.fUserName.trimmed();
            user.fPassword = user.fPassword.trimmed();
            // The rules the add dialog applies to a new user.
            if (user.fUserName.isEmpty())
                return CsvRowRefusal{i, QStringLiteral("UserName"), language->at(1443)};
            if (user.fPassword.isEmpty())
                return CsvRowRefusal{i, QStringLiteral("Password"), language->at(1443)};
            // Each name is compared with the rows placed so far, from position 1 as in nameTaken.
            // Example: two rows named "a" refuse the second row (index 1) on UserName.
            for (int k = 1; k < c.UserList.size(); ++k)
                if (c.UserList[k].fUserName == user.fUserName)
                    return CsvRowRefusal{i, QStringLiteral("UserName"), language->at(1442)};
            // A row whose name matches an old user takes that user's topics and past-table rows,
            // so a renamed user doesn't get the topics stored under its old name.
            for (int k = 1; k < before.size(); ++k)
                if (before[k].fUserName == user.fUserName) {
                    user.TopicList = before[k].TopicList;
                    user.TopicsPastTable = before[k].TopicsPastTable;
                }
            c.UserList.append(user);
        }
        return CsvRowRefusal{};
    };
    csv.check = [language](const MqttBrokerConfig &c) { return Check_data(c, *language); };
    return csv;
}

// --- Broker topics ---

struct UserTopic {
    QString user;
    TTopic topic;
    bool operator==(const UserTopic &o) const { return user == o.user && topic == o.topic; }
};

RecordCsv<MqttBrokerConfig, UserTopic> brokerTopics(const LanguageTable *language)
{
    RecordCsv<MqttBrokerConfig, UserTopic> csv;
    csv.name = QStringLiteral("mqtt-broker-topics");
    csv.title = QStringLiteral("MQTT broker topics");
    const auto text = [](const char *key, QString TTopic::*field, QStringList allowed = {}) {
        return CsvColumn<UserTopic>{
            QLatin1String(key), [field](const UserTopic &r) { return r.topic.*field; },
            [field](UserTopic &r, const QString &t) { r.topic.*field = t; }, allowed};
    };
    // The empty text is added to the allowed access types so that blank rules can be read.
    // Check_data then refuses any blank one that is enabled.
    QStringList access = MqttBrokerTables::accessTypes();
    access << QString();
    csv.columns = {{QStringLiteral("User"),
                    [](const UserTopic &r) { return r.user; },
                    [](UserTopic &r, const QString &t) { r.user = t.trimmed(); },
                    {}},
                   {QStringLiteral("Enable"),
                    [](const UserTopic &r) { return TrueFalse[r.topic.fEnable ? 0 : 1]; },
                    [](UserTopic &r, const QString &t) {
                        // Only a result of 1 enables the topic; every other result of boolValue
                        // disables it.
                        r.topic.fEnable = RecordCsvSupport::boolValue(t) == 1;
                    },
                    {"TRUE", "FALSE", "Y", "N"}},
                   text("Topic", &TTopic::fTopic),
                   text("AccessType", &TTopic::fAccessType, access),
                   text("Mnemonic", &TTopic::fMnemonic)};
    csv.rows = [](const MqttBrokerConfig &c) {
        QVector<UserTopic> rows;
        // Every user is listed, disabled ones too. The anonymous user comes first, so its rules
        // are written with an empty User cell.
        for (const TUser &u : c.UserList)
            for (const TTopic &t : u.rules())
                rows.append({u.fUserName, t});
        return rows;
    };
    csv.place = [](MqttBrokerConfig &c, const QVector<UserTopic> &rows) {
        // Rows are first grouped per user and the tables are filled only afterwards. Every user is
        // refilled, so a user without rows ends with an empty list.
        QVector<QVector<TTopic>> lists(c.UserList.size());
        for (int i = 0; i < rows.size(); ++i) {
            int user = -1;
            // The anonymous user has no name; a named user is found by it.
            for (int k = 0; k < c.UserList.size() && user < 0; ++k)
                if ((k == 0) == rows[i].user.isEmpty()
                    && (k == 0 || c.UserList[k].fUserName == rows[i].user))
                    user = k;
            // The refusal names row i and the User column. No table has been changed yet, because
            // filling happens only after every row is matched.
            if (user < 0)
                return CsvRowRefusal{i, QStringLiteral("User"),
                                     QStringLiteral("there is no user \"%1\"")
                                         .arg(MessageText::quoted(rows[i].user))};
            lists[user].append(rows[i].topic);
        }
        // Each user's rows fill its TopicList and TopicsPastTable, bounded by TUser::TopicRows.
        for (int k = 0; k < c.UserList.size(); ++k)
            fillTable(c.UserList[k].TopicList, &c.UserList[k].TopicsPastTable, lists[k],
                      TUser::TopicRows, false);
        return CsvRowRefusal{};
    };
    csv.check = [language](const MqttBrokerConfig &c) { return Check_data(c, *language); };
    return csv;
}

// --- Publish and subscribe rules ---

RecordCsv<MqttSetTopicConfig, TMqttRule> rules(MqttPage page, const LanguageTable *language)
{
    RecordCsv<MqttSetTopicConfig, TMqttRule> csv;
    // Publish and subscribe share this builder; page picks the names, the rule columns and the
    // table.
    const bool publish = page == MqttPage::Publish;
    csv.name = publish ? QStringLiteral("mqtt-publish") : QStringLiteral("mqtt-subscribe");
    csv.title =
        publish ? QStringLiteral("MQTT publish rules") : QStringLiteral("MQTT subscribe rules");
    const QVector<MqttRuleColumn> &columns = mqttRuleColumns(page);
    // Column 0 of the rule columns is left out of the CSV, and c keeps the rule's own column index
    // for cell and setCell.
    for (int c = 1; c < columns.size(); ++c)
        csv.columns.append({QLatin1String(columns[c].attribute),
                            [c](const TMqttRule &r) { return r.cell(c); },
                            [c, page](TMqttRule &r, const QString &t) {
                                // A row with no cells yet is first made a rule of this page, so
                                // setCell has that page's cells to write into.
                                if (r.cells.isEmpty())
                                    r = TMqttRule(page);
                                r.setCell(c, t);
                            },
                            {}});
    csv.rows = [page](const MqttSetTopicConfig &c) { return c.table(page).rules(); };
    csv.place = [page](MqttSetTopicConfig &c, const QVector<TMqttRule> &rows) {
        MqttRuleTable &t = c.table(page);
        // No row is refused here; bad values are reported only by Controllo_dati in check.
        fillTable(t.rows, &t.pastTable, rows, MqttRuleTable::Rows, false);
        return CsvRowRefusal{};
    };
    csv.check = [language](const MqttSetTopicConfig &c) { return Controllo_dati(c, *language); };
    return csv;
}

// --- Bridge topics ---

struct BridgeTopic {
    QString bridge; // number from 1
    TBridgeTopic topic;
    bool operator==(const BridgeTopic &o) const { return bridge == o.bridge && topic == o.topic; }
};

RecordCsv<MqttBridgesConfig, BridgeTopic> bridgeTopics(const LanguageTable *language)
{
    RecordCsv<MqttBridgesConfig, BridgeTopic> csv;
    csv.name = QStringLiteral("mqtt-bridge-topics");
    csv.title = QStringLiteral("MQTT bridge topics");
    const auto text = [](const char *key, QString TBridgeTopic::*field, QStringList allowed = {}) {
        return CsvColumn<BridgeTopic>{
            QLatin1String(key), [field](const BridgeTopic &r) { return r.topic.*field; },
            [field](BridgeTopic &r, const QString &t) { r.topic.*field = t; }, allowed};
    };
    csv.columns = {{QStringLiteral("Bridge"),
                    [](const BridgeTopic &r) { return r.bridge; },
                    [](BridgeTopic &r, const QString &t) { r.bridge = t.trimmed(); },
                    {}},
                   {QStringLiteral("Enable"),
                    [](const BridgeTopic &r) { return TrueFalse[r.topic.fEnable ? 0 : 1]; },
                    [](BridgeTopic &r, const QString &t) {
                        r.topic.fEnable = RecordCsvSupport::boolValue(t) == 1;
                    },
                    {"TRUE", "FALSE", "Y", "N"}},
                   text("LocalTopic", &TBridgeTopic::fLocalTopic),
                   text("RemoteTopic", &TBridgeTopic::fRemoteTopic),
                   text("Direction", &TBridgeTopic::fDirection, {"IN", "OUT", "BOTH", ""}),
                   text("QoS", &TBridgeTopic::fQoS, {"QoS0", "QoS1", "QoS2", ""}),
                   text("Mnemonic", &TBridgeTopic::fMnemonic)};
    csv.rows = [](const MqttBridgesConfig &c) {
        QVector<BridgeTopic> rows;
        // Bridges are numbered from 1 in the Bridge cell, so the bridge at index 0 is written as
        // "1".
        for (int b = 0; b < c.Bridge_List.size(); ++b)
            for (const TBridgeTopic &t : c.Bridge_List[b].topics())
                rows.append({QString::number(b + 1), t});
        return rows;
    };
    csv.place = [](MqttBridgesConfig &c, const QVector<BridgeTopic> &rows) {
        QVector<QVector<TBridgeTopic>> lists(c.Bridge_List.size());
        for (int i = 0; i < rows.size(); ++i) {
            bool ok = false;
            const int b = rows[i].bridge.toInt(&ok);
            // The Bridge text must parse as an integer from 1 to the bridge count. Example: with 3
            // bridges, "0", "4" and "x" are refused, and "2" goes to lists[1].
            if (!ok || b < 1 || b > c.Bridge_List.size())
                return CsvRowRefusal{i, QStringLiteral("Bridge"),
                                     QStringLiteral("\"%1\" is not the number of a bridge (1 to "
                                                    "%2)")
                                         .arg(MessageText::quoted(rows[i].bridge))
                                         .arg(c.Bridge_List.size())};
            lists[b - 1].append(rows[i].topic);
        }
        // Every bridge's topics are replaced, so a bridge with no rows in the file ends with no
        // topics.
        for (int b = 0; b < c.Bridge_List.size(); ++b)
            fillTable(c.Bridge_List[b].Topics_List, &c.Bridge_List[b].TopicsPastTable, lists[b],
                      TBridge::TopicRows, false);
        return CsvRowRefusal{};
    };
    csv.check = [language](const MqttBridgesConfig &c) { return Check_Data(c, *language); };
    return csv;
}

} // namespace

namespace MqttCsvTables {

QVector<CsvTableOps<MqttBrokerConfig>> broker(const LanguageTable &language)
{
    return {brokerUsers(&language).ops(), brokerTopics(&language).ops()};
}

QVector<CsvTableOps<MqttSetTopicConfig>> setTopic(const LanguageTable &language)
{
    return {rules(MqttPage::Publish, &language).ops(), rules(MqttPage::Subscribe, &language).ops()};
}

QVector<CsvTableOps<MqttBridgesConfig>> bridges(const LanguageTable &language)
{
    return {bridgeTopics(&language).ops()};
}

QVector<CsvTableHandle> projectTables(const Workspace &workspace, const ProductIdentity &product,
                                      const LanguageTable &language)
{
    QVector<CsvTableHandle> tables;
    // Products without MQTT editors get no tables.
    if (!product.hasMqttEditors())
        return tables;
    tables += bindCsvFileTables<MqttBrokerConfig>(
        workspace.File_MQTTBroker, broker(language),
        [](const QString &path, MqttBrokerConfig *config) {
            // The loaded config is assigned before the error is returned, so the caller receives
            // it together with any error text.
            MqttBrokerLoad load = Load_MQTT_Broker_Configuration(path);
            *config = load.config;
            return load.error;
        },
        [](const MqttBrokerConfig &config, const QString &path, QString *error) {
            return Save_MQTT_Broker_Configuration(config, path, error);
        });
    // The product's channel and swap flags are read once here and captured for
    // Save_MQTT_Set_Topic_Configuration.
    const MqttRuleAttributes attributes{product.mqttRulesHaveChannel(),
                                        product.mqttRulesHaveSwap()};
    tables += bindCsvFileTables<MqttSetTopicConfig>(
        workspace.File_MQTT_Set_Topic, setTopic(language),
        [](const QString &path, MqttSetTopicConfig *config) {
            MqttSetTopicLoad load = Load_MQTT_Set_Topic_Configuration(path);
            *config = load.config;
            return load.error;
        },
        [attributes](const MqttSetTopicConfig &config, const QString &path, QString *error) {
            return Save_MQTT_Set_Topic_Configuration(config, attributes, path, error);
        });
    tables += bindCsvFileTables<MqttBridgesConfig>(
        workspace.File_MQTT_Bridges, bridges(language),
        [](const QString &path, MqttBridgesConfig *config) {
            MqttBridgesLoad load = Load_MQTT_Bridges_Configuration(path);
            *config = load.config;
            return load.error;
        },
        [](const MqttBridgesConfig &config, const QString &path, QString *error) {
            return Save_MQTT_Bridges_Configuration(config, path, error);
        });
    return tables;
}

} // namespace MqttCsvTables
