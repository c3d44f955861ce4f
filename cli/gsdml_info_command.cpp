// configurator-cli gsdml-info FILE [--json]: decodes one GSDML file and
// prints its outline (or one JSON object); exit 1 with the first element
// that failed when it does not decode.
#include "cli_command.h"
#include "cli_support.h"
#include "gsdml_document.h"
#include "gsdml_info.h"

#include <QFileInfo>

#include <cstdio>

namespace {

const QString jsonOption = QStringLiteral("json");

void declare(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(
        jsonOption, QStringLiteral("One JSON object instead of the readable outline.")));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The GSDML file."));
}

int run(const QCommandLineParser &parser)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1 || args.first().isEmpty())
        return CliSupport::usage(parser, QStringLiteral("one GSDML file expected"));
    const QFileInfo info(args.first());
    TGSDML gsdml;
    if (!gsdml.Decode_GSDML(info.absolutePath() + QLatin1Char('/'), info.fileName()))
        return CliSupport::fail(args.first() + QLatin1String(": ") + gsdml.DecodeError());
    const QByteArray out =
        parser.isSet(jsonOption) ? GsdmlInfo::json(gsdml) : GsdmlInfo::outline(gsdml).toUtf8();
    fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return CliExit::Success;
}

const CliCommand reg({"gsdml-info", "Decodes a GSDML file and describes its device.", declare,
                      run});

} // namespace
