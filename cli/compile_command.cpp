// configurator-cli compile: turns a project folder into the device files of
// its bin folder without a display, the same compile as Update Device.
#include "cli_command.h"
#include "cli_support.h"
#include "device_compiler.h"
#include "language_table.h"
#include "message_sink.h"

#include <QDir>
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

    RecordingMessages messages;
    // The parameter checks speak the default language, as a fresh install.
    const LanguageTable language;
    const CompileResult result = Compile_Device_Files({product, projectDir, language, &messages});
    QTextStream out(stdout);
    for (const QString &file : result.written)
        out << QDir::toNativeSeparators(file) << "\n";
    out.flush();
    // What the window would show in message boxes, each once: the final
    // reason usually repeats the box's text with its detail.
    QTextStream err(stderr);
    for (const QString &text : messages.texts())
        if (result.ok || !result.message.contains(text))
            err << "message: " << text << "\n";
    if (!result.ok) {
        err << "compile failed: " << result.message << "\n";
        return CliExit::Failure;
    }
    return CliExit::Success;
}

const CliCommand reg({"compile", "Compiles a project into the device files of its bin folder.",
                      declare, run});

} // namespace
