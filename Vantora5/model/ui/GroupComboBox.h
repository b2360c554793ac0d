#pragma once
// A drop-down list of the groups of one category as an indented tree (two blanks per level in the
// list; the closed box shows the bare name), optionally headed by "(none)". The Not in Herd group
// and its subtree are never offered.
#include <QComboBox>

class CHerdDocument;
struct CGroupInfo;

class CGroupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CGroupComboBox(QWidget* parent = nullptr);

    // The category whose top groups are listed by the next FillGroups; -1 lists every category.
    void SetGroupType(int groupTypeID) { m_groupType = groupTypeID; }
    // Set before FillGroups: the list begins with "(none)".
    bool m_withNone = false;

    void FillGroups(CHerdDocument* document);
    // Adds a group and, depth first, the groups below it; null adds "(none)". The index of the item.
    int AddGroup(const CGroupInfo* group);
    // -1 when nothing or "(none)" is selected.
    int GetSelectedGroupID() const;
    // -1 selects "(none)"; an identifier that is not listed leaves nothing selected.
    void SelectGroup(int groupID);
    // An item as the open list shows it: "(none)", or the name behind two blanks per ancestor.
    QString GetItemDisplayText(int index) const;

private:
    int Depth(const CGroupInfo& group) const;
    int AddGroup(const CGroupInfo* group, std::vector<int>& visited);

    CHerdDocument* m_document = nullptr;
    int m_groupType = -1;
};
