#pragma once
// A label in a colour of its own (dark blue unless set), bold, italic or underlined, optionally
// with the hand cursor; a link-like label tells its parent of clicks.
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
    bool HasHandCursor() const { return m_handCursor; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Apply();

    QColor m_textColor{0, 0, 127};
    bool m_italic = false;
    bool m_bold = false;
    bool m_underline = false;
    bool m_handCursor = false;
    bool m_fontSaved = false;
    QFont m_ownFont; // the font the label had before any style was applied
};
