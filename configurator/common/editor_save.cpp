/*
 * Asks before replacing a file that loaded only in part, then runs the caller's writer; a failed
 * write shows its error and leaves loadFailed set, so the question returns on the next save.
 */
#include "editor_save.h"

#include "language_table.h"
#include "message_sink.h"

namespace EditorSave {

Outcome save(bool &loadFailed, MessageSink &messages, const LanguageTable &language,
             const std::function<bool(QString *error)> &write)
{
    if (loadFailed && !messages.askYesNo(language.at(ReplaceQuestionEntry)))
        return Outcome::Kept;
    QString error;
    if (!write(&error)) {
        messages.error(error);
        return Outcome::Failed;
    }
    loadFailed = false;
    return Outcome::Saved;
}

} // namespace EditorSave
