#pragma once

#include <QString>

// Small text tests shared by the MQTT editors and their file checks.
namespace MqttText {

// A whole field read as a decimal integer: blanks around it, an optional
// sign and digits, nothing else. This is the integer form the compiler puts
// into the device files, so a value accepted here is one the compiler takes.
// False for anything else (empty, "1.5", "0x10", "12a") and for a number
// the device's 32-bit fields cannot hold (below -2147483648, above
// 4294967295), which the compiler refuses as well.
bool readDecimal(const QString &text, qint64 *value);

// The field as a number, or -1 when it is not one: the editors' range
// checks then refuse it like any value below their lower bound.
qint64 decimalOrMinusOne(const QString &text);

// Error_In_Topic_Template: a keyword is a word between two "$", so a text
// (trimmed) holding an odd number of "$" cannot be a valid template.
bool Error_In_Topic_Template(const QString &text);

// True when the text, upper-cased and trimmed, is "TRUE".
bool isTrueText(const QString &text);
inline QString trueFalse(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace MqttText
