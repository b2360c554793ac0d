#pragma once
// A button that knows when the mouse hovers over it and shows the hand cursor; it draws a rounded
// frame in the shadow colour and no text.
#include <QPushButton>

class CVTButton : public QPushButton {
    Q_OBJECT
public:
    explicit CVTButton(QWidget* parent = nullptr);
    bool IsHovering() const { return m_hover; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hover = false;
};
