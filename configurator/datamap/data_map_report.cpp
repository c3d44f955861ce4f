/*
 * Turns a project's data map into a report, once as text for a reader and once as one JSON object
 * for a script. Both walk the two arrays in the same order. For each array, rowsOf gives its
 * placed rows sorted by first bit and freeRuns gives its unused bytes. The rows that could not be
 * placed come next, then the conflicts. The text form merges rows and free runs into one list
 * ordered by position; the JSON form keeps them in separate arrays.
 */
#include "data_map_report.h"

#include "json_writer.h"

#include <QTextStream>

#include <algorithm>

namespace {

const DataArray Arrays[] = {DataArray::Input, DataArray::Output};

// The placed rows of one array in order of their first bit.
QVector<int> rowsOf(const DataMap &map, DataArray array)
{
    // Unplaced rows are left out here; both reports list them separately after the arrays.
    QVector<int> rows;
    for (int i = 0; i < map.spans.size(); ++i)
        if (map.spans[i].placed && map.spans[i].array() == array)
            rows.append(i);
    // Stable, so rows that start on the same bit keep their order in map.spans.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](int a, int b) { return map.spans[a].firstBit < map.spans[b].firstBit; });
    return rows;
}

QString arrayTitle(DataArray array)
{
    return array == DataArray::Input ? QStringLiteral("Input array")
                                     : QStringLiteral("Output array");
}

// The bits, padded so that the rows line up.
QString where(qint64 firstBit, qint64 bitCount)
{
    // Padding every position to 34 columns makes the "filled by" and "read by" texts start in the
    // same column on each line.
    return describeBits(firstBit, bitCount).leftJustified(34) + QLatin1Char(' ');
}

void spanJson(JsonStream &j, const DataSpan &s)
{
    j.beginObject();
    j.key(QLatin1String("table")).string(DataTables::key(s.table));
    j.key(QLatin1String("row")).number(s.row);
    j.key(QLatin1String("mnemonic")).string(s.mnemonic);
    j.key(QLatin1String("kind")).string(s.kind);
    j.key(QLatin1String("fills")).boolean(s.fills());
    // A placed span carries its position; an unplaced one carries only the reason it could not be
    // placed.
    if (s.placed) {
        j.key(QLatin1String("first_bit")).number(s.firstBit);
        j.key(QLatin1String("bits")).number(s.bitCount);
        j.key(QLatin1String("where")).string(describeBits(s.firstBit, s.bitCount));
    } else
        j.key(QLatin1String("problem")).string(s.problem);
    j.endObject();
}

} // namespace

namespace DataMapReport {

QString text(const ProjectDataMap &project)
{
    const DataMap &map = project.map;
    QString out;
    QTextStream s(&out);
    for (DataArray array : Arrays) {
        const int used = map.usedBytes(array);
        s << arrayTitle(array) << " (" << DataMap::ArrayBytes << " bytes): " << used
          << " bytes used, " << DataMap::ArrayBytes - used << " free\n";
        const QVector<int> rows = rowsOf(map, array);
        const QVector<FreeRun> free = map.freeRuns(array);
        // f indexes the next free run not yet printed. Free runs and rows are both sorted, so one
        // pass merges them into a single list ordered by position.
        int f = 0;
        auto freeLine = [&](const FreeRun &run) {
            s << "  " << where(qint64(run.firstByte) * 8, qint64(run.byteCount) * 8) << "free\n";
        };
        for (int index : rows) {
            const DataSpan &span = map.spans[index];
            // A free run is printed before a row when it starts at or before the row's first bit.
            // For example, a run at byte 0 (bit 0) comes before a row at bit 16.
            while (f < free.size() && qint64(free[f].firstByte) * 8 <= span.firstBit)
                freeLine(free[f++]);
            s << "  " << where(span.firstBit, span.bitCount)
              << (span.fills() ? "filled by " : "read by ") << span.label();
            if (!span.kind.isEmpty())
                s << ", " << span.kind;
            s << "\n";
        }
        // Free runs after the last row, or every run when the array has no rows.
        while (f < free.size())
            freeLine(free[f++]);
    }
    bool heading = false;
    for (const DataSpan &span : map.spans) {
        if (span.placed)
            continue;
        // The heading is printed once, and only when at least one row is unplaced.
        if (!heading)
            s << "Rows not placed:\n";
        heading = true;
        s << "  " << span.label() << ": " << span.problem << "\n";
    }
    s << "Conflicts: " << map.conflictCount() << "\n";
    for (const DataConflict &c : map.conflicts)
        s << "  " << describeConflict(map, c) << "\n";
    // conflictCount can be larger than the listed conflicts; the rest appear only as this count.
    if (map.unlistedConflicts > 0)
        s << "  ... and " << map.unlistedConflicts << " more\n";
    return out;
}

QByteArray json(const ProjectDataMap &project, int productType)
{
    const DataMap &map = project.map;
    QByteArray out;
    JsonStream j(out);
    j.beginObject();
    j.key(QLatin1String("product")).number(productType);
    j.key(QLatin1String("arrays")).beginArray();
    for (DataArray array : Arrays) {
        j.beginObject();
        j.key(QLatin1String("array")).string(DataTables::arrayName(array));
        j.key(QLatin1String("bytes")).number(DataMap::ArrayBytes);
        j.key(QLatin1String("used_bytes")).number(map.usedBytes(array));
        j.key(QLatin1String("spans")).beginArray();
        for (int index : rowsOf(map, array))
            spanJson(j, map.spans[index]);
        j.endArray();
        j.key(QLatin1String("free")).beginArray();
        for (const FreeRun &run : map.freeRuns(array)) {
            j.beginObject();
            j.key(QLatin1String("first_byte")).number(run.firstByte);
            j.key(QLatin1String("bytes")).number(run.byteCount);
            j.endObject();
        }
        j.endArray();
        j.endObject();
    }
    j.endArray();
    j.key(QLatin1String("unplaced")).beginArray();
    for (const DataSpan &span : map.spans)
        if (!span.placed)
            spanJson(j, span);
    j.endArray();
    j.key(QLatin1String("conflicts")).beginArray();
    for (const DataConflict &c : map.conflicts) {
        // Any conflict kind other than Overlap is written as "outside-array".
        const bool overlap = c.kind == DataConflict::Kind::Overlap;
        j.beginObject();
        j.key(QLatin1String("kind"))
            .string(overlap ? QStringLiteral("overlap") : QStringLiteral("outside-array"));
        j.key(QLatin1String("array")).string(DataTables::arrayName(c.array));
        j.key(QLatin1String("rows")).beginArray();
        for (int index : {c.first, c.second}) {
            // An index below zero names no row, so that slot of the conflict is skipped and "rows"
            // can hold fewer than two entries.
            if (index < 0)
                continue;
            j.beginObject();
            j.key(QLatin1String("table")).string(DataTables::key(map.spans[index].table));
            j.key(QLatin1String("row")).number(map.spans[index].row);
            j.key(QLatin1String("mnemonic")).string(map.spans[index].mnemonic);
            j.endObject();
        }
        j.endArray();
        j.key(QLatin1String("first_bit")).number(c.firstBit);
        j.key(QLatin1String("bits")).number(c.bitCount);
        j.key(QLatin1String("text")).string(describeConflict(map, c));
        j.endObject();
    }
    j.endArray();
    j.key(QLatin1String("unlisted_conflicts")).number(map.unlistedConflicts);
    j.key(QLatin1String("errors")).beginArray();
    for (const QString &e : project.errors)
        j.string(e);
    j.endArray();
    j.endObject();
    return out;
}

} // namespace DataMapReport
