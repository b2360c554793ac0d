#pragma once
// Moves one animal, or a selection of animals, into the one group the user checks. Entering or
// leaving the Not in Herd part of the tree makes an animal inactive or active again; the dialog
// asks before either. The move is one transaction: every animal moves, or none does.
#include "windowkit/ui/BaseDialog.h"

#include <vector>

class CHerdDocument;
class CCheckedTreeCtrl;
class CHelpButton;
class QTreeWidgetItem;

class CGroupDialog : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 155 };
    // Several animals: every group is offered, those of Not in Herd too, none checked.
    CGroupDialog(CHerdDocument* document, const std::vector<int>& animalIDs, QWidget* parent = nullptr);
    // One animal: the active groups, the animal's present group checked.
    CGroupDialog(CHerdDocument* document, int animalID, QWidget* parent = nullptr);

    CCheckedTreeCtrl* GetTree() const { return m_tree; }

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    void Build();
    void AddGroupItem(int groupID, QTreeWidgetItem* parent, std::vector<int>& visited);
    void CollectChecked(QTreeWidgetItem* item, std::vector<int>& groups) const;
    bool MoveAnimals(int groupID);

    CHerdDocument* m_document;
    int m_animalID = -1;
    std::vector<int> m_animalIDs;
    bool m_showInactive;
    bool m_movingInactive = false;
    CCheckedTreeCtrl* m_tree = nullptr;
    CHelpButton* m_help = nullptr;
};
