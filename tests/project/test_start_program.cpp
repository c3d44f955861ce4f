/*
 * Tests Start_Program, which runs a program with arguments, a flag and an optional limit in
 * milliseconds. A missing program must return false quickly. With false the call must wait for the
 * child to finish. With true and a limit of 300 it must return long before a three-second child
 * ends.
 */
#include "start_program.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

class TestStartProgram : public QObject
{
    Q_OBJECT
private slots:
    void missingProgramReturnsAtOnce();
    void waitsForTheEnd();
    void stopsWaitingAtTheLimit();
};

void TestStartProgram::missingProgramReturnsAtOnce()
{
    QElapsedTimer t;
    t.start();
    QVERIFY(!Start_Program(QStringLiteral("/nonexistent/device_updater"), {}, false));
    // The 5000 ms bound only catches a long wait or timeout on a failed start.
    QVERIFY(t.elapsed() < 5000);
}

void TestStartProgram::waitsForTheEnd()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("done");
    QVERIFY(Start_Program(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("sleep 0.2; touch '%1'").arg(marker)}, false));
    // The marker can exist only if the call waited through the 0.2 s sleep and the touch.
    QVERIFY(QFileInfo::exists(marker));
}

void TestStartProgram::stopsWaitingAtTheLimit()
{
    QElapsedTimer t;
    t.start();
    QVERIFY(Start_Program(QStringLiteral("/bin/sleep"), {QStringLiteral("3")}, true, 300));
    // 2500 ms leaves room above the 300 ms limit yet stays below the 3 s sleep; the elapsed time
    // is printed on failure.
    QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
}

QTEST_GUILESS_MAIN(TestStartProgram)
#include "test_start_program.moc"
