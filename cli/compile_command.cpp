// configurator-cli compile: turns a project folder into the device files of
// its bin folder without a display, the same compile as Update Device.
#include "app_context.h"
#include "command_registry.h"
#include "device_compiler.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char *const usageLine = "compile --product N PROJECT_DIR";

// What would be a message box in the window is a line on standard error.
class StderrMessages : public MessageSink
{
public:
    Answer show(Icon icon, Buttons buttons, const QString &text, const QString &) override
    {
        QTextStream err(stderr);
        err << (icon == Icon::Error ? "error: " : "message: ") << text << "\n";
        // Nobody can answer here; a question is declined.
        return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
};

int runCompile(const QStringList &args)
{
    QTextStream err(stderr);
    const CliArgs parsed = CliArgs::parse(args);
    bool typeOk = false;
    const int productType = parsed.option(QStringLiteral("product")).toInt(&typeOk);
    if (!typeOk || parsed.positional.size() != 1) {
        err << "usage: configurator-cli " << usageLine << "\n";
        return 2;
    }
    const QString projectDir = parsed.positional.at(0);
    if (!QFileInfo(projectDir).isDir()) {
        err << "project folder not found: " << projectDir << "\n";
        return 1;
    }

    StderrMessages messages;
    AppContext ctx(productType, messages);
    ctx.workspace.Path_Project = QDir::cleanPath(QFileInfo(projectDir).absoluteFilePath());
    ctx.workspace.Name_Project = QFileInfo(ctx.workspace.Path_Project).fileName();
    ctx.workspace.Set_Files();

    const CompileResult result = Compile_Device_Files(ctx);
    QTextStream out(stdout);
    for (const QString &file : result.written)
        out << QDir::toNativeSeparators(file) << "\n";
    out.flush();
    if (!result.ok) {
        err << "compile failed: " << result.message << "\n";
        return 1;
    }
    return 0;
}

const CliCommand reg("compile", usageLine, runCompile);

} // namespace
