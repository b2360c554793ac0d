#pragma once
// The edits of the criteria table's value cell: free text, whole numbers and decimals.
#include <QLineEdit>

class CVTStringEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CVTStringEdit(QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A number edit takes every key and every paste, as the program's other number fields do: the
// criterion reads the text, and text that is no number stays shown for the host to refuse, rather
// than a key being dropped unseen ("18O" meant for 180 would leave 18).
class CVTNumberEdit : public CVTStringEdit {
    Q_OBJECT
public:
    explicit CVTNumberEdit(QWidget* parent);

signals:
    // Every change the user made, typed or pasted.
    void numberEdited(const QString& text);
};

class CVTIntEdit : public CVTNumberEdit {
    Q_OBJECT
public:
    explicit CVTIntEdit(QWidget* parent) : CVTNumberEdit(parent) { setText("0"); }
};

class CVTFloatEdit : public CVTNumberEdit {
    Q_OBJECT
public:
    explicit CVTFloatEdit(QWidget* parent) : CVTNumberEdit(parent) { setText("0.0"); }
};
