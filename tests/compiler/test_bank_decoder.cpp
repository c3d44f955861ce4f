// BankDecoder reads the banks the compile builds back into named records
// and fields: the values the project gave, at the places the writers put
// them, and no byte of the parameter record left without a name.
#include "bank_decoder.h"
#include "parameter_banks.h"
#include "test_support.h"
#include "workspace.h"

#include <QtTest>

namespace {

// With an empty fixture, the project path points at a directory that does not exist, so the banks
// are built without any project files. A failed build only logs the error and still returns the
// images as they are, leaving the size checks to catch it.
ParameterBankImages build(int type, const QString &fixture)
{
    Workspace w;
    w.Path_Project = fixture.isEmpty() ? QStringLiteral("/nonexistent/velmor-project")
                                       : TestSupport::dataPath("compiler/banks/" + fixture);
    w.Set_Files();
    ParameterBankImages images;
    QString error;
    if (!Build_Parameter_Banks(type, w, &images, &error))
        qWarning("%s", qPrintable(error));
    return images;
}

// record -> field -> value
QHash<QString, QHash<QString, QString>> byRecord(const QVector<BankValue> &values)
{
    // QHash::insert replaces, so if a record repeats a field name, the last value decoded wins.
    QHash<QString, QHash<QString, QString>> out;
    for (const BankValue &v : values)
        out[v.record].insert(v.field, v.value);
    return out;
}

} // namespace

class TestBankDecoder : public QObject
{
    Q_OBJECT
private slots:
    void resetRecordIsNamedWhole()
    {
        // Product type 222, built without any project files.
        const ParameterBankImages images = build(222, QString());
        QCOMPARE(images.bank1.size(), 2048);
        const QVector<BankValue> values = BankDecoder::decode("bank1.bin", images.bank1);
        // A field named "byte ..." would be a byte the decoder could not name. The loop requires
        // every field of the 2048-byte bank 1 to have a proper name.
        for (const BankValue &v : values)
            QVERIFY2(!v.field.startsWith("byte "), qPrintable(v.field));
        const auto r = byRecord(values).value("Parameter record");
        QCOMPARE(r.value("Checksum"), QString("0xB4B")); // 2891
        QCOMPARE(r.value("Reset bytes"), QString("8 8 8 8 8 8 8 8"));
        QCOMPARE(r.value("Field-side subnet mask"), QString("255.255.255.0"));
        QCOMPARE(r.value("Field-side gateway"), QString("255.255.255.255"));
        QCOMPARE(r.value("Modbus slave port"), QString("10001"));
        // With no project, the Version field decodes to an empty string.
        QCOMPARE(r.value("Version"), QString());
    }

    void parametersAtTheirFields()
    {
        const ParameterBankImages images = build(222, "profinet");
        const auto r =
            byRecord(BankDecoder::decode("bank1.bin", images.bank1)).value("Parameter record");
        QCOMPARE(r.value("PROFINET name of station"), QString("plc-gateway"));
        QCOMPARE(r.value("PROFINET input length"), QString("256"));
    }

    void modbusRequestsByField()
    {
        // The modbus_master fixture disables its second read row, so the decoded requests skip it.
        const ParameterBankImages images = build(103, "modbus_master");
        QCOMPARE(images.bank2.size(), 32768);
        const auto records = byRecord(BankDecoder::decode("bank2.bin", images.bank2));
        const auto first = records.value("Modbus request 1");
        QCOMPARE(first.value("IpAddress"), QString("192.168.1.125"));
        QCOMPARE(first.value("Port"), QString("502"));
        QCOMPARE(first.value("Function"), QString("3"));
        QCOMPARE(first.value("NPoint"), QString("125"));
        QCOMPARE(first.value("Address"), QString("100"));
        // The disabled second row is not compiled: the third is request 2.
        QCOMPARE(records.value("Modbus request 2").value("IpAddress"), QString("192.168.1.127"));
        const auto bank1 =
            byRecord(BankDecoder::decode("bank1.bin", images.bank1)).value("Parameter record");
        int requests = 0;
        // Only records whose names start with "Modbus request " count here, so the bank 1 count is
        // checked against requests that were actually decoded.
        for (auto it = records.begin(); it != records.end(); ++it)
            requests += it.key().startsWith("Modbus request ") ? 1 : 0;
        QCOMPARE(bank1.value("Modbus request count"), QString::number(requests));
        QCOMPARE(bank1.value("Modbus bank 2 address"), QString("0x80000"));
    }

    void bacnetObjectsWithTheirDescriptions()
    {
        const ParameterBankImages images = build(9, "bacnet_ip");
        // Every decoded record of this bank must be a BACnet object. At least one object must
        // carry the fixture's room temperature description together with EngUnit 62.
        QCOMPARE(images.bank2.size(), 67584);
        const auto records = byRecord(BankDecoder::decode("bank2.bin", images.bank2));
        bool room = false;
        for (auto it = records.begin(); it != records.end(); ++it) {
            QVERIFY(it.key().startsWith("BACnet object "));
            room =
                room
                || (it->value("Description") == "Room temperature" && it->value("EngUnit") == "62");
        }
        QVERIFY(room);
        const auto bank1 =
            byRecord(BankDecoder::decode("bank1.bin", images.bank1)).value("Parameter record");
        int counted = 0;
        // All bank 1 fields whose names start with "BACnet " and end with " count" are added up,
        // and the total must match the number of decoded objects.
        for (auto it = bank1.begin(); it != bank1.end(); ++it)
            if (it.key().startsWith("BACnet ") && it.key().endsWith(" count"))
                counted += it->toInt();
        QCOMPARE(counted, int(records.size()));
    }

    void unknownSizeAsLines()
    {
        // A file name the decoder has no layout for, filled with 20 bytes of value 1.
        const QVector<BankValue> values = BankDecoder::decode("bank9.bin", QByteArray(20, '\1'));
        QCOMPARE(values.size(), 2);
        // The result is two values, and the second lists four of the bytes, separated by spaces
        // and written in decimal.
        QCOMPARE(values.at(1).value, QString("1 1 1 1"));
    }
};

// QTEST_MAIN creates the application object that the test's build configuration provides.
QTEST_MAIN(TestBankDecoder)
#include "test_bank_decoder.moc"
