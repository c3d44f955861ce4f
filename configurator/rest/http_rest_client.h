#pragma once

#include <QList>
#include <QString>

// Records of the HTTP/REST client editor ("HTTP_REST_Client.xml").

struct THeaderParam {
    bool FEnable = false;
    QString FKey;
    QString FValue;
    QString FMnemonic;
    bool operator==(const THeaderParam &o) const
    {
        return FEnable == o.FEnable && FKey == o.FKey && FValue == o.FValue
               && FMnemonic == o.FMnemonic;
    }
};

struct TRule {
    bool FEnable = true;
    QString FReadOpt; // "Read" or "Write"
    QString FMethod;  // "GET" or "POST"
    QString FPath;
    QString FTimeOut; // seconds
    bool FOnChange = false;
    bool FOnCommand = false;
    bool FOnTimer = false;
    QString FTime; // milliseconds
    QString FTemplate;
    QString FMnemonic;
    QList<THeaderParam> Headers_List;
    QList<THeaderParam> Parameters_List;

    // An empty slot is a rule without a path.
    bool isEmptySlot() const { return FPath.isEmpty(); }
    // "{[En=1, Key=Accept, Value=x],...}", empty for an empty list.
    QString GetHeaders() const { return textForm(Headers_List); }
    QString GetParameters() const { return textForm(Parameters_List); }
    static QString textForm(const QList<THeaderParam> &list);
    bool operator==(const TRule &o) const;
};

struct TClient {
    static constexpr int RuleSlots = 512;

    bool FEnable = false;
    QString FURL;
    bool FEnableTLS = false;
    QString FServerCert;
    QString FClientCert;
    QString FClientKey;
    QString FClientKeyPass;
    QString FMnemonic;
    // Always at least RuleSlots entries; slots beyond them come from files
    // written elsewhere and are kept and written back.
    QList<TRule> Rules_List = QList<TRule>(RuleSlots);
    bool operator==(const TClient &o) const;
};

struct HttpRestClientConfig {
    static constexpr int MaxClients = 100;
    QList<TClient> Clients_List;
    bool operator==(const HttpRestClientConfig &o) const { return Clients_List == o.Clients_List; }
};

struct HttpRestClientLoad {
    HttpRestClientConfig config; // what was read, also after an error
    QString error;               // empty when the file was read whole
};

// Missing file: an empty configuration without error.
HttpRestClientLoad Load_HTTP_REST_Client_Configuration(const QString &path);
bool Save_HTTP_REST_Client_Configuration(const HttpRestClientConfig &config, const QString &path,
                                         QString *error = nullptr);
