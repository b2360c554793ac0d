/*
 * Draws a label in its own colour and font style and reports left clicks. Each setter stores its
 * value and calls Apply, which works out palette, font and cursor afresh from the stored members,
 * so the setters can be called in any order. The colour asked for stays in m_textColor; the
 * palette receives the readable variant, worked out again whenever the palette changes.
 */
#include "windowkit/ui/VTStatic.h"

#include <QEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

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

// Compares the relative luminances, the lighter one on top, so the order of the arguments does not
// matter. White on black gives (1 + 0.05) / (0 + 0.05) = 21, equal colours give 1.
double CVTStatic::ContrastRatio(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Tries mixes in steps of 5 percent and takes the first that reaches 4.5, so the result stays as
// near to the wanted colour as the steps allow. Dark blue (0, 0, 127) on black has about 1.3; step
// 8 gives about 4.1 and step 9 about 4.9, so the mix with 45 percent white is used.
QColor CVTStatic::ReadableOn(const QColor& wanted, const QColor& background) {
    constexpr double kReadable = 4.5;
    if (ContrastRatio(wanted, background) >= kReadable)
        return wanted;
    const QColor toward = ContrastRatio(Qt::white, background) > ContrastRatio(Qt::black, background)
                              ? QColor(Qt::white)
                              : QColor(Qt::black);
    auto mix = [&](double t) {
        return QColor::fromRgbF(static_cast<float>(wanted.redF() + (toward.redF() - wanted.redF()) * t),
                                static_cast<float>(wanted.greenF() + (toward.greenF() - wanted.greenF()) * t),
                                static_cast<float>(wanted.blueF() + (toward.blueF() - wanted.blueF()) * t));
    };
    for (int step = 1; step < 20; ++step)
        if (QColor c = mix(step / 20.0); ContrastRatio(c, background) >= kReadable)
            return c;
    // The better of black and white has at least about 4.58 on any background, so this last resort
    // is readable too.
    return toward;
}

QColor CVTStatic::GetShownTextColor() const {
    return ReadableOn(m_textColor, palette().color(QPalette::Window));
}

void CVTStatic::ApplyColor() {
    const QColor shown = GetShownTextColor();
    // setPalette causes another PaletteChange, which leads back here through changeEvent; this
    // return ends that circle. A matching colour that is only inherited is still set as the
    // label's own.
    if (palette().color(QPalette::WindowText) == shown &&
        palette().isBrushSet(QPalette::Active, QPalette::WindowText))
        return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, shown);
    setPalette(p);
}

void CVTStatic::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A new palette (a dark one chosen while the program runs) may need another shade.
    if (event->type() == QEvent::PaletteChange)
        ApplyColor();
}

void CVTStatic::Apply() {
    ApplyColor();
    if (m_italic || m_bold || m_underline) {
        // The font is saved once, before the first style, and each style starts from that copy, so
        // turning bold off brings back the original weight. Give the label its base font before
        // the first style.
        if (!m_fontSaved) {
            m_ownFont = font();
            m_fontSaved = true;
        }
        QFont f = m_ownFont;
        f.setItalic(m_italic);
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
    // A release outside the label does not count, so the user can still drag off it to cancel a
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
