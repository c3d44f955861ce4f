#pragma once

#include "data_map_hooks.h"
#include "language_table.h"
#include "message_sink.h"
#include "product_catalogue.h"
#include "row_clipboard.h"
#include "server_settings.h"
#include "workspace.h"

#include <functional>

// Waits that tests shorten (milliseconds).
struct Timings {
    int startProgramLimitMs = 150000;
    int startProgramPollMs = 10;
    int versionCheckFirstMs = 60000;
    int versionCheckPeriodMs = 7200000;
    int versionCheckTimeoutMs = 20000; // the version service's answer
};

// The process-wide state: created once in main() (or a test) and passed by
// reference to every dialog and operation. No globals.
struct AppContext {
    explicit AppContext(int productType, MessageSink &sink)
        : product(productType)
        , messages(&sink)
    {
    }

    ProductIdentity product;
    Workspace workspace;
    LanguageTable language;
    RowClipboard clipboard;
    ServerSettings servers;
    Timings timings;
    MessageSink *messages;
    // Opens a link in the web browser; main() sets it, tests record instead.
    std::function<void(const QString &url)> openUrl;
    // The data map window and the check before a table editor saves.
    DataMapHooks dataMap;

    // Start-up of the state in the order the main window relies on:
    // folders and settings, servers, language, then the stored project.
    void start(const QString &appDir)
    {
        workspace.start(appDir, product.type());
        servers = ServerSettings::loadBeside(appDir);
        language.Load_Language(workspace.Path_Language, workspace.Language_Name);
        workspace.activateStoredProject();
    }

    QString text(int index) const { return language.at(index); }
};
