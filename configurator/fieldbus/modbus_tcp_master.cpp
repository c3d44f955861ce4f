/*
 * Reads and writes the Modbus TCP master access file as XML: a root element holding a read list
 * and a write list of "row" elements, where each row's attributes are the fields of one request.
 * The Attribute tables tie each attribute name to a TModbusRequest member, so loading, saving and
 * comparison walk the same lists in the same order. Loading fills the fixed 512-row tables in file
 * order and keeps any further rows apart. Saving writes the non-blank table rows first, then those
 * kept rows. Topic indexes of read-table rows pass through the caller's topic list on the way in.
 */
#include "modbus_tcp_master.h"

#include "message_text.h"
#include "project_xml.h"
#include "safe_file.h"

#include <QXmlStreamWriter>

namespace {
const QString RootName = QStringLiteral("PROFINET_Master_to_Modbus_TCP_Master");
const QString ReadList = QStringLiteral("Modbus_Read");
const QString WriteList = QStringLiteral("Modbus_Write");

// Attribute name and field, in the order the file lists them.
struct Attribute {
    const char *name;
    // Pointer to a QString member, applied as r.*field, so one loop can fill or write every listed
    // cell.
    QString TModbusRequest::*field;
};
// Read rows carry Index_Topic but not the OnChange and OnCMD flags; the write list below is the
// other way round.
const Attribute ReadAttributes[] = {
    {"Enable", &TModbusRequest::fEnable},     {"IP_Address", &TModbusRequest::fIpAddress},
    {"Port", &TModbusRequest::fPort},         {"Slave_ID", &TModbusRequest::fSlaveId},
    {"Type", &TModbusRequest::fType},         {"Address", &TModbusRequest::fAddress},
    {"NPoint", &TModbusRequest::fNPoint},     {"PollTime", &TModbusRequest::fPollTime},
    {"MaxError", &TModbusRequest::fMaxError}, {"Position", &TModbusRequest::fPosition},
    {"Bit", &TModbusRequest::fBit},           {"Swap", &TModbusRequest::fSwap},
    {"SwapWord", &TModbusRequest::fSwapWord}, {"Index_Topic", &TModbusRequest::fIndexTopic},
    {"Mnemonic", &TModbusRequest::fMnemonic}};
const Attribute WriteAttributes[] = {
    {"Enable", &TModbusRequest::fEnable},     {"IP_Address", &TModbusRequest::fIpAddress},
    {"Port", &TModbusRequest::fPort},         {"Slave_ID", &TModbusRequest::fSlaveId},
    {"Type", &TModbusRequest::fType},         {"Address", &TModbusRequest::fAddress},
    {"NPoint", &TModbusRequest::fNPoint},     {"PollTime", &TModbusRequest::fPollTime},
    {"OnChange", &TModbusRequest::fOnChange}, {"OnCMD", &TModbusRequest::fOnCMD},
    {"MaxError", &TModbusRequest::fMaxError}, {"Position", &TModbusRequest::fPosition},
    {"Bit", &TModbusRequest::fBit},           {"Swap", &TModbusRequest::fSwap},
    {"SwapWord", &TModbusRequest::fSwapWord}, {"Mnemonic", &TModbusRequest::fMnemonic}};

// N is deduced from the array, so the same template serves both attribute lists.
template <size_t N> TModbusRequest readRow(const QDomElement &row, const Attribute (&attributes)[N])
{
    TModbusRequest r;
    // Clearing first matters for the write list: it has no Index_Topic attribute, and the member
    // would otherwise keep its "-1" default.
    r.fIndexTopic.clear();
    for (const Attribute &a : attributes)
        r.*a.field = row.attribute(QLatin1String(a.name));
    // An absent attribute reads as empty text, so only Enable is tested for presence. An Enable=""
    // that is present stays empty, and the row then counts as not enabled.
    if (!row.hasAttribute(QStringLiteral("Enable")))
        r.fEnable = QStringLiteral("Y");
    return r;
}

template <size_t N>
void readList(const QDomElement &list, const Attribute (&attributes)[N],
              QVector<TModbusRequest> &table, QVector<TModbusRequest> &beyond,
              const QStringList &topics, bool hasTopic)
{
    // index counts every row element, also those past the table, so the 513th row and all later
    // ones go to beyond in file order.
    int index = 0;
    for (QDomElement row = list.firstChildElement(QStringLiteral("row")); !row.isNull();
         row = row.nextSiblingElement(QStringLiteral("row")), ++index) {
        TModbusRequest r = readRow(row, attributes);
        // Rows beyond the table keep their Index_Topic exactly as the file gives it.
        if (index >= ModbusTcpMasterConfig::TableRows) {
            beyond.append(r);
            continue;
        }
        // A table row shows its topic; saving turns it back into an index.
        r.fIndexTopic =
            hasTopic ? Get_Index_From_Topic(topics, Get_Topic_From_Index(topics, r.fIndexTopic))
                     : QStringLiteral("-1");
        // By now any Index_Topic that names no listed topic has become "-1". With an empty topic
        // list, "3" gives no topic, and the empty topic gives "-1"; text that is not a number ends
        // the same way.
        table[index] = r;
    }
}

template <size_t N>
void writeRows(QXmlStreamWriter &xml, const QString &listName, const QVector<TModbusRequest> &table,
               const QVector<TModbusRequest> &beyond, const Attribute (&attributes)[N])
{
    xml.writeStartElement(listName);
    auto writeRow = [&](const TModbusRequest &r) {
        xml.writeStartElement(QStringLiteral("row"));
        for (const Attribute &a : attributes)
            xml.writeAttribute(QLatin1String(a.name), r.*a.field);
        xml.writeEndElement();
    };
    // Blank table rows are dropped, so gaps close on the next load: rows 1 and 3 filled with row 2
    // blank reload as rows 1 and 2.
    for (const TModbusRequest &r : table)
        if (!r.isBlank())
            writeRow(r);
    // Kept rows follow unconditionally. If fewer than 512 table rows were written, the first kept
    // rows land in the table on the next load.
    for (const TModbusRequest &r : beyond)
        writeRow(r);
    xml.writeEndElement();
}
} // namespace

bool TModbusRequest::operator==(const TModbusRequest &o) const
{
    // WriteAttributes plus fIndexTopic covers every TModbusRequest field, so two requests are
    // equal only when all their cells match as text.
    for (const Attribute &a : WriteAttributes)
        if (this->*a.field != o.*a.field)
            return false;
    return fIndexTopic == o.fIndexTopic;
}

QString Get_Topic_From_Index(const QStringList &topics, const QString &index)
{
    bool ok = false;
    const int i = index.trimmed().toInt(&ok);
    // Text that is not a number, a negative index or an index past the list gives the empty topic;
    // " 5" with six topics gives topics[5].
    return ok && i >= 0 && i < topics.size() ? topics.at(i) : QString();
}

QString Get_Index_From_Topic(const QStringList &topics, const QString &topic)
{
    // indexOf gives -1 for a topic not in the list, so an unknown topic and an empty one both
    // become "-1".
    return QString::number(topic.isEmpty() ? -1 : int(topics.indexOf(topic)));
}

ModbusTcpMasterLoad Load_ModbusTCPM_SetAccess(const QString &path, const QStringList &topics)
{
    ModbusTcpMasterLoad result;
    const ProjectXml::LoadResult file = ProjectXml::load(path);
    result.exists = file.exists;
    // A missing file is no error: the default 512 empty rows per table come back.
    if (!file.exists)
        return result;
    QString error = file.error;
    // Rows are read only when the file parsed and its root has the expected name; otherwise the
    // config stays the default.
    if (error.isEmpty() && file.root.tagName() != RootName)
        error = QStringLiteral("The root element is \"%1\", not \"%2\"")
                    .arg(MessageText::quoted(file.root.tagName()), RootName);
    if (error.isEmpty()) {
        ModbusTcpMasterConfig &c = result.config;
        readList(file.root.firstChildElement(ReadList), ReadAttributes, c.read, c.readBeyond,
                 topics, true);
        readList(file.root.firstChildElement(WriteList), WriteAttributes, c.write, c.writeBeyond,
                 topics, false);
        // Write requests carry no topic.
        for (TModbusRequest &r : c.write)
            r.fIndexTopic = QStringLiteral("-1");
        for (TModbusRequest &r : c.writeBeyond)
            r.fIndexTopic.clear();
    }
    if (!error.isEmpty())
        result.error = QStringLiteral("%1: %2").arg(path, error);
    return result;
}

QByteArray serialiseModbusTcpMaster(const ModbusTcpMasterConfig &config)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    // No XML declaration is written; the output starts with the root element.
    xml.writeStartElement(RootName);
    writeRows(xml, ReadList, config.read, config.readBeyond, ReadAttributes);
    writeRows(xml, WriteList, config.write, config.writeBeyond, WriteAttributes);
    xml.writeEndElement();
    // The version comment comes after the closing root tag, outside the root element.
    xml.writeComment(QStringLiteral("SW_VERSION = 1.000"));
    return bytes;
}

bool Save_ModbusTCPM_SetAccess(const ModbusTcpMasterConfig &config, const QString &path,
                               QString *error)
{
    QString reason;
    // The whole file is serialised before SafeFile::write is called, so it is written in a single
    // call.
    if (SafeFile::write(path, serialiseModbusTcpMaster(config), &reason))
        return true;
    // Without an error pointer the caller gets only false.
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
    return false;
}
