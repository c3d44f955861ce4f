// configurator-cli table-export / table-import: one table of a project as a
// CSV file, for signal lists kept in spreadsheets. Import runs the editor's
// own OK validation on the result and writes the project file atomically
// through the editor's saver, so `check` and `compile` accept it; a refused
// file changes nothing.
#include "cli_command.h"
#include "cli_support.h"
#include "language_table.h"
#include "message_text.h"
#include "project_tables.h"
#include "safe_file.h"
#include "workspace.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

// Declares the positional arguments in the order target reads them: project folder, table, then
// file. Export returns before --append and --dry-run are added, so for table-export those options
// are unknown and parsing them fails.
void declare(QCommandLineParser &parser, bool import)
{
    CliSupport::addProductOption(parser);
    CliSupport::addProjectFolderArgument(parser);
    // The help lists the names of every product's tables, because the product is not known while
    // options are declared.
    parser.addPositionalArgument(
        QStringLiteral("TABLE"),
        QStringLiteral("The table, one of: %1 (those of the product's editors).")
            .arg(ProjectTables::allNames().join(QLatin1String(", "))));
    if (!import) {
        parser.addPositionalArgument(QStringLiteral("OUT.csv"),
                                     QStringLiteral("The CSV file to write (replaced)."));
        return;
    }
    parser.addPositionalArgument(QStringLiteral("IN.csv"),
                                 QStringLiteral("The CSV file to read (\";\" or \",\", UTF-8 or "
                                                "Windows-1252)."));
    parser.addOption({QStringLiteral("append"),
                      QStringLiteral("Append the file's rows after the table's rows instead of "
                                     "replacing them.")});
    parser.addOption({QStringLiteral("dry-run"),
                      QStringLiteral("Validate and show what would change; write nothing.")});
}

// The table named on the command line, or an exit code.
struct Target {
    CsvTableHandle table;
    QString file;
    // Stays -1 while the target is usable. Any value of 0 or above is the exit code to return at
    // once, which is what the callers' exit >= 0 test relies on.
    int exit = -1;
};

// Validates in a fixed order: product, argument count, table name, project folder, then whether
// this product has the table. The caller's workspace is filled in place, and the handles are made
// from it.
Target target(const QCommandLineParser &parser, const LanguageTable &language, Workspace &workspace)
{
    Target t;
    ProductIdentity product;
    if (!CliSupport::readProduct(parser, &product)) {
        t.exit = CliSupport::usage(parser, {});
        return t;
    }
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3) {
        t.exit = CliSupport::usage(parser,
                                   QStringLiteral("a project folder, a table and a file expected"));
        return t;
    }
    const QString name = args.at(1);
    // A name unknown to every product is a usage error. A name that exists but not for this
    // product is caught further down as a plain failure, so the two cases get different exit
    // codes.
    if (!ProjectTables::allNames().contains(name)) {
        t.exit = CliSupport::usage(
            parser, QStringLiteral("unknown table: %1").arg(MessageText::quoted(name)));
        return t;
    }
    if (!CliSupport::readProjectFolder(args.at(0), &workspace.Path_Project)) {
        t.exit = CliExit::Failure;
        return t;
    }
    workspace.Set_Files();
    // Should several handles share the name, the last one wins.
    for (const CsvTableHandle &h : ProjectTables::of(workspace, product, language))
        if (h.name == name)
            t.table = h;
    // An empty exportCsv means no handle matched, because t.table is left default-constructed when
    // the loop finds nothing.
    if (!t.table.exportCsv) {
        t.exit = CliSupport::fail(
            QStringLiteral("product type %1 has no table %2").arg(product.type()).arg(name));
        return t;
    }
    t.file = QFileInfo(args.at(2)).absoluteFilePath();
    return t;
}

int runExport(const QCommandLineParser &parser)
{
    const LanguageTable language;
    Workspace workspace;
    const Target t = target(parser, language, workspace);
    if (t.exit >= 0)
        return t.exit;
    QString error;
    // Errors come back through error, not through the result, so an empty CSV with no error is
    // still written.
    const QByteArray csv = t.table.exportCsv(&error);
    if (!error.isEmpty())
        return CliSupport::fail(error);
    if (!SafeFile::write(t.file, csv, &error))
        return CliSupport::fail(QStringLiteral("%1: %2").arg(t.file, error));
    QTextStream(stdout) << t.file << "\n";
    return CliExit::Success;
}

int runImport(const QCommandLineParser &parser)
{
    const LanguageTable language;
    Workspace workspace;
    const Target t = target(parser, language, workspace);
    if (t.exit >= 0)
        return t.exit;
    // The CSV is read before any project file is touched, so an unreadable or malformed file stops
    // the import with the project unchanged.
    const CsvText::ReadResult file = CsvText::readFile(t.file);
    if (!file.error.isEmpty())
        return CliSupport::fail(file.error);
    const CsvImportMode mode =
        parser.isSet(QStringLiteral("append")) ? CsvImportMode::Append : CsvImportMode::Replace;
    // With --dry-run, apply is false: importCsv still validates and the outcome's preview is
    // printed, but the project file is not written.
    const bool apply = !parser.isSet(QStringLiteral("dry-run"));
    const CsvImportOutcome out = t.table.importCsv(file.table, mode, apply);
    // A refused import returns before anything reaches stdout, and its message states that nothing
    // changed.
    if (!out.ok())
        return CliSupport::fail(
            QStringLiteral("%1 refused, nothing changed: %2").arg(t.file, out.error));
    QTextStream(stdout) << out.preview(t.table.title) << "\n";
    return CliExit::Success;
}

// Both commands share declare, told apart by the flag. Export and import each build their own
// Target from the same arguments.
const CliCommand exportReg({"table-export", "Writes one table of the project as a CSV file.",
                            [](QCommandLineParser &p) { declare(p, false); }, runExport});
const CliCommand importReg({"table-import",
                            "Reads one table of the project from a CSV file, with its editor's "
                            "validation.",
                            [](QCommandLineParser &p) { declare(p, true); }, runImport});

} // namespace
