/*
 * Turns a table's CSV export into a review section whose rows are named entities. A static list of
 * Naming records, looked up by exact table name, says which project file each table lives in. It
 * also says which columns split the table into groups, which columns key a row within its group,
 * and how a row's words are built from its cells. section() parses the CSV, maps each row's cells
 * by header, and fills group and key from the Naming columns. Every other column goes into the
 * entity's fields. Tables without a Naming get the title plus " row" and are numbered.
 */
#include "review_tables.h"

#include "csv_text.h"

#include <QHash>

namespace {

// The naming rules of one table; namings() holds at most one per table name, because namingOf
// returns the first match.
struct Naming {
    const char *table;
    const char *file;
    QStringList group; // columns that split the table; named in the row's name
    QStringList key;   // columns that identify a row within its group
    // The row's name from its cells; unkeyed rows get their place after it.
    QString (*name)(const QHash<QString, QString> &cells);
};

QString lower(const QString &text)
{
    return text.toLower();
}

const QVector<Naming> &namings()
{
    using Cells = QHash<QString, QString>;
    // Built once on first call; namingOf hands out pointers into this function-local static, which
    // stay valid for the rest of the program because the vector is never changed.
    static const QVector<Naming> list{
        {"mqtt-broker-users",
         "MQTTBroker.xml",
         {},
         {"UserName"},
         [](const Cells &c) { return QStringLiteral("user %1").arg(c.value("UserName")); }},
        {"mqtt-broker-topics",
         "MQTTBroker.xml",
         {},
         {"User", "Topic"},
         [](const Cells &c) {
             const QString user = c.value("User");
             // An empty User cell gives "anonymous user"; e.g. User "" and Topic "a/b" name the
             // row "anonymous user topic a/b".
             return (user.isEmpty() ? QStringLiteral("anonymous user")
                                    : QStringLiteral("user %1").arg(user))
                    + QStringLiteral(" topic %1").arg(c.value("Topic"));
         }},
        {"mqtt-publish",
         "MQTT_Set_Topic.xml",
         {},
         {},
         [](const Cells &) { return QStringLiteral("MQTT publish rule"); }},
        {"mqtt-subscribe",
         "MQTT_Set_Topic.xml",
         {},
         {},
         [](const Cells &) { return QStringLiteral("MQTT subscribe rule"); }},
        {"mqtt-bridge-topics",
         "MQTT_Bridges.xml",
         {"Bridge"},
         {},
         [](const Cells &c) {
             // Bridge is the only group column and there is no key, so these rows are marked
             // numbered.
             return QStringLiteral("MQTT bridge %1 topic").arg(c.value("Bridge"));
         }},
        {"rest-server-rules",
         "HTTP_REST_Server.xml",
         {},
         {},
         [](const Cells &) { return QStringLiteral("REST server rule"); }},
        {"rest-client-rules",
         "HTTP_REST_Client.xml",
         {},
         {"Client", "Rule"},
         [](const Cells &c) {
             return QStringLiteral("REST client %1 rule %2")
                 .arg(c.value("Client"), c.value("Rule"));
         }},
        {"rest-client-headers",
         "HTTP_REST_Client.xml",
         {"Client", "Rule", "List"},
         {},
         [](const Cells &c) {
             // Only the List cell is lowercased; Client and Rule appear as stored.
             return QStringLiteral("REST client %1 rule %2 %3")
                 .arg(c.value("Client"), c.value("Rule"), lower(c.value("List")));
         }},
        {"modbus-read",
         "ModbusTCPM_SetAccess.xml",
         {},
         {},
         [](const Cells &) { return QStringLiteral("Modbus read row"); }},
        {"modbus-write",
         "ModbusTCPM_SetAccess.xml",
         {},
         {},
         [](const Cells &) { return QStringLiteral("Modbus write row"); }},
        {"bacnet-read",
         "BACnet_Slave.xml",
         {},
         {},
         [](const Cells &) { return QStringLiteral("BACnet read row"); }},
        {"bacnet-write",
         "BACnet_Slave.xml",
         {},
         {},
         [](const Cells &) { return QStringLiteral("BACnet write row"); }},
    };
    return list;
}

// Linear search by exact name; nullptr for a table without a Naming, which section() treats as the
// generic row case.
const Naming *namingOf(const QString &table)
{
    for (const Naming &n : namings())
        if (table == QLatin1String(n.table))
            return &n;
    return nullptr;
}

} // namespace

namespace ReviewTables {

QString fileOf(const QString &tableName)
{
    const Naming *n = namingOf(tableName);
    // Tables without a Naming are filed under the word "tables".
    return n ? QLatin1String(n->file) : QStringLiteral("tables");
}

bool section(const QString &tableName, const QString &title, const QByteArray &csv,
             ReviewSection *out, QString *error)
{
    const CsvText::ReadResult read = CsvText::parse(csv);
    // A parse error fails the whole section before *out is touched; the message is prefixed with
    // the title, and error may be null.
    if (!read.error.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(title, read.error);
        return false;
    }
    const Naming *naming = namingOf(tableName);
    out->name = tableName;
    // Keyed only when the table has a Naming with key columns; unknown tables and key-less Namings
    // count as unkeyed.
    out->keyed = naming && !naming->key.isEmpty();
    // Cleared so that a reused ReviewSection does not keep entities from an earlier table.
    out->entities.clear();
    const QStringList &header = read.table.header;
    for (const QStringList &row : read.table.rows) {
        QHash<QString, QString> cells;
        // row.value(c) gives an empty string for a short row, and cells beyond the header are
        // dropped; if a header name repeats, insert keeps the later column's value.
        for (int c = 0; c < header.size(); ++c)
            cells.insert(header[c], row.value(c));
        ReviewEntity e;
        if (naming) {
            // Each group and key cell is followed by a newline so that concatenations stay
            // distinct: cells "1","2" give "1\n2\n", while "12","" give "12\n\n".
            for (const QString &g : naming->group)
                e.group += cells.value(g) + QLatin1Char('\n');
            for (const QString &k : naming->key)
                e.key += cells.value(k) + QLatin1Char('\n');
            e.name = naming->name(cells);
            // Rows are numbered only when no key column identifies them.
            e.numbered = naming->key.isEmpty();
        } else {
            e.name = title + QStringLiteral(" row");
            e.numbered = true;
        }
        for (int c = 0; c < header.size(); ++c) {
            // Columns in the name are not repeated as fields.
            if (naming && (naming->group.contains(header[c]) || naming->key.contains(header[c])))
                continue;
            // Fields keep the header's column order.
            e.fields.append({header[c], row.value(c)});
        }
        out->entities.append(e);
    }
    return true;
}

} // namespace ReviewTables
