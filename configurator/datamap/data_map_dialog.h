#pragma once

#include "data_map.h"

#include <QDialog>
#include <QPointer>

struct AppContext;
class DataMapView;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The "Data Map" window: both internal arrays as a grid of bytes
// (DataMapView), beside a list of the conflicts and of every row. Opened
// from a table editor it shows that editor's unsaved rows with the other
// tables' saved files, follows the edits, and a click on a span (or Enter
// on a row of the list) selects that row in the editor. Opened from the main
// window it shows the saved files, and a chosen row is reported by
// rowChosen(). Saves the picture as PNG and SVG.
class DataMapDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DataMapDialog(AppContext &ctx, QWidget *parent = nullptr);
    ~DataMapDialog() override;

    // The active project's saved tables.
    void showProject();
    // The project with the editor's unsaved rows in place of its file;
    // follows its edits until it closes.
    void followEditor(QWidget *editor);
    // Reads the tables again now (edits are otherwise picked up shortly
    // after they are made).
    void refresh();

    DataMapView *view() const { return m_view; }
    QTreeWidget *list() const { return LV_Data_Map; }
    // Writes the whole map; false with the reason.
    bool savePng(const QString &path, QString *error = nullptr);
    bool saveSvg(const QString &path, QString *error = nullptr);

    // The hooks of the table editors: their Data Map button and the check
    // before they save.
    static void install(AppContext &ctx);
    // What the editor's rows conflict with, one per line; empty when
    // nothing, or when `editor` is no table editor of the data map.
    static QString conflictsOf(AppContext &ctx, QWidget *editor);

signals:
    // A row chosen while no editor is followed.
    void rowChosen(DataTable table, int row);

private:
    void activate(int spanIndex);
    void fillList();
    void listActivated(QTreeWidgetItem *item);
    void saveAs(bool svg);
    void updateZoomButtons();

    AppContext &m_ctx;
    QPointer<QWidget> m_editor;
    QList<QMetaObject::Connection> m_watch;
    QTimer *m_refresh;
    DataMapView *m_view;
    QScrollArea *m_scroll;
    QLabel *L_Summary;
    QTreeWidget *LV_Data_Map;
    QPushButton *Btn_Zoom_In;
    QPushButton *Btn_Zoom_Out;
    QPushButton *Btn_Save_PNG;
    QPushButton *Btn_Save_SVG;
    QPushButton *Btn_Close;
};
