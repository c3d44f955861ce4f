#pragma once

#include <QString>

#include <optional>

// The one reading of a decimal integer typed in a table cell or stored in a
// project file, shared by the editors' checks and the device compiler so
// that a value the editor accepts is the value the device gets: blanks
// around the text are ignored, then an optional sign and ASCII digits, and
// nothing else. A 32-bit reading refuses values outside the signed 32-bit
// range, a wide (64-bit) one those outside the signed 64-bit range.
namespace DecimalNumber {
std::optional<qint64> parse(const QString &text, bool wide = false);
// The value, or `fallback` when the text is not a number.
qint64 valueOr(const QString &text, qint64 fallback, bool wide = false);
} // namespace DecimalNumber
