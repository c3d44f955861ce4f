#pragma once

#include <QString>
#include <QVector>

// Records of the broker editor ("MQTTBroker.xml"): the users who may connect
// to the gateway's broker and the topic rules of each. UserList[0] is always
// the anonymous user (no name, no password, always enabled).

struct TTopic {
    bool fEnable = true;
    QString fTopic;
    QString fAccessType; // "Read", "Write", "ReadWrite" or "Deny"
    QString fMnemonic;

    // A table row without a topic holds no rule: it is skipped on saving.
    bool isBlank() const { return fTopic.isEmpty(); }
    bool operator==(const TTopic &o) const
    {
        return fEnable == o.fEnable && fTopic == o.fTopic && fAccessType == o.fAccessType
               && fMnemonic == o.fMnemonic;
    }
};

struct TUser {
    // Rows of the topics table.
    static constexpr int TopicRows = 512;

    bool fEnable = true;
    QString fUserName;
    QString fPassword;
    QString fMnemonic;
    // The rows shown in the topics table (blank rows included, at most
    // TopicRows); a file with more rules keeps the rest in TopicsPastTable,
    // written back unchanged after the shown ones.
    QVector<TTopic> TopicList;
    QVector<TTopic> TopicsPastTable;

    // The rules in table order: the non-blank shown rows, then the kept ones.
    // `rowNumbers` receives each rule's table row (from 1).
    QVector<TTopic> rules(QVector<int> *rowNumbers = nullptr) const;
    bool operator==(const TUser &o) const;
};

struct MqttBrokerConfig {
    QVector<TUser> UserList;

    MqttBrokerConfig() { Insert_AnonymousUser(); }
    // Delete_UserLisrt + Insert_AnonymousUser: only the anonymous user.
    void reset();
    void Insert_AnonymousUser();
};

struct MqttBrokerLoad {
    MqttBrokerConfig config; // what was read, also after an error
    QString error;           // empty when the file was read whole
    bool exists = false;
};

// Missing file: only the anonymous user, without error.
MqttBrokerLoad Load_MQTT_Broker_Configuration(const QString &path);
QByteArray MQTT_Broker_XML(const MqttBrokerConfig &config);
bool Save_MQTT_Broker_Configuration(const MqttBrokerConfig &config, const QString &path,
                                    QString *error = nullptr);
