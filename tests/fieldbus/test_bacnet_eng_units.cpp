/*
 * Checks the BACnet engineering-unit catalogue that the unit picker draws on. It covers the
 * category list, the units each category holds, the lookup of a unit number by category and
 * position, and the text that describes a typed unit number. everyUnitOnceInItsCategory walks
 * every category and gathers the unit numbers into a set. picks resolves names back to numbers
 * through categories(), unitNamesOf() and unitAt(). descriptions feeds describeText() valid,
 * out-of-range and non-numeric text, and each data-driven slot reads its rows from the matching
 * _data function.
 */
#include "bacnet_eng_units.h"

#include <QSet>
#include <QtTest>

// The engineering units the picker offers and how a number is described.
class TestBacnetEngUnits : public QObject
{
    Q_OBJECT
private slots:
    void everyUnitOnceInItsCategory();
    void picks_data();
    void picks();
    void descriptions_data();
    void descriptions();
};

void TestBacnetEngUnits::everyUnitOnceInItsCategory()
{
    const QStringList categories = BacnetEngUnits::categories();
    // The count and the first, fourteenth and last names fix the order the picker shows, which
    // matters because unitsOf and unitAt address categories by index.
    QCOMPARE(categories.size(), 23);
    QCOMPARE(categories.first(), QStringLiteral("Acceleration"));
    QCOMPARE(categories.at(13), QStringLiteral("Mass Flow"));
    QCOMPARE(categories.last(), QStringLiteral("Other"));
    QSet<int> seen;
    int listed = 0;
    for (int c = 0; c < categories.size(); ++c) {
        const QList<int> units = BacnetEngUnits::unitsOf(c);
        QVERIFY2(!units.isEmpty(), qPrintable(categories.at(c)));
        // Names and numbers must be parallel lists of the same length, because picks finds a
        // name's index in one list and reads the number at that index in the other.
        QCOMPARE(BacnetEngUnits::unitNamesOf(c).size(), units.size());
        for (int u : units)
            seen.insert(u);
        listed += units.size();
    }
    // 0 to 236, each exactly once.
    QCOMPARE(listed, BacnetEngUnits::UnitCount);
    QCOMPARE(seen.size(), BacnetEngUnits::UnitCount);
    QVERIFY(seen.contains(0) && seen.contains(236) && !seen.contains(237));
    // Index 23 is one past the last category and -1 is before the first; both give an empty list
    // rather than failing.
    QVERIFY(BacnetEngUnits::unitsOf(23).isEmpty());
    QVERIFY(BacnetEngUnits::unitsOf(-1).isEmpty());
}

void TestBacnetEngUnits::picks_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("unitName");
    QTest::addColumn<int>("number");
    QTest::newRow("Area square-feet") << "Area"
                                      << "square-feet" << 1;
    QTest::newRow("Other per-mille") << "Other"
                                     << "per-mille" << 207;
    QTest::newRow("Acceleration") << "Acceleration"
                                  << "meters-per-second-per-second" << 166;
    QTest::newRow("Electrical ohms-meters") << "Electrical"
                                            << "ohms-meters" << 172;
    QTest::newRow("Power housepower") << "Power"
                                      << "housepower" << 51;
    QTest::newRow("Volumetric Flow last") << "Volumetric Flow"
                                          << "us-gallons-per-hour" << 192;
    QTest::newRow("Other last") << "Other"
                                << "minutes-per-degree-kelvin" << 236;
    QTest::newRow("Velocity feet-per-meters") << "Velocity"
                                              << "feet-per-meters" << 77;
}

void TestBacnetEngUnits::picks()
{
    QFETCH(QString, category);
    QFETCH(QString, unitName);
    // indexOf gives -1 for a name that is not there, so a misspelled data row fails here, before
    // unitAt is called with a bad index.
    const int c = int(BacnetEngUnits::categories().indexOf(category));
    QVERIFY(c >= 0);
    const int u = int(BacnetEngUnits::unitNamesOf(c).indexOf(unitName));
    QVERIFY(u >= 0);
    QTEST(BacnetEngUnits::unitAt(c, u), "number");
    // An index past either the unit list or the category list gives 0 instead of failing.
    QCOMPARE(BacnetEngUnits::unitAt(c, 999), 0);
    QCOMPARE(BacnetEngUnits::unitAt(99, 0), 0);
}

void TestBacnetEngUnits::descriptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    QTest::newRow("0") << "0"
                       << "square-meters";
    QTest::newRow("207") << "207"
                         << "per-mille";
    QTest::newRow("62") << "62"
                        << "degrees-Celsius";
    // Three units are described more fully than the list names them.
    QTest::newRow("172") << "172"
                         << "ohm-meters";
    QTest::newRow("139") << "139"
                         << "megajoules-hours-per-square-meter";
    QTest::newRow("140") << "140"
                         << "megajoules-hours-per-square-foot";
    QTest::newRow("236") << "236"
                         << "minutes-per-degree-kelvin";
    // A number one past the catalogue, a negative number, the 16-bit maximum, letters and empty
    // text all fall back to "unknown".
    QTest::newRow("237") << "237"
                         << "unknown";
    QTest::newRow("-1") << "-1"
                        << "unknown";
    QTest::newRow("65535") << "65535"
                           << "unknown";
    QTest::newRow("text") << "abc"
                          << "unknown";
    QTest::newRow("empty") << ""
                           << "unknown";
}

void TestBacnetEngUnits::descriptions()
{
    QFETCH(QString, text);
    // QTEST compares the result with the "description" column of the current data row.
    QTEST(BacnetEngUnits::describeText(text), "description");
}

QTEST_GUILESS_MAIN(TestBacnetEngUnits)
#include "test_bacnet_eng_units.moc"
