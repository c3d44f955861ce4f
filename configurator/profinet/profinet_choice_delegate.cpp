/*
 * Lets a fixed drop-down list in a grid cell hand over the chosen entry's index through two
 * callbacks. Editable combos and other editors fall back to the shared grid delegate.
 * setEditorData asks m_current which entry the cell shows and stores it on the combo. setModelData
 * calls m_chosen only when a different entry was picked.
 */
#include "profinet_choice_delegate.h"

#include "string_table_model.h"

#include <QComboBox>

namespace {
// Property that holds the entry shown when the editor opened, for setModelData to compare against.
const char *ShownIndex = "profinetShownIndex";

bool isFixedList(QWidget *editor)
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    return combo && !combo->isEditable();
}
} // namespace

ProfinetChoiceDelegate::ProfinetChoiceDelegate(Current current, Chosen chosen, QObject *parent)
    : StringGridDelegate(parent)
    , m_current(std::move(current))
    , m_chosen(std::move(chosen))
{
}

void ProfinetChoiceDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (!isFixedList(editor)) {
        StringGridDelegate::setEditorData(editor, index);
        return;
    }
    auto *combo = static_cast<QComboBox *>(editor);
    const int shown = m_current(index.data(StringTableModel::CellRowRole).toInt(),
                                index.data(StringTableModel::CellColumnRole).toInt());
    combo->setCurrentIndex(shown);
    combo->setProperty(ShownIndex, shown);
}

void ProfinetChoiceDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                          const QModelIndex &index) const
{
    if (!isFixedList(editor)) {
        StringGridDelegate::setModelData(editor, model, index);
        return;
    }
    auto *combo = static_cast<QComboBox *>(editor);
    const int chosen = combo->currentIndex();
    // No entry (-1), or the entry already shown: no callback, so opening and closing without a
    // change alters nothing.
    if (chosen < 0 || chosen == combo->property(ShownIndex).toInt())
        return;
    m_chosen(index.data(StringTableModel::CellRowRole).toInt(),
             index.data(StringTableModel::CellColumnRole).toInt(), chosen);
}
