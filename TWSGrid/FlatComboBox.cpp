/*
 * Draws a flat frame over the standard combo box and completes typed text from the list. Mouse,
 * hover and focus events only record state and ask for a repaint; paintEvent turns that state into
 * a Look, and DrawCombo draws it in colours cached from the palette. Typing takes another path:
 * HookLineEdit connects the line edit to OnEditUpdate, which lets Complete fill in the text before
 * it emits editChange.
 */
#include "TWSGrid/FlatComboBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>

CCJFlatComboBox::CCJFlatComboBox(QWidget* parent)
    : QComboBox(parent), m_buttonWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent)) {
    ReadColours();
    setAttribute(Qt::WA_Hover);
    // Items are never added by Enter, and completion is ours (first item in list order).
    setInsertPolicy(QComboBox::NoInsert);
}

// Run on each focus entry and key press, because the line edit exists only while the box is
// editable and may be replaced. Qt's completer is removed so that it does not compete with
// Complete. The property on the edit keeps the connection single; a second one would run
// OnEditUpdate twice per keystroke.
void CCJFlatComboBox::HookLineEdit() {
    QLineEdit* edit = lineEdit();
    if (!edit)
        return;
    if (completer())
        setCompleter(nullptr);
    if (!edit->property("twsHooked").toBool()) {
        edit->setProperty("twsHooked", true);
        connect(edit, &QLineEdit::textEdited, this, &CCJFlatComboBox::OnEditUpdate);
    }
}

CCJFlatComboBox::Look CCJFlatComboBox::CurrentLook() const {
    // Pressed is tested first, as its condition also satisfies the one for Raised.
    if (m_leftButtonDown && (m_hovered || hasFocus()))
        return Pressed;
    if (m_hovered || hasFocus())
        return Raised;
    return Flat;
}

void CCJFlatComboBox::ReadColours() {
    const QPalette pal = palette();
    m_highlight = pal.color(QPalette::Light);
    m_shadow = pal.color(QPalette::Dark);
    m_face = pal.color(QPalette::Button);
}

// Works inward from the edge, one pixel per frame, over what the style has painted. In a box 100
// wide with a button width of 17, r ends up as x 2 to 97 and the button as x 81 to 97.
void CCJFlatComboBox::DrawCombo(QPainter& painter, Look look, const QColor& topLeft,
                                const QColor& bottomRight) {
    auto frame3d = [&painter](QRect r, const QColor& tl, const QColor& br) {
        painter.setPen(tl);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        // The second pair of lines also takes the bottom-left and top-right corners.
        painter.setPen(br);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    QRect r = rect();
    frame3d(r, topLeft, bottomRight);
    r.adjust(1, 1, -1, -1);
    const QColor inner = isEnabled() ? m_face : m_highlight;
    frame3d(r, inner, inner);
    r.adjust(1, 1, -1, -1);
    QRect button = r;
    button.setLeft(r.right() - m_buttonWidth + 1);
    frame3d(button, m_face, m_face);
    frame3d(button.adjusted(1, 1, -1, -1), m_face, m_face);
    // A disabled box gets no relief around its button.
    if (!isEnabled())
        return;
    button.adjust(0, -1, 0, 1);
    switch (look) {
    case Flat:
        frame3d(button, m_highlight, m_highlight);
        frame3d(button.adjusted(-1, 0, 0, 0), m_highlight, m_highlight);
        break;
    case Raised:
        frame3d(button, m_highlight, m_shadow);
        break;
    case Pressed:
        frame3d(button.translated(1, 1), m_shadow, m_highlight);
        break;
    }
}

void CCJFlatComboBox::paintEvent(QPaintEvent* event) {
    // The base class paints first, since the frames must cover the style's own border.
    QComboBox::paintEvent(event);
    QPainter painter(this);
    switch (CurrentLook()) {
    case Flat:
        DrawCombo(painter, Flat, m_face, m_face);
        break;
    case Raised:
        DrawCombo(painter, Raised, m_shadow, m_highlight);
        break;
    case Pressed:
        DrawCombo(painter, Pressed, m_shadow, m_highlight);
        break;
    }
}

void CCJFlatComboBox::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QComboBox::enterEvent(event);
}

void CCJFlatComboBox::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QComboBox::leaveEvent(event);
}

void CCJFlatComboBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Set before the base class handles the press, which may open the list.
        m_leftButtonDown = true;
        update();
    }
    QComboBox::mousePressEvent(event);
}

void CCJFlatComboBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_leftButtonDown = false;
        update();
    }
    QComboBox::mouseReleaseEvent(event);
}

void CCJFlatComboBox::focusInEvent(QFocusEvent* event) {
    HookLineEdit();
    QComboBox::focusInEvent(event);
    update();
    emit focusEntered();
}

void CCJFlatComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Losing the focus ends the pressed look without waiting for a mouse release.
    m_leftButtonDown = false;
    update();
    emit focusLeft();
}

void CCJFlatComboBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // Both cached values come from the palette and style, and would go stale here.
        ReadColours();
        m_buttonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    } else if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

// Alt with a character key neither beeps nor reaches a menu of the window.
static bool IsAltCharacter(const QKeyEvent* key) {
    return (key->modifiers() & Qt::AltModifier) && !key->text().isEmpty() && key->text().at(0).isPrint();
}

bool CCJFlatComboBox::event(QEvent* event) {
    // Accepting the override makes Qt deliver the key as an ordinary key press instead of trying
    // it as a shortcut; keyPressEvent then swallows it. The type test comes first because it makes
    // the cast valid.
    if (event->type() == QEvent::ShortcutOverride && IsAltCharacter(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QComboBox::event(event);
}

void CCJFlatComboBox::keyPressEvent(QKeyEvent* event) {
    if (IsAltCharacter(event)) {
        event->accept();
        return;
    }
    // Hooked before the key is handled, so that even the first character typed reaches
    // OnEditUpdate.
    HookLineEdit();
    QComboBox::keyPressEvent(event);
}

void CCJFlatComboBox::OnEditUpdate(const QString& typed) {
    // Edits made while a completion or an editChange handler is running are ignored; the scope
    // guard lifts the block on every way out.
    if (m_completing || !lineEdit())
        return;
    m_completing = true;
    const auto done = qScopeGuard([this] { m_completing = false; });
    QLineEdit* edit = lineEdit();
    if (m_autoComplete)
        Complete(typed);
    // Sends the text now in the field, which may be longer than what was typed.
    emit editChange(edit->text());
}

void CCJFlatComboBox::Complete(const QString& typed) {
    QLineEdit* edit = lineEdit();
    const int n = typed.size();
    // Caret and selection are noted before setCurrentIndex replaces the text and moves them.
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int end = edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition();
    int found = -1;
    // Every item starts with an empty text, so without this test a cleared field would fill itself
    // with the first item.
    if (n > 0) {
        for (int i = 0; i < count(); ++i) {
            if (itemText(i).startsWith(typed, Qt::CaseInsensitive)) {
                found = i;
                break;
            }
        }
    }
    if (found < 0)
        return; // the typed text and the caret stay as they are
    {
        // Selecting the item is not a selection by the user; owners learn of the new text below.
        const QSignalBlocker blocker(this);
        setCurrentIndex(found);
    }
    const QString full = edit->text();
    // The caret stood before the end, so this was a change inside the text and the caret goes
    // back. Inserting the missing o in "Hlstein" gives n = 8 and end = 2: the caret stays at 2.
    if (end < n) {
        if (start == end)
            edit->setCursorPosition(start);
        else
            edit->setSelection(start, end - start);
    } else {
        // The negative length selects backwards. Typing "ho" with an item "Holstein" gives
        // setSelection(8, -6): "lstein" is selected, and the next character typed replaces it.
        edit->setSelection(full.size(), n - full.size()); // the completion selected, caret at n
    }
}
