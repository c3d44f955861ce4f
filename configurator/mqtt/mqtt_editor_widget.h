#pragma once

#include <QList>

struct AppContext;
class LanguageTable;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class StringGridView;
class StringTableModel;

// Pieces the three MQTT editors share: the row of OK / Cancel / row buttons
// (see namedButton), a grid bound to the user's table options.
namespace MqttEditorWidgets {
QLabel *namedLabel(const char *name, QWidget *parent);

// Btn_OK, Btn_Cancel, Btn_Delete_Row, Btn_Insert_Row, Btn_Copy_Row,
// Btn_Paste_Row (the order of their texts); laid out with the four row
// buttons on the left and OK / Cancel on the right.
struct RowButtons {
    QPushButton *ok;
    QPushButton *cancel;
    QPushButton *deleteRow;
    QPushButton *insertRow;
    QPushButton *copyRow;
    QPushButton *pasteRow;
    QHBoxLayout *layout;
    QList<QPushButton *> all() const
    {
        return {ok, cancel, deleteRow, insertRow, copyRow, pasteRow};
    }
    // Captions from `firstText` and tips from `firstTip`, six entries each.
    void setTexts(const LanguageTable &language, int firstText, int firstTip) const;
};
RowButtons makeRowButtons(QWidget *parent);

StringGridView *makeGrid(const char *name, StringTableModel *model, AppContext &ctx,
                         QWidget *parent);

} // namespace MqttEditorWidgets
