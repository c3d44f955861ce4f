#pragma once

#include "json_writer.h"

#include <QList>
#include <QString>

class CompileSession;
class ParGenLookup;

struct THTTP_Rule {
    QString Endpoint;
    QString Method;
    QString Templeate;
};

// The converter's REST server: basic authentication, HTTPS-only switch and
// the enabled rules of HTTP_REST_Server.xml in file order.
struct THTTP {
    bool EnUserPass = false;
    QString User;
    QString Pass;
    bool Https_Only = false;
    QList<THTTP_Rule> Rules;
};

// Server parameters from an existing ParGen.xml.
void Read_HTTP_Server_ParGen(const ParGenLookup &parGen, THTTP &server);
// The rules whose "Enable" is exactly "Y"; raises ProjectReadError when the
// file cannot be parsed or a kept rule lacks an attribute.
QList<THTTP_Rule> Read_HTTP_Server_Rules(const QString &path);

JsonValue HTTP_Server_Converter_JSON(const THTTP &server);
// certificate and key are certificate texts (empty without a custom one).
JsonValue Webserver_JSON(const QString &certificate, const QString &key);

// Write bin/httpServerConverter.json and bin/webserver.json. False after
// reporting when a project file cannot be read or a file cannot be written.
bool Save_HTTP_Server_Converter_JSON(CompileSession &session);
bool Save_Webserver_JSON(CompileSession &session);
