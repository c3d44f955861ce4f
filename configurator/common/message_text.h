#pragma once

#include <QString>
#include <QStringView>

// Values quoted in messages. A value comes from a file that may be hostile
// or damaged: a field of megabytes echoed whole would flood a message box,
// a log or standard error. Every message that shows a value shows it
// through here.
namespace MessageText {

// Characters of a value a message shows at most.
constexpr int QuotedLength = 80;

// The value itself up to QuotedLength characters; a longer one is cut there
// and followed by "..." and its full length: "abc... (10000141 characters)".
QString quoted(QStringView value);

} // namespace MessageText
