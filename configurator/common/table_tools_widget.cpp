/*
 * A button strip that ties an editor's undo history to Undo and Redo buttons and shortcuts, and
 * offers CSV export and import for a list of table handles. The constructor builds the four
 * buttons, hides the CSV pair until setTables supplies tables, and enables Undo and Redo from
 * every history change. Each action first runs the commit callback so that a cell still being
 * typed in reaches the data. Import settles the history before and after, so the import becomes
 * one undo step of its own. The event filter restarts the history after each programmatic showing
 * of the window.
 */
#include "table_tools_widget.h"

#include "message_sink.h"
#include "safe_file.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

#include <memory>

namespace {
// Builds a button owned by parent, carrying the object name and tooltip given.
QPushButton *toolButton(const char *name, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    // Enter belongs to the table, never to these buttons.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
} // namespace

TableToolsWidget::TableToolsWidget(MessageSink &messages, QWidget *parent)
    : QWidget(parent)
    , m_messages(messages)
    , m_history(this)
{
    setObjectName(QStringLiteral("TableTools"));
    Btn_ExportCsv = toolButton("Btn_ExportCsv", QStringLiteral("Export CSV..."),
                               QStringLiteral("Write the table's rows to a CSV file"), this);
    Btn_ImportCsv = toolButton("Btn_ImportCsv", QStringLiteral("Import CSV..."),
                               QStringLiteral("Read the table's rows from a CSV file"), this);
    Btn_Undo = toolButton("Btn_Undo", QStringLiteral("Undo"),
                          QStringLiteral("Undo the last change (Ctrl+Z)"), this);
    Btn_Redo = toolButton("Btn_Redo", QStringLiteral("Redo"),
                          QStringLiteral("Redo the change undone last (Ctrl+Shift+Z)"), this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Undo and Redo come first; the stretch after the four buttons keeps them packed to the left.
    for (QPushButton *b : {Btn_Undo, Btn_Redo, Btn_ExportCsv, Btn_ImportCsv})
        row->addWidget(b);
    row->addStretch();
    // Stays hidden until setTables receives at least one table.
    Btn_ExportCsv->setVisible(false);
    Btn_ImportCsv->setVisible(false);
    connect(Btn_Undo, &QPushButton::clicked, this, &TableToolsWidget::undo);
    connect(Btn_Redo, &QPushButton::clicked, this, &TableToolsWidget::redo);
    // Any history change re-evaluates which of Undo and Redo may be pressed.
    connect(&m_history, &EditorHistory::historyChanged, this, &TableToolsWidget::updateButtons);

    // Without a parent there are no shortcuts and no event filter, so the history is then never
    // reset when the dialog is shown.
    if (parent) {
        auto *undoKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Z")), parent);
        auto *redoKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")), parent);
        undoKey->setObjectName(QStringLiteral("Key_Undo"));
        redoKey->setObjectName(QStringLiteral("Key_Redo"));
        connect(undoKey, &QShortcut::activated, this, &TableToolsWidget::undo);
        connect(redoKey, &QShortcut::activated, this, &TableToolsWidget::redo);
        // eventFilter compares the watched object with window(), so this widget must sit in the
        // same top-level window as its parent.
        parent->window()->installEventFilter(this);
    }
    // Default chooser: runs the dialog modally and deletes it afterwards through unique_ptr. A
    // rejected dialog or an empty selection gives an empty string, which export and import treat
    // as cancel.
    chooseFile = [this](bool save, const QString &title) {
        std::unique_ptr<QFileDialog> dialog(makeFileDialog(save, title));
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return QString();
        return dialog->selectedFiles().constFirst();
    };
    // Sets the first enabled state, since historyChanged has not been emitted yet.
    updateButtons();
}

// Only non-spontaneous Show events of the window, those caused by the program calling show(),
// reset the history. The reset is queued, so it runs after the show handlers have loaded their
// data. The event is always passed on, never consumed.
bool TableToolsWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The dialog reloads its file while it is being shown: the history
    // starts from what that loaded, once the showing is over.
    if (event->type() == QEvent::Show && watched == window() && !event->spontaneous())
        QMetaObject::invokeMethod(&m_history, &EditorHistory::reset, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

// Returns a dialog parented to this widget; the default chooseFile deletes it after use. For the
// title "Rules" the caption is "Export Rules" or "Import Rules".
QFileDialog *TableToolsWidget::makeFileDialog(bool save, const QString &title)
{
    auto *dialog = new QFileDialog(
        this, (save ? QStringLiteral("Export %1") : QStringLiteral("Import %1")).arg(title),
        startFolder());
    dialog->setNameFilters({QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")});
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a new name, while opening insists on an existing file.
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A bare name gets ".csv", so the import's filter lists the file later.
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    return dialog;
}

// Traced: "out" gives "out.csv", "out.txt" is kept, and an empty path stays empty. A path ending
// in a separator has an empty file name and is also kept.
QString TableToolsWidget::completedCsvName(const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.suffix().isEmpty() || file.fileName().isEmpty())
        return path;
    return path + QStringLiteral(".csv");
}

// Commits the cell editor, settles the history, then asks canUndo. Because the history restarts at
// each showing, any step that can be undone counts as a change.
bool TableToolsWidget::hasChanges()
{
    if (m_commit)
        m_commit();
    m_history.settle();
    return m_history.canUndo();
}

// No question is asked when nothing changed; otherwise the hint with "?" appended is asked, and
// Yes allows discarding.
bool TableToolsWidget::mayDiscard(const QString &cancelHint)
{
    if (!hasChanges())
        return true;
    return m_messages.askYesNo(cancelHint + QLatin1Char('?'));
}

// disconnect(this) drops the click connections made by earlier setTables calls, so handlers do not
// pile up. With exactly one table a click runs action(0) directly; otherwise a menu offers each
// table by title.
void TableToolsWidget::offer(QPushButton *button, void (TableToolsWidget::*action)(int))
{
    button->disconnect(this);
    button->setMenu(nullptr);
    if (m_tables.size() == 1) {
        connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(0); });
        return;
    }
    auto *menu = new QMenu(button);
    menu->setObjectName(button->objectName() + QStringLiteral("_Menu"));
    for (int i = 0; i < m_tables.size(); ++i)
        menu->addAction(m_tables[i].title, this, [this, action, i] { (this->*action)(i); });
    button->setMenu(menu);
}

// Copies the handles and rewires both buttons for them; an empty list hides both.
void TableToolsWidget::setTables(const QVector<CsvTableHandle> &tables)
{
    m_tables = tables;
    offer(Btn_ExportCsv, &TableToolsWidget::exportTable);
    offer(Btn_ImportCsv, &TableToolsWidget::importTable);
    Btn_ExportCsv->setVisible(!tables.isEmpty());
    Btn_ImportCsv->setVisible(!tables.isEmpty());
}

// Out-of-range indexes are ignored; the commit comes first so the export includes a cell still
// being typed in.
void TableToolsWidget::exportTable(int index)
{
    if (index < 0 || index >= m_tables.size())
        return;
    if (m_commit)
        m_commit();
    const CsvTableHandle &table = m_tables[index];
    // Whatever chose the name (a platform dialog may not add the suffix).
    const QString path = completedCsvName(chooseFile(true, table.title));
    if (path.isEmpty())
        return;
    // A failed exportCsv skips the write. Either failure is shown once, prefixed with the path.
    QString error;
    const QByteArray csv = table.exportCsv(&error);
    if (error.isEmpty())
        SafeFile::write(path, csv, &error);
    if (!error.isEmpty())
        m_messages.error(QStringLiteral("%1: %2").arg(path, error));
}

void TableToolsWidget::importTable(int index)
{
    if (index < 0 || index >= m_tables.size())
        return;
    if (m_commit)
        m_commit();
    // Settling here keeps edits made before the import in a step separate from the import itself.
    m_history.settle();
    const CsvTableHandle &table = m_tables[index];
    const QString path = chooseFile(false, table.title);
    if (path.isEmpty())
        return;
    const CsvText::ReadResult file = CsvText::readFile(path);
    // A read failure is shown with the reader's own text, and the table is left alone.
    if (!file.error.isEmpty()) {
        m_messages.error(file.error);
        return;
    }
    // What either choice would do, before anything changes.
    const CsvImportOutcome replace = table.importCsv(file.table, CsvImportMode::Replace, false);
    const CsvImportOutcome append = table.importCsv(file.table, CsvImportMode::Append, false);
    // Yes replaces, No appends and Cancel stops. The row count is taken from the replace dry run's
    // fileRows.
    const MessageSink::Answer answer = m_messages.askYesNoCancel(
        QStringLiteral("%1 holds %2 row(s) for %3.\n\nYes: %4\nNo: %5\nCancel: import nothing.")
            .arg(QFileInfo(path).fileName())
            .arg(replace.fileRows)
            .arg(table.title, replace.preview(table.title), append.preview(table.title)));
    if (answer == MessageSink::Answer::Cancel)
        return;
    const CsvImportMode mode =
        answer == MessageSink::Answer::Yes ? CsvImportMode::Replace : CsvImportMode::Append;
    // The dry-run outcome of the chosen mode decides; a failed one is refused before the table is
    // touched.
    const CsvImportOutcome chosen = mode == CsvImportMode::Replace ? replace : append;
    if (!chosen.ok()) {
        m_messages.error(QStringLiteral("%1 was not imported, the table is unchanged:\n%2")
                             .arg(QFileInfo(path).fileName(), chosen.error));
        return;
    }
    // The final argument true applies the import, where both dry runs passed false.
    table.importCsv(file.table, mode, true);
    if (m_refresh)
        m_refresh();
    // The import is one step of its own.
    m_history.settle();
}

// Committing first turns typed text into data before the step back, so Undo removes that edit too.
void TableToolsWidget::undo()
{
    if (m_commit)
        m_commit();
    m_history.undo();
}

// Commits first, as undo does, so a pending cell edit is in the data before stepping forward.
void TableToolsWidget::redo()
{
    if (m_commit)
        m_commit();
    m_history.redo();
}

// Called from the constructor and on every historyChanged signal.
void TableToolsWidget::updateButtons()
{
    Btn_Undo->setEnabled(m_history.canUndo());
    Btn_Redo->setEnabled(m_history.canRedo());
}
