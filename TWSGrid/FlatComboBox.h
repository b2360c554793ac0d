#pragma once
// A combo box drawn flat that turns raised while the mouse is over it or it has the focus, pressed
// while the left button is held, and that completes what the user types with the first matching
// item. The grid uses it for choice cells, the property list for choice rows.
#include <QColor>
#include <QComboBox>

class CCJFlatComboBox : public QComboBox {
    Q_OBJECT
public:
    enum Look { Flat = 1, Raised = 2, Pressed = 3 };

    explicit CCJFlatComboBox(QWidget* parent = nullptr);

    // Completion of typed text with the first item that begins with it; owners may switch it off.
    bool m_autoComplete = true;

    // The look the box shows now.
    Look CurrentLook() const;

signals:
    // The box gained or lost the keyboard focus (owners that hold many editors route by sender).
    void focusEntered();
    void focusLeft();
    // The user changed the text of an editable box (typing, pasting, cutting); text is the text
    // shown once completion is done. Raised once per change, never for changes made by code.
    void editChange(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The edit field exists only once the box is editable: take over its completion then.
    void HookLineEdit();
    void OnEditUpdate(const QString& typed);
    void Complete(const QString& typed);
    void DrawCombo(QPainter& painter, Look look, const QColor& topLeft, const QColor& bottomRight);
    void ReadColours();

    int m_buttonWidth;
    bool m_leftButtonDown = false;
    bool m_hovered = false;
    bool m_completing = false; // our own change of the text
    QColor m_highlight;
    QColor m_shadow;
    QColor m_face;
};
