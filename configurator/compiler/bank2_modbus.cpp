/*
 * Compiles the Modbus_Read and Modbus_Write lists of the table file into request records, then
 * writes them out as one fixed-size bank. Load_Modbus_Requests first counts the enabled rows of
 * both lists against Capacity. It then passes each enabled row through compileRow with a
 * BankRowReader, which carries the file, list and row number into its messages. The first row that
 * fails empties the table. Store_Modbus_Requests lays the records out at i * RecordSize through
 * the shared record offsets, so it holds requests only after a successful load.
 */
#include "bank2_modbus.h"

#include "bank_file_tree.h"
#include "bank_row_reader.h"
#include "byte_buffer.h"
#include "compile_session.h"
#include "message_text.h"

#include <QFileInfo>

namespace {

// Used only in messages and as reader context; the file that is opened is the path passed to
// Load_Modbus_Requests.
const QString kFileName = QStringLiteral("ModbusTCPM_SetAccess.xml");

// The "row" children of a list; none when the list is missing.
QList<const XmlElement *> rowsOf(const XmlElement *list)
{
    QList<const XmlElement *> rows;
    if (!list)
        return rows;
    for (const XmlElement &e : list->children)
        if (e.name == QLatin1String("row"))
            rows.append(&e);
    return rows;
}

// A row without "Enable" is compiled, as is one whose Enable is "Y".
bool isEnabled(const XmlElement &row)
{
    const QStringView enable = row.attributeView(QLatin1String("Enable"));
    // Case and surrounding spaces are ignored, so " y " enables the row as well as "Y".
    return enable.isNull()
           || enable.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

bool flagSet(const BankRowReader &r, const char *name)
{
    return CompileRead::upperEquals(r.view(name), QLatin1String("Y"));
}

// The slave's address split at the first three dots, each part an integer
// of which the low 8 bits form one octet; the first octet is the most
// significant byte of the number.
bool readAddress(BankRowReader &r, quint32 *address)
{
    const QStringView text = r.view("IP_Address");
    if (text.isNull())
        return r.fail(QStringLiteral("\"IP_Address\" is missing"));
    QStringView parts[4];
    QStringView rest = text;
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return r.fail(QStringLiteral("\"IP_Address\" is not an IPv4 address (\"%1\")")
                              .arg(MessageText::quoted(text)));
        parts[i] = rest.left(dot);
        rest = rest.mid(dot + 1);
    }
    parts[3] = rest;
    quint32 value = 0;
    for (const QStringView part : parts) {
        const std::optional<qint64> octet = BankNumbers::parse(part);
        if (!octet)
            return r.fail(QStringLiteral("\"IP_Address\" is not an IPv4 address (\"%1\")")
                              .arg(MessageText::quoted(text)));
        value = (value << 8) | quint32(*octet & 0xFF);
    }
    *address = value;
    return true;
}

bool compileRow(BankRowReader &r, bool write, TModbus_Request *q)
{
    qint64 slaveId = 0, nPoint = 0, address = 0, pollTime = 0, maxError = 0;
    QString type;
    // The address is read first, so a row missing it reports IP_Address before any other
    // attribute.
    if (!readAddress(r, &q->IpAddress))
        return false;
    // An absent Port gives 502; the cast keeps only the low 16 bits of a larger number.
    q->Port = quint16(r.optional("Port", 502));
    if (!r.required("Slave_ID", &slaveId) || !r.required("NPoint", &nPoint)
        || !r.requiredText("Type", &type) || !r.required("Address", &address))
        return false;
    // Write rows may omit PollTime and MaxError (both become 0); read rows are refused without
    // them.
    if (write) {
        pollTime = r.optional("PollTime", 0, true);
        maxError = r.optional("MaxError", 0, true);
    } else if (!r.required("PollTime", &pollTime, true)
               || !r.required("MaxError", &maxError, true)) {
        return false;
    }
    // Each narrowing cast keeps the low bits, so a Slave_ID of 300 is stored as 44.
    q->SlaveId = quint8(slaveId);
    q->NPoint = quint16(nPoint);
    q->Address = quint16(address);
    q->PollTime = quint32(pollTime);
    q->MaxError = quint32(maxError);
    // An unknown type gives function 0, and dataLength then counts two bytes per point. For
    // example, a read Holding Register with NPoint 10 gives function 3 and length 20.
    q->Function = ModbusRequestTable::functionCode(type, write, nPoint);
    q->DataLength = ModbusRequestTable::dataLength(q->Function, nPoint);
    q->Position = quint16(r.optional("Position", 0));
    q->StartBit = quint16(r.optional("Bit", 0));
    // Write requests always store IndexTopic 0.
    q->IndexTopic = write ? 0 : quint16(r.optional("Index_Topic", 0));

    quint8 flags = 0;
    // A read row swaps only on an exact "Y"; every other flag ignores case.
    if (write ? flagSet(r, "Swap") : r.view("Swap") == QLatin1String("Y"))
        flags |= ModbusRequestTable::Swap;
    if (flagSet(r, "SwapWord"))
        flags |= ModbusRequestTable::SwapWord;
    if (write && flagSet(r, "OnChange"))
        flags |= ModbusRequestTable::OnChange;
    if (write && flagSet(r, "OnCMD"))
        flags |= ModbusRequestTable::OnCmd;
    q->Flags = flags;
    return true;
}

} // namespace

quint8 ModbusRequestTable::functionCode(const QString &type, bool write, qint64 nPoint)
{
    // The comparison is exact after upper-casing, so a type with surrounding spaces matches
    // nothing and yields 0.
    const QString t = type.toUpper();
    const bool coil = t == QLatin1String("COIL STATUS");
    const bool holding = t == QLatin1String("HOLDING REGISTER");
    // Writing one point uses the single-write code (5 or 6), more points use the multiple-write
    // code (15 or 16). Input types cannot be written and give 0.
    if (write) {
        if (coil)
            return nPoint == 1 ? 5 : 15;
        if (holding)
            return nPoint == 1 ? 6 : 16;
        return 0;
    }
    if (coil)
        return 1;
    if (t == QLatin1String("INPUT STATUS"))
        return 2;
    if (holding)
        return 3;
    if (t == QLatin1String("INPUT REGISTER"))
        return 4;
    return 0;
}

quint8 ModbusRequestTable::dataLength(quint8 function, qint64 nPoint)
{
    // Bit functions pack eight points per byte: 10 coils give (10 + 7) / 8 = 2. Register functions
    // take two bytes per point. The result is masked to 8 bits, so 200 registers give 400 & 0xFF =
    // 144.
    const bool bits = function == 1 || function == 2 || function == 5 || function == 15;
    return quint8((bits ? (nPoint + 7) / 8 : 2 * nPoint) & 0xFF);
}

bool ModbusRequestTable::Load_Modbus_Requests(const QString &path, QString *error)
{
    m_requests.clear();
    // A missing file is success with an empty table.
    if (!QFileInfo::exists(path))
        return true;
    XmlElement root;
    QString loadError;
    if (!BankFileTree::load(path, &root, &loadError)) {
        if (error)
            *error = QStringLiteral("Error in %1: %2").arg(kFileName, loadError);
        return false;
    }
    // A list missing from a hand-edited file simply holds no requests.
    const QString listNames[2] = {QStringLiteral("Modbus_Read"), QStringLiteral("Modbus_Write")};
    const QList<const XmlElement *> lists[2] = {rowsOf(root.child(listNames[0])),
                                                rowsOf(root.child(listNames[1]))};
    // Counting before compiling makes the capacity refusal win over any row error.
    int enabled = 0;
    for (const QList<const XmlElement *> &rows : lists)
        for (const XmlElement *row : rows)
            enabled += isEnabled(*row) ? 1 : 0;
    if (enabled > Capacity) {
        if (error)
            *error = QStringLiteral("Error in %1: %2 requests are enabled, the device holds at "
                                    "most %3")
                         .arg(kFileName)
                         .arg(enabled)
                         .arg(Capacity);
        return false;
    }
    for (int list = 0; list < 2; ++list) {
        for (int i = 0; i < lists[list].size(); ++i) {
            if (!isEnabled(*lists[list][i]))
                continue;
            // The row number counts every row of the list from 1, disabled rows included, so it
            // matches the file's order.
            BankRowReader reader(*lists[list][i], kFileName, listNames[list], i + 1);
            TModbus_Request request;
            // List index 1 is Modbus_Write.
            if (!compileRow(reader, list == 1, &request)) {
                m_requests.clear();
                if (error)
                    *error = reader.error();
                return false;
            }
            m_requests.append(request);
        }
    }
    return true;
}

QByteArray ModbusRequestTable::Store_Modbus_Requests() const
{
    ByteBuffer bank(BankSize);
    // The Capacity bound keeps writes inside the bank; records after the last request stay as the
    // buffer was created.
    for (int i = 0; i < m_requests.size() && i < Capacity; ++i) {
        const TModbus_Request &q = m_requests[i];
        const int at = i * RecordSize;
        using namespace ModbusRecordOffsets;
        bank.setU16(at + Position, q.Position);
        bank.setU16(at + StartBit, q.StartBit);
        bank.setU32(at + PollTime, q.PollTime);
        bank.setU8(at + SlaveId, q.SlaveId);
        bank.setU8(at + Function, q.Function);
        bank.setU16(at + Address, q.Address);
        bank.setU16(at + NPoint, q.NPoint);
        bank.setU16(at + Port, q.Port);
        bank.setU32(at + IpAddress, q.IpAddress);
        bank.setU16(at + IndexTopic, q.IndexTopic);
        bank.setU32(at + MaxError, q.MaxError);
        bank.setU8(at + DataLength, q.DataLength);
        bank.setU8(at + Flags, q.Flags);
    }
    return bank.bytes();
}
