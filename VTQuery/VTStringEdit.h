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

// A number edit refuses, with a beep, any change that leaves more than digits with one leading sign
// (and, for decimals, one point); the text and selection stay as they were.
class CVTNumberEdit : public CVTStringEdit {
    Q_OBJECT
public:
    CVTNumberEdit(bool allowPoint, QWidget* parent);
    static bool IsAcceptable(const QString& text, bool allowPoint);

signals:
    // A change that passed the check.
    void numberEdited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnTextEdited(const QString& text);

    bool m_allowPoint;
    QString m_lastGood;
    int m_lastCursor = 0;
    bool m_inKey = false;
};

class CVTIntEdit : public CVTNumberEdit {
    Q_OBJECT
public:
    explicit CVTIntEdit(QWidget* parent) : CVTNumberEdit(false, parent) { setText("0"); }
};

class CVTFloatEdit : public CVTNumberEdit {
    Q_OBJECT
public:
    explicit CVTFloatEdit(QWidget* parent) : CVTNumberEdit(true, parent) { setText("0.0"); }
};
