#pragma once

#include "mqtt_set_topic.h"
#include "record_table_model.h"

class LanguageTable;

// One page of the rules editor (publish or subscribe) over its records:
// 1024 rows, hidden columns kept and moved by the row operations. Edits
// land in the records at once.
class MqttRulesModel : public RecordTableModel<TMqttRule>
{
public:
    MqttRulesModel(MqttPage page, QObject *parent = nullptr);

    MqttPage page() const { return m_page; }
    // The topics offered in the Topic column's drop-down.
    void setTopics(const QStringList &topics);
    void setTexts(const LanguageTable &language);
    // Shows the table's rows (padded to 1024).
    void showTable(MqttRuleTable *table);

    // Column of the Template cell, whose double click opens the template
    // dialog.
    int templateColumn() const
    {
        return m_page == MqttPage::Publish ? int(PubTemplate) : int(SubTemplate);
    }

    static QStringList dataTypes();
    static QStringList channels();

private:
    MqttPage m_page;
};
