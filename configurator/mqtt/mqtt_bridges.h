#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Records of the bridges editor ("MQTT_Bridges.xml"): the remote brokers the
// gateway's broker connects to and the topics it forwards to and from each.

struct TBridgeTopic {
    bool fEnable = true;
    QString fLocalTopic;
    QString fRemoteTopic;
    QString fDirection; // "IN", "OUT" or "BOTH"; a new topic starts at "IN"
    QString fQoS;       // "QoS0", "QoS1" or "QoS2"; a new topic starts at "QoS0"
    QString fMnemonic;

    // A table row without a local topic (blanks count as one) holds no topic.
    bool isBlank() const { return fLocalTopic.isEmpty(); }
    bool operator==(const TBridgeTopic &o) const
    {
        return fEnable == o.fEnable && fLocalTopic == o.fLocalTopic
               && fRemoteTopic == o.fRemoteTopic && fDirection == o.fDirection && fQoS == o.fQoS
               && fMnemonic == o.fMnemonic;
    }
};

struct TBridge {
    static constexpr int TopicRows = 512;

    QString fAddress; // a bridge without an address counts as absent
    QString fPort;
    QString fVersion; // "MQTTV31", "MQTTV311" or "MQTTV50"
    bool fCleanSession = false;
    QString fKeepAlive;
    bool fRetain = false;
    bool fUnsecure = false;
    QString fRemoteIDClient;
    QString fUser;
    QString fPassword;
    bool fEnTLS = false;
    // Bare file names in the project's "Certificates" folder.
    QString fCACert;
    QString fClientCert;
    QString fPrivateKey;
    QString fMnemonic;
    // The topic table's rows (blank rows included, at most TopicRows); a
    // file with more topics keeps the rest, written back after them.
    QVector<TBridgeTopic> Topics_List;
    QVector<TBridgeTopic> TopicsPastTable;

    // The topics in table order with their table row numbers (from 1).
    QVector<TBridgeTopic> topics(QVector<int> *rowNumbers = nullptr) const;
    bool operator==(const TBridge &o) const;
};

struct MqttBridgesConfig {
    QVector<TBridge> Bridge_List;

    // Insert_FirstBridge: the editor always shows one bridge.
    MqttBridgesConfig() { Bridge_List.append(TBridge()); }
    static QStringList Versioni_SL();
};

struct MqttBridgesLoad {
    MqttBridgesConfig config; // what was read, also after an error
    QString error;
    bool exists = false;
};

// Missing file: one default bridge without topics.
MqttBridgesLoad Load_MQTT_Bridges_Configuration(const QString &path);
// Bridges without an address are left out.
QByteArray MQTT_Bridges_XML(const MqttBridgesConfig &config);
bool Save_MQTT_Bridges_Configuration(const MqttBridgesConfig &config, const QString &path,
                                     QString *error = nullptr);
