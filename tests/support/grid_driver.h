#pragma once

// Driving the table editors' grids and modal dialogs in GUI tests.

#include "string_grid_view.h"
#include "string_table_model.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace GridDriver {

inline QPoint cellCentre(StringGridView *view, int row, int column)
{
    view->setCurrentCell(row, column);
    return view->visualRect(view->tableModel()->indexOf(row, column)).center();
}

inline void clickCell(StringGridView *view, int row, int column)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, row, column));
}

inline void doubleClickCell(StringGridView *view, int row, int column)
{
    const QPoint at = cellCentre(view, row, column);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

inline QWidget *openEditor(StringGridView *view)
{
    return view->indexWidget(view->currentIndex());
}

// Opens the cell's editor and types the text, leaving the editor open (the
// caller commits, or checks that the dialog commits it).
inline bool startTyping(StringGridView *view, int row, int column, const QString &text)
{
    if (!view->editCell(row, column))
        return false;
    QWidget *editor = openEditor(view);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        edit = combo->lineEdit();
    if (!edit)
        return false;
    edit->selectAll();
    QTest::keyClicks(edit, text);
    return true;
}

inline void typeCell(StringGridView *view, int row, int column, const QString &text)
{
    QVERIFY(startTyping(view, row, column, text));
    view->commitEdit();
}

inline void pickCell(StringGridView *view, int row, int column, const QString &entry)
{
    QVERIFY(view->editCell(row, column));
    auto *combo = qobject_cast<QComboBox *>(openEditor(view));
    QVERIFY(combo);
    const int index = combo->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    combo->setCurrentIndex(index);
    view->commitEdit();
}

// Runs `action` on the next modal dialog of type T once it shows (polling
// every 10 ms, giving up after about 5 s); a dialog the action leaves open
// is cancelled so a failing check cannot hang the test. The timer belongs
// to `owner`, which the test deletes when it ends.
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

} // namespace GridDriver
