#pragma once

#include "message_sink.h"

#include <QString>

#include <functional>

class QWidget;

// The data map of the internal arrays sits above the table editors, which
// reach it through these two hooks (main() sets them; without them an
// editor offers no data map and saves without asking). `editor` is the open
// table editor: the map shows its unsaved rows in place of its saved file.
struct DataMapHooks {
    std::function<void(QWidget *editor)> open;
    // The conflicts the editor's rows cause, one per line; empty when none.
    std::function<QString(QWidget *editor)> conflicts;

    bool available() const { return bool(open); }

    // Before an editor saves: true when its rows cause no conflict, or the
    // user chose to save anyway. Sharing a byte through different bits is no
    // conflict, so this asks and never refuses.
    bool confirmSave(QWidget *editor, MessageSink &messages) const
    {
        if (!conflicts)
            return true;
        const QString found = conflicts(editor);
        if (found.isEmpty())
            return true;
        return messages.askYesNo(
            QStringLiteral("These rows would overwrite each other's data in the gateway's "
                           "internal arrays:\n\n")
            + found + QStringLiteral("\n\nSave anyway?"));
    }
};
