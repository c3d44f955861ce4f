/*
 * Shows the project's data map in a dialog: a drawn view of both arrays, a list of conflicts and
 * rows, and zoom and export buttons. When it follows a table editor, the map is loaded with that
 * editor's unsaved tables, and any change to the editor's models restarts a 150 ms single-shot
 * timer, so a burst of edits causes one refresh. refresh reloads the project, hands the map to the
 * view and rebuilds the list from the view's copy. Activating a row selects it in the editor when
 * that editor owns the table and emits rowChosen otherwise; install puts the open and
 * conflict-check entry points into the application context.
 */
#include "data_map_dialog.h"

#include "app_context.h"
#include "bacnet_slave_set_access_dialog.h"
#include "data_map_view.h"
#include "modbus_tcp_master_set_access_dialog.h"
#include "modbus_tcp_master_tables.h"
#include "mqtt_set_topic_dialog.h"
#include "mqtt_set_topic_tables.h"
#include "project_data_map.h"
#include "safe_file.h"
#include "screen_fit_widget.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// List items carry the index of their span under this role; the two headings carry none, which is
// how handlers tell them apart, and a conflict item carries the index of its first row.
constexpr int SpanRole = Qt::UserRole + 1;

// What the data map knows of an open table editor: its unsaved tables,
// the models whose edits it follows and how to select one of its rows.
struct EditorTables {
    // Set only for the matching editor kind, to the address of that editor's own configuration, so
    // it is valid only while that editor lives.
    DataMapUnsaved unsaved;
    QList<DataTable> tables;
    QList<QAbstractItemModel *> models;
    std::function<void(DataTable, int)> select;
    QString title;
};

// Recognises the three editor kinds by qobject_cast. Any other widget gives no tables, no models
// and an empty select; nullptr gives an empty title as well. Each select turns a DataTable into
// that editor's own choice of table or page before selecting the row.
EditorTables editorTables(QWidget *editor)
{
    EditorTables e;
    if (auto *m = qobject_cast<TFModbus_TCP_Master_Set_Access *>(editor)) {
        e.unsaved.modbus = &m->configuration();
        e.tables = {DataTable::ModbusRead, DataTable::ModbusWrite};
        e.models = {m->readTable(), m->writeTable()};
        e.select = [m](DataTable t, int row) { m->selectRow(t == DataTable::ModbusWrite, row); };
    } else if (auto *b = qobject_cast<TFBACnetSlaveSetAccess *>(editor)) {
        e.unsaved.bacnet = &b->configuration();
        e.tables = {DataTable::BacnetRead, DataTable::BacnetWrite};
        e.models = {b->readTable(), b->writeTable()};
        e.select = [b](DataTable t, int row) { b->selectRow(t == DataTable::BacnetWrite, row); };
    } else if (auto *q = qobject_cast<TFMQTT_Set_Topic *>(editor)) {
        e.unsaved.mqtt = &q->configuration();
        e.tables = {DataTable::MqttPublish, DataTable::MqttSubscribe};
        e.models = {q->publishModel(), q->subscribeModel()};
        e.select = [q](DataTable t, int row) {
            q->selectRow(t == DataTable::MqttPublish ? MqttPage::Publish : MqttPage::Subscribe,
                         row);
        };
    }
    if (editor)
        e.title = editor->windowTitle();
    return e;
}

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Without auto-default, Enter in the dialog does not press whichever button last had focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

DataMapDialog::DataMapDialog(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_refresh(new QTimer(this))
    , m_view(new DataMapView)
{
    setObjectName(QStringLiteral("TFData_Map"));
    setWindowTitle(QStringLiteral("Data Map - ") + ctx.product.Software_Code());
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(150);
    connect(m_refresh, &QTimer::timeout, this, &DataMapDialog::refresh);

    L_Summary = new QLabel(this);
    L_Summary->setObjectName(QStringLiteral("L_Summary"));
    L_Summary->setWordWrap(true);
    L_Summary->setTextFormat(Qt::PlainText);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("SB_Data_Map"));
    // The scroll area takes the view, which is created without a parent.
    m_scroll->setWidget(m_view);
    m_scroll->setBackgroundRole(QPalette::Base);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    connect(m_view, &DataMapView::cursorMoved, this, [this](DataArray a, int byte) {
        // Keeps the cursor's byte visible with a margin twice its size around it.
        const QRect r = m_view->scene().byteRect(a, byte).toAlignedRect();
        m_scroll->ensureVisible(r.center().x(), r.center().y(), r.width() * 2, r.height() * 2);
    });
    connect(m_view, &DataMapView::spanActivated, this, &DataMapDialog::activate);

    LV_Data_Map = new QTreeWidget(this);
    LV_Data_Map->setObjectName(QStringLiteral("LV_Data_Map"));
    LV_Data_Map->setHeaderLabels({QStringLiteral("Row"), QStringLiteral("Bytes and bits")});
    LV_Data_Map->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(LV_Data_Map, &QTreeWidget::itemActivated, this, &DataMapDialog::listActivated);
    // Changing the current item only shows the span in the view; the editor's row is selected only
    // on activation.
    connect(LV_Data_Map, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && item->data(0, SpanRole).isValid())
            m_view->showSpan(item->data(0, SpanRole).toInt());
    });

    auto *split = new QSplitter(this);
    split->addWidget(m_scroll);
    split->addWidget(LV_Data_Map);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    // The map starts at the view's preferred width plus a margin, and the list at 360 pixels.
    split->setSizes({m_view->sizeHint().width() + 24, 360});

    Btn_Zoom_Out = button("Btn_Zoom_Out", QStringLiteral("Zoom &Out"), this);
    Btn_Zoom_In = button("Btn_Zoom_In", QStringLiteral("Zoom &In (bits)"), this);
    Btn_Save_PNG = button("Btn_Save_PNG", QStringLiteral("Save as &PNG..."), this);
    Btn_Save_SVG = button("Btn_Save_SVG", QStringLiteral("Save as &SVG..."), this);
    Btn_Close = button("Btn_Close", QStringLiteral("Close"), this);
    // Each zoom step re-checks both buttons against the view's zoom range.
    connect(Btn_Zoom_In, &QPushButton::clicked, this, [this] {
        m_view->setZoom(m_view->zoom() + 1);
        updateZoomButtons();
    });
    connect(Btn_Zoom_Out, &QPushButton::clicked, this, [this] {
        m_view->setZoom(m_view->zoom() - 1);
        updateZoomButtons();
    });
    connect(Btn_Save_PNG, &QPushButton::clicked, this, [this] { saveAs(false); });
    connect(Btn_Save_SVG, &QPushButton::clicked, this, [this] { saveAs(true); });
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_Zoom_Out, Btn_Zoom_In, Btn_Save_PNG, Btn_Save_SVG})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Btn_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(L_Summary);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    // Sets the zoom buttons for the view's starting zoom.
    updateZoomButtons();
    // Smaller on a small screen (or at 150 %): the map scrolls.
    ScreenFit::resizeWithin(this, {1100, 760});
    // Keys go to the view first.
    m_view->setFocus();
}

DataMapDialog::~DataMapDialog() = default;

void DataMapDialog::updateZoomButtons()
{
    Btn_Zoom_In->setEnabled(m_view->zoom() < DataMapView::MaxZoom);
    Btn_Zoom_Out->setEnabled(m_view->zoom() > DataMapView::MinZoom);
}

void DataMapDialog::showProject()
{
    // Following no editor shows only the saved project.
    followEditor(nullptr);
}

void DataMapDialog::followEditor(QWidget *editor)
{
    // Connections to a former editor's models are dropped first, so its edits no longer trigger
    // refreshes.
    for (const QMetaObject::Connection &c : m_watch)
        disconnect(c);
    m_watch.clear();
    m_editor = editor;
    const EditorTables e = editorTables(editor);
    m_view->setPreferredTables(e.tables);
    auto later = [this] { m_refresh->start(); };
    for (QAbstractItemModel *model : e.models) {
        // Each of the four model changes only restarts the timer, so many edits coalesce into one
        // refresh.
        m_watch << connect(model, &QAbstractItemModel::dataChanged, this, later);
        m_watch << connect(model, &QAbstractItemModel::modelReset, this, later);
        m_watch << connect(model, &QAbstractItemModel::rowsInserted, this, later);
        m_watch << connect(model, &QAbstractItemModel::rowsRemoved, this, later);
    }
    if (auto *dialog = qobject_cast<QDialog *>(editor))
        m_watch << connect(dialog, &QDialog::finished, this, &QDialog::close);
    refresh();
}

void DataMapDialog::refresh()
{
    // This refresh covers any edit still pending on the timer.
    m_refresh->stop();
    // Taken again on every refresh, because the editor's unsaved tables change between calls.
    const EditorTables e = editorTables(m_editor);
    const ProjectDataMap project =
        loadProjectDataMap(m_ctx.product, m_ctx.workspace.Path_Project, e.unsaved);
    QString title = QStringLiteral("Data map of project \"%1\"").arg(m_ctx.workspace.Name_Project);
    if (m_editor)
        title += QStringLiteral(" - unsaved rows of \"%1\"").arg(e.title);
    // The map goes to the view before fillList, which reads the view's copy.
    m_view->setMap(project.map, title, project.errors);
    const DataMap &map = project.map;
    // %2 appears twice, so both arrays show ArrayBytes as their size, e.g. "Input array: 40 of
    // 1500 bytes used."
    QString summary = QStringLiteral("Input array: %1 of %2 bytes used. Output array: %3 of %2 "
                                     "bytes used. ")
                          .arg(map.usedBytes(DataArray::Input))
                          .arg(DataMap::ArrayBytes)
                          .arg(map.usedBytes(DataArray::Output));
    // The count includes conflicts beyond the listed ones.
    summary += map.hasConflicts()
                   ? QStringLiteral("%1 conflict(s): rows overwrite each other's data.")
                         .arg(map.conflictCount())
                   : QStringLiteral("No conflicts.");
    for (const QString &error : project.errors)
        summary += QLatin1Char('\n') + error;
    L_Summary->setText(summary);
    fillList();
}

void DataMapDialog::fillList()
{
    const DataMap &map = m_view->map();
    const QTreeWidgetItem *current = LV_Data_Map->currentItem();
    // The current item is remembered by span index, that is by position in spans, and the item at
    // the same position is selected again after the rebuild.
    const QVariant wasSpan = current ? current->data(0, SpanRole) : QVariant();
    LV_Data_Map->clear();
    auto *conflicts = new QTreeWidgetItem(
        LV_Data_Map, {QStringLiteral("Conflicts (%1)").arg(map.conflictCount())});
    for (const DataConflict &c : map.conflicts) {
        auto *item = new QTreeWidgetItem(conflicts, {describeConflict(map, c)});
        item->setForeground(0, QColor::fromRgb(0xB00000));
        item->setData(0, SpanRole, c.first);
        item->setToolTip(0, item->text(0));
    }
    auto *rows =
        new QTreeWidgetItem(LV_Data_Map, {QStringLiteral("Rows (%1)").arg(map.spans.size())});
    QTreeWidgetItem *select = nullptr;
    for (int i = 0; i < map.spans.size(); ++i) {
        const DataSpan &s = map.spans[i];
        auto *item = new QTreeWidgetItem(
            rows, {s.label(), s.placed ? describeBits(s.firstBit, s.bitCount) : s.problem});
        item->setData(0, SpanRole, i);
        if (wasSpan.isValid() && wasSpan.toInt() == i)
            select = item;
    }
    conflicts->setExpanded(true);
    rows->setExpanded(true);
    if (select) {
        // The blocker keeps currentItemChanged from moving the view while the selection is
        // restored.
        const QSignalBlocker block(LV_Data_Map);
        LV_Data_Map->setCurrentItem(select);
    }
}

void DataMapDialog::listActivated(QTreeWidgetItem *item)
{
    // Headings carry no span index and are ignored.
    if (item && item->data(0, SpanRole).isValid())
        activate(item->data(0, SpanRole).toInt());
}

void DataMapDialog::activate(int spanIndex)
{
    const DataMap &map = m_view->map();
    // Indexes arrive from the view and the list, so an index outside the current map is ignored.
    if (spanIndex < 0 || spanIndex >= map.spans.size())
        return;
    const DataSpan &s = map.spans[spanIndex];
    m_view->showSpan(spanIndex);
    const EditorTables e = editorTables(m_editor);
    // The row is selected in the followed editor when it owns that table; otherwise the signal
    // lets another part of the application open the row.
    if (m_editor && e.tables.contains(s.table))
        e.select(s.table, s.row);
    else
        emit rowChosen(s.table, s.row);
}

// Encodes into memory first, so a failed encoding is reported apart from a failed write; `error`
// may be null.
bool DataMapDialog::savePng(const QString &path, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!m_view->image().save(&buffer, "PNG")) {
        if (error)
            *error = QStringLiteral("The picture could not be encoded as PNG.");
        return false;
    }
    QString reason;
    if (SafeFile::write(path, bytes, &reason))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
    return false;
}

bool DataMapDialog::saveSvg(const QString &path, QString *error)
{
    QString reason;
    // The SVG text comes from the view and is written in one call; failures read "<path>:
    // <reason>".
    if (SafeFile::write(path, m_view->svg(), &reason))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
    return false;
}

void DataMapDialog::saveAs(bool svg)
{
    const QString suffix = svg ? QStringLiteral("svg") : QStringLiteral("png");
    // The file dialog starts at data_map.png or data_map.svg in the project folder.
    const QString start = m_ctx.workspace.Path_Project + QStringLiteral("/data_map.") + suffix;
    const QString path = QFileDialog::getSaveFileName(
        this,
        svg ? QStringLiteral("Save the data map as SVG")
            : QStringLiteral("Save the data map as PNG"),
        start,
        svg ? QStringLiteral("SVG pictures (*.svg)") : QStringLiteral("PNG pictures (*.png)"));
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty())
        return;
    QString error;
    if (!(svg ? saveSvg(path, &error) : savePng(path, &error)))
        m_ctx.messages->error(error);
}

// Empty for editors that own no table, without loading the project; otherwise loads the project
// with the editor's unsaved tables and reports the conflicts that involve those tables.
QString DataMapDialog::conflictsOf(AppContext &ctx, QWidget *editor)
{
    const EditorTables e = editorTables(editor);
    if (e.tables.isEmpty())
        return QString();
    const ProjectDataMap project =
        loadProjectDataMap(ctx.product, ctx.workspace.Path_Project, e.unsaved);
    return conflictsInvolving(project.map, e.tables);
}

void DataMapDialog::install(AppContext &ctx)
{
    // The lambdas hold ctx by reference, so the context must outlive them.
    ctx.dataMap.open = [&ctx](QWidget *editor) {
        // A map is a direct child of the editor it follows, so each editor gets at most one; with
        // no editor a new top-level map opens every time.
        auto *map = editor
                        ? editor->findChild<DataMapDialog *>(QString(), Qt::FindDirectChildrenOnly)
                        : nullptr;
        if (!map) {
            map = new DataMapDialog(ctx, editor);
            // A new map deletes itself on close, as Btn_Close and the editor's finished both close
            // it.
            map->setAttribute(Qt::WA_DeleteOnClose);
            map->followEditor(editor);
        } else
            map->refresh();
        // Brings the map to the front even when it was already open.
        map->show();
        map->raise();
        map->activateWindow();
    };
    ctx.dataMap.conflicts = [&ctx](QWidget *editor) { return conflictsOf(ctx, editor); };
}
