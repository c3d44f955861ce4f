#include <QCoreApplication>
#include <QTextStream>

namespace {
int usage()
{
    QTextStream(stderr) << "usage: configurator-cli <command> [options]\n"
                           "commands:\n"
                           "  compile --product N PROJECT_DIR\n"
                           "  jobs --product N --ip A.B.C.D [--app-dir DIR] PROJECT_DIR\n"
                           "  gsdml --product N PROJECT_DIR OUT_DIR\n";
    return 2;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    return usage();
}
