/*
 * Reads and writes the publish and subscribe rule tables of MQTT_Set_Topic.xml, each page driven
 * by one static column table. Each column entry names its XML attribute, its language entries, its
 * editor kind, whether it is hidden or required, the text used when it is missing, and when it is
 * written. Loading reads the publish page, then the subscribe page, then the CR/LF option into an
 * MqttSetTopicLoad. Writing emits them in that same order, using only the rows that
 * MqttRuleTable::rules returns and only the product columns that MqttRuleAttributes allows. Index
 * c in these column vectors is cell c of a TMqttRule and matches the PublishColumn and
 * SubscribeColumn enums.
 */
#include "mqtt_set_topic.h"
#include "saved_records.h"

#include "mqtt_xml.h"
#include "project_xml.h"

namespace {
using Editor = MqttRuleColumn::Editor;
using Written = MqttRuleColumn::Written;

// Entries in PublishColumn order: attribute, header entry, tip entry, editor, hidden, required,
// text when missing, when written. Entry 0 is the row-number column with no attribute, so every
// loop over columns starts at 1.
const QVector<MqttRuleColumn> &publishColumns()
{
    // A function-local static is built on the first call and then shared by reference by every
    // caller.
    static const QVector<MqttRuleColumn> columns{
        {"", 1514, 0, Editor::Text, false, false, "", Written::Always},
        {"Topic", 1515, 1519, Editor::Topic, false, true, "", Written::Always},
        {"Retained", 1516, 1520, Editor::CheckBox, false, true, "", Written::Always},
        {"QoS", 1517, 1521, Editor::QoS, false, true, "", Written::Always},
        {"DataType", 1537, 1540, Editor::DataType, false, false, "", Written::Always},
        {"Dimension", 1538, 1541, Editor::Text, false, false, "", Written::Always},
        {"Position", 1539, 1542, Editor::Text, false, false, "", Written::Always},
        {"IPAddress", 1562, 1564, Editor::Text, true, false, "", Written::Always},
        {"FormatHex", 1600, 1602, Editor::CheckBox, true, false, "N", Written::Always},
        {"InputTemplate", 1563, 1565, Editor::Text, true, false, "", Written::Always},
        {"Template", 1535, 1536, Editor::Template, false, false, "", Written::Always},
        {"OnChange", 1581, 1582, Editor::CheckBox, false, false, "N", Written::Always},
        {"OnCMD", 1583, 1586, Editor::CheckBox, false, false, "N", Written::Always},
        {"OnTimer", 1584, 1587, Editor::CheckBox, false, false, "N", Written::Always},
        {"Time", 1585, 1588, Editor::Text, false, false, "", Written::Always},
        {"Channel", 1590, 1591, Editor::Channel, true, false, "", Written::ChannelProducts},
        {"Swap", 1593, 1595, Editor::CheckBox, true, false, "", Written::SwapProducts},
        {"Swap_Word", 1594, 1596, Editor::CheckBox, true, false, "", Written::SwapProducts},
        {"Mnemonic", 1518, 1522, Editor::Text, false, true, "", Written::Always},
    };
    return columns;
}

// Unlike publish, Retained is hidden here yet still required. Port and EthType exist only on this
// page, and OnChange, OnCMD, OnTimer, Time and Channel are absent.
const QVector<MqttRuleColumn> &subscribeColumns()
{
    static const QVector<MqttRuleColumn> columns{
        {"", 1524, 0, Editor::Text, false, false, "", Written::Always},
        {"Topic", 1525, 1529, Editor::Topic, false, true, "", Written::Always},
        {"Retained", 1526, 1530, Editor::CheckBox, true, true, "", Written::Always},
        {"QoS", 1527, 1531, Editor::QoS, false, true, "", Written::Always},
        {"DataType", 1543, 1547, Editor::DataType, false, false, "", Written::Always},
        {"Dimension", 1544, 1548, Editor::Text, false, false, "", Written::Always},
        {"Position", 1545, 1549, Editor::Text, false, false, "", Written::Always},
        {"IPAddress", 1566, 1570, Editor::Text, true, false, "", Written::Always},
        {"Port", 1567, 1571, Editor::Text, true, false, "", Written::Always},
        {"EthType", 1568, 1572, Editor::EthType, true, false, "", Written::Always},
        {"InputTemplate", 1569, 1573, Editor::Text, true, false, "", Written::Always},
        {"FormatHex", 1601, 1603, Editor::CheckBox, true, false, "N", Written::Always},
        {"Template", 1546, 1550, Editor::Template, false, false, "", Written::Always},
        {"Swap", 1593, 1597, Editor::CheckBox, true, false, "", Written::SwapProducts},
        {"Swap_Word", 1594, 1598, Editor::CheckBox, true, false, "", Written::SwapProducts},
        {"Mnemonic", 1528, 1532, Editor::Text, false, true, "", Written::Always},
    };
    return columns;
}

// Always columns are always written. Channel is written only with attributes.channel, and Swap and
// Swap_Word only with attributes.swap. For example, a product with swap but no channel writes Swap
// and Swap_Word but no Channel attribute.
bool isWritten(const MqttRuleColumn &c, const MqttRuleAttributes &attributes)
{
    switch (c.written) {
    case Written::ChannelProducts: return attributes.channel;
    case Written::SwapProducts: return attributes.swap;
    case Written::Always: break;
    }
    return true;
}

const char *pageElement(MqttPage page)
{
    return page == MqttPage::Publish ? "MQTT_Publish" : "MQTT_Subscribe";
}

// Each child element of the page list becomes one rule, in document order. The reader gets the
// error string and a location such as "MQTT_Set_Topic.xml, MQTT_Publish row 3" for its messages.
void readPage(const QDomElement &root, MqttPage page, MqttRuleTable &table, QString *error)
{
    const QString file = QStringLiteral("MQTT_Set_Topic.xml");
    const QDomElement list = MqttXml::requiredChild(root, pageElement(page), error, file);
    const QVector<MqttRuleColumn> &columns = mqttRuleColumns(page);
    int row = 0;
    for (const QDomElement &e : MqttXml::childElements(list)) {
        const MqttXml::Attributes a(
            e, error, QStringLiteral("%1, %2 row %3").arg(file, pageElement(page)).arg(++row));
        // The page constructor sizes cells to the column count, so the assignment to cells[c]
        // below stays in range.
        TMqttRule rule(page);
        for (int c = 1; c < columns.size(); ++c) {
            const MqttRuleColumn &column = columns[c];
            // Optional columns fall back to whenMissing: "N" for FormatHex, OnChange, OnCMD and
            // OnTimer, and empty for the others.
            QString text = column.required
                               ? a.text(column.attribute)
                               : a.textOr(column.attribute, QLatin1String(column.whenMissing));
            // The product columns are hidden and cannot be edited: they
            // start from their neutral values at every opening.
            if (column.written == Written::ChannelProducts)
                text.clear();
            else if (column.written == Written::SwapProducts)
                text = QStringLiteral("N");
            rule.cells[c] = text;
        }
        // The error is tested after all of a row's columns. The failing row is not appended, and
        // the rows before it stay in the table. An error already set by requiredChild stops at the
        // first row.
        if (!error->isEmpty())
            return;
        (table.rows.size() < MqttRuleTable::Rows ? table.rows : table.pastTable).append(rule);
    }
}

void writePage(QXmlStreamWriter &xml, MqttPage page, const MqttRuleTable &table,
               const MqttRuleAttributes &attributes)
{
    const QVector<MqttRuleColumn> &columns = mqttRuleColumns(page);
    xml.writeStartElement(QLatin1String(pageElement(page)));
    for (const TMqttRule &rule : table.rules()) {
        xml.writeStartElement(QStringLiteral("row"));
        // Column 0 has no attribute and is skipped. cell() gives an empty string for a column past
        // a short rule's end.
        for (int c = 1; c < columns.size(); ++c)
            if (isWritten(columns[c], attributes))
                xml.writeAttribute(QLatin1String(columns[c].attribute), rule.cell(c));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}
} // namespace

const QVector<MqttRuleColumn> &mqttRuleColumns(MqttPage page)
{
    return page == MqttPage::Publish ? publishColumns() : subscribeColumns();
}

// The counts are the enum terminators, 19 and 16, which equal the sizes of the two column vectors.
int mqttRuleColumnCount(MqttPage page)
{
    return page == MqttPage::Publish ? int(PubColumns) : int(SubColumns);
}

int mqttRuleNumberHeader(MqttPage page)
{
    return mqttRuleColumns(page)[0].header;
}

// Grows cells when the column lies past the end, so a default-constructed rule can be filled.
// setCell(5, x) on an empty rule leaves 6 cells, with 0 to 4 empty.
void TMqttRule::setCell(int column, const QString &text)
{
    if (column >= cells.size())
        cells.resize(column + 1);
    cells[column] = text;
}

// Cell 0 is ignored, and cell() treats missing trailing cells as empty. A rule with 3 cells
// therefore equals one with 19 cells whose extra cells are empty.
bool TMqttRule::operator==(const TMqttRule &o) const
{
    const int n = qMax(cells.size(), o.cells.size());
    for (int c = 1; c < n; ++c)
        if (cell(c) != o.cell(c))
            return false;
    return true;
}

QVector<TMqttRule> MqttRuleTable::rules(QVector<int> *rowNumbers) const
{
    return savedRecords(rows, pastTable, Rows, rowNumbers);
}

// A missing file returns exists false with the default config. A file-level error returns before
// any page is read.
MqttSetTopicLoad Load_MQTT_Set_Topic_Configuration(const QString &path)
{
    MqttSetTopicLoad result;
    const ProjectXml::LoadResult file = ProjectXml::load(path);
    result.exists = file.exists;
    if (!file.exists)
        return result;
    if (!file.error.isEmpty()) {
        result.error = file.error;
        return result;
    }
    QString *error = &result.error;
    readPage(file.root, MqttPage::Publish, result.config.publish, error);
    // The subscribe page is read only if publish loaded cleanly, so after a publish error the
    // subscribe table stays empty.
    if (error->isEmpty())
        readPage(file.root, MqttPage::Subscribe, result.config.subscribe, error);
    // The option is read even after a page error. A missing element gives empty text, so only an
    // exact "Y" turns it on.
    const QDomElement option = file.root.firstChildElement(QStringLiteral("MQTT_Options"))
                                   .firstChildElement(QStringLiteral("Option_Allow_CR_LF"));
    result.config.allowCrLf = option.text() == QLatin1String("Y");
    return result;
}

QByteArray MQTT_Set_Topic_XML(const MqttSetTopicConfig &config,
                              const MqttRuleAttributes &attributes)
{
    // Publish, subscribe, then options: the same order the loader reads them in.
    return MqttXml::document(QStringLiteral("MQTT_Set_Topic"), [&](QXmlStreamWriter &xml) {
        writePage(xml, MqttPage::Publish, config.publish, attributes);
        writePage(xml, MqttPage::Subscribe, config.subscribe, attributes);
        xml.writeStartElement(QStringLiteral("MQTT_Options"));
        xml.writeTextElement(QStringLiteral("Option_Allow_CR_LF"),
                             config.allowCrLf ? QStringLiteral("Y") : QStringLiteral("N"));
        xml.writeEndElement();
    });
}

bool Save_MQTT_Set_Topic_Configuration(const MqttSetTopicConfig &config,
                                       const MqttRuleAttributes &attributes, const QString &path,
                                       QString *error)
{
    return MqttXml::write(path, MQTT_Set_Topic_XML(config, attributes), error);
}
