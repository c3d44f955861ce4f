// "PROFINET_Master_Network.xml": the round trip with real vendor files, the
// user's choices coming back, devices whose GSDML copy is missing kept as
// they were, checked indices and hostile files.
#include "profinet_network.h"
#include "profinet_network_outline.h"
#include "profinet_test_project.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProfinetTestProject;

namespace {

// Owns a temporary directory that serves as the project folder. file() is the network file inside
// it, and gsdml() is the folder ProfinetGsdmlFolder::folder derives for the GSDML copies. The
// directory and its contents are removed when the Project goes out of scope, so each test starts
// from an empty project.
struct Project {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString file() const { return dir.path() + QStringLiteral("/PROFINET_Master_Network.xml"); }
    QString gsdml() const { return ProfinetGsdmlFolder::folder(dir.path()); }
};

// The RETA device with module 3 in slot 1 and some values; the Bosch device
// as built; the DESOUTTER device with its second access point.
void fillNetwork(Project &p, TPROFINET_Network &n)
{
    // device() below is given p.gsdml(), so all three copies must already be in the project's
    // GSDML folder before any device is built.
    QVERIFY(addCopy(p.path(), QString::fromLatin1(reta)));
    QVERIFY(addCopy(p.path(), QString::fromLatin1(bosch)));
    QVERIFY(addCopy(p.path(), QString::fromLatin1(desoutter)));
    auto r = device(p.gsdml(), QString::fromLatin1(reta), QStringLiteral("T_ID_RETA_DAP_PRT_V2"));
    QVERIFY(r);
    r->FIPAddress = QStringLiteral("127.0.0.21");
    r->FNameOfStation = QStringLiteral("drive-1");
    r->FNewSessionSPI = true;
    // SelectUpdateTime returns whether the index was accepted. roundTrip later reads back
    // FUpdateTime 12 together with FSendClock 64, so choosing the index also sets the send clock.
    QVERIFY(r->SelectUpdateTime(12));
    r->FAnswerTime = 7;
    // selectCandidate(2) picks the third entry of the slot's module list. The dialog test confirms
    // that Selected_Module then equals ModulesList.at(2).
    TPROFINET_Slot &one = r->SlotList[1];
    one.selectCandidate(2); // ID_DAP_3_MODULE
    // Subslot 1 belongs to the module just chosen, so it must be taken after selectCandidate;
    // before that, the slot holds a different subslot list.
    TPROFINET_Subslot &tgm = one.SubSlotList[1];
    tgm.FStatus = true;
    // The mnemonic holds <, & and a double quote, so the round trip also checks that attribute
    // text is escaped on save and restored on load.
    tgm.FMnemonic = QStringLiteral("telegram <1> & \"more\"");
    tgm.FStartAddIn = 12;
    // Parameter 1 is deliberately left unset so that roundTrip can check that an untouched value
    // reads back as an empty string.
    tgm.ParametersList[0].Parameters_List[0].FValue = QStringLiteral("2");
    tgm.ParametersList[0].Parameters_List[2].FValue = QStringLiteral("4660");
    tgm.ParametersList[0].Parameters_List[2].FMnemonic = QStringLiteral("control word");
    n.List_PROFINET_Device.push_back(std::move(r));
    auto b = device(p.gsdml(), QString::fromLatin1(bosch), QStringLiteral("T_DAP_IndraDrive"));
    QVERIFY(b);
    // selectCandidate(-1) leaves slot 3 of device 1 with no module. After reload it must come back
    // as nullptr rather than the GSDML's default module.
    b->SlotList[3].selectCandidate(-1);
    n.List_PROFINET_Device.push_back(std::move(b));
    // The third device is left exactly as built, so its GSDML-given name of station ("CVI-1P-EXT")
    // is what roundTrip expects after reload.
    auto d = device(p.gsdml(), QString::fromLatin1(desoutter), QStringLiteral("T_ID_DAP_V2"));
    QVERIFY(d);
    n.List_PROFINET_Device.push_back(std::move(d));
}

// Builds one self-closing Device element with fixed attributes. %1 is the GSDML file name and %2
// is raw attribute text inserted verbatim, so callers must pass well-formed attributes. With no
// extra text the element ends in " />".
QByteArray deviceElement(const QString &file, const QString &extra = QString())
{
    return QStringLiteral(
               R"(<Device GSDML_FileName="%1" NameOfStation="rt" DeviceName="RT" DeviceNameID="T_ID_DAP_V2" DeviceCategoryRef="" IPAddress="127.0.0.5" NewSessionSPI="0" ResetDataOnFail="1" %2/>)")
        .arg(file, extra)
        .toUtf8();
}

// Wraps device elements in the root and Network elements. It appends the same version comment that
// writtenForm shows serialise() writing.
QByteArray networkFile(const QByteArray &devices)
{
    return "<PROFINET_Master_Network><Network>" + devices
           + "</Network></PROFINET_Master_Network><!--SW_VERSION = 1.000-->";
}

} // namespace

class TestProfinetNetwork : public QObject
{
    Q_OBJECT
private slots:
    // Save, load, save again: the second file must be byte-identical to the first. Between the two
    // saves, the individual choices made in fillNetwork are checked one by one.
    void roundTrip()
    {
        Project p;
        TPROFINET_Network n;
        fillNetwork(p, n);
        QString error;
        QVERIFY2(n.save(p.file(), &error), qPrintable(error));
        // The first file's bytes are kept so that the second save at the end can be compared
        // against them.
        const QByteArray first = TestSupport::readAll(p.file());

        TPROFINET_Network back;
        const auto loaded = back.load(p.file(), p.gsdml());
        QVERIFY(loaded.ok);
        QVERIFY(loaded.problems.isEmpty());
        QCOMPARE(back.List_PROFINET_Device.size(), size_t(3));
        // The outline comparison covers every device, slot and subslot. The checks after it pin
        // down the individual values.
        QCOMPARE(ProfinetNetworkOutline::network(back), ProfinetNetworkOutline::network(n));
        const TPROFINET_Device &r = *back.List_PROFINET_Device[0];
        QCOMPARE(r.FNameOfStation, QStringLiteral("drive-1"));
        QCOMPARE(r.FIPAddress, QStringLiteral("127.0.0.21"));
        QVERIFY(r.FNewSessionSPI);
        // fillNetwork never sets FResetDataOnFail, so it must stay false through the round trip.
        QVERIFY(!r.FResetDataOnFail);
        QCOMPARE(r.FUpdateTime, 12);
        // The send clock is not written directly in fillNetwork; it follows from
        // SelectUpdateTime(12).
        QCOMPARE(r.FSendClock, 64);
        QCOMPARE(r.FAnswerTime, 7);
        QCOMPARE(r.SlotList[1].Selected_Module->FID, QStringLiteral("ID_DAP_3_MODULE"));
        const TPROFINET_Subslot &tgm = r.SlotList[1].SubSlotList[1];
        QVERIFY(tgm.FStatus);
        QVERIFY(!tgm.FWord_Pos);
        QCOMPARE(tgm.FStartAddIn, 12);
        QCOMPARE(tgm.FMnemonic, QStringLiteral("telegram <1> & \"more\""));
        QCOMPARE(tgm.ParametersList[0].Parameters_List[0].FValue, QStringLiteral("2"));
        // Parameter 1 was never set, so it must come back empty rather than take a value from the
        // GSDML.
        QCOMPARE(tgm.ParametersList[0].Parameters_List[1].FValue, QString());
        QCOMPARE(tgm.ParametersList[0].Parameters_List[2].FMnemonic,
                 QStringLiteral("control word"));
        QCOMPARE(back.List_PROFINET_Device[1]->SlotList[3].Selected_Module, nullptr);
        QCOMPARE(back.List_PROFINET_Device[2]->FNameOfStation, QStringLiteral("CVI-1P-EXT"));

        QVERIFY(back.save(p.file(), &error));
        // Byte equality shows that load recovered everything save wrote, including the kept empty
        // slot and the escaped mnemonic.
        QCOMPARE(TestSupport::readAll(p.file()), first);
    }

    // Interface and port items without an ID are written with an empty
    // Submodule_ID; reading keeps their submodules.
    void fixedSubslotsWithoutIdKeepTheirSubmodule()
    {
        Project p;
        TPROFINET_Network n;
        fillNetwork(p, n);
        QString error;
        QVERIFY(n.save(p.file(), &error));
        // Subslot 32768 of device 0's access point has no ID, so its Submodule_ID attribute is
        // written empty rather than being left out.
        QVERIFY(TestSupport::readAll(p.file()).contains(
            R"(<Subslot SubslotNumber="32768" Submodule_ID="" Submodule_IdentNumber="1")"));
        TPROFINET_Network back;
        QVERIFY(back.load(p.file(), p.gsdml()).ok);
        // Even with an empty Submodule_ID, the reloaded access point must still have its Interface
        // and Port 1 submodules at subslots 1 and 2.
        const TPROFINET_Slot &ap = back.List_PROFINET_Device[0]->SlotList[0];
        QCOMPARE(ap.SubSlotList[1].Selected_SubModule->FName, QStringLiteral("Interface"));
        QCOMPARE(ap.SubSlotList[2].Selected_SubModule->FName, QStringLiteral("Port 1"));
    }

    // The file's exact shape for one device, written by hand from the rules.
    void writtenForm()
    {
        Project p;
        QVERIFY(addCopy(p.path(), QString::fromLatin1(desoutter)));
        TPROFINET_Network n;
        auto d = device(p.gsdml(), QString::fromLatin1(desoutter), QStringLiteral("T_ID_DAP_V1"));
        QVERIFY(d);
        n.List_PROFINET_Device.push_back(std::move(d));
        // serialise returns the bytes without touching disk, so the exact form can be checked
        // without a file.
        const QByteArray bytes = n.serialise();
        // Only the start is compared: the device header, slot 0 and its first subslot. The tail is
        // checked separately below.
        QVERIFY(bytes.startsWith(
            "<PROFINET_Master_Network><Network><Device "
            R"(GSDML_FileName="GSDML-V2.2-DESOUTTER-PRT-20100408.xml" NameOfStation="CVI-1P-MIG" )"
            R"(DeviceName="RT" DeviceNameID="T_ID_DAP_V1" DeviceCategoryRef="" IPAddress="" )"
            R"(NewSessionSPI="0" ResetDataOnFail="0" UpdateTime="0" SendClock="32" )"
            R"(ReductionRadio="2" AnswerTime="0" ObjectUUID_LocalIndex="1"><Slots>)"
            R"(<Slot Module_ID="DAP V1.0" ModuleIdentNumber="1" SlotNumber="0"><Subslots>)"
            R"(<Subslot SubslotNumber="1" Submodule_ID="DAP V1.0" Submodule_IdentNumber="0" )"
            R"(Submodule_LenIN="0" Submodule_LenOUT="0" API="0" ParameterizationDisallowed="false" )"
            R"(StartAddIn="0" QuantityIn="0" StartAddOut="0" QuantityOut="0" Status="N" )"
            R"(Word_Pos="N" Mnemonic=""/>)"));
        QVERIFY(bytes.endsWith("</Network></PROFINET_Master_Network><!--SW_VERSION = 1.000-->"));
    }

    // A device whose copy is missing is kept as it was and reported; the
    // others load; saving writes it back unchanged.
    void missingCopyIsKept_data()
    {
        // Four rows: a bare name with no copy, a name with a subfolder, a name with a parent step,
        // and an empty name.
        QTest::addColumn<QString>("fileName");
        QTest::newRow("missing") << "GSDML-gone.xml";
        QTest::newRow("path") << "sub/GSDML-V2.2-DESOUTTER-PRT-20100408.xml";
        QTest::newRow("parent") << "../GSDML-V2.2-DESOUTTER-PRT-20100408.xml";
        QTest::newRow("empty") << "";
    }
    void missingCopyIsKept()
    {
        QFETCH(QString, fileName);
        Project p;
        QVERIFY(addCopy(p.path(), QString::fromLatin1(desoutter)));
        // The named files exist where a path would lead: only bare names count.
        const QByteArray copy = TestSupport::readAll(sample(QString::fromLatin1(desoutter)));
        QVERIFY(TestSupport::writeAll(
            p.gsdml() + QStringLiteral("/sub/GSDML-V2.2-DESOUTTER-PRT-20100408.xml"), copy));
        QVERIFY(TestSupport::writeAll(
            p.path() + QStringLiteral("/GSDML-V2.2-DESOUTTER-PRT-20100408.xml"), copy));
        // UpdateTime="3" makes the kept element differ from a default device, so the save check
        // below proves it was written back verbatim.
        const QByteArray lost = deviceElement(fileName, QStringLiteral(R"(UpdateTime="3")"));
        const QByteArray good =
            deviceElement(QStringLiteral("GSDML-V2.2-DESOUTTER-PRT-20100408.xml"));
        QVERIFY(TestSupport::writeAll(p.file(), networkFile(lost + good)));
        TPROFINET_Network n;
        const auto loaded = n.load(p.file(), p.gsdml());
        QVERIFY(loaded.ok);
        // Only the lost device is reported. loaded.ok stays true, so one missing copy does not
        // fail the whole load.
        QCOMPARE(loaded.problems.size(), 1);
        QCOMPARE(n.List_PROFINET_Device.size(), size_t(1));
        // The lost device is held in keptDevices, not in List_PROFINET_Device; only the good
        // device is in the list.
        QCOMPARE(n.keptDevices.size(), size_t(1));
        QString error;
        QVERIFY(n.save(p.file(), &error));
        // Save must write the kept element byte-for-byte, including its unusable file name and
        // UpdateTime="3".
        QVERIFY(TestSupport::readAll(p.file()).contains(lost));
    }

    // Projects made on Windows may differ in the case of the copy's name.
    void copyFoundWithoutRegardToCase()
    {
        Project p;
        QVERIFY(addCopy(p.path(), QString::fromLatin1(desoutter)));
        // The name is all lower case with an upper-case extension, while the copy on disk has
        // mixed case.
        QVERIFY(TestSupport::writeAll(p.file(), networkFile(deviceElement(QStringLiteral(
                                                    "gsdml-v2.2-desoutter-prt-20100408.XML")))));
        TPROFINET_Network n;
        const auto loaded = n.load(p.file(), p.gsdml());
        QVERIFY(loaded.problems.isEmpty());
        QCOMPARE(n.List_PROFINET_Device.size(), size_t(1));
        // After load, the device refers to the copy's real name, not the spelling taken from the
        // network file.
        QCOMPARE(n.List_PROFINET_Device[0]->FGSDML->FGSDML_FileName,
                 QStringLiteral("GSDML-V2.2-DESOUTTER-PRT-20100408.xml"));
    }

    // Indices outside the device's lists become 0, and the send clock and
    // ratio follow the index instead of contradicting it.
    void indicesAreRangeChecked_data()
    {
        // Each row gives the extra Device attributes, then the expected update index, answer index
        // and send clock.
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("update");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("sendClock");
        // The file's SendClock="9" is ignored: 64 comes from update index 3.
        QTest::newRow("in range") << R"(UpdateTime="3" SendClock="9" AnswerTime="252")" << 3 << 252
                                  << 64;
        // 20 and 253 equal the item counts the dialog test finds in the update and answer combos
        // for this device, so each is just past the last index and falls back to 0.
        QTest::newRow("past the lists") << R"(UpdateTime="20" AnswerTime="253")" << 0 << 0 << 64;
        QTest::newRow("negative") << R"(UpdateTime="-1" AnswerTime="-4")" << 0 << 0 << 64;
        // Values that are not integers, including an empty one, fall back to 0 just like
        // out-of-range ones.
        QTest::newRow("unreadable") << R"(UpdateTime="x" AnswerTime="")" << 0 << 0 << 64;
    }
    void indicesAreRangeChecked()
    {
        QFETCH(QString, attributes);
        QFETCH(int, update);
        QFETCH(int, answer);
        QFETCH(int, sendClock);
        Project p;
        QVERIFY(addCopy(p.path(), QString::fromLatin1(desoutter)));
        QVERIFY(TestSupport::writeAll(
            p.file(), networkFile(deviceElement(
                          QStringLiteral("GSDML-V2.2-DESOUTTER-PRT-20100408.xml"), attributes))));
        TPROFINET_Network n;
        QVERIFY(n.load(p.file(), p.gsdml()).ok);
        const TPROFINET_Device &d = *n.List_PROFINET_Device[0];
        QCOMPARE(d.FUpdateTime, update);
        QCOMPARE(d.FAnswerTime, answer);
        QCOMPARE(d.FSendClock, sendClock);
    }

    // Slots: an empty Module_ID removes the module; an unknown one changes
    // nothing; a different slot count keeps what the GSDML gives.
    void slotChoicesFromTheFile()
    {
        Project p;
        TPROFINET_Network n;
        fillNetwork(p, n);
        QString error;
        QVERIFY(n.save(p.file(), &error));
        QByteArray bytes = TestSupport::readAll(p.file());
        // Bosch slot 1 unknown module, slot 2 emptied.
        bytes.replace(R"(Module_ID="ID_PaCh_NotUsed")", R"(Module_ID="NO_SUCH")");
        bytes.replace(R"(Module_ID="ID_FMod_NotUsed")", R"(Module_ID="")");
        QVERIFY(TestSupport::writeAll(p.file(), bytes));
        TPROFINET_Network back;
        QVERIFY(back.load(p.file(), p.gsdml()).ok);
        const TPROFINET_Device &b = *back.List_PROFINET_Device[1];
        // The unknown ID is ignored, so the slot keeps the module it had.
        QCOMPARE(b.SlotList[1].Selected_Module->FID, QStringLiteral("ID_PaCh_NotUsed"));
        QCOMPARE(b.SlotList[2].Selected_Module, nullptr);
        // Clearing the module also clears the slot's subslots.
        QVERIFY(b.SlotList[2].SubSlotList.isEmpty());

        // Without "Slots" the device keeps the modules its GSDML uses.
        const int start = bytes.indexOf("<Slots>", bytes.indexOf("T_DAP_IndraDrive"));
        // 8 is the length of "</Slots>", so end points just past the closing tag.
        const int end = bytes.indexOf("</Slots>", start) + 8;
        bytes.remove(start, end - start);
        QVERIFY(TestSupport::writeAll(p.file(), bytes));
        // The same object is loaded again. The check at index 1 relies on load replacing the
        // earlier devices rather than appending to them.
        QVERIFY(back.load(p.file(), p.gsdml()).ok);
        QCOMPARE(back.List_PROFINET_Device[1]->SlotList[2].Selected_Module->FID,
                 QStringLiteral("ID_FMod_NotUsed"));
    }

    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QByteArray deep;
        // Five hundred nested, never-closed elements under Network must make load fail with an
        // error.
        for (int i = 0; i < 500; ++i)
            deep += "<a>";
        QTest::newRow("deep") << QByteArray("<PROFINET_Master_Network><Network>") + deep << false;
        QTest::newRow("not xml") << QByteArray("\x01\x02garbage") << false;
        // Well-formed XML with a different root element is refused.
        QTest::newRow("other root") << QByteArray("<Other/>") << false;
        // A document type is refused outright: no entity is ever expanded.
        QTest::newRow("entity") << QByteArray(
            "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
            "<PROFINET_Master_Network><Network><Device GSDML_FileName=\"&e;\"/></Network>"
            "</PROFINET_Master_Network>")
                                << false;
        // A root without a Network element loads as an empty network, not as an error.
        QTest::newRow("no network") << QByteArray("<PROFINET_Master_Network/>") << true;
    }
    void hostileFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        Project p;
        QVERIFY(TestSupport::writeAll(p.file(), bytes));
        TPROFINET_Network n;
        const auto loaded = n.load(p.file(), p.gsdml());
        QCOMPARE(loaded.ok, ok);
        // In every row, including the successful one, no device is added.
        QVERIFY(n.List_PROFINET_Device.empty());
        // Each failure must come with a message.
        if (!ok)
            QVERIFY(!loaded.error.isEmpty());
    }

    // A project with no network file at all loads as ok with no devices.
    void noFileIsAnEmptyNetwork()
    {
        Project p;
        TPROFINET_Network n;
        const auto loaded = n.load(p.file(), p.gsdml());
        QVERIFY(loaded.ok);
        QVERIFY(n.List_PROFINET_Device.empty());
    }

    // The copy goes through a temporary file: a folder that cannot be
    // written reports why and leaves nothing behind.
    void copyFailureIsReported()
    {
        Project p;
        // A plain file sits at the GSDML folder's path, so the folder cannot be created.
        QVERIFY(TestSupport::writeAll(p.gsdml(), "a file where the folder should be"));
        QString copied;
        QString error;
        // The copy must fail and fill error. copied is only an output and is not checked.
        QVERIFY(!ProfinetGsdmlFolder::copyIntoProject(p.path(), sample(QString::fromLatin1(reta)),
                                                      &copied, &error));
        QVERIFY(!error.isEmpty());
        // A source file that does not exist also fails. error is not cleared between the calls, so
        // it is not rechecked here.
        QVERIFY(!ProfinetGsdmlFolder::copyIntoProject(
            p.path(), p.path() + QStringLiteral("/absent.xml"), &copied, &error));
    }

    // A catalogue choice adds a device built from the project's copy; a file
    // that does not decode is named and adds nothing.
    void addFromCatalogue()
    {
        Project p;
        TPROFINET_Network n;
        QString error;
        // The choice holds the source GSDML path, the device name ID, the display name, and a
        // fourth field left empty.
        const ProfinetCatalogueChoice reta_{sample(QString::fromLatin1(reta)),
                                            QStringLiteral("T_ID_RETA_DAP_PRT_V2"),
                                            QStringLiteral("ABB RETA-02"), QString()};
        QVERIFY2(n.addFromCatalogue(p.path(), reta_, &error), qPrintable(error));
        QCOMPARE(int(n.List_PROFINET_Device.size()), 1);
        QCOMPARE(n.List_PROFINET_Device[0]->FDeviceName, QStringLiteral("ABB RETA-02"));
        // Adding copies the GSDML into the project's folder under its own file name.
        QVERIFY(QFileInfo(p.gsdml() + QLatin1Char('/') + QString::fromLatin1(reta)).isFile());

        const QString broken = p.path() + QStringLiteral("/GSDML-V2.3-Broken-Device-20260101.xml");
        // Truncated XML that cannot decode into a device.
        QVERIFY(TestSupport::writeAll(broken, "<ISO15745Profile><ProfileBody>"));
        QVERIFY(!n.addFromCatalogue(p.path(), {broken, QString(), QString(), QString()}, &error));
        // The error must name the file that failed.
        QVERIFY2(error.contains(QStringLiteral("GSDML-V2.3-Broken-Device-20260101.xml")),
                 qPrintable(error));
        // The failed add leaves the one earlier device in place.
        QCOMPARE(int(n.List_PROFINET_Device.size()), 1);
    }

    // Saving over a file that could not be read keeps it beside the new one.
    void unreadableFileIsKeptOnSave()
    {
        Project p;
        QVERIFY(TestSupport::writeAll(p.file(), "<not closed"));
        TPROFINET_Network n;
        QVERIFY(!n.load(p.file(), p.gsdml()).ok);
        QString error;
        // Passing true asks saveOver to keep the unreadable file. Its bytes must then appear
        // unchanged under the name with ".unreadable" appended.
        QVERIFY2(n.saveOver(p.file(), true, &error), qPrintable(error));
        QCOMPARE(TestSupport::readAll(p.file() + QStringLiteral(".unreadable")),
                 QByteArray("<not closed"));
        // The newly written file must load, here as an empty network.
        QVERIFY(n.load(p.file(), p.gsdml()).ok);
    }
};

// Runs without a GUI application; only the network model and files are exercised.
QTEST_GUILESS_MAIN(TestProfinetNetwork)
#include "test_profinet_network.moc"
