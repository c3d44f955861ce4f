// configurator-cli data-map --product N PROJECT_DIR [--json]: how the rows of
// the project's Modbus, BACnet and MQTT tables share the gateway's internal
// arrays, and the conflicts. Exit 0 without conflicts, 1 with conflicts, 2
// on trouble (as diff(1)), so a plant repository's CI can gate on it.
#include "cli_command.h"
#include "cli_support.h"
#include "data_map_report.h"
#include "product_catalogue.h"

#include <QTextStream>

namespace {

const QString jsonOption = QStringLiteral("json");
constexpr int Conflicts = 1;
constexpr int Trouble = 2;

void declare(QCommandLineParser &parser)
{
    CliSupport::addProductOption(parser);
    CliSupport::addProjectFolderArgument(parser);
    parser.addOption(
        QCommandLineOption(jsonOption, QStringLiteral("One JSON object instead of the text.")));
}

int run(const QCommandLineParser &parser)
{
    ProductIdentity product;
    if (!CliSupport::readProduct(parser, &product))
        return CliSupport::usage(parser, {});
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return CliSupport::usage(parser, QStringLiteral("one project folder expected"));
    if (!DataMapTables::of(product).any()) {
        CliSupport::fail(QStringLiteral("product type %1 has no Modbus, BACnet or MQTT tables")
                             .arg(product.type()));
        return Trouble;
    }
    QString folder;
    if (!CliSupport::readProjectFolder(args.at(0), &folder))
        return Trouble;

    const ProjectDataMap project = loadProjectDataMap(product, folder);
    QTextStream out(stdout);
    if (parser.isSet(jsonOption))
        out << QString::fromUtf8(DataMapReport::json(project, product.type())) << "\n";
    else
        out << DataMapReport::text(project);
    out.flush();
    for (const QString &error : project.errors)
        CliSupport::fail(error);
    if (!project.errors.isEmpty())
        return Trouble;
    return project.map.hasConflicts() ? Conflicts : CliExit::Success;
}

const CliCommand reg({"data-map",
                      "Shows how the project's tables share the internal arrays; exit 1 on "
                      "conflicts.",
                      declare, run});

} // namespace
