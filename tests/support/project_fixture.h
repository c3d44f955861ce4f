#pragma once

#include "app_context.h"
#include "message_sink.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// What an editor's GUI test starts from: the configurator's data in a
// temporary folder, a started process state of one product type and its
// project "Plant" active. The test keeps the messages, to script answers.
class ProjectFixture
{
public:
    ProjectFixture(int productType, RecordingMessages &messages)
        : ctx(productType, messages)
    {
        messages.clear();
        messages.answers.clear();
        ctx.start(dir.path());
        QDir().mkpath(ctx.workspace.projectFolder(QStringLiteral("Plant")));
        ctx.workspace.activateProject(QStringLiteral("Plant"));
    }

    // Copies a file of tests/data to path and makes it writable (the data
    // folder may be read-only).
    bool copyData(const char *relative, const QString &path) const
    {
        return QFile::copy(TestSupport::dataPath(relative), path)
               && QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    QTemporaryDir dir; // first: the process state lives in it
    AppContext ctx;
};
