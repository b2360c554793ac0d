#pragma once
// A tree whose items show a check box or, in radio mode, a radio button in front of their text.
// States: 0 checked, 1 unchecked, 2 partly checked, 3 no check box. A click on the box toggles
// checked and unchecked (a partly checked item and all below it become unchecked). In radio mode
// checking an item unchecks the item checked before it; clicking the checked item unchecks it.
// Clicks on the labels select only with passClicksThrough set; the expand button always works.
// Every press is also told to the owner (pressed), as the group dialog follows them.
#include <QIcon>
#include <QTreeWidget>

class CCheckedTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    enum CheckState { kChecked = 0, kUnchecked = 1, kPartlyChecked = 2, kNoCheckBox = 3 };

    explicit CCheckedTreeCtrl(QWidget* parent = nullptr);

    // Set before the first item is inserted.
    void SetPassClicksThrough(bool on) { m_passClicksThrough = on; }
    void SetRadioMode(bool on) { m_radioMode = on; }
    bool IsRadioMode() const { return m_radioMode; }

    // State 3 inserts an item without a box; 0 a checked one (it becomes the current radio item);
    // any other state an unchecked one. `parent` null: a top item; `after` null: last.
    QTreeWidgetItem* InsertCheckItem(const QString& text, int state, QTreeWidgetItem* parent = nullptr,
                                     QTreeWidgetItem* after = nullptr);
    int GetCheckState(const QTreeWidgetItem* item) const;
    // States 0 to 3; other values do nothing. In radio mode checking an item unchecks the current
    // radio item.
    void SetCheckState(QTreeWidgetItem* item, int state);
    QTreeWidgetItem* GetCurrentRadioItem() const { return m_currentRadio; }

    // Where the item's box is drawn, in viewport coordinates (empty without a box).
    QRect StateImageRect(QTreeWidgetItem* item);

signals:
    // A mouse press on the tree, in the coordinates of the tree's parent.
    void pressed(const QPoint& parentPos, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void BuildImages();
    void SetImage(QTreeWidgetItem* item, int state);
    void UncheckBranch(QTreeWidgetItem* item);

    bool m_passClicksThrough = false;
    bool m_radioMode = false;
    bool m_imagesReady = false;
    QIcon m_images[3]; // checked, unchecked, partly checked
    QTreeWidgetItem* m_currentRadio = nullptr;
};
