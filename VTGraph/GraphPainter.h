#pragma once
// Draws a graph with a QPainter into a rectangle of its device: the control's window, an image or a
// printer page.
#include <QRect>

class CGraphModel;
class QPainter;

class CGraphPainter {
public:
    // recordPositions: the drawing is the control's own window, so the screen positions that hit
    // testing uses are taken from it. Drawings for images and printers leave them as they were.
    static void Draw(QPainter& painter, const QRect& bounds, bool withTitle, bool withLegend,
                     CGraphModel& model, bool recordPositions);
};
