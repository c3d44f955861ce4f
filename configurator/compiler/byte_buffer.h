#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>

// A fixed-size, zero-filled block of bytes written with unsigned
// little-endian integers, the layout the gateway's microcontroller reads.
// Offsets are checked: a write that would leave the block is ignored (and
// asserts in debug builds), so a wrong offset can never grow or overrun it.
class ByteBuffer
{
public:
    explicit ByteBuffer(int size = 0);

    int size() const { return m_bytes.size(); }
    void zero();

    void setU8(int offset, quint32 value);
    void setU16(int offset, quint32 value);
    void setU32(int offset, quint32 value);
    void setBytes(int offset, std::initializer_list<quint8> values);
    void setBytes(int offset, const QByteArray &values);

    // Zero-fills the field, then stores at most fieldSize - 1 characters of
    // text, one byte each (the low byte of the UTF-16 code unit), so the
    // field always keeps a terminating zero.
    void setText(int offset, int fieldSize, const QString &text);

    quint8 u8(int offset) const;
    quint16 u16(int offset) const;
    quint32 u32(int offset) const;

    const QByteArray &bytes() const { return m_bytes; }

    // One byte per character: the low 8 bits of each UTF-16 code unit.
    static QByteArray lowBytes(const QString &text);

private:
    bool fits(int offset, int width) const;

    QByteArray m_bytes;
};
