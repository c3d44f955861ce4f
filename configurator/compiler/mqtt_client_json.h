#pragma once

#include "json_writer.h"

#include <QList>
#include <QString>

class CompileSession;

struct TMQTT_Publish {
    QString Topic;
    bool Retained = false;
    QString QoS;
    QString DataType = QStringLiteral("0");
    QString Size = QStringLiteral("4");
    QString Position = QStringLiteral("0");
    QString Template = QStringLiteral("$VALUE$");
    bool OnChange = false;
    bool OnCommand = false;
    QString OnTimer = QStringLiteral("0"); // period in ms, "0" when off
};

struct TMQTT_Subscribe {
    QString Topic;
    QString QoS;
    QString DataType = QStringLiteral("0");
    QString Size = QStringLiteral("4");
    QString Position = QStringLiteral("0");
    QString Template = QStringLiteral("$VALUE$");
};

// The publish and subscribe rules of MQTT_Set_Topic.xml.
struct TMQTT_Client {
    QList<TMQTT_Publish> Publish_List;
    QList<TMQTT_Subscribe> Subscribe_List;
};

// The number of a "DataType" attribute ("SInt" 1, "Float" 2, "String" 3,
// "Binary" 4, "Hex" 5, "Base64" 6, anything else 0), as text.
QString MQTT_Data_Type_Number(const QString &attribute);
QString MQTT_Data_Type_Number(QStringView attribute);

// A missing file gives two empty lists; a file that cannot be read as
// expected raises ProjectReadError.
TMQTT_Client Read_MQTT_Client(const QString &path);
// Raises ProjectReadError when a number field holds no number.
void MQTT_Client_JSON(JsonStream &json, const TMQTT_Client &client);

// Writes bin/mqttClientConverter.json. False after reporting ("Error in MQTT
// Client JSon" for a file that cannot be read).
bool Save_MQTT_Client_JSON(CompileSession &session);
