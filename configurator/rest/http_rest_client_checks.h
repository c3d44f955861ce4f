#pragma once

#include "http_rest_client.h"

#include <QStringList>

class LanguageTable;

// The checks of the REST client editor and its two small dialogs. Each
// returns the first failing message, or an empty text when the data may be
// saved.

// Main dialog: enabled clients in order, their enabled rules in order; an
// enabled rule without a path ends the check of its client.
QString checkClientRules(const HttpRestClientConfig &config, const LanguageTable &language);

// Settings of one client as typed in the add/modify dialog.
struct ClientSettings {
    bool enable = true;
    QString url;
    bool enableTls = false;
    QString serverCert;
    QString clientCert;
    QString clientKey;
    QString clientKeyPass;
    QString mnemonic;

    static ClientSettings of(const TClient &client);
    void applyTo(TClient &client) const;
};
QString checkClientSettings(const ClientSettings &settings, const LanguageTable &language);

// One row of the headers/parameters table: Enable, Key, Value, Mnemonic.
struct HeaderParamRow {
    QString enable;
    QString key;
    QString value;
    QString mnemonic;
};
// Rows are walked from the first until the first row whose key is blank.
QString checkHeaderParamRows(const QList<HeaderParamRow> &rows, const LanguageTable &language);
QList<THeaderParam> headerParamsFromRows(const QList<HeaderParamRow> &rows);

// Rule-slot operations of the rules table; slot is 0-based. A client keeps
// its slot count: delete appends an empty rule, insert drops the last shown
// one (slots beyond them, kept from a longer file, stay in place).
void deleteRuleSlot(TClient &client, int slot);
void insertRuleSlot(TClient &client, int slot);
