#pragma once
// The herd explorer, the window every herd opens in: on the left the tree of the herd's groups, one
// tree per category; on the right the members of the selected group with the category's columns
// (for animals the properties the user chose). Its commands act on the selected group and rows;
// it prints the member list and the details of the selected animals, and in multi-user mode reloads
// the herd on every tree selection and every ten minutes.
#include "windowkit/ui/BaseView.h"

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>
#include <string>
#include <unordered_set>
#include <vector>

class CAnimal;
class CHerdWindowDocument;
class CVantoraDoc;
class CVTListCtrl;
class CVTStatic;
class CVantoraApp;
class QSplitter;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
struct CGroupInfo;
class CVantoraObject;

class CExplorerView : public CBaseView {
    Q_OBJECT
public:
    // Item data roles: a tree item's group, and whether a row carries the category's mark (an
    // animal not in the herd, an inactive semen record).
    static constexpr int kIdRole = Qt::UserRole;
    static constexpr int kMarkedRole = Qt::UserRole + 1;

    enum ListStyle { kLargeIcons, kSmallIcons, kListStyle, kDetails };

    explicit CExplorerView(QWidget* parent = nullptr);
    ~CExplorerView() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::View* sender, long hint) override;

    // --- The tree ---
    void RebuildTree();
    void InsertGroupItem(QTreeWidgetItem* parent, int groupID, const std::string& name, bool expand);
    // The selected tree item's group, or null when none is selected or the herd no longer has it.
    CGroupInfo* GetSelectedGroup() const;
    // Selects the group's tree item (its members are then listed); false when it has none.
    bool SelectGroup(int groupID);

    // --- The member list ---
    void LoadAnimalColumns();
    const std::vector<std::string>& GetAnimalColumnNames() const { return m_columnNames; }
    const std::vector<int>& GetAnimalColumnTypes() const { return m_columnTypes; }
    void UpdateContentsCaption();
    void AutoSizeColumns();
    void DeselectAllItems();
    // The identifiers of the selected rows, in list order.
    std::vector<int> GetSelectedIDs() const;
    int GetSelectionCount() const;
    int GetLastCategory() const { return m_lastCategory; }
    ListStyle GetListStyle() const { return m_listStyle; }
    void SetListStyle(ListStyle style);
    bool IsShowingChildren() const { return m_showChildren; }

    // --- Commands ---
    void OnOpenObject();
    // A merged list of the selected check lists in a new window.
    void OnMergeLists();
    void OnSelectAll();
    void OnInvertSelection();
    void OnPrintList();
    void OnPrintAnimalDetails();
    void OnShowChildren();
    // Writes the selected designs, with the designs they depend on, into a new or existing design
    // file.
    void OnExportDesigns();

    // --- Creating, copying, deleting, renaming and moving objects (ExplorerViewOperations.cpp) ---
    void OnNewObject();
    void OnCheckListWizard();
    void OnCopy();
    void OnPaste();
    void OnDeleteObjects();
    void OnRenameObject();
    void OnNewGroup();
    void OnDeleteGroup();
    void OnRenameGroup();
    // The end of a label edit: true when the new name was taken; a refusal tells the user why.
    bool EndGroupRename(int groupID, const std::string& text);
    bool EndObjectRename(int row, const std::string& text);
    // Moves the list's selected rows from the selected group to the target group, asking first when
    // animals enter or leave the herd with the move.
    void DropOnGroup(int targetGroupID);
    // A drag entering, moving over or dropped on the tree (viewport coordinates): members of this
    // explorer's list are accepted over groups of their category.
    bool HandleTreeDrop(QEvent* event);
    // The copied check list, chart or protocol design (-1 when none).
    int GetCopiedList() const { return m_copiedList; }
    int GetCopiedChart() const { return m_copiedChart; }
    int GetCopiedProtocol() const { return m_copiedProtocol; }
    // Selects the member list's row of the object; false when it is not listed.
    bool SelectRowOf(int id);

    // --- Multi-user reload ---
    // Closes the herd's other windows and reads the herd again, unless a dialog is open or a window
    // holds unsaved work: then the reload waits. True when the herd was reloaded.
    bool ReloadHerd();

    QTreeWidget* GetTree() const { return m_tree; }
    CVTListCtrl* GetList() const { return m_list; }
    CVTStatic* GetContentsLabel() const { return m_contentsLabel; }
    QSplitter* GetSplitter() const { return m_splitter; }
    QTimer* GetReloadTimer() const { return m_timer; }

    static int GetExplorerCount() { return s_explorerCount; }

    // The width that shows every category name whole, and the names of the groups shown open.
    int CategoriesWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CHerdWindowDocument* HerdWindows() const;
    CVantoraDoc* Herd() const;
    void RegisterCommands();
    void OnTimer();
    void ShowContextMenu(QWidget* source, const QPoint& position);
    void FillList(int category, bool rebuildColumns);
    // After a change to these animals only: their rows read again, a row added for an animal that
    // joined the group and taken out for one that left it, then one sort.
    void UpdateAnimalRows(const std::vector<int>& animalIDs);
    // The animal's picture, mark and cells in the row, as of today.
    void ShowAnimalInRow(int row, CAnimal& animal);
    void InsertCategoryColumns(int category);
    int AddRow(const std::string& text, int id, const QIcon& icon, const std::unordered_set<int>& restore,
               bool marked = false);
    QIcon CategoryIcon(int category, bool large) const;
    QIcon AnimalIcon(int breedIconIndex, bool notInHerd, bool large) const;
    QIcon SemenIcon(bool inactive, bool large) const;
    std::string AnimalCellText(CVantoraObject* object, size_t column) const;
    bool IsAnimalAction() const;
    void RegisterOperationCommands();
    void InstallLabelEditing();
    bool IsListViewOpen() const;
    void CloseViewsOfObject(int id);
    void AfterNewObject(int id);
    int TreeGroupAt(const QPoint& viewportPosition) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QSplitter* m_splitter = nullptr;
    CVTStatic* m_categoriesLabel = nullptr;
    CVTStatic* m_contentsLabel = nullptr;
    QTreeWidget* m_tree = nullptr;
    CVTListCtrl* m_list = nullptr;
    QTimer* m_timer = nullptr;

    QList<QIcon> m_categoryIcons;
    QList<QIcon> m_categoryIconsLarge;
    QList<QIcon> m_animalIcons;
    QList<QIcon> m_animalIconsLarge;
    QList<QIcon> m_semenIcons;
    QList<QIcon> m_semenIconsLarge;

    bool m_initialised = false;
    bool m_counted = false;
    int m_lastCategory = -1;
    int m_lastGroup = -1;
    bool m_showChildren = false;
    bool m_rebuilding = false;
    bool m_rebuildColumns = false;
    bool m_reloadPending = false;
    int m_groupToSelect = -1;
    QTreeWidgetItem* m_itemToSelect = nullptr;
    std::vector<std::string> m_columnNames;
    std::vector<int> m_columnTypes;
    ListStyle m_listStyle = kDetails;
    int m_copiedList = -1;
    int m_copiedChart = -1;
    int m_copiedProtocol = -1;
    // A refused object name that the restarted label edit shows again.
    QString m_retypeText;
    QSize m_frameSize;

    static int s_explorerCount;
};
