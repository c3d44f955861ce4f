#include "mqtt_text_checks.h"

namespace MqttText {

bool readDecimal(const QString &text, qint64 *value)
{
    const QString t = text.trimmed();
    int start = 0;
    if (!t.isEmpty() && (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')))
        start = 1;
    const int digits = t.size() - start;
    // Leading zeros are allowed ("007"), as the compiler allows them; the
    // digit bound keeps the value inside 64 bits.
    int significant = digits;
    for (int i = start; i < t.size() && t[i] == QLatin1Char('0') && significant > 1; ++i)
        --significant;
    if (digits < 1 || significant > 18)
        return false;
    qint64 v = 0;
    for (int i = start; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
    }
    if (start == 1 && t[0] == QLatin1Char('-'))
        v = -v;
    // The device reads these fields into 32-bit integers, and the compiler
    // refuses what they cannot hold.
    if (v < -2147483648LL || v > 4294967295LL)
        return false;
    *value = v;
    return true;
}

qint64 decimalOrMinusOne(const QString &text)
{
    qint64 v = 0;
    return readDecimal(text, &v) ? v : -1;
}

bool Error_In_Topic_Template(const QString &text)
{
    return text.trimmed().count(QLatin1Char('$')) % 2 != 0;
}

bool isTrueText(const QString &text)
{
    return text.toUpper().trimmed() == QLatin1String("TRUE");
}

} // namespace MqttText
