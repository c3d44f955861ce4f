/*
 * Tests bank 1, the 2048-byte parameter record built by Build_Parameter_Banks, and the size of
 * bank 2 for product types that have one. Helpers write a ParGen.xml into a temporary folder,
 * point a Workspace at it and build the banks. The slots then read bytes at fixed record offsets
 * and compare them with expected bytes, or with .expect files through BankExpect::compare, which
 * returns an empty text on a match. Multi-byte numbers in the record are little-endian, so 2891
 * (0x0B4B) reads as 4B0B0000. Each slot builds its own images.
 */
#include "bank1_record.h"
#include "parameter_banks.h"
#include "test_bank_expect.h"
#include "workspace.h"

#include <QTemporaryDir>
#include <QtTest>

// Bank 1: the 2048-byte parameter record of every product type with banks.
class TestBank1Record : public QObject
{
    Q_OBJECT

private:
    // Path_Project is set before Set_Files is called, the same order used wherever these tests
    // build a workspace.
    static Workspace project(const QString &folder)
    {
        Workspace ws;
        ws.Path_Project = folder;
        ws.Set_Files();
        return ws;
    }

    // Bank 1 of a ParGen.xml made of the given elements.
    static QByteArray bank1With(int type, const QString &elements)
    {
        // The temporary folder lives until the function returns, so it still exists while
        // Build_Parameter_Banks reads it.
        QTemporaryDir dir;
        // The trailing SW_VERSION comment is where versionText expects the 1.000 text in the
        // record to come from.
        const QByteArray xml =
            "<Par_Gen>" + elements.toUtf8() + "</Par_Gen><!--SW_VERSION = 1.000-->";
        // Any failure yields an empty array, so the caller's byte comparisons fail instead of the
        // test stopping here.
        if (!TestSupport::writeAll(dir.path() + "/ParGen.xml", xml))
            return {};
        ParameterBankImages images;
        QString error;
        if (!Build_Parameter_Banks(type, project(dir.path()), &images, &error))
            return {};
        return images.bank1;
    }

    static QString element(const QString &key, const QString &value)
    {
        return QStringLiteral("<%1>%2</%1>").arg(key, value);
    }

    // mid returns fewer bytes, or none, when the range runs past the end, so an empty image from
    // bank1With makes each comparison fail.
    static QByteArray at(const QByteArray &image, int offset, int length)
    {
        return image.mid(offset, length);
    }

private slots:
    // A freshly reset record sums to 2891. The sum sits at 0x7FC, the last four bytes of the
    // 2048-byte record, low byte first.
    void resetRecordHasChecksum2891()
    {
        BankParameters p;
        p.Reset_Bank_Parameters();
        QCOMPARE(p.checksum(), quint32(2891));
        const QByteArray sealed = p.Seal_Bank1();
        QCOMPARE(at(sealed, 0x7FC, 4), QByteArray::fromHex("4B0B0000"));
        QCOMPARE(BankExpect::compare(sealed, BankExpect::dataFile("reset.expect")), QString());
    }

    // Values are written into a data field and into the checksum field first, so the test proves
    // that Reset_Bank_Parameters clears what an earlier build left behind before sealing.
    void resetUndoesAnEarlierBuild()
    {
        BankParameters p;
        p.record().setU32(0x100, 0xFFFFFFFF);
        p.record().setU32(0x7FC, 1);
        p.Reset_Bank_Parameters();
        QCOMPARE(BankExpect::compare(p.Seal_Bank1(), BankExpect::dataFile("reset.expect")),
                 QString());
    }

    void projectWithoutParGen_data()
    {
        // bank2Size is the zero-filled bank 2 expected per type: none for 7, 23 and 222, 32768
        // bytes for 103 and 67584 for 9.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("checksum");
        QTest::addColumn<int>("bank2Size");
        // Types 103 and 9 add the bank-2 address 0x80000: 2891 + 8 = 2899.
        QTest::newRow("7") << 7 << QByteArray::fromHex("4B0B0000") << 0;
        QTest::newRow("23") << 23 << QByteArray::fromHex("4B0B0000") << 0;
        QTest::newRow("222") << 222 << QByteArray::fromHex("4B0B0000") << 0;
        QTest::newRow("103") << 103 << QByteArray::fromHex("530B0000") << 32768;
        QTest::newRow("9") << 9 << QByteArray::fromHex("530B0000") << 67584;
    }

    // Without ParGen.xml the build still succeeds and gives a full 2048-byte bank 1 with reset
    // values.
    void projectWithoutParGen()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, checksum);
        QFETCH(int, bank2Size);
        QTemporaryDir dir;
        ParameterBankImages images;
        QString error;
        QVERIFY(Build_Parameter_Banks(type, project(dir.path()), &images, &error));
        QCOMPARE(images.bank1.size(), 2048);
        QCOMPARE(at(images.bank1, 0x7FC, 4), checksum);
        // No version text without ParGen.xml.
        QCOMPARE(at(images.bank1, 0x66C, 8), QByteArray(8, '\0'));
        // Without table files bank 2 is all zeros. For types 7, 23 and 222 the expected size 0
        // means no bank 2 at all.
        QCOMPARE(images.bank2, QByteArray(bank2Size, '\0'));
    }

    void fixtures_data()
    {
        // Each row names a project folder under the test data, the product type and the expected
        // bank files. An empty bank2 name means that type must build no bank 2.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("bank1");
        QTest::addColumn<QString>("bank2");
        QTest::newRow("222") << "profinet" << 222 << "profinet_222.expect"
                             << "";
        QTest::newRow("23") << "profinet" << 23 << "profinet_23.expect"
                            << "";
        QTest::newRow("7") << "modbus_slave" << 7 << "modbus_slave_7.expect"
                           << "";
        QTest::newRow("103") << "modbus_master" << 103 << "modbus_master_bank1.expect"
                             << "modbus_master_bank2.expect";
        QTest::newRow("9 BACnet/IP") << "bacnet_ip" << 9 << "bacnet_ip_bank1.expect"
                                     << "bacnet_ip_bank2.expect";
        QTest::newRow("9 MS/TP") << "bacnet_mstp" << 9 << "bacnet_mstp_bank1.expect"
                                 << "bacnet_mstp_bank2.expect";
        // Adds one "defaults" row per type with banks. Only types 9 and 103 also expect an
        // empty-table bank 2 file.
        for (int type : {7, 9, 23, 103, 222}) {
            const QString bank2 = type == 9 || type == 103
                                      ? QStringLiteral("empty_bank2_%1.expect").arg(type)
                                      : QString();
            QTest::addRow("defaults %d", type)
                << "defaults" << type << QStringLiteral("defaults_%1.expect").arg(type) << bank2;
        }
    }

    void fixtures()
    {
        QFETCH(QString, folder);
        QFETCH(int, type);
        QFETCH(QString, bank1);
        QFETCH(QString, bank2);
        ParameterBankImages images;
        QString error;
        // The build error is printed when the build fails, so a broken fixture shows its cause.
        QVERIFY2(
            Build_Parameter_Banks(type, project(BankExpect::dataFile(folder)), &images, &error),
            qPrintable(error));
        QCOMPARE(BankExpect::compare(images.bank1, BankExpect::dataFile(bank1)), QString());
        if (bank2.isEmpty())
            QVERIFY(images.bank2.isEmpty());
        else
            QCOMPARE(BankExpect::compare(images.bank2, BankExpect::dataFile(bank2)), QString());
    }

    void versionText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        // The version field is eight bytes at 0x66C: the five characters of 1.000 followed by
        // three zero bytes.
        const QByteArray version("1.000\0\0\0", 8);
        QTest::newRow("7") << 7 << version;
        QTest::newRow("9") << 9 << version;
        QTest::newRow("23") << 23 << version;
        QTest::newRow("103") << 103 << version;
        // Type 222 is the only listed type that leaves the version field zero.
        QTest::newRow("222 leaves it zero") << 222 << QByteArray(8, '\0');
    }

    void versionText()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        QCOMPARE(at(bank1With(type, QString()), 0x66C, 8), bytes);
    }

    void gatewayRule_data()
    {
        // The gateway octets at 0x030 are written only when PROFINET_EN_GAT is exactly 1. A
        // leading blank, the word true, 0 or a missing key all leave FFFFFFFF.
        QTest::addColumn<QString>("enable");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray none = QByteArray::fromHex("FFFFFFFF");
        QTest::newRow("1") << element("PROFINET_EN_GAT", "1") << QByteArray::fromHex("0A141E28");
        QTest::newRow("0") << element("PROFINET_EN_GAT", "0") << none;
        QTest::newRow("missing") << QString() << none;
        QTest::newRow("blank around 1") << element("PROFINET_EN_GAT", " 1") << none;
        QTest::newRow("true") << element("PROFINET_EN_GAT", "true") << none;
    }

    void gatewayRule()
    {
        QFETCH(QString, enable);
        QFETCH(QByteArray, bytes);
        // Octets 10, 20, 30 and 40 come out as the bytes 0A 14 1E 28, one byte each in order.
        const QString octets = element("PROFINET_GAT1", "10") + element("PROFINET_GAT2", "20")
                               + element("PROFINET_GAT3", "30") + element("PROFINET_GAT4", "40");
        QCOMPARE(at(bank1With(222, octets + enable), 0x030, 4), bytes);
    }

    // Numbers are decimal integers stored in the field's low bits; anything
    // else takes the key's default. Texts keep the low byte of each UTF-16
    // code unit and are cut to leave a terminating zero.
    void values_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("number") << 222 << element("PROFINET_NB_IN", "300") << 0x074
                                << QByteArray::fromHex("2C010000");
        // 70000 is 0x11170, stored low byte first as 70 11 01 00.
        QTest::newRow("low bits of 70000") << 222 << element("PROFINET_NB_IN", "70000") << 0x074
                                           << QByteArray::fromHex("70110100");
        // -1 is stored as its two's-complement bit pattern, all ones.
        QTest::newRow("-1") << 222 << element("PROFINET_NB_IN", "-1") << 0x074
                            << QByteArray::fromHex("FFFFFFFF");
        QTest::newRow("blanks around")
            << 222 << element("PROFINET_NB_IN", " 12 ") << 0x074 << QByteArray::fromHex("0C000000");
        // 1e3 is not a decimal integer, so the key's default bytes are stored rather than 1000.
        QTest::newRow("not a number")
            << 222 << element("PROFINET_NB_IN", "1e3") << 0x074 << QByteArray::fromHex("9E050000");
        QTest::newRow("empty") << 222 << element("PROFINET_NB_OUT", "") << 0x078
                               << QByteArray::fromHex("9E050000");
        // An octet is one byte, so 300 (0x12C) keeps only 0x2C. The other three address bytes keep
        // their defaults.
        QTest::newRow("octet 300")
            << 222 << element("PROFINET_IP1", "300") << 0x028 << QByteArray::fromHex("2CA80005");
        QTest::newRow("octet not a number")
            << 222 << element("PROFINET_IP2", "x") << 0x028 << QByteArray::fromHex("C0A80005");
        // The station name field is 32 bytes, so a 40-character name is cut to 31 characters plus
        // a terminating zero.
        QTest::newRow("name cut to 31")
            << 222 << element("PROFINET_NAME_STA", QString(40, QLatin1Char('n'))) << 0x3F4
            << QByteArray(31, 'n') + QByteArray(1, '\0');
        QTest::newRow("empty name")
            << 222 << element("PROFINET_NAME_STA", "") << 0x3F4 << QByteArray(32, '\0');
        // The text holds UTF-16 units 0x03A9, 0x0078 and 0x00E4. Their low bytes A9, 78 and E4 are
        // stored, then a zero.
        QTest::newRow("low byte of a character")
            << 222 << element("Eth_Conn_Device_Name", QString::fromUtf8("\xce\xa9x\xc3\xa4"))
            << 0x514 << QByteArray::fromHex("A978E400");
        // The BACnet station name field is 16 bytes: 15 characters and the zero.
        QTest::newRow("BACnet name cut to 15")
            << 9 << element("BACnet_NAME_STA", "abcdefghijklmnopq") << 0x050
            << QByteArray("abcdefghijklmno") + QByteArray(1, '\0');
        // The two DHCP keys set the low two bits of one byte, so both enabled give 03.
        QTest::newRow("DHCP both")
            << 7 << element("Eth_Conn_DHCP_Cable", "1") + element("Eth_Conn_DHCP_WiFi", "1")
            << 0x4E8 << QByteArray::fromHex("0300");
        // Y does not enable DNS, so the DNS address stays zero despite its key.
        QTest::newRow("DNS only when enabled")
            << 103 << element("Eth_Conn_Enable_DNS", "Y") + element("Eth_Conn_Primary_DNS1", "1")
            << 0x58C << QByteArray(4, '\0');
        // The slave port is a 16-bit value written twice in a row. 70000 keeps its low 16 bits,
        // 0x1170, stored as 70 11 both times.
        QTest::newRow("Modbus slave port 70000") << 7 << element("Modbus_TCP_Slave_Port", "70000")
                                                 << 0x036 << QByteArray::fromHex("70117011");
        // Y does not set the input register flag; only 1 does.
        QTest::newRow("input register flag needs 1")
            << 7 << element("Modbus_TCP_Slave_Read_Input_Register", "Y") << 0x061
            << QByteArray(1, '\0');
        // Type 103 ignores the PROFINET address keys, so the address keeps its default bytes.
        QTest::newRow("IP fields of another family ignored")
            << 103 << element("PROFINET_IP1", "10") << 0x028 << QByteArray::fromHex("C0A80005");
    }

    void values()
    {
        QFETCH(int, type);
        QFETCH(QString, elements);
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QCOMPARE(at(bank1With(type, elements), offset, bytes.size()), bytes);
    }

    // MS/TP baud rate and parity, each stored twice.
    void mstpLine_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QByteArray>("baud");
        QTest::addColumn<quint8>("parity");
        // Builds the four bytes of a baud rate, low byte first.
        const auto rate = [](quint32 v) {
            QByteArray b(4, '\0');
            for (int i = 0; i < 4; ++i)
                b[i] = char((v >> (8 * i)) & 0xFF);
            return b;
        };
        const QString b = QStringLiteral("BACnet_Ser_Baudrate");
        const QString p = QStringLiteral("BACnet_Ser_Parity");
        // Positions 0 to 5 select 9600 up to 115200, while position 7 and -1 fall back to 9600. A
        // missing or non-numeric value gives 57600 instead.
        QTest::newRow("position 0") << element(b, "0") << rate(9600) << quint8(0);
        QTest::newRow("position 1") << element(b, "1") << rate(19200) << quint8(0);
        QTest::newRow("position 2") << element(b, "2") << rate(38400) << quint8(0);
        QTest::newRow("position 3") << element(b, "3") << rate(57600) << quint8(0);
        QTest::newRow("position 4") << element(b, "4") << rate(76800) << quint8(0);
        QTest::newRow("position 5") << element(b, "5") << rate(115200) << quint8(0);
        QTest::newRow("position 7") << element(b, "7") << rate(9600) << quint8(0);
        QTest::newRow("position -1") << element(b, "-1") << rate(9600) << quint8(0);
        QTest::newRow("baud missing") << QString() << rate(57600) << quint8(0);
        QTest::newRow("baud not a number") << element(b, "fast") << rate(57600) << quint8(0);
        QTest::newRow("NONE") << element(p, "0") << rate(57600) << quint8(0);
        // Parity positions 1 and 2 both store 2. Position 0 and a non-number store 0.
        QTest::newRow("ODD") << element(p, "1") << rate(57600) << quint8(2);
        QTest::newRow("EVEN") << element(p, "2") << rate(57600) << quint8(2);
        QTest::newRow("parity not a number") << element(p, "odd") << rate(57600) << quint8(0);
    }

    void mstpLine()
    {
        QFETCH(QString, elements);
        QFETCH(QByteArray, baud);
        QFETCH(quint8, parity);
        // The MS/TP order code makes type 9 build its serial-line fields. The baud rate is read at
        // 0x19C and 0x190, and the parity at 0x1AB and 0x1A8.
        const QByteArray r =
            bank1With(9, element("Select_Product_Code", "GW009-MSTP-V3") + elements);
        QCOMPARE(at(r, 0x19C, 4), baud);
        QCOMPARE(at(r, 0x190, 4), baud);
        QCOMPARE(quint8(r[0x1AB]), parity);
        QCOMPARE(quint8(r[0x1A8]), parity);
    }

    void bacnetVariantByOrderCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ip");
        // Only the upper-case IP code, or no code element at all, selects BACnet/IP. An empty code
        // and the lower-case IP code both select MS/TP.
        QTest::newRow("-IP-") << element("Select_Product_Code", "GW009-IP-V3") << true;
        QTest::newRow("missing") << QString() << true;
        QTest::newRow("-MSTP-") << element("Select_Product_Code", "GW009-MSTP-V3") << false;
        QTest::newRow("empty") << element("Select_Product_Code", "") << false;
        QTest::newRow("lower case") << element("Select_Product_Code", "gw009-ip-v3") << false;
    }

    void bacnetVariantByOrderCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, ip);
        const QByteArray r = bank1With(9, code);
        // BACnet/IP: address and port filled; MS/TP: max master and
        // network filled, address left at reset.
        QCOMPARE(at(r, 0x028, 4), ip ? QByteArray::fromHex("C0A80005") : QByteArray(4, '\0'));
        QCOMPARE(at(r, 0x03A, 2), ip ? QByteArray::fromHex("C0BA") : QByteArray(2, '\0'));
        QCOMPARE(at(r, 0x101, 2), ip ? QByteArray(2, '\0') : QByteArray::fromHex("0101"));
        QCOMPARE(at(r, 0x10E, 2), ip ? QByteArray(2, '\0') : QByteArray::fromHex("0100"));
    }

    // The ParGen.xml is cut off inside an element, so the build returns false with a prefixed
    // error and bank 1 stays empty.
    void unreadableParGenIsRefused()
    {
        QTemporaryDir dir;
        QVERIFY(TestSupport::writeAll(dir.path() + "/ParGen.xml", "<Par_Gen><PROFINET_IP1>"));
        ParameterBankImages images;
        QString error;
        QVERIFY(!Build_Parameter_Banks(222, project(dir.path()), &images, &error));
        QVERIFY2(error.startsWith("Error in ParGen.xml: "), qPrintable(error));
        QVERIFY(images.bank1.isEmpty());
    }

    // Types 0, 6, 104, 106, 122 and 206 have no banks. The build succeeds against a full project
    // yet leaves both images empty, and Has_Parameter_Banks agrees.
    void typesWithoutBanksBuildNothing()
    {
        for (int type : {0, 6, 104, 106, 122, 206}) {
            ParameterBankImages images;
            QString error;
            QVERIFY(Build_Parameter_Banks(type, project(BankExpect::dataFile("profinet")), &images,
                                          &error));
            QVERIFY(images.bank1.isEmpty() && images.bank2.isEmpty());
            QVERIFY(!Has_Parameter_Banks(type));
        }
    }
};

// QTEST_GUILESS_MAIN runs the slots under a core application without a GUI.
QTEST_GUILESS_MAIN(TestBank1Record)
#include "test_bank1_record.moc"
