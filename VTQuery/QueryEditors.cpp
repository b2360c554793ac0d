/*
 * Keeps typed text valid and passes accepted changes on as signals. A key press runs through
 * QLineEdit first and is judged by its result, while pasted or dropped text arrives through
 * textEdited; m_inKey tells the two routes apart, so a change is judged once. Both routes test
 * with IsAcceptable and restore the earlier text on refusal. The spin control turns button clicks
 * and arrow keys into one stepped signal.
 */
#include "VTQuery/QueryEditors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>

CVTComboBox::CVTComboBox(int kind, QWidget* parent) : QComboBox(parent), m_kind(kind) {
    setFocusPolicy(Qt::StrongFocus);
}

CVTStringEdit::CVTStringEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void CVTStringEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    selectAll();
    // Again after the mouse press that may follow, so a click into the cell selects everything too.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

CVTNumberEdit::CVTNumberEdit(bool allowPoint, QWidget* parent)
    : CVTStringEdit(parent), m_allowPoint(allowPoint) {
    // textEdited comes from user input and not from setText, so text put in by code never raises
    // numberEdited.
    connect(this, &QLineEdit::textEdited, this, &CVTNumberEdit::OnTextEdited);
    // Text the control puts in (and every accepted edit) is what a refused paste returns to.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (IsAcceptable(now, m_allowPoint))
            m_lastGood = now;
    });
}

// Passes unfinished input too, since the text is tested after each key: "", "-" and, with
// allowPoint, "." are accepted. "1-" fails because a sign must stand at index 0, and "1.2.3" fails
// at its second point.
bool CVTNumberEdit::IsAcceptable(const QString& text, bool allowPoint) {
    bool point = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= '0' && c <= '9')
            continue;
        if (i == 0 && (c == '+' || c == '-'))
            continue;
        if (allowPoint && c == '.' && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

void CVTNumberEdit::keyPressEvent(QKeyEvent* event) {
    // Remember the state before the key so a refused character can be undone exactly.
    const QString before = text();
    const int cursor = cursorPosition();
    const int selStart = selectionStart();
    const int selLength = selectedText().size();
    // The base class emits textEdited inside this call; the flag makes OnTextEdited leave that
    // change to the code below.
    m_inKey = true;
    QLineEdit::keyPressEvent(event);
    m_inKey = false;
    if (text() == before)
        return;
    if (!IsAcceptable(text(), m_allowPoint)) {
        QApplication::beep();
        setText(before);
        // selectionStart is -1 when nothing was selected; then the cursor alone is restored.
        if (selStart >= 0)
            setSelection(selStart, selLength);
        else
            setCursorPosition(cursor);
        return;
    }
    m_lastCursor = cursorPosition();
    emit numberEdited(text());
}

void CVTNumberEdit::OnTextEdited(const QString& edited) {
    if (m_inKey)
        return; // the key handler judges it
    // Pasted or dropped text.
    if (!IsAcceptable(edited, m_allowPoint)) {
        QApplication::beep();
        setText(m_lastGood);
        setCursorPosition(std::min(m_lastCursor, static_cast<int>(m_lastGood.size())));
        return;
    }
    m_lastCursor = cursorPosition();
    emit numberEdited(edited);
}

CVTSpinButtonCtrl::CVTSpinButtonCtrl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    // Holding the button repeats clicked, so stepped repeats as well.
    m_up->setAutoRepeat(true);
    // The buttons take no focus, which leaves the arrow keys with this widget's keyPressEvent.
    m_up->setFocusPolicy(Qt::NoFocus);
    m_up->setObjectName("spinUp");
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    m_down->setAutoRepeat(true);
    m_down->setFocusPolicy(Qt::NoFocus);
    m_down->setObjectName("spinDown");
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

void CVTSpinButtonCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up)
        emit stepped(1);
    else if (event->key() == Qt::Key_Down)
        emit stepped(-1);
    else
        QWidget::keyPressEvent(event);
}

void CVTSpinButtonCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 21 splits into 10 and 11.
    m_down->setGeometry(0, half, width(), height() - half);
}
