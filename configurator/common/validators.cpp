/*
 * Small text checks. parseDottedAddress splits at up to three dots and reads each part through
 * readPart. readPart maps anything that is not a plain decimal integer to Unreadable, which lies
 * outside 0 to 255 and so makes ok false.
 */
#include "validators.h"

#include <QRegularExpression>

namespace Validators {

namespace {

// Lies outside 0 to 255, so an unreadable part also fails the range check.
constexpr int Unreadable = 1000;

// Traced: "+7" gives 7, "" gives 1000, and "99999999999" passes the pattern but overflows toInt,
// giving 1000. Parts arrive already trimmed.
int readPart(const QString &part)
{
    // Decimal digits with an optional sign; anything else is unreadable.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(part).hasMatch())
        return Unreadable;
    bool ok = false;
    const int value = part.toInt(&ok, 10);
    return ok ? value : Unreadable;
}

} // namespace

// Traced: "10.0.0" stops after two dots with parts "10" and "0". The last "0" is not kept, and
// empty padding follows, giving values 10, 0, 1000, 1000 and ok false. "1.2.3.4.5" gives "4.5" as
// the fourth part, read as 1000.
DottedAddress parseDottedAddress(const QString &text)
{
    DottedAddress result;
    QString rest = text.trimmed();
    // Three times: the part before the first "." and the trimmed rest after
    // it. The fourth part is whatever remains, dots included.
    for (int i = 0; i < 3; ++i) {
        const int dot = rest.indexOf(QLatin1Char('.'));
        if (dot < 0)
            break;
        result.parts.append(rest.left(dot).trimmed());
        rest = rest.mid(dot + 1).trimmed();
    }
    // Only when three dots were found does the remainder become the fourth part.
    const bool complete = result.parts.size() == 3;
    if (complete)
        result.parts.append(rest);
    // Padding keeps parts, and from them values, at exactly four entries.
    while (result.parts.size() < 4)
        result.parts.append(QString());

    result.ok = complete;
    for (const QString &part : std::as_const(result.parts)) {
        const int value = readPart(part);
        result.values.append(value);
        if (value < 0 || value > 255)
            result.ok = false;
    }
    return result;
}

bool hasNonAlphanumeric(const QString &text)
{
    // Only ASCII letters and digits pass, so a space, an underscore or an accented letter returns
    // true.
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        const bool alnum =
            (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!alnum)
            return true;
    }
    return false;
}

bool isTrueText(const QString &text)
{
    return text.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

QString urlPattern()
{
    return QStringLiteral(
        R"(^((https?|ftp):\/\/)?((([\w-]+\.)+[a-zA-Z]{2,})|((\d{1,3}\.){3}\d{1,3}))(:\d{1,5})?(\/[^\s]*)?$)");
}

bool isValidUrl(const QString &text)
{
    // Compiled once on first use.
    static const QRegularExpression url(urlPattern(), QRegularExpression::CaseInsensitiveOption);
    return url.match(text).hasMatch();
}

} // namespace Validators
