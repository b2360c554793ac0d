#pragma once
// The edit of the criteria table's value cell, for free text, whole numbers and decimals alike. A
// number edit takes every key and every paste, as the program's other number fields do: the
// criterion reads the text, and text that is no number stays shown for the host to refuse, rather
// than a key being dropped unseen ("18O" meant for 180 would leave 18).
#include <QLineEdit>

class CVTStringEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CVTStringEdit(QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
};
