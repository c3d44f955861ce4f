// configurator-cli gsdml-catalog DIR: loads DIR as the PROFINET catalogue
// does and prints its tree as indented lines; entries skipped and files
// that do not decode go to standard error with the reason.
#include "command_registry.h"
#include "gsdml_catalog_folder.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

const char *const usageLine = "gsdml-catalog DIR";

int runGsdmlCatalog(const QStringList &args)
{
    QTextStream err(stderr);
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        err << "usage: configurator-cli " << usageLine << "\n";
        return 2;
    }
    const QString folder = args.first();
    if (!QFileInfo(folder).isDir()) {
        err << "catalog folder not found: " << folder << "\n";
        return 1;
    }
    GsdmlCatalogFolder::Load load = GsdmlCatalogFolder::load(folder);
    for (const GsdmlCatalogFolder::Problem &p : load.problems)
        err << p.fileName << ": " << p.reason << "\n";
    err.flush();
    load.catalog.Show_Catalog();
    const QByteArray out = load.catalog.outline().toUtf8();
    fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

const CliCommand reg("gsdml-catalog", usageLine, runGsdmlCatalog);

} // namespace
