#pragma once

#include "json_writer.h"

#include <QList>
#include <QString>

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

struct THTTP_Client {
    bool FilePresent = false; // HTTP_REST_Client.xml exists: "clients" is written
    QList<THTTP_Client_Client> Clients_List;
};

struct THTTP_Client_Diagnostic {
    bool Enabled = false;
    int Position = 0;
};

// The diagnostic position of an existing ParGen.xml.
THTTP_Client_Diagnostic Read_HTTP_Client_Diagnostic(const ParGenLookup &parGen);
// The enabled clients with their taken rules; raises ProjectReadError when the
// file cannot be parsed, a copied attribute is missing or a timeout is no
// number.
THTTP_Client Read_HTTP_Client(const Workspace &workspace, const QString &path);

JsonValue HTTP_Client_Converter_JSON(const THTTP_Client_Diagnostic &diagnostic,
                                     const THTTP_Client &client);

// Writes bin/httpClientConverter.json; false after reporting.
bool Save_HTTP_Client_Converter_JSON(CompileSession &session);
