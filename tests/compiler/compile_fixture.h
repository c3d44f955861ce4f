#pragma once

#include "app_context.h"
#include "compile_session.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

// A throw-away project folder for one compile: optionally filled from
// tests/data/compiler/<fixture>/project, with the context a compile needs
// and a recorder of the messages it shows.
class CompileFixture
{
public:
    explicit CompileFixture(int productType, const QString &fixture = QString())
        : ctx(productType, messages)
    {
        const QString project = dir.path() + QStringLiteral("/project");
        QDir().mkpath(project + QStringLiteral("/bin"));
        if (!fixture.isEmpty())
            copyTree(source(fixture + QStringLiteral("/project")), project);
        ctx.workspace.Path_Project = project;
        ctx.workspace.Name_Project = QStringLiteral("project");
        ctx.workspace.Set_Files();
    }

    static QString source(const QString &relative)
    {
        return TestSupport::dataPath(QStringLiteral("compiler/") + relative);
    }
    static QByteArray golden(const QString &relative)
    {
        return TestSupport::readAll(source(relative));
    }

    // What a compile takes, from the fixture's context as the main window
    // hands it over.
    CompileInput input() const
    {
        return {ctx.product, ctx.workspace.Path_Project, ctx.language, ctx.messages};
    }

    QString project() const { return ctx.workspace.Path_Project; }
    QString bin(const QString &name) const
    {
        return ctx.workspace.binFolder() + QLatin1Char('/') + name;
    }
    QByteArray output(const QString &name) const { return TestSupport::readAll(bin(name)); }
    bool exists(const QString &name) const { return QFileInfo::exists(bin(name)); }
    bool write(const QString &relative, const QByteArray &bytes) const
    {
        return TestSupport::writeAll(project() + QLatin1Char('/') + relative, bytes);
    }

    static void copyTree(const QString &from, const QString &to)
    {
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + file.mid(from.size());
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::remove(target);
            QFile::copy(file, target);
        }
    }

    QTemporaryDir dir;
    RecordingMessages messages;
    AppContext ctx;
};

// A ParGen.xml holding the given keys and values in order.
inline QByteArray parGenXml(const QList<QPair<QString, QString>> &pairs)
{
    QByteArray xml("<Par_Gen>");
    for (const auto &p : pairs) {
        const QByteArray key = p.first.toUtf8();
        xml += "<" + key + ">" + p.second.toHtmlEscaped().toUtf8() + "</" + key + ">";
    }
    return xml + "</Par_Gen><!--SW_VERSION = 1.000-->";
}
