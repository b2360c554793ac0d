#pragma once
// A one-line edit with a thin border that looks flat and turns sunken while the mouse is over it or
// it has the focus. The grid's variant has a context menu with Cut, Copy, Paste, Select All and
// Zoom (a large edit for long texts); the property list's variant keeps the standard edit menu.
#include <QColor>
#include <QLineEdit>

class CTWSGEditFlat : public QLineEdit {
    Q_OBJECT
public:
    explicit CTWSGEditFlat(QWidget* parent = nullptr, bool zoomMenu = true);

    // True while the sunken border shows (mouse over it or focus).
    bool IsHot() const { return m_hot; }

    // Opens the zoom dialog on the whole text; after OK the text is replaced as if the user had
    // typed it (textEdited is raised).
    void OnZoom();

signals:
    void focusEntered();
    void focusLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void DrawBorder(QPainter& painter);
    void ReadColours();

    bool m_zoomMenu;
    bool m_hasFocus = false;
    bool m_hot = false;
    QColor m_face;
    QColor m_shadow;
    QColor m_highlight;
};

// The property list's flat edit: the same look, the standard context menu, no zoom.
class CEditFlat : public CTWSGEditFlat {
    Q_OBJECT
public:
    explicit CEditFlat(QWidget* parent = nullptr) : CTWSGEditFlat(parent, false) {}
};
