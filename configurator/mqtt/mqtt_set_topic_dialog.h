#pragma once

#include "mqtt_editor_widget.h"
#include "mqtt_set_topic.h"

#include <QDialog>

class TableToolsWidget;

struct AppContext;
class MqttRulesModel;
class QCheckBox;
class QPushButton;
class QTabWidget;
class StringGridView;
class TFTopicTemplate;
class TitlePanel;

// The publish and subscribe rules editor: which data of the gateway's
// internal array is published on which topic, and which topics are written
// into it. Offers the topics of the broker's rules, edits templates through
// the shared template dialog, and reads and writes "MQTT_Set_Topic.xml";
// every showing reloads the files, so Cancel discards the edits.
class TFMQTT_Set_Topic : public QDialog
{
    Q_OBJECT
public:
    // The template dialog is shared with the REST client editor; without
    // one the editor makes its own.
    explicit TFMQTT_Set_Topic(AppContext &ctx, QWidget *parent = nullptr,
                              TFTopicTemplate *topicTemplate = nullptr);

    const MqttSetTopicConfig &configuration() const { return m_config; }
    TFTopicTemplate *topicTemplateDialog() const { return m_topicTemplate; }

    int Working_Mode = 1;
    bool Do_Copy_Pub = false;
    bool Do_Copy_Sub = false;
    QStringList TopicsListPub;
    QStringList TopicsListSub;

    void Set_Lang();
    bool Controllo_dati();
    // The page whose table the row buttons act on.
    MqttPage activePage() const;
    MqttRulesModel *publishModel() const { return m_pub; }
    MqttRulesModel *subscribeModel() const { return m_sub; }
    // Shows that page with the row selected (the data map's click).
    void selectRow(MqttPage page, int row);

    // Cancel and Escape: asks before dropping changes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void loadBrokerTopics();
    void loadRules();
    bool saveRules();
    void commitTables();
    MqttRulesModel *activeModel() const;
    StringGridView *activeGrid() const;
    void Show_Form_Topic(MqttPage page, int row, int column);
    void deleteRow();
    void insertRow();
    void copyRow();
    void pasteRow();
    void Btn_OKClick();

    AppContext &m_ctx;
    MqttSetTopicConfig m_config;
    bool m_loadFailed = false;
    TFTopicTemplate *m_topicTemplate;
    MqttRulesModel *m_pub;
    MqttRulesModel *m_sub;
    TitlePanel *m_title;
    QTabWidget *PageControl;
    QWidget *TS_MQTT_Publish;
    QWidget *TS_MQTT_Subscribe;
    StringGridView *ACG_Pub;
    StringGridView *ACG_Sub;
    QCheckBox *CB_Allow_CR_LF;
    MqttEditorWidgets::RowButtons m_buttons;
    QPushButton *Btn_Data_Map;
    TableToolsWidget *m_tools = nullptr;
};
