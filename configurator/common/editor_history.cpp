/*
 * Keeps undo steps as snapshots. Model signals queue one settle; settle captures the state and
 * pushes the previous snapshot when the two differ. Undo and redo move snapshots between the two
 * stacks and restore them, ignoring the model signals that restoring sets off.
 */
#include "editor_history.h"

#include <QAbstractItemModel>
#include <QMetaObject>

EditorHistory::EditorHistory(QObject *parent)
    : QObject(parent)
{
}

void EditorHistory::watch(QAbstractItemModel *model)
{
    connect(model, &QAbstractItemModel::dataChanged, this, &EditorHistory::schedule);
    connect(model, &QAbstractItemModel::rowsInserted, this, &EditorHistory::schedule);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &EditorHistory::schedule);
    connect(model, &QAbstractItemModel::modelReset, this, &EditorHistory::schedule);
}

void EditorHistory::schedule()
{
    // m_pending merges all signals of one action into a single queued settle, and m_restoring
    // ignores the changes a restore writes.
    if (m_pending || m_restoring)
        return;
    m_pending = true;
    // After the rest of the user's action: one step however many cells it
    // wrote.
    QMetaObject::invokeMethod(this, &EditorHistory::settle, Qt::QueuedConnection);
}

void EditorHistory::reset()
{
    m_pending = false;
    m_undo.clear();
    m_redo.clear();
    // Before bind or track, m_current is an empty std::any.
    m_current = m_capture ? m_capture() : std::any();
    emit historyChanged();
}

void EditorHistory::settle()
{
    m_pending = false;
    // An unbound history never takes a step.
    if (!m_capture || m_restoring)
        return;
    std::any now = m_capture();
    if (m_same(now, m_current))
        return;
    m_undo.append(std::move(m_current));
    // Past MaxSteps the oldest step is dropped, so undo can no longer reach the reset() state.
    if (m_undo.size() > MaxSteps)
        m_undo.removeFirst();
    m_current = std::move(now);
    m_redo.clear();
    emit historyChanged();
}

void EditorHistory::restore(const std::any &state)
{
    m_restoring = true;
    m_restore(state);
    m_restoring = false;
    m_pending = false;
    // Showing pads the lists again; the normalised state is the same.
    m_current = m_capture();
    emit historyChanged();
}

bool EditorHistory::undo()
{
    // Settling first turns a pending edit into a step, so undo reverts that edit rather than
    // losing it.
    settle();
    if (m_undo.isEmpty())
        return false;
    // m_current moves onto the redo stack here, and restore then replaces it with a fresh capture.
    m_redo.append(std::move(m_current));
    const std::any previous = m_undo.takeLast();
    restore(previous);
    return true;
}

bool EditorHistory::redo()
{
    settle();
    if (m_redo.isEmpty())
        return false;
    m_undo.append(std::move(m_current));
    const std::any next = m_redo.takeLast();
    restore(next);
    return true;
}
