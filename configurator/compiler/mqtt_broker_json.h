#pragma once

#include "json_writer.h"

#include <QList>
#include <QString>

class CompileSession;
class ParGenLookup;
class Workspace;

// Broker parameters of ParGen.xml; certificate members hold certificate texts.
struct TMQTT_ParGen {
    QString Port = QStringLiteral("1883");
    QString BindInterface;
    QString CertFile;
    QString KeyFile;
    QString CAFile;
    QString PersistentClient = QStringLiteral("10000");
};

struct TMQTT_Broker_Topic {
    QString Permission;
    QString Topic;
};

struct TMQTT_Broker_User {
    QString Username;
    QString Password;
    QList<TMQTT_Broker_Topic> Topic_List;
};

// The users of MQTTBroker.xml that reach the device: the anonymous user
// always, the others only when enabled and holding an enabled rule.
struct TMQTT_Broker {
    TMQTT_Broker_User AnonymousUser;
    QList<TMQTT_Broker_User> User_List;
};

struct TMQTT_Bridges_Topic {
    QString LocalTopic;
    QString RemoteTopic;
    QString Direction;
    QString QoS;
    QString Description;
};

struct TMQTT_Bridges_Bridge {
    QString Address;
    QString Port;
    QString Version;
    bool CleanSession = false;
    QString KeepAliveInterval;
    bool Retain = false;
    bool Unsecure = false;
    QString RemoteIDClient;
    QString Username;
    QString Password;
    bool EnableTLS = false;
    QString CAFile;
    QString CertFile;
    QString KeyFile;
    QList<TMQTT_Bridges_Topic> Topic_List;
    int Row = 0; // position in MQTT_Bridges.xml from 1, for messages
};

struct TMQTT_Bridges {
    QList<TMQTT_Bridges_Bridge> Bridge_List;
};

// Readers of the three sources. A missing file gives the defaults; a file
// that cannot be read as expected raises ProjectReadError.
TMQTT_Broker Read_MQTT_Broker(const QString &path);
TMQTT_Bridges Read_MQTT_Bridges(const Workspace &workspace, const QString &path);
TMQTT_ParGen Read_MQTT_ParGen(const Workspace &workspace, const ParGenLookup &parGen);

// The broker QoS attribute ("QoS0".."QoS2", any letter case) as "0".."2";
// anything else is "0".
QString MQTT_Bridge_QoS(const QString &attribute);

// Raises ProjectReadError when a number field holds no number.
void MQTT_Broker_JSON(JsonStream &json, const TMQTT_ParGen &parGen, const TMQTT_Broker &broker,
                      const TMQTT_Bridges &bridges);

// Writes bin/mqttBroker.json. False after reporting ("Error in MQTT Broker
// JSon" for a project file that cannot be read).
bool Save_MQTT_Broker_JSON(CompileSession &session);
