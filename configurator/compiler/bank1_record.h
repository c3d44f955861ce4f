#pragma once

#include "par_gen_lookup.h"

#include "bank_layout.h"
#include "byte_buffer.h"

#include <QString>

// Device address at which the update job loads bank 2.
constexpr quint32 Bank2DeviceAddress = 0x80000;

// The 2048-byte parameter record `TBank_Parameters` of bank 1: reset values,
// the fields filled from ParGen.xml by product type, and the checksum.
class BankParameters
{
public:
    static constexpr int Size = 2048;

    BankParameters();

    // Every byte zero except the fixed reset values.
    void Reset_Bank_Parameters();

    // Fills the record from ParGen.xml for the product type. A missing file
    // leaves the reset record (no version text either). A file that exists
    // but cannot be parsed is refused: false and a message naming it.
    bool Load_Bank_Parameters(const QString &parGenPath, int productType, QString *error);
    bool Load_Bank_Parameters(const ParGenLookup &parGen, int productType, QString *error);

    // Zeroes the version field, then stores "1.000" for the MQTT broker and
    // HTTP/REST server families (types 0-27 and 100-131).
    void Set_Bank_Version(int productType);

    // Product type 9: the 32-character description option of ParGen.xml,
    // read by Load_Bank_Parameters; off when there is no ParGen.xml.
    bool descriptionLimit() const { return m_descriptionLimit; }
    // Product type 9: BACnet/IP (true) or MS/TP device.
    bool bacnetIp() const { return m_bacnetIp; }

    // Sum of bytes 0..2043 as an unsigned 32-bit integer (wrapping).
    quint32 checksum() const;
    // Stores the checksum at 0x7FC and returns the complete record.
    QByteArray Seal_Bank1();

    ByteBuffer &record() { return m_record; }
    const ByteBuffer &record() const { return m_record; }

private:
    ByteBuffer m_record;
    bool m_descriptionLimit = false;
    bool m_bacnetIp = true;
};
