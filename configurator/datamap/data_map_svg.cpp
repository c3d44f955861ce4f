/*
 * Writes a DataMapScene out as an SVG document with QXmlStreamWriter. document() lays down the
 * root element, a hatch pattern and a white background, then walks the scene's shapes in order and
 * hands each to box(), line() or text(), so later shapes cover earlier ones. The helpers format
 * every colour and coordinate the same way and turn each shape flag into SVG attributes, following
 * what paintDataMapScene draws on screen.
 */
#include "data_map_svg.h"

#include <QXmlStreamWriter>

namespace {

QString color(quint32 rgb)
{
    // Only the low 24 bits count, and the hex is zero-padded to six digits, so 0x12AB gives
    // "#0012ab".
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString number(qreal v)
{
    // A fixed two decimals, unaffected by the locale, so 3.14159 is written as "3.14" and every
    // coordinate has the same form.
    return QString::number(v, 'f', 2);
}

void box(QXmlStreamWriter &w, const DataMapShape &s)
{
    w.writeEmptyElement(QStringLiteral("rect"));
    w.writeAttribute(QStringLiteral("x"), number(s.rect.x()));
    w.writeAttribute(QStringLiteral("y"), number(s.rect.y()));
    w.writeAttribute(QStringLiteral("width"), number(s.rect.width()));
    w.writeAttribute(QStringLiteral("height"), number(s.rect.height()));
    // None means no fill at all; any other value is an RGB colour.
    w.writeAttribute(QStringLiteral("fill"),
                     s.fill == DataMapShape::None ? QStringLiteral("none") : color(s.fill));
    // Without a stroke colour no stroke attributes are written, so the width and the dashed flag
    // are ignored for such boxes.
    if (s.stroke != DataMapShape::None) {
        w.writeAttribute(QStringLiteral("stroke"), color(s.stroke));
        w.writeAttribute(QStringLiteral("stroke-width"), number(s.strokeWidth));
        if (s.dashed)
            w.writeAttribute(QStringLiteral("stroke-dasharray"), QStringLiteral("3,2"));
    }
    // The hatch is a second rectangle with the same geometry, filled with the pattern from the
    // defs and laid over the box's own fill, as the screen painter does with its second drawRect.
    if (s.hatch) {
        w.writeEmptyElement(QStringLiteral("rect"));
        w.writeAttribute(QStringLiteral("x"), number(s.rect.x()));
        w.writeAttribute(QStringLiteral("y"), number(s.rect.y()));
        w.writeAttribute(QStringLiteral("width"), number(s.rect.width()));
        w.writeAttribute(QStringLiteral("height"), number(s.rect.height()));
        w.writeAttribute(QStringLiteral("fill"), QStringLiteral("url(#hatch)"));
    }
}

// A line keeps its ends in its rect: it runs from the top-left to the bottom-right corner, and
// only the stroke colour and width apply.
void line(QXmlStreamWriter &w, const DataMapShape &s)
{
    w.writeEmptyElement(QStringLiteral("line"));
    w.writeAttribute(QStringLiteral("x1"), number(s.rect.left()));
    w.writeAttribute(QStringLiteral("y1"), number(s.rect.top()));
    w.writeAttribute(QStringLiteral("x2"), number(s.rect.right()));
    w.writeAttribute(QStringLiteral("y2"), number(s.rect.bottom()));
    w.writeAttribute(QStringLiteral("stroke"), color(s.stroke));
    w.writeAttribute(QStringLiteral("stroke-width"), number(s.strokeWidth));
}

void text(QXmlStreamWriter &w, const DataMapShape &s, const DataMapSvg::Font &font)
{
    const qreal size = s.small ? font.smallPixelSize : font.pixelSize;
    // The x and the anchor go together: left edge with start, centre with middle, right edge with
    // end, so the text grows away from the edge it is aligned to.
    qreal x = s.rect.left();
    QString anchor = QStringLiteral("start");
    if (s.align == DataMapShape::Align::Center) {
        x = s.rect.center().x();
        anchor = QStringLiteral("middle");
    } else if (s.align == DataMapShape::Align::Right) {
        x = s.rect.right();
        anchor = QStringLiteral("end");
    }
    w.writeStartElement(QStringLiteral("text"));
    w.writeAttribute(QStringLiteral("x"), number(x));
    // Baseline a little below the middle: about a third of the size.
    w.writeAttribute(QStringLiteral("y"), number(s.rect.center().y() + size * 0.35));
    w.writeAttribute(QStringLiteral("font-size"), number(size));
    // start is the SVG default, so the attribute is written only for the other two anchors.
    if (anchor != QLatin1String("start"))
        w.writeAttribute(QStringLiteral("text-anchor"), anchor);
    if (s.bold)
        w.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
    // A text colour of 0 writes no fill and leaves the SVG default of black.
    if (s.textColor != 0)
        w.writeAttribute(QStringLiteral("fill"), color(s.textColor));
    w.writeCharacters(s.text);
    w.writeEndElement();
}

} // namespace

namespace DataMapSvg {

QByteArray document(const DataMapScene &scene, const QString &title, const Font &font)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("svg"));
    w.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    const QSizeF size = scene.size();
    // Width, height and viewBox all use the scene size, so one user unit is one scene pixel and
    // the coordinates carry over unchanged.
    w.writeAttribute(QStringLiteral("width"), number(size.width()));
    w.writeAttribute(QStringLiteral("height"), number(size.height()));
    w.writeAttribute(QStringLiteral("viewBox"),
                     QStringLiteral("0 0 %1 %2").arg(number(size.width()), number(size.height())));
    w.writeAttribute(QStringLiteral("font-family"), font.family);
    w.writeTextElement(QStringLiteral("title"), title);
    w.writeStartElement(QStringLiteral("defs"));
    w.writeStartElement(QStringLiteral("pattern"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("hatch"));
    w.writeAttribute(QStringLiteral("width"), QStringLiteral("6"));
    w.writeAttribute(QStringLiteral("height"), QStringLiteral("6"));
    w.writeAttribute(QStringLiteral("patternUnits"), QStringLiteral("userSpaceOnUse"));
    w.writeAttribute(QStringLiteral("patternTransform"), QStringLiteral("rotate(45)"));
    w.writeEmptyElement(QStringLiteral("line"));
    w.writeAttribute(QStringLiteral("x1"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("y1"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("x2"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("y2"), QStringLiteral("6"));
    w.writeAttribute(QStringLiteral("stroke"), QStringLiteral("#ffffff"));
    w.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("2"));
    w.writeEndElement(); // pattern
    w.writeEndElement(); // defs
    // A white background over the whole canvas, so boxes with no fill show white rather than
    // whatever the viewer draws behind the image.
    w.writeEmptyElement(QStringLiteral("rect"));
    w.writeAttribute(QStringLiteral("width"), QStringLiteral("100%"));
    w.writeAttribute(QStringLiteral("height"), QStringLiteral("100%"));
    w.writeAttribute(QStringLiteral("fill"), QStringLiteral("#ffffff"));
    // Shapes are written in scene order with no clipping, so every shape of the scene ends up in
    // the document.
    for (const DataMapShape &s : scene.shapes()) {
        switch (s.kind) {
        case DataMapShape::Kind::Box: box(w, s); break;
        case DataMapShape::Kind::Line: line(w, s); break;
        case DataMapShape::Kind::Text: text(w, s, font); break;
        }
    }
    w.writeEndElement(); // svg
    w.writeEndDocument();
    return out;
}

} // namespace DataMapSvg
