#pragma once

#include <QString>
#include <QStringList>

// Small text tests shared by the dialogs.
namespace Validators {

// A dotted address split into four parts ("192 . 168 .0. 1" gives 192, 168,
// 0 and 1). Each part is trimmed; `values` holds the parts read as decimal
// integers, 1000 standing for an unreadable or missing part. The parts are
// filled as far as the text allows even when `ok` is false.
struct DottedAddress {
    bool ok = false;
    QStringList parts; // always four entries
    QList<int> values; // always four entries
};
DottedAddress parseDottedAddress(const QString &text);

// True when the text holds a character other than "0"-"9", "A"-"Z" or
// "a"-"z" (so a device name is refused); false for an empty text.
bool hasNonAlphanumeric(const QString &text);

// True when the text, trimmed, is "TRUE" without regard to case.
bool isTrueText(const QString &text);

// True when the text is a web address: optional http/https/ftp scheme, a
// dotted host name or four digit groups, optional port and path.
bool isValidUrl(const QString &text);

// The address pattern (matched without regard to case).
QString urlPattern();

} // namespace Validators
