// configurator-cli check: runs every table editor's OK validation on the
// project's saved files, so a project edited by hand or by a script is known
// to be one the editors would accept before it is compiled.
#include "cli_command.h"
#include "cli_support.h"
#include "project_checks.h"

#include <QTextStream>

namespace {

void declare(QCommandLineParser &parser)
{
    CliSupport::addProductOption(parser);
    CliSupport::addProjectFolderArgument(parser);
}

int run(const QCommandLineParser &parser)
{
    ProductIdentity product;
    if (!CliSupport::readProduct(parser, &product))
        return CliSupport::usage(parser, {});
    if (parser.positionalArguments().size() != 1)
        return CliSupport::usage(parser, QStringLiteral("one project folder expected"));
    QString projectDir;
    if (!CliSupport::readProjectFolder(parser.positionalArguments().at(0), &projectDir))
        return CliExit::Failure;

    QTextStream out(stdout);
    int failed = 0;
    for (const ProjectCheck &c : runProjectChecks(product, projectDir)) {
        switch (c.state) {
        case ProjectCheck::NotSaved: out << "-    " << c.name << " (not saved)\n"; break;
        case ProjectCheck::Passed: out << "OK   " << c.name << "\n"; break;
        case ProjectCheck::Refused:
            ++failed;
            out << "FAIL " << c.name << ": " << c.message << "\n";
            break;
        }
    }
    out.flush();
    if (failed > 0)
        return CliSupport::fail(
            QStringLiteral("%1 file(s) would be refused by their editor").arg(failed));
    return CliExit::Success;
}

const CliCommand reg({"check",
                      "Runs every table editor's OK validation on the project's saved files.",
                      declare, run});

} // namespace
