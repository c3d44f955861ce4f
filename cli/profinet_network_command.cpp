// configurator-cli profinet-network PROJECT_DIR [--resave]: loads the
// project's PROFINET network with its GSDML copies and lists the devices;
// --resave writes the file back through the same saver. A device that
// cannot be built (GSDML copy missing or unreadable, access point gone) is
// reported on standard error and the exit code is 1.
#include "cli_command.h"
#include "cli_support.h"
#include "message_text.h"
#include "profinet_gsdml_folder.h"
#include "profinet_network.h"
#include "profinet_network_outline.h"
#include "workspace.h"

#include <cstdio>

namespace {

const QString resaveOption = QStringLiteral("resave");

void declare(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(
        resaveOption, QStringLiteral("Writes the network file back after loading it.")));
    CliSupport::addProjectFolderArgument(parser);
}

int run(const QCommandLineParser &parser)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1 || args.first().isEmpty())
        return CliSupport::usage(parser, QStringLiteral("one project folder expected"));
    Workspace workspace;
    if (!CliSupport::readProjectFolder(args.first(), &workspace.Path_Project))
        return CliExit::Usage;
    workspace.Set_Files();
    TPROFINET_Network network;
    const TPROFINET_Network::LoadResult loaded =
        network.load(workspace.File_PROFINET_Master_Network,
                     ProfinetGsdmlFolder::folder(workspace.Path_Project));
    if (!loaded.ok)
        return CliSupport::fail(loaded.error);
    bool failed = false;
    for (const QString &problem : loaded.problems) {
        fprintf(stderr, "error: %s\n", qPrintable(problem));
        failed = true;
    }
    // Devices are numbered by their place in the file, kept ones included.
    const std::vector<TPROFINET_Network::Place> order = network.order();
    for (size_t index = 0; index < order.size(); ++index) {
        if (order[index].kept)
            continue;
        const TPROFINET_Device &device = *network.List_PROFINET_Device[order[index].index];
        if (!device.accessPoint()) {
            using MessageText::quoted;
            fprintf(stderr, "error: device %d (%s): access point \"%s\" not found in %s\n",
                    int(index), qPrintable(quoted(device.FNameOfStation)),
                    qPrintable(quoted(device.FDeviceNameID.isEmpty() ? device.FDeviceName
                                                                     : device.FDeviceNameID)),
                    qPrintable(quoted(device.FGSDML->FGSDML_FileName)));
            failed = true;
        }
    }
    const QByteArray out = ProfinetNetworkOutline::network(network).toUtf8();
    fwrite(out.constData(), 1, size_t(out.size()), stdout);
    if (parser.isSet(resaveOption)) {
        QString error;
        if (!network.save(workspace.File_PROFINET_Master_Network, &error))
            return CliSupport::fail(error);
    }
    return failed ? CliExit::Failure : CliExit::Success;
}

const CliCommand reg({"profinet-network",
                      "Lists the PROFINET network of a project; --resave writes it back.", declare,
                      run});

} // namespace
