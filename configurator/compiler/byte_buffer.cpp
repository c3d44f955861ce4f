/*
 * Holds a byte block whose size is fixed at construction, with a negative size giving an empty
 * block. Writers fill it at given offsets with little-endian integers, byte lists and fixed-width
 * text fields. Every setter asks fits first, so a write that would leave the block changes
 * nothing. The getters read 0 for any byte outside the block.
 */
#include "byte_buffer.h"

ByteBuffer::ByteBuffer(int size)
    : m_bytes(size > 0 ? size : 0, '\0')
{
}

void ByteBuffer::zero()
{
    m_bytes.fill('\0');
}

bool ByteBuffer::fits(int offset, int width) const
{
    // Comparing offset with size - width avoids overflow in offset + width. In an 8-byte block,
    // offset 6 with width 4 gives 6 <= 4, which is refused.
    const bool ok = offset >= 0 && width >= 0 && offset <= m_bytes.size() - width;
    Q_ASSERT_X(ok, "ByteBuffer", "write outside the buffer");
    return ok;
}

void ByteBuffer::setU8(int offset, quint32 value)
{
    if (fits(offset, 1))
        m_bytes[offset] = char(value & 0xFF);
}

void ByteBuffer::setU16(int offset, quint32 value)
{
    if (!fits(offset, 2))
        return;
    m_bytes[offset] = char(value & 0xFF);
    m_bytes[offset + 1] = char((value >> 8) & 0xFF);
}

void ByteBuffer::setU32(int offset, quint32 value)
{
    if (!fits(offset, 4))
        return;
    for (int i = 0; i < 4; ++i)
        m_bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

void ByteBuffer::setBytes(int offset, std::initializer_list<quint8> values)
{
    if (!fits(offset, int(values.size())))
        return;
    int i = offset;
    for (quint8 v : values)
        m_bytes[i++] = char(v);
}

void ByteBuffer::setBytes(int offset, const QByteArray &values)
{
    if (fits(offset, values.size()))
        m_bytes.replace(offset, values.size(), values);
}

void ByteBuffer::setText(int offset, int fieldSize, const QString &text)
{
    if (fieldSize <= 0 || !fits(offset, fieldSize))
        return;
    m_bytes.replace(offset, fieldSize, QByteArray(fieldSize, '\0'));
    // In a 4-byte field, "ab" becomes 'a','b',0,0, and "abcdef" keeps only "abc".
    setBytes(offset, lowBytes(text.left(fieldSize - 1)));
}

quint8 ByteBuffer::u8(int offset) const
{
    return offset >= 0 && offset < m_bytes.size() ? quint8(m_bytes[offset]) : 0;
}

quint16 ByteBuffer::u16(int offset) const
{
    // Bytes past the end read as zero, so u16 at the last offset returns only that byte.
    return quint16(u8(offset) | (u8(offset + 1) << 8));
}

quint32 ByteBuffer::u32(int offset) const
{
    // Bytes 78 56 34 12 give 0x12345678.
    return quint32(u16(offset)) | (quint32(u16(offset + 2)) << 16);
}

QByteArray ByteBuffer::lowBytes(const QString &text)
{
    QByteArray out(text.size(), '\0');
    for (int i = 0; i < text.size(); ++i)
        out[i] = char(text.at(i).unicode() & 0xFF);
    return out;
}
