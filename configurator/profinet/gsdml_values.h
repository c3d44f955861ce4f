#pragma once

#include <QString>

// The value rules of GSDML attributes as this reader applies them.
namespace GsdmlValues {

// An integer: optional leading blanks, an optional sign, then decimal digits
// or hexadecimal digits after "0x", "0X", "x", "X" or "$", and nothing after
// the digits. False when unreadable (including more than 64 bits of value).
// The result is the value modulo 2^64; callers cut it to their width.
bool parseInteger(const QString &text, qint64 *value);
// parseInteger, or `fallback` when unreadable.
qint64 integerOr(const QString &text, qint64 fallback);

// xsd:boolean: "true" or "1", without surrounding blanks and in any case,
// is true; every other value is false.
bool parseBool(const QString &text);

// A decimal number as GSDML writes it (always with "."), whatever the
// user's locale; 0 when unreadable.
double parseReal(const QString &text);

} // namespace GsdmlValues
