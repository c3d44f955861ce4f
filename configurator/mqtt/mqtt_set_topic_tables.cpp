/*
 * Builds the table model for one page of the MQTT rules editor. The constructor takes the page's
 * column descriptions, binds each column from 1 on to a cell of TMqttRule, gives it an editor (a
 * fixed or editable drop-down, a check box, or plain text) and sets whether it is hidden, then
 * calls numberRows. Writes to column 1, the topic, go through topicTyped, so a row that first gets
 * a topic receives default QoS and check-box values. setTopics and setTexts refresh the topic list
 * and the headers later. showTable points the model at a rule table and widens short rows to the
 * page's column count.
 */
#include "mqtt_set_topic_tables.h"

#include "language_table.h"

namespace {
using Kind = MqttRuleColumn::Editor;

// A row that gets a topic becomes a rule: its QoS starts at "0" (the
// compiler needs a number) and its check boxes at "N" unless they already
// hold a value, as when a row is pasted or moved.
void topicTyped(TMqttRule &rule, MqttPage page, const QString &text)
{
    // The blank state is read before the write, so defaults are filled only when a blank row turns
    // into a rule; retyping the topic of an existing rule, or clearing it, leaves the other cells
    // as they are.
    const bool wasBlank = rule.isBlank();
    rule.setCell(1, text);
    if (!wasBlank || rule.isBlank())
        return;
    const QVector<MqttRuleColumn> &columns = mqttRuleColumns(page);
    // Only empty cells get a default, so values carried by a pasted or moved row survive. Example:
    // a blank row typed "a/b" gets "0" in its QoS column and "N" in each check-box column.
    for (int c = 1; c < columns.size(); ++c) {
        if (!rule.cell(c).isEmpty())
            continue;
        if (columns[c].editor == Kind::QoS)
            rule.setCell(c, QStringLiteral("0"));
        else if (columns[c].editor == Kind::CheckBox)
            rule.setCell(c, QStringLiteral("N"));
    }
}
} // namespace

MqttRulesModel::MqttRulesModel(MqttPage page, QObject *parent)
    : RecordTableModel<TMqttRule>(MqttRuleTable::Rows, mqttRuleColumnCount(page), parent)
    , m_page(page)
{
    const QVector<MqttRuleColumn> &columns = mqttRuleColumns(page);
    // Column 0 is never bound. Column 1 alone writes through topicTyped; every other column writes
    // its own cell directly.
    for (int c = 1; c < columns.size(); ++c) {
        if (c == 1)
            bindColumn(
                c, [](const TMqttRule &r) { return r.cell(1); },
                [page](TMqttRule &r, const QString &text) { topicTyped(r, page, text); });
        else
            bindColumn(
                c, [c](const TMqttRule &r) { return r.cell(c); },
                [c](TMqttRule &r, const QString &text) { r.setCell(c, text); });
        switch (columns[c].editor) {
        case Kind::Text: break;
        // The topic drop-down starts empty; setTopics fills it with the broker's topics later.
        case Kind::Topic: setColumnList(c, {}, StringTableModel::Editor::TextWithList); break;
        case Kind::CheckBox: setCheckBoxColumn(c); break;
        case Kind::QoS:
            setColumnList(c, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
            break;
        case Kind::DataType: setColumnList(c, dataTypes()); break;
        case Kind::Template:
            setColumnList(c, {QStringLiteral("$VALUE$")}, StringTableModel::Editor::TextWithList);
            break;
        case Kind::Channel: setColumnList(c, channels()); break;
        case Kind::EthType: setColumnList(c, {QStringLiteral("TCP"), QStringLiteral("UDP")}); break;
        }
        // Hidden columns are bound like the rest, so their cells stay in the records and travel
        // with them.
        setColumnHidden(c, columns[c].hidden);
    }
    numberRows();
}

void MqttRulesModel::setTopics(const QStringList &topics)
{
    setColumnList(1, topics, StringTableModel::Editor::TextWithList);
}

void MqttRulesModel::setTexts(const LanguageTable &language)
{
    const QVector<MqttRuleColumn> &columns = mqttRuleColumns(m_page);
    QStringList headers;
    for (const MqttRuleColumn &c : columns)
        headers << language.at(c.header);
    // The header list includes column 0's text, but tooltips are set only from column 1 on.
    setHeaders(headers);
    for (int c = 1; c < columns.size(); ++c)
        setHeaderTip(c, language.at(columns[c].tip));
}

void MqttRulesModel::showTable(MqttRuleTable *table)
{
    // Inside one update, the records are swapped and short rows are resized before recordsChanged,
    // so views see the padded widths. Rows that are already wider are left as they are.
    beginUpdate();
    showRecords(table ? &table->rows : nullptr);
    // Padding rows are blank rules of this page's width.
    for (TMqttRule &r : records())
        if (r.cells.size() < columns())
            r.cells.resize(columns());
    recordsChanged();
    endUpdate();
}

QStringList MqttRulesModel::dataTypes()
{
    return {QStringLiteral("Int"), QStringLiteral("SInt"), QStringLiteral("Float"),
            QStringLiteral("String"), QStringLiteral("Base64")};
}

// The list is 0 to 63, then "All", then TAB001 to TAB256 padded to three digits: 64 + 1 + 256 =
// 321 entries.
QStringList MqttRulesModel::channels()
{
    QStringList list;
    for (int i = 0; i <= 63; ++i)
        list << QString::number(i);
    list << QStringLiteral("All");
    for (int i = 1; i <= 256; ++i)
        list << QStringLiteral("TAB%1").arg(i, 3, 10, QLatin1Char('0'));
    return list;
}
