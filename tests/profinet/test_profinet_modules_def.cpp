// The working copies and grids of the module definition dialog, without a
// display: rows per slot and subslot, choices by index (names repeat),
// parameter values by data type and discrete texts, write-back and the
// device left alone until then.
#include "gsdml_test_document.h"
#include "profinet_modules_def.h"
#include "profinet_test_project.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace ProfinetTestProject;

namespace {

// Two modules of the same name and order number allowed in slot 1; the
// second one's submodule has a parameter with values 0 "Off", 1 "On".
std::unique_ptr<TPROFINET_Device> twinDevice()
{
    GsdmlTestDocument doc;
    doc.dapAttributes = QStringLiteral(
        R"(ID="DAP1" ModuleIdentNumber="0x10" PhysicalSlots="0..1" FixedInSlots="0")");
    doc.dapRest = QStringLiteral(
        R"(<IOConfigData MaxInputLength="10" MaxOutputLength="10"/><UseableModules>)"
        R"(<ModuleItemRef ModuleItemTarget="A" AllowedInSlots="1"/>)"
        R"(<ModuleItemRef ModuleItemTarget="B" AllowedInSlots="1"/></UseableModules>)");
    const QString io = QStringLiteral(
        R"(<IOData><Input><DataItem DataType="Unsigned16" TextId="T_INFO"/></Input></IOData>)");
    // Record 5 is one byte long with two entries. "Switch" is limited to 0..1 and named through
    // value list V. "Number" sits at bit 1 with a default of 7.
    const QString records = QStringLiteral(
        R"(<RecordDataList><ParameterRecordDataItem Index="5" Length="1"><Name TextId="T_REC"/>)"
        R"(<Ref DataType="Unsigned8" ByteOffset="0" DefaultValue="0" AllowedValues="0..1" TextId="T_SW" ValueItemTarget="V"/>)"
        R"(<Ref DataType="Unsigned8" ByteOffset="0" BitOffset="1" DefaultValue="7" TextId="T_NUM"/>)"
        R"(</ParameterRecordDataItem></RecordDataList>)");
    QString a = gsdmlTestModule(QStringLiteral("A"), QStringLiteral("0x20"), io);
    QString b = gsdmlTestModule(QStringLiteral("B"), QStringLiteral("0x30"), io, records);
    // Both modules' text references are renamed to T_TWIN, so their names come out the same.
    a.replace(QStringLiteral("T_A"), QStringLiteral("T_TWIN"));
    b.replace(QStringLiteral("T_B"), QStringLiteral("T_TWIN"));
    doc.modules = a + b;
    doc.extraLists = QStringLiteral(
        R"(<ValueList><ValueItem ID="V"><Assignments><Assign Content="0" TextId="T_OFF"/>)"
        R"(<Assign Content="1" TextId="T_ON"/></Assignments></ValueItem></ValueList>)");
    doc.texts += QStringLiteral(
        R"(<Text TextId="T_TWIN" Value="Twin"/><Text TextId="T_OFF" Value="Off"/>)"
        R"(<Text TextId="T_ON" Value="On"/><Text TextId="T_SW" Value="Switch"/>)"
        R"(<Text TextId="T_NUM" Value="Number"/><Text TextId="T_REC" Value="Settings"/>)");
    // Builds the device the same way as the device tests, but returns null on a decode failure
    // without logging.
    auto gsdml = std::make_unique<TGSDML>();
    if (!gsdml->decodeBytes(doc.bytes(), QStringLiteral("twin.xml")))
        return nullptr;
    auto d = std::make_unique<TPROFINET_Device>();
    d->FDeviceNameID = QStringLiteral("T_DAP");
    d->SetGSDML(std::move(gsdml));
    d->ReadInfoFromGSDML();
    return d;
}

} // namespace

class TestProfinetModulesDef : public QObject
{
    Q_OBJECT
private slots:
    void gridRowsAndCells()
    {
        auto d = sampleDevice(QString::fromLatin1(reta), QStringLiteral("T_ID_RETA_DAP_PRT_V2"));
        QVERIFY(d);
        ProfinetModulesDef def;
        // Prepare_Temp_Data fills the working copy in def, and the grid shows def, not the device.
        // The tester checks the model's consistency for the rest of the test.
        def.Prepare_Temp_Data(*d);
        ProfinetModuleGrid grid(def);
        QAbstractItemModelTester tester(&grid);
        grid.Compile_Def_Val_Table();
        // Slot 0 has three subslots, slot 1 no module: four rows.
        QCOMPARE(grid.recordCount(), 4);
        // Rows are numbered from 1. Rows 1..3 are the access point subslots, shown as "number -
        // name" and read-only for module and submodule.
        QCOMPARE(grid.cell(1, ProfinetModuleGrid::ColSlot), QStringLiteral("0"));
        QCOMPARE(grid.cell(2, ProfinetModuleGrid::ColSubslot), QStringLiteral("32768 - X1"));
        QCOMPARE(grid.cell(2, ProfinetModuleGrid::ColSubmodule), QStringLiteral("Interface"));
        QCOMPARE(grid.cell(2, ProfinetModuleGrid::ColModule),
                 QStringLiteral("RETA-02 PROFIdrive (RETA-02)"));
        QVERIFY(grid.isReadOnly(2, ProfinetModuleGrid::ColModule));
        QVERIFY(grid.isReadOnly(2, ProfinetModuleGrid::ColSubmodule));
        QCOMPARE(grid.cell(4, ProfinetModuleGrid::ColSlot), QStringLiteral("1"));
        QCOMPARE(grid.cell(4, ProfinetModuleGrid::ColSubslot), QString());
        QVERIFY(!grid.isReadOnly(4, ProfinetModuleGrid::ColModule));
        // Ten entries: the empty choice plus the nine candidates.
        QCOMPARE(grid.listAt(4, ProfinetModuleGrid::ColModule).size(), 10);
        QVERIFY(grid.isReadOnly(4, ProfinetModuleGrid::ColMnemonic));
        QVERIFY(grid.isColumnHidden(ProfinetModuleGrid::ColAddressIn));

        // Choosing module 3 gives one row per subslot of it; the empty entry
        // takes it away again.
        def.chooseModule(grid.rowAt(4), 3);
        grid.Compile_Def_Val_Table();
        QCOMPARE(grid.recordCount(), 7);
        QCOMPARE(grid.cell(5, ProfinetModuleGrid::ColSubslot), QStringLiteral("2 - "));
        QCOMPARE(grid.cell(5, ProfinetModuleGrid::ColInput), QStringLiteral("4"));
        grid.setCell(5, ProfinetModuleGrid::ColMnemonic, QStringLiteral("tgm"));
        // "x" is not a number, so the start address stays 0. The edits land in def's subslot, not
        // in the device.
        grid.setCell(5, ProfinetModuleGrid::ColAddressIn, QStringLiteral("x"));
        grid.setChecked(5, ProfinetModuleGrid::ColDifferentWord, true);
        QCOMPARE(def.SlotList[1].SubSlotList[1].FMnemonic, QStringLiteral("tgm"));
        QCOMPARE(def.SlotList[1].SubSlotList[1].FStartAddIn, 0);
        QVERIFY(def.SlotList[1].SubSlotList[1].FWord_Pos);
        // Any row of the slot selects the slot. The empty choice clears its subslots, and the grid
        // goes back to four rows.
        def.chooseModule(grid.rowAt(5), 0);
        grid.Compile_Def_Val_Table();
        QCOMPARE(grid.recordCount(), 4);
        QVERIFY(def.SlotList[1].SubSlotList.isEmpty());
    }

    // Two candidates share "Twin ()": the choice is by index.
    void choicesByIndex()
    {
        auto d = twinDevice();
        QVERIFY(d);
        ProfinetModulesDef def;
        def.Prepare_Temp_Data(*d);
        // -1 as the second member stands for the slot row itself, with no subslot.
        const TModuleGridRow slotOne{1, -1};
        QCOMPARE(def.moduleChoices(slotOne), (QStringList{"", "Twin ()", "Twin ()"}));
        def.chooseModule(slotOne, 2);
        QCOMPARE(def.SlotList[1].Selected_Module->FID, QStringLiteral("B"));
        QCOMPARE(def.moduleChoice(slotOne), 2);
        // The device is untouched until write-back.
        QCOMPARE(d->SlotList[1].Selected_Module, nullptr);
        // writeBack sets the device's own candidate pointer, not one from the working copy.
        QVERIFY(def.writeBack(*d));
        QCOMPARE(d->SlotList[1].Selected_Module->FID, QStringLiteral("B"));
        QCOMPARE(d->SlotList[1].Selected_Module, d->SlotList[1].ModulesList.at(1));
    }

    // Values by data type: discrete texts shown and chosen by index, plain
    // values as typed, empty shows the text of 0.
    void parameterValues()
    {
        auto d = twinDevice();
        ProfinetModulesDef def;
        def.Prepare_Temp_Data(*d);
        // Selecting B brings in its record. Subslot 0 of slot 1 is then shown as a header row and
        // one row per parameter.
        def.chooseModule({1, -1}, 2);
        ProfinetParamGrid grid;
        QAbstractItemModelTester tester(&grid);
        TPROFINET_Subslot *sub = def.subslotAt({1, 0});
        QVERIFY(sub);
        grid.Show_Submodule_Parameters(sub);
        QCOMPARE(grid.recordCount(), 3);
        QCOMPARE(grid.cell(1, ProfinetParamGrid::ColName), QStringLiteral("Settings"));
        QVERIFY(grid.isReadOnly(1, ProfinetParamGrid::ColValue));
        QCOMPARE(grid.cell(2, ProfinetParamGrid::ColName), QStringLiteral("Switch"));
        // The default 0 is shown as its text "Off". The value list offers the texts, and choosing
        // index 1 stores the value "1".
        QCOMPARE(grid.cell(2, ProfinetParamGrid::ColValue), QStringLiteral("Off"));
        QCOMPARE(grid.listAt(2, ProfinetParamGrid::ColValue), (QStringList{"Off", "On"}));
        QCOMPARE(grid.cell(2, ProfinetParamGrid::ColAllowed), QStringLiteral("0..1"));
        ProfinetModulesDef::setValueChoice(*grid.paramAt(2), 1);
        QCOMPARE(sub->ParametersList[0].Parameters_List[0].FValue, QStringLiteral("1"));
        QCOMPARE(grid.cell(2, ProfinetParamGrid::ColValue), QStringLiteral("On"));
        // A parameter without discrete values stores what is typed, even "abc".
        grid.setCell(3, ProfinetParamGrid::ColValue, QStringLiteral("abc"));
        grid.setCell(3, ProfinetParamGrid::ColMnemonic, QStringLiteral("m"));
        QCOMPARE(sub->ParametersList[0].Parameters_List[1].FValue, QStringLiteral("abc"));
        QCOMPARE(sub->ParametersList[0].Parameters_List[1].FMnemonic, QStringLiteral("m"));
        QCOMPARE(grid.cell(3, ProfinetParamGrid::ColDefault), QStringLiteral("7"));
        // A null subslot leaves one blank row.
        grid.Show_Submodule_Parameters(nullptr);
        QCOMPARE(grid.recordCount(), 1);
        QCOMPARE(grid.cell(1, ProfinetParamGrid::ColName), QString());
    }

    // The device's own choices survive repeated preparing, and a cancelled
    // edit (no write-back) leaves the device as it was.
    void repeatedEditing()
    {
        auto d = sampleDevice(QString::fromLatin1(bosch), QStringLiteral("T_DAP_IndraDrive"));
        QVERIFY(d);
        const QString before = d->SlotList[3].Selected_Module->FID;
        ProfinetModulesDef def;
        for (int round = 0; round < 3; ++round) {
            // Each round prepares again and drops the previous round's choice. Choice 4 is
            // candidate index 3, and the device stays the same through all three rounds.
            def.Prepare_Temp_Data(*d);
            def.chooseModule({3, -1}, 4);
            def.SlotList[3].SubSlotList[0].FMnemonic = QStringLiteral("round %1").arg(round);
        }
        QCOMPARE(d->SlotList[3].Selected_Module->FID, before);
        QVERIFY(def.writeBack(*d));
        // After the write-back, clearing the working copy leaves the device's slots as they are,
        // so the two share no lists.
        def.Prepare_Temp_Data(*d);
        def.SlotList.clear();
        QCOMPARE(d->SlotList[3].Selected_Module, d->SlotList[3].ModulesList.at(3));
        QCOMPARE(d->SlotList[3].SubSlotList[0].FMnemonic, QStringLiteral("round 2"));
        QCOMPARE(d->SlotList[3].SubSlotList[0].Selected_SubModule->FDataLenIn, 6);
    }

    void rowLookups()
    {
        auto d = sampleDevice(QString::fromLatin1(reta), QStringLiteral("T_ID_RETA_DAP_PRT_V2"));
        ProfinetModulesDef def;
        def.Prepare_Temp_Data(*d);
        // Slot numbers map to list positions, and -1 means not found. GetSubslotIndex takes a
        // subslot number and a slot position, and gives -1 for an unknown subslot or a slot
        // position out of range.
        QCOMPARE(def.GetSlotIndex(1), 1);
        QCOMPARE(def.GetSlotIndex(9), -1);
        QCOMPARE(def.GetSubslotIndex(32769, 0), 2);
        QCOMPARE(def.GetSubslotIndex(5, 0), -1);
        QCOMPARE(def.GetSubslotIndex(1, 7), -1);
        // Strips the " - name" suffix, and returns text without one as it is.
        QCOMPARE(ProfinetModulesDef::DeleteDescFromSubSlotIndex(QStringLiteral("32768 - X1")),
                 QStringLiteral("32768"));
        QCOMPARE(ProfinetModulesDef::DeleteDescFromSubSlotIndex(QStringLiteral("7")),
                 QStringLiteral("7"));
    }
};

QTEST_GUILESS_MAIN(TestProfinetModulesDef)
#include "test_profinet_modules_def.moc"
