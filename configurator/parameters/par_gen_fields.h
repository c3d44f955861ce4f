#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The parameters of "ParGen.xml" as data: one descriptor per key, in the order
// the file is written. Address groups are expanded into their four octet keys.

// How a value is kept as text.
enum class ParEncoding {
    Text,      // exactly as typed, not trimmed
    Octet,     // one decimal part of a dotted address (also kept as typed)
    Flag,      // "1" checked, anything else unchecked ("0" when written)
    ItemText,  // entry of a fixed list, matched without regard to case
    ItemIndex, // position of the entry in a fixed list, decimal from 0
};

// Families of parameters; each is written only for the product types it
// applies to (familyApplies()).
enum class ParFamily {
    ProductCode,
    Ethernet,
    MqttBroker,      // types below 100
    RestServer,      // 100-199
    RestClient,      // 200 and above
    Services,        // NTP, mobile internet, VPN, Ethernet connection: all types
    ModbusTcpMaster, // 6, 103
    ModbusTcpSlave,  // 7, 104
    BacnetSlave,     // 9, 106
    ProfinetDevice,  // 23, 122, 222
    ProfinetMaster,  // 27, 121
};

struct ParField {
    QString key;     // element name in ParGen.xml
    QString control; // objectName of the editor control
    ParFamily family;
    ParEncoding encoding;
    QString newProject; // value of a project without ParGen.xml
    QString keyMissing; // value when the file lacks the element
    QStringList items;  // fixed list entries; empty for the product code (order codes)
    int maxLength = 0;  // 0: no limit
    bool digitsOnly = false;
    bool lowerCase = false;
    QString groupPrefix; // octets: key without the trailing digit ("BACnet_IP")
    int octet = 0;       // octets: 1..4
};

namespace ParGenFields {

// Every descriptor of every family, in file order.
const QList<ParField> &all();
// The descriptors that apply to a product type, in file order.
QList<const ParField *> forType(int productType);
// The descriptor of a key, or nullptr.
const ParField *find(const QString &key);
// The descriptor edited by a control (objectName), or nullptr.
const ParField *findByControl(const QString &control);

bool familyApplies(ParFamily family, int productType);

// The four keys of an address group, "PROFINET_IP" -> PROFINET_IP1..4.
QStringList groupKeys(const QString &groupPrefix);

} // namespace ParGenFields
