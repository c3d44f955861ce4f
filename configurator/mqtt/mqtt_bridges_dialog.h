#pragma once

#include "mqtt_bridges.h"
#include "mqtt_bridges_tables.h"
#include "mqtt_editor_widget.h"

#include <QDialog>

class TableToolsWidget;

#include <functional>

struct AppContext;
class QSplitter;
class StringGridView;
class TitlePanel;

// The bridges editor: the remote brokers the gateway's broker connects to
// (address, protocol, credentials, TLS material) and, for the selected
// bridge, the topics it forwards. Reads and writes "MQTT_Bridges.xml";
// every showing reloads the file, so Cancel discards the edits.
class TFMQTT_Bridges : public QDialog
{
    Q_OBJECT
public:
    explicit TFMQTT_Bridges(AppContext &ctx, QWidget *parent = nullptr);
    ~TFMQTT_Bridges() override;

    const MqttBridgesConfig &configuration() const { return m_config; }
    bool Do_Copy = false;
    // OD_Certificate: asks for a certificate or key file starting in
    // `folder`; empty when cancelled. Tests replace it.
    std::function<QString(const QString &folder)> OD_Certificate;

    void Set_Lang();
    bool Check_Data();
    void ShowBridgesTable();
    void ShowBridgeTopicsTable();
    // 0-based bridge of the selected bridges row, -1 without a valid one.
    int selectedBridge() const;
    void selectBridgeRow(int row);

    // Cancel and Escape: asks before dropping changes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void Load_Configuration();
    bool Save_Configuration();
    void commitTables();
    void onBridgeRowChanged(int row);
    void ACG_BridgesDblClickCell(int row, int column);
    void Btn_DelRowClick();
    void insertTopicRow();
    void copyTopicRow();
    void pasteTopicRow();
    void Btn_OKClick();

    AppContext &m_ctx;
    MqttBridgesConfig m_config;
    bool m_loadFailed = false;
    int m_topicsBridge = -1;
    bool m_drawing = false;

    MqttBridgesTables::BridgesModel *m_bridges;
    MqttBridgesTables::BridgeTopicsModel *m_topics;
    TitlePanel *m_title;
    StringGridView *ACG_Bridges;
    QSplitter *Splitter;
    StringGridView *ACG_BridgeTopics;
    MqttEditorWidgets::RowButtons m_buttons;
    TableToolsWidget *m_tools = nullptr;
};
