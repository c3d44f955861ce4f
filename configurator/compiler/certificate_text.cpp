#include "certificate_text.h"

#include "compile_session.h"
#include "language_table.h"
#include "safe_file.h"
#include "workspace.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Certificates and keys are a few kilobytes; a chain a few hundred.
constexpr qint64 CertificateLimit = qint64(4) * 1024 * 1024;

bool isBareFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

// The file as text lines (a CR LF, a lone CR or a lone LF ends a line; a
// line end at the very end opens no further line), each line followed by a
// line feed.
QString readLines(const QString &path, bool *ok)
{
    QByteArray bytes;
    *ok = SafeFile::read(path, &bytes, nullptr, CertificateLimit);
    if (!*ok)
        return QString();
    QString text = LanguageTable::decodeFile(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return QString();
    if (!text.endsWith(QLatin1Char('\n')))
        text.append(QLatin1Char('\n'));
    return text;
}
} // namespace

QString Load_Certificate_Text(const Workspace &workspace, const QString &name)
{
    QString text = name;
    if (isBareFileName(name)) {
        const QString folder = workspace.certificatesFolder();
        const QString path = folder + QLatin1Char('/') + name;
        // The text goes into a device file that is uploaded to the gateway:
        // a link to a file outside the project (a private key elsewhere on
        // this computer) is refused, never read.
        const QFileInfo info(path);
        const QString refusal = SafeFile::refusalToRead(path, workspace.Path_Project);
        if (refusal.startsWith(QLatin1String("it ")))
            throw ProjectReadError{QStringLiteral("Certificates/%1 %2").arg(name, refusal.mid(3))};
        if (!refusal.isEmpty())
            throw ProjectReadError{
                QStringLiteral("Certificates/%1 cannot be read: %2").arg(name, refusal)};
        bool ok = false;
        if (info.isFile()) {
            const QString lines = readLines(path, &ok);
            if (ok)
                text = lines;
        }
    }
    text.remove(QLatin1Char('\r'));
    text.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    return text;
}
