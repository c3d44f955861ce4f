#pragma once

#include "data_map.h"

#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <functional>

// The picture of a data map as plain shapes (boxes, lines, texts) in pixel
// coordinates: one builder for the window, the PNG and the SVG, so the three
// always show the same thing.
//
// Each array is a grid of byte cells, `bytesPerLine` to a line, each line
// labelled with its first byte. A cell has two lanes: the upper one shows
// the rows that fill the array, the lower one the rows that take data from
// it. A row's span is coloured by its table and labelled with the table's
// tag, its row number and its mnemonic; conflicting bits are red and
// hatched, a row that leaves the array gets a red bar at the array's edge,
// free bytes are grey and dashed. Below the grids the conflicts and the rows
// that cannot be placed are written out, naming both rows of each conflict.

struct DataMapShape {
    static constexpr quint32 None = 0xFFFFFFFF;
    enum class Kind { Box, Line, Text };
    Kind kind = Kind::Box;
    QRectF rect; // a line goes from topLeft to bottomRight
    quint32 fill = None;
    quint32 stroke = None; // 0xRRGGBB
    qreal strokeWidth = 1;
    bool hatch = false;  // diagonal red hatching over the fill
    bool dashed = false; // dashed stroke
    QString text;        // Text: drawn vertically centred in rect
    quint32 textColor = 0x000000;
    bool bold = false;
    bool small = false; // the smaller font (byte and bit numbers)
    enum class Align { Left, Center, Right } align = Align::Left;
};

// Sizes in pixels, from the font the picture is drawn with.
struct DataMapMetrics {
    qreal textHeight = 16; // line height of the normal font
    qreal cellWidth = 28;  // one byte
    int bytesPerLine = 32;
    bool showBits = false; // bit dividers and bit numbers in each byte
    // Width of a text in the normal or the small font.
    std::function<qreal(const QString &text, bool small)> textWidth;
};

namespace DataMapColors {
quint32 table(DataTable table);
constexpr quint32 Conflict = 0xD00000;
constexpr quint32 Free = 0xEEEEEE;
constexpr quint32 Grid = 0xB8B8B8;
constexpr quint32 Text = 0x202020;
} // namespace DataMapColors

class DataMapScene
{
public:
    DataMapScene(const DataMap &map, const DataMapMetrics &metrics, const QString &title,
                 const QStringList &notes = {});

    const QVector<DataMapShape> &shapes() const { return m_shapes; }
    QSizeF size() const { return m_size; }

    // "MB-R" ... the tags that label spans; the legend spells them out.
    static QString tag(DataTable table);
    // What a span's label says: "MB-R 3 Temperatures".
    static QString spanLabel(const DataSpan &span);

    // The cell of a byte, both lanes.
    QRectF byteRect(DataArray array, int byte) const;
    // The byte and bit under a point, and whether it is in the lane of the
    // rows that fill the array. False outside the grids.
    struct Hit {
        DataArray array = DataArray::Input;
        qint64 bit = 0;
        bool fillsLane = true;
    };
    bool hitTest(const QPointF &point, Hit *hit) const;
    // The rows (indexes into the map) at a bit: those that fill it first,
    // then those that read it.
    static QVector<int> spansAt(const DataMap &map, DataArray array, qint64 bit);

private:
    void addArray(DataArray array);
    void addSpan(int index, qreal top);
    void addConflicts(DataArray array, qreal top);
    void addFreeRuns(DataArray array, qreal top);
    void addTextLines(const QStringList &lines, quint32 color, bool bold = false);
    qreal lineTop(qreal arrayTop, int line) const;
    qreal laneHeight() const;
    QString elided(const QString &text, qreal width, bool small) const;
    // The boxes of the bits [from, to) of an array, one per line they cross.
    QVector<QRectF> bitBoxes(qint64 from, qint64 to, qreal arrayTop, bool fillsLane) const;

    const DataMap &m_map;
    DataMapMetrics m_m;
    QVector<DataMapShape> m_shapes;
    // Span labels, drawn after the conflicts so that none is hidden.
    QVector<DataMapShape> m_labels;
    QSizeF m_size;
    qreal m_y = 0;
    qreal m_left = 0;         // x of byte 0 of a line
    qreal m_arrayTop[2] = {}; // y of line 0 of each array
};
