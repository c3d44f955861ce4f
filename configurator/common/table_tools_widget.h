#pragma once

#include "csv_table_handle.h"
#include "editor_history.h"

#include <QWidget>

#include <functional>

class MessageSink;
class QFileDialog;
class QPushButton;

// The strip a table editor shows under its tables: "Export CSV...",
// "Import CSV...", Undo and Redo (also Ctrl+Z and Ctrl+Shift+Z anywhere in
// the dialog, except inside a cell being typed in, where they undo the
// typing). Each time the dialog is shown the history starts again from the
// state its showing loaded, so Undo goes back to how the dialog opened and
// Cancel still discards everything.
//
//     auto *tools = new TableToolsWidget(*ctx.messages, this);
//     tools->bind(&m_rules, [this] { m_table->showRecords(&m_rules.table); });
//     tools->watch(m_table);
//     tools->setTables(bindCsvTables(&m_rules, RestCsvTables::server(ctx.language)));
//     body->addWidget(tools);
class TableToolsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TableToolsWidget(MessageSink &messages, QWidget *parent = nullptr);

    // The editor's data and how to show it again after undo, redo or an
    // import replaced it; see EditorHistory::bind.
    template <class State>
    void bind(State *state, std::function<void()> refresh,
              std::function<void(State &)> normalise = {},
              std::function<bool(const State &, const State &)> same = {})
    {
        m_refresh = refresh;
        m_history.bind(state, std::move(refresh), std::move(normalise), std::move(same));
    }
    // A table whose data are its cells; see EditorHistory::track.
    template <class State>
    void track(std::function<State()> capture, std::function<void(const State &)> restore)
    {
        m_history.track(std::move(capture), std::move(restore));
    }
    void watch(QAbstractItemModel *model) { m_history.watch(model); }
    // Tables offered by Export and Import (a menu when there are several);
    // without any the two buttons are not shown.
    void setTables(const QVector<CsvTableHandle> &tables);
    // Called before export, import, undo and redo: a cell still being typed
    // in belongs to the data.
    void setCommitEdits(std::function<void()> commit) { m_commit = std::move(commit); }

    EditorHistory &history() { return m_history; }

    // The data differ from what the showing loaded (an edit still being
    // typed in included).
    bool hasChanges();
    // Cancel of the editor: true when nothing changed or the user agrees to
    // drop the changes; `cancelHint` (the Cancel button's "Exit without
    // save ..." hint) is asked as the question.
    bool mayDiscard(const QString &cancelHint);

    // Where the CSV file dialogs open (the project folder); asked each
    // time, as the active project may change between showings.
    void setStartFolder(std::function<QString()> folder) { m_startFolder = std::move(folder); }
    QString startFolder() const { return m_startFolder ? m_startFolder() : QString(); }
    // The file dialog the Export and Import buttons open: in startFolder(),
    // CSV files listed, ".csv" added to a name typed without an extension.
    QFileDialog *makeFileDialog(bool save, const QString &tableTitle);
    // A name to write: ".csv" added when it has no extension.
    static QString completedCsvName(const QString &path);

    // Chooses the file to write (save) or read; tests replace the file
    // dialog. An empty answer cancels.
    std::function<QString(bool save, const QString &tableTitle)> chooseFile;

    void exportTable(int index);
    void importTable(int index);
    void undo();
    void redo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateButtons();
    void offer(QPushButton *button, void (TableToolsWidget::*action)(int));

    MessageSink &m_messages;
    EditorHistory m_history;
    QVector<CsvTableHandle> m_tables;
    std::function<void()> m_refresh;
    std::function<void()> m_commit;
    std::function<QString()> m_startFolder;
    QPushButton *Btn_ExportCsv;
    QPushButton *Btn_ImportCsv;
    QPushButton *Btn_Undo;
    QPushButton *Btn_Redo;
};
