#pragma once
// The in-place editors of the criteria table. Each knows its kind; the control connects to their
// signals.
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

class QToolButton;

class CVTComboBox : public QComboBox {
    Q_OBJECT
public:
    CVTComboBox(int kind, QWidget* parent);
    int Kind() const { return m_kind; }

private:
    int m_kind;
};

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

// Two arrow buttons that step the count of a relative date; the count itself lives in the value.
class CVTSpinButtonCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CVTSpinButtonCtrl(QWidget* parent);
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    void stepped(int step);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};
