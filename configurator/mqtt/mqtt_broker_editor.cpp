/*
 * Applies the broker dialog's user edits to a MqttBrokerConfig and checks its rules, all without
 * widgets. AddUser, ModifyUser and DeleteUser work on UserList positions and share nameTaken for
 * the name test. Each returns a language text when it refuses, and in that case the config is not
 * changed. Check_data and brokerTopicLists pass over the same users and rules: the anonymous user
 * and the enabled users, and within them the enabled rules.
 */
#include "mqtt_broker_editor.h"

#include "language_table.h"
#include "mqtt_text_checks.h"

namespace MqttBrokerUsers {

namespace {
// True when a user other than `skip` (and the anonymous one) has the name.
bool nameTaken(const MqttBrokerConfig &config, const QString &name, int skip)
{
    // The loop starts at 1, so the anonymous user's empty name never counts, and skip -1 from
    // AddUser compares against every named user. Example: with "a" at 1 and "b" at 2,
    // nameTaken(config, "b", 2) is false, so user 2 may keep its own name.
    for (int i = 1; i < config.UserList.size(); ++i)
        if (i != skip && config.UserList[i].fUserName == name)
            return true;
    return false;
}
} // namespace

QString AddUser(MqttBrokerConfig &config, const QString &name, const QString &password,
                const LanguageTable &language)
{
    // Trimming comes before both the empty test and the name test, so "  a " is stored and
    // compared as "a".
    const QString n = name.trimmed();
    const QString p = password.trimmed();
    if (n.isEmpty() || p.isEmpty())
        return language.at(1443);
    if (nameTaken(config, n, -1))
        return language.at(1442);
    TUser user;
    user.fUserName = n;
    user.fPassword = p;
    config.UserList.append(user);
    return QString();
}

QString ModifyUser(MqttBrokerConfig &config, int index, const QString &name,
                   const QString &password, const LanguageTable &language)
{
    // Index 0 is refused together with out-of-range indexes, so the anonymous user's name and
    // password can't be changed here.
    if (index < 1 || index >= config.UserList.size())
        return language.at(1446);
    const QString n = name.trimmed();
    const QString p = password.trimmed();
    if (n.isEmpty() || p.isEmpty())
        return language.at(1445);
    if (nameTaken(config, n, index))
        return language.at(1444);
    config.UserList[index].fUserName = n;
    config.UserList[index].fPassword = p;
    return QString();
}

QString DeleteUser(MqttBrokerConfig &config, int index, const LanguageTable &language)
{
    // Index 0 is tested before the range, so the anonymous user gets its own message rather than
    // the no-selection one.
    if (index == 0)
        return language.at(1447);
    if (index < 0 || index >= config.UserList.size())
        return language.at(1448);
    config.UserList.removeAt(index);
    return QString();
}

} // namespace MqttBrokerUsers

QString Check_data(const MqttBrokerConfig &config, const LanguageTable &language)
{
    for (int u = 0; u < config.UserList.size(); ++u) {
        const TUser &user = config.UserList[u];
        if (u > 0 && !user.fEnable)
            continue;
        // The anonymous user is reported with an empty name. rules() fills rows alongside the
        // rules, and rows[i] is the row number the message gives for rule i.
        const QString name = u == 0 ? QString() : user.fUserName;
        QVector<int> rows;
        const QVector<TTopic> rules = user.rules(&rows);
        for (int i = 0; i < rules.size(); ++i) {
            const TTopic &t = rules[i];
            if (!t.fEnable)
                continue;
            // The first faulty rule ends the check, so only one message comes back. For a single
            // rule, the topic test runs before the access test.
            if (MqttText::Error_In_Topic_Template(t.fTopic))
                return language.format(1449, {name, rows[i]});
            if (t.fAccessType.trimmed().isEmpty())
                return language.format(1450, {name, rows[i]});
        }
    }
    return QString();
}

QString checkMqttBrokerFile(const QString &path, const LanguageTable &language)
{
    const MqttBrokerLoad loaded = Load_MQTT_Broker_Configuration(path);
    if (!loaded.error.isEmpty())
        return loaded.error;
    return Check_data(loaded.config, language);
}

BrokerTopicLists brokerTopicLists(const MqttBrokerConfig &config)
{
    BrokerTopicLists lists;
    for (int u = 0; u < config.UserList.size(); ++u) {
        const TUser &user = config.UserList[u];
        if (u > 0 && !user.fEnable)
            continue;
        for (const TTopic &t : user.rules()) {
            if (!t.fEnable)
                continue;
            // Upper-casing makes "readwrite" equal to "READWRITE". Any other text, such as "Deny"
            // or an empty one, puts the topic in neither list.
            const QString access = t.fAccessType.toUpper();
            const bool readWrite = access == QLatin1String("READWRITE");
            if (readWrite || access == QLatin1String("READ"))
                lists.publish.append(t.fTopic);
            if (readWrite || access == QLatin1String("WRITE"))
                lists.subscribe.append(t.fTopic);
        }
    }
    return lists;
}
