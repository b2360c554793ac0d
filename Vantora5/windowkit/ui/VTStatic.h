#pragma once
// A label in a colour of its own (dark blue unless set), bold, italic or underlined, optionally
// with the hand cursor; a link-like label tells its parent of clicks. The colour is shown lighter
// or darker where the palette's background would make it hard to read (a dark palette).
#include <QColor>
#include <QFont>
#include <QLabel>

class CVTStatic : public QLabel {
    Q_OBJECT
public:
    explicit CVTStatic(QWidget* parent = nullptr);
    explicit CVTStatic(const QString& text, QWidget* parent = nullptr);

    void SetTextColor(const QColor& color);
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetHandCursor(bool on);

    QColor GetTextColor() const { return m_textColor; }
    // The colour the text is drawn in: its own, or one of the same hue that reads on the
    // background.
    QColor GetShownTextColor() const;

    // The contrast ratio of two colours (1 to 21) as readability guidelines measure it.
    static double ContrastRatio(const QColor& a, const QColor& b);
    // `wanted` when it has a contrast of at least 4.5 to `background`, else the nearest mix of it
    // with white (on a dark background) or black (on a light one) that has.
    static QColor ReadableOn(const QColor& wanted, const QColor& background);
    bool HasHandCursor() const { return m_handCursor; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Apply();
    // Sets the shown colour for the background of the palette now.
    void ApplyColor();

    QColor m_textColor{0, 0, 127};
    bool m_italic = false;
    bool m_bold = false;
    bool m_underline = false;
    bool m_handCursor = false;
    bool m_fontSaved = false;
    QFont m_ownFont; // the font the label had before any style was applied
};
