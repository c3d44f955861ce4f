// Timing of the largest real vendor file this machine has (the Leuze
// BCL348i description): decoding and building its device, preparing the
// module grid, and loading a network of ten such devices. xmllint reading
// the same file in the same run is the reference. Skipped when the shared
// sample folder is absent.
#include "gsdml_samples.h"
#include "profinet_modules_def.h"
#include "profinet_network.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The one file timed, also written as the GSDML_FileName of every device in the generated network.
const QString leuze = QStringLiteral("GSDML-V2.41-LEUZE-BCL348i-20211213.xml");
// Build and grid times are summed over this many rounds and reported as the mean per round.
constexpr int Rounds = 5;
} // namespace

class TestProfinetBenchmark : public QObject
{
    Q_OBJECT
private slots:
    void largestLeuze()
    {
        const QString folder = gsdmlSamplesFolder();
        // The folder may exist without this particular file, so both are checked before anything
        // is timed.
        if (folder.isEmpty() || !QFileInfo::exists(folder + QLatin1Char('/') + leuze))
            QSKIP("no shared GSDML samples on this machine");

        QElapsedTimer t;
        qint64 build = 0;
        qint64 grid = 0;
        int rows = 0;
        // restart returns the time since start and begins timing anew. So build covers decoding
        // through ReadInfoFromGSDML, and grid covers Prepare_Temp_Data through
        // Compile_Def_Val_Table. rows keeps the grid size from the last round.
        for (int i = 0; i < Rounds; ++i) {
            t.start();
            auto gsdml = std::make_unique<TGSDML>();
            QVERIFY(gsdml->Decode_GSDML(folder + QLatin1Char('/'), leuze));
            TPROFINET_Device d;
            d.FDeviceNameID = QStringLiteral("BCL348i");
            // The decoded document is moved into the device, which then reads its information from
            // it.
            d.SetGSDML(std::move(gsdml));
            QVERIFY(d.ReadInfoFromGSDML());
            build += t.restart();
            ProfinetModulesDef def;
            def.Prepare_Temp_Data(d);
            ProfinetModuleGrid table(def);
            table.Compile_Def_Val_Table();
            rows = table.recordCount();
            grid += t.elapsed();
        }

        // load takes the network file and a GSDML folder, so the sample is copied into a GSDML
        // subfolder of a temporary directory. That directory is removed when the test ends.
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("GSDML"))));
        QVERIFY(QFile::copy(folder + QLatin1Char('/') + leuze,
                            dir.filePath(QStringLiteral("GSDML/")) + leuze));
        // Ten Device elements all name the same description file, so the load time covers ten
        // devices built from one file.
        QByteArray file = "<PROFINET_Master_Network><Network>";
        for (int i = 0; i < 10; ++i)
            file += QStringLiteral(R"(<Device GSDML_FileName="%1" DeviceNameID="BCL348i"/>)")
                        .arg(leuze)
                        .toUtf8();
        file += "</Network></PROFINET_Master_Network>";
        const QString path = dir.filePath(QStringLiteral("PROFINET_Master_Network.xml"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        TPROFINET_Network network;
        // Loading is timed once rather than per round, and is reported as a total.
        t.start();
        const auto loaded = network.load(path, dir.filePath(QStringLiteral("GSDML")));
        const qint64 load = t.elapsed();
        QVERIFY(loaded.ok);
        QCOMPARE(network.List_PROFINET_Device.size(), size_t(10));

        // Stays -1 when xmllint is not installed, and the report prints that value as it is.
        qint64 xmllint = -1;
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        if (!tool.isEmpty()) {
            t.start();
            for (int i = 0; i < Rounds; ++i) {
                QProcess p;
                p.start(tool, {QStringLiteral("--noout"), folder + QLatin1Char('/') + leuze});
                // Each run gets up to a minute. Only finishing is checked, not xmllint's exit
                // code.
                QVERIFY(p.waitForFinished(60000));
            }
            xmllint = t.elapsed() / Rounds;
        }
        qInfo("Leuze BCL348i (%d grid rows): build %lld ms, module grid %lld ms per round; "
              "network of 10 devices loaded in %lld ms; xmllint --noout %lld ms",
              rows, build / Rounds, grid / Rounds, load, xmllint);
        // Generous bounds: the sanitizer build on a shared machine.
        QVERIFY(build / Rounds < 20000);
        // Only build and load are bounded. The grid and xmllint times are reported but never fail
        // the test.
        QVERIFY(load < 120000);
    }
};

QTEST_GUILESS_MAIN(TestProfinetBenchmark)
#include "test_profinet_benchmark.moc"
