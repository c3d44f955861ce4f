#pragma once

// Drives a table editor through its controls in GUI tests: cells typed and
// picked through their in-place editors, modal dialogs answered from a
// timer. Header-only; include after QtTest.

#include "string_grid_view.h"
#include "string_table_model.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace GridDialogDriver {

// Runs `action` on the next modal dialog of type T once it shows; a dialog
// the action leaves open is cancelled, so a failing check cannot hang the
// test. Gives up after about 5 s. The timer belongs to `owner`, which the
// test deletes when the function ends.
template <class T>
void onNextModal(QObject *owner, std::function<void(T *)> action, bool *ran = nullptr)
{
    auto *timer = new QTimer(owner);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, action, ran] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
            if (ran)
                *ran = true;
            if (dialog->isVisible())
                dialog->reject();
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

inline QPoint cellCentre(StringGridView *view, int row, int column)
{
    view->setCurrentCell(row, column);
    return view->visualRect(view->tableModel()->indexOf(row, column)).center();
}

inline void doubleClickCell(StringGridView *view, int row, int column)
{
    const QPoint at = cellCentre(view, row, column);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// Types into a text cell through its in-place editor; false when the cell
// opens none.
inline bool typeCell(StringGridView *view, int row, int column, const QString &text)
{
    if (!view->editCell(row, column))
        return false;
    QWidget *editor = view->indexWidget(view->currentIndex());
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        edit = combo->lineEdit();
    if (!edit)
        return false;
    edit->selectAll();
    QTest::keyClicks(edit, text);
    view->commitEdit();
    return true;
}

// Picks an entry of a list cell through its drop-down; false when the cell
// has no such entry.
inline bool pickCell(StringGridView *view, int row, int column, const QString &entry)
{
    if (!view->editCell(row, column))
        return false;
    auto *combo = qobject_cast<QComboBox *>(view->indexWidget(view->currentIndex()));
    if (!combo || combo->findText(entry) < 0)
        return false;
    combo->setCurrentIndex(combo->findText(entry));
    view->commitEdit();
    return true;
}

} // namespace GridDialogDriver
