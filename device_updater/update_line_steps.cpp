/*
 * Maps the sequence's fixed log texts to step names and final states using prefix and keyword
 * tables. stepOf scans the prefixes in order and the first match wins. outcomeOf searches only the
 * part after the first "...", checking failure words before skip words. Table order therefore
 * decides every ambiguous case.
 */
#include "update_line_steps.h"

#include <QLatin1String>

namespace UpdateLineSteps {

namespace {

// opens only takes effect when the matched text also ends in "...".
struct Prefix {
    const char *text;
    const char *step;
    bool opens;
};

// Longer prefixes before the shorter ones they start with.
constexpr Prefix prefixes[] = {
    {"Init Update...", "internet", false},
    {"Check Internet Connection...", "internet", true},
    {"Read Last Version of Local Main Firmware...", "local-list", true},
    {"Read Last Version of Main Firmware...", "online-list", true},
    {"Read Version of Main Firmware from device ", "device-state", true},
    {"Aborting Update, Device Model is not Equal", "device-state", false},
    {"A New Main Firmware Version is Available.", "download-question", false},
    {"Aborting Download New Version of Main Firmware", "download-question", false},
    {"Aborting Update", "download-question", false},
    {"Check Software Version ", "software-version", true},
    {"Have to download the last version", "software-version", false},
    {"Download the last version.", "software-version", false},
    {"Deleting file...", "download", false},
    {"Download file ", "download", true},
    {"Update Microcontroller...", "microcontroller", true},
    {"Error when try to update the Microcontroller", "microcontroller", false},
    {"Update Main Firmware to device ", "firmware", true},
    {"Waiting reboot...", "reboot", true},
    {"Something gone wrong", "reboot", false},
    {"Verify Main Firmware on device ", "verify", true},
    {"Check Device ", "verify", true},
    {"Update Configuration ", "configuration", true},
    {"... Update ", "result", false},
};

// Words of the sequence's failure texts and of steps it leaves out.
constexpr const char *failures[] = {
    "Failed",
    "Error",
    "Not Found",
    "not Find",
    "Unable to Read",
    "not Equal",
    "Something gone",
    "Not Last Version Installed",
    "Download the last version",
};

// Checked only after no failure word matched, so a text holding both kinds of word is "failed".
constexpr const char *skips[] = {"Not Available", "Not Present", "Aborting Download"};

} // namespace

LineStep stepOf(const QString &firstText)
{
    // Example: "Aborting Update, Device Model is not Equal" must be listed before "Aborting
    // Update", or it would match the shorter prefix. "Download file a.bin..." gives "download"
    // with opens true. The same prefix followed by "... OK" as the first text gives opens false.
    for (const Prefix &p : prefixes)
        if (firstText.startsWith(QLatin1String(p.text)))
            return {QString::fromLatin1(p.step),
                    p.opens && firstText.endsWith(QLatin1String("..."))};
    // An unknown text gets an empty step, so the tracker falls back to the current step.
    return {QString(), firstText.endsWith(QLatin1String("..."))};
}

QString outcomeOf(const QString &text)
{
    // A step's outcome follows its "..."; what comes before names things (a
    // file, a description) whose words say nothing about the outcome.
    const int dots = text.indexOf(QLatin1String("..."));
    // Example: in "Download file Error_Log.bin... OK" only " OK" is searched, so the "Error" in
    // the file name does not count. A text without "..." is searched whole: "Something gone wrong"
    // gives "failed".
    const QString outcome = dots >= 0 ? text.mid(dots + 3) : text;
    for (const char *word : failures)
        if (outcome.contains(QLatin1String(word)))
            return QStringLiteral("failed");
    for (const char *word : skips)
        if (outcome.contains(QLatin1String(word)))
            return QStringLiteral("skipped");
    return QString();
}

} // namespace UpdateLineSteps
