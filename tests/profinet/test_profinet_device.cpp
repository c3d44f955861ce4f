// Building a PROFINET network device from its GSDML access point: range
// lists, slots, fixed and used modules, subslot numbers and names, station
// names and the update and answer time rules, with real vendor files.
#include "gsdml_test_document.h"
#include "profinet_device.h"
#include "profinet_range_list.h"
#include "profinet_test_project.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace ProfinetTestProject;

namespace {

// Decodes the bytes and, on failure, logs the decode error and returns null, so the caller's
// QVERIFY(d) fails with a reason. Otherwise the access point is picked by the name text ID
// "T_DAP", and the document is handed over before ReadInfoFromGSDML reads it. That call's result
// is ignored here, so a device comes back even when the read fails.
std::unique_ptr<TPROFINET_Device> fromBytes(const QByteArray &bytes)
{
    auto gsdml = std::make_unique<TGSDML>();
    if (!gsdml->decodeBytes(bytes, QStringLiteral("test.xml"))) {
        qWarning("%s", qPrintable(gsdml->DecodeError()));
        return nullptr;
    }
    auto d = std::make_unique<TPROFINET_Device>();
    d->FDeviceNameID = QStringLiteral("T_DAP");
    d->SetGSDML(std::move(gsdml));
    d->ReadInfoFromGSDML();
    return d;
}

// Slot numbers in SlotList order, so a test can compare the whole layout in one QCOMPARE.
QList<int> slotNumbers(const TPROFINET_Device &d)
{
    QList<int> out;
    for (const TPROFINET_Slot &s : d.SlotList)
        out.append(s.FSlotNum);
    return out;
}

QList<int> subslotNumbers(const QVector<TPROFINET_Subslot> &list)
{
    QList<int> out;
    for (const TPROFINET_Subslot &s : list)
        out.append(s.FSubslotNum);
    return out;
}

// Linear search by FID that returns the device-owned pointer, or null when nothing matches. Tests
// compare it with Selected_Module, so this checks that the slot holds this exact object.
const TPROFINET_Module *moduleById(const TPROFINET_Device &d, const QString &id)
{
    for (const auto &m : d.ModulesList)
        if (m->FID == id)
            return m.get();
    return nullptr;
}

// Wraps whatever ModuleItemRef elements are passed, however many, in one UseableModules element.
QString twoModules(const QString &refs)
{
    return QStringLiteral(R"(<UseableModules>%1</UseableModules>)").arg(refs);
}

} // namespace

class TestProfinetDevice : public QObject
{
    Q_OBJECT
private slots:
    // Each bad token is dropped by itself while the rest of the list still counts. For example "1
    // 0..2147483647 65536" keeps only 1: the range and 65536 both go past 65535, the last number
    // accepted.
    void rangeLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("mixed") << "0..4 32768 32770..32771"
                               << QList<int>{0, 1, 2, 3, 4, 32768, 32770, 32771};
        QTest::newRow("blanks around") << "  3..4  " << QList<int>{3, 4};
        QTest::newRow("reversed skipped") << "5..3 7" << QList<int>{7};
        QTest::newRow("unreadable skipped") << "x 7 1..y" << QList<int>{7};
        QTest::newRow("negative skipped") << "-1 2" << QList<int>{2};
        QTest::newRow("last number of PROFINET") << "65534..65535" << QList<int>{65534, 65535};
        QTest::newRow("past 65535 skipped") << "1 0..2147483647 65536" << QList<int>{1};
        QTest::newRow("empty") << "" << QList<int>{};
    }
    void rangeLists()
    {
        QFETCH(QString, list);
        QFETCH(QList<int>, numbers);
        // The parser returns a QVector, which is turned into a QList to match the column type for
        // QCOMPARE.
        const QVector<int> got = ProfinetRangeList::numbers(list);
        QCOMPARE(QList<int>(got.begin(), got.end()), numbers);
    }

    // Physical slots 0..3 with the access point in 0; a module fixed in 1, a
    // module allowed in 2..3 and used in 2.
    void slotsFromAccessPoint()
    {
        GsdmlTestDocument doc;
        // The access point is fixed in slot 0, and its DNS_CompatibleName becomes the station name
        // checked below.
        doc.dapAttributes = QStringLiteral(
            R"(ID="DAP1" ModuleIdentNumber="0x10" PhysicalSlots="0..3" FixedInSlots="0" MinDeviceInterval="32" DNS_CompatibleName="dev-a")");
        // The third reference targets "NOPE", which no module defines, so slot 1 still ends up
        // with exactly two candidates.
        doc.dapRest =
            QStringLiteral(R"(<IOConfigData MaxInputLength="10" MaxOutputLength="10"/>)")
            + twoModules(QStringLiteral(
                R"(<ModuleItemRef ModuleItemTarget="M1" FixedInSlots="1"/>)"
                R"(<ModuleItemRef ModuleItemTarget="M2" AllowedInSlots="1..3" UsedInSlots="2"/>)"
                R"(<ModuleItemRef ModuleItemTarget="NOPE" AllowedInSlots="1"/>)"));
        const QString io = QStringLiteral("<IOData/>");
        doc.modules = gsdmlTestModule(QStringLiteral("M1"), QStringLiteral("0x20"), io)
                      + gsdmlTestModule(QStringLiteral("M2"), QStringLiteral("0x30"), io);
        auto d = fromBytes(doc.bytes());
        QVERIFY(d);
        QCOMPARE(d->FNameOfStation, QStringLiteral("dev-a"));
        QCOMPARE(slotNumbers(*d), (QList<int>{0, 1, 2, 3}));
        QVERIFY(d->SlotList[0].FFixed);
        QCOMPARE(d->SlotList[0].Selected_Module->FID, QStringLiteral("DAP1"));
        // The access point's own slot offers no module names to choose from.
        QVERIFY(d->SlotList[0].ModNameList.isEmpty());
        // Fixed in 1 wins: M2's later "allowed" adds it as a second candidate.
        QCOMPARE(d->SlotList[1].Selected_Module, moduleById(*d, QStringLiteral("M1")));
        QCOMPARE(d->SlotList[1].ModulesList.size(), 2);
        QCOMPARE(d->SlotList[2].Selected_Module, moduleById(*d, QStringLiteral("M2")));
        QCOMPARE(d->SlotList[2].ModNameList, QStringList{QStringLiteral("T_M2 ()")});
        // M2 is allowed in slot 3 and listed as its only candidate, but UsedInSlots names only 2,
        // so slot 3 has nothing selected.
        QCOMPARE(d->SlotList[3].Selected_Module, nullptr);
        QCOMPARE(d->SlotList[3].ModulesList.size(), 1);
        for (const TPROFINET_Slot &s : d->SlotList.mid(1))
            QVERIFY(!s.FFixed);
        // The selected module's subslots are copied into the slot.
        QCOMPARE(subslotNumbers(d->SlotList[2].SubSlotList), QList<int>{1});
        QCOMPARE(d->SlotList[2].SubSlotList[0].Selected_SubModule->FID, QStringLiteral("S_M2"));
    }

    void physicalSubslots()
    {
        GsdmlTestDocument doc;
        doc.dapAttributes = QStringLiteral(
            R"(ID="DAP1" ModuleIdentNumber="0x10" PhysicalSlots="0" PhysicalSubslots="1 32768..32769")");
        auto d = fromBytes(doc.bytes());
        QVERIFY(d);
        QCOMPARE(d->SlotList.size(), 1);
        QCOMPARE(subslotNumbers(d->SlotList[0].SubSlotList), (QList<int>{1, 32768, 32769}));
    }

    // A damaged file cannot make the builder loop over two billion slots.
    void hugeRangesAreSkipped()
    {
        GsdmlTestDocument doc;
        doc.dapAttributes = QStringLiteral(
            R"(ID="DAP1" ModuleIdentNumber="0x10" PhysicalSlots="0..2147483647 1" PhysicalSubslots="0..4294967295")");
        QElapsedTimer timer;
        timer.start();
        auto d = fromBytes(doc.bytes());
        QVERIFY(d);
        // A ten-second bound fails a builder that walks the whole range instead of rejecting it.
        QVERIFY(timer.elapsed() < 10000);
        QCOMPARE(slotNumbers(*d), (QList<int>{0, 1}));
    }

    void accessPointMissing()
    {
        GsdmlTestDocument doc;
        // The default document decodes, but no access point has the name ID "T_OTHER". The read
        // then fails and leaves no slots and no update times, so index 0 is refused for both time
        // checks.
        auto gsdml = std::make_unique<TGSDML>();
        QVERIFY(gsdml->decodeBytes(doc.bytes(), QStringLiteral("t.xml")));
        TPROFINET_Device d;
        d.FDeviceNameID = QStringLiteral("T_OTHER");
        d.SetGSDML(std::move(gsdml));
        QVERIFY(!d.ReadInfoFromGSDML());
        QVERIFY(d.SlotList.isEmpty());
        QVERIFY(d.UpdateTimeVal.isEmpty());
        QVERIFY(!d.CheckUpdateTime(0));
        QVERIFY(!d.CheckAnswerTime(0));
    }

    // RETA-02: access point slot with its virtual submodule (no ModuleInfo),
    // interface and port without IDs, nine modules allowed in slot 1.
    void retaAccessPoint()
    {
        auto d = sampleDevice(QString::fromLatin1(reta), QStringLiteral("T_ID_RETA_DAP_PRT_V2"));
        QVERIFY(d);
        QCOMPARE(d->FNameOfStation, QStringLiteral("RETA-02"));
        QCOMPARE(d->FMinDevInterval, 64);
        QCOMPARE(slotNumbers(*d), (QList<int>{0, 1}));
        const TPROFINET_Slot &ap = d->SlotList[0];
        // Index 1 is subslot 32768, the interface "X1", and index 2 is 32769, its port "X1 P1".
        QCOMPARE(subslotNumbers(ap.SubSlotList), (QList<int>{1, 32768, 32769}));
        QCOMPARE(ap.SubSlotList[1].FSubSlotName, QStringLiteral("X1"));
        QCOMPARE(ap.SubSlotList[1].Selected_SubModule->FName, QStringLiteral("Interface"));
        QCOMPARE(ap.SubSlotList[1].Selected_SubModule->FIdentNumber, 1u);
        QCOMPARE(ap.SubSlotList[2].FSubSlotName, QStringLiteral("X1 P1"));
        QCOMPARE(ap.SubSlotList[2].Selected_SubModule->FName, QStringLiteral("Port 1"));
        for (const TPROFINET_Subslot &s : ap.SubSlotList)
            QVERIFY(s.FFixed);
        const TPROFINET_Slot &one = d->SlotList[1];
        QCOMPARE(one.ModulesList.size(), 9);
        // Nine candidates, none used in slot 1, so nothing is selected. The name list is read by
        // position.
        QCOMPARE(one.Selected_Module, nullptr);
        QCOMPARE(one.ModNameList.at(2), QStringLiteral("Std Tgm 1 + 2 PZD ()"));
    }

    // "3..4" places the submodule in subslot 3, not 1.
    void fixedInSubslotsRangeTakesFirstNumber()
    {
        auto d = sampleDevice(QString::fromLatin1(reta), QStringLiteral("T_ID_RETA_DAP_PRT_V2"));
        QVERIFY(d);
        const TPROFINET_Module *m = moduleById(*d, QStringLiteral("ID_DAP_3_MODULE"));
        QVERIFY(m);
        // Index 2 is subslot 3 and index 3 is subslot 5, so the range "3..4" placed the input at 3
        // and the output at 5.
        QCOMPARE(subslotNumbers(m->SubslotsList), (QList<int>{1, 2, 3, 5}));
        QCOMPARE(m->SubslotsList[2].Selected_SubModule->FID, QStringLiteral("ID_INPUT_2B_3"));
        QCOMPARE(m->SubslotsList[3].Selected_SubModule->FID, QStringLiteral("ID_OUTPUT_2B_3"));
        // The parameters and their discrete values came along.
        const TParam &stop = m->SubslotsList[1].ParametersList[0].Parameters_List[0];
        QCOMPARE(stop.FName, QStringLiteral("Stop Action selection"));
        QCOMPARE(stop.DiscreteList.size(), 3);
        QCOMPARE(stop.GetValueByDiscrete(stop.DiscreteSL.at(2)), 2);
    }

    // Two access points named "RT": each device takes the DNS name of its own.
    void stationNameOfChosenAccessPoint_data()
    {
        QTest::addColumn<QString>("nameId");
        QTest::addColumn<QString>("station");
        QTest::newRow("first") << "T_ID_DAP_V1"
                               << "CVI-1P-MIG";
        QTest::newRow("second") << "T_ID_DAP_V2"
                                << "CVI-1P-EXT";
    }
    void stationNameOfChosenAccessPoint()
    {
        QFETCH(QString, nameId);
        QFETCH(QString, station);
        auto d = sampleDevice(QString::fromLatin1(desoutter), nameId);
        QVERIFY(d);
        // Both access points share the device name "RT", so only the chosen ID can tell which DNS
        // name applies.
        QCOMPARE(d->FDeviceName, QStringLiteral("RT"));
        QCOMPARE(d->FNameOfStation, station);
    }

    // Bosch modules' virtual submodules have no ModuleInfo: they keep their
    // data lengths; used modules are selected.
    void virtualSubmoduleWithoutModuleInfo()
    {
        auto d = sampleDevice(QString::fromLatin1(bosch), QStringLiteral("T_DAP_IndraDrive"));
        QVERIFY(d);
        QCOMPARE(d->SlotList.size(), 32);
        QCOMPARE(d->SlotList[1].Selected_Module->FID, QStringLiteral("ID_PaCh_NotUsed"));
        QCOMPARE(d->SlotList[3].Selected_Module->FID, QStringLiteral("ID_InMod_1Word"));
        // The virtual submodule takes the module's own ID. With no ModuleInfo it has an empty name
        // but still carries a data length of 2.
        const TPROFINET_Submodule *in = d->SlotList[3].SubSlotList[0].Selected_SubModule;
        QVERIFY(in);
        QCOMPARE(in->FID, QStringLiteral("ID_InMod_1Word"));
        QCOMPARE(in->FDataLenIn, 2);
        QCOMPARE(in->FName, QString());
        const TPROFINET_Module *five = moduleById(*d, QStringLiteral("ID_PaCh_5Words"));
        QCOMPARE(five->SubslotsList[0].Selected_SubModule->FDataLenIn, 10);
        QCOMPARE(five->SubslotsList[0].Selected_SubModule->FDataLenOut, 10);
        // The ident number is read as unsigned, so the hex constant needs the u suffix.
        QCOMPARE(five->FModuleIdentNumber, 0xc000a00au);
    }

    // Send clocks 32 64 128 and ratios 1..512 give 30 update times; the
    // access point's minimum is 64 (2 ms).
    void updateTimes()
    {
        auto d = sampleDevice(QString::fromLatin1(reta), QStringLiteral("T_ID_RETA_DAP_PRT_V2"));
        QVERIFY(d);
        // Ten power-of-two ratios (1..512) times three clocks give 30 entries, ordered by clock
        // and then ratio, each in units of 1/32 ms. Entry 0 is 32×1 = 1 ms, entry 1 is 32×2 = 2
        // ms, entry 10 is 64×1 = 2 ms and the last is 128×512 = 2048 ms.
        QCOMPARE(d->UpdateTimeVal.size(), 30);
        QCOMPARE(d->UpdateTimeVal.first(), QStringLiteral("1"));
        QCOMPARE(d->UpdateTimeVal.at(1), QStringLiteral("2"));
        QCOMPARE(d->UpdateTimeVal.at(10), QStringLiteral("2"));
        QCOMPARE(d->UpdateTimeVal.last(), QStringLiteral("2048"));
        // A new device starts at the first time it accepts.
        QCOMPARE(d->FUpdateTime, 1);
        // 32×2 = 64 matches the access point minimum, while entry 0 (32×1 = 32) is below it and
        // refused.
        QCOMPARE(d->FSendClock, 32);
        QCOMPARE(d->FReductionRadio, 2);
        QVERIFY(!d->CheckUpdateTime(0));
        QVERIFY(d->CheckUpdateTime(1));
        QVERIFY(!d->CheckUpdateTime(30));
        QVERIFY(!d->CheckUpdateTime(-1));
        // A refused choice changes nothing.
        QVERIFY(!d->SelectUpdateTime(0));
        QCOMPARE(d->FUpdateTime, 1);
        QCOMPARE(d->FSendClock, 32);
        QCOMPARE(d->FReductionRadio, 2);
        // Entry 12 is the third ratio for clock 64: 64×4 = 256, which is 8 ms.
        QVERIFY(d->SelectUpdateTime(12)); // send clock 64, ratio 4: 8 ms
        QCOMPARE(d->FSendClock, 64);
        QCOMPARE(d->FReductionRadio, 4);
    }

    void answerTimes_data()
    {
        QTest::addColumn<int>("update");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("ms");
        // The answer factor is the index plus 3, times the update time. Index 0 gives 2 ms × 3 = 6
        // ms, and update index 3 is 32×8 = 256, which is 8 ms. Time starts at -1 in the test, so
        // every row shows that a time is written, even when refused: 2040 ms is over the limit,
        // while factors outside 3..255 give 0.
        QTest::newRow("2 ms x 3") << 1 << 0 << true << 6.0;
        QTest::newRow("2 ms x 255") << 1 << 252 << true << 510.0;
        QTest::newRow("8 ms x 240") << 3 << 237 << true << 1920.0;
        QTest::newRow("8 ms x 255") << 3 << 252 << false << 2040.0;
        QTest::newRow("factor past 255") << 1 << 253 << false << 0.0;
        QTest::newRow("negative factor") << 1 << -1 << false << 0.0;
    }
    void answerTimes()
    {
        QFETCH(int, update);
        QFETCH(int, answer);
        QFETCH(bool, ok);
        QFETCH(double, ms);
        auto d = sampleDevice(QString::fromLatin1(reta), QStringLiteral("T_ID_RETA_DAP_PRT_V2"));
        QVERIFY(d->SelectUpdateTime(update));
        double time = -1;
        QCOMPARE(d->CheckAnswerTime(answer, &time), ok);
        QCOMPARE(time, ms);
    }

    // The counter's TimingProperties has no ReductionRatio: the default ratio
    // stays, so there are update times and no division by zero.
    void absentReductionRatioKeepsDefault()
    {
        auto d = sampleDevice(QString::fromLatin1(counter), QStringLiteral("IDT_MODULE_NAME_DAP2"));
        QVERIFY(d);
        // With no ratio in the file, the default {2} stays, giving 32×2, 64×2 and 128×2, which are
        // 2, 4 and 8 ms.
        QCOMPARE(d->Values_SendClock, (QList<qint32>{32, 64, 128}));
        QCOMPARE(d->Values_ReductionRadio, QList<qint32>{2});
        QCOMPARE(d->UpdateTimeVal, (QStringList{"2", "4", "8"}));
        QVERIFY(d->CheckUpdateTime(2));
        double time = 0;
        // The new device starts at index 0 (2 ms), so factor 3 gives 6 ms.
        QVERIFY(d->CheckAnswerTime(0, &time));
        QCOMPARE(time, 6.0);
    }

    void discreteLookups()
    {
        TParam p;
        // Two values share the text "On". The text lookup returns the first of them, 1, and a text
        // or value that is not found gives -1 or an empty string.
        p.DiscreteList = {
            {0, QStringLiteral("Off")}, {1, QStringLiteral("On")}, {2, QStringLiteral("On")}};
        QCOMPARE(p.GetDiscreteByValue(1), QStringLiteral("On"));
        QCOMPARE(p.GetDiscreteByValue(7), QString());
        QCOMPARE(p.GetValueByDiscrete(QStringLiteral("On")), 1);
        QCOMPARE(p.GetValueByDiscrete(QStringLiteral("?")), -1);
    }
};

// Only data is tested here, so no GUI application is needed. The dialog test uses QTEST_MAIN
// because it needs widgets.
QTEST_GUILESS_MAIN(TestProfinetDevice)
#include "test_profinet_device.moc"
