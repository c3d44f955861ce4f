/*
 * Gathers the CSV-capable tables of a project from the MQTT, REST and fieldbus groups for one
 * product, and lists the table names any product can have, independent of a project.
 */
#include "project_tables.h"

#include "fieldbus_csv_tables.h"
#include "language_table.h"
#include "mqtt_csv_tables.h"
#include "product_catalogue.h"
#include "rest_csv_tables.h"
#include "workspace.h"

namespace ProjectTables {

QVector<CsvTableHandle> of(const Workspace &workspace, const ProductIdentity &product,
                           const LanguageTable &language)
{
    // Concatenates in a fixed order, MQTT, then REST, then fieldbus, so the tables keep that order
    // for callers that walk the list.
    return MqttCsvTables::projectTables(workspace, product, language)
           + RestCsvTables::projectTables(workspace, product, language)
           + FieldbusCsvTables::projectTables(workspace, product, language);
}

QStringList allNames()
{
    // A LanguageTable of its own, since only the names are kept and no project or product is
    // involved.
    const LanguageTable language;
    QStringList names;
    const auto add = [&names](const auto &tables) {
        for (const auto &t : tables)
            names << t.name;
    };
    add(MqttCsvTables::broker(language));
    add(MqttCsvTables::setTopic(language));
    add(MqttCsvTables::bridges(language));
    add(RestCsvTables::server(language));
    add(RestCsvTables::client(language));
    add(FieldbusCsvTables::modbus(language));
    add(FieldbusCsvTables::bacnet(language, false));
    return names;
}

} // namespace ProjectTables
