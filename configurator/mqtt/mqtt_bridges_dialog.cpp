/*
 * Runs the bridges editor: an upper grid of bridges and a lower grid with the topics of the bridge
 * whose row is current, both drawn from m_config through their models. Each show started by the
 * program reloads m_config from the project file and redraws; OK commits open cell edits, checks,
 * saves and closes. m_topicsBridge records which bridge the lower grid shows, and m_drawing stops
 * onBridgeRowChanged while rows are set from code. The tools widget's undo and CSV import work on
 * m_config and redraw both grids.
 */
#include "mqtt_bridges_dialog.h"

#include "app_context.h"
#include "certificate_import.h"
#include "editor_save.h"
#include "mqtt_bridges_checks.h"
#include "mqtt_csv_tables.h"
#include "mqtt_editor_states.h"
#include "row_operations.h"
#include "screen_fit_widget.h"
#include "string_grid_view.h"
#include "table_tools_widget.h"
#include "title_panel_widget.h"

#include <QFileDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

using namespace MqttEditorWidgets;
using namespace MqttBridgesTables;

namespace {
// Preferred client size, also given to the title panel as its width.
constexpr int ClientWidth = 1150;
constexpr int ClientHeight = 560;
} // namespace

TFMQTT_Bridges::TFMQTT_Bridges(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_bridges(new BridgesModel(this))
    , m_topics(new BridgeTopicsModel(this))
{
    setObjectName(QStringLiteral("TFMQTT_Bridges"));
    setMinimumSize(ScreenFit::EditorMinimumWidth, ScreenFit::EditorMinimumHeight);
    ScreenFit::resizeWithin(this, {ClientWidth, ClientHeight});
    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());
    m_title->setFixedHeight(TitlePanel::Height);

    // Kept as a function member and called from the double-click handler; the chooser opens in the
    // certificates folder with the PEM filter first.
    OD_Certificate = [this](const QString &folder) {
        return QFileDialog::getOpenFileName(this, QString(), folder,
                                            QStringLiteral("File PEM (*.pem);;Any File (*)"));
    };

    ACG_Bridges = makeGrid("ACG_Bridges", m_bridges, ctx, this);
    ACG_Bridges->setCellColumnWidths(BridgesModel::columnWidths());
    // Certificate cells are not edited by double-click, which imports a file in
    // ACG_BridgesDblClickCell instead.
    for (int c = BridgeCACert; c <= BridgePrivateKey; ++c)
        ACG_Bridges->setDoubleClickEdits(c, false);
    connect(ACG_Bridges, &StringGridView::currentCellChanged, this,
            [this](int row, int) { onBridgeRowChanged(row); });
    connect(ACG_Bridges, &StringGridView::cellDoubleClicked, this,
            &TFMQTT_Bridges::ACG_BridgesDblClickCell);

    ACG_BridgeTopics = makeGrid("ACG_BridgeTopics", m_topics, ctx, this);
    ACG_BridgeTopics->setCellColumnWidths(BridgeTopicsModel::columnWidths());

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setChildrenCollapsible(false);
    Splitter->addWidget(ACG_Bridges);
    Splitter->addWidget(ACG_BridgeTopics);
    Splitter->setSizes({110, 300});

    m_buttons = makeRowButtons(this);
    connect(m_buttons.ok, &QPushButton::clicked, this, &TFMQTT_Bridges::Btn_OKClick);
    connect(m_buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttons.deleteRow, &QPushButton::clicked, this, &TFMQTT_Bridges::Btn_DelRowClick);
    connect(m_buttons.insertRow, &QPushButton::clicked, this, &TFMQTT_Bridges::insertTopicRow);
    connect(m_buttons.copyRow, &QPushButton::clicked, this, &TFMQTT_Bridges::copyTopicRow);
    connect(m_buttons.pasteRow, &QPushButton::clicked, this, &TFMQTT_Bridges::pasteTopicRow);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(Splitter, 1);
    // Undo, redo and CSV export and import of the bridges' topics.
    auto *tools = new TableToolsWidget(*ctx.messages, this);
    // The CSV files of a project are looked for in its folder.
    tools->setStartFolder([&ctx] { return ctx.workspace.Path_Project; });
    m_tools = tools;
    tools->bind<MqttBridgesConfig>(
        &m_config,
        [this] {
            // After undo, redo or CSV import: redraws the bridges, then the topics of the current
            // bridge row.
            ShowBridgesTable();
            ShowBridgeTopicsTable();
        },
        [](MqttBridgesConfig &c) { MqttEditorStates::normalise(c); },
        [](const MqttBridgesConfig &a, const MqttBridgesConfig &b) {
            return MqttEditorStates::same(a, b);
        });
    tools->watch(m_bridges);
    tools->watch(m_topics);
    // Open cells are committed first, so the tools see the latest typed text.
    tools->setCommitEdits([this] { commitTables(); });
    tools->setTables(bindCsvTables(&m_config, MqttCsvTables::bridges(ctx.language)));
    body->addWidget(tools);
    body->addLayout(m_buttons.layout);
    m_title->placeAbove(body);

    Set_Lang();
    ShowBridgesTable();
    selectBridgeRow(1);
}

TFMQTT_Bridges::~TFMQTT_Bridges()
{
    // Stops the grid's row signals before the children are destroyed, so a current-cell change
    // during teardown can't reach onBridgeRowChanged on a partly destroyed dialog.
    disconnect(ACG_Bridges, nullptr, this, nullptr);
}

void TFMQTT_Bridges::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(1800));
    m_title->setDescription(t.at(1801));
    m_buttons.setTexts(t, 1802, 1808);
    m_bridges->setTexts(t);
    m_topics->setTexts(t);
}

// --- Opening, checking, saving ---

void TFMQTT_Bridges::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows started by the program reload; one from the window system, such as restoring a
    // minimised window, keeps the edits.
    if (!event->spontaneous())
        FormShow();
}

void TFMQTT_Bridges::FormShow()
{
    Load_Configuration();
    // A row copied in an earlier showing no longer counts for paste.
    Do_Copy = false;
    // Drawn from what was read, also after a load error: nothing of an
    // earlier showing (or another project) stays in the cells.
    ShowBridgesTable();
    selectBridgeRow(1);
    CertificateImport::prepareFolder(m_ctx.workspace.certificatesFolder());
}

void TFMQTT_Bridges::Load_Configuration()
{
    // The topics model holds a pointer into m_config.Bridge_List, which the move below replaces,
    // so it is detached first; -1 makes the next row change redraw the topics.
    m_topics->showTopics(nullptr);
    m_topicsBridge = -1;
    MqttBridgesLoad loaded = Load_MQTT_Bridges_Configuration(m_ctx.workspace.File_MQTT_Bridges);
    m_config = std::move(loaded.config);
    // Kept for EditorSave::save when OK is pressed.
    m_loadFailed = !loaded.error.isEmpty();
    if (m_loadFailed)
        m_ctx.messages->error(loaded.error);
}

bool TFMQTT_Bridges::Save_Configuration()
{
    // True only for the Saved outcome; any other outcome keeps the dialog open.
    return EditorSave::save(m_loadFailed, *m_ctx.messages, m_ctx.language,
                            [this](QString *error) {
                                return Save_MQTT_Bridges_Configuration(
                                    m_config, m_ctx.workspace.File_MQTT_Bridges, error);
                            })
           == EditorSave::Outcome::Saved;
}

bool TFMQTT_Bridges::Check_Data()
{
    const QString failure = ::Check_Data(m_config, m_ctx.language);
    if (failure.isEmpty())
        return true;
    m_ctx.messages->error(failure);
    return false;
}

void TFMQTT_Bridges::Btn_OKClick()
{
    // A cell still being edited is committed first, so its text is checked and saved.
    commitTables();
    if (Check_Data() && Save_Configuration())
        accept();
}

// --- Tables ---

void TFMQTT_Bridges::commitTables()
{
    ACG_Bridges->commitEdit();
    ACG_BridgeTopics->commitEdit();
}

void TFMQTT_Bridges::ShowBridgesTable()
{
    // m_drawing keeps the row change caused by the model reset from redrawing the topics.
    m_drawing = true;
    m_bridges->showBridges(&m_config.Bridge_List);
    m_drawing = false;
}

void TFMQTT_Bridges::ShowBridgeTopicsTable()
{
    m_topicsBridge = selectedBridge();
    m_topics->showTopics(m_topicsBridge >= 0 ? &m_config.Bridge_List[m_topicsBridge] : nullptr);
}

int TFMQTT_Bridges::selectedBridge() const
{
    const int row = ACG_Bridges->currentCellRow();
    // Row 0 is the header: with three bridges, rows 1 to 3 give 0 to 2 and row 4 gives -1.
    return row >= 1 && row <= m_config.Bridge_List.size() ? row - 1 : -1;
}

void TFMQTT_Bridges::selectBridgeRow(int row)
{
    commitTables();
    m_drawing = true;
    // The row is clamped to the bridge rows, e.g. row 5 with two bridges selects row 2.
    ACG_Bridges->setCurrentCell(qBound(1, row, int(m_config.Bridge_List.size())), BridgeAddress);
    m_drawing = false;
    ShowBridgeTopicsTable();
}

void TFMQTT_Bridges::onBridgeRowChanged(int row)
{
    // Nothing to do while drawing or when this bridge's topics are already shown.
    if (m_drawing || row - 1 == m_topicsBridge)
        return;
    // A cell still open belongs to the bridge whose topics are shown.
    commitTables();
    ShowBridgeTopicsTable();
}

void TFMQTT_Bridges::ACG_BridgesDblClickCell(int row, int column)
{
    // Only a bridge row's certificate cell with TLS on opens the chooser.
    if (row < 1 || row > m_config.Bridge_List.size() || !isCertificateColumn(column)
        || !m_config.Bridge_List[row - 1].fEnTLS)
        return;
    const QString folder = CertificateImport::prepareFolder(m_ctx.workspace.certificatesFolder());
    if (folder.isEmpty())
        return;
    const QString chosen = OD_Certificate(folder);
    const CertificateImport::Result result =
        CertificateImport::import(chosen, folder, *m_ctx.messages, m_ctx.language);
    // Only an accepted import writes the file name into the cell.
    if (result.accepted())
        m_bridges->setCell(row, column, result.fileName);
}

// --- Topic rows ---

void TFMQTT_Bridges::Btn_DelRowClick()
{
    commitTables();
    const int row = ACG_BridgeTopics->currentCellRow();
    // Refuses with message 1873 when no bridge is shown, the header is current or the row is
    // empty; only a Yes to 1872 deletes.
    if (m_topicsBridge < 0 || row < 1 || !RowOperations::rowHasContent(*m_topics, row)) {
        m_ctx.messages->error(m_ctx.language.at(1873));
        return;
    }
    if (m_ctx.messages->askYesNoCancel(m_ctx.language.at(1872)) != MessageSink::Answer::Yes)
        return;
    RowOperations::deleteRow(*m_topics, row);
}

void TFMQTT_Bridges::insertTopicRow()
{
    commitTables();
    if (m_topicsBridge < 0)
        return;
    RowOperations::insertRow(*m_topics, ACG_BridgeTopics->currentCellRow(), true);
    ACG_BridgeTopics->setFocus();
}

void TFMQTT_Bridges::copyTopicRow()
{
    commitTables();
    // Do_Copy is set only when copyRow reports a copied row; pasteRow receives it.
    if (m_topicsBridge >= 0
        && RowOperations::copyRow(*m_topics, ACG_BridgeTopics->currentCellRow(), m_ctx.clipboard))
        Do_Copy = true;
}

void TFMQTT_Bridges::pasteTopicRow()
{
    commitTables();
    if (m_topicsBridge < 0)
        return;
    RowOperations::pasteRow(*m_topics, ACG_BridgeTopics->currentCellRow(), Do_Copy, m_ctx.clipboard,
                            *m_ctx.messages, m_ctx.language);
}

void TFMQTT_Bridges::reject()
{
    // While shown, Cancel, Escape and the close button all come here; a false from mayDiscard
    // keeps the dialog open.
    if (isVisible() && m_tools && !m_tools->mayDiscard(m_buttons.cancel->toolTip()))
        return;
    QDialog::reject();
}
