#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class LanguageTable;

// Where the main window puts its controls for one product type: which step
// buttons stand in which rows, how many step labels show, where the maker's
// address, the separator and Update Device go, and the client size. Plain
// data, so the table of every product type is tested without widgets.
namespace MainLayout {

constexpr int RowTop = 112;          // buttons of row 1
constexpr int StepLabelTop = 128;    // step label of row 1
constexpr int RowPitch = 44;         // distance between rows
constexpr int ButtonLeft = 80;       // every row button
constexpr int NoLayoutUpdateRow = 6; // Update Device of types without a layout
constexpr int ClientWidth = 694;
constexpr int DataMapLeft = 440; // right of the 348-pixel row buttons

inline int rowTop(int row)
{
    return RowTop + RowPitch * (row - 1);
}
inline int stepLabelTop(int row)
{
    return StepLabelTop + RowPitch * (row - 1);
}

struct Placement {
    QString button; // objectName
    int row;
    QPoint pos;
};

struct Description {
    char letter = '\0';           // 'A'..'Q', '\0' for none
    QList<Placement> productRows; // rows 3 onward, Update Device excluded
    int updateRow = NoLayoutUpdateRow;
    QPoint updatePos;
    int stepLabels = 0; // L_Step_1 .. L_Step_<n> shown
    bool velmorVisible = false;
    QPoint velmorPos;
    QRect separator; // Shape1
    QSize clientSize;
    bool resized = false; // false: the design size is kept
    // Btn_Data_Map, right of the first editor of a table that places data
    // in the internal arrays (Modbus, BACnet, MQTT rules).
    bool dataMapVisible = false;
    QPoint dataMapPos;
};

Description forProduct(int productType);

// Every product button of the window (rows 3 onward), in creation order.
QStringList productButtons();

// Caption and hint of a button for a product type. Buttons whose caption is
// fixed (not translated) carry it in fixedCaption; a hint entry of -1 means
// no hint.
struct ButtonTexts {
    int captionEntry = -1;
    QString fixedCaption;
    int hintEntry = -1;
};
ButtonTexts textsFor(const QString &button, int productType);

// The caption and hint as shown, from the language table.
QString caption(const QString &button, int productType, const LanguageTable &language);
QString hint(const QString &button, int productType, const LanguageTable &language);

} // namespace MainLayout
