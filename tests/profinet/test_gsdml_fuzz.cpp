// Mutation test of the GSDML reader: real and synthetic files, damaged in
// many ways from a fixed seed, must never crash or hang the reader, its
// look-ups or the catalogue (the sanitizer build turns any memory fault
// into a failure). Bounded in count and in time.
#include "gsdml_catalog.h"
#include "gsdml_document.h"
#include "gsdml_info.h"
#include "gsdml_test_document.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Iterations caps how many mutated documents are tried, and TimeLimitMs stops the loop earlier on
// slow or sanitizer builds; whichever limit is reached first ends the run.
constexpr int Iterations = 4000;
constexpr qint64 TimeLimitMs = 90000;

// Attribute values aimed at number parsing: signs, the 32-bit signed and unsigned limits, digit
// strings too long for any integer, an empty value, hex prefixes with no digits, a range, a list
// with negative, oversized and blank entries, and data type names placed where a number is
// expected.
const QList<QByteArray> hostileValues = {"-1",
                                         "2147483647",
                                         "4294967295",
                                         "-2147483648",
                                         "0x",
                                         "$FFFFFFFFFFFFFFFFFFFF",
                                         "",
                                         "1..4",
                                         "&amp;",
                                         "0xFFFFFFFF",
                                         "65536",
                                         "-65535",
                                         " true ",
                                         "1",
                                         "99999999999999999999999999",
                                         "0x01,300,-5,0x1FF,,",
                                         "Unsigned8",
                                         "Float32+Status8",
                                         "OctetString"};

// Inserted after a tag. They include records with extreme Length and ByteOffset, a data item with
// a large length, elements that lack their required children, unbalanced IOData tags, a comment, a
// CDATA section, a NUL character reference and an undeclared entity.
const QList<QByteArray> hostileFragments = {
    R"(<ParameterRecordDataItem Index="1" Length="2147483647"><Name TextId="x"/><Const ByteOffset="-9" Data="1,2"/></ParameterRecordDataItem>)",
    R"(<Const ByteOffset="2147483647" Data="255,255"/>)",
    R"(<DataItem DataType="OctetString" Length="65535"/>)",
    R"(<ChannelDiagItem ErrorType="x"/>)",
    "<IOData>",
    "</IOData>",
    "<!-- -->",
    "<![CDATA[<x>]]>",
    "&#0;",
    "&unknown;",
    R"(<ModuleInfo><Name TextId=""/><InfoText TextId=""/></ModuleInfo>)"};

// Takes the document by value and applies one to three random edits. Each edit picks a start
// position `at` inside the current size, so later edits see the result of earlier ones.
QByteArray mutate(QByteArray doc, QRandomGenerator &rng)
{
    // bounded(3) yields 0 to 2, so there are 1, 2 or 3 edits.
    const int kinds = 1 + int(rng.bounded(3));
    // The loop stops once the document is empty, because no position would be left to pick.
    for (int k = 0; k < kinds && !doc.isEmpty(); ++k) {
        const int at = int(rng.bounded(doc.size()));
        switch (rng.bounded(7)) {
        // Four positions, which may repeat, each get an arbitrary byte, including NUL and bytes
        // that are invalid in UTF-8.
        case 0: // flip bytes
            for (int i = 0; i < 4; ++i)
                doc[int(rng.bounded(doc.size()))] = char(rng.bounded(256));
            break;
        case 1: // truncate
            // With `at` equal to 0 the document becomes empty, and the loop ends.
            doc.truncate(at);
            break;
        case 2: // delete a range
            // QByteArray::remove clips the count at the end, so up to 1999 bytes go, or fewer near
            // the end.
            doc.remove(at, int(rng.bounded(2000)));
            break;
        case 3: { // duplicate a range in place
            // mid also clips at the end. The copy may land anywhere, including after the last
            // byte, because the bound is size + 1.
            const QByteArray part = doc.mid(at, int(rng.bounded(3000)));
            doc.insert(int(rng.bounded(doc.size() + 1)), part);
            break;
        }
        case 4: { // a hostile attribute value
            // Replaces the value of the next attribute at or after `at`. For `a="12"` with the '='
            // at 3, the value starts at 5, the closing quote is at 7, and 7 - 3 - 2 = 2 bytes are
            // replaced.
            const int quote = doc.indexOf("=\"", at);
            if (quote < 0)
                break;
            const int end = doc.indexOf('"', quote + 2);
            if (end < 0)
                break;
            doc.replace(quote + 2, end - quote - 2,
                        hostileValues.at(int(rng.bounded(hostileValues.size()))));
            break;
        }
        case 5: { // a hostile fragment after some tag
            // Inserting straight after a '>' keeps the fragment between tags, where the reader
            // sees it as content rather than as damaged tag text.
            const int tagEnd = doc.indexOf('>', at);
            if (tagEnd >= 0)
                doc.insert(tagEnd + 1,
                           hostileFragments.at(int(rng.bounded(hostileFragments.size()))));
            break;
        }
        case 6: { // rename an element
            const int lt = doc.indexOf('<', at);
            // The check lt + 2 < size keeps both candidate positions, lt + 1 and lt + 2, inside
            // the array. The overwritten byte may also be the '/' of a closing tag or the '?' of
            // the declaration.
            if (lt >= 0 && lt + 2 < doc.size())
                doc[lt + 1 + int(rng.bounded(2))] = char('A' + rng.bounded(26));
            break;
        }
        }
    }
    return doc;
}

// Everything the rest of the configurator does with a decoded file.
int exercise(TGSDML &g)
{
    // All results are folded into `work`, so every call's output is used, and the test asserts
    // that the total is non-zero.
    int work = GsdmlInfo::outline(g).size() + GsdmlInfo::json(g).size();
    // Walks a submodule list, which may be null. It adds the cyclic lengths, the constant record
    // data and the number of allowed values parsed from each reference.
    auto records = [&work](const TVirtualSubmoduleList *list) {
        if (!list)
            return;
        for (const auto &s : list->VirtualSubmoduleItelList) {
            work += s->IOData.Get_Input() + s->IOData.Get_Output();
            for (const auto &r : s->parameterRecords()) {
                work += r->GetConstData().size();
                for (const auto &ref : r->RecordDataReferenceList)
                    work += TGSDML::valuesFromValueList(ref->FAllowedValues).size();
            }
        }
    };
    // For each access point it reads the submodules and the name of subslot 32768. It then looks
    // the access point up again by its resolved name with no category, adding 1 when that finds
    // one.
    for (const auto &dap : g.accessPoints().DevAccPointItemList) {
        records(dap->VirtualSubmoduleList.get());
        work += dap->Get_SubslotName(32768).size();
        work += g.accessPoints().Get_DeviceAccessPointItem(
                    g.GetString_ExternalTextList(dap->ModuleInfo.FName), QString(), g)
                    ? 1
                    : 0;
    }
    for (const auto &m : g.modules().ModuleItemList)
        records(m->VirtualSubmoduleList.get());
    return work;
}

} // namespace

class TestGsdmlFuzz : public QObject
{
    Q_OBJECT
private slots:
    void damagedFilesNeverCrash();
};

void TestGsdmlFuzz::damagedFilesNeverCrash()
{
    // Three real files from the test data and one synthetic document serve as starting points, and
    // each iteration mutates a fresh copy of one of them.
    QList<QByteArray> seeds;
    for (const char *name : {"GSDML-V2.33-Conf#inspire-pnet-counter-20230105.xml",
                             "GSDML-V2.35-rtlabs-IODevice-20200603.xml",
                             "gsdml-v2.3-mitsubishi-tz535_pn-20140619.xml"})
        seeds << TestSupport::readAll(TestSupport::dataPath("profinet/gsdml/") + name);
    // The synthetic seed holds a combined data type, a Const list with an entry above 255 and a
    // Bit reference with an allowed-values list. This lets mutations start from those cases.
    GsdmlTestDocument synthetic;
    synthetic.modules = gsdmlTestModule(
        "M", "0x10",
        R"(<IOData><Input><DataItem DataType="Float32+Status8" TextId="a"/></Input></IOData>)",
        R"(<RecordDataList><ParameterRecordDataItem Index="1" Length="4"><Name TextId="n"/>)"
        R"(<Const ByteOffset="1" Data="0x01,300,0x02"/><Ref ByteOffset="0" DataType="Bit" )"
        R"(AllowedValues="0 1 2"/></ParameterRecordDataItem></RecordDataList>)");
    seeds << synthetic.bytes();
    // An empty seed would give empty mutations, which the reader would only ever refuse.
    for (const QByteArray &s : seeds)
        QVERIFY(!s.isEmpty());

    // The fixed seed gives the same mutation sequence on every run, so a crash at a given
    // iteration reproduces.
    QRandomGenerator rng(20261213u);
    QElapsedTimer timer;
    timer.start();
    GsdmlCatalog catalog;
    int decoded = 0, refused = 0;
    qint64 work = 0;
    for (int i = 0; i < Iterations && timer.elapsed() < TimeLimitMs; ++i) {
        // Seeds are used in turn: iteration i mutates seed i mod 4.
        const QByteArray doc = mutate(seeds.at(i % seeds.size()), rng);
        auto g = std::make_unique<TGSDML>();
        // Only 50 file names, GSDML-0.xml to GSDML-49.xml, are used, so the catalogue keeps
        // receiving files whose names it already holds.
        if (!g->decodeBytes(doc, QStringLiteral("GSDML-%1.xml").arg(i % 50))) {
            // Every refusal must carry an error text, not just a false result.
            QVERIFY(!g->DecodeError().isEmpty());
            ++refused;
            continue;
        }
        ++decoded;
        work += exercise(*g);
        // When adding fails, the entry under that file name is removed, so the catalogue both
        // grows and shrinks during the run.
        if (!catalog.Add_GSDML(g))
            catalog.removeFile(g->FGSDML_FileName);
        // Every hundredth iteration (0, 100, 200 and so on) rebuilds the catalogue view mid-run,
        // but only when that iteration's document decoded.
        if (i % 100 == 0) {
            catalog.Show_Catalog();
            work += catalog.outline().size();
        }
    }
    catalog.Show_Catalog();
    work += catalog.outline().size();
    // Both outcomes were reached, so the mutations test both paths.
    QVERIFY2(decoded > 50 && refused > 50,
             qPrintable(QStringLiteral("%1 decoded, %2 refused").arg(decoded).arg(refused)));
    QVERIFY(work > 0);
    qInfo("%d decoded, %d refused", decoded, refused);
}

QTEST_GUILESS_MAIN(TestGsdmlFuzz)
#include "test_gsdml_fuzz.moc"
