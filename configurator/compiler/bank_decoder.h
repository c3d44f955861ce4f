#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Reads a bank file back into named fields, for people comparing two
// compiles: the parameter record of "bank1.bin", the Modbus requests or the
// BACnet objects of "bank2.bin" (told apart by their fixed sizes). Works
// only from the layout the bank writers use, so it never drifts from them.
struct BankValue {
    QString record; // "Parameter record", "Modbus request 3", "BACnet object 7"
    QString field;  // "PROFINET input length", "PollTime"
    QString value;  // as a person reads it: decimal, dotted address, text
};

namespace BankDecoder {

// In bank order. A record's fields come in offset order; bytes of the
// parameter record that no field names are listed when they are not zero,
// and a file of no known size is listed as 16-byte lines.
QVector<BankValue> decode(const QString &fileName, const QByteArray &bytes);

} // namespace BankDecoder
