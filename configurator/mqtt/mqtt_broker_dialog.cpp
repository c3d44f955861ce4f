/*
 * Runs the broker editor: a line of name and password boxes with Add, Modify and Delete, a users
 * grid, the topics grid of the selected user, undo, redo and CSV tools, and OK and Cancel. Each
 * show made by the application reloads the file into m_config. The topics model points into
 * m_config.UserList, so before anything replaces or grows that list it is shown null and
 * m_topicsUser is set to -1; ShowUserTopicsTable attaches it again. m_drawing silences the
 * row-change handler while the users grid is redrawn or moved in code, and selectUserRow then
 * calls the handler once. OK commits open cell edits, checks the data and saves before closing.
 */
#include "mqtt_broker_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "editor_save.h"
#include "mqtt_broker_editor.h"
#include "mqtt_csv_tables.h"
#include "mqtt_editor_states.h"
#include "row_operations.h"
#include "screen_fit_widget.h"
#include "string_grid_view.h"
#include "table_tools_widget.h"
#include "title_panel_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

using namespace MqttEditorWidgets;
using namespace MqttBrokerTables;

namespace {
constexpr int ClientWidth = 1150;
constexpr int ClientHeight = 560;
} // namespace

TFMQTT_Broker::TFMQTT_Broker(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_users(new UsersModel(this))
    , m_topics(new TopicsModel(this))
{
    setObjectName(QStringLiteral("TFMQTT_Broker"));
    setMinimumSize(ScreenFit::EditorMinimumWidth, ScreenFit::EditorMinimumHeight);
    ScreenFit::resizeWithin(this, {ClientWidth, ClientHeight});
    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());
    m_title->setFixedHeight(TitlePanel::Height);

    // User line: name, password, Add / Modify / Delete.
    L_UserName = namedLabel("L_UserName", this);
    EUserName = new QLineEdit(this);
    EUserName->setObjectName(QStringLiteral("EUserName"));
    L_Password = namedLabel("L_Password", this);
    EPassword = new QLineEdit(this);
    EPassword->setObjectName(QStringLiteral("EPassword"));
    Btn_User_Add = namedButton("Btn_User_Add", this, 90);
    Btn_User_Modify = namedButton("Btn_User_Modify", this, 90);
    Btn_User_Delete = namedButton("Btn_User_Delete", this, 90);
    connect(Btn_User_Add, &QPushButton::clicked, this, &TFMQTT_Broker::AddUser);
    connect(Btn_User_Modify, &QPushButton::clicked, this, &TFMQTT_Broker::ModifyUser);
    connect(Btn_User_Delete, &QPushButton::clicked, this, &TFMQTT_Broker::DeleteUser);
    auto *userLine = new QHBoxLayout;
    userLine->addWidget(L_UserName);
    userLine->addWidget(EUserName);
    userLine->addWidget(L_Password);
    userLine->addWidget(EPassword);
    userLine->addWidget(Btn_User_Add);
    userLine->addWidget(Btn_User_Modify);
    userLine->addWidget(Btn_User_Delete);
    userLine->addStretch();

    ACG_Users = makeGrid("ACG_Users", m_users, ctx, this);
    ACG_Users->setCellColumnWidths({40, 60, 200, 200, 470});
    // Only the row matters; a change of column within the same row reaches onUserRowChanged as
    // well.
    connect(ACG_Users, &StringGridView::currentCellChanged, this,
            [this](int row, int) { onUserRowChanged(row); });

    auto *topicsArea = new QWidget;
    topicsArea->setObjectName(QStringLiteral("P_Topics"));
    LTopics_User = namedLabel("LTopics_User", topicsArea);
    ACG_UserTopics = makeGrid("ACG_UserTopics", m_topics, ctx, topicsArea);
    ACG_UserTopics->setCellColumnWidths({40, 60, 400, 120, 470});
    auto *topicsLayout = new QVBoxLayout(topicsArea);
    topicsLayout->setContentsMargins(0, 0, 0, 0);
    topicsLayout->addWidget(LTopics_User);
    topicsLayout->addWidget(ACG_UserTopics);

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setChildrenCollapsible(false);
    Splitter->addWidget(ACG_Users);
    Splitter->addWidget(topicsArea);
    Splitter->setSizes({150, 250});

    m_buttons = makeRowButtons(this);
    connect(m_buttons.ok, &QPushButton::clicked, this, &TFMQTT_Broker::Btn_OKClick);
    // Cancel goes through the reject override, which may ask before discarding.
    connect(m_buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttons.deleteRow, &QPushButton::clicked, this, &TFMQTT_Broker::deleteTopicRow);
    connect(m_buttons.insertRow, &QPushButton::clicked, this, &TFMQTT_Broker::insertTopicRow);
    connect(m_buttons.copyRow, &QPushButton::clicked, this, &TFMQTT_Broker::copyTopicRow);
    connect(m_buttons.pasteRow, &QPushButton::clicked, this, &TFMQTT_Broker::pasteTopicRow);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(userLine);
    body->addWidget(Splitter, 1);
    // Undo, redo and CSV export and import of the users and their topics.
    auto *tools = new TableToolsWidget(*ctx.messages, this);
    // The CSV files of a project are looked for in its folder.
    tools->setStartFolder([&ctx] { return ctx.workspace.Path_Project; });
    m_tools = tools;
    tools->bind<MqttBrokerConfig>(
        &m_config,
        [this] {
            // Undo and redo replace the list: the topics table lets go of
            // it, and the boxes and topics follow the row selected after.
            m_topics->showTopics(nullptr);
            m_topicsUser = -1;
            // The row is read before the redraw so the same row can be selected again;
            // selectUserRow clamps it if the list is now shorter.
            const int row = ACG_Users->currentCellRow();
            ShowUsersTable();
            selectUserRow(row);
        },
        [](MqttBrokerConfig &c) { MqttEditorStates::normalise(c); },
        [](const MqttBrokerConfig &a, const MqttBrokerConfig &b) {
            return MqttEditorStates::same(a, b);
        });
    tools->watch(m_users);
    tools->watch(m_topics);
    // The tools make open cell edits reach m_config through commitTables.
    tools->setCommitEdits([this] { commitTables(); });
    tools->setTables(bindCsvTables(&m_config, MqttCsvTables::broker(ctx.language)));
    body->addWidget(tools);
    body->addLayout(m_buttons.layout);
    m_title->placeAbove(body);

    Set_Lang();
    ShowUsersTable();
    // Until the first show loads the file, the grids show the default configuration, which holds
    // only the anonymous user.
    selectUserRow(1);
}

TFMQTT_Broker::~TFMQTT_Broker()
{
    // The grids may report a change while the dialog is torn down.
    disconnect(ACG_Users, nullptr, this, nullptr);
}

void TFMQTT_Broker::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(1400));
    m_title->setDescription(t.at(1401));
    m_buttons.setTexts(t, 1402, 1408);
    L_UserName->setText(t.at(1414));
    EUserName->setToolTip(t.at(1415));
    L_Password->setText(t.at(1416));
    EPassword->setToolTip(t.at(1417));
    const struct {
        QPushButton *button;
        int text;
    } users[] = {{Btn_User_Add, 1418}, {Btn_User_Modify, 1420}, {Btn_User_Delete, 1422}};
    for (const auto &b : users) {
        b.button->setText(t.at(b.text));
        b.button->setToolTip(t.at(b.text + 1));
    }
    m_users->setTexts(t);
    m_topics->setTexts(t);
    // Redrawing the topics also rebuilds the label above them in the new language.
    ShowUserTopicsTable();
}

// --- Opening, checking, saving ---

void TFMQTT_Broker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example when restoring a minimised
    // window. Only shows made by the application reload the file, so restoring the window keeps
    // unsaved edits.
    if (!event->spontaneous())
        FormShow();
}

void TFMQTT_Broker::FormShow()
{
    Load_Configuration();
    // The copied-row flag left from an earlier showing is cleared.
    Do_Copy = false;
    EUserName->clear();
    EPassword->clear();
    ShowUsersTable();
    // Row 1 is the anonymous user, so the name and password boxes are cleared again by
    // onUserRowChanged.
    selectUserRow(1);
    ACG_UserTopics->setCurrentCell(1, TopicText);
}

void TFMQTT_Broker::Load_Configuration()
{
    // Nothing may point into the old list while it is replaced.
    m_topics->showTopics(nullptr);
    m_topicsUser = -1;
    MqttBrokerLoad loaded = Load_MQTT_Broker_Configuration(m_ctx.workspace.File_MQTTBroker);
    m_config = std::move(loaded.config);
    // The failure is remembered and passed to EditorSave::save when saving.
    m_loadFailed = !loaded.error.isEmpty();
    // The dialog still opens, with what was read before the error.
    if (m_loadFailed)
        m_ctx.messages->error(loaded.error);
}

bool TFMQTT_Broker::Save_Configuration()
{
    const EditorSave::Outcome outcome =
        EditorSave::save(m_loadFailed, *m_ctx.messages, m_ctx.language, [this](QString *error) {
            return Save_MQTT_Broker_Configuration(m_config, m_ctx.workspace.File_MQTTBroker, error);
        });
    return outcome == EditorSave::Outcome::Saved;
}

bool TFMQTT_Broker::Check_data()
{
    // An empty message means the data passed.
    const QString failure = ::Check_data(m_config, m_ctx.language);
    if (failure.isEmpty())
        return true;
    m_ctx.messages->error(failure);
    return false;
}

void TFMQTT_Broker::Btn_OKClick()
{
    // Committing first puts any cell still being typed into m_config before it is checked. The
    // dialog closes only if both the check and the save succeed.
    commitTables();
    if (Check_data() && Save_Configuration())
        accept();
}

// --- Tables ---

void TFMQTT_Broker::commitTables()
{
    // A cell still being typed in belongs to the user shown.
    ACG_Users->commitEdit();
    ACG_UserTopics->commitEdit();
}

void TFMQTT_Broker::ShowUsersTable()
{
    // The redraw may move the current cell; m_drawing keeps onUserRowChanged from acting on that.
    m_drawing = true;
    m_users->showUsers(&m_config.UserList);
    m_drawing = false;
}

void TFMQTT_Broker::ShowUserTopicsTable()
{
    // -1 detaches the topics table. The label adds "Anonymous" for user 0, the name for later
    // users, and nothing for -1.
    const int user = selectedUser();
    m_topicsUser = user;
    m_topics->showTopics(user >= 0 ? &m_config.UserList[user] : nullptr);
    QString label = m_ctx.language.at(1451);
    if (user == 0)
        label += QStringLiteral("Anonymous");
    else if (user > 0)
        label += m_config.UserList[user].fUserName;
    LTopics_User->setText(label);
}

int TFMQTT_Broker::selectedUser() const
{
    const int row = ACG_Users->currentCellRow();
    // Grid row 1 is UserList[0]. For example, row 3 gives user 2, and row 0 or a row past the list
    // gives -1.
    return row >= 1 && row <= m_config.UserList.size() ? row - 1 : -1;
}

void TFMQTT_Broker::selectUserRow(int row)
{
    // Edits are committed while the old row is still current, so they land on the user they were
    // typed for.
    commitTables();
    m_drawing = true;
    ACG_Users->selectCellRow(qBound(1, row, int(m_config.UserList.size())));
    m_drawing = false;
    // The handler was silenced during the move, so it is called once here with the row actually
    // selected.
    onUserRowChanged(ACG_Users->currentCellRow());
}

void TFMQTT_Broker::onUserRowChanged(int row)
{
    if (m_drawing)
        return;
    commitTables();
    const int user = row - 1;
    // Only named users fill the boxes; the anonymous row and any invalid row clear them.
    if (user >= 1 && user < m_config.UserList.size()) {
        EUserName->setText(m_config.UserList[user].fUserName);
        EPassword->setText(m_config.UserList[user].fPassword);
    } else {
        EUserName->clear();
        EPassword->clear();
    }
    // The topics are redrawn only when the user changes, so a column change in the same row keeps
    // the topics grid as it is.
    if (user != m_topicsUser)
        ShowUserTopicsTable();
}

// --- Users ---

void TFMQTT_Broker::AddUser()
{
    commitTables();
    // The topics table points into the list, which may move when it grows.
    m_topics->showTopics(nullptr);
    m_topicsUser = -1;
    // An empty message means the user was added.
    const QString failure =
        MqttBrokerUsers::AddUser(m_config, EUserName->text(), EPassword->text(), m_ctx.language);
    ShowUsersTable();
    if (!failure.isEmpty()) {
        // What was typed stays in the boxes to be corrected.
        const QString name = EUserName->text();
        const QString password = EPassword->text();
        selectUserRow(ACG_Users->currentCellRow());
        EUserName->setText(name);
        EPassword->setText(password);
        m_ctx.messages->error(failure);
        return;
    }
    // Selects the last row of the list.
    selectUserRow(int(m_config.UserList.size()));
}

void TFMQTT_Broker::ModifyUser()
{
    commitTables();
    const int user = selectedUser();
    // The selected user is passed as an index, or -1 when no valid row is selected. On failure
    // nothing is redrawn.
    const QString failure = MqttBrokerUsers::ModifyUser(m_config, user, EUserName->text(),
                                                        EPassword->text(), m_ctx.language);
    if (!failure.isEmpty()) {
        m_ctx.messages->error(failure);
        return;
    }
    // Both grids are redrawn so a new name shows in the users grid and in the topics label.
    ShowUsersTable();
    ShowUserTopicsTable();
}

void TFMQTT_Broker::DeleteUser()
{
    commitTables();
    // The row is read before deleting; selectUserRow clamps it, so deleting the last user selects
    // the new last row.
    const int row = ACG_Users->currentCellRow();
    m_topics->showTopics(nullptr);
    m_topicsUser = -1;
    const QString failure = MqttBrokerUsers::DeleteUser(m_config, selectedUser(), m_ctx.language);
    ShowUsersTable();
    selectUserRow(row);
    // The error is shown after the grids have been redrawn and a row selected.
    if (!failure.isEmpty())
        m_ctx.messages->error(failure);
}

// --- Topic rows ---

void TFMQTT_Broker::deleteTopicRow()
{
    commitTables();
    const int row = ACG_UserTopics->currentCellRow();
    // Refuses when no user's topics are shown, when the current row is before the first row, or
    // when the row has no content.
    if (m_topicsUser < 0 || row < 1 || !RowOperations::rowHasContent(*m_topics, row)) {
        m_ctx.messages->error(m_ctx.language.at(1453));
        return;
    }
    // Only Yes deletes; No and Cancel leave the row.
    if (m_ctx.messages->askYesNoCancel(m_ctx.language.at(1452)) != MessageSink::Answer::Yes)
        return;
    RowOperations::deleteRow(*m_topics, row);
}

void TFMQTT_Broker::insertTopicRow()
{
    commitTables();
    if (m_topicsUser < 0)
        return;
    RowOperations::insertRow(*m_topics, ACG_UserTopics->currentCellRow(), true);
    ACG_UserTopics->setFocus();
}

void TFMQTT_Broker::copyTopicRow()
{
    commitTables();
    // Do_Copy is set only when copyRow reports that a row was copied.
    if (m_topicsUser >= 0
        && RowOperations::copyRow(*m_topics, ACG_UserTopics->currentCellRow(), m_ctx.clipboard))
        Do_Copy = true;
}

void TFMQTT_Broker::pasteTopicRow()
{
    commitTables();
    if (m_topicsUser < 0)
        return;
    // pasteRow receives the copy flag, the shared clipboard and the message sink.
    RowOperations::pasteRow(*m_topics, ACG_UserTopics->currentCellRow(), Do_Copy, m_ctx.clipboard,
                            *m_ctx.messages, m_ctx.language);
}

void TFMQTT_Broker::reject()
{
    // Asks only while the dialog is visible and the tools exist, and uses the Cancel button's
    // tooltip as the question. Otherwise it rejects at once.
    if (isVisible() && m_tools && !m_tools->mayDiscard(m_buttons.cancel->toolTip()))
        return;
    QDialog::reject();
}
