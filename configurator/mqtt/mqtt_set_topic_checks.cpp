/*
 * Checks the rule tables before they are saved. Each page's rules are checked row by row, and the
 * first failure is returned as text prefixed with its table row number. PageTexts and PageColumns
 * map the shared checks onto each page's language entries and column indexes; 0 and -1 mark the
 * checks a page lacks. Controllo_dati checks publish first, then subscribe. checkMqttSetTopicFile
 * runs the same checks on a file loaded from disk.
 */
#include "mqtt_set_topic_checks.h"

#include "language_table.h"
#include "mqtt_text_checks.h"
#include "validators.h"

namespace {
// Language entries of one page's messages.
struct PageTexts {
    int qos, dataType, dimensionInt, dimensionFloat, dimensionOther, position, ipAddress, port,
        inputTemplate, template_, time;
};
// Publish has no port message (entry 0) and subscribe no time message, matching the -1 columns
// below.
constexpr PageTexts PublishTexts{1604, 1552, 1553, 1554, 1555, 1556, 1574, 0, 1577, 1578, 1589};
constexpr PageTexts SubscribeTexts{1605, 1557, 1558, 1559, 1560, 1561, 1575, 1576, 1579, 1580, 0};

// The columns a page's checks read.
struct PageColumns {
    int qos, dataType, dimension, position, ipAddress, port, inputTemplate, template_, onTimer,
        time;
};
// -1 marks a column the page lacks. shown() and the onTimer > 0 test keep such indexes from being
// read.
constexpr PageColumns PublishCols{PubQoS, PubDataType,      PubDimension, PubPosition, PubIPAddress,
                                  -1,     PubInputTemplate, PubTemplate,  PubOnTimer,  PubTime};
constexpr PageColumns SubscribeCols{SubQoS,       SubDataType, SubDimension,     SubPosition,
                                    SubIPAddress, SubPort,     SubInputTemplate, SubTemplate,
                                    -1,           -1};

bool inRange(const QString &text, qint64 low, qint64 high)
{
    // The value must lie within low and high, both ends included.
    const qint64 v = MqttText::decimalOrMinusOne(text);
    return v >= low && v <= high;
}

// The first failing rule of one row, as the entry's text (with the bound
// for the position message); empty when the row is valid.
QString checkRow(const TMqttRule &rule, MqttPage page, const LanguageTable &t)
{
    const bool publish = page == MqttPage::Publish;
    const PageTexts &m = publish ? PublishTexts : SubscribeTexts;
    const PageColumns &c = publish ? PublishCols : SubscribeCols;
    const QVector<MqttRuleColumn> &columns = mqttRuleColumns(page);
    // Column 0 and -1 fail the first test, so columns is never indexed with them. With the column
    // tables as they stand, IPAddress, Port and InputTemplate are hidden on both pages, so those
    // three checks are skipped.
    const auto shown = [&columns](int column) { return column > 0 && !columns[column].hidden; };

    // The compiler refuses a rule without a QoS number; the broker knows 0 to 2.
    if (!inRange(rule.cell(c.qos), 0, 2))
        return t.at(m.qos);
    // Trimmed and uppercased, so " int " counts as INT.
    const QString type = rule.cell(c.dataType).trimmed().toUpper();
    if (type.isEmpty())
        return t.at(m.dataType);
    // INT takes 1, 2, 4 or 8, FLOAT takes 4 or 8, and any other non-empty type takes any positive
    // value. "STRING" with 20 passes, while FLOAT with 2 fails.
    const qint64 dimension = MqttText::decimalOrMinusOne(rule.cell(c.dimension));
    if (type == QLatin1String("INT")) {
        if (dimension != 1 && dimension != 2 && dimension != 4 && dimension != 8)
            return t.at(m.dimensionInt);
    } else if (type == QLatin1String("FLOAT")) {
        if (dimension != 4 && dimension != 8)
            return t.at(m.dimensionFloat);
    } else if (dimension <= 0) {
        return t.at(m.dimensionOther);
    }
    // Both sizes are 1440, so a position must be 0 to 1439, and the message gets "1439" appended.
    const int bytes = publish ? Byte_IN : Byte_OUT;
    if (!inRange(rule.cell(c.position), 0, bytes - 1))
        return t.at(m.position) + QString::number(bytes - 1);
    if (shown(c.ipAddress) && !Validators::parseDottedAddress(rule.cell(c.ipAddress)).ok)
        return t.at(m.ipAddress);
    if (shown(c.port) && !inRange(rule.cell(c.port), 0, 65535))
        return t.at(m.port);
    if (shown(c.inputTemplate) && MqttText::Error_In_Topic_Template(rule.cell(c.inputTemplate)))
        return t.at(m.inputTemplate);
    if (MqttText::Error_In_Topic_Template(rule.cell(c.template_)))
        return t.at(m.template_);
    // Only publish has an OnTimer column. When it reads Y (trimmed, any case), Time must be 1 to
    // 999999999.
    if (c.onTimer > 0 && rule.cell(c.onTimer).trimmed().toUpper() == QLatin1String("Y")
        && !inRange(rule.cell(c.time), 1, 999999999))
        return t.at(m.time);
    return QString();
}

QString checkPage(const MqttRuleTable &table, MqttPage page, const LanguageTable &language)
{
    QVector<int> rows;
    // rows receives each rule's table row number, which goes into the message instead of the index
    // in rules.
    const QVector<TMqttRule> rules = table.rules(&rows);
    for (int i = 0; i < rules.size(); ++i) {
        const QString failure = checkRow(rules[i], page, language);
        if (!failure.isEmpty())
            return language.at(1551) + QString::number(rows[i]) + failure;
    }
    return QString();
}
} // namespace

QString Controllo_dati(const MqttSetTopicConfig &config, const LanguageTable &language)
{
    const QString failure = checkPage(config.publish, MqttPage::Publish, language);
    // Subscribe is checked only when publish has no failure.
    return failure.isEmpty() ? checkPage(config.subscribe, MqttPage::Subscribe, language) : failure;
}

QString checkMqttSetTopicFile(const QString &path, const LanguageTable &language)
{
    const MqttSetTopicLoad loaded = Load_MQTT_Set_Topic_Configuration(path);
    // A load error is returned as it stands, without checking any rules.
    if (!loaded.error.isEmpty())
        return loaded.error;
    return Controllo_dati(loaded.config, language);
}
