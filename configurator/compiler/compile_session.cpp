#include "compile_session.h"

#include "app_context.h"
#include "safe_file.h"

#include <QDir>

CompileSession::CompileSession(const AppContext &context)
    : ctx(context)
{
}

const Workspace &CompileSession::workspace() const
{
    return ctx.workspace;
}

QString CompileSession::binPath(const QString &fileName) const
{
    return ctx.workspace.binFolder() + QLatin1Char('/') + fileName;
}

bool CompileSession::writeJson(const QString &fileName, const JsonValue &root)
{
    // The new-project dialog makes the bin folder, but a project copied by a
    // version-control system or an archive loses it while empty; making it
    // here compiles such a project instead of failing on the first file.
    const QString folder = ctx.workspace.binFolder();
    if (!QDir().mkpath(folder)) {
        fail(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    const QString path = binPath(fileName);
    QString reason;
    if (!SafeFile::write(path, JsonWriter::fileBytes(root), &reason)) {
        fail(QStringLiteral("Cannot create the file %1: %2")
                 .arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    m_written.append(path);
    return true;
}

bool CompileSession::parGen(const ParGenLookup **lookup, QString *error)
{
    if (!m_parGen)
        m_parGen = ParGenLookup(ParGenFile::readTexts(ctx.workspace.File_ParGen));
    *lookup = &*m_parGen;
    if (m_parGen->texts().ok())
        return true;
    if (error)
        *error = m_parGen->texts().error;
    return false;
}

void CompileSession::fail(const QString &shown, const QString &detail)
{
    if (!m_failure.isEmpty())
        return;
    m_failure = detail.isEmpty() ? shown : detail;
    if (ctx.messages)
        ctx.messages->error(shown);
}

namespace CompileRead {

QString attribute(const XmlElement &e, const QString &name, const QString &where)
{
    if (!e.hasAttribute(name))
        throw ProjectReadError{QStringLiteral("%1: attribute \"%2\" is missing").arg(where, name)};
    return e.attribute(name);
}

QString attributeOr(const XmlElement &e, const QString &name, const QString &fallback)
{
    return e.hasAttribute(name) ? e.attribute(name) : fallback;
}

const XmlElement &child(const XmlElement &parent, const QString &name, const QString &where)
{
    const XmlElement *c = parent.child(name);
    if (!c)
        throw ProjectReadError{QStringLiteral("%1: element \"%2\" is missing").arg(where, name)};
    return *c;
}

JsonValue number(const QString &text, const QString &where)
{
    QString json;
    if (JsonNumber::fromText(text, &json))
        return JsonValue::numberText(json);
    if (text.trimmed().isEmpty())
        throw ProjectReadError{QStringLiteral("%1 must be a number but is empty").arg(where)};
    throw ProjectReadError{QStringLiteral("%1 must be a number but holds \"%2\"").arg(where, text)};
}

bool toInt(const QString &text, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        *value = v;
    return ok;
}

} // namespace CompileRead
