// configurator-cli show: one project file as stable text, one row per line,
// read through its editor's loader. Made for git's textconv, so that a
// change to a table shows as the rows that changed instead of one long XML
// line. A file that is no project file of the product is printed as it is.
#include "cli_command.h"
#include "cli_support.h"
#include "language_table.h"
#include "project_diff.h"
#include "project_review.h"
#include "project_tables.h"
#include "safe_file.h"
#include "workspace.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

void declare(QCommandLineParser &parser)
{
    CliSupport::addProductOption(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A project file (\"ParGen.xml\", "
                                                "\"MQTTBroker.xml\", ...); a name ending in one "
                                                "counts, as git's temporary copies have."));
}

// The project file a path is, by the end of its name; the longest match wins
// ("X_MQTT_Set_Topic.xml" is no "Set_Topic.xml").
QString projectFileName(const QString &path, const ProductIdentity &product)
{
    const QString base = QFileInfo(path).fileName();
    QString best;
    for (const QString &name : ProjectReviewBuilder::fileNames(product))
        if ((base == name || base.endsWith(QLatin1Char('_') + name)) && name.size() > best.size())
            best = name;
    return best;
}

void printSection(QTextStream &out, const ReviewSection &section)
{
    out << "[" << section.name << "]\n";
    QHash<QString, int> places;
    for (const ReviewEntity &e : section.entities) {
        const int place = ++places[e.group];
        if (section.name != QLatin1String("profinet-devices")) {
            out << ProjectDiff::entityLine(e, place) << "\n";
            continue;
        }
        // A device holds a field per slot, subslot and parameter: one a line.
        out << e.nameAt(place) << "\n";
        for (const ReviewField &f : e.fields)
            out << "  " << f.name << "=" << ProjectDiff::oneLine(f.value) << "\n";
    }
}

int run(const QCommandLineParser &parser)
{
    ProductIdentity product;
    if (!CliSupport::readProduct(parser, &product))
        return CliSupport::usage(parser, {});
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1 || args.first().isEmpty())
        return CliSupport::usage(parser, QStringLiteral("one file expected"));
    const QFileInfo info(args.first());
    if (!info.isFile())
        return CliSupport::fail(QStringLiteral("file not found: %1").arg(args.first()));
    const QString path = info.absoluteFilePath();
    const QString name = projectFileName(path, product);
    if (name.isEmpty()) {
        QByteArray bytes;
        QString reason;
        if (!SafeFile::read(path, &bytes, &reason))
            return CliSupport::fail(QStringLiteral("%1: %2").arg(path, reason));
        fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        return CliExit::Success;
    }

    const LanguageTable language;
    Workspace workspace;
    workspace.Path_Project = info.absolutePath();
    workspace.Set_Files();
    ProjectReviewBuilder::pointFile(workspace, name, path);
    const ProjectReview review = ProjectReviewBuilder::build(
        workspace, product, language, ProjectTables::of(workspace, product, language), name);
    if (!review.problems.isEmpty()) {
        for (const QString &p : review.problems)
            CliSupport::fail(p);
        return CliExit::Failure;
    }
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    for (const ReviewFile &file : review.files)
        for (const ReviewSection &section : file.sections)
            printSection(out, section);
    return CliExit::Success;
}

const CliCommand reg({"show", "Prints one project file as text, one row per line (git textconv).",
                      declare, run});

} // namespace
