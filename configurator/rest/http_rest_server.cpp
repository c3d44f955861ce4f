/*
 * Loads and saves the HTTP/REST server rules as an XML file whose root is "HTTP_REST_Server".
 * Loading goes through ProjectXml::load and checks the root name. It then fills table slots from
 * the first child element on and appends children past TableRows to beyond. The first error stops
 * the reading but keeps the rules read so far. Saving writes the non-blank table rows, then every
 * beyond row, through SafeFile.
 */
#include "http_rest_server.h"

#include "message_text.h"
#include "project_xml.h"
#include "safe_file.h"

#include <QXmlStreamWriter>

namespace {
const QString RootName = QStringLiteral("HTTP_REST_Server");

// Reads one attribute the row must have; the first missing one becomes the
// load error and stops the loading.
bool readAttribute(const QDomElement &row, const char *name, int rowNumber, QString *field,
                   QString *error)
{
    const QString key = QLatin1String(name);
    if (!row.hasAttribute(key)) {
        *error = QStringLiteral("Missing attribute \"%1\" in row %2").arg(key).arg(rowNumber);
        return false;
    }
    *field = row.attribute(key);
    return true;
}

bool readRule(const QDomElement &row, int rowNumber, TServerRule &rule, QString *error)
{
    // Enable is optional and defaults to "Y". It is read first, so a row that later fails still
    // keeps it.
    rule.fEnable = row.attribute(QStringLiteral("Enable"), QStringLiteral("Y"));
    // The && chain stops at the first missing attribute; fields read before it stay in the rule.
    return readAttribute(row, "Endpoint", rowNumber, &rule.fEndpoint, error)
           && readAttribute(row, "Method", rowNumber, &rule.fMethod, error)
           && readAttribute(row, "Template", rowNumber, &rule.fTemplate, error)
           && readAttribute(row, "Mnemonic", rowNumber, &rule.fMnemonic, error);
}

void writeRule(QXmlStreamWriter &xml, const TServerRule &r)
{
    // All five attributes are always written, even when empty, so a reload never misses a required
    // one.
    xml.writeStartElement(QStringLiteral("row"));
    xml.writeAttribute(QStringLiteral("Enable"), r.fEnable);
    xml.writeAttribute(QStringLiteral("Endpoint"), r.fEndpoint);
    xml.writeAttribute(QStringLiteral("Method"), r.fMethod);
    xml.writeAttribute(QStringLiteral("Template"), r.fTemplate);
    xml.writeAttribute(QStringLiteral("Mnemonic"), r.fMnemonic);
    xml.writeEndElement();
}
} // namespace

HttpRestServerLoad Load_HTTP_REST_Server(const QString &path)
{
    HttpRestServerLoad result;
    const ProjectXml::LoadResult file = ProjectXml::load(path);
    result.exists = file.exists;
    // A missing file gives the default rules and no error.
    if (!file.exists)
        return result;
    QString error = file.error;
    // The root name is checked only when ProjectXml reported no error, so the first error found is
    // the one reported.
    if (error.isEmpty() && file.root.tagName() != RootName)
        error = QStringLiteral("The root element is \"%1\", not \"%2\"")
                    .arg(MessageText::quoted(file.root.tagName()), RootName);
    if (error.isEmpty()) {
        // Counts child elements of any tag name, not only "row" elements.
        int index = 0;
        for (QDomElement row = file.root.firstChildElement(); !row.isNull();
             row = row.nextSiblingElement(), ++index) {
            // Index 511 fills table[511], row 512. Index 512 and later append a fresh rule to
            // beyond and fill it through last().
            QVector<TServerRule> &list =
                index < HttpRestServerRules::TableRows ? result.rules.table : result.rules.beyond;
            if (index >= HttpRestServerRules::TableRows)
                list.append(TServerRule());
            TServerRule &rule = index < HttpRestServerRules::TableRows ? list[index] : list.last();
            // The message uses the 1-based row number.
            if (!readRule(row, index + 1, rule, &error))
                break;
        }
    }
    if (!error.isEmpty())
        result.error = QStringLiteral("%1: %2").arg(path, error);
    return result;
}

QByteArray serialiseHttpRestServer(const HttpRestServerRules &rules)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartElement(RootName);
    // Blank rows are skipped, so rows close up: with rows 1 and 3 filled and row 2 blank, two rows
    // are saved, and a reload puts row 3 in row 2.
    for (const TServerRule &r : rules.table)
        if (!r.isBlank())
            writeRule(xml, r);
    // Beyond rows are written without the blank test.
    for (const TServerRule &r : rules.beyond)
        writeRule(xml, r);
    xml.writeEndElement();
    xml.writeComment(QStringLiteral("SW_VERSION = 1.000"));
    return bytes;
}

bool Save_HTTP_REST_Server(const HttpRestServerRules &rules, const QString &path, QString *error)
{
    QString reason;
    if (SafeFile::write(path, serialiseHttpRestServer(rules), &reason))
        return true;
    // error may be null; the reason is then dropped.
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
    return false;
}
