/*
 * Fills a combo box with the herd's groups, parents before their children, and keeps two values
 * per item: the group identifier and the depth in the tree. FillGroups starts at the groups
 * without a parent, and AddGroup descends from each of them. The item text stays the bare name;
 * the delegate adds the blanks only while the open list is painted.
 */
#include "model/ui/GroupComboBox.h"

#include "database/Messages.h"
#include "model/GroupInfo.h"
#include "model/HerdDocument.h"

#include <QStyledItemDelegate>
#include <algorithm>
#include <unordered_set>

namespace {

// Qt::UserRole itself holds the group identifier, which addItem stores and findData and
// currentData look at.
constexpr int kDepthRole = Qt::UserRole + 1;

// The open list shows each group indented under its parent.
class GroupItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Changes the text only in the style option, so the model and the closed box keep the bare
    // name.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const int depth = index.data(kDepthRole).toInt();
        if (depth > 0)
            option->text = QString(depth * 2, ' ') + option->text;
    }
};

} // namespace

CGroupComboBox::CGroupComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new GroupItemDelegate(this));
}

// The "(none)" item is added before the document is tested, so it is there even with a null
// document. Qt makes the first item added to an empty box current, so call SelectGroup afterwards.
void CGroupComboBox::FillGroups(CHerdDocument* document) {
    m_document = document;
    clear();
    if (m_withNone)
        AddGroup(nullptr);
    if (!document)
        return;
    // Shared by all top groups, so a group is listed once in the whole fill.
    std::vector<int> visited;
    for (const auto& group : document->GetGroups())
        if (group->ParentGroupID == -1 && (m_groupType == -1 || group->GroupTypeID == m_groupType))
            AddGroup(group.get(), visited);
}

// Starts with an empty visited list, so groups listed by an earlier call are added again.
int CGroupComboBox::AddGroup(const CGroupInfo* group) {
    std::vector<int> visited;
    return AddGroup(group, visited);
}

int CGroupComboBox::AddGroup(const CGroupInfo* group, std::vector<int>& visited) {
    if (!group) {
        addItem(QString::fromStdString(Translate("(none)")), -1);
        setItemData(count() - 1, 0, kDepthRole);
        return count() - 1;
    }
    // A damaged file may link groups in a circle: each group is listed once.
    if (std::find(visited.begin(), visited.end(), group->GroupID) != visited.end())
        return -1;
    visited.push_back(group->GroupID);
    addItem(QString::fromStdString(group->GroupName), group->GroupID);
    // Taken before the recursion, since the children added below raise count().
    const int index = count() - 1;
    setItemData(index, Depth(*group), kDepthRole);
    if (m_document) {
        const int notInHerd = m_document->GetNotInHerdGroupID();
        for (const auto& child : m_document->GetGroups())
            if (child->ParentGroupID == group->GroupID && child->GroupID != notInHerd &&
                child->GroupID != group->GroupID)
                AddGroup(child.get(), visited);
    }
    return index;
}

// Counts the ancestors by following the parent identifiers. Group 7 under 4 under 1 gives 2, which
// is shown as four blanks. The walk ends at -1, at a parent that is not found, or at a group
// already seen, so a circle cannot hold it forever.
int CGroupComboBox::Depth(const CGroupInfo& group) const {
    int depth = 0;
    std::unordered_set<int> seen{group.GroupID};
    for (int parent = group.ParentGroupID; parent != -1 && m_document;) {
        const CGroupInfo* g = m_document->FindGroupInfo(parent);
        if (!g || !seen.insert(g->GroupID).second)
            break;
        ++depth;
        parent = g->ParentGroupID;
    }
    return depth;
}

int CGroupComboBox::GetSelectedGroupID() const {
    return currentIndex() < 0 ? -1 : currentData().toInt();
}

void CGroupComboBox::SelectGroup(int groupID) {
    setCurrentIndex(findData(groupID));
}

// Has to use the same indent as the delegate to match the open list.
QString CGroupComboBox::GetItemDisplayText(int index) const {
    const int depth = itemData(index, kDepthRole).toInt();
    return QString(depth * 2, ' ') + itemText(index);
}
