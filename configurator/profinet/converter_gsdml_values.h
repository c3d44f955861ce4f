#pragma once

#include <QString>

// The project values the converter's GSDML file carries, read afresh from
// "ParGen.xml" for every file written. Anything missing or unreadable keeps
// its default; no message is shown for it.
struct ConverterGsdmlValues {
    static constexpr int DefaultByteCount = 1438;

    QString nameOfStation = QStringLiteral("SERIAL"); // "PROFINET_NAME_STA"
    int inputBytes = DefaultByteCount;                // "PROFINET_NB_IN"
    int outputBytes = DefaultByteCount;               // "PROFINET_NB_OUT"

    static ConverterGsdmlValues read(const QString &parGenPath);

    // A byte count as the file holds it; fallback when the text is not a
    // length a GSDML DataItem can carry (0..65535).
    static int parseByteCount(const QString &text, int fallback);
};
