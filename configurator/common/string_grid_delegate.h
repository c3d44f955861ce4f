#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Cell editors and painting of the shared grid, driven by the roles of
// StringTableModel: a drop-down list or an editable drop-down from the cell's
// list, a plain line edit, centred check boxes that toggle on a click or the
// space bar (the cell keeps the column's true/false text), no editor for
// read-only cells, and the cell colour as background.
class StringGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit StringGridDelegate(QObject *parent = nullptr);

    // Asked when Enter is pressed inside a cell editor; true makes the
    // delegate commit, close the editor and emit enterMovesOn().
    void setEnterJumps(std::function<bool()> jumps) { m_enterJumps = std::move(jumps); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    // An editor was closed by Enter while the jump option is on.
    void enterMovesOn();

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    std::function<bool()> m_enterJumps;
};
