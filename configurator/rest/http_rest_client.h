#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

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

// Where an attribute sits in the file, counted from 1 among the elements of
// its kind ("Client", "Rule", "Header", "Parameter"); 0 when not inside one.
struct HttpRestClientPlace {
    int client = 0;
    int rule = 0;
    int header = 0;
    int parameter = 0;
};

struct HttpRestClientLoad {
    HttpRestClientConfig config; // what was read, also after an error
    QString error;               // empty when the file was read whole

    // The parts of `error`, for readers that word it themselves.
    QString unreadable; // why the file could not be read at all
    QString malformed;  // the XML parser's reason, at line/column
    qint64 line = 0;
    qint64 column = 0;

    // True when the file held no such attribute at that place (an empty
    // attribute is there). Only collected by a load that goes on past
    // missing attributes.
    bool lacks(const HttpRestClientPlace &place, const char *attribute) const;
    void noteAbsent(const HttpRestClientPlace &place, const QString &attribute);

private:
    QSet<QString> m_absent;
};

// How a load treats an element without one of its attributes.
enum class AbsentAttribute {
    Stop, // the editor: stop there with a message naming it and its line
    GoOn  // the compiler: note it (see lacks()) and read on; the reader
          // decides which attributes it needs
};

// Missing file: an empty configuration without error. Only "Client",
// "Rule", "Header" and "Parameter" elements are read; others are skipped.
HttpRestClientLoad
Load_HTTP_REST_Client_Configuration(const QString &path,
                                    AbsentAttribute absent = AbsentAttribute::Stop);
// The same read, client by client: each client, once read with its rules
// (also one cut short by an error), goes to `take` before the next one is
// read, so a reader that keeps only a part of each never holds the whole
// file. The result carries the errors; its configuration stays empty. `take`
// may throw to end the read.
HttpRestClientLoad Read_HTTP_REST_Client_Clients(
    const QString &path, AbsentAttribute absent,
    const std::function<void(TClient &client, const HttpRestClientLoad &load)> &take);
bool Save_HTTP_REST_Client_Configuration(const HttpRestClientConfig &config, const QString &path,
                                         QString *error = nullptr);
