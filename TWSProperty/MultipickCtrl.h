#pragma once
// The value field of a multi-choice row: a flat drop-down box showing the picked items; a click
// opens the picker.
#include <QWidget>
#include <memory>

class CMultipickDlg;

class CMultipickCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CMultipickCtrl(QWidget* parent = nullptr);
    ~CMultipickCtrl() override;

    void SetChoices(const QString& list);
    void SetValue(const QString& list);
    QString GetValue() const;

    // The picker, created on first need; nullptr only when it cannot be made.
    CMultipickDlg* EnsurePicker();
    CMultipickDlg* Picker() const { return m_picker.get(); }
    void ShowPicker();
    // The text the field shows in a width of `width` pixels: cut with "..." when too wide.
    static QString FitText(const QString& text, const QFontMetrics& metrics, int width);

    QSize sizeHint() const override;

signals:
    // The picker is about to open; the owner may refresh the choices first.
    void PickerOpening();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<CMultipickDlg> m_picker;
    bool m_buttonDown = false;
    bool m_hot = false;
};
