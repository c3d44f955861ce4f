/*
 * Builds the data map picture as a flat list of shapes, in the order they are to be drawn, while a
 * running y (m_y) moves down the page. The constructor lays out a title, a legend and any notes.
 * It then calls addArray for each array and writes the conflict and unplaced-row lists below.
 * addArray draws the byte cells and free runs, then the spans, bit dividers and conflict marks,
 * and finally appends the span labels it held back in m_labels. byteRect, bitBoxes and hitTest
 * share one geometry: lines of bytesPerLine cells, each two lanes high, separated by a 3-pixel
 * gap. The size is fixed once the whole layout is done.
 */
#include "data_map_scene.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int ArrayLines(int bytesPerLine)
{
    // Rounds up, so a partial last line counts; a 100-byte array at 32 bytes per line takes (100 +
    // 31) / 32 = 4 lines.
    return (DataMap::ArrayBytes + bytesPerLine - 1) / bytesPerLine;
}
const DataArray Arrays[] = {DataArray::Input, DataArray::Output};
const DataTable Tables[] = {DataTable::ModbusRead,  DataTable::ModbusWrite,
                            DataTable::BacnetRead,  DataTable::BacnetWrite,
                            DataTable::MqttPublish, DataTable::MqttSubscribe};

// A darker shade of a colour, for outlines.
quint32 darker(quint32 rgb)
{
    // Scales each 8-bit channel to 55%. For example, 0x7FB8F5 becomes 0x456586 (127→69, 184→101,
    // 245→134).
    auto c = [rgb](int shift) { return ((rgb >> shift) & 0xFF) * 55 / 100; };
    return c(16) << 16 | c(8) << 8 | c(0);
}
} // namespace

namespace DataMapColors {
quint32 table(DataTable table)
{
    switch (table) {
    case DataTable::ModbusRead: return 0x7FB8F5;
    case DataTable::ModbusWrite: return 0xA8D98F;
    case DataTable::BacnetRead: return 0xF7C873;
    case DataTable::BacnetWrite: return 0xC9A6EE;
    case DataTable::MqttPublish: return 0x86D9D0;
    case DataTable::MqttSubscribe: return 0xF3A9C8;
    }
    // Reached only for a value outside the listed tables; such a row is drawn grey.
    return 0xCCCCCC;
}
} // namespace DataMapColors

QString DataMapScene::tag(DataTable table)
{
    switch (table) {
    case DataTable::ModbusRead: return QStringLiteral("MB-R");
    case DataTable::ModbusWrite: return QStringLiteral("MB-W");
    case DataTable::BacnetRead: return QStringLiteral("BN-R");
    case DataTable::BacnetWrite: return QStringLiteral("BN-W");
    case DataTable::MqttPublish: return QStringLiteral("MQ-P");
    case DataTable::MqttSubscribe: return QStringLiteral("MQ-S");
    }
    // An unlisted table gets an empty tag.
    return QString();
}

QString DataMapScene::spanLabel(const DataSpan &span)
{
    QString text = tag(span.table) + QLatin1Char(' ') + QString::number(span.row);
    // The mnemonic is added only when it has visible text, so a blank one leaves no trailing
    // space.
    if (!span.mnemonic.trimmed().isEmpty())
        text += QLatin1Char(' ') + span.mnemonic.trimmed();
    return text;
}

DataMapScene::DataMapScene(const DataMap &map, const DataMapMetrics &metrics, const QString &title,
                           const QStringList &notes)
    : m_map(map)
    , m_m(metrics)
{
    // Without a measuring function, every character is estimated at half the text height. The
    // lambda reads m_m, so it sees the metrics this scene holds.
    if (!m_m.textWidth)
        m_m.textWidth = [this](const QString &t, bool) { return t.size() * m_m.textHeight / 2; };
    // At least one byte per line, so byte / bytesPerLine and ArrayLines never divide by zero.
    m_m.bytesPerLine = std::max(1, m_m.bytesPerLine);
    const qreal margin = m_m.textHeight / 2;
    // The row labels to the left of the grid get a fixed width, taken from a sample label in the
    // small font with a margin on each side.
    m_left = margin + m_m.textWidth(QStringLiteral("byte 1499"), true) + margin;
    const qreal gridRight = m_left + m_m.bytesPerLine * m_m.cellWidth;
    qreal width = gridRight + margin;
    m_y = margin;

    addTextLines({title}, DataMapColors::Text, true);
    // Legend: one swatch per table, wrapped to the grid's width.
    qreal x = margin;
    const qreal h = m_m.textHeight;
    for (DataTable t : Tables) {
        const QString text =
            tag(t) + QStringLiteral(" = ") + DataTables::name(t)
            + (DataTables::fills(t) ? QStringLiteral(" (fills ") : QStringLiteral(" (reads "))
            + DataTables::arrayName(DataTables::array(t)) + QLatin1Char(')');
        const qreal w = h * 1.5 + m_m.textWidth(text, false) + h;
        // A swatch wraps only when it is not first on its line. An entry wider than the grid then
        // still takes a line of its own instead of wrapping forever.
        if (x > margin && x + w > gridRight) {
            x = margin;
            m_y += h * 1.3;
        }
        DataMapShape box;
        box.rect = QRectF(x, m_y + h * 0.15, h * 1.1, h * 0.7);
        box.fill = DataMapColors::table(t);
        box.stroke = darker(box.fill);
        m_shapes.append(box);
        DataMapShape label;
        label.kind = DataMapShape::Kind::Text;
        label.rect = QRectF(x + h * 1.5, m_y, w - h * 1.5, h);
        label.text = text;
        m_shapes.append(label);
        x += w;
    }
    m_y += h * 1.3;
    {
        DataMapShape box;
        box.rect = QRectF(margin, m_y + h * 0.15, h * 1.1, h * 0.7);
        box.fill = DataMapColors::Conflict;
        box.hatch = true;
        m_shapes.append(box);
        DataMapShape free = box;
        // The free swatch sits 14 text heights to the right of the conflict swatch; the labels
        // below are shifted by the same amounts to stay beside their swatches.
        free.rect.translate(h * 14, 0);
        free.fill = DataMapColors::Free;
        free.hatch = false;
        free.stroke = DataMapColors::Grid;
        free.dashed = true;
        m_shapes.append(free);
        DataMapShape label;
        label.kind = DataMapShape::Kind::Text;
        label.rect = QRectF(margin + h * 1.5, m_y, h * 12, h);
        label.text = QStringLiteral("conflict");
        m_shapes.append(label);
        label.rect.translate(h * 14, 0);
        label.text = QStringLiteral("free");
        m_shapes.append(label);
        label.rect.translate(h * 6, 0);
        // The note about the two lanes runs from its start to the right edge of the grid.
        label.rect.setWidth(gridRight - label.rect.left());
        label.text = QStringLiteral("Upper half of a byte: rows that fill it; lower half: rows "
                                    "that read it.");
        label.small = true;
        m_shapes.append(label);
    }
    m_y += h * 1.6;
    if (!notes.isEmpty())
        addTextLines(notes, DataMapColors::Conflict, true);

    for (DataArray a : Arrays)
        addArray(a);

    QStringList conflicts;
    for (const DataConflict &c : map.conflicts)
        conflicts.append(describeConflict(map, c));
    if (map.unlistedConflicts > 0)
        conflicts.append(QStringLiteral("... and %1 more").arg(map.unlistedConflicts));
    addTextLines({QStringLiteral("Conflicts: %1").arg(map.conflictCount())},
                 map.hasConflicts() ? DataMapColors::Conflict : DataMapColors::Text, true);
    addTextLines(conflicts, DataMapColors::Conflict);
    QStringList unplaced;
    for (const DataSpan &s : map.spans)
        if (!s.placed)
            unplaced.append(s.label() + QStringLiteral(": ") + s.problem);
    if (!unplaced.isEmpty()) {
        addTextLines({QStringLiteral("Rows not placed:")}, DataMapColors::Text, true);
        addTextLines(unplaced, DataMapColors::Text);
    }
    // Only left-aligned texts can reach past the grid, since centred and right-aligned texts are
    // kept inside their cells. The widest of them sets the picture's width.
    for (const DataMapShape &s : m_shapes)
        if (s.kind == DataMapShape::Kind::Text && s.align == DataMapShape::Align::Left)
            width = std::max(width, s.rect.left() + m_m.textWidth(s.text, s.small) + margin);
    m_size = QSizeF(std::ceil(width), std::ceil(m_y + margin));
}

void DataMapScene::addTextLines(const QStringList &lines, quint32 color, bool bold)
{
    for (const QString &line : lines) {
        DataMapShape t;
        t.kind = DataMapShape::Kind::Text;
        // The text box is 4 pixels wider than the measured text, and each line advances by 1.25
        // text heights.
        t.rect = QRectF(m_m.textHeight / 2, m_y, m_m.textWidth(line, false) + 4, m_m.textHeight);
        t.text = line;
        t.textColor = color;
        t.bold = bold;
        m_shapes.append(t);
        m_y += m_m.textHeight * 1.25;
    }
}

qreal DataMapScene::laneHeight() const
{
    return m_m.textHeight + 4;
}

qreal DataMapScene::lineTop(qreal arrayTop, int line) const
{
    // Each line of bytes is two lanes high plus a 3-pixel gap before the next line.
    return arrayTop + line * (2 * laneHeight() + 3);
}

QRectF DataMapScene::byteRect(DataArray array, int byte) const
{
    const int line = byte / m_m.bytesPerLine;
    const int column = byte % m_m.bytesPerLine;
    return QRectF(m_left + column * m_m.cellWidth, lineTop(m_arrayTop[int(array)], line),
                  m_m.cellWidth, 2 * laneHeight());
}

QVector<QRectF> DataMapScene::bitBoxes(qint64 from, qint64 to, qreal arrayTop, bool fillsLane) const
{
    QVector<QRectF> boxes;
    from = std::max<qint64>(from, 0);
    to = std::min<qint64>(to, DataMap::ArrayBits);
    const qint64 lineBits = qint64(m_m.bytesPerLine) * 8;
    const qreal bitWidth = m_m.cellWidth / 8;
    while (from < to) {
        const qint64 line = from / lineBits;
        const qint64 end = std::min(to, (line + 1) * lineBits);
        // The upper lane belongs to rows that fill the array and the lower lane to rows that read
        // it.
        const qreal top = lineTop(arrayTop, int(line)) + (fillsLane ? 0 : laneHeight());
        boxes.append(QRectF(m_left + (from - line * lineBits) * bitWidth, top,
                            (end - from) * bitWidth, laneHeight()));
        from = end;
    }
    return boxes;
}

QString DataMapScene::elided(const QString &text, qreal width, bool small) const
{
    if (m_m.textWidth(text, small) <= width)
        return text;
    // Drops one character at a time from the end and appends an ellipsis, until the text fits the
    // width.
    const QString ellipsis(QChar(0x2026));
    for (int n = text.size() - 1; n > 0; --n) {
        const QString t = text.left(n).trimmed() + ellipsis;
        if (m_m.textWidth(t, small) <= width)
            return n >= 2 ? t : QString();
    }
    return QString();
}

void DataMapScene::addArray(DataArray array)
{
    const qreal h = m_m.textHeight;
    const int used = m_map.usedBytes(array);
    addTextLines(
        {QStringLiteral("%1 array: %2 of %3 bytes used, %4 free")
             .arg(array == DataArray::Input ? QStringLiteral("Input") : QStringLiteral("Output"))
             .arg(used)
             .arg(DataMap::ArrayBytes)
             .arg(DataMap::ArrayBytes - used)},
        DataMapColors::Text, true);
    // Byte numbers over the columns, and bit numbers when there is room.
    for (int c = 0; c < m_m.bytesPerLine; ++c) {
        DataMapShape n;
        n.kind = DataMapShape::Kind::Text;
        n.rect = QRectF(m_left + c * m_m.cellWidth, m_y, m_m.cellWidth, h);
        n.text = QStringLiteral("+%1").arg(c);
        n.small = true;
        n.align = DataMapShape::Align::Center;
        n.textColor = 0x606060;
        m_shapes.append(n);
    }
    m_y += h;
    // Bit numbers are drawn only when a digit in the small font fits within one eighth of a cell.
    const bool bitNumbers =
        m_m.showBits && m_m.textWidth(QStringLiteral("7"), true) < m_m.cellWidth / 8;
    if (bitNumbers) {
        for (int c = 0; c < m_m.bytesPerLine; ++c)
            for (int b = 0; b < 8; ++b) {
                DataMapShape n;
                n.kind = DataMapShape::Kind::Text;
                n.rect = QRectF(m_left + c * m_m.cellWidth + b * m_m.cellWidth / 8, m_y,
                                m_m.cellWidth / 8, h);
                n.text = QString::number(b);
                n.small = true;
                n.align = DataMapShape::Align::Center;
                n.textColor = 0x808080;
                m_shapes.append(n);
            }
        m_y += h;
    }
    const qreal top = m_y;
    m_arrayTop[int(array)] = top;
    const int lines = ArrayLines(m_m.bytesPerLine);
    // Marks each free byte, so that its cell is filled grey with a dashed outline instead of
    // white.
    QVector<bool> free(DataMap::ArrayBytes, false);
    for (const FreeRun &run : m_map.freeRuns(array))
        std::fill(free.begin() + run.firstByte, free.begin() + run.firstByte + run.byteCount, true);
    for (int line = 0; line < lines; ++line) {
        DataMapShape label;
        label.kind = DataMapShape::Kind::Text;
        label.rect = QRectF(0, lineTop(top, line), m_left - h / 2, 2 * laneHeight());
        label.text = QStringLiteral("byte %1").arg(line * m_m.bytesPerLine);
        label.small = true;
        label.align = DataMapShape::Align::Right;
        m_shapes.append(label);
    }
    // The cells come first, so spans, dividers and conflict marks are appended after them and are
    // drawn over them.
    for (int b = 0; b < DataMap::ArrayBytes; ++b) {
        DataMapShape cell;
        cell.rect = byteRect(array, b);
        cell.fill = free[b] ? DataMapColors::Free : 0xFFFFFF;
        cell.stroke = DataMapColors::Grid;
        cell.dashed = free[b];
        m_shapes.append(cell);
    }
    addFreeRuns(array, top);
    for (int i = 0; i < m_map.spans.size(); ++i)
        if (m_map.spans[i].placed && m_map.spans[i].array() == array)
            addSpan(i, top);
    if (m_m.showBits) {
        for (int b = 0; b < DataMap::ArrayBytes; ++b) {
            const QRectF r = byteRect(array, b);
            for (int bit = 1; bit < 8; ++bit) {
                DataMapShape d;
                d.kind = DataMapShape::Kind::Line;
                const qreal x = r.left() + bit * m_m.cellWidth / 8;
                d.rect = QRectF(QPointF(x, r.top() + 2), QPointF(x, r.bottom() - 2));
                d.stroke = 0x9A9A9A;
                d.strokeWidth = 0.5;
                m_shapes.append(d);
            }
        }
    }
    addConflicts(array, top);
    // Span labels go last, after the conflict bands, so no label is covered by a mark. m_labels is
    // cleared so the next array starts empty.
    m_shapes += m_labels;
    m_labels.clear();
    // The next block of content starts half a text height below the last line of this array.
    m_y = lineTop(top, lines) + h / 2;
}

void DataMapScene::addFreeRuns(DataArray array, qreal top)
{
    for (const FreeRun &run : m_map.freeRuns(array)) {
        const QVector<QRectF> boxes = bitBoxes(
            qint64(run.firstByte) * 8, qint64(run.firstByte + run.byteCount) * 8, top, true);
        for (int i = 0; i < boxes.size(); ++i) {
            // The run's bytes once, where it starts, and "free" on the lines
            // it continues on.
            const QString text = i == 0 ? QStringLiteral("free %1").arg(describeBits(
                                     qint64(run.firstByte) * 8, qint64(run.byteCount) * 8))
                                        : QStringLiteral("free");
            QRectF r = boxes[i];
            // bitBoxes gives only the upper lane here; the text box is stretched to cover both
            // lanes of the free bytes.
            r.setHeight(2 * laneHeight());
            DataMapShape t;
            t.kind = DataMapShape::Kind::Text;
            t.rect = r.adjusted(3, 0, -3, 0);
            // A name that does not fit even in elided form is dropped, so short runs may carry no
            // text.
            t.text = elided(text, t.rect.width(), true);
            t.small = true;
            t.textColor = 0x707070;
            if (!t.text.isEmpty())
                m_shapes.append(t);
        }
    }
}

void DataMapScene::addSpan(int index, qreal top)
{
    const DataSpan &s = m_map.spans[index];
    // A row is drawn in the lane that matches its direction: upper if it fills the array, lower if
    // it reads it.
    const QVector<QRectF> boxes = bitBoxes(s.firstBit, s.endBit(), top, s.fills());
    const QString label = spanLabel(s);
    qreal widest = -1;
    int labelBox = -1;
    for (int i = 0; i < boxes.size(); ++i) {
        DataMapShape box;
        box.rect = boxes[i].adjusted(0.5, 1, -0.5, -1);
        box.fill = DataMapColors::table(s.table);
        box.stroke = darker(box.fill);
        m_shapes.append(box);
        // The label goes in the widest box. A later box must be more than 1 pixel wider to win, so
        // near-ties keep the earlier box.
        if (boxes[i].width() > widest + 1) {
            widest = boxes[i].width();
            labelBox = i;
        }
    }
    if (labelBox < 0)
        return;
    DataMapShape t;
    t.kind = DataMapShape::Kind::Text;
    t.rect = boxes[labelBox].adjusted(3, 0, -3, 0);
    t.text = elided(label, t.rect.width(), false);
    if (!t.text.isEmpty())
        m_labels.append(t);
}

void DataMapScene::addConflicts(DataArray array, qreal top)
{
    for (const DataConflict &c : m_map.conflicts) {
        if (c.array != array)
            continue;
        if (c.kind == DataConflict::Kind::Overlap) {
            // A red frame and a hatched red band over the top of the lane:
            // the rows' colours and labels stay readable beneath.
            for (const QRectF &r : bitBoxes(c.firstBit, c.firstBit + c.bitCount, top, true)) {
                DataMapShape frame;
                frame.rect = r.adjusted(1, 1, -1, -1);
                frame.stroke = DataMapColors::Conflict;
                frame.strokeWidth = 2;
                m_shapes.append(frame);
                DataMapShape band;
                band.rect = QRectF(r.left(), r.top(), r.width(), r.height() * 0.3);
                band.fill = DataMapColors::Conflict;
                band.hatch = true;
                m_shapes.append(band);
            }
            continue;
        }
        // Past the end (or before the start): a bar at that edge of the array.
        const bool before = c.firstBit < 0;
        const QRectF r = byteRect(array, before ? 0 : DataMap::ArrayBytes - 1);
        DataMapShape bar;
        bar.rect = before ? QRectF(r.left() - 2, r.top(), 4, r.height())
                          : QRectF(r.right() - 2, r.top(), 4, r.height());
        bar.fill = DataMapColors::Conflict;
        m_shapes.append(bar);
        DataMapShape t;
        t.kind = DataMapShape::Kind::Text;
        t.rect = QRectF(r.right() + 6, r.top(),
                        m_m.textWidth(QStringLiteral("past the end"), true) + 4, r.height());
        // Only the bar at the end gets a caption; the empty text at the start edge is skipped
        // below.
        t.text = before ? QString() : QStringLiteral("past the end");
        t.small = true;
        t.textColor = DataMapColors::Conflict;
        t.bold = true;
        if (!t.text.isEmpty())
            m_shapes.append(t);
    }
}

bool DataMapScene::hitTest(const QPointF &p, Hit *hit) const
{
    const qreal lineHeight = 2 * laneHeight() + 3;
    for (DataArray a : Arrays) {
        const qreal top = m_arrayTop[int(a)];
        // A point above this array's top, or left or right of the grid, is tested against the next
        // array instead.
        if (p.y() < top || p.x() < m_left || p.x() >= m_left + m_m.bytesPerLine * m_m.cellWidth)
            continue;
        const int line = int((p.y() - top) / lineHeight);
        // A point below this array's last line may lie in the next array's grid, so the loop
        // continues rather than failing.
        if (line >= ArrayLines(m_m.bytesPerLine))
            continue;
        const qreal inLine = p.y() - lineTop(top, line);
        // A point in the 3-pixel gap under a line's two lanes hits nothing.
        if (inLine > 2 * laneHeight())
            return false;
        const qint64 bit =
            qint64(line) * m_m.bytesPerLine * 8 + qint64((p.x() - m_left) / (m_m.cellWidth / 8));
        // On the last line, the columns past the array's final byte hold no bits.
        if (bit >= DataMap::ArrayBits)
            return false;
        hit->array = a;
        hit->bit = bit;
        hit->fillsLane = inLine < laneHeight();
        return true;
    }
    return false;
}

// Tests each placed row of the array against [firstBit, endBit) and sorts the matches into two
// lists. Rows that fill the bit come before rows that read it; within each group the order is that
// of map.spans.
QVector<int> DataMapScene::spansAt(const DataMap &map, DataArray array, qint64 bit)
{
    QVector<int> fill, read;
    for (int i = 0; i < map.spans.size(); ++i) {
        const DataSpan &s = map.spans[i];
        if (!s.placed || s.array() != array || bit < s.firstBit || bit >= s.endBit())
            continue;
        (s.fills() ? fill : read).append(i);
    }
    return fill + read;
}
