/*
 * Keeps check state and caller data in the item's own data roles, so both travel with the item
 * when rows move. Mouse presses are sorted by position: those in the check column toggle here and
 * never reach the base class, which is what leaves the selection alone, while the rest go to
 * QListWidget. Callers hear of user toggles through checkChanged; SetCheck does not emit it.
 */
#include "windowkit/ui/MyCheckListBox.h"

#include <QMouseEvent>

namespace {
constexpr int kUserDataRole = Qt::UserRole;
}

CMyCheckListBox::CMyCheckListBox(QWidget* parent) : QListWidget(parent) {
    setWordWrap(true);
}

int CMyCheckListBox::AddString(const std::string& text) {
    auto* item = new QListWidgetItem(QString::fromStdString(text));
    // The list handles check clicks itself, so the item is not user-checkable.
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    // Storing a check state is what makes the view draw a box, even though the item is not
    // user-checkable.
    item->setData(Qt::CheckStateRole, Qt::Unchecked);
    item->setData(kUserDataRole, QVariant::fromValue<qulonglong>(0));
    addItem(item);
    return row(item);
}

bool CMyCheckListBox::GetCheck(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void CMyCheckListBox::SetCheck(int index, int state) {
    if (QListWidgetItem* it = item(index))
        it->setData(Qt::CheckStateRole, state == 1 ? Qt::Checked : Qt::Unchecked);
}

uint64_t CMyCheckListBox::GetItemUserData(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->data(kUserDataRole).toULongLong() : 0;
}

void CMyCheckListBox::SetItemUserData(int index, uint64_t data) {
    if (QListWidgetItem* it = item(index))
        it->setData(kUserDataRole, QVariant::fromValue<qulonglong>(data));
}

// The column is as wide as the row is high: in a 20-pixel row starting at x = 0, positions up to x
// = 20 count. The item is stored in hit even when the position lies beyond the column.
bool CMyCheckListBox::InCheckColumn(const QPoint& pos, QListWidgetItem** hit) const {
    QListWidgetItem* it = itemAt(pos);
    if (!it)
        return false;
    const QRect r = visualItemRect(it);
    *hit = it;
    return pos.x() <= r.left() + r.height();
}

void CMyCheckListBox::mousePressEvent(QMouseEvent* event) {
    QListWidgetItem* it = nullptr;
    if (event->button() != Qt::LeftButton || !InCheckColumn(event->position().toPoint(), &it)) {
        QListWidget::mousePressEvent(event);
        return;
    }
    const int index = row(it);
    const bool checked = !GetCheck(index);
    SetCheck(index, checked ? 1 : 0);
    if (selectionMode() == QAbstractItemView::MultiSelection ||
        selectionMode() == QAbstractItemView::ExtendedSelection) {
        // Clicking a checked item among three selected unchecks all three, whatever state the
        // others had; clicking an unselected item changes that one alone.
        if (it->isSelected())
            for (QListWidgetItem* s : selectedItems())
                SetCheck(row(s), checked ? 1 : 0);
    }
    // Emitted once, with the clicked row, even when other selected rows changed too.
    emit checkChanged(index);
}

void CMyCheckListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second click on the check box is a second toggle, not a double click.
    QListWidgetItem* it = nullptr;
    if (event->button() == Qt::LeftButton && InCheckColumn(event->position().toPoint(), &it)) {
        mousePressEvent(event);
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}
