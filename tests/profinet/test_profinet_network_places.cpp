// The PROFINET network file and its GSDML copies: every device stays at its
// place through a load and a save (also one that cannot be built), one GSDML
// file is decoded once however many devices use it, and copies are read only
// from inside the project.
#include "gsdml_test_document.h"
#include "profinet_network.h"
#include "profinet_network_outline.h"
#include "profinet_test_project.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace ProfinetTestProject;

namespace {

struct Project {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("project")); }
    QString file() const { return path() + QStringLiteral("/PROFINET_Master_Network.xml"); }
    QString gsdml() const { return ProfinetGsdmlFolder::folder(path()); }
};

QByteArray deviceXml(const QString &station, const QString &file,
                     const QString &nameId = QStringLiteral("T_ID_DAP_V2"))
{
    return QStringLiteral(R"(<Device GSDML_FileName="%1" NameOfStation="%2" DeviceName="RT" )"
                          R"(DeviceNameID="%3" DeviceCategoryRef="" IPAddress="127.0.0.5" )"
                          R"(NewSessionSPI="0" ResetDataOnFail="1"/>)")
        .arg(file, station, nameId)
        .toUtf8();
}

QByteArray networkFile(const QByteArray &devices)
{
    return "<PROFINET_Master_Network><Network>" + devices
           + "</Network></PROFINET_Master_Network><!--SW_VERSION = 1.000-->";
}

// The names of station in the file's order.
QStringList stations(const QByteArray &file)
{
    QStringList out;
    static const QRegularExpression name(QStringLiteral("NameOfStation=\"([^\"]*)\""));
    auto it = name.globalMatch(QString::fromUtf8(file));
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

// A valid GSDML document of about `megabytes` MB: one access point and a
// long text list, the bulk of a large vendor file.
QByteArray largeGsdml(int megabytes)
{
    GsdmlTestDocument doc;
    const int texts = megabytes * 1024 * 1024 / 100;
    doc.texts.reserve(texts * 100);
    for (int i = 0; i < texts; ++i)
        doc.texts += QStringLiteral(R"(<Text TextId="T_PAD_%1" Value="%2"/>)")
                         .arg(i)
                         .arg(QString(60, QLatin1Char('x')));
    return doc.bytes();
}

} // namespace

class TestProfinetNetworkPlaces : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_project = std::make_unique<Project>();
        QVERIFY(QDir().mkpath(m_project->path()));
        QVERIFY(addCopy(m_project->path(), QString::fromLatin1(desoutter)));
    }

    // [drive, tool-1] with the drive's copy missing stays [drive, tool-1];
    // when the copy comes back the drive is device 0 again.
    void resaveKeepsEveryDevicesPlace_data()
    {
        QTest::addColumn<QStringList>("missing"); // stations whose copy is missing
        QTest::newRow("first") << QStringList{"drive"};
        QTest::newRow("middle") << QStringList{"tool-1"};
        QTest::newRow("last") << QStringList{"tool-2"};
        QTest::newRow("two apart") << QStringList{"drive", "tool-2"};
        QTest::newRow("all") << QStringList{"drive", "tool-1", "tool-2"};
        QTest::newRow("none") << QStringList{};
    }
    void resaveKeepsEveryDevicesPlace()
    {
        QFETCH(QStringList, missing);
        const Project &p = *m_project;
        const QStringList order{"drive", "tool-1", "tool-2"};
        QByteArray devices;
        for (const QString &station : order)
            devices +=
                deviceXml(station, missing.contains(station) ? QStringLiteral("GSDML-gone.xml")
                                                             : QString::fromLatin1(desoutter));
        QVERIFY(TestSupport::writeAll(p.file(), networkFile(devices)));

        TPROFINET_Network n;
        const auto loaded = n.load(p.file(), p.gsdml());
        QVERIFY(loaded.ok);
        QCOMPARE(loaded.problems.size(), missing.size());
        QString error;
        QVERIFY2(n.save(p.file(), &error), qPrintable(error));
        const QByteArray saved = TestSupport::readAll(p.file());
        QCOMPARE(stations(saved), order);
        for (const QString &station : missing) // kept byte for byte
            QVERIFY(saved.contains(deviceXml(station, QStringLiteral("GSDML-gone.xml"))));

        // The copy comes back: every device is built, at its own place.
        QVERIFY(QFile::copy(sample(QString::fromLatin1(desoutter)),
                            p.gsdml() + QStringLiteral("/GSDML-gone.xml")));
        TPROFINET_Network back;
        QVERIFY(back.load(p.file(), p.gsdml()).problems.isEmpty());
        QCOMPARE(back.List_PROFINET_Device.size(), size_t(3));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(back.List_PROFINET_Device[size_t(i)]->FNameOfStation, order[i]);
    }

    // A file that lost the device's access point (a newer version): the
    // device is kept as written, its slot choices included, at its place.
    void deviceWithoutItsAccessPointIsKept()
    {
        const Project &p = *m_project;
        const QString good = QString::fromLatin1(desoutter);
        QByteArray gone = deviceXml("gone", good, QStringLiteral("T_GONE"));
        gone.replace("/>", R"(><Slots><Slot Module_ID="M1" SlotNumber="1"/></Slots></Device>)");
        QVERIFY(TestSupport::writeAll(
            p.file(), networkFile(deviceXml("a", good) + gone + deviceXml("b", good))));
        TPROFINET_Network n;
        const auto loaded = n.load(p.file(), p.gsdml());
        QCOMPARE(loaded.problems.size(), 1);
        QVERIFY2(loaded.problems[0].contains(R"(access point "T_GONE" not found)"),
                 qPrintable(loaded.problems[0]));
        QCOMPARE(n.List_PROFINET_Device.size(), size_t(2));
        const QByteArray saved = n.serialise();
        QCOMPARE(stations(saved), (QStringList{"a", "gone", "b"}));
        QVERIFY2(saved.contains(gone), saved.constData());
    }

    // The dialog deletes a built device: the kept ones keep their order
    // among the others.
    void deletingABuiltDeviceKeepsTheOrder_data()
    {
        QTest::addColumn<int>("removed"); // index among the built devices
        QTest::addColumn<QStringList>("after");
        QTest::newRow("before the kept one") << 0 << QStringList{"kept", "b", "c"};
        QTest::newRow("after the kept one") << 1 << QStringList{"a", "kept", "c"};
        QTest::newRow("the last") << 2 << QStringList{"a", "kept", "b"};
        QTest::newRow("none") << 3 << QStringList{"a", "kept", "b", "c"};
    }
    void deletingABuiltDeviceKeepsTheOrder()
    {
        QFETCH(int, removed);
        QFETCH(QStringList, after);
        const Project &p = *m_project;
        const QString good = QString::fromLatin1(desoutter);
        QVERIFY(TestSupport::writeAll(
            p.file(), networkFile(deviceXml("a", good) + deviceXml("kept", "GSDML-gone.xml")
                                  + deviceXml("b", good) + deviceXml("c", good))));
        TPROFINET_Network n;
        QCOMPARE(n.load(p.file(), p.gsdml()).problems.size(), 1);
        n.removeDevice(size_t(removed));
        QCOMPARE(stations(n.serialise()), after);
        QCOMPARE(n.deviceCount(), int(after.size()));
    }

    // Devices are numbered by their place in the file in the listing too.
    void outlineNumbersByPlace()
    {
        const Project &p = *m_project;
        QVERIFY(TestSupport::writeAll(
            p.file(), networkFile(deviceXml("drive", "GSDML-gone.xml")
                                  + deviceXml("tool-1", QString::fromLatin1(desoutter)))));
        TPROFINET_Network n;
        n.load(p.file(), p.gsdml());
        const QString outline = ProfinetNetworkOutline::network(n);
        QVERIFY2(outline.startsWith(QStringLiteral("Device 1: tool-1\n")),
                 qPrintable(outline.left(200)));
    }

    // Ten devices on one large file: one decode, shared by all. Loading ten
    // therefore costs about what loading one does, not ten times as much.
    void oneFileIsDecodedOncePerLoad()
    {
        const Project &p = *m_project;
        const QString name = QStringLiteral("GSDML-V2.4-Large-20240101.xml");
        QVERIFY(TestSupport::writeAll(p.gsdml() + QLatin1Char('/') + name, largeGsdml(4)));
        const auto timeLoad = [&](int devices, TPROFINET_Network &n) {
            QByteArray list;
            for (int i = 0; i < devices; ++i)
                list += deviceXml(QStringLiteral("dev-%1").arg(i), name, QStringLiteral("T_DAP"));
            if (!TestSupport::writeAll(p.file(), networkFile(list)))
                return qint64(-1);
            QElapsedTimer t;
            t.start();
            const auto loaded = n.load(p.file(), p.gsdml());
            const qint64 ms = t.elapsed();
            return loaded.ok && loaded.problems.isEmpty() ? ms : qint64(-1);
        };
        TPROFINET_Network one;
        const qint64 oneMs = timeLoad(1, one);
        QVERIFY(oneMs >= 0);
        TPROFINET_Network ten;
        const qint64 tenMs = timeLoad(10, ten);
        QVERIFY(tenMs >= 0);
        QCOMPARE(ten.List_PROFINET_Device.size(), size_t(10));
        const TGSDML *shared = ten.List_PROFINET_Device[0]->FGSDML.get();
        QVERIFY(shared);
        for (const auto &d : ten.List_PROFINET_Device) {
            QCOMPARE(d->FGSDML.get(), shared);
            QVERIFY(d->accessPoint());
        }
        // Held by the ten devices only: nothing else keeps a decoded copy.
        QCOMPARE(ten.List_PROFINET_Device[0]->FGSDML.use_count(), 10L);
        qInfo("4 MB GSDML: 1 device %lld ms, 10 devices %lld ms", oneMs, tenMs);
        // Ten decodes would take about ten times one; the margin is for a
        // busy machine.
        QVERIFY2(tenMs < 4 * oneMs + 500,
                 qPrintable(QStringLiteral("%1 ms for ten, %2 ms for one").arg(tenMs).arg(oneMs)));
    }

    // The GSDML folder and its copies are read only inside the project; the
    // reason says so instead of "no such file".
    void copiesAreReadOnlyInsideTheProject_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("GSDML folder linked out")
            << "folder"
            << "the GSDML folder cannot be read: it is a link to a folder outside the project";
        QTest::newRow("copy linked out") << "file"
                                         << "it is a link to a file outside the project";
        QTest::newRow("copy linked inside") << "inside"
                                            << "";
        QTest::newRow("copy is a FIFO") << "fifo"
                                        << "not a regular file";
    }
    void copiesAreReadOnlyInsideTheProject()
    {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        const Project &p = *m_project;
        const QString name = QString::fromLatin1(desoutter);
        const QString outside = p.dir.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(QFile::copy(sample(name), outside + QLatin1Char('/') + name));
        const QString copy = p.gsdml() + QLatin1Char('/') + name;
        QVERIFY(QFile::remove(copy));
        if (setup == QLatin1String("folder")) {
            QVERIFY(QDir(p.gsdml()).removeRecursively());
            QVERIFY(QFile::link(outside, p.gsdml()));
        } else if (setup == QLatin1String("file")) {
            QVERIFY(QFile::link(outside + QLatin1Char('/') + name, copy));
        } else if (setup == QLatin1String("inside")) {
            QVERIFY(QFile::copy(sample(name), p.path() + QStringLiteral("/kept.xml")));
            QVERIFY(QFile::link(QStringLiteral("../kept.xml"), copy));
        } else {
            QCOMPARE(mkfifo(QFile::encodeName(copy).constData(), 0600), 0);
        }
        QVERIFY(TestSupport::writeAll(p.file(), networkFile(deviceXml("rt", name))));
        TPROFINET_Network n;
        const auto loaded = n.load(p.file(), p.gsdml());
        QVERIFY(loaded.ok);
        if (reason.isEmpty()) {
            QVERIFY2(loaded.problems.isEmpty(), qPrintable(loaded.problems.join('\n')));
            QCOMPARE(n.List_PROFINET_Device.size(), size_t(1));
            return;
        }
        QCOMPARE(loaded.problems.size(), 1);
        QVERIFY2(loaded.problems[0].contains("(" + reason + ")"), qPrintable(loaded.problems[0]));
        QCOMPARE(n.keptDevices.size(), size_t(1));
    }

private:
    std::unique_ptr<Project> m_project;
};

QTEST_GUILESS_MAIN(TestProfinetNetworkPlaces)
#include "test_profinet_network_places.moc"
