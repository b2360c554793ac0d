#pragma once
// A list whose items carry a check box, a text and a 64-bit value of the caller. A click on an
// item's check box column toggles it (and, in a list with several selected items, gives every
// selected item the clicked one's new state) without changing the selection.
#include <QListWidget>
#include <cstdint>
#include <string>

class CMyCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CMyCheckListBox(QWidget* parent = nullptr);

    // Adds an unchecked item with user data 0; returns its index (its sorted place when the list
    // sorts).
    int AddString(const std::string& text);
    bool GetCheck(int index) const;
    // Checked when state is 1.
    void SetCheck(int index, int state);
    uint64_t GetItemUserData(int index) const;
    void SetItemUserData(int index, uint64_t data);

signals:
    // The user toggled an item.
    void checkChanged(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool InCheckColumn(const QPoint& pos, QListWidgetItem** hit) const;
};
