// configurator-cli diff: what differs between two projects, file by file in
// the editors' words, for reviewing a change before it goes to the gateways;
// --device-files also compiles both and compares what the devices would
// get. Exit codes as diff(1): 0 the same, 1 different, 2 trouble.
#include "cli_command.h"
#include "cli_support.h"
#include "device_files_review.h"
#include "language_table.h"
#include "project_diff.h"
#include "project_review.h"
#include "project_tables.h"
#include "workspace.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int Same = 0;
constexpr int Different = 1;
constexpr int Trouble = 2;

const QString jsonOption = QStringLiteral("json");
const QString deviceFilesOption = QStringLiteral("device-files");

void declare(QCommandLineParser &parser)
{
    CliSupport::addProductOption(parser);
    parser.addOption({jsonOption, QStringLiteral("One JSON object per difference, one a line.")});
    parser.addOption({deviceFilesOption,
                      QStringLiteral("Also compile both projects (into temporary folders) and "
                                     "compare the device files.")});
    parser.addPositionalArgument(QStringLiteral("PROJECT_A"),
                                 QStringLiteral("The project before."));
    parser.addPositionalArgument(QStringLiteral("PROJECT_B"), QStringLiteral("The project after."));
}

// Set_Files derives the table file paths from Path_Project, so the path has to be set before it is
// called.
ProjectReview review(const QString &folder, const ProductIdentity &product,
                     const LanguageTable &language)
{
    Workspace workspace;
    workspace.Path_Project = folder;
    workspace.Set_Files();
    return ProjectReviewBuilder::build(workspace, product, language,
                                       ProjectTables::of(workspace, product, language));
}

bool deviceFiles(const QString &a, const QString &b, const ProductIdentity &product,
                 const LanguageTable &language, QVector<ReviewDifference> *out)
{
    // The note still returns true, so the table comparison goes on and the exit code depends on it
    // alone.
    if (!product.compiles()) {
        QTextStream(stderr) << "note: product type " << product.type() << " has no device files\n";
        return true;
    }
    // Both folders and the files compiled into them are removed when this function returns, once
    // the comparison is done.
    QTemporaryDir dirA, dirB;
    if (!dirA.isValid() || !dirB.isValid()) {
        CliSupport::fail(QStringLiteral("cannot create a temporary folder"));
        return false;
    }
    QVector<ReviewFile> filesA, filesB;
    QString error;
    // If A fails, B is not compiled; error holds the message of whichever compile failed.
    if (!DeviceFilesReview::compile(a, product, language, dirA.path(), &filesA, &error)
        || !DeviceFilesReview::compile(b, product, language, dirB.path(), &filesB, &error)) {
        CliSupport::fail(error);
        return false;
    }
    // Reviews that hold only file lists make ProjectDiff compare nothing but the device files;
    // their differences are appended after the table differences.
    ProjectReview before, after;
    before.files = filesA;
    after.files = filesB;
    *out += ProjectDiff::compare(before, after);
    return true;
}

// Text mode prints a file name each time it changes from the previous difference, so one file's
// differences get a single heading only when they are adjacent.
void print(const QVector<ReviewDifference> &differences, bool json)
{
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    QString file;
    for (const ReviewDifference &d : differences) {
        if (json) {
            out << QString::fromUtf8(d.json()) << "\n";
            continue;
        }
        if (d.file != file) {
            file = d.file;
            out << file << "\n";
        }
        out << "  " << d.text() << "\n";
    }
}

int run(const QCommandLineParser &parser)
{
    ProductIdentity product;
    if (!CliSupport::readProduct(parser, &product))
        return CliSupport::usage(parser, {});
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return CliSupport::usage(parser, QStringLiteral("two project folders expected"));
    QString a, b;
    if (!CliSupport::readProjectFolder(args.at(0), &a)
        || !CliSupport::readProjectFolder(args.at(1), &b))
        return Trouble;

    // The texts of a fresh install, so that two machines print the same.
    const LanguageTable language;
    const ProjectReview before = review(a, product, language);
    const ProjectReview after = review(b, product, language);
    QTextStream err(stderr);
    // Notes from both projects go to stderr and do not change the exit code.
    for (const QString &note : before.notes + after.notes)
        err << "note: " << note << "\n";
    const QStringList problems = before.problems + after.problems;
    // Problems in either project end the run with Trouble before any comparison, with each problem
    // tagged by its folder.
    if (!problems.isEmpty()) {
        // Half a comparison would pass for "no difference" where it matters.
        for (const QString &p : before.problems)
            err << "error: " << a << ": " << p << "\n";
        for (const QString &p : after.problems)
            err << "error: " << b << ": " << p << "\n";
        return Trouble;
    }
    // Flushing here puts the notes on the terminal before any difference reaches stdout.
    err.flush();
    QVector<ReviewDifference> differences = ProjectDiff::compare(before, after);
    if (parser.isSet(deviceFilesOption) && !deviceFiles(a, b, product, language, &differences))
        return Trouble;
    print(differences, parser.isSet(jsonOption));
    // Device-file differences count here too, so a project that differs only in compiled output
    // exits 1.
    return differences.isEmpty() ? Same : Different;
}

const CliCommand reg({"diff",
                      "Shows what differs between two projects (exit 0 same, 1 different, 2 "
                      "trouble).",
                      declare, run});

} // namespace
