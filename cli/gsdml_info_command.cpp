// configurator-cli gsdml-info FILE [--json]: decodes one GSDML file and
// prints its outline (or one JSON object); exit 1 with the first element
// that failed when it does not decode.
#include "command_registry.h"
#include "gsdml_document.h"
#include "gsdml_info.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

const char *const usageLine = "gsdml-info FILE [--json]";

int runGsdmlInfo(const QStringList &args)
{
    QTextStream err(stderr);
    QStringList files;
    bool asJson = false;
    bool unknownOption = false;
    for (const QString &a : args) {
        if (a == QLatin1String("--json"))
            asJson = true;
        else if (a.startsWith(QLatin1String("--")))
            unknownOption = true;
        else
            files << a;
    }
    if (unknownOption || files.size() != 1 || files.first().isEmpty()) {
        err << "usage: configurator-cli " << usageLine << "\n";
        return 2;
    }
    const QFileInfo info(files.first());
    TGSDML gsdml;
    if (!gsdml.Decode_GSDML(info.absolutePath() + QLatin1Char('/'), info.fileName())) {
        err << files.first() << ": " << gsdml.DecodeError() << "\n";
        return 1;
    }
    const QByteArray out = asJson ? GsdmlInfo::json(gsdml) : GsdmlInfo::outline(gsdml).toUtf8();
    fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

const CliCommand reg("gsdml-info", usageLine, runGsdmlInfo);

} // namespace
