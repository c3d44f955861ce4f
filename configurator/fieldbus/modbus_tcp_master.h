#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Records of the Modbus TCP master access table ("ModbusTCPM_SetAccess.xml"):
// the read requests (slave data into the internal input array) and the
// write requests (the output array to the slaves). Every field is the cell
// text as typed; a read request leaves the write-only fields empty and a
// write request the topic.

struct TModbusRequest {
    QString fEnable = QStringLiteral("Y");
    QString fIpAddress;
    QString fPort;
    QString fSlaveId;
    QString fType; // "Coil Status", "Input Status", "Holding Register", "Input Register"
    QString fAddress;
    QString fNPoint;
    QString fPollTime; // milliseconds
    QString fOnChange; // write requests
    QString fOnCMD;    // write requests
    QString fMaxError; // errors before polling stops, 0 never
    QString fPosition; // first byte in the internal array
    QString fBit;      // first bit in that byte (coils and inputs)
    QString fSwap;     // check boxes: "Y" checked, "N" or empty not
    QString fSwapWord;
    QString fIndexTopic = QStringLiteral("-1"); // read requests
    QString fMnemonic;

    // A request without a slave address (blanks count as none) is an empty
    // row: neither checked nor saved, and the rows after it are kept.
    bool isBlank() const { return fIpAddress.trimmed().isEmpty(); }
    // Enabled exactly as the compiler reads it: "Y" in any case, blanks
    // around it ignored (a missing Enable loads as "Y").
    bool isEnabled() const { return fEnable.trimmed().toUpper() == QLatin1String("Y"); }
    bool operator==(const TModbusRequest &o) const;
    bool operator!=(const TModbusRequest &o) const { return !(*this == o); }
};

struct ModbusTcpMasterConfig {
    static constexpr int TableRows = 512;
    // Size of the internal input and output arrays (NByte_IN, NByte_OUT).
    static constexpr int NByte_IN = 1500;
    static constexpr int NByte_OUT = 1500;

    // Row r of a table is list[r - 1]; always TableRows entries.
    QVector<TModbusRequest> read = QVector<TModbusRequest>(TableRows);
    QVector<TModbusRequest> write = QVector<TModbusRequest>(TableRows);
    // Rows of a longer file (made elsewhere) past the tables: kept and
    // written back unchanged after the table's rows.
    QVector<TModbusRequest> readBeyond;
    QVector<TModbusRequest> writeBeyond;

    bool operator==(const ModbusTcpMasterConfig &o) const
    {
        return read == o.read && write == o.write && readBeyond == o.readBeyond
               && writeBeyond == o.writeBeyond;
    }
};

// The topics the read table may name; empty in this system, so the Topic
// column is hidden and every table row is saved with Index_Topic "-1".
QString Get_Topic_From_Index(const QStringList &topics, const QString &index);
QString Get_Index_From_Topic(const QStringList &topics, const QString &topic);

struct ModbusTcpMasterLoad {
    ModbusTcpMasterConfig config; // what was read, also after an error
    QString error;                // empty when the file was read whole
    bool exists = false;
};

// A missing file gives the empty tables without error; a missing list holds
// no rows. The i-th "row" of a list fills table row i + 1; a missing
// attribute gives an empty cell, except Enable, which reads as "Y" (the
// compiler compiles such a row). The topic index of a table row goes
// through the topic list.
ModbusTcpMasterLoad Load_ModbusTCPM_SetAccess(const QString &path, const QStringList &topics = {});

// The file's bytes: root, version comment, "Modbus_Read" and "Modbus_Write"
// with one "row" per non-blank table row in table order, then the rows
// beyond the tables.
QByteArray serialiseModbusTcpMaster(const ModbusTcpMasterConfig &config);
// Replaces the file atomically; false with the reason in *error.
bool Save_ModbusTCPM_SetAccess(const ModbusTcpMasterConfig &config, const QString &path,
                               QString *error = nullptr);
