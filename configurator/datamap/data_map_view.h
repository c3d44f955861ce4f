#pragma once

#include "data_map.h"
#include "data_map_scene.h"

#include <QWidget>

#include <memory>

// The data map drawn as a grid of bytes per array (DataMapScene), inside a
// scroll area. A keyboard cursor marks one byte: the arrow keys move it
// (Up and Down by a line, Page Up and Page Down by ten lines, Home and End to
// the ends of the arrays, from the input array on into the output array),
// + and - zoom, Enter activates the row under it (the filling row first).
// A click activates the row under the mouse, in the lane clicked; clicking
// again where rows overlap steps through them. Zoom
// level 1 shows bytes; from level 2 on, every bit of a byte is drawn.
class DataMapView : public QWidget
{
    Q_OBJECT
public:
    explicit DataMapView(QWidget *parent = nullptr);
    ~DataMapView() override;

    void setMap(const DataMap &map, const QString &title, const QStringList &notes = {});
    const DataMap &map() const { return m_map; }
    const DataMapScene &scene() const { return *m_scene; }

    static constexpr int MinZoom = 1;
    static constexpr int MaxZoom = 4;
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);

    // The cursor: an array and a byte of it.
    DataArray cursorArray() const { return m_cursorArray; }
    int cursorByte() const { return m_cursorByte; }
    void setCursor(DataArray array, int byte);
    // Moves the cursor to the first byte of a row.
    void showSpan(int index);
    // Where a row is drawn (its first box), in widget coordinates; empty
    // when it is not drawn.
    QRectF spanRect(int index) const;

    // The whole map as an image, and as an SVG document.
    QImage image() const;
    // Rows of these tables come first where rows share a bit (the tables
    // of the editor the map belongs to).
    void setPreferredTables(const QList<DataTable> &tables) { m_preferred = tables; }
    QByteArray svg() const;

    QSize sizeHint() const override;

signals:
    // The user chose a row: a click on its span, or Enter on its byte.
    void spanActivated(int index);
    void cursorMoved(DataArray array, int byte);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    DataMapMetrics metrics() const;
    QFont smallFont() const;
    QString tipAt(const QPointF &point) const;
    void moveCursorBy(int bytes);
    // The rows at a bit in one lane (or both), preferred tables first.
    QVector<int> candidates(DataArray array, qint64 bit, int lane) const;

    DataMap m_map;
    QString m_title;
    QStringList m_notes;
    std::unique_ptr<DataMapScene> m_scene;
    int m_zoom = MinZoom;
    DataArray m_cursorArray = DataArray::Input;
    int m_cursorByte = 0;
    QList<DataTable> m_preferred;
    // Clicks on one bit step through the rows that share it.
    qint64 m_lastClickBit = -1;
    int m_clickTurn = 0;
};

// Paints scene shapes (only those meeting `clip`) with the given fonts.
void paintDataMapScene(QPainter &painter, const DataMapScene &scene, const QRectF &clip,
                       const QFont &font, const QFont &small);
