#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class CompileSession;
class ParGenLookup;
class Workspace;

struct THTTP_Client_Header_Param {
    QString Key;
    QString Value;
};

struct THTTP_CLient_Rule {
    bool Read = false;
    QString Method;
    QString Path;
    QList<THTTP_Client_Header_Param> Headers_List;
    QList<THTTP_Client_Header_Param> Parameters_List;
    int TimeOut = 0;
    bool OnChange = false;
    bool OnCommand = false;
    bool OnTimer = false;
    int Time = 0;
    QString Template;
};

// One enabled client; certificate members hold certificate texts.
struct THTTP_Client_Client {
    QString URL;
    bool EnableTLS = false;
    QString Server_Cert;
    QString Client_Cert;
    QString Client_Key;
    QString Client_Key_Password;
    QList<THTTP_CLient_Rule> Rules_List;
};

struct THTTP_Client_Diagnostic {
    bool Enabled = false;
    int Position = 0;
};

// The diagnostic position of an existing ParGen.xml.
THTTP_Client_Diagnostic Read_HTTP_Client_Diagnostic(const ParGenLookup &parGen);
// The enabled clients with their taken rules, in file order: each goes to
// `take` as soon as it is read, so the whole file (fifty thousand rules at
// most) is never held at once. False, with nothing taken, when the file does
// not exist. Raises ProjectReadError when the file cannot be parsed, a copied
// attribute is missing or a timeout is no number; the clients before the
// fault have been taken by then.
bool Read_HTTP_Client(const Workspace &workspace, const QString &path,
                      const std::function<void(const THTTP_Client_Client &)> &take);

// The JSON object of one client, appended to out (compact, member order of
// the device file).
void Append_HTTP_Client_JSON(QByteArray &out, const THTTP_Client_Client &client);

// Writes bin/httpClientConverter.json; false after reporting.
bool Save_HTTP_Client_Converter_JSON(CompileSession &session);
