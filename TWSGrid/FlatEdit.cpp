/*
 * Draws a line edit without a native frame and paints a border of its own over it, in colours
 * taken from the palette. Focus and mouse handlers keep m_hot up to date and ask for a repaint, in
 * which DrawBorder turns the flag into a flat or a sunken look. With m_zoomMenu set, the context
 * menu is built here; its Zoom entry edits the text in a modal dialog and puts the result back
 * through insert(), so listeners hear of it as of typing.
 */
#include "TWSGrid/FlatEdit.h"

#include "TWSGrid/ControlTexts.h"
#include "TWSGrid/ZoomDlg.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

CTWSGEditFlat::CTWSGEditFlat(QWidget* parent, bool zoomMenu) : QLineEdit(parent), m_zoomMenu(zoomMenu) {
    setFrame(false);
    // Room for the two-pixel border drawn over the edit.
    setTextMargins(2, 0, 2, 0);
    ReadColours();
}

void CTWSGEditFlat::ReadColours() {
    const QPalette pal = palette();
    m_face = pal.color(QPalette::Button);
    m_shadow = pal.color(QPalette::Dark);
    m_highlight = pal.color(QPalette::Light);
}

void CTWSGEditFlat::DrawBorder(QPainter& painter) {
    QRect r = rect().adjusted(0, 0, -1, -1);
    // While not hot, both colours equal the face colour, so the border melts into its
    // surroundings; a dark top left with a light bottom right reads as sunken.
    const QColor topLeft = m_hot ? m_shadow : m_face;
    const QColor bottomRight = m_hot ? m_highlight : m_face;
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(m_face);
    painter.drawRect(r.adjusted(1, 1, -1, -1));
}

void CTWSGEditFlat::paintEvent(QPaintEvent* event) {
    // The base class paints first, else its background would cover the border.
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    DrawBorder(painter);
}

void CTWSGEditFlat::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    m_hasFocus = true;
    m_hot = true;
    update();
    emit focusEntered();
}

void CTWSGEditFlat::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    m_hasFocus = false;
    // The border stays sunken when the focus leaves but the mouse is still over the edit;
    // leaveEvent then clears it.
    m_hot = underMouse();
    update();
    emit focusLeft();
}

void CTWSGEditFlat::enterEvent(QEnterEvent* event) {
    QLineEdit::enterEvent(event);
    m_hot = true;
    update();
}

void CTWSGEditFlat::leaveEvent(QEvent* event) {
    QLineEdit::leaveEvent(event);
    if (!m_hasFocus) {
        m_hot = false;
        update();
    }
}

void CTWSGEditFlat::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        ReadColours();
}

void CTWSGEditFlat::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_zoomMenu) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.addAction(tws::ControlText("Cut"), this, &QLineEdit::cut)->setObjectName("57635");
    menu.addAction(tws::ControlText("Copy"), this, &QLineEdit::copy)->setObjectName("57634");
    menu.addAction(tws::ControlText("Paste"), this, &QLineEdit::paste)->setObjectName("32768");
    menu.addSeparator();
    // Select All selects the whole text, as users expect of the command.
    menu.addAction(tws::ControlText("Select All"), this, &QLineEdit::selectAll)->setObjectName("32769");
    menu.addAction(tws::ControlText("Zoom..."), this, &CTWSGEditFlat::OnZoom)->setObjectName("32770");
    menu.exec(event->globalPos());
}

void CTWSGEditFlat::OnZoom() {
    CZoomDlg dialog(this);
    dialog.m_text = text();
    dialog.m_readOnly = isReadOnly();
    // An unchanged text is not inserted, so OK without an edit raises no change.
    if (dialog.exec() != QDialog::Accepted || isReadOnly() || dialog.m_text == text())
        return;
    // Inserting over the whole text raises textEdited, so owners store it like typing.
    selectAll();
    insert(dialog.m_text);
}
