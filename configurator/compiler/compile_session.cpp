#include "compile_session.h"

#include "message_sink.h"
#include "message_text.h"
#include "safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <cstdio>

CompileSession::CompileSession(const CompileInput &input)
    : m_input(input)
    , m_project(input.projectFiles())
{
}

QString CompileSession::outputFolder() const
{
    return m_input.outputFolder.isEmpty() ? m_project.binFolder() : m_input.outputFolder;
}

// The folder no written file may leave: the project, or the folder the
// caller chose for the output.
QString CompileSession::writeRoot() const
{
    return m_input.outputFolder.isEmpty() ? m_project.Path_Project : m_input.outputFolder;
}

QString CompileSession::binPath(const QString &fileName) const
{
    return outputFolder() + QLatin1Char('/') + fileName;
}

bool CompileSession::prepareBinFolder()
{
    // The new-project dialog makes the bin folder, but a project copied by a
    // version-control system or an archive loses it while empty; making it
    // here compiles such a project instead of failing on the first file.
    if (!m_input.outputFolder.isEmpty()) {
        // A folder the caller chose, outside the project (a review's
        // temporary compile).
        const QString chosen = m_input.outputFolder;
        QString reason;
        if (!SafeFile::makeFolder(chosen, &reason, chosen)) {
            fail(QStringLiteral("Cannot create the folder %1: %2")
                     .arg(QDir::toNativeSeparators(chosen), reason));
            return false;
        }
        return true;
    }
    // A bin folder that is a link out of the project would make the compile
    // write files elsewhere on this computer: refused before anything is made.
    const QString folder = m_project.binFolder();
    QString reason;
    if (!SafeFile::makeFolder(folder, &reason, m_project.Path_Project)) {
        fail(QStringLiteral("Cannot create the folder %1: %2")
                 .arg(QDir::toNativeSeparators(folder), reason));
        return false;
    }
    return true;
}

bool CompileSession::writeJson(const QString &fileName, const JsonValue &root)
{
    return writeFile(fileName, JsonWriter::fileBytes(root));
}

bool CompileSession::writeFile(const QString &fileName, const QByteArray &bytes)
{
    const QString path = binPath(fileName);
    if (m_stagedMode) {
        m_staged.append({path, bytes});
        return true;
    }
    if (!prepareBinFolder())
        return false;
    QString reason;
    if (!SafeFile::write(path, bytes, &reason, writeRoot())) {
        fail(QStringLiteral("Cannot create the file %1: %2")
                 .arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    m_written.append(path);
    return true;
}

bool CompileSession::commitStaged()
{
    if (m_staged.isEmpty())
        return true;
    if (!prepareBinFolder())
        return false;
    const QString suffix = QStringLiteral(".new");
    QList<SafeFile::FileBytes> prepared;
    auto discard = [&prepared] {
        for (const SafeFile::FileBytes &p : prepared)
            QFile::remove(p.path);
    };
    QString refusal;
    qsizetype refused = -1;
    for (const Staged &s : m_staged) {
        refusal = SafeFile::refusalToWrite(s.path, writeRoot());
        if (!refusal.isEmpty()) {
            refused = prepared.size();
            break;
        }
        prepared.append({s.path + suffix, s.bytes, writeRoot()});
    }
    // Every file is written beside its target and flushed to disk together;
    // before a refused target, the files ahead of it are tried as well, so
    // that a failing one among them is the one reported.
    int failed = 0;
    QString reason;
    if (!SafeFile::writeAll(prepared, &failed, &reason)) {
        prepared.resize(failed); // the ones that may have been committed
        discard();
        fail(QStringLiteral("Cannot create the file %1: %2")
                 .arg(QDir::toNativeSeparators(m_staged.at(failed).path), reason));
        return false;
    }
    if (refused >= 0) {
        discard();
        fail(QStringLiteral("Cannot create the file %1: %2")
                 .arg(QDir::toNativeSeparators(m_staged.at(refused).path), refusal));
        return false;
    }
    // Every file is complete on disk: the renames cannot run out of space.
    for (qsizetype i = 0; i < m_staged.size(); ++i) {
        const Staged &s = m_staged.at(i);
        if (std::rename(QFile::encodeName(prepared.at(i).path).constData(),
                        QFile::encodeName(s.path).constData())
            != 0) {
            const QString reason = SafeFile::systemReason(errno);
            prepared.remove(0, i); // the ones before are in place
            discard();
            fail(QStringLiteral("Cannot create the file %1: %2")
                     .arg(QDir::toNativeSeparators(s.path), reason));
            return false;
        }
        m_written.append(s.path);
    }
    m_staged.clear();
    return true;
}

bool CompileSession::parGen(const ParGenLookup **lookup, QString *error)
{
    if (!m_parGen)
        m_parGen = ParGenLookup(ParGenFile::readTexts(m_project.File_ParGen));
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
    if (m_input.messages)
        m_input.messages->error(shown);
}

namespace CompileRead {

void missingAttribute(const QString &name, const QString &where)
{
    throw ProjectReadError{QStringLiteral("%1: attribute \"%2\" is missing").arg(where, name)};
}

QString attribute(const XmlElement &e, const QString &name, const QString &where)
{
    const QStringView text = e.attributeView(name);
    if (text.isNull())
        missingAttribute(name, where);
    return text.toString();
}

QString attributeOr(const XmlElement &e, const QString &name, const QString &fallback)
{
    const QStringView text = e.attributeView(name);
    return text.isNull() ? fallback : text.toString();
}

bool upperEquals(QStringView text, QLatin1String upper)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return text.toString().toUpper() == upper;
    if (text.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
        if (c != char16_t(uchar(upper[i].toLatin1())))
            return false;
    }
    return true;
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
    return number(text, [&where] { return where; });
}

JsonValue number(const QString &text, const std::function<QString()> &where)
{
    return JsonValue::numberText(numberText(text, where));
}

// The device reads these fields into 32-bit integers: a value outside both
// the signed and the unsigned range, or an infinite one ("1e999"), would be
// cut or misread there.
bool fitsDeviceInteger(const QString &json)
{
    // The integers of the tables compare exactly, without a conversion to
    // floating point (which gives the same answer for them).
    const QStringView number(json);
    const bool negative = number.startsWith(QLatin1Char('-'));
    const QStringView digits = number.mid(negative ? 1 : 0);
    if (!digits.isEmpty() && digits.size() <= 18) {
        qint64 magnitude = 0;
        bool integer = true;
        for (const QChar c : digits) {
            if (c.unicode() < u'0' || c.unicode() > u'9') {
                integer = false;
                break;
            }
            magnitude = magnitude * 10 + (c.unicode() - u'0');
        }
        if (integer) {
            const qint64 value = negative ? -magnitude : magnitude;
            return value >= -2147483648LL && value <= 4294967295LL;
        }
    }
    bool ok = false;
    const double value = json.toDouble(&ok);
    return ok && std::isfinite(value) && value >= -2147483648.0 && value <= 4294967295.0;
}

void refuseNumber(QStringView view, const QString &where)
{
    const QString text = view.toString();
    QString json;
    if (JsonNumber::fromText(text, &json))
        throw ProjectReadError{
            QStringLiteral("%1 holds \"%2\", a number the device cannot hold (from -2147483648 "
                           "to 4294967295)")
                .arg(where, MessageText::quoted(text))};
    if (text.trimmed().isEmpty())
        throw ProjectReadError{QStringLiteral("%1 must be a number but is empty").arg(where)};
    throw ProjectReadError{QStringLiteral("%1 must be a number but holds \"%2\"")
                               .arg(where, MessageText::quoted(text))};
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
