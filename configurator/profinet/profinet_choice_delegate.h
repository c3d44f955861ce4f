#pragma once

#include "string_grid_delegate.h"

#include <functional>

// The shared grid's cell editors, except that a fixed drop-down list hands
// over the index of the chosen entry instead of its text: module,
// submodule and discrete value names repeat in real device descriptions,
// and a text would pick the first entry of that name.
class ProfinetChoiceDelegate : public StringGridDelegate
{
    Q_OBJECT
public:
    // (cell row, cell column) -> the entry shown as chosen (-1 none).
    using Current = std::function<int(int row, int column)>;
    // (cell row, cell column, entry index): the user chose an entry.
    using Chosen = std::function<void(int row, int column, int index)>;

    ProfinetChoiceDelegate(Current current, Chosen chosen, QObject *parent = nullptr);

    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    Current m_current;
    Chosen m_chosen;
};
