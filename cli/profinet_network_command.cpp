// configurator-cli profinet-network PROJECT_DIR [--resave]: loads the
// project's PROFINET network with its GSDML copies and lists the devices;
// --resave writes the file back through the same saver. A device that
// cannot be built (GSDML copy missing or unreadable, access point gone) is
// reported on standard error and the exit code is 1.
#include "cli_command.h"
#include "cli_support.h"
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
    int index = 0;
    for (const auto &device : network.List_PROFINET_Device) {
        if (!device->accessPoint()) {
            fprintf(stderr, "error: device %d (%s): access point \"%s\" not found in %s\n", index,
                    qPrintable(device->FNameOfStation),
                    qPrintable(device->FDeviceNameID.isEmpty() ? device->FDeviceName
                                                               : device->FDeviceNameID),
                    qPrintable(device->FGSDML->FGSDML_FileName));
            failed = true;
        }
        ++index;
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
