#pragma once

#include <QString>

#include <functional>

class LanguageTable;
class MessageSink;

// The last step of a table editor's OK: writing its file. When the file
// could not be read whole when the editor opened, the editor holds only the
// part read before the error, so writing would silently drop the rest: the
// user is asked first (entry 1306, Yes/No) and No keeps the file as it is.
// A failed write (full disk, read-only folder) is reported and the editor
// stays open; the old file is then untouched.
namespace EditorSave {

enum class Outcome { Saved, Kept, Failed };

// `loadFailed` is cleared once the file has been replaced.
Outcome save(bool &loadFailed, MessageSink &messages, const LanguageTable &language,
             const std::function<bool(QString *error)> &write);

inline constexpr int ReplaceQuestionEntry = 1306;

} // namespace EditorSave
