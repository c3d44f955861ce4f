/*
 * Supplies the grid's cell editors and painting according to the editor kind the model reports in
 * EditorRole. List and TextWithList cells get a combo box, Text cells get Qt's default editor, and
 * CheckBox, None and non-editable cells get none. setEditorData and setModelData share a property
 * stored on a fixed-list combo, so opening and closing it without a choice leaves the stored text
 * as it was. Check-box cells are painted and toggled here instead of through Qt's own indicator.
 * The event filter turns Enter in an open editor into commit, close and enterMovesOn when the jump
 * callback agrees.
 */
#include "string_grid_delegate.h"

#include "string_table_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

using Editor = StringTableModel::Editor;

// A cell whose model gives no EditorRole value counts as Text, so it gets a plain line edit.
Editor editorOf(const QModelIndex &index)
{
    const QVariant v = index.data(StringTableModel::EditorRole);
    return v.isValid() ? Editor(v.toInt()) : Editor::Text;
}

// Name of the dynamic property that remembers the index a fixed-list combo showed when editing
// began; setModelData compares the final index with it.
const char *InitialIndex = "gridInitialIndex";

} // namespace

StringGridDelegate::StringGridDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *StringGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    // Read-only cells get no editor, whatever their editor kind.
    if (!(index.flags() & Qt::ItemIsEditable))
        return nullptr;
    const Editor editor = editorOf(index);
    switch (editor) {
    case Editor::List:
    case Editor::TextWithList: {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("GridCellCombo"));
        // Only TextWithList accepts typing, and NoInsert keeps typed text out of the item list, so
        // the list stays as the model gave it.
        combo->setEditable(editor == Editor::TextWithList);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setFrame(false);
        combo->addItems(index.data(StringTableModel::ListRole).toStringList());
        combo->setMaxVisibleItems(20);
        // A choice from the list is the whole edit: it reaches the table
        // at once, not when the focus leaves the cell.
        auto *self = const_cast<StringGridDelegate *>(this);
        // The const_cast is needed because createEditor is const while emitting the delegate's
        // signals is not.
        connect(combo, qOverload<int>(&QComboBox::activated), self, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        return combo;
    }
    case Editor::Text: {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (w)
            w->setObjectName(QStringLiteral("GridCellEdit"));
        return w;
    }
    case Editor::CheckBox:
    // Check boxes have no editor widget; editorEvent toggles them in place.
    case Editor::None: break;
    }
    return nullptr;
}

void StringGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    if (combo->isEditable()) {
        // The exact entry is selected when present (-1 otherwise), and then the stored text is put
        // in the edit field, so free text outside the list survives.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        combo->setEditText(text);
        return;
    }
    // A fixed list shows the stored text; a text outside the list (or one in
    // another letter case) is kept unless the user picks an entry.
    int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Example: stored "yes" with entries "Yes" and "No": the exact search gives -1 and the
    // case-insensitive one gives 0, so "Yes" is shown. A text found neither way leaves index -1,
    // an empty choice.
    if (i < 0)
        i = combo->findText(text, Qt::MatchFixedString);
    combo->setCurrentIndex(i);
    combo->setProperty(InitialIndex, i);
}

void StringGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (combo->isEditable()) {
        // An editable combo always writes its current text back, even when nothing changed.
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    // Example: for stored "yes" the initial index is 0 ("Yes"), so closing without a choice writes
    // nothing and "yes" stays; picking "No" (index 1) writes "No".
    const int initial = combo->property(InitialIndex).toInt();
    if (combo->currentIndex() >= 0 && combo->currentIndex() != initial)
        model->setData(index, combo->currentText(), Qt::EditRole);
}

void StringGridDelegate::initStyleOption(QStyleOptionViewItem *option,
                                         const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant color = index.data(StringTableModel::ColorRole);
    if (color.isValid())
        option->backgroundBrush = QColor(QRgb(0xff000000u | color.toUInt()));
}

void StringGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    if (editorOf(index) != Editor::CheckBox) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Background and selection as usual, then the indicator in the centre.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The check state comes from initStyleOption, which reads CheckStateRole. Editability uses the
    // same user-checkable flag that editorEvent tests.
    const bool checked = opt.checkState == Qt::Checked;
    const bool editable = index.flags() & Qt::ItemIsUserCheckable;
    // With the indicator feature and the text removed, the item draws only background, selection
    // and focus, so the centred box drawn below is the only indicator.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QStyleOptionViewItem box = opt;
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, widget);
    // Example: a 13x13 indicator in a cell centred at (50, 10) spans x 44 to 56 and y 4 to 16.
    box.rect = QRect(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w, h);
    // Only the checked state is kept from the item, and focus is dropped so the box draws no focus
    // frame of its own.
    box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_HasFocus);
    box.state |= checked ? QStyle::State_On : QStyle::State_Off;
    // Read-only boxes are drawn faded: several styles draw a disabled
    // indicator exactly like an enabled one.
    painter->save();
    if (!editable) {
        box.state &= ~QStyle::State_Enabled;
        painter->setOpacity(0.45);
    }
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    // Restoring undoes the reduced opacity, so the cells painted after this one are not faded.
    painter->restore();
}

QSize StringGridDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (editorOf(index) == Editor::List || editorOf(index) == Editor::TextWithList)
        size.rwidth() += 4; // room for the text inside the combo frame
    return size;
}

bool StringGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                     const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (editorOf(index) != Editor::CheckBox)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // A check-box cell that is not user-checkable changes nothing; returning false leaves the
    // event to the view.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    bool toggle = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // The whole cell, not only the drawn box, is the target of a click.
        toggle = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
                 && option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::MouseButtonDblClick:
        // The second release of the double click toggles again, as a real
        // check box does; the double click itself opens no editor.
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default: break;
    }
    if (!toggle)
        return false;
    // A cell without a check state reads as 0 (Unchecked) and so becomes Checked.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, int(checked ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
}

bool StringGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *editor = qobject_cast<QWidget *>(object);
        const auto *combo = qobject_cast<QComboBox *>(object);
        // While a combo's popup is open, Enter chooses an entry in the popup and is not taken
        // here.
        const bool popupOpen = combo && combo->view() && combo->view()->isVisible();
        // Without a callback, or when it returns false, Enter keeps Qt's default handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && editor && !popupOpen && m_enterJumps
            && m_enterJumps()) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            // Emitted last, so the cursor moves on from a cell whose value is already in the
            // model.
            emit enterMovesOn();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
