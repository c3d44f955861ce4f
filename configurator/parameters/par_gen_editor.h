#pragma once

#include "par_gen.h"
#include "par_gen_layout.h"
#include "par_gen_validation.h"

struct AppContext;

// The state behind the "Set Communication" editor: the values loaded from the
// project's "ParGen.xml", the current page layout and the changed flag, with
// the editor's operations (load at every showing, edit a key, pick a
// certificate, OK). The dialog binds controls to keys and renders pages().
class ParGenEditor
{
public:
    explicit ParGenEditor(AppContext &ctx);

    // Showing: reloads File_ParGen (new project values when it is missing or
    // unreadable), clears the changed flag and lays the pages out. Returns
    // the reason when the file could not be read, empty otherwise.
    QString load();

    const ParGenValues &values() const { return m_values; }
    const ParGenLayout::Pages &pages() const { return m_pages; }
    bool isChanged() const { return m_changed; }

    struct Edit {
        QStringList changed;    // keys whose controls must show their new value
        bool relaidOut = false; // pages() changed: show/hide/enable again
    };
    // A control changed its value: keeps the ties, marks the set changed and
    // lays the pages out again when the key is one that does that at once.
    Edit set(const QString &key, const QString &text);
    // Lays the pages out from the current values (tab change).
    void relayout();

    // OK: runs the checks; the first failure is shown as an error and false
    // returned; otherwise writes File_ParGen (a write error is shown too).
    bool accept();
    const ParGenValidation::Result &lastCheck() const { return m_lastCheck; }

    // "..." buttons. certificateKey() names the key a button fills (empty for
    // other names); certificateFolder() creates the project's folder and is
    // where the chooser starts; pickCertificate() takes the chosen file into
    // it and sets the key to its bare name. True when the key was set.
    static QString certificateKey(const QString &button);
    QString certificateFolder() const;
    bool pickCertificate(const QString &button, const QString &chosenPath);

private:
    AppContext &m_ctx;
    ParGenValues m_values;
    ParGenLayout::Pages m_pages;
    ParGenValidation::Result m_lastCheck;
    bool m_changed = false;
};
