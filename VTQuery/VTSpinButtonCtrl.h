#pragma once
// Two arrow buttons that step the count of a relative date; the count itself lives in the value.
#include <QWidget>

class QToolButton;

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
