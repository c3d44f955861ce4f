#pragma once

#include "data_map_scene.h"

#include <QByteArray>

// The scene as an SVG 1.1 document, for the plant documentation: the same
// boxes, lines and texts as on screen, texts in the given font family and
// pixel sizes so that they keep their place.
namespace DataMapSvg {

struct Font {
    QString family = QStringLiteral("sans-serif");
    qreal pixelSize = 12;
    qreal smallPixelSize = 10;
};

QByteArray document(const DataMapScene &scene, const QString &title, const Font &font);

} // namespace DataMapSvg
