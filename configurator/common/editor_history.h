#pragma once

// Undo and redo for a table editor: the editor's data (its records and the
// lists they live in) is kept as one snapshot per step. Qt's containers
// share their data until written, so a snapshot costs a few reference
// counts and only the lists an edit touched are ever copied.
//
// A step is taken when the data differs from the last snapshot once the
// changes of one user action have arrived: every cell edit, row insert,
// delete, paste and import is one step, however many cells it wrote. The
// history watches the editor's table models and settles when control is
// back in the event loop (or when settle() is called).
//
//     EditorHistory history;
//     history.bind(&m_rules, [this] { m_table->showRecords(&m_rules.table); });
//     history.watch(m_table);
//     // after the file has been loaded on showing:
//     history.reset();
//
// Undo goes back at most to the state reset() saw (the dialog as it
// opened); a new edit after an undo drops the redo steps. Showing a list
// pads it with blank records: `normalise` takes such padding away so that it
// never counts as an edit.
//
// A snapshot shares its lists with the editor's data until one side writes.
// A table that edits a list held inside another list (the topics of the
// selected user) points into the outer list's storage, so `normalise` must
// detach every such outer list (iterating it by non-const reference does):
// otherwise the snapshot and the editor would share the list being edited,
// or the editor's next write would move its data away from the table.

#include <QObject>
#include <QVector>

#include <any>
#include <functional>
#include <type_traits>
#include <utility>

template <class T, class = void> struct HasEqual : std::false_type {
};
template <class T>
struct HasEqual<T, std::void_t<decltype(std::declval<const T &>() == std::declval<const T &>())>>
    : std::true_type {
};

class QAbstractItemModel;

class EditorHistory : public QObject
{
    Q_OBJECT
public:
    explicit EditorHistory(QObject *parent = nullptr);

    // `state` outlives the history; `refresh` shows it again after undo or
    // redo replaced it.
    // `same` compares two normalised states (operator== when not given);
    // it must see every difference the table shows, blank rows included.
    template <class State>
    void bind(State *state, std::function<void()> refresh,
              std::function<void(State &)> normalise = {},
              std::function<bool(const State &, const State &)> same = {})
    {
        m_capture = [state, normalise] {
            State copy = *state;
            if (normalise)
                normalise(copy);
            return std::any(std::move(copy));
        };
        m_same = [same](const std::any &a, const std::any &b) {
            const State &x = std::any_cast<const State &>(a);
            const State &y = std::any_cast<const State &>(b);
            if (same)
                return same(x, y);
            if constexpr (HasEqual<State>::value)
                return x == y;
            else
                return false; // a state without == needs `same`
        };
        m_restore = [state, refresh, normalise](const std::any &s) {
            *state = std::any_cast<const State &>(s);
            // The restored lists get buffers of their own before anything
            // points into them again.
            if (normalise)
                normalise(*state);
            if (refresh)
                refresh();
        };
        reset();
    }
    // A state that lives in a model's cells rather than in records:
    // `capture` reads it, `restore` writes it back.
    template <class State>
    void track(std::function<State()> capture, std::function<void(const State &)> restore)
    {
        m_capture = [capture] { return std::any(capture()); };
        m_same = [](const std::any &a, const std::any &b) {
            return std::any_cast<const State &>(a) == std::any_cast<const State &>(b);
        };
        m_restore = [restore](const std::any &s) { restore(std::any_cast<const State &>(s)); };
        reset();
    }
    // Changes of the model's data are edits of the state.
    void watch(QAbstractItemModel *model);

    // The current state becomes the first one: no undo, no redo.
    void reset();
    // Takes a step now when the state changed since the last one.
    void settle();

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    int undoCount() const { return m_undo.size(); }
    int redoCount() const { return m_redo.size(); }
    bool undo();
    bool redo();

    // Keeps at most this many steps (the oldest are dropped).
    static constexpr int MaxSteps = 500;

signals:
    // Steps were taken, undone or redone: the Undo and Redo controls follow.
    void historyChanged();

private:
    void schedule();
    void restore(const std::any &state);

    std::function<std::any()> m_capture;
    std::function<bool(const std::any &, const std::any &)> m_same;
    std::function<void(const std::any &)> m_restore;
    std::any m_current;
    QVector<std::any> m_undo;
    QVector<std::any> m_redo;
    bool m_pending = false;
    bool m_restoring = false;
};

// Drops the blank records that showing a list added at its end.
template <class Record> void trimPadding(QVector<Record> &list)
{
    int n = list.size();
    while (n > 0 && std::as_const(list)[n - 1] == Record())
        --n;
    if (n != list.size())
        list.resize(n);
}
