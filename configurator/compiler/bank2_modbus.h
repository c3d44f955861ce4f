#pragma once

#include "bank_layout.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One Modbus TCP master request of bank 2 (32 bytes in the bank).
struct TModbus_Request {
    quint16 Position = 0;
    quint16 StartBit = 0;
    quint32 PollTime = 0;
    quint8 SlaveId = 0;
    quint8 Function = 0;
    quint16 Address = 0;
    quint16 NPoint = 0;
    quint16 Port = 0;
    quint32 IpAddress = 0; // first octet in the most significant byte
    quint16 IndexTopic = 0;
    quint32 MaxError = 0;
    quint8 DataLength = 0;
    quint8 Flags = 0;
};

// Bank 2 of product type 103: the read and write requests of
// "ModbusTCPM_SetAccess.xml" compiled into 1024 fixed records.
class ModbusRequestTable
{
public:
    static constexpr int Capacity = 1024;
    static constexpr int RecordSize = 32;
    static constexpr int BankSize = Capacity * RecordSize; // 32768

    enum Flag : quint8 { OnChange = 0x01, Swap = 0x04, SwapWord = 0x08, OnCmd = 0x10 };

    void Clear_Modbus_Requests() { m_requests.clear(); }

    // Compiles the file (a missing file gives no requests). Enabled read rows
    // come first, then enabled write rows. Refused with a message naming the
    // file, the list, the row and the attribute when a required value is
    // missing or not a number, and when more requests are enabled than the
    // table holds; the table is then left empty.
    bool Load_Modbus_Requests(const QString &path, QString *error);

    // Number of compiled requests (record offset 0x048 of bank 1).
    int count() const { return int(m_requests.size()); }
    const QList<TModbus_Request> &requests() const { return m_requests; }

    // The 32768 bytes of bank 2: the records in table order, then zeros.
    QByteArray Store_Modbus_Requests() const;

    // Function code of a request type text (upper-cased, not trimmed).
    static quint8 functionCode(const QString &type, bool write, qint64 nPoint);
    // Data length in bytes of a request.
    static quint8 dataLength(quint8 function, qint64 nPoint);

private:
    QList<TModbus_Request> m_requests;
};
