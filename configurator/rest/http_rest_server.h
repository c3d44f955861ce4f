#pragma once

#include <QString>
#include <QVector>

// Records of the HTTP/REST server editor ("HTTP_REST_Server.xml"): one rule
// per table row, every field the cell text as typed (never trimmed), so the
// device gets exactly what the user sees.

struct TServerRule {
    QString fEnable = QStringLiteral("Y"); // "Y" checked, anything else not
    QString fEndpoint;
    QString fMethod; // "GET" or "POST"
    QString fTemplate;
    QString fMnemonic;

    // A rule without an endpoint (blanks count as none) is an empty row: it
    // is neither checked nor saved, and the rows after it are kept.
    bool isBlank() const { return fEndpoint.trimmed().isEmpty(); }
    // Validated when its Enable text, trimmed, is "Y".
    bool isEnabled() const { return fEnable.trimmed() == QLatin1String("Y"); }
    bool operator==(const TServerRule &o) const
    {
        return fEnable == o.fEnable && fEndpoint == o.fEndpoint && fMethod == o.fMethod
               && fTemplate == o.fTemplate && fMnemonic == o.fMnemonic;
    }
    bool operator!=(const TServerRule &o) const { return !(*this == o); }
};

struct HttpRestServerRules {
    static constexpr int TableRows = 512;

    // Row r of the table is table[r - 1]; always TableRows entries.
    QVector<TServerRule> table = QVector<TServerRule>(TableRows);
    // Rows of a longer file (made elsewhere) past the table: kept and
    // written back unchanged after the table's rows.
    QVector<TServerRule> beyond;

    bool operator==(const HttpRestServerRules &o) const
    {
        return table == o.table && beyond == o.beyond;
    }
};

struct HttpRestServerLoad {
    HttpRestServerRules rules; // what was read, also after an error
    QString error;             // empty when the file was read whole
    bool exists = false;
};

// A missing file gives the empty table without error. The i-th child of the
// root fills row i + 1; a missing "Enable" reads as "Y"; a missing
// "Endpoint", "Method", "Template" or "Mnemonic" stops the loading there
// with an error naming it.
HttpRestServerLoad Load_HTTP_REST_Server(const QString &path);

// The file's bytes: the root "HTTP_REST_Server", the version comment, then
// one "row" per non-blank table row in table order and the rows beyond.
QByteArray serialiseHttpRestServer(const HttpRestServerRules &rules);
// Replaces the file atomically; false with the reason in *error.
bool Save_HTTP_REST_Server(const HttpRestServerRules &rules, const QString &path,
                           QString *error = nullptr);
