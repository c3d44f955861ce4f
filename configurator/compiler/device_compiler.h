#pragma once

#include <QString>
#include <QStringList>

struct AppContext;

struct CompileResult {
    bool ok = false;
    QString message;     // why the compile failed; empty on success
    QStringList written; // full paths of the files written, in order
};

// Turns the project files of ctx.workspace into the device files in its bin
// folder for ctx.product.type(): network.json always, then by family the
// MQTT broker and client files, the HTTP server files or the HTTP client
// file, then the parameter banks of the microcontroller products. Stops at
// the first failure; what it has to tell the user goes to ctx.messages. A
// product type without a compile path writes nothing and fails silently.
CompileResult Compile_Device_Files(const AppContext &ctx);

class CompileSession;
// The file groups of the dispatch; each stops at its first failing file.
bool Compile_MQTT_Files(CompileSession &session);
bool Compile_HTTP_Server_Files(CompileSession &session);
bool Compile_HTTP_Client_Files(CompileSession &session);
