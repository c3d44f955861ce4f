/*
 * Defines the grid model of one access table, read or write, as a RecordTableModel over
 * TModbusRequest. Each column is bound to a request field, and chosen columns get check boxes,
 * drop-down lists or a default. The first eight columns are bound the same way for both kinds, the
 * rest by kind. The read table's Topic column stores an index but shows and accepts topic text,
 * converting through m_topics in both directions; setTopics replaces that list.
 */
#include "modbus_tcp_master_tables.h"

#include "language_table.h"

namespace {
QStringList numbers(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::number(i);
    return list;
}
} // namespace

QStringList ModbusAccessTable::readTypes()
{
    return {QStringLiteral("Coil Status"), QStringLiteral("Input Status"),
            QStringLiteral("Holding Register"), QStringLiteral("Input Register")};
}

QStringList ModbusAccessTable::writeTypes()
{
    return {QStringLiteral("Coil Status"), QStringLiteral("Holding Register")};
}

QList<int> ModbusAccessTable::columnWidths(bool write)
{
    if (write)
        return {40, 50, 100, 50, 55, 110, 60, 55, 62, 72, 55, 65, 60, 60, 45, 70, 100};
    return {40, 50, 110, 50, 55, 115, 60, 55, 65, 65, 60, 60, 45, 70, 100, 140};
}

ModbusAccessTable::ModbusAccessTable(bool write, QObject *parent)
    : RecordTableModel<TModbusRequest>(ModbusTcpMasterConfig::TableRows,
                                       write ? int(WriteColumns) : int(ReadColumns), parent)
    , m_write(write)
{
    using R = TModbusRequest;
    // Columns 1 to 8 are the same in both tables.
    bindColumn(R_Enable, &R::fEnable);
    bindColumn(R_IpAddress, &R::fIpAddress);
    bindColumn(R_Port, &R::fPort);
    bindColumn(R_SlaveId, &R::fSlaveId);
    bindColumn(R_Type, &R::fType);
    bindColumn(R_Address, &R::fAddress);
    bindColumn(R_NPoint, &R::fNPoint);
    bindColumn(R_PollTime, &R::fPollTime);
    // Enable is a check box column with "Y" as its column default.
    setCheckBoxColumn(R_Enable);
    setColumnDefault(R_Enable, QStringLiteral("Y"));
    const int arrayBytes =
        write ? ModbusTcpMasterConfig::NByte_OUT : ModbusTcpMasterConfig::NByte_IN;
    if (write) {
        bindColumn(W_OnChange, &R::fOnChange);
        bindColumn(W_OnCMD, &R::fOnCMD);
        bindColumn(W_MaxError, &R::fMaxError);
        bindColumn(W_Position, &R::fPosition);
        bindColumn(W_Bit, &R::fBit);
        bindColumn(W_Swap, &R::fSwap);
        bindColumn(W_SwapWord, &R::fSwapWord);
        bindColumn(W_Mnemonic, &R::fMnemonic);
        setColumnList(W_Type, writeTypes());
        setColumnList(W_Position, numbers(arrayBytes));
        setColumnList(W_Bit, numbers(8));
        for (int c : {W_OnChange, W_OnCMD, W_Swap, W_SwapWord})
            setCheckBoxColumn(c);
    } else {
        bindColumn(R_MaxError, &R::fMaxError);
        bindColumn(R_Position, &R::fPosition);
        bindColumn(R_Bit, &R::fBit);
        bindColumn(R_Swap, &R::fSwap);
        bindColumn(R_SwapWord, &R::fSwapWord);
        // The topic is computed from fIndexTopic for display; text typed or chosen is stored back
        // as its index, or "-1" when it is not in the list.
        bindColumn(
            R_Topic, [this](const R &r) { return Get_Topic_From_Index(m_topics, r.fIndexTopic); },
            [this](R &r, const QString &text) {
                r.fIndexTopic = Get_Index_From_Topic(m_topics, text);
            });
        bindColumn(R_Mnemonic, &R::fMnemonic);
        setColumnList(R_Type, readTypes());
        setColumnList(R_Position, numbers(arrayBytes));
        setColumnList(R_Bit, numbers(8));
        // m_topics is still empty here, so the list starts empty until setTopics supplies topics.
        setColumnList(R_Topic, m_topics);
        setColumnHidden(R_Topic, true);
        for (int c : {R_Swap, R_SwapWord})
            setCheckBoxColumn(c);
    }
    numberRows();
}

void ModbusAccessTable::setTopics(const QStringList &topics)
{
    m_topics = topics;
    // The write table has no Topic column, but its records are still refreshed.
    if (!m_write)
        setColumnList(R_Topic, m_topics);
    // The refresh makes Topic cells show texts from the new list.
    recordsChanged();
}

void ModbusAccessTable::setTexts(const LanguageTable &t)
{
    QStringList headers;
    QList<int> hints;
    if (m_write) {
        // N to Swap (2322-2336), then Swap Word (2401) and Mnemonic (2337).
        for (int e = 2322; e <= 2336; ++e)
            headers << t.at(e);
        headers << t.at(2401) << t.at(2337);
        for (int e = 2383; e <= 2396; ++e)
            hints << e;
        hints << 2403 << 2397;
    } else {
        // N to Swap (2308-2320), Swap Word (2400), Topic (2362), Mnemonic
        // (2321). Each column gets its own hint, the topic's included.
        for (int e = 2308; e <= 2320; ++e)
            headers << t.at(e);
        headers << t.at(2400) << t.at(2362) << t.at(2321);
        for (int e = 2369; e <= 2380; ++e)
            hints << e;
        hints << 2402 << 2381 << 2382;
    }
    setHeaders(headers);
    // Column 0 gets no tip, and column c takes hint c - 1, so each hint list holds one entry fewer
    // than the headers.
    for (int c = 1; c < columns(); ++c)
        setHeaderTip(c, t.at(hints.value(c - 1)));
}
