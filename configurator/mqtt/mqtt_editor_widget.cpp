/*
 * Builds the widgets the MQTT editors share: labels and grids with object names, and a row of six
 * named buttons in one horizontal layout. makeRowButtons creates the buttons and the layout. The
 * caller then gives the captions through setTexts, which follows the order of all(). makeGrid
 * binds a grid to a model and to two workspace options.
 */
#include "mqtt_editor_widget.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "string_grid_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace MqttEditorWidgets {

QLabel *namedLabel(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

void RowButtons::setTexts(const LanguageTable &language, int firstText, int firstTip) const
{
    // The i-th button of all() takes caption firstText + i and tip firstTip + i. With firstText
    // 1502, OK gets 1502, Cancel 1503 and Paste_Row 1507.
    const QList<QPushButton *> buttons = all();
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->setText(language.at(firstText + i));
        buttons[i]->setToolTip(language.at(firstTip + i));
    }
}

RowButtons makeRowButtons(QWidget *parent)
{
    RowButtons b;
    b.ok = namedButton("Btn_OK", parent, 90);
    b.cancel = namedButton("Btn_Cancel", parent, 90);
    b.deleteRow = namedButton("Btn_Delete_Row", parent, 90);
    b.insertRow = namedButton("Btn_Insert_Row", parent, 90);
    b.copyRow = namedButton("Btn_Copy_Row", parent, 90);
    b.pasteRow = namedButton("Btn_Paste_Row", parent, 90);
    // The row buttons on the left, OK and Cancel where every dialog has them.
    b.layout = new QHBoxLayout;
    for (QPushButton *button : {b.deleteRow, b.insertRow, b.copyRow, b.pasteRow})
        b.layout->addWidget(button);
    addOkCancel(b.layout, b.ok, b.cancel);
    return b;
}

StringGridView *makeGrid(const char *name, StringTableModel *model, AppContext &ctx,
                         QWidget *parent)
{
    auto *grid = new StringGridView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setTableModel(model);
    // The addresses of the two workspace fields are passed, not their values.
    grid->setOptionFlags(&ctx.workspace.Enable_Jump_Field_Tables,
                         &ctx.workspace.Enable_Double_Click_Auto_Size);
    return grid;
}

} // namespace MqttEditorWidgets
