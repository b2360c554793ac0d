/*
 * Turns the label's style settings into a palette, font and cursor. The setters store their value
 * and call Apply, which works out the whole appearance anew from the stored fields, so the order
 * in which they are called does not matter.
 */
#include "shell/ui/VTStatic.h"

#include <QMouseEvent>

// Its texts are shown as they are: they often come from the herd.
CVTStatic::CVTStatic(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    Apply();
}

CVTStatic::CVTStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    Apply();
}

void CVTStatic::SetTextColor(const QColor& color) {
    m_textColor = color;
    Apply();
}
void CVTStatic::SetBold(bool on) {
    m_bold = on;
    Apply();
}
void CVTStatic::SetItalic(bool on) {
    m_italic = on;
    Apply();
}
void CVTStatic::SetUnderline(bool on) {
    m_underline = on;
    Apply();
}
void CVTStatic::SetHandCursor(bool on) {
    m_handCursor = on;
    Apply();
}

void CVTStatic::Apply() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_textColor);
    setPalette(p);
    if (m_italic || m_bold || m_underline) {
        // The font is saved once, before the first style. Saving it again later would take a
        // styled font for the label's own, and bold could no longer be undone.
        if (!m_fontSaved) {
            m_ownFont = font();
            m_fontSaved = true;
        }
        QFont f = m_ownFont;
        f.setItalic(m_italic);
        // The weight is changed only for bold, so a label whose own font is heavier or lighter
        // keeps that weight.
        if (m_bold)
            f.setWeight(QFont::Bold);
        f.setUnderline(m_underline);
        setFont(f);
    } else if (m_fontSaved) {
        setFont(m_ownFont);
    }
    if (m_handCursor)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void CVTStatic::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Letting go of the button outside the label is not a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
