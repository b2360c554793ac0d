#pragma once
// The picker of a multi-choice field: the choices as a check list on the left, the picked items in
// their chosen order on the right, where they can be moved up and down, dragged and removed.
#include <QDialog>
#include <QRect>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class CMultipickCtrl;

class CMultipickDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMultipickDlg(CMultipickCtrl* owner);

    void SetChoices(const QString& list);
    void SetValue(const QString& list);
    QString GetValue() const;

    // Where the picker opens for a field at `field` (screen coordinates) on a work area, with
    // `count` choices of `itemHeight` pixels and window borders of the given sizes.
    static QRect PlacePicker(const QRect& field, const QRect& workArea, int count, int itemHeight,
                             int borderWidth, int borderHeight);

    QListWidget* CheckList() const { return m_checkList; }
    QListWidget* PickedList() const { return m_pickedList; }
    int ItemHeight() const;

    void OnMoveUp();
    void OnMoveDown();
    void OnRemove();

signals:
    void Refresh(); // the picked items changed

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void reject() override;

private:
    void SyncPicked();
    void UpdateButtons();
    QListWidgetItem* FindPicked(const QString& text) const;
    QListWidgetItem* FindChoice(const QString& text) const;

    CMultipickCtrl* m_owner;
    QPushButton* m_close;
    QToolButton* m_up;
    QToolButton* m_down;
    QToolButton* m_remove;
    QListWidget* m_pickedList;
    QListWidget* m_checkList;
    bool m_filling = false;
};
