/*
 * Validates the server rules before they are saved. Each check returns the first failing message
 * or an empty text. checkHttpRestServerFile runs the same checks on a file through the loader.
 */
#include "http_rest_server_checks.h"

#include "language_table.h"

#include <QHash>

bool isEndpointCharacter(QChar c)
{
    const ushort u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    static const QString others = QStringLiteral("!$%&'()*+,-./:;=@_~");
    // The u < 128 test keeps non-ASCII characters out of the match, so only the listed ASCII
    // punctuation passes.
    return u < 128 && others.contains(c);
}

QString Controllo_dati(const HttpRestServerRules &rules, const LanguageTable &t)
{
    // Bounded by TableRows as well, so beyond rows are never checked.
    for (int i = 0; i < rules.table.size() && i < HttpRestServerRules::TableRows; ++i) {
        const TServerRule &r = rules.table[i];
        if (r.isBlank() || !r.isEnabled())
            continue;
        const int row = i + 1;
        // Tested before the character scan, which would also refuse a backslash, so a leading one
        // gets its own message.
        if (r.fEndpoint.startsWith(QLatin1Char('\\')))
            return t.format(2526, {row});
        for (const QChar c : r.fEndpoint)
            if (!isEndpointCharacter(c))
                return t.format(2527, {row});
        // Any non-blank method text passes here.
        if (r.fMethod.trimmed().isEmpty())
            return t.format(2528, {row});
    }
    // Duplicates are looked for only once every row passes the per-row checks.
    return duplicateRuleMessage(rules, t);
}

QString duplicateRuleMessage(const HttpRestServerRules &rules, const LanguageTable &t)
{
    QHash<QString, int> firstRow; // method + " " + endpoint -> row
    for (int i = 0; i < rules.table.size() && i < HttpRestServerRules::TableRows; ++i) {
        const TServerRule &r = rules.table[i];
        if (r.isBlank() || !r.isEnabled())
            continue;
        // "get" with "/a" and "GET" with "/a " both give "GET /a" and so clash.
        const QString key =
            r.fMethod.trimmed().toUpper() + QLatin1Char(' ') + r.fEndpoint.trimmed();
        const auto earlier = firstRow.constFind(key);
        if (earlier != firstRow.constEnd())
            return t.format(2530, {earlier.value(), i + 1});
        firstRow.insert(key, i + 1);
    }
    return QString();
}

QString checkHttpRestServerFile(const QString &path, const LanguageTable &language)
{
    const HttpRestServerLoad load = Load_HTTP_REST_Server(path);
    // A load error takes precedence over the checks. A missing file loads with no error and
    // default rules, which pass.
    if (!load.error.isEmpty())
        return load.error;
    return Controllo_dati(load.rules, language);
}
