/*
 * Builds the row that a billing dialog puts in its layout: a list that takes the spare width and a
 * column of buttons beside it. The pointers go back through controls, so the caller fills the list
 * and connects the buttons itself.
 */
#include "billing/ui/ItemList.h"

#include "windowkit/ui/VTListCtrl.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QHBoxLayout* MakeItemList(QWidget* owner, const char* listId, bool multiSelect, CItemList& controls) {
    auto* row = new QHBoxLayout;
    controls.list = new CVTListCtrl(owner);
    controls.list->setObjectName(listId);
    controls.list->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::SingleSelection);
    controls.list->setSelectionBehavior(QAbstractItemView::SelectRows);
    row->addWidget(controls.list, 1);
    auto* buttons = new QVBoxLayout;
    // Pairs each pointer slot of the caller's struct with its caption and object name; the order
    // here is the order down the column.
    const std::pair<QPushButton**, std::pair<const char*, const char*>> made[] = {
        {&controls.add, {"Add...", "1172"}},
        {&controls.edit, {"Edit...", "1176"}},
        {&controls.remove, {"Delete", "1173"}}};
    for (const auto& [button, texts] : made) {
        *button = new QPushButton(texts.first, owner);
        (*button)->setObjectName(texts.second);
        // Enter belongs to the dialog's OK.
        (*button)->setAutoDefault(false);
        buttons->addWidget(*button);
    }
    // Takes up the spare height, so the buttons stay together at the top.
    buttons->addStretch();
    row->addLayout(buttons);
    return row;
}
