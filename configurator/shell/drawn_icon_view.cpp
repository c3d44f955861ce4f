/*
 * Supplies icons painted by code instead of loaded from images. drawnIcon wraps a DrawnIconEngine
 * in a QIcon. Qt then calls pixmap() for each size and mode it needs, and pixmap() paints through
 * paint() onto a transparent pixmap. paint() maps a 100-unit square into the target rectangle and
 * dispatches on the kind. In disabled mode every toned colour becomes a translucent grey.
 */
#include "drawn_icon_view.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace {

class DrawnIconEngine : public QIconEngine
{
public:
    explicit DrawnIconEngine(DrawnIcon kind)
        : m_kind(kind)
    {
    }

    // Qt copies icons by cloning the engine; the kind is the engine's only state, so a new engine
    // of the same kind is a full copy.
    QIconEngine *clone() const override { return new DrawnIconEngine(m_kind); }

    // Qt asks for the size in device pixels, so every scale gets its own
    // drawing.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // The smaller side fixes the square so the picture keeps its proportions; an empty or
        // negative rect paints nothing.
        const qreal side = qMin(rect.width(), rect.height());
        if (side <= 0)
            return;
        // save and restore keep the transform, pen and brush set below from leaking into the
        // caller's painter.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Drawn on a 100-unit square centred in rect.
        painter->translate(rect.x() + (rect.width() - side) / 2,
                           rect.y() + (rect.height() - side) / 2);
        // E.g. a 48x32 rect gives side 32: the origin moves 8 pixels right, and one unit becomes
        // 0.32 pixels.
        painter->scale(side / 100.0, side / 100.0);
        const bool disabled = mode == QIcon::Disabled;
        switch (m_kind) {
        case DrawnIcon::Information: drawInformation(painter, disabled); break;
        case DrawnIcon::Options: drawOptions(painter, disabled); break;
        case DrawnIcon::Close: drawClose(painter, disabled); break;
        }
        painter->restore();
    }

private:
    // Disabled colours become a grey of the same brightness at alpha 140; parts painted plain
    // white skip tone and stay white.
    static QColor tone(const QColor &colour, bool disabled)
    {
        if (!disabled)
            return colour;
        const int grey = qGray(colour.rgb());
        return QColor(grey, grey, grey, 140);
    }

    static void drawInformation(QPainter *p, bool disabled)
    {
        p->setPen(Qt::NoPen);
        p->setBrush(tone(QColor(0, 90, 180), disabled));
        p->drawEllipse(QRectF(6, 6, 88, 88));
        p->setBrush(Qt::white);
        p->drawEllipse(QRectF(42, 20, 16, 16));
        p->drawRoundedRect(QRectF(42, 42, 16, 38), 4, 4);
    }

    static void drawOptions(QPainter *p, bool disabled)
    {
        // Three sliders, the usual picture for settings.
        const QColor line = tone(QColor(70, 70, 70), disabled);
        const QColor knob = tone(QColor(0, 90, 180), disabled);
        // The three tracks sit at heights 24, 50 and 76, and each knob sits at its own point along
        // its track.
        const qreal rows[] = {24, 50, 76};
        const qreal knobs[] = {34, 66, 46};
        for (int i = 0; i < 3; ++i) {
            p->setPen(QPen(line, 8, Qt::SolidLine, Qt::RoundCap));
            p->drawLine(QPointF(12, rows[i]), QPointF(88, rows[i]));
            // The white outline of width 4 separates each knob from the track under it.
            p->setPen(QPen(Qt::white, 4));
            p->setBrush(knob);
            p->drawEllipse(QPointF(knobs[i], rows[i]), 11, 11);
        }
    }

    static void drawClose(QPainter *p, bool disabled)
    {
        p->setPen(Qt::NoPen);
        p->setBrush(tone(QColor(200, 40, 40), disabled));
        p->drawEllipse(QRectF(6, 6, 88, 88));
        p->setPen(QPen(Qt::white, 11, Qt::SolidLine, Qt::RoundCap));
        // Two diagonals crossing at the centre (50,50) form the cross.
        p->drawLine(QPointF(34, 34), QPointF(66, 66));
        p->drawLine(QPointF(66, 34), QPointF(34, 66));
    }

    DrawnIcon m_kind;
};

} // namespace

QIcon drawnIcon(DrawnIcon kind)
{
    return QIcon(new DrawnIconEngine(kind));
}
