/*
 * Binds the bridge and topic records to two table models, giving each column a getter and a setter
 * that read or write one record field; flags appear as "Y"/"N" check boxes. BridgesModel shows a
 * vector of bridges held by its caller, and after each redraw and each TLS edit it makes a row's
 * certificate cells read-only unless that bridge has TLS on. BridgeTopicsModel shows the
 * Topics_List of one bridge, or no records when given null, and typing a local topic into a blank
 * row fills in a direction and a QoS. setTexts takes headers and tips from the language table, and
 * columnWidths gives fixed widths in column order.
 */
#include "mqtt_bridges_tables.h"

#include "language_table.h"

namespace MqttBridgesTables {

namespace {
const QString Y = QStringLiteral("Y");
const QString N = QStringLiteral("N");

bool isY(const QString &text)
{
    // Trims and ignores case, so " y " checks the flag while "", "N" or "yes" clear it.
    return text.trimmed().compare(Y, Qt::CaseInsensitive) == 0;
}

// One template serves both record types: the getter turns the bool member into "Y" or "N", and the
// setter turns any text back into a bool through isY.
template <class Record>
void bindFlag(RecordTableModel<Record> &model, int column, bool Record::*field)
{
    model.bindColumn(
        column, [field](const Record &r) { return r.*field ? Y : N; },
        [field](Record &r, const QString &text) { r.*field = isY(text); });
    model.setCheckBoxColumn(column);
    model.setColumnAlignment(column, Qt::AlignCenter);
}

// A topic typed into an empty row starts with the defaults of a new topic.
void localTopicTyped(TBridgeTopic &t, const QString &text)
{
    // Blankness is taken before the write, so the defaults are applied only when this edit turns a
    // blank row into a filled one. For a blank row given "a/b", direction becomes "IN" and QoS
    // becomes "QoS0". For a row that was already filled, or one the write leaves blank, only the
    // text is stored.
    const bool wasBlank = t.isBlank();
    t.fLocalTopic = text;
    if (!wasBlank || t.isBlank())
        return;
    // A direction or QoS already set is kept; only empty ones are filled.
    if (t.fDirection.isEmpty())
        t.fDirection = QStringLiteral("IN");
    if (t.fQoS.isEmpty())
        t.fQoS = QStringLiteral("QoS0");
}
} // namespace

bool isCertificateColumn(int column)
{
    // Relies on the enum order: CA certificate, client certificate and private key are the
    // adjacent columns 12 to 14.
    return column >= BridgeCACert && column <= BridgePrivateKey;
}

// --- Bridges ---

BridgesModel::BridgesModel(QObject *parent)
    : RecordTableModel<TBridge>(1, BridgeColumns, parent)
{
    // BridgeN gets no binding; showBridges fills it through numberRows.
    bindColumn(BridgeAddress, &TBridge::fAddress);
    bindColumn(BridgePort, &TBridge::fPort);
    bindColumn(BridgeVersion, &TBridge::fVersion);
    bindFlag(*this, BridgeCleanSession, &TBridge::fCleanSession);
    bindColumn(BridgeKeepAlive, &TBridge::fKeepAlive);
    bindFlag(*this, BridgeRetain, &TBridge::fRetain);
    bindColumn(BridgeRemoteIDClient, &TBridge::fRemoteIDClient);
    bindColumn(BridgeUser, &TBridge::fUser);
    bindColumn(BridgePassword, &TBridge::fPassword);
    bindFlag(*this, BridgeTLS, &TBridge::fEnTLS);
    bindFlag(*this, BridgeInsecure, &TBridge::fUnsecure);
    bindColumn(BridgeCACert, &TBridge::fCACert);
    bindColumn(BridgeClientCert, &TBridge::fClientCert);
    bindColumn(BridgePrivateKey, &TBridge::fPrivateKey);
    bindColumn(BridgeMnemonic, &TBridge::fMnemonic);
    setColumnList(BridgeVersion, MqttBridgesConfig::Versioni_SL());
    // Connection, credentials, TLS: three colour bands; the description white.
    for (int c = BridgeAddress; c <= BridgeRemoteIDClient; ++c)
        setColumnColor(c, rgbFromBgr(16710368));
    // The white is passed without rgbFromBgr, since 0xFFFFFF is the same in either byte order.
    for (int c : {BridgeUser, BridgePassword})
        setColumnColor(c, rgbFromBgr(11075496));
    for (int c = BridgeTLS; c <= BridgePrivateKey; ++c)
        setColumnColor(c, rgbFromBgr(11075583));
    setColumnColor(BridgeMnemonic, 0xFFFFFF);
}

void BridgesModel::showBridges(QVector<TBridge> *bridges)
{
    // The old vector is let go before the rows are resized to the new bridge count, and only then
    // is the new one attached.
    beginUpdate();
    showRecords(nullptr);
    setRecordRows(int(bridges->size()));
    showRecords(bridges);
    numberRows();
    // Attributes are cleared first so read-only flags left by an earlier list do not survive. The
    // loop then sets TLS state for every row from 1, including rows with no bridge.
    clearCellAttributes();
    for (int row = 1; row < rows(); ++row)
        applyTls(row);
    endUpdate();
}

void BridgesModel::applyTls(int row)
{
    // Records are addressed by table row, 1 to recordCount; any other row counts as having no TLS,
    // so its certificate cells are read-only.
    const bool tls = row >= 1 && row <= recordCount() && record(row).fEnTLS;
    for (int c = BridgeCACert; c <= BridgePrivateKey; ++c)
        setCellReadOnly(row, c, !tls);
}

void BridgesModel::storeText(int row, int column, const QString &text)
{
    // The base class stores the text first, so applyTls reads the new fEnTLS value.
    RecordTableModel<TBridge>::storeText(row, column, text);
    if (column == BridgeTLS)
        applyTls(row);
}

void BridgesModel::setTexts(const LanguageTable &t)
{
    // Indexed by column. The tip loop starts at column 1, so the row-number column gets a header
    // but no tip.
    static const int headers[BridgeColumns] = {1814, 1815, 1816, 1817, 1818, 1819, 1820, 1822,
                                               1823, 1824, 1825, 1821, 1826, 1827, 1828, 1829};
    static const int tips[BridgeColumns] = {0,    1830, 1831, 1832, 1833, 1834, 1835, 1837,
                                            1838, 1839, 1840, 1836, 1841, 1842, 1843, 1844};
    QStringList texts;
    for (int c = 0; c < BridgeColumns; ++c)
        texts << t.at(headers[c]);
    setHeaders(texts);
    for (int c = 1; c < BridgeColumns; ++c)
        setHeaderTip(c, t.at(tips[c]));
}

QList<int> BridgesModel::columnWidths()
{
    // One width per column, in enum order: 16 values.
    return {40, 200, 60, 80, 90, 64, 45, 110, 64, 64, 40, 64, 110, 110, 110, 100};
}

// --- Topics ---

BridgeTopicsModel::BridgeTopicsModel(QObject *parent)
    : RecordTableModel<TBridgeTopic>(TBridge::TopicRows, TopicColumns, parent)
{
    bindFlag(*this, TopicEnable, &TBridgeTopic::fEnable);
    // Set after bindFlag, so this left alignment replaces the centring bindFlag applied.
    setColumnAlignment(TopicEnable, Qt::AlignLeft | Qt::AlignVCenter);
    // The local topic uses localTopicTyped as its setter, which adds the new-topic defaults.
    bindColumn(
        TopicLocal, [](const TBridgeTopic &t) { return t.fLocalTopic; }, &localTopicTyped);
    bindColumn(TopicRemote, &TBridgeTopic::fRemoteTopic);
    bindColumn(TopicDirection, &TBridgeTopic::fDirection);
    bindColumn(TopicQoS, &TBridgeTopic::fQoS);
    bindColumn(TopicMnemonic, &TBridgeTopic::fMnemonic);
    // A new topic row starts enabled.
    setColumnDefault(TopicEnable, Y);
    setColumnList(TopicDirection,
                  {QStringLiteral("IN"), QStringLiteral("OUT"), QStringLiteral("BOTH")});
    setColumnList(TopicQoS,
                  {QStringLiteral("QoS0"), QStringLiteral("QoS1"), QStringLiteral("QoS2")});
    // The row count is fixed at TBridge::TopicRows, so the rows are numbered once, here.
    numberRows();
}

void BridgeTopicsModel::showTopics(TBridge *bridge)
{
    beginUpdate();
    // The model gets the address of the bridge's Topics_List and edits land in it directly. The
    // caller must show null before that vector is replaced or moved.
    if (bridge) {
        showRecords(&bridge->Topics_List);
    } else {
        // Lets go of any bridge first, then empties the records, which leaves cleared rows.
        showRecords(nullptr);
        setRecords({});
    }
    endUpdate();
}

void BridgeTopicsModel::setTexts(const LanguageTable &t)
{
    QStringList texts;
    // Headers are consecutive from 1845 and tips from 1852 for columns 1 to 6. For example, column
    // 3 takes header 1848 and tip 1854.
    for (int c = 0; c < TopicColumns; ++c)
        texts << t.at(1845 + c);
    setHeaders(texts);
    for (int c = 1; c < TopicColumns; ++c)
        setHeaderTip(c, t.at(1852 + c - 1));
}

QList<int> BridgeTopicsModel::columnWidths()
{
    // Seven widths, one per TopicColumn.
    return {40, 45, 200, 200, 100, 100, 430};
}

} // namespace MqttBridgesTables
