// configurator-cli gsdml-catalog DIR: loads DIR as the PROFINET catalogue
// does and prints its tree as indented lines; entries skipped and files
// that do not decode go to standard error with the reason.
#include "cli_command.h"
#include "cli_support.h"
#include "gsdml_catalog_folder.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

void declare(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("DIR"),
                                 QStringLiteral("The catalogue folder (GSDML*.xml files)."));
}

int run(const QCommandLineParser &parser)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return CliSupport::usage(parser, QStringLiteral("one catalogue folder expected"));
    const QString folder = args.first();
    if (!QFileInfo(folder).isDir())
        return CliSupport::fail(QStringLiteral("catalog folder not found: ") + folder);
    GsdmlCatalogFolder::Load load = GsdmlCatalogFolder::load(folder);
    {
        QTextStream err(stderr);
        for (const GsdmlCatalogFolder::Problem &p : load.problems)
            err << p.fileName << ": " << p.reason << "\n";
    }
    load.catalog.Show_Catalog();
    const QByteArray out = load.catalog.outline().toUtf8();
    fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return CliExit::Success;
}

const CliCommand reg({"gsdml-catalog", "Loads a GSDML catalogue folder and prints its tree.",
                      declare, run});

} // namespace
