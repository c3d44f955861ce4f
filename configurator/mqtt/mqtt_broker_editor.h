#pragma once

#include "mqtt_broker.h"

#include <QStringList>

class LanguageTable;

// The broker dialog's operations on its users, without widgets. User
// indexes are positions in UserList (0 = the anonymous user). Each
// operation returns the message that refuses it, or an empty text when it
// was done.
namespace MqttBrokerUsers {

// AddUser: trimmed name and password, both required (1443); the name must
// differ, case-sensitively, from every other user's (1442). Appends the user.
QString AddUser(MqttBrokerConfig &config, const QString &name, const QString &password,
                const LanguageTable &language);
// ModifyUser: a user after the anonymous one (1446), both texts (1445), a
// name no other user has (1444). Rules and mnemonic stay.
QString ModifyUser(MqttBrokerConfig &config, int index, const QString &name,
                   const QString &password, const LanguageTable &language);
// DeleteUser: never the anonymous user (1447); index -1 or past the list
// means nothing is selected (1448).
QString DeleteUser(MqttBrokerConfig &config, int index, const LanguageTable &language);

} // namespace MqttBrokerUsers

// Check_data: enabled users in list order (the anonymous one included),
// their enabled rules in table order; 1449 for a topic with an odd number of
// "$", 1450 for an empty access type. Empty when the data may be saved.
QString Check_data(const MqttBrokerConfig &config, const LanguageTable &language);

// The OK check of the broker dialog on a saved file; the load error first.
QString checkMqttBrokerFile(const QString &path, const LanguageTable &language);

// The topics the rules editor offers: enabled rules of the anonymous user
// and of the enabled users; "Read" and "ReadWrite" rules for publishing,
// "Write" and "ReadWrite" for subscribing (access types compared without
// regard to case). Duplicates are kept.
struct BrokerTopicLists {
    QStringList publish;
    QStringList subscribe;
};
BrokerTopicLists brokerTopicLists(const MqttBrokerConfig &config);
