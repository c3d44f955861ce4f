/*
 * Turns the bytes of a bank file back into named, readable values. decode picks a layout from the
 * file name and size. The per-bank functions then walk the records and hand each BankLayout field
 * to appendRecord, which formats it through valueText. A field is formatted only when all of its
 * bytes lie inside the file. Every integer is read little-endian.
 */
#include "bank_decoder.h"

#include "bank1_record.h"
#include "bank2_bacnet.h"
#include "bank2_modbus.h"
#include "bank_layout.h"

#include <QFileInfo>

namespace {

quint32 readLe(const QByteArray &b, int at, int width)
{
    quint32 v = 0;
    // The highest byte is taken first, so the bytes 34 12 read with width 2 give 0x1234.
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

QString valueText(const QByteArray &b, int at, const BankField &f)
{
    switch (f.kind) {
    case BankFieldKind::U8:
    case BankFieldKind::U16:
    case BankFieldKind::U32: return QString::number(readLe(b, at, BankLayout::width(f)));
    case BankFieldKind::Hex32:
        // Upper-case with no zero padding, for example "0x8000".
        return QStringLiteral("0x") + QString::number(readLe(b, at, 4), 16).toUpper();
    case BankFieldKind::Octets:
        // Shown in stored order: the byte at the lowest offset comes first.
        return QStringLiteral("%1.%2.%3.%4")
            .arg(quint8(b.at(at)))
            .arg(quint8(b.at(at + 1)))
            .arg(quint8(b.at(at + 2)))
            .arg(quint8(b.at(at + 3)));
    case BankFieldKind::Ipv4Msb: {
        // Read little-endian, so the stored bytes 0A 01 A8 C0 give 0xC0A8010A and show as
        // 192.168.1.10.
        const quint32 v = readLe(b, at, 4);
        return QStringLiteral("%1.%2.%3.%4")
            .arg(v >> 24)
            .arg((v >> 16) & 0xFF)
            .arg((v >> 8) & 0xFF)
            .arg(v & 0xFF);
    }
    case BankFieldKind::Text: {
        // mid returns fewer bytes near the end of the file; the text stops at its first zero byte.
        QByteArray text = b.mid(at, f.size);
        const int end = text.indexOf('\0');
        if (end >= 0)
            text.truncate(end);
        return QString::fromLatin1(text);
    }
    case BankFieldKind::Bytes: {
        QStringList parts;
        for (int i = 0; i < f.size; ++i)
            parts << QString::number(quint8(b.at(at + i)));
        return parts.join(QLatin1Char(' '));
    }
    }
    return {};
}

void appendRecord(QVector<BankValue> &out, const QString &record, const QByteArray &b, int at,
                  const QVector<BankField> &fields)
{
    for (const BankField &f : fields)
        if (at + f.offset + BankLayout::width(f) <= b.size())
            out.append({record, f.name, valueText(b, at + f.offset, f)});
}

bool allZero(const QByteArray &b, int at, int size)
{
    // Bytes past the end of the file count as zero.
    for (int i = at; i < at + size && i < b.size(); ++i)
        if (b.at(i) != 0)
            return false;
    return true;
}

QVector<BankValue> parameterRecord(const QByteArray &b)
{
    QVector<BankValue> out;
    const QString record = QStringLiteral("Parameter record");
    // Marks every byte that a field covers, so the unnamed-byte listing never repeats part of a
    // field.
    QVector<bool> named(b.size(), false);
    for (const BankField &f : BankLayout::parameterRecord())
        for (int i = 0; i < BankLayout::width(f) && f.offset + i < b.size(); ++i)
            named[f.offset + i] = true;
    int next = 0;
    const QVector<BankField> &fields = BankLayout::parameterRecord();
    // Relies on parameterRecord being sorted by offset; if several fields share one offset, the
    // while loop lists them all.
    for (int at = 0; at < b.size(); ++at) {
        // Named fields in offset order, unnamed non-zero bytes between them.
        while (next < fields.size() && fields[next].offset == at) {
            // The base is 0 because parameter field offsets are taken from the start of the
            // record.
            appendRecord(out, record, b, 0, {fields[next]});
            ++next;
        }
        if (!named[at] && b.at(at) != 0)
            out.append({record, QStringLiteral("byte 0x%1").arg(at, 3, 16, QLatin1Char('0')),
                        QString::number(quint8(b.at(at)))});
    }
    return out;
}

QVector<BankValue> modbusRequests(const QByteArray &b)
{
    QVector<BankValue> out;
    const int size = ModbusRequestTable::RecordSize;
    int used = 0;
    // used ends up one past the last non-zero record, so zero records between used ones are still
    // listed but trailing ones are not.
    for (int i = 0; i < ModbusRequestTable::Capacity; ++i)
        if (!allZero(b, i * size, size))
            used = i + 1;
    for (int i = 0; i < used; ++i)
        appendRecord(out, QStringLiteral("Modbus request %1").arg(i + 1), b, i * size,
                     BankLayout::modbusRequest());
    return out;
}

QVector<BankValue> bacnetObjects(const QByteArray &b)
{
    QVector<BankValue> out;
    const int size = BacnetObjectTable::RecordSize;
    // The descriptions follow the records; the first object's description
    // address tells where, so description bytes are never read as objects.
    int end = BacnetObjectTable::recordLimit(false) * size;
    const quint32 first = readLe(b, BacnetRecordOffsets::DescriptionAddress, 4);
    if (first >= Bank2DeviceAddress && first - Bank2DeviceAddress < quint32(end))
        end = int(first - Bank2DeviceAddress);
    for (int i = 0; (i + 1) * size <= end && !allZero(b, i * size, size); ++i) {
        const QString record = QStringLiteral("BACnet object %1").arg(i + 1);
        appendRecord(out, record, b, i * size, BankLayout::bacnetObject());
        const quint32 address = readLe(b, i * size + BacnetRecordOffsets::DescriptionAddress, 4);
        // The text is read only when the address lies inside the file. It is always 32 bytes long,
        // whichever description option was compiled, and is cut at its first zero byte.
        if (address >= Bank2DeviceAddress && address - Bank2DeviceAddress < quint32(b.size())) {
            BankField text;
            text.kind = BankFieldKind::Text;
            text.size = BacnetObjectTable::descriptionLength(false) * 2;
            out.append({record, QStringLiteral("Description"),
                        valueText(b, int(address - Bank2DeviceAddress), text)});
        }
    }
    return out;
}

QVector<BankValue> lines(const QByteArray &b)
{
    QVector<BankValue> out;
    // The last line may be shorter than 16 bytes; each line is labelled with its offset in five
    // hex digits.
    for (int at = 0; at < b.size(); at += 16) {
        BankField f;
        f.kind = BankFieldKind::Bytes;
        f.size = int(qMin<qsizetype>(16, b.size() - at));
        out.append({QStringLiteral("Bytes"),
                    QStringLiteral("0x%1").arg(at, 5, 16, QLatin1Char('0')), valueText(b, at, f)});
    }
    return out;
}

} // namespace

namespace BankDecoder {

QVector<BankValue> decode(const QString &fileName, const QByteArray &bytes)
{
    const QString name = QFileInfo(fileName).fileName();
    // Bank 1 needs both the name and the size. The two bank-2 layouts are chosen by size alone
    // (32768 or 67584 bytes), under any file name.
    if (name == QLatin1String("bank1.bin") && bytes.size() == BankParameters::Size)
        return parameterRecord(bytes);
    if (bytes.size() == ModbusRequestTable::BankSize)
        return modbusRequests(bytes);
    if (bytes.size() == BacnetObjectTable::BankSize)
        return bacnetObjects(bytes);
    return lines(bytes);
}

} // namespace BankDecoder
