/*
 * Checks and editing helpers for the REST client editor. Each check returns the first failing
 * message from the language table, with 1-based client, rule or row numbers, or an empty text.
 * ClientSettings moves a client's own fields in and out of a TClient, table rows become header or
 * parameter lists, and the rule-slot operations delete or insert while keeping the slot count.
 */
#include "http_rest_client_checks.h"

#include "language_table.h"
#include "validators.h"

namespace {
// The text is trimmed: " 30 " passes for 1 to 100000, while "30s" and "0" fail.
bool integerIn(const QString &text, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && value >= low && value <= high;
}
} // namespace

QString checkClientRules(const HttpRestClientConfig &config, const LanguageTable &t)
{
    for (int c = 0; c < config.Clients_List.size(); ++c) {
        const TClient &client = config.Clients_List[c];
        if (!client.FEnable)
            continue;
        for (int r = 0; r < client.Rules_List.size(); ++r) {
            const TRule &rule = client.Rules_List[r];
            // A disabled rule is skipped even without a path, so it never ends its client's check.
            if (!rule.FEnable)
                continue;
            // The first enabled rule with a blank path ends this client's check; the next enabled
            // client is still checked.
            if (rule.FPath.trimmed().isEmpty())
                break;
            // Messages count from 1: index 0, rule index 4 are reported as client 1, rule 5.
            const int cr = c + 1;
            const int rr = r + 1;
            if (rule.FReadOpt.trimmed().isEmpty())
                return t.format(3168, {cr, rr});
            if (rule.FMethod.trimmed().isEmpty())
                return t.format(3169, {cr, rr});
            if (!integerIn(rule.FTimeOut, 1, 100000))
                return t.format(3171, {cr, rr, 1, 100000});
            // The period is checked only for rules that run on the timer.
            if (rule.FOnTimer && !integerIn(rule.FTime, 1, 10000000))
                return t.format(3172, {cr, rr, 1, 10000000});
            if (rule.FTemplate.trimmed().isEmpty())
                return t.format(3173, {cr, rr});
        }
    }
    return QString();
}

ClientSettings ClientSettings::of(const TClient &c)
{
    // The values go in the order of ClientSettings' fields.
    return {c.FEnable,     c.FURL,       c.FEnableTLS,     c.FServerCert,
            c.FClientCert, c.FClientKey, c.FClientKeyPass, c.FMnemonic};
}

void ClientSettings::applyTo(TClient &c) const
{
    c.FEnable = enable;
    c.FURL = url;
    c.FEnableTLS = enableTls;
    c.FServerCert = serverCert;
    c.FClientCert = clientCert;
    c.FClientKey = clientKey;
    c.FClientKeyPass = clientKeyPass;
    c.FMnemonic = mnemonic;
}

QString checkClientSettings(const ClientSettings &s, const LanguageTable &t)
{
    if (s.url.trimmed().isEmpty())
        return t[2926];
    // The URL is written to the device as typed, so the pattern sees it
    // untrimmed: a blank around it is refused, not passed on.
    if (!Validators::isValidUrl(s.url))
        return t[2933];
    // Without TLS the certificate fields are not checked, even when filled.
    if (!s.enableTls)
        return QString();
    if (s.serverCert.trimmed().isEmpty())
        return t[2927];
    // Client certificate and key come as a pair: either both or neither.
    if (s.clientCert.trimmed().isEmpty() && !s.clientKey.trimmed().isEmpty())
        return t[2928];
    if (s.clientKey.trimmed().isEmpty() && !s.clientCert.trimmed().isEmpty())
        return t[2929];
    // The password is not trimmed, so a single space counts as one and needs a client certificate.
    if (!s.clientKeyPass.isEmpty() && s.clientCert.trimmed().isEmpty())
        return t[2930];
    return QString();
}

QString checkHeaderParamRows(const QList<HeaderParamRow> &rows, const LanguageTable &t)
{
    for (int i = 0; i < rows.size(); ++i) {
        const HeaderParamRow &row = rows[i];
        // The walk ends at the first blank key, as headerParamsFromRows does, so rows after it are
        // neither checked nor kept.
        if (row.key.trimmed().isEmpty())
            break;
        // Only "Y" in either case, blanks around it allowed, counts as enabled.
        if (row.enable.trimmed().toUpper() == QLatin1String("Y") && row.value.trimmed().isEmpty())
            return t.format(3021, {i + 1});
    }
    return QString();
}

QList<THeaderParam> headerParamsFromRows(const QList<HeaderParamRow> &rows)
{
    QList<THeaderParam> list;
    for (const HeaderParamRow &row : rows) {
        if (row.key.trimmed().isEmpty())
            break;
        // Key, value and mnemonic are kept as typed, untrimmed.
        list.append({row.enable.trimmed().toUpper() == QLatin1String("Y"), row.key, row.value,
                     row.mnemonic});
    }
    return list;
}

void deleteRuleSlot(TClient &client, int slot)
{
    // A slot outside the list is ignored.
    if (slot < 0 || slot >= client.Rules_List.size())
        return;
    // Appending an empty rule keeps the slot count unchanged.
    client.Rules_List.removeAt(slot);
    client.Rules_List.append(TRule());
}

void insertRuleSlot(TClient &client, int slot)
{
    // Insertion is allowed only among the 512 shown slots.
    if (slot < 0 || slot >= TClient::RuleSlots || slot >= client.Rules_List.size())
        return;
    // The rule pushed out is the last shown one; slots kept from a longer
    // file stay where they are.
    client.Rules_List.insert(slot, TRule());
    // With 520 slots, inserting at 10 gives 521 and index 512 (the old slot 511) is removed, so
    // the old slots 512 to 519 keep their places.
    client.Rules_List.removeAt(TClient::RuleSlots);
}
