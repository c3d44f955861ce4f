#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the 8-bit code page of language files without a byte-order
// mark and of exported text lists. Qt 6 has no codec for it.
namespace Windows1252 {
QString decode(const QByteArray &bytes);
// Characters outside the code page become '?'.
QByteArray encode(const QString &text);
} // namespace Windows1252
