/*
 * Drives UpdateLineSteps, UpdateEventTracker, HeadlessOutput and UpdateTimings through
 * table-driven QtTest cases and checks what they produce. Log texts are sorted into a step name
 * and an outcome word. Scripted call lists are replayed into a tracker whose view records each
 * event as one string. Events are rendered as JSON lines, and as plain text written to two
 * temporary streams. Wait-scale strings go through the environment to show which timings scale.
 * Each _data slot fills the rows that its partner fetches, so column names and types must match
 * within each pair.
 */
#include "headless_output.h"
#include "recording_view.h"
#include "update_event_tracker.h"
#include "update_line_steps.h"
#include "update_timings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QThread>
#include <QtTest>

#include <cstdio>

// How the log lines of the sequence become the events of a run without a
// window, how those are written, and the wait scale of rehearsals.

namespace {

// Records the events a tracker passes on, as "step state text [percent]".
class EventView : public RecordingView
{
public:
    // Joins step, state and text with single spaces. The percent is added only when it is not
    // negative, and the exit code only when the event carries an outcome. So a start reads
    // "download started Download file a.bin..." and a finish reads "result finished ... Update
    // Finished exit 0".
    void Report_Event(const UpdateEvent &event) override
    {
        QString line = event.step + ' ' + event.state + ' ' + event.text;
        if (event.percent >= 0)
            line += QStringLiteral(" [%1]").arg(event.percent);
        if (event.outcome)
            line += QStringLiteral(" exit %1").arg(event.outcome->exitCode);
        events.append(line);
    }
    // Holds every event in arrival order. linesBecomeEvents compares the whole list, so an extra,
    // missing or reordered event fails the row.
    QStringList events;
};

// One call of the sequence (or, with poller set, of the status poller).
struct Call {
    // Selects the tracker entry point: NewLine and Rewrite call Diplay_Update, Percent calls
    // Diplay_TransferProgress, Fail calls markFailed, Ask calls Ask_User_Confirmation and Finish
    // calls finish.
    enum Kind { NewLine, Rewrite, Percent, Fail, Ask, Finish } kind;
    // Left empty for Fail and Finish, which pass no text.
    QString text;
    // Holds the transfer percentage for Percent. Finish reuses it as the exit code, and -1 leaves
    // it unused.
    int percent = -1;
    // When true, a Rewrite is made while the tracker's sequence thread points elsewhere, so the
    // tracker treats the call as coming from the poller.
    bool poller = false;
};

} // namespace

// Registers the call list with Qt's meta-type system, so addColumn<QList<Call>> and QFETCH can
// carry it through the data table.
Q_DECLARE_METATYPE(QList<Call>)

class TestUpdateEvents : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each _data slot first, then runs its partner once per row.
    void stepOfLine_data();
    void stepOfLine();
    void outcomeOfLine_data();
    void outcomeOfLine();
    void linesBecomeEvents_data();
    void linesBecomeEvents();
    void jsonLines_data();
    void jsonLines();
    void linesPrintSettledTextsOnly();
    void waitScale_data();
    void waitScale();
};

// Each row pairs a log text with its step and says whether the text opens that step. Init, the
// abort messages and Deleting belong to a step without opening it. Unrecognised text gets an empty
// step and does not open one.
void TestUpdateEvents::stepOfLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("opens");
    QTest::newRow("init") << "Init Update..."
                          << "internet" << false;
    QTest::newRow("internet") << "Check Internet Connection..."
                              << "internet" << true;
    // The local-list text is the online-list text with "Local" added. Different expected steps
    // mean the match must tell them apart, not take the first text that fits.
    QTest::newRow("local list, not the online one") << "Read Last Version of Local Main Firmware..."
                                                    << "local-list" << true;
    QTest::newRow("online list") << "Read Last Version of Main Firmware..."
                                 << "online-list" << true;
    QTest::newRow("device") << "Read Version of Main Firmware from device 10.0.0.1..."
                            << "device-state" << true;
    // An abort on a model mismatch still belongs to device-state, but it does not open a new step.
    QTest::newRow("model abort") << "Aborting Update, Device Model is not Equal (Hardware "
                                    "Quillon : GW1, Device Model : GW2"
                                 << "device-state" << false;
    QTest::newRow("answer no") << "Aborting Download New Version of Main Firmware"
                               << "download-question" << false;
    QTest::newRow("deleting") << "Deleting file... a.bin"
                              << "download" << false;
    QTest::newRow("download") << "Download file a.bin..."
                              << "download" << true;
    QTest::newRow("microcontroller") << "Update Microcontroller..."
                                     << "microcontroller" << true;
    QTest::newRow("firmware") << "Update Main Firmware to device 1.2.3.4..."
                              << "firmware" << true;
    QTest::newRow("reboot") << "Waiting reboot..."
                            << "reboot" << true;
    QTest::newRow("verify") << "Verify Main Firmware on device 1.2.3.4..."
                            << "verify" << true;
    // The verify line and the final device check both map to verify, and both open it.
    QTest::newRow("final check") << "Check Device 1.2.3.4 after the Update..."
                                 << "verify" << true;
    QTest::newRow("configuration") << "Update Configuration Network..."
                                   << "configuration" << true;
    // The summary line starting with "..." belongs to result, even though it also contains the
    // words of the reboot step.
    QTest::newRow("last line") << "... Update Failed: Waiting reboot"
                               << "result" << false;
    QTest::newRow("unknown") << "Something new"
                             << "" << false;
}

void TestUpdateEvents::stepOfLine()
{
    QFETCH(QString, text);
    QFETCH(QString, step);
    QFETCH(bool, opens);
    const UpdateLineSteps::LineStep found = UpdateLineSteps::stepOf(text);
    QCOMPARE(found.step, step);
    QCOMPARE(found.opens, opens);
}

// Expected outcome words: empty for OK, failed for HTTP, socket, not-found, timeout and
// microcontroller errors, and skipped for Not Available and Not Present.
void TestUpdateEvents::outcomeOfLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("ok") << "Update Configuration Network...OK"
                        << "";
    QTest::newRow("http error") << "Update Configuration Network...HTTP Error: HTTP/1.1 500 (x)"
                                << "failed";
    QTest::newRow("socket error") << "Update Main Firmware to device 1.2.3.4...Socket Error: x"
                                  << "failed";
    QTest::newRow("not found") << "Update Configuration Network...File Not Found (/x)"
                               << "failed";
    QTest::newRow("timeout") << "Read Version of Main Firmware from device 1.2.3.4...Failed "
                                "[Timeout]"
                             << "failed";
    QTest::newRow("no flash") << "Error when try to update the Microcontroller"
                              << "failed";
    QTest::newRow("no internet") << "Check Internet Connection... Not Available"
                                 << "skipped";
    QTest::newRow("no cache") << "Read Last Version of Local Main Firmware...Not Present"
                              << "skipped";
    // The word Error inside the step's own name, before the dots, must not make the line a
    // failure. Only the OK after the dots decides the outcome.
    QTest::newRow("words before the outcome do not count")
        << "Update Configuration Error Handler...OK"
        << "";
}

void TestUpdateEvents::outcomeOfLine()
{
    QFETCH(QString, text);
    QFETCH(QString, outcome);
    QCOMPARE(UpdateLineSteps::outcomeOf(text), outcome);
}

// Each row is a script of tracker calls plus the exact events the view must record, in order. The
// expected states are started, progress, info, ok, failed, skipped, cancelled and finished.
void TestUpdateEvents::linesBecomeEvents_data()
{
    QTest::addColumn<QList<Call>>("calls");
    QTest::addColumn<QStringList>("events");

    // Three calls give three events: the start, the OK rewrite as ok, and then the next step's
    // start.
    QTest::newRow("a line settles when the next one is written")
        << QList<Call>{{Call::NewLine, "Check Internet Connection..."},
                       {Call::Rewrite, "Check Internet Connection... OK"},
                       {Call::NewLine, "Read Last Version of Main Firmware..."}}
        << QStringList{"internet started Check Internet Connection...",
                       "internet ok Check Internet Connection... OK",
                       "online-list started Read Last Version of Main Firmware..."};
    // The Percent calls become progress events tagged [50] and [100], and the Finished rewrite
    // becomes ok. The summary NewLine yields no event of its own until Finish. Finish then emits
    // it as result finished with exit 0.
    QTest::newRow("a transfer's percentages are progress; its end settles at the finish")
        << QList<Call>{{Call::NewLine, "Download file a.bin..."},
                       {Call::Percent, "Download file a.bin...50%", 50},
                       {Call::Percent, "Download file a.bin...100%", 100},
                       {Call::Rewrite, "Download file a.bin...Finished"},
                       {Call::NewLine, "... Update Finished"},
                       {Call::Finish, QString(), 0}}
        << QStringList{"download started Download file a.bin...",
                       "download progress Download file a.bin...50% [50]",
                       "download progress Download file a.bin...100% [100]",
                       "download ok Download file a.bin...Finished",
                       "result finished ... Update Finished exit 0"};
    // Fail is called before the rewrite, and the Rejected text that follows is reported as failed.
    // Exit code 1 turns the summary into result failed.
    QTest::newRow("a failure marked before the rewrite")
        << QList<Call>{{Call::NewLine, "Update Configuration Network..."},
                       {Call::Fail, QString()},
                       {Call::Rewrite, "Update Configuration Network...Rejected"},
                       {Call::NewLine, "... Update Failed: Update Configuration Network"},
                       {Call::Finish, QString(), 1}}
        << QStringList{"configuration started Update Configuration Network...",
                       "configuration failed Update Configuration Network...Rejected",
                       "result failed ... Update Failed: Update Configuration Network exit 1"};
    // Rewrites made as the poller arrive as progress, even when their text says Complete. Only the
    // sequence's own Ok rewrite becomes the ok event.
    QTest::newRow("the poller's texts are progress, the sequence's rewrite the outcome")
        << QList<Call>{{Call::NewLine, "Update Microcontroller..."},
                       {Call::Rewrite, "Update Microcontroller...Erasing", -1, true},
                       {Call::Rewrite, "Update Microcontroller...Update Microcontroller Complete",
                        -1, true},
                       {Call::Rewrite, "Update Microcontroller...Ok"},
                       {Call::NewLine, "Update Main Firmware to device d..."}}
        << QStringList{"microcontroller started Update Microcontroller...",
                       "microcontroller progress Update Microcontroller...Erasing",
                       "microcontroller progress Update Microcontroller...Update "
                       "Microcontroller Complete",
                       "microcontroller ok Update Microcontroller...Ok",
                       "firmware started Update Main Firmware to device d..."};
    // Here the poller's Writing text appears only once, as info, and never as progress, and the
    // step is never reported ok. The error line on the next row is reported failed after the Fail
    // call.
    QTest::newRow("a step that timed out on the poller's text is no success")
        << QList<Call>{{Call::NewLine, "Update Microcontroller..."},
                       {Call::Rewrite, "Update Microcontroller...Writing", -1, true},
                       {Call::NewLine, "Error when try to update the Microcontroller"},
                       {Call::Fail, QString()},
                       {Call::NewLine, "Waiting reboot..."}}
        << QStringList{"microcontroller started Update Microcontroller...",
                       "microcontroller info Update Microcontroller...Writing",
                       "microcontroller failed Error when try to update the Microcontroller",
                       "reboot started Waiting reboot..."};
    // No rewrite follows the 12% progress. So the cancel line settles the step as info on its last
    // text, without a percent, and exit code 3 gives result cancelled.
    QTest::newRow("a cancelled transfer settles at its last percentage")
        << QList<Call>{{Call::NewLine, "Update Main Firmware to device d..."},
                       {Call::Percent, "Update Main Firmware to device d...12%", 12},
                       {Call::NewLine, "... Update Cancelled"},
                       {Call::Finish, QString(), 3}}
        << QStringList{"firmware started Update Main Firmware to device d...",
                       "firmware progress Update Main Firmware to device d...12% [12]",
                       "firmware info Update Main Firmware to device d...12%",
                       "result cancelled ... Update Cancelled exit 3"};
    // The scripted No is appended to the question text. The question settles the local-list line
    // as skipped because of its Not Present ending. The abort line after it stays in
    // download-question, also as skipped.
    QTest::newRow("the question settles what came before and carries the answer")
        << QList<Call>{{Call::NewLine, "Read Last Version of Local Main Firmware..."},
                       {Call::Rewrite, "Read Last Version of Local Main Firmware...Not Present"},
                       {Call::Ask, "A New Main Firmware Version is Available. Do you?"},
                       {Call::NewLine, "Aborting Download New Version of Main Firmware"},
                       {Call::NewLine, "Update Microcontroller..."}}
        << QStringList{"local-list started Read Last Version of Local Main Firmware...",
                       "local-list skipped Read Last Version of Local Main Firmware...Not Present",
                       "download-question skipped A New Main Firmware Version is Available. Do "
                       "you? No",
                       "download-question skipped Aborting Download New Version of Main "
                       "Firmware",
                       "microcontroller started Update Microcontroller..."};
}

// Replays one script into a tracker over an EventView whose scripted answer is No. row holds the
// index returned by the latest NewLine, so later rewrites, percentages and failures target that
// line.
void TestUpdateEvents::linesBecomeEvents()
{
    QFETCH(QList<Call>, calls);
    QFETCH(QStringList, events);
    EventView view;
    view.scriptAnswers({UpdateView::Answer::No});
    UpdateEventTracker tracker(view);
    // The test thread is declared the sequence thread, so calls made from here count as the
    // sequence's own.
    tracker.setSequenceThread(QThread::currentThread());
    QThread poller; // never started: only its identity is used
    int row = 0;
    for (const Call &c : calls) {
        switch (c.kind) {
        // Passing -1 asks for a new line, and the returned index becomes the target row.
        case Call::NewLine: row = tracker.Diplay_Update(c.text, -1); break;
        case Call::Rewrite:
            if (c.poller)
                tracker.setSequenceThread(&poller); // this thread now plays the poller
            tracker.Diplay_Update(c.text, row);
            // Restored after every rewrite, poller or not, so the next call counts as the sequence
            // again.
            tracker.setSequenceThread(QThread::currentThread());
            break;
        case Call::Percent: tracker.Diplay_TransferProgress(c.text, row, c.percent); break;
        case Call::Fail: tracker.markFailed(row); break;
        case Call::Ask: tracker.Ask_User_Confirmation(c.text); break;
        case Call::Finish: {
            UpdateOutcome outcome;
            // Finish rows carry the exit code in the percent field.
            outcome.exitCode = c.percent;
            tracker.finish(outcome);
            break;
        }
        }
    }
    QCOMPARE(view.events, events);
    // The window still sees every call: the last text of each row.
    QCOMPARE(view.lines().size(), row + 1);
}

// Expected JSON for step s, state t and 1.5 seconds. Seconds are written with three decimals, keys
// come in the order seconds, step, state, text, and percent appears only when it is not negative.
void TestUpdateEvents::jsonLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain")
        << "Waiting reboot..." << -1
        << R"({"seconds":1.500,"step":"s","state":"t","text":"Waiting reboot..."})";
    QTest::newRow("percent")
        << "x...5%" << 5
        << R"({"seconds":1.500,"step":"s","state":"t","text":"x...5%","percent":5})";
    // Quotes, the backslash and the tab must be escaped, while the accented letter stays literal
    // in the UTF-8 output.
    QTest::newRow("escaped") << "a \"b\" \\ c\td\u00e9" << -1
                             << "{\"seconds\":1.500,\"step\":\"s\",\"state\":\"t\",\"text\":\"a "
                                "\\\"b\\\" \\\\ c\\td\u00e9\"}";
}

// Compares the exact bytes, then parses them back to confirm the text survives a JSON round trip
// unchanged.
void TestUpdateEvents::jsonLines()
{
    QFETCH(QString, text);
    QFETCH(int, percent);
    QFETCH(QString, expected);
    // Fields follow the aggregate order step, state, text, percent, outcome, and nullptr means no
    // outcome.
    UpdateEvent event{QStringLiteral("s"), QStringLiteral("t"), text, percent, nullptr};
    const QByteArray line = HeadlessOutput::jsonLine(event, 1.5);
    QCOMPARE(QString::fromUtf8(line), expected);
    QCOMPARE(QJsonDocument::fromJson(line).object().value("text").toString(), text);
}

// Runs a short sequence through HeadlessOutput in Lines format, with no download choice given.
// Standard output should get only settled texts, the refusal notice and the answered question.
// Standard error should get error-prefixed copies of the failed step and the failed summary.
// Neither stream gets the 50% progress or the unsettled start texts.
void TestUpdateEvents::linesPrintSettledTextsOnly()
{
    QTemporaryFile outFile;
    QTemporaryFile errFile;
    QVERIFY(outFile.open() && errFile.open());
    // These separate stdio handles are opened by file name. They are closed before the
    // QTemporaryFile objects read back, so buffered output is flushed first.
    std::FILE *out = std::fopen(qPrintable(outFile.fileName()), "w");
    std::FILE *err = std::fopen(qPrintable(errFile.fileName()), "w");
    {
        HeadlessOutput output(HeadlessOutput::Format::Lines, HeadlessOutput::Download::NotGiven,
                              out, err);
        UpdateEventTracker tracker(output);
        int row = tracker.Diplay_Update("Download file a.bin...", -1);
        tracker.Diplay_TransferProgress("Download file a.bin...50%", row, 50);
        tracker.Diplay_Update("Download file a.bin...Finished", row);
        // With Download::NotGiven, the question is answered No without asking, and the notice line
        // comes before the echoed question.
        QCOMPARE(tracker.Ask_User_Confirmation("A New Main Firmware Version is Available. Q?"),
                 UpdateView::Answer::No);
        row = tracker.Diplay_Update("Update Configuration Network...", -1);
        // Marking the row failed before the rewrite makes the HTTP Error text that settles it go
        // to standard error as well.
        tracker.markFailed(row);
        tracker.Diplay_Update("Update Configuration Network...HTTP Error: 500 ()", row);
        tracker.Diplay_Update("... Update Failed: Update Configuration Network", -1);
        UpdateOutcome outcome;
        outcome.exitCode = 1;
        outcome.failedSteps = QStringList{"Update Configuration Network"};
        tracker.finish(outcome);
    }
    std::fclose(out);
    std::fclose(err);
    QCOMPARE(QString::fromUtf8(outFile.readAll()).split('\n', Qt::SkipEmptyParts),
             QStringList({"Download file a.bin...Finished",
                          "No download without --download yes: answering No",
                          "A New Main Firmware Version is Available. Q? No",
                          "Update Configuration Network...HTTP Error: 500 ()",
                          "... Update Failed: Update Configuration Network"}));
    QCOMPARE(QString::fromUtf8(errFile.readAll()).split('\n', Qt::SkipEmptyParts),
             QStringList({"error: Update Configuration Network...HTTP Error: 500 ()",
                          "error: ... Update Failed: Update Configuration Network"}));
}

// Each row gives a scale text, whether it is accepted, and the reboot delay that results. A
// refused text leaves the default 10000 ms; refused texts here are 0, negatives, 2, words, nan and
// empty. An accepted scale multiplies the delay, so 0.02 gives 10000 × 0.02 = 200, and surrounding
// blanks are allowed.
void TestUpdateEvents::waitScale_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("rebootDelayMs");
    QTest::newRow("one") << "1" << true << 10000;
    QTest::newRow("rehearsal") << "0.02" << true << 200;
    QTest::newRow("blanks") << " 0.5 " << true << 5000;
    QTest::newRow("zero") << "0" << false << 10000;
    QTest::newRow("negative") << "-0.5" << false << 10000;
    QTest::newRow("longer waits") << "2" << false << 10000;
    QTest::newRow("not a number") << "fast" << false << 10000;
    QTest::newRow("nan") << "nan" << false << 10000;
    QTest::newRow("empty") << "" << false << 10000;
}

// Checks parseWaitScale directly, then through the environment variable read by fromEnvironment.
// The warning must be filled exactly when the text is refused.
void TestUpdateEvents::waitScale()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, rebootDelayMs);
    double scale = 0;
    QCOMPARE(UpdateTimings::parseWaitScale(text, &scale), valid);
    qputenv(UpdateTimings::waitScaleVariable, text.toUtf8());
    QString warning;
    const UpdateTimings t = UpdateTimings::fromEnvironment(&warning);
    // Unset right away, so later rows and tests start without a scale.
    qunsetenv(UpdateTimings::waitScaleVariable);
    QCOMPARE(warning.isEmpty(), valid);
    QCOMPARE(t.rebootDelayMs, rebootDelayMs);
    const UpdateTimings defaults;
    // The factor is derived from the expected delay, so 200 ms gives 0.02 and a refused text gives
    // 1. Each long wait must equal its default times the factor, truncated to int.
    const double factor = double(rebootDelayMs) / defaults.rebootDelayMs;
    QCOMPARE(t.rebootWindowMs, int(defaults.rebootWindowMs * factor));
    QCOMPARE(t.completionWaitMs, int(defaults.completionWaitMs * factor));
    QCOMPARE(t.stateWindowMs, int(defaults.stateWindowMs * factor));
    // Only the long waits: the HTTP time-outs and short pauses stay.
    QCOMPARE(t.connectTimeoutMs, defaults.connectTimeoutMs);
    QCOMPARE(t.rebootPingPauseMs, defaults.rebootPingPauseMs);
}

// Creates a non-GUI application object and runs each private slot in declaration order.
QTEST_GUILESS_MAIN(TestUpdateEvents)
#include "test_update_events.moc"
