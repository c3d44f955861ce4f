/*
 * Dialog that edits the publish and subscribe rules in two tabbed grids, each showing one table of
 * m_config through an MqttRulesModel. On each show the program requests, FormShow reloads the
 * broker topics and the rules file and clears the copy flags. OK runs the checks, asks the data
 * map to confirm, and saves before accepting. Row buttons act on the active tab's model and grid.
 * A TableToolsWidget bound to m_config adds undo, redo and CSV import and export, and Cancel asks
 * it whether edits may be dropped. Every action that reads or changes the rules calls commitTables
 * first.
 */
#include "mqtt_set_topic_dialog.h"

#include "app_context.h"
#include "editor_save.h"
#include "mqtt_broker_editor.h"
#include "mqtt_csv_tables.h"
#include "mqtt_editor_states.h"
#include "mqtt_set_topic_checks.h"
#include "mqtt_set_topic_tables.h"
#include "named_button_widget.h"
#include "row_operations.h"
#include "screen_fit_widget.h"
#include "string_grid_view.h"
#include "table_tools_widget.h"
#include "title_panel_widget.h"
#include "topic_template_dialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace MqttEditorWidgets;

namespace {
// The requested client size, fitted to the screen. The width is also passed to the title panel.
constexpr int ClientWidth = 1150;
constexpr int ClientHeight = 560;

// Wraps one grid in a tab page with 2-pixel margins.
QWidget *page(const char *name, StringGridView *grid)
{
    auto *w = new QWidget;
    w->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grid);
    return w;
}
} // namespace

// Uses the template dialog it is given or creates one owned by this dialog. Both models are
// children of the dialog.
TFMQTT_Set_Topic::TFMQTT_Set_Topic(AppContext &ctx, QWidget *parent, TFTopicTemplate *topicTemplate)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_topicTemplate(topicTemplate ? topicTemplate : new TFTopicTemplate(ctx, this))
    , m_pub(new MqttRulesModel(MqttPage::Publish, this))
    , m_sub(new MqttRulesModel(MqttPage::Subscribe, this))
{
    setObjectName(QStringLiteral("TFMQTT_Set_Topic"));
    setMinimumSize(ScreenFit::EditorMinimumWidth, ScreenFit::EditorMinimumHeight);
    ScreenFit::resizeWithin(this, {ClientWidth, ClientHeight});
    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());
    m_title->setFixedHeight(TitlePanel::Height);

    ACG_Pub = makeGrid("ACG_Pub", m_pub, ctx, this);
    // One width per column in PublishColumn order (19). The subscribe list below has 16, in
    // SubscribeColumn order.
    ACG_Pub->setCellColumnWidths(
        {40, 250, 60, 45, 75, 70, 65, 100, 40, 120, 170, 65, 55, 60, 70, 60, 45, 70, 200});
    ACG_Sub = makeGrid("ACG_Sub", m_sub, ctx, this);
    ACG_Sub->setCellColumnWidths(
        {40, 250, 60, 45, 75, 70, 65, 100, 60, 60, 120, 40, 170, 45, 70, 200});
    for (MqttRulesModel *model : {m_pub, m_sub}) {
        StringGridView *grid = model == m_pub ? ACG_Pub : ACG_Sub;
        const MqttPage p = model->page();
        // Show_Form_Topic acts only on templateColumn(), the column given false here.
        grid->setDoubleClickEdits(model->templateColumn(), false);
        connect(grid, &StringGridView::cellDoubleClicked, this,
                [this, p](int row, int column) { Show_Form_Topic(p, row, column); });
    }
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TS_MQTT_Publish = page("TS_MQTT_Publish", ACG_Pub);
    TS_MQTT_Subscribe = page("TS_MQTT_Subscribe", ACG_Sub);
    PageControl->addTab(TS_MQTT_Publish, QString());
    PageControl->addTab(TS_MQTT_Subscribe, QString());

    CB_Allow_CR_LF = new QCheckBox(this);
    CB_Allow_CR_LF->setObjectName(QStringLiteral("CB_Allow_CR_LF"));

    m_buttons = makeRowButtons(this);
    m_buttons.layout->addWidget(CB_Allow_CR_LF);
    Btn_Data_Map = namedButton("Btn_Data_Map", this, 90);
    // The index is all().size(), which is 6.
    m_buttons.layout->insertWidget(m_buttons.all().size(), Btn_Data_Map);
    connect(Btn_Data_Map, &QPushButton::clicked, this, [this] {
        commitTables();
        m_ctx.dataMap.open(this);
    });
    connect(m_buttons.ok, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_OKClick);
    connect(m_buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttons.deleteRow, &QPushButton::clicked, this, &TFMQTT_Set_Topic::deleteRow);
    connect(m_buttons.insertRow, &QPushButton::clicked, this, &TFMQTT_Set_Topic::insertRow);
    connect(m_buttons.copyRow, &QPushButton::clicked, this, &TFMQTT_Set_Topic::copyRow);
    connect(m_buttons.pasteRow, &QPushButton::clicked, this, &TFMQTT_Set_Topic::pasteRow);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(PageControl, 1);
    // Undo, redo and CSV export and import of both pages.
    auto *tools = new TableToolsWidget(*ctx.messages, this);
    // The CSV files of a project are looked for in its folder.
    tools->setStartFolder([&ctx] { return ctx.workspace.Path_Project; });
    m_tools = tools;
    // After the tools replace m_config, the first lambda points both models at its tables again.
    // normalise and same are supplied for the bound state.
    tools->bind<MqttSetTopicConfig>(
        &m_config,
        [this] {
            m_pub->showTable(&m_config.publish);
            m_sub->showTable(&m_config.subscribe);
        },
        [](MqttSetTopicConfig &c) { MqttEditorStates::normalise(c); },
        [](const MqttSetTopicConfig &a, const MqttSetTopicConfig &b) {
            return MqttEditorStates::same(a, b);
        });
    tools->watch(m_pub);
    tools->watch(m_sub);
    tools->setCommitEdits([this] { commitTables(); });
    tools->setTables(bindCsvTables(&m_config, MqttCsvTables::setTopic(ctx.language)));
    body->addWidget(tools);
    body->addLayout(m_buttons.layout);
    m_title->placeAbove(body);

    // The models start on the empty m_config until FormShow loads the file.
    m_pub->showTable(&m_config.publish);
    m_sub->showTable(&m_config.subscribe);
    // Called last, once the models, tabs and buttons all exist.
    Set_Lang();
}

void TFMQTT_Set_Topic::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(1500));
    m_title->setDescription(t.at(1501));
    // Captions come from entries 1502 to 1507 and tips from 1508 to 1513, in all() order.
    m_buttons.setTexts(t, 1502, 1508);
    PageControl->setTabText(0, t.at(1533));
    PageControl->setTabText(1, t.at(1534));
    CB_Allow_CR_LF->setText(t.at(1599));
    m_pub->setTexts(t);
    m_sub->setTexts(t);
    // No language entry: the caption of every editor's data map button.
    Btn_Data_Map->setText(QStringLiteral("Data Map"));
    Btn_Data_Map->setToolTip(QStringLiteral("How the rows share the gateway's internal arrays"));
}

MqttPage TFMQTT_Set_Topic::activePage() const
{
    // Any current tab other than the subscribe page counts as publish.
    return PageControl->currentWidget() == TS_MQTT_Subscribe ? MqttPage::Subscribe
                                                             : MqttPage::Publish;
}

MqttRulesModel *TFMQTT_Set_Topic::activeModel() const
{
    return activePage() == MqttPage::Publish ? m_pub : m_sub;
}

StringGridView *TFMQTT_Set_Topic::activeGrid() const
{
    return activePage() == MqttPage::Publish ? ACG_Pub : ACG_Sub;
}

// --- Opening, checking, saving ---

void TFMQTT_Set_Topic::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as restoring a minimised window, do not reload
    // the file over the edits.
    if (!event->spontaneous())
        FormShow();
}

void TFMQTT_Set_Topic::FormShow()
{
    Working_Mode = 1;
    // This leaves the publish tab current.
    PageControl->setCurrentWidget(TS_MQTT_Subscribe);
    PageControl->setCurrentWidget(TS_MQTT_Publish);
    loadBrokerTopics();
    loadRules();
    Do_Copy_Pub = false;
    Do_Copy_Sub = false;
    // Row 1 is the first rule row, because the handlers below treat rows below 1 as no rule.
    ACG_Pub->setCurrentCell(1, PubTopic);
    ACG_Sub->setCurrentCell(1, SubTopic);
    Btn_Data_Map->setVisible(m_ctx.dataMap.available());
}

void TFMQTT_Set_Topic::selectRow(MqttPage page, int row)
{
    PageControl->setCurrentWidget(page == MqttPage::Publish ? TS_MQTT_Publish : TS_MQTT_Subscribe);
    (page == MqttPage::Publish ? ACG_Pub : ACG_Sub)->selectCellRow(row);
}

void TFMQTT_Set_Topic::loadBrokerTopics()
{
    // The topics read here feed the topic choices of both models.
    const MqttBrokerLoad broker = Load_MQTT_Broker_Configuration(m_ctx.workspace.File_MQTTBroker);
    // The topics read before an error are offered all the same.
    if (!broker.error.isEmpty())
        m_ctx.messages->error(broker.error);
    const BrokerTopicLists lists = brokerTopicLists(broker.config);
    TopicsListPub = lists.publish;
    TopicsListSub = lists.subscribe;
    m_pub->setTopics(TopicsListPub);
    m_sub->setTopics(TopicsListSub);
}

void TFMQTT_Set_Topic::loadRules()
{
    // The tables point into the rules, which are replaced.
    m_pub->showTable(nullptr);
    m_sub->showTable(nullptr);
    MqttSetTopicLoad loaded =
        Load_MQTT_Set_Topic_Configuration(m_ctx.workspace.File_MQTT_Set_Topic);
    // From here m_loadFailed is what saveRules passes to EditorSave::save.
    m_config = std::move(loaded.config);
    m_loadFailed = !loaded.error.isEmpty();
    if (m_loadFailed)
        m_ctx.messages->error(loaded.error);
    m_pub->showTable(&m_config.publish);
    m_sub->showTable(&m_config.subscribe);
    // The checkbox shows the file's option. It goes back into m_config only in saveRules.
    CB_Allow_CR_LF->setChecked(m_config.allowCrLf);
}

bool TFMQTT_Set_Topic::Controllo_dati()
{
    // The leading :: calls the free check function, not this member.
    const QString failure = ::Controllo_dati(m_config, m_ctx.language);
    if (failure.isEmpty())
        return true;
    m_ctx.messages->error(failure);
    return false;
}

bool TFMQTT_Set_Topic::saveRules()
{
    m_config.allowCrLf = CB_Allow_CR_LF->isChecked();
    // The product decides whether the Channel and Swap attributes are written.
    const MqttRuleAttributes attributes{m_ctx.product.mqttRulesHaveChannel(),
                                        m_ctx.product.mqttRulesHaveSwap()};
    // Only Outcome::Saved counts as success; every other outcome keeps the dialog open.
    return EditorSave::save(m_loadFailed, *m_ctx.messages, m_ctx.language,
                            [&](QString *error) {
                                return Save_MQTT_Set_Topic_Configuration(
                                    m_config, attributes, m_ctx.workspace.File_MQTT_Set_Topic,
                                    error);
                            })
           == EditorSave::Outcome::Saved;
}

void TFMQTT_Set_Topic::Btn_OKClick()
{
    commitTables();
    // Short-circuit order: the data map is asked only after the checks pass, and the file is saved
    // only after it confirms.
    if (Controllo_dati() && m_ctx.dataMap.confirmSave(this, *m_ctx.messages) && saveRules())
        accept();
}

void TFMQTT_Set_Topic::commitTables()
{
    ACG_Pub->commitEdit();
    ACG_Sub->commitEdit();
}

// --- Templates ---

void TFMQTT_Set_Topic::Show_Form_Topic(MqttPage page, int row, int column)
{
    MqttRulesModel *model = page == MqttPage::Publish ? m_pub : m_sub;
    // The header row and every column other than the template column are ignored.
    if (row < 1 || column != model->templateColumn())
        return;
    commitTables();
    // These fields are set before edit: Pub_Sub is 0 for publish and 1 for subscribe.
    m_topicTemplate->TopicTemplate = 1;
    m_topicTemplate->Working_Mode = Working_Mode;
    m_topicTemplate->Pub_Sub = page == MqttPage::Publish ? 0 : 1;
    QString text = model->cell(row, column);
    // The cell is written back only when the template dialog returns true.
    if (m_topicTemplate->edit(text))
        model->setCell(row, column, text);
}

// --- Row buttons (on the active page) ---

void TFMQTT_Set_Topic::deleteRow()
{
    commitTables();
    const int row = activeGrid()->currentCellRow();
    // A row below 1 means no rule row is current, so nothing is deleted.
    if (row < 1)
        return;
    // The question is entry 1523 followed by the row number.
    if (!m_ctx.messages->askYesNo(m_ctx.language.at(1523) + QString::number(row)))
        return;
    RowOperations::deleteRow(*activeModel(), row);
}

void TFMQTT_Set_Topic::insertRow()
{
    commitTables();
    RowOperations::insertRow(*activeModel(), activeGrid()->currentCellRow(), false);
    activeGrid()->setFocus();
}

void TFMQTT_Set_Topic::copyRow()
{
    commitTables();
    if (!RowOperations::copyRow(*activeModel(), activeGrid()->currentCellRow(), m_ctx.clipboard))
        return;
    // The flags record which page the copied row came from. pasteRow passes the active page's
    // flag, so a publish row counts as not copied on the subscribe page.
    Do_Copy_Pub = activePage() == MqttPage::Publish;
    Do_Copy_Sub = !Do_Copy_Pub;
}

void TFMQTT_Set_Topic::pasteRow()
{
    commitTables();
    const bool copied = activePage() == MqttPage::Publish ? Do_Copy_Pub : Do_Copy_Sub;
    RowOperations::pasteRow(*activeModel(), activeGrid()->currentCellRow(), copied, m_ctx.clipboard,
                            *m_ctx.messages, m_ctx.language);
}

void TFMQTT_Set_Topic::reject()
{
    // While the dialog is visible, the tools are asked whether edits may be dropped, with the
    // Cancel tooltip as the text. If they refuse, the dialog stays open. Escape and closing the
    // window also reach here through QDialog.
    if (isVisible() && m_tools && !m_tools->mayDiscard(m_buttons.cancel->toolTip()))
        return;
    QDialog::reject();
}
