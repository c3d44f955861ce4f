#pragma once

#include "compile_input.h"

#include <QString>
#include <QStringList>

struct CompileResult {
    bool ok = false;
    QString message;     // why the compile failed; empty on success
    QStringList written; // full paths of the files written, in order
};

// Turns the files of input.projectFolder into the device files in its bin
// folder for input.product: network.json always, then by family the MQTT
// broker and client files, the HTTP server files or the HTTP client file,
// then the parameter banks of the microcontroller products. Stops at the
// first failure; what it has to tell the user goes to input.messages. A
// product type without a compile path writes nothing and fails silently.
CompileResult Compile_Device_Files(const CompileInput &input);

class CompileSession;
// The file groups of the dispatch; each stops at its first failing file.
bool Compile_MQTT_Files(CompileSession &session);
bool Compile_HTTP_Server_Files(CompileSession &session);
bool Compile_HTTP_Client_Files(CompileSession &session);
