/*
 * Shows the data map as a widget. rebuild() turns the map, title, notes and the zoom-dependent
 * DataMapMetrics into a DataMapScene and sizes the widget to it; paintEvent, image() and svg() all
 * draw that one scene. A byte cursor sits on top of it and is moved by keys or clicks through
 * setCursor(), which repaints only the old and new cells and emits cursorMoved. Clicks and Enter
 * pick rows through candidates(), which puts rows of the preferred tables first. m_scene must
 * exist before any paint or query, and the constructor ensures this by calling rebuild().
 */
#include "data_map_view.h"

#include "data_map_svg.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace {
QColor rgb(quint32 value)
{
    // The alpha byte of the value is ignored, so every scene colour paints opaque.
    return QColor::fromRgb(value);
}
} // namespace

void paintDataMapScene(QPainter &p, const DataMapScene &scene, const QRectF &clip,
                       const QFont &font, const QFont &small)
{
    for (const DataMapShape &s : scene.shapes()) {
        // The rect is normalized because a line's rect can run right to left or bottom to top. It
        // is grown by 2 pixels so that strokes on its edge are still repainted when only a
        // neighbouring strip is exposed.
        if (!s.rect.normalized().adjusted(-2, -2, 2, 2).intersects(clip))
            continue;
        switch (s.kind) {
        case DataMapShape::Kind::Box: {
            // A stroke of None draws no outline, and a fill of None leaves the inside unpainted.
            QPen pen = s.stroke == DataMapShape::None ? QPen(Qt::NoPen) : QPen(rgb(s.stroke));
            pen.setWidthF(s.strokeWidth);
            if (s.dashed)
                pen.setStyle(Qt::DashLine);
            p.setPen(pen);
            p.setBrush(s.fill == DataMapShape::None ? QBrush(Qt::NoBrush) : QBrush(rgb(s.fill)));
            p.drawRect(s.rect);
            // The hatch is a second pass over the fill with no pen, in white diagonal lines.
            if (s.hatch) {
                p.setPen(Qt::NoPen);
                p.setBrush(QBrush(Qt::white, Qt::BDiagPattern));
                p.drawRect(s.rect);
            }
            break;
        }
        case DataMapShape::Kind::Line: {
            QPen pen(rgb(s.stroke));
            pen.setWidthF(s.strokeWidth);
            p.setPen(pen);
            p.drawLine(s.rect.topLeft(), s.rect.bottomRight());
            break;
        }
        case DataMapShape::Kind::Text: {
            // Each text copies one of the two fonts and changes only its boldness, so the size
            // follows the widget font.
            QFont f = s.small ? small : font;
            f.setBold(s.bold);
            p.setFont(f);
            p.setPen(rgb(s.textColor));
            Qt::Alignment align = Qt::AlignVCenter;
            align |= s.align == DataMapShape::Align::Center  ? Qt::AlignHCenter
                     : s.align == DataMapShape::Align::Right ? Qt::AlignRight
                                                             : Qt::AlignLeft;
            // Wide enough for the text even where the scene guessed short.
            QRectF r = s.rect;
            // Only left-aligned texts are widened, to the measured advance plus 2 pixels. Centred
            // and right-aligned texts keep their rect, since a wider rect would move where they
            // sit.
            if (s.align == DataMapShape::Align::Left)
                r.setWidth(std::max(r.width(), QFontMetricsF(f).horizontalAdvance(s.text) + 2));
            // TextSingleLine treats whitespace as spaces and prints one line, so a line break in a
            // text cannot wrap into a second line.
            p.drawText(r, int(align) | Qt::TextSingleLine, s.text);
            break;
        }
        }
    }
}

DataMapView::DataMapView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DataMapView"));
    // StrongFocus lets both Tab and a click give the map the keyboard cursor. WA_OpaquePaintEvent
    // holds because paintEvent first fills its whole exposed rect with white.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Builds the first, empty scene, so m_scene is never null.
    rebuild();
}

DataMapView::~DataMapView() = default;

QFont DataMapView::smallFont() const
{
    QFont f = font();
    // The small font is 85 percent of the widget font's point size: 10 pt gives 8.5 pt.
    f.setPointSizeF(f.pointSizeF() * 0.85);
    return f;
}

DataMapMetrics DataMapView::metrics() const
{
    const QFontMetricsF normal(font());
    const QFontMetricsF small(smallFont());
    DataMapMetrics m;
    m.textHeight = normal.height();
    const qreal digits = normal.horizontalAdvance(QStringLiteral("0000"));
    // Level 1 fits 16 bytes with room for a label in a 4-byte span; level 2
    // gives each bit about a digit; levels 3 and 4 halve the line for bit
    // numbers.
    static const qreal widths[] = {1.25, 2, 3, 4};
    // setZoom keeps m_zoom within MinZoom..MaxZoom, so the index is 0..3. If "0000" is 28 pixels
    // wide, zoom 1 gives ceil(35) = 35 and zoom 4 gives 112.
    m.cellWidth = std::ceil(digits * widths[m_zoom - MinZoom]);
    // Zoom levels 1 and 2 show 16 bytes a line, levels 3 and 4 show 8.
    m.bytesPerLine = m_zoom <= 2 ? 16 : 8;
    m.showBits = m_zoom >= 2;
    // The lambda holds copies of both font metrics, so the scene can still measure texts after
    // metrics() returns.
    m.textWidth = [normal, small](const QString &text, bool isSmall) {
        return (isSmall ? small : normal).horizontalAdvance(text);
    };
    return m;
}

void DataMapView::rebuild()
{
    // Any change of map, title, notes, zoom or font must come through here, because the scene is
    // rebuilt whole. The fixed size is what lets the enclosing scroll area scroll the map.
    m_scene = std::make_unique<DataMapScene>(m_map, metrics(), m_title, m_notes);
    setFixedSize(m_scene->size().toSize());
    update();
}

void DataMapView::setMap(const DataMap &map, const QString &title, const QStringList &notes)
{
    m_map = map;
    m_title = title;
    m_notes = notes;
    rebuild();
}

void DataMapView::setZoom(int zoom)
{
    // A level out of range is clamped, and an unchanged level does not rebuild.
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    rebuild();
}

QSize DataMapView::sizeHint() const
{
    return m_scene->size().toSize();
}

void DataMapView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new widget font changes every measurement, so the scene is laid out again.
    if (event->type() == QEvent::FontChange)
        rebuild();
}

void DataMapView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), Qt::white);
    paintDataMapScene(p, *m_scene, event->rect(), font(), smallFont());
    // The cursor: a thick frame in the highlight colour, thicker with focus.
    const QRectF r = m_scene->byteRect(m_cursorArray, m_cursorByte);
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidthF(hasFocus() ? 3 : 1.5);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(-1, -1, 1, 1));
}

void DataMapView::setCursor(DataArray array, int byte)
{
    // The byte is clamped into the array, so callers may pass any number; a call that changes
    // nothing neither repaints nor emits.
    byte = std::clamp(byte, 0, DataMap::ArrayBytes - 1);
    if (array == m_cursorArray && byte == m_cursorByte)
        return;
    // The old cell is repainted with a 4-pixel margin, which covers a frame drawn 1 pixel outside
    // the cell with a pen up to 3 wide.
    update(m_scene->byteRect(m_cursorArray, m_cursorByte).toAlignedRect().adjusted(-4, -4, 4, 4));
    m_cursorArray = array;
    m_cursorByte = byte;
    const QRect r = m_scene->byteRect(array, byte).toAlignedRect().adjusted(-4, -4, 4, 4);
    update(r);
    emit cursorMoved(array, byte);
}

void DataMapView::moveCursorBy(int bytes)
{
    // One sequence: the input array's bytes, then the output array's.
    int at = (m_cursorArray == DataArray::Input ? 0 : DataMap::ArrayBytes) + m_cursorByte + bytes;
    at = std::clamp(at, 0, 2 * DataMap::ArrayBytes - 1);
    setCursor(at < DataMap::ArrayBytes ? DataArray::Input : DataArray::Output,
              at % DataMap::ArrayBytes);
}

void DataMapView::showSpan(int index)
{
    // value() gives a default-constructed span for an index out of range; a row without a place
    // leaves the cursor where it is.
    const DataSpan s = m_map.spans.value(index);
    if (!s.placed)
        return;
    setCursor(s.array(), int(std::clamp<qint64>(s.firstBit / 8, 0, DataMap::ArrayBytes - 1)));
}

QRectF DataMapView::spanRect(int index) const
{
    const DataSpan s = m_map.spans.value(index);
    // A row that is unplaced, holds no bits or starts outside the array has no box.
    if (!s.placed || s.bitCount <= 0 || s.firstBit < 0 || s.firstBit >= DataMap::ArrayBits)
        return QRectF();
    const QRectF cell = m_scene->byteRect(s.array(), int(s.firstBit / 8));
    const qreal bitWidth = cell.width() / 8;
    const qreal lane = cell.height() / 2;
    // The box is one bit wide in the row's first byte: filling rows in the upper half of the cell,
    // reading rows in the lower half. Bit 19 is byte 2, bit 3, so its box starts three eighths of
    // the way across cell 2.
    return QRectF(cell.left() + (s.firstBit % 8) * bitWidth, cell.top() + (s.fills() ? 0 : lane),
                  bitWidth, lane);
}

void DataMapView::mousePressEvent(QMouseEvent *event)
{
    // Any button takes focus, but only a left click on the grid moves the cursor and picks a row.
    setFocus(Qt::MouseFocusReason);
    DataMapScene::Hit hit;
    if (event->button() != Qt::LeftButton || !m_scene->hitTest(event->position(), &hit))
        return;
    setCursor(hit.array, int(hit.bit / 8));
    // The lane clicked limits the rows to fillers in the upper half or readers in the lower half.
    const QVector<int> rows = candidates(hit.array, hit.bit, hit.fillsLane ? 1 : 0);
    if (rows.isEmpty())
        return;
    // Input and output bits share one key space, so the same bit number in the two arrays counts
    // as two places.
    const qint64 key = (hit.array == DataArray::Input ? 0 : DataMap::ArrayBits) + hit.bit;
    // Repeated clicks on one bit step through its rows: with three rows the clicks pick rows 0, 1,
    // 2, then 0 again. A click on another bit starts again at the first row.
    m_clickTurn = key == m_lastClickBit ? m_clickTurn + 1 : 0;
    m_lastClickBit = key;
    emit spanActivated(rows.at(m_clickTurn % rows.size()));
}

QVector<int> DataMapView::candidates(DataArray array, qint64 bit, int lane) const
{
    QVector<int> first, then;
    for (int index : DataMapScene::spansAt(m_map, array, bit)) {
        const DataSpan &s = m_map.spans[index];
        // Lane -1 takes both lanes; lane 1 keeps only filling rows and lane 0 only reading rows.
        if (lane >= 0 && s.fills() != (lane == 1))
            continue;
        (m_preferred.contains(s.table) ? first : then).append(index);
    }
    // Within each group the order given by spansAt is kept.
    return first + then;
}

void DataMapView::keyPressEvent(QKeyEvent *event)
{
    // Up and Down move by the line length of the current zoom, 16 or 8 bytes.
    const int line = metrics().bytesPerLine;
    switch (event->key()) {
    case Qt::Key_Left: moveCursorBy(-1); break;
    case Qt::Key_Right: moveCursorBy(1); break;
    case Qt::Key_Up: moveCursorBy(-line); break;
    case Qt::Key_Down: moveCursorBy(line); break;
    case Qt::Key_PageUp: moveCursorBy(-10 * line); break;
    case Qt::Key_PageDown: moveCursorBy(10 * line); break;
    case Qt::Key_Home: setCursor(DataArray::Input, 0); break;
    case Qt::Key_End: setCursor(DataArray::Output, DataMap::ArrayBytes - 1); break;
    case Qt::Key_Plus:
    // Key_Equal is accepted as well as Key_Plus, so zooming in also works without Shift.
    case Qt::Key_Equal: setZoom(m_zoom + 1); break;
    case Qt::Key_Minus: setZoom(m_zoom - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        // The first row that occupies a bit of the byte.
        for (int b = 0; b < 8; ++b) {
            const QVector<int> rows = candidates(m_cursorArray, qint64(m_cursorByte) * 8 + b, -1);
            if (!rows.isEmpty()) {
                emit spanActivated(rows.first());
                break;
            }
        }
        break;
    }
    // Keys not handled here go to QWidget and stay unaccepted, so the parent can still act on
    // them.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

QString DataMapView::tipAt(const QPointF &point) const
{
    DataMapScene::Hit hit;
    if (!m_scene->hitTest(point, &hit))
        return QString();
    QStringList lines;
    // The first line names the array and the hovered bit; one line follows for each row at that
    // bit and one for each conflict whose range holds it.
    lines.append(QStringLiteral("%1 array, %2")
                     .arg(DataTables::arrayName(hit.array), describeBits(hit.bit, 1)));
    for (int index : DataMapScene::spansAt(m_map, hit.array, hit.bit)) {
        const DataSpan &s = m_map.spans[index];
        lines.append((s.fills() ? QStringLiteral("filled by ") : QStringLiteral("read by "))
                     + s.label() + QStringLiteral(": ") + describeBits(s.firstBit, s.bitCount));
    }
    for (const DataConflict &c : m_map.conflicts)
        if (c.array == hit.array && hit.bit >= c.firstBit && hit.bit < c.firstBit + c.bitCount)
            lines.append(QStringLiteral("CONFLICT: ") + describeConflict(m_map, c));
    return lines.join(QLatin1Char('\n'));
}

bool DataMapView::event(QEvent *event)
{
    // The tip is worked out from the hovered point each time; returning true keeps QWidget from
    // handling the event itself.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = tipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    // Tab and Backtab leave the map, as everywhere else.
    return QWidget::event(event);
}

QImage DataMapView::image() const
{
    // The image is the whole scene at its own size, on white.
    QImage img(m_scene->size().toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Edges stay sharp without antialiasing, while text keeps its antialiasing.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The clip is the full scene, so every shape is painted.
    paintDataMapScene(p, *m_scene, QRectF(QPointF(0, 0), m_scene->size()), font(), smallFont());
    return img;
}

QByteArray DataMapView::svg() const
{
    DataMapSvg::Font f;
    // The widget's family comes first, with sans-serif for viewers that lack it.
    f.family = font().family() + QStringLiteral(", sans-serif");
    // Pixel sizes are 0.8 of the line height the scene was laid out with: a 15-pixel line gives
    // 12-pixel text.
    f.pixelSize = QFontMetricsF(font()).height() * 0.8;
    f.smallPixelSize = QFontMetricsF(smallFont()).height() * 0.8;
    return DataMapSvg::document(*m_scene, m_title, f);
}
