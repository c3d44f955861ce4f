#pragma once

#include <QString>
#include <QUrl>

// Asks the maker's version service whether a newer configurator exists. The
// service answers a short text such as "VER. 1.001"; "VER. 0.000" means it
// does not know the software. Parsing is kept apart from the request so the
// rules are tested without a server.
namespace VersionCheck {

// Version number of a version text: what follows the first blank (the whole
// text without one), trimmed; the digits at positions 1, 3, 4 and 5 form the
// number ("1.000" gives 1000, "VER. 2.013" gives 2013). -1 when the text is
// shorter than five characters or those characters are not all digits.
int Conv_Version(const QString &text);

// The server's answer upper-cased and trimmed.
QString normaliseAnswer(const QString &answer);

// True when the answer names a version newer than localVersion. An empty
// answer or "VER. 0.000" is never newer, nor is an answer without a number.
bool isNewer(const QString &localVersion, const QString &answer);

// http://<host>/home/download/GetversionSW.asp?nomesw=<softwareCode>
QUrl requestUrl(const QString &host, const QString &softwareCode);

// Plain HTTP GET of url. Waits for the answer on the calling thread without
// accepting user input, at most timeoutMs. Any failure (no connection, error
// status, time-out) gives an empty text and, when reached is given, false
// there.
QString fetchAnswer(const QUrl &url, int timeoutMs, bool *reached = nullptr);

// The whole check: request, then isNewer().
bool Check_Version(const QString &host, const QString &softwareCode, const QString &localVersion,
                   int timeoutMs);

// The check a user asks for: whether it could be made at all matters there
// ("no update" must not be said when the server never answered).
enum class Outcome { Newer, NotNewer, NotReached };
Outcome checkForUpdate(const QString &host, const QString &softwareCode,
                       const QString &localVersion, int timeoutMs);

} // namespace VersionCheck
