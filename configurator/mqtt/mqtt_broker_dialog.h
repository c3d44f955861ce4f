#pragma once

#include "mqtt_broker.h"
#include "mqtt_broker_tables.h"
#include "mqtt_editor_widget.h"

#include <QDialog>

class TableToolsWidget;

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class StringGridView;
class TitlePanel;

// The broker editor: who may connect to the gateway's MQTT broker (users
// with name and password, the anonymous user first) and which topics each
// may read or write. Reads and writes "MQTTBroker.xml" of the active
// project; every showing reloads the file, so Cancel discards the edits.
class TFMQTT_Broker : public QDialog
{
    Q_OBJECT
public:
    explicit TFMQTT_Broker(AppContext &ctx, QWidget *parent = nullptr);
    ~TFMQTT_Broker() override;

    const MqttBrokerConfig &configuration() const { return m_config; }
    bool Do_Copy = false;

    void Set_Lang();
    void Load_Configuration();
    bool Save_Configuration();
    bool Check_data();
    void AddUser();
    void ModifyUser();
    void DeleteUser();
    void ShowUsersTable();
    void ShowUserTopicsTable();
    // Selects a users row (1-based) and shows its rules.
    void selectUserRow(int row);
    // 0-based user of the selected users row, -1 without a valid one.
    int selectedUser() const;

    // Cancel and Escape: asks before dropping changes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void commitTables();
    void onUserRowChanged(int row);
    void deleteTopicRow();
    void insertTopicRow();
    void copyTopicRow();
    void pasteTopicRow();
    void Btn_OKClick();

    AppContext &m_ctx;
    MqttBrokerConfig m_config;
    bool m_loadFailed = false;
    // The user whose rules the topics table shows (-1: none).
    int m_topicsUser = -1;
    bool m_drawing = false;

    MqttBrokerTables::UsersModel *m_users;
    MqttBrokerTables::TopicsModel *m_topics;
    TitlePanel *m_title;
    QLabel *L_UserName;
    QLineEdit *EUserName;
    QLabel *L_Password;
    QLineEdit *EPassword;
    QPushButton *Btn_User_Add;
    QPushButton *Btn_User_Modify;
    QPushButton *Btn_User_Delete;
    StringGridView *ACG_Users;
    QSplitter *Splitter;
    QLabel *LTopics_User;
    StringGridView *ACG_UserTopics;
    MqttEditorWidgets::RowButtons m_buttons;
    TableToolsWidget *m_tools = nullptr;
};
