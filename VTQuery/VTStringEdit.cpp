#include "VTQuery/VTStringEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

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
    connect(this, &QLineEdit::textEdited, this, &CVTNumberEdit::OnTextEdited);
    // Text the control puts in (and every accepted edit) is what a refused paste returns to.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (IsAcceptable(now, m_allowPoint))
            m_lastGood = now;
    });
}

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
    m_inKey = true;
    QLineEdit::keyPressEvent(event);
    m_inKey = false;
    if (text() == before)
        return;
    if (!IsAcceptable(text(), m_allowPoint)) {
        QApplication::beep();
        setText(before);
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
