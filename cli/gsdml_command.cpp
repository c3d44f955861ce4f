// configurator-cli gsdml: writes the converter's own GSDML file of a project
// without a display, under the name the dialog gives with no user part.
#include "command_registry.h"
#include "converter_gsdml_file_name.h"
#include "converter_gsdml_writer.h"
#include "workspace.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char *const usageLine = "gsdml --product N PROJECT_DIR OUT_DIR";

int runGsdml(const QStringList &args)
{
    QTextStream err(stderr);
    const CliArgs parsed = CliArgs::parse(args);
    bool typeOk = false;
    const int productType = parsed.option(QStringLiteral("product")).toInt(&typeOk);
    if (!typeOk || parsed.positional.size() != 2) {
        err << "usage: configurator-cli " << usageLine << "\n";
        return 2;
    }
    const QString projectDir = parsed.positional.at(0);
    const QString outDir = parsed.positional.at(1);
    if (!QFileInfo(projectDir).isDir()) {
        err << "project folder not found: " << projectDir << "\n";
        return 1;
    }
    if (!QDir().mkpath(outDir)) {
        err << "cannot create output folder: " << outDir << "\n";
        return 1;
    }

    Workspace workspace;
    workspace.Path_Project = QFileInfo(projectDir).absoluteFilePath();
    workspace.Set_Files();

    const QString name =
        ConverterGsdmlFileName::build(ConverterGsdmlFileName::fixedPart(productType), QString(),
                                      ConverterGsdmlFileName::datePart(QDate::currentDate()));
    const QString path = QDir(outDir).filePath(name);
    QString error;
    if (!ConverterGsdmlWriter::write(path, productType, workspace.File_ParGen, &error)) {
        err << error << "\n";
        return 1;
    }
    QTextStream(stdout) << QDir::cleanPath(QFileInfo(path).absoluteFilePath()) << "\n";
    return 0;
}

const CliCommand reg("gsdml", usageLine, runGsdml);

} // namespace
