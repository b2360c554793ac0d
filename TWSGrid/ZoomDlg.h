#pragma once
// A resizable dialog with a large multi-line edit for reading or writing a long cell text. Every
// zoom dialog opens where the user last left one in this process.
#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QToolButton;

class CZoomDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZoomDlg(QWidget* parent = nullptr);
    ~CZoomDlg() override;

    QString m_text;
    bool m_readOnly = false;

    // The rectangle the next dialog opens on; null until a dialog was closed.
    static QRect RememberedRect();

    int exec() override;
    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutControls();

    QPlainTextEdit* m_edit;
    QToolButton* m_ok;
    QToolButton* m_cancel;
    bool m_laidOut = false;
};
