#pragma once

#include <QStringList>
#include <QVector>

// Records of the publish and subscribe rules editor ("MQTT_Set_Topic.xml").
// A rule is one row of its table: the texts of its cells, indexed by the
// table column (column 0, the row number, is not stored).

enum class MqttPage { Publish, Subscribe };

enum PublishColumn {
    PubN,
    PubTopic,
    PubRetained,
    PubQoS,
    PubDataType,
    PubDimension,
    PubPosition,
    PubIPAddress,
    PubHex,
    PubInputTemplate,
    PubTemplate,
    PubOnChange,
    PubOnCMD,
    PubOnTimer,
    PubTime,
    PubChannel,
    PubSwap,
    PubSwapWord,
    PubMnemonic,
    PubColumns
};

enum SubscribeColumn {
    SubN,
    SubTopic,
    SubRetained,
    SubQoS,
    SubDataType,
    SubDimension,
    SubPosition,
    SubIPAddress,
    SubPort,
    SubType,
    SubInputTemplate,
    SubHex,
    SubTemplate,
    SubSwap,
    SubSwapWord,
    SubMnemonic,
    SubColumns
};

// What the file format and the table know of one column.
struct MqttRuleColumn {
    enum class Editor { Text, Topic, CheckBox, QoS, DataType, Template, Channel, EthType };
    enum class Written { Always, ChannelProducts, SwapProducts };
    const char *attribute; // its attribute in the file
    int header;            // language entries of the header and its tip
    int tip;
    Editor editor;
    bool hidden;
    bool required;           // a row without it cannot be loaded
    const char *whenMissing; // the cell of a row that lacks it
    Written written;
};

// Columns of a page, column 0 (the row number) first.
const QVector<MqttRuleColumn> &mqttRuleColumns(MqttPage page);
int mqttRuleColumnCount(MqttPage page);
// Language entry of the "N" header.
int mqttRuleNumberHeader(MqttPage page);

struct TMqttRule {
    QStringList cells; // cells[c] is column c; cells[0] unused

    TMqttRule() = default;
    explicit TMqttRule(MqttPage page)
        : cells(mqttRuleColumnCount(page))
    {
    }
    QString cell(int column) const { return column < cells.size() ? cells[column] : QString(); }
    void setCell(int column, const QString &text);
    // A row whose Topic is blank holds no rule: it is neither checked nor
    // written, and the rules below it are.
    bool isBlank() const { return cell(1).trimmed().isEmpty(); }
    bool operator==(const TMqttRule &o) const;
};

struct MqttRuleTable {
    static constexpr int Rows = 1024;
    // Table rows (at most Rows; blank rows included) and, for a file with
    // more rows than the table, the rest, written back unchanged after them.
    QVector<TMqttRule> rows;
    QVector<TMqttRule> pastTable;

    // The rules in table order with their table row numbers (from 1).
    QVector<TMqttRule> rules(QVector<int> *rowNumbers = nullptr) const;
};

struct MqttSetTopicConfig {
    MqttRuleTable publish;
    MqttRuleTable subscribe;
    bool allowCrLf = false; // CB_Allow_CR_LF

    MqttRuleTable &table(MqttPage page) { return page == MqttPage::Publish ? publish : subscribe; }
    const MqttRuleTable &table(MqttPage page) const
    {
        return page == MqttPage::Publish ? publish : subscribe;
    }
};

// Which product-dependent attributes the file carries.
struct MqttRuleAttributes {
    bool channel = false; // "Channel" of publish rules
    bool swap = false;    // "Swap" and "Swap_Word"
};

struct MqttSetTopicLoad {
    MqttSetTopicConfig config; // what was read, also after an error
    QString error;
    bool exists = false;
};

// Missing file: no rules, CR/LF not allowed. The hidden "Channel" cells are
// emptied and "Swap"/"Swap_Word" set to "N" whatever the file holds.
MqttSetTopicLoad Load_MQTT_Set_Topic_Configuration(const QString &path);
QByteArray MQTT_Set_Topic_XML(const MqttSetTopicConfig &config,
                              const MqttRuleAttributes &attributes);
bool Save_MQTT_Set_Topic_Configuration(const MqttSetTopicConfig &config,
                                       const MqttRuleAttributes &attributes, const QString &path,
                                       QString *error = nullptr);
