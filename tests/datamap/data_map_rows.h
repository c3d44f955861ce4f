#pragma once

#include "bacnet_slave.h"
#include "modbus_tcp_master.h"
#include "mqtt_set_topic.h"

#include <QStringList>

// The three tables of a project filled from short row texts, so that a test
// case names its rows in one line each:
//
//     "mr|Holding Register|18|0|2|Pressure"   Modbus read: type, position, bit, NPoint, mnemonic
//     "mw|Coil Status|0|3|5|Valves|N"         Modbus write, disabled
//     "br|Analog Input|10||4|Flow"            BACnet read: type, position, bit, Length, mnemonic
//     "bw|Binary Out|20|1||Pump"              BACnet write
//     "mp|Int|100||4|Level"                   MQTT publish: data type, position, -, Dimension,
//     mnemonic "ms|Float|0||8|Set point"               MQTT subscribe
//
// Rows of one table go to its next rows, from row 1.
struct DataMapRows {
    ModbusTcpMasterConfig modbus;
    BacnetSlaveConfig bacnet;
    MqttSetTopicConfig mqtt;
    int modbusRead = 0, modbusWrite = 0;

    void add(const QString &line)
    {
        const QStringList f = line.split(QLatin1Char('|'));
        auto at = [&f](int i) { return f.value(i); };
        const QString table = at(0);
        if (table == QLatin1String("mr") || table == QLatin1String("mw")) {
            TModbusRequest r;
            r.fIpAddress = QStringLiteral("127.0.0.2");
            r.fType = at(1);
            r.fPosition = at(2);
            r.fBit = at(3);
            r.fNPoint = at(4);
            r.fMnemonic = at(5);
            if (f.size() > 6)
                r.fEnable = at(6);
            if (table == QLatin1String("mr"))
                modbus.read[modbusRead++] = r;
            else
                modbus.write[modbusWrite++] = r;
        } else if (table == QLatin1String("br") || table == QLatin1String("bw")) {
            TBACnetRow r;
            r.Data_Type = at(1);
            r.Eng_Unit = QStringLiteral("95");
            r.Position = at(2);
            r.Bit = at(3);
            r.Length = at(4);
            r.Mnemonic = at(5);
            (table == QLatin1String("br") ? bacnet.read : bacnet.write).append(r);
        } else {
            const bool pub = table == QLatin1String("mp");
            TMqttRule r(pub ? MqttPage::Publish : MqttPage::Subscribe);
            r.setCell(1, at(5).isEmpty() ? QStringLiteral("topic") : at(5));
            r.setCell(pub ? int(PubDataType) : int(SubDataType), at(1));
            r.setCell(pub ? int(PubPosition) : int(SubPosition), at(2));
            r.setCell(pub ? int(PubDimension) : int(SubDimension), at(4));
            r.setCell(pub ? int(PubMnemonic) : int(SubMnemonic), at(5));
            (pub ? mqtt.publish : mqtt.subscribe).rows.append(r);
        }
    }
    void add(const QStringList &lines)
    {
        for (const QString &l : lines)
            add(l);
    }
};
