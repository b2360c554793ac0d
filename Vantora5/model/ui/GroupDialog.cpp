/*
 * Moves one animal or several into a single group chosen from a tree of the herd's animal groups.
 * OnInitDialog builds the tree through AddGroupItem and notes in m_movingInactive whether an
 * animal is now out of the herd. accept finds the checked group and asks for confirmation where
 * the move changes an animal's standing in the herd. MoveAnimals then changes the memberships in
 * one transaction and drops the animals' cached group values. An m_animalID other than -1 means
 * that the dialog works on that one animal instead of the list.
 */
#include "model/ui/GroupDialog.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "platform/core/Text.h"
#include "windowkit/ui/CheckedTreeCtrl.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/WaitCursor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The animal's values that depend on its groups and its exit from the herd.
const char* const kGroupValues[] = {"Group",      "Simple Group Name", "Group Number",
                                    "Group ID",   "Premise ID",        "Culled",
                                    "In Herd",    "Date Left Herd",    "Reason Left Herd",
                                    "Cull Notes", "Reason Culled ID",  "Date Culled Internal"};

} // namespace

// For several animals the groups outside the herd are offered as well, and no group is checked
// beforehand.
CGroupDialog::CGroupDialog(CHerdDocument* document, const std::vector<int>& animalIDs, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_animalIDs(animalIDs), m_showInactive(true) {
    Build();
}

// For one animal its present group is checked, and the groups outside the herd are left out.
CGroupDialog::CGroupDialog(CHerdDocument* document, int animalID, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_animalID(animalID), m_showInactive(false) {
    Build();
}

void CGroupDialog::Build() {
    setWindowTitle("Group");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Check the group that you want this animal to belong to.", this);
    label->setObjectName("1524");
    label->setWordWrap(true);
    layout->addWidget(label);
    m_tree = new CCheckedTreeCtrl(this);
    m_tree->setObjectName("1121");
    // Radio mode lets one group be checked at a time; accept relies on a single target.
    m_tree->SetRadioMode(true);
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumHeight(260);
    layout->addWidget(m_tree);
    layout->addLayout(MakeButtonRow(m_help, "3"));
}

bool CGroupDialog::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("GroupDialog");
    CWaitCursor wait;
    m_tree->clear();
    // Shared by all top groups, so a group that is reached twice gets one item and a circle of
    // groups ends.
    std::vector<int> visited;
    for (const auto& group : m_document->GetGroups())
        if (group->ParentGroupID == -1)
            AddGroupItem(group->GroupID, nullptr, visited);
    m_tree->expandAll();
    if (m_animalID != -1) {
        // The Not in Herd groups are not offered for one animal, so whether it is inactive now is read
        // from its memberships: taking it out of Not in Herd is asked about as for several animals.
        const int notInHerd = m_document->GetNotInHerdGroupID();
        // Without a Not in Herd group there is nothing to look up and the flag stays as it is.
        if (notInHerd != -1) {
            std::vector<int> inactive;
            m_document->GetGroupMembers(notInHerd, inactive, true);
            m_movingInactive = Contains(inactive, m_animalID);
        }
    }
    return true;
}

// Adds a group and, by recursion, the groups below it. A group that is not found, is not for
// animals or was visited before ends its branch, so nothing below it is added from here.
void CGroupDialog::AddGroupItem(int groupID, QTreeWidgetItem* parent, std::vector<int>& visited) {
    const CGroupInfo* group = m_document->FindGroupInfo(groupID);
    if (!group || group->GroupTypeID != kGroupAnimals || Contains(visited, groupID))
        return;
    visited.push_back(groupID);
    // Returning here, before the children are read, drops the whole branch under an inactive group
    // when one animal is moved.
    const bool inactiveGroup = m_document->IsNotInHerdGroup(groupID);
    if (inactiveGroup && !m_showInactive)
        return;
    std::vector<int> children, members;
    m_document->GetChildGroupIDs(groupID, children, false);
    m_document->GetGroupMembers(groupID, members, false);
    int state = CCheckedTreeCtrl::kUnchecked;
    if (m_animalID != -1) {
        if (Contains(members, m_animalID))
            state = CCheckedTreeCtrl::kChecked;
    } else if (inactiveGroup) {
        // One inactive animal among several is enough to make accept ask before a move into an
        // active group.
        for (int id : m_animalIDs)
            if (Contains(members, id))
                m_movingInactive = true;
    }
    QTreeWidgetItem* item = m_tree->InsertCheckItem(QString::fromStdString(group->GroupName), state, parent);
    // CollectChecked reads the identifier back from here to know which group an item stands for.
    item->setData(0, Qt::UserRole, groupID);
    for (int child : children)
        AddGroupItem(child, item, visited);
}

// Gathers the identifiers of the checked items, the item itself before those below it.
void CGroupDialog::CollectChecked(QTreeWidgetItem* item, std::vector<int>& groups) const {
    if (m_tree->GetCheckState(item) == CCheckedTreeCtrl::kChecked)
        groups.push_back(item->data(0, Qt::UserRole).toInt());
    for (int i = 0; i < item->childCount(); ++i)
        CollectChecked(item->child(i), groups);
}

// All checks and questions come before MoveAnimals, so answering No changes nothing and leaves the
// dialog open.
void CGroupDialog::accept() {
    std::vector<int> checked;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        CollectChecked(m_tree->topLevelItem(i), checked);
    if (checked.empty()) {
        TranslatedMessageBox("You must select a group.");
        return;
    }
    if (checked.size() != 1)
        return;
    // The two questions below exclude each other: the first needs an active target, the second an
    // inactive one.
    const int target = checked.front();
    const bool targetInactive = m_document->IsNotInHerdGroup(target);
    if (m_movingInactive && !targetInactive &&
        TranslatedMessageBox(
            "You are moving one or more inactive animals into a group of active animals.  This "
            "will cause the animal(s) to be placed back into the active herd. Are you sure you "
            "want to do this?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    if (targetInactive &&
        TranslatedMessageBox(
            "You are moving active animals into a group reserved for inactive animals.  This "
            "will cause the animals to be considered inactive as of today. Are you sure you want "
            "to do this?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    if (!m_document->FindGroupInfo(target))
        return;
    // When the move fails the dialog stays open, so the user can try again or cancel.
    if (MoveAnimals(target))
        CBaseDialog::accept();
}

// Moves all the animals or none, and returns true only after the commit. It works in three steps:
// find every animal, take each out of its groups, then add each to the target.
bool CGroupDialog::MoveAnimals(int groupID) {
    CWaitCursor wait;
    const std::vector<int> ids = m_animalID != -1 ? std::vector<int>{m_animalID} : m_animalIDs;
    const platform::DateTime today = GetToday();
    // Every animal is found before the file is touched: no message box while the move's transaction
    // holds the file.
    std::vector<CAnimal*> touched;
    for (int id : ids) {
        // One identifier without an animal stops the whole move, before a transaction has been
        // opened.
        auto* animal = m_document->GetObjectList().FindByID<CAnimal>(id);
        if (!animal) {
            TranslatedMessageBox("Animal not found!");
            return false;
        }
        touched.push_back(animal);
    }
    bool moved = false;
    try {
        // Leaving the block without Commit, by a failed step or an exception, rolls back the
        // removals too, so no animal is left without a group.
        CVTTransactionGuard guard(*m_document->GetDatabase());
        bool failed = false;
        for (CAnimal* animal : touched) {
            // The old group has to be read before the memberships are removed. A text that is not
            // a number, such as the "xxx" of a property without a value, is logged as -1.
            const int from = platform::ParseInt(animal->GetPropertyValue("Group ID", today)).value_or(-1);
            LogGroupMove(animal, from, groupID, Translate("Moved by user"), today);
            if (!m_document->RemoveFromAllGroups(animal->GetID())) {
                failed = true;
                break;
            }
        }
        // Runs only if every removal succeeded, and stops at the first animal that cannot be
        // added.
        for (size_t i = 0; !failed && i < touched.size(); ++i)
            failed = !m_document->AddObjectToGroup(touched[i]->GetID(), groupID);
        if (!failed) {
            guard.Commit();
            moved = true;
        }
    } catch (CVTDBException& e) {
        // The guard was destroyed as the exception left the try block, so this message appears
        // when the transaction is already over.
        ReportDBException("Error moving animals to group", e);
    }
    // After a move, and after one that was rolled back, the animals' group values are read again
    // from the file.
    for (CAnimal* animal : touched)
        for (const char* name : kGroupValues)
            animal->InvalidatePropertyValue(name);
    // False covers both a step that reported failure and a database exception; only the exception
    // has shown a message here.
    return moved;
}
