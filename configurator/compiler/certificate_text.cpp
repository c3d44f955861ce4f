#include "certificate_text.h"

#include "language_table.h"
#include "workspace.h"

#include <QFile>
#include <QFileInfo>

namespace {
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
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return QString();
    QString text = LanguageTable::decodeFile(file.readAll());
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
        const QString path = workspace.certificatesFolder() + QLatin1Char('/') + name;
        bool ok = false;
        if (QFileInfo(path).isFile()) {
            const QString lines = readLines(path, &ok);
            if (ok)
                text = lines;
        }
    }
    text.remove(QLatin1Char('\r'));
    text.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    return text;
}
