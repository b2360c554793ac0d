/*
 * Keeps a single hover flag in step with the mouse events and paints the whole button as an
 * outline, without calling the base class's painting.
 */
#include "windowkit/ui/VTButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

CVTButton::CVTButton(QWidget* parent) : QPushButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void CVTButton::enterEvent(QEnterEvent* event) {
    // Hovering starts only while no button is held, as a press elsewhere may be dragging.
    if (!(QApplication::mouseButtons() & Qt::LeftButton)) {
        m_hover = true;
        update();
    }
    QPushButton::enterEvent(event);
}

void CVTButton::leaveEvent(QEvent* event) {
    if (m_hover) {
        m_hover = false;
        update();
    }
    QPushButton::leaveEvent(event);
}

// The base class goes first, so slots on clicked still see the old hover state. Afterwards the
// flag stays false until the mouse leaves and enters again.
void CVTButton::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    m_hover = false;
    update();
}

void CVTButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Dark), 2));
    const int corner = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) / 2;
    // The pen is 2 wide and centred on its path, so an inset of 1 keeps it inside: at width 100
    // the path runs from 1 to 99.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), corner, corner);
}
