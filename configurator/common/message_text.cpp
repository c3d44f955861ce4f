#include "message_text.h"

namespace MessageText {

QString quoted(QStringView value)
{
    if (value.size() <= QuotedLength)
        return value.toString();
    qsizetype shown = QuotedLength;
    // A character outside the basic plane is never cut in half.
    if (value.at(shown - 1).isHighSurrogate())
        --shown;
    return value.left(shown).toString() + QStringLiteral("... (%1 characters)").arg(value.size());
}

} // namespace MessageText
