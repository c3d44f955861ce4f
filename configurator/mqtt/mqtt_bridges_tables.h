#pragma once

#include "mqtt_bridges.h"
#include "record_table_model.h"

class LanguageTable;

// The two tables of the bridges editor over its records: one row per
// bridge, and the 512 topic rows of the bridge whose row is selected.
namespace MqttBridgesTables {

enum BridgeColumn {
    BridgeN,
    BridgeAddress,
    BridgePort,
    BridgeVersion,
    BridgeCleanSession,
    BridgeKeepAlive,
    BridgeRetain,
    BridgeRemoteIDClient,
    BridgeUser,
    BridgePassword,
    BridgeTLS,
    BridgeInsecure,
    BridgeCACert,
    BridgeClientCert,
    BridgePrivateKey,
    BridgeMnemonic,
    BridgeColumns
};

enum TopicColumn {
    TopicN,
    TopicEnable,
    TopicLocal,
    TopicRemote,
    TopicDirection,
    TopicQoS,
    TopicMnemonic,
    TopicColumns
};

bool isCertificateColumn(int column);

class BridgesModel : public RecordTableModel<TBridge>
{
public:
    explicit BridgesModel(QObject *parent = nullptr);
    void showBridges(QVector<TBridge> *bridges);
    void setTexts(const LanguageTable &language);
    static QList<int> columnWidths();

protected:
    // Checking or clearing TLS makes the row's certificate cells editable
    // or read-only at once.
    void storeText(int row, int column, const QString &text) override;

private:
    void applyTls(int row);
};

class BridgeTopicsModel : public RecordTableModel<TBridgeTopic>
{
public:
    explicit BridgeTopicsModel(QObject *parent = nullptr);
    // The topics of one bridge (padded to 512 rows), or cleared rows.
    void showTopics(TBridge *bridge);
    void setTexts(const LanguageTable &language);
    static QList<int> columnWidths();
};

} // namespace MqttBridgesTables
