#include "VTQuery/VTStringEdit.h"

#include <QTimer>

CVTStringEdit::CVTStringEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void CVTStringEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    selectAll();
    // Again after the mouse press that may follow, so a click into the cell selects everything too.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}
