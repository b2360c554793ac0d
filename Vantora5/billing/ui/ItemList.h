#pragma once
// The list of a billing dialog with its "Add...", "Edit..." and "Delete" buttons beside it (ids
// 1172, 1176 and 1173): the periodic charges of a billing profile, the cost items of the cost
// profile. Whole rows are selected.
class CVTListCtrl;
class QHBoxLayout;
class QPushButton;
class QWidget;

struct CItemList {
    CVTListCtrl* list = nullptr;
    QPushButton* add = nullptr;
    QPushButton* edit = nullptr;
    QPushButton* remove = nullptr;
};

// Makes the list (objectName listId; several rows may be selected when asked) and its buttons as
// children of owner; the returned layout holds them.
QHBoxLayout* MakeItemList(QWidget* owner, const char* listId, bool multiSelect, CItemList& controls);
