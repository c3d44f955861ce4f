#pragma once

#include "modbus_tcp_master.h"
#include "record_table_model.h"

class LanguageTable;

// One of the two tables of the Modbus TCP master editor (ACG_Modbus_Read,
// ACG_Modbus_Write): 512 rows over the requests of its list, one column per
// field, with the lists, check boxes and header hints of its columns. Cell
// addressing as in the model: row 0 the header, column 0 the row number.
class ModbusAccessTable : public RecordTableModel<TModbusRequest>
{
public:
    enum ReadColumn {
        R_N,
        R_Enable,
        R_IpAddress,
        R_Port,
        R_SlaveId,
        R_Type,
        R_Address,
        R_NPoint,
        R_PollTime,
        R_MaxError,
        R_Position,
        R_Bit,
        R_Swap,
        R_SwapWord,
        R_Topic, // hidden: the topic list is empty in this system
        R_Mnemonic,
        ReadColumns
    };
    enum WriteColumn {
        W_N,
        W_Enable,
        W_IpAddress,
        W_Port,
        W_SlaveId,
        W_Type,
        W_Address,
        W_NPoint,
        W_PollTime,
        W_OnChange,
        W_OnCMD,
        W_MaxError,
        W_Position,
        W_Bit,
        W_Swap,
        W_SwapWord,
        W_Mnemonic,
        WriteColumns
    };

    // The read table (write false) or the write table.
    explicit ModbusAccessTable(bool write, QObject *parent = nullptr);
    bool isWrite() const { return m_write; }

    // Headers and header hints from the language table.
    void setTexts(const LanguageTable &language);
    // What the read table's Topic column offers (and turns into an index).
    void setTopics(const QStringList &topics);
    const QStringList &topics() const { return m_topics; }

    static QStringList readTypes();
    static QStringList writeTypes();
    // Pixel widths of the columns, column 0 first.
    static QList<int> columnWidths(bool write);

private:
    bool m_write;
    QStringList m_topics;
};
