// Real vendor GSDML files of many ages and styles: every one decodes with
// its access points, modules, ident numbers, names and lengths; three small
// ones against outlines written by hand.
#include "gsdml_document.h"
#include "gsdml_info.h"
#include "gsdml_samples.h"
#include "test_support.h"

#include <QtTest>

namespace {

// Returns null rather than a partly filled document when Decode_GSDML reports failure, so each
// caller checks the pointer with QVERIFY before using it. The folder gets a trailing slash because
// Decode_GSDML takes the folder and the file name as separate arguments.
std::unique_ptr<TGSDML> decodeSample(const QString &folder, const QString &name)
{
    auto g = std::make_unique<TGSDML>();
    if (!g->Decode_GSDML(folder + QLatin1Char('/'), name))
        return nullptr;
    return g;
}

// Gives the first virtual submodule of the module with this ID. It returns null when the ID is
// unknown, when the module has no submodule list, or when that list is empty. The pointer belongs
// to the document and is valid only while that document lives.
const TVirtualSubmoduleItem *firstSubmodule(const TGSDML &g, const QString &moduleId)
{
    const TModuleItem *m = g.modules().Get_ModuleItem(moduleId);
    if (!m || !m->VirtualSubmoduleList || m->VirtualSubmoduleList->VirtualSubmoduleItelList.empty())
        return nullptr;
    return m->VirtualSubmoduleList->VirtualSubmoduleItelList.front().get();
}

} // namespace

class TestGsdmlSamples : public QObject
{
    Q_OBJECT
private slots:
    void everySampleDecodes_data();
    void everySampleDecodes();
    void modulesOfLargeFiles();
    void outlines_data();
    void outlines();
};

// Each row names one sample file with the number of device access points and the number of modules
// it must decode to. A wrong count in either column fails the row even when decoding succeeds.
void TestGsdmlSamples::everySampleDecodes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("accessPoints");
    QTest::addColumn<int>("modules");
    // Counted in the files by hand and with an independent XML tool.
    QTest::newRow("ABB RETA02") << "GSDML-V2.0-ABBdrives-RETA02-20070621.xml" << 2 << 12;
    QTest::newRow("Rexroth") << "GSDML-V2.1-Bosch Rexroth AG-011F-Indradrive_01V01-20110705.xml"
                             << 2 << 54;
    QTest::newRow("Desoutter") << "GSDML-V2.2-DESOUTTER-PRT-20100408.xml" << 2 << 8;
    QTest::newRow("ABB FENA 2.25") << "GSDML-V2.25-ABB-FENA-20130603.xml" << 2 << 6;
    QTest::newRow("Leuze BCL648i") << "GSDML-V2.3-LEUZE-BCL648i-20150128.xml" << 1 << 61;
    QTest::newRow("ABB FENA 2.31") << "GSDML-V2.31-ABB-FENA-20140901.xml" << 3 << 7;
    QTest::newRow("Leuze BCL348i 2.31") << "GSDML-V2.31-LEUZE-BCL348i-20150923.xml" << 1 << 57;
    QTest::newRow("UR") << "GSDML-V2.31-ur-UR-20160505.xml" << 1 << 10;
    QTest::newRow("counter") << "GSDML-V2.33-Conf#inspire-pnet-counter-20230105.xml" << 1 << 2;
    QTest::newRow("KUKA") << "GSDML-V2.33-KUKA-KRC4-ProfiNet_5.0-20181102.xml" << 1 << 19;
    QTest::newRow("rt-labs 2.33") << "GSDML-V2.33-rt-labs-IODevice-20191008.xml" << 1 << 3;
    QTest::newRow("rt-labs 2.35") << "GSDML-V2.35-rtlabs-IODevice-20200603.xml" << 1 << 3;
    QTest::newRow("LAN9662") << "GSDML-V2.4-RT-Labs-P-Net-LAN9662-20220511.xml" << 1 << 12;
    QTest::newRow("P-Net 2.4") << "GSDML-V2.4-RT-Labs-P-Net-Sample-App-20220324.xml" << 1 << 4;
    QTest::newRow("inspire") << "GSDML-V2.4-inspire-P-Net-Sample-App-20230414.xml" << 1 << 4;
    QTest::newRow("Leuze BCL248i") << "GSDML-V2.41-LEUZE-BCL248i-20211213.xml" << 1 << 57;
    QTest::newRow("Leuze BCL348i 2.41") << "GSDML-V2.41-LEUZE-BCL348i-20211213.xml" << 1 << 65;
    QTest::newRow("Siemens RF18xC") << "GSDML-V2.41-SIEMENS-RF18xC-20210415.xml" << 15 << 5;
    QTest::newRow("Leuze RSL400P") << "GSDML-V2.42-LEUZE-RSL400P CU 4M12-20230816.xml" << 2 << 16;
    QTest::newRow("Leuze FBPS648i") << "GSDML-V2.43-LEUZE-FBPS648i-20240514.xml" << 1 << 11;
    QTest::newRow("P-Net 2.43") << "GSDML-V2.43-RT-Labs-P-Net-Sample-App-20230117.xml" << 1 << 4;
    QTest::newRow("Sinamics G120") << "gsdml-v2.0-siemens-sinamicsg120prof-20080514.xml" << 1 << 12;
    QTest::newRow("ET200M") << "gsdml-v2.1-siemens-et200m-20070920.xml" << 1 << 69;
    QTest::newRow("Mitsubishi") << "gsdml-v2.3-mitsubishi-tz535_pn-20140619.xml" << 1 << 6;
    QTest::newRow("Cognex InSight") << "gsdml-v2.34-cognex-insightclassb-20200327.xml" << 5 << 16;
    QTest::newRow("Cognex DataMan") << "gsdml-v2.42-cognex-datamanclassb-20220124.xml" << 4 << 15;
}

void TestGsdmlSamples::everySampleDecodes()
{
    // The shared sample folder is not part of the test data, so an empty path skips every row
    // instead of failing it.
    const QString folder = gsdmlSamplesFolder();
    if (folder.isEmpty())
        QSKIP("no shared GSDML samples on this machine");
    QFETCH(QString, file);
    QFETCH(int, accessPoints);
    QFETCH(int, modules);
    TGSDML g;
    // On failure the decoder's own error text becomes the test message, so the report says what
    // stopped the decode.
    QVERIFY2(g.Decode_GSDML(folder + "/", file), qPrintable(g.DecodeError()));
    QCOMPARE(int(g.accessPoints().DevAccPointItemList.size()), accessPoints);
    QCOMPARE(int(g.modules().ModuleItemList.size()), modules);
    // Every access point and module has a name text, and every module and
    // record survives the look-ups.
    for (const auto &dap : g.accessPoints().DevAccPointItemList)
        QVERIFY(!g.GetString_ExternalTextList(dap->ModuleInfo.FName).isEmpty());
    for (const auto &m : g.modules().ModuleItemList) {
        // Looking a module up by its own FID must return that very object. If two modules shared
        // an FID, one of the two comparisons would fail, because the look-up can return only one
        // of them.
        QCOMPARE(g.modules().Get_ModuleItem(m->FID), m.get());
        // GetConstData writes each record byte as four characters such as 0x00 and joins them with
        // commas, so FLen bytes give FLen * 5 - 1 characters. For FLen 3 that is 14, as in
        // 0x00,0x00,0x00. A zero length gives an empty text rather than minus one, hence the
        // separate case.
        if (m->VirtualSubmoduleList)
            for (const auto &s : m->VirtualSubmoduleList->VirtualSubmoduleItelList)
                for (const auto &rec : s->parameterRecords())
                    QCOMPARE(rec->GetConstData().size(),
                             rec->FLen == 0 ? 0 : int(rec->FLen) * 5 - 1);
    }
}

// Spot checks on three of the largest files, each taking a module's ident number and the input and
// output byte lengths of its first submodule, found by module ID.
void TestGsdmlSamples::modulesOfLargeFiles()
{
    const QString folder = gsdmlSamplesFolder();
    if (folder.isEmpty())
        QSKIP("no shared GSDML samples on this machine");
    const auto et200m = decodeSample(folder, "gsdml-v2.1-siemens-et200m-20070920.xml");
    QVERIFY(et200m);
    QCOMPARE(et200m->modules().Get_ModuleItem("107")->FModuleIdentNumber, 0x8D3u);
    const TVirtualSubmoduleItem *analog = firstSubmodule(*et200m, "107");
    QVERIFY(analog);
    QCOMPARE(analog->IOData.Get_Input(), 16); // eight Unsigned16
    QCOMPARE(analog->IOData.Get_Output(), 16);
    // Module IDs are strings. This file uses plain numbers such as 9 and 107, while the Leuze file
    // below uses names such as ID_MOD_NumberOfDigits.
    QCOMPARE(et200m->modules().Get_ModuleItem("9")->FModuleIdentNumber, 0x1FC1u);
    QCOMPARE(firstSubmodule(*et200m, "9")->IOData.Get_Input(), 1);

    const auto cognex = decodeSample(folder, "gsdml-v2.34-cognex-insightclassb-20200327.xml");
    QVERIFY(cognex);
    const TVirtualSubmoduleItem *results = firstSubmodule(*cognex, "405");
    QVERIFY(results);
    // The submodule carries its own ID, 17, distinct from the 405 of the module it sits under.
    QCOMPARE(results->FID, QString("17"));
    QCOMPARE(results->IOData.Get_Input(), 254); // 2 + 2 + OctetString 250
    QCOMPARE(results->IOData.Get_Output(), 0);
    // Module 302 has 32 output bytes on its first submodule, and its ident number 0x302 matches
    // the digits of its ID.
    QCOMPARE(firstSubmodule(*cognex, "302")->IOData.Get_Output(), 32);
    QCOMPARE(cognex->modules().Get_ModuleItem("302")->FModuleIdentNumber, 0x302u);

    const auto leuze = decodeSample(folder, "GSDML-V2.41-LEUZE-BCL348i-20211213.xml");
    QVERIFY(leuze);
    QCOMPARE(leuze->modules().Get_ModuleItem("ID_MOD_NumberOfDigits")->FModuleIdentNumber, 0x40Fu);
    QCOMPARE(firstSubmodule(*leuze, "ID_MOD_NumberOfDigits")->IOData.Get_Input(), 1);
}

void TestGsdmlSamples::outlines_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("golden");
    QTest::newRow("counter") << "GSDML-V2.33-Conf#inspire-pnet-counter-20230105.xml"
                             << "outline_counter.txt";
    QTest::newRow("rt-labs") << "GSDML-V2.35-rtlabs-IODevice-20200603.xml"
                             << "outline_rtlabs.txt";
    QTest::newRow("mitsubishi") << "gsdml-v2.3-mitsubishi-tz535_pn-20140619.xml"
                                << "outline_mitsubishi.txt";
}

// Decodes from the test data folder rather than the shared samples, so these rows always run. The
// whole outline text from GsdmlInfo must equal the golden file exactly.
void TestGsdmlSamples::outlines()
{
    QFETCH(QString, file);
    QFETCH(QString, golden);
    const QString folder = TestSupport::dataPath("profinet/gsdml");
    const auto g = decodeSample(folder, file);
    QVERIFY(g);
    const QString expected = QString::fromUtf8(TestSupport::readAll(folder + "/" + golden));
    // Without this check, an empty golden text would match an empty outline and let a decoder that
    // finds nothing pass.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(GsdmlInfo::outline(*g), expected);
}

// Runs the tests with a core application only, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestGsdmlSamples)
#include "test_gsdml_samples.moc"
