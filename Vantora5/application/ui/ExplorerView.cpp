/*
 * Shows a herd as a tree of groups beside a list of the selected group's members, and runs the
 * commands on them. A change of tree selection goes to OnUpdate, which may reload the herd in
 * multi-user mode and then calls FillList or, for a few changed animals, UpdateAnimalRows. Both
 * find their group through the tree's current item, so the tree has to exist first. m_rebuilding
 * holds back updates while the tree is remade; m_lastCategory and m_lastGroup record what the list
 * shows and decide whether columns, sorting and selection are kept.
 */
#include "application/ui/ExplorerView.h"

#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "billing/BillingProfile.h"
#include "billing/Customer.h"
#include "billing/ui/BillingProfileDlg.h"
#include "billing/ui/CustomerDlg.h"
#include "billing/ui/ReturnHeifersToCustomerDlg.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/OperatorRS.h"
#include "events/ProtocolType.h"
#include "events/ui/AddEditEventDlg.h"
#include "events/ui/EventTypeEditDlg.h"
#include "export/ObjectImportExport.h"
#include "export/ui/ExportDlg.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/HerdReadPass.h"
#include "model/Semen.h"
#include "model/ui/SemenInventoryDlg.h"
#include "platform/core/FileException.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandRouter.h"
#include "reports/HtmlText.h"
#include "reports/Query.h"
#include "reports/Report2.h"
#include "reports/StandardChart.h"
#include "reports/VTWebPage.h"
#include "setup/ui/OperatorDlg.h"
#include "setup/ui/PremiseIDDlg.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/ImageLists.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/WaitCursor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

// Counts the explorers that have finished OnInitialUpdate and still exist. The first restores the
// remembered frame size and divider, and the last to go writes them back.
int CExplorerView::s_explorerCount = 0;

namespace {

// Ten minutes between timed reloads, which OnTimer carries out in multi-user mode alone.
constexpr int kReloadMilliseconds = 600000;
// A reload that had to wait for a dialog or unsaved work is tried again after this long.
constexpr int kReloadRetryMilliseconds = 15000;

// Animal strip: breed pictures 0 to 16, 17 cattle, 18 the not-in-herd overlay, 19 goats.
constexpr int kAnimalImages = 20;
constexpr int kCattleImage = 17;
constexpr int kNotInHerdImage = 18;
constexpr int kGoatImage = 19;
// Pictures 0 to 16 make 17, so this is the first index that is no breed picture; AnimalIcon tests
// against it.
constexpr int kBreedImages = 17;

// The order of the top-level groups in the tree. It differs from the numeric order of the
// categories, by which UpdateContentsCaption picks its texts. A category left out here gets no
// top-level item from RebuildTree.
const int kCategoryOrder[] = {kGroupAnimals,         kGroupSemen,    kGroupCheckLists, kGroupProtocols,
                              kGroupReports,         kGroupCharts,   kGroupEventTypes, kGroupTechnicians,
                              kGroupBillingProfiles, kGroupCustomers};

// Draws on a pixmap of its own, so the icon in the strip stays as it was. The painter is ended
// before the icon is built, because a pixmap should not be copied while it is being painted on.
QIcon WithOverlay(const QIcon& base, const QIcon& overlay, int size) {
    QPixmap pixmap = base.pixmap(size, size);
    QPainter painter(&pixmap);
    painter.drawPixmap(0, 0, overlay.pixmap(size, size));
    painter.end();
    return QIcon(pixmap);
}

// The row's identifier.
int RowID(const CVTListCtrl* list, int row) {
    // AddRow stores the identifier as an unsigned value, and the cast to int brings negative ones
    // back: -1 is stored as 4294967295 and read as -1.
    return static_cast<int>(list->GetItemData(row));
}

} // namespace

// Makes the widgets, the connections and the pictures. Tree and list are filled later by
// OnInitialUpdate, which also starts the timer set up here.
CExplorerView::CExplorerView(QWidget* parent) : CBaseView(173, parent) {
    setObjectName("ExplorerView");
    m_helpTopic = "HerdExplorer";
    m_helpTitle = Translate("Herd Explorer");
    // Each new explorer reads this from the profile, but it is written back only when the last one
    // closes.
    m_showChildren = platform::Profile::GetInt("Explorer", "ShowRecursive", 0) != 0;

    m_splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(m_splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_categoriesLabel = new CVTStatic("Categories", left);
    m_categoriesLabel->setObjectName("1002");
    m_categoriesLabel->setAlignment(Qt::AlignCenter);
    m_tree = new QTreeWidget(left);
    m_tree->setObjectName("1000");
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    // Qt sends customContextMenuRequested under this policy only, and ShowContextMenu depends on
    // that signal; the list needs the same setting.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    leftLayout->addWidget(m_categoriesLabel);
    leftLayout->addWidget(m_tree);

    auto* right = new QWidget(m_splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_contentsLabel = new CVTStatic("Contents", right);
    m_contentsLabel->setObjectName("1450");
    m_contentsLabel->setAlignment(Qt::AlignCenter);
    m_list = new CVTListCtrl(right);
    m_list->setObjectName("1001");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    rightLayout->addWidget(m_contentsLabel);
    rightLayout->addWidget(m_list);
    // The categories keep their width as the window is sized; the contents take the change.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    // The contents label shows herd-dependent counts, never a translated fixed text.
    ExcludeFromTranslation("1450");

    m_timer = new QTimer(this);
    m_timer->setInterval(kReloadMilliseconds);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(); });

    // A selection made by the user reaches OnUpdate with hint 4, which asks for a reload in
    // multi-user mode before the list is filled. During a rebuild the signal is ignored, or
    // passing changes of the current item would start fills of their own.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem*, QTreeWidgetItem*) {
        if (!m_rebuilding)
            OnUpdate(this, 4);
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        // A double click first asks for the state of the Open command, so it opens nothing that
        // the menu would refuse, such as a report while no report window is available.
        platform::CommandUpdate update;
        update.id = 32842;
        if (UpdateCommand(update) && update.enabled)
            OnOpenObject();
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ShowContextMenu(m_tree, p); });
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ShowContextMenu(m_list, p); });

    m_categoryIcons = LoadImageList("explorer-categories.svg", 16, 16, 11);
    m_categoryIconsLarge = LoadImageList("explorer-categories.svg", 32, 32, 11);
    m_animalIcons = LoadImageList("explorer-animals.svg", 16, 16, kAnimalImages);
    m_animalIconsLarge = LoadImageList("explorer-animals.svg", 32, 32, kAnimalImages);
    m_semenIcons = LoadImageList("explorer-semen.svg", 16, 16, 3);
    m_semenIconsLarge = LoadImageList("explorer-semen.svg", 32, 32, 3);

    RegisterCommands();
    RegisterOperationCommands();
    InstallLabelEditing();
}

CExplorerView::~CExplorerView() {
    // Lowered before the test below, so that the last explorer sees zero. A view destroyed before
    // OnInitialUpdate finished was not counted and writes no settings.
    if (m_counted)
        --s_explorerCount;
    if (!m_initialised)
        return;
    if (s_explorerCount == 0) {
        if (m_frameSize.isValid()) {
            platform::Profile::WriteInt("Startup", "ExplorerWidth", m_frameSize.width());
            platform::Profile::WriteInt("Startup", "ExplorerHeight", m_frameSize.height());
        }
        platform::Profile::WriteInt("Explorer", "ShowRecursive", m_showChildren ? 1 : 0);
        // The first size is the width of the categories pane, the value OnInitialUpdate reads back
        // as the divider.
        const QList<int> sizes = m_splitter->sizes();
        if (!sizes.isEmpty())
            platform::Profile::WriteInt("Startup", "Divider", sizes.front());
    }
    // Each closing explorer writes this, not just the last, so the next one opened starts with the
    // group of the one closed most recently. The tree is a child widget and still exists while
    // this body runs.
    if (QTreeWidgetItem* item = m_tree->currentItem())
        platform::Profile::WriteInt("Startup", "LastGroupID", item->data(0, kIdRole).toInt());
}

CHerdWindowDocument* CExplorerView::HerdWindows() const {
    // Null when the view has no document or one of another type, so callers have to test the
    // result.
    return dynamic_cast<CHerdWindowDocument*>(GetDocument());
}

CVantoraDoc* CExplorerView::Herd() const {
    // The herd belongs to the window document; the pointer is null when HerdWindows() is null and
    // must not outlive that document.
    CHerdWindowDocument* windows = HerdWindows();
    return windows ? &windows->GetHerd() : nullptr;
}

// --- Initial update and hints ---

void CExplorerView::OnInitialUpdate() {
    // Has to come before RebuildTree: selecting the remembered group there fills the list at once,
    // and the animal columns are made from the names loaded here.
    LoadAnimalColumns();
    CBaseView::OnInitialUpdate();
    m_categoriesLabel->setText(QString::fromStdString(Translate("Categories")));
    m_tree->setIconSize(QSize(16, 16));
    QFont treeFont = m_tree->font();
    if (treeFont.pointSizeF() > 0)
        treeFont.setPointSizeF(treeFont.pointSizeF() * 1.25);
    m_tree->setFont(treeFont);

    CVantoraDoc* herd = Herd();
    // Set before the tree is built, because InsertGroupItem compares each group with it. If the
    // remembered group is gone, no item matches and RebuildTree selects nothing.
    m_groupToSelect =
        platform::Profile::GetInt("Startup", "LastGroupID", herd ? herd->GetAnimalsGroupID() : -1);
    RebuildTree();

    if (CHerdWindowDocument* windows = HerdWindows())
        if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
            frame->SetFrameTitle(
                FormatTranslated("Herd Explorer - %s", windows->GetHerd().GetHerdFileTitle().c_str()));

    QMdiSubWindow* frame = GetParentFrame();
    // The count is raised at the end of this method, so it is zero here for an explorer opened
    // while no other is counted. Further explorers and maximised frames keep the geometry they
    // were given.
    if (s_explorerCount == 0 && frame && !frame->isMaximized() && frame->mdiArea()) {
        const QSize client = frame->mdiArea()->viewport()->size();
        const int width = platform::Profile::GetInt("Startup", "ExplorerWidth", client.width() * 75 / 100);
        const int height = platform::Profile::GetInt("Startup", "ExplorerHeight", client.height() * 75 / 100);
        // At first the categories show their names whole.
        const int divider = platform::Profile::GetInt(
            "Startup", "Divider", std::min(std::max(width * 35 / 100, CategoriesWidth()), width / 2));
        // With a width of 1000 and no remembered divider, a categories width of 400 beats the 35
        // percent, 350, and stays under half the width, 500, so the divider is 400. A width or
        // height of 20 or less leaves the frame as it is.
        if (width > 20 && height > 20) {
            if (auto* child = dynamic_cast<CChildFrame*>(frame))
                child->SetInitialGeometry(QRect(0, 0, width, height));
            else
                frame->setGeometry(0, 0, width, height);
            // The divider is a place in pixels within the frame as it was placed: a frame kept
            // inside a smaller workspace is narrower than the width remembered.
            const int placed = frame->width();
            // Both panes must keep more than 20 pixels. In a frame placed 800 wide, a divider of
            // 700 leaves 100 for the list, while one of 790 is dropped and the splitter keeps its
            // own division.
            if (divider > 20 && divider < placed - 20)
                m_splitter->setSizes({divider, placed - divider});
        }
    }
    // From here on the destructor counts this explorer out and saves its settings.
    m_initialised = true;
    ++s_explorerCount;
    m_counted = true;
    m_timer->start();
}

int CExplorerView::CategoriesWidth() const {
    // The widest name shown (the categories and the groups of those open), with its indentation,
    // picture and branch, the frame and a scroll bar.
    const QFontMetrics metrics(m_tree->font());
    int widest = 0;
    // A std::function, because the lambda calls itself through the reference it captures. The
    // children of a closed item are passed over. A group at depth 1 with an indentation of 20 and
    // a name 100 wide counts as 120.
    std::function<void(QTreeWidgetItem*, int)> measure = [&](QTreeWidgetItem* item, int depth) {
        widest = std::max(widest, depth * m_tree->indentation() + metrics.horizontalAdvance(item->text(0)));
        if (item->isExpanded())
            for (int i = 0; i < item->childCount(); ++i)
                measure(item->child(i), depth + 1);
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        measure(m_tree->topLevelItem(i), 0);
    return widest + m_tree->iconSize().width() + 2 * m_tree->indentation() + 2 * m_tree->frameWidth() +
           m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_tree) + 12;
}

void CExplorerView::resizeEvent(QResizeEvent* event) {
    CBaseView::resizeEvent(event);
    // Kept for the destructor, which writes it as the size for the next explorer if it is valid.
    if (QMdiSubWindow* frame = GetParentFrame())
        m_frameSize = frame->size();
}

// The hint is a set of bits: 1 rebuilds the tree, 2 reads the animal columns again, 4 reloads the
// herd in multi-user mode. Each step prepares what the next one reads, and the list comes last. A
// hint of 0 goes straight to the list.
void CExplorerView::OnUpdate(platform::View*, long hint) {
    // RebuildTree changes the current item while the flag is set; returning here keeps those
    // changes from starting a fill or another reload.
    if (m_rebuilding)
        return;
    CVantoraDoc* herd = Herd();
    if (!herd)
        return;
    // Goes first because it replaces the groups and objects that the steps below look up. The
    // result is not tested: when the reload has to wait, the list is filled from the objects
    // already loaded.
    if ((hint & 4) && HerdWindows()->IsMultiUserMode())
        ReloadHerd();
    if (hint & 1) {
        // Read before RebuildTree deletes the items, so that the same group can be found and
        // selected again.
        if (QTreeWidgetItem* item = m_tree->currentItem())
            m_groupToSelect = item->data(0, kIdRole).toInt();
        // The selection the rebuild restores is no new choice of the user: no reload, one fill.
        m_rebuilding = true;
        RebuildTree();
        m_rebuilding = false;
    }
    if (hint & 2) {
        LoadAnimalColumns();
        // Stays set until an animal group is filled. If reports are shown now, the new columns
        // appear when an animal group is next selected.
        m_rebuildColumns = true;
    }
    // Looked up after the reload and the rebuild, since a group pointer taken earlier could point
    // to a replaced record.
    CGroupInfo* group = GetSelectedGroup();
    if (!group)
        return;
    const int category = group->GroupTypeID;
    // A group outside the member categories leaves the list as it is.
    if (category < kGroupAnimals || category > kGroupProtocols)
        return;
    // The short way needs the hint to be exactly kHintAnimals, the list to show this very group
    // and the columns to be current. A further bit, such as the one for a new tree, leads to a
    // full fill, because the rows in the list may then no longer fit.
    if (hint == kHintAnimals && category == kGroupAnimals && m_lastCategory == kGroupAnimals &&
        group->GroupID == m_lastGroup && !m_rebuildColumns) {
        UpdateAnimalRows(herd->GetChangedAnimals());
        return;
    }
    FillList(category, category == kGroupAnimals && m_rebuildColumns);
    if (category == kGroupAnimals)
        m_rebuildColumns = false;
}

// --- The tree ---

void CExplorerView::RebuildTree() {
    // The former value is put back, not false, so a caller that set the flag itself still holds
    // updates back during the selection at the end.
    const bool wasRebuilding = m_rebuilding;
    m_rebuilding = true;
    m_tree->clear();
    // clear() has deleted the items, so the old pointer must go. InsertGroupItem sets it again
    // when it meets the group in m_groupToSelect.
    m_itemToSelect = nullptr;
    if (CVantoraDoc* herd = Herd()) {
        // Starts with the groups that have no parent, category by category; the groups below them
        // come from the recursion in InsertGroupItem.
        for (int category : kCategoryOrder)
            for (const auto& group : herd->GetGroups())
                if (group->GroupTypeID == category && group->ParentGroupID == -1)
                    InsertGroupItem(nullptr, group->GroupID, group->GroupName, true);
    }
    m_rebuilding = wasRebuilding;
    // Done after the flag is restored, so in OnInitialUpdate the selection fills the list through
    // the signal. Under OnUpdate or ReloadHerd the flag is still set, and the list is filled later
    // by OnUpdate.
    if (m_itemToSelect) {
        // Selecting the item lists its members.
        m_tree->setCurrentItem(m_itemToSelect);
        // In multi-user mode the selection can reload the herd and rebuild the tree, which puts a
        // new item in this member. A local copy taken before the selection would then point to a
        // deleted item.
        m_tree->scrollToItem(m_itemToSelect);
    }
}

void CExplorerView::InsertGroupItem(QTreeWidgetItem* parent, int groupID, const std::string& name,
                                    bool expand) {
    CVantoraDoc* herd = Herd();
    // Holds the groups above the new item, not all groups seen so far. In a loop of 5 and 7, the
    // chain 5, 7, 5 stops at the second 5, because 5 already stands above it.
    std::unordered_set<int> path;
    for (QTreeWidgetItem* p = parent; p; p = p->parent())
        path.insert(p->data(0, kIdRole).toInt());
    // A herd file whose group links form a loop shows each group of the loop once.
    if (path.count(groupID))
        return;
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, QString::fromStdString(name));
    item->setData(0, kIdRole, groupID);
    if (groupID == m_groupToSelect)
        m_itemToSelect = item;
    if (CGroupInfo* group = herd ? herd->FindGroupInfo(groupID) : nullptr) {
        item->setIcon(0, CategoryIcon(group->GroupTypeID, false));
        // A click on the label of the selected group renames it, unless the program needs the group.
        if (group->CanDelete)
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (group->ParentGroupID == -1) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
        }
        // A child identifier without a group record is left out, together with what lies below it.
        // The children are added closed.
        std::vector<int> children;
        herd->GetChildGroupIDs(groupID, children, false);
        for (int child : children)
            if (CGroupInfo* info = herd->FindGroupInfo(child))
                InsertGroupItem(item, child, info->GroupName, false);
    }
    if (expand)
        item->setExpanded(true);
}

CGroupInfo* CExplorerView::GetSelectedGroup() const {
    // The record is looked up by its identifier on each call, so no pointer to it is kept across a
    // reload. Null when nothing is selected, when there is no herd, or when the group no longer
    // exists.
    QTreeWidgetItem* item = m_tree->currentItem();
    CVantoraDoc* herd = Herd();
    return item && herd ? herd->FindGroupInfo(item->data(0, kIdRole).toInt()) : nullptr;
}

bool CExplorerView::SelectGroup(int groupID) {
    // Visits nested items too. Making another item current takes the same path as a click, so the
    // list is filled before this returns; if the item is current already, Qt sends no signal and
    // the list stays as it is.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, kIdRole).toInt() == groupID) {
            m_tree->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

// --- The member list ---

void CExplorerView::LoadAnimalColumns() {
    // The two vectors run in parallel, a type for each name, and the same index is the column in
    // the list. They are emptied and filled together.
    m_columnNames.clear();
    m_columnTypes.clear();
    CVantoraDoc* herd = Herd();
    const bool byNumber = herd && herd->GetHerdSettings().UseAnimalNumbers;
    // The first column follows the herd's setting for animal numbers, but only while the profile
    // has no column list of its own.
    const std::string defaultColumns =
        std::string(byNumber ? "Number" : "Barn Name") + "|Repro Status|Fresh Date|Due Date";
    const std::string spec = platform::Profile::GetString("Explorer", "Animal Properties", defaultColumns);
    // An animal with no document behind it, made just to ask for the type that belongs to each
    // property name.
    const CAnimal scratch(-1, nullptr);
    size_t start = 0;
    while (start < spec.size()) {
        // "Number|Repro Status|Fresh Date|Due Date" gives four columns. A bar at the very end adds
        // no empty column, since start then equals the length and the loop stops.
        const size_t bar = spec.find('|', start);
        std::string name = spec.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        start = bar == std::string::npos ? spec.size() : bar + 1;
        // Both names lead to the same property and heading, so a profile that holds the first one
        // is shown under the second.
        if (platform::EqualsNoCase(name, "Last Calving Date"))
            name = "Fresh Date";
        m_columnTypes.push_back(static_cast<short>(scratch.GetPropertyTypeByName(name)));
        m_columnNames.push_back(std::move(name));
    }
}

QIcon CExplorerView::CategoryIcon(int category, bool large) const {
    const QList<QIcon>& icons = large ? m_categoryIconsLarge : m_categoryIcons;
    // A category beyond the strip gives an empty icon instead of an access out of range.
    return category >= 0 && category < icons.size() ? icons[category] : QIcon();
}

QIcon CExplorerView::AnimalIcon(int breedIconIndex, bool notInHerd, bool large) const {
    const QList<QIcon>& icons = large ? m_animalIconsLarge : m_animalIcons;
    // Each index used below is less than kAnimalImages, so this one test covers the breed, species
    // and overlay pictures.
    if (icons.size() < kAnimalImages)
        return {};
    CVantoraDoc* herd = Herd();
    const int species = herd && herd->GetSpeciesID() == 2 ? kGoatImage : kCattleImage;
    // Breed pictures 1 to 16 are taken as they are. Index 0, which ShowAnimalInRow passes for an
    // unknown breed, and anything from 17 up fall back to the species, so a 17 shows a goat in a
    // goat herd.
    const int index = breedIconIndex >= 1 && breedIconIndex < kBreedImages ? breedIconIndex : species;
    return notInHerd ? WithOverlay(icons[index], icons[kNotInHerdImage], large ? 32 : 16) : icons[index];
}

QIcon CExplorerView::SemenIcon(bool inactive, bool large) const {
    const QList<QIcon>& icons = large ? m_semenIconsLarge : m_semenIcons;
    if (icons.size() < 3)
        return {};
    // Picture 1 is the base and picture 2 the overlay for an inactive entry, hence the test for
    // three pictures.
    return inactive ? WithOverlay(icons[1], icons[2], large ? 32 : 16) : icons[1];
}

void CExplorerView::InsertCategoryColumns(int category) {
    struct Column {
        const char* heading;
        int type;
    };
    std::vector<Column> columns;
    switch (category) {
    case kGroupAnimals: {
        // The columns share the visible width evenly: 800 pixels and four columns give 200 each.
        // The test for an empty list avoids a division by zero.
        const int width =
            m_columnNames.empty() ? -1 : m_list->viewport()->width() / static_cast<int>(m_columnNames.size());
        // Just the heading is translated. m_columnNames keeps the untranslated name, by which
        // AnimalCellText asks for the value.
        for (size_t i = 0; i < m_columnNames.size(); ++i)
            m_list->InsertColumn(static_cast<int>(i), Translate(m_columnNames[i]), m_columnTypes[i], width);
        return;
    }
    case kGroupCheckLists:
        columns = {{"Description", 1}};
        break;
    case kGroupTechnicians:
        columns = {{"Technician Name", 1}, {"Notes", 1}};
        break;
    case kGroupEventTypes:
        columns = {{"Event Type", 1}};
        break;
    case kGroupReports:
        columns = {{"Report Name", 1}};
        break;
    case kGroupSemen:
        columns = {{"Barn Name/Number", 1}, {"Registered Name", 1}, {"Breed", 1}, {"Straws Available", 0}};
        break;
    case kGroupBillingProfiles:
        columns = {{"Profile Name", 1}};
        break;
    case kGroupCustomers:
        columns = {{"Customer Name", 1}};
        break;
    case kGroupCharts:
        columns = {{"Chart Name", 1}};
        break;
    case kGroupProtocols:
        columns = {{"Description", 1}};
        break;
    default:
        return;
    }
    for (size_t i = 0; i < columns.size(); ++i)
        m_list->InsertColumn(static_cast<int>(i), Translate(columns[i].heading), columns[i].type);
    // Column 3 holds the number of straws; its heading is set to the right to match the cells
    // written by FillList.
    if (category == kGroupSemen)
        m_list->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
}

// Adds the row at the end, so rows already there keep their numbers, which UpdateAnimalRows relies
// on. Sorting is left to the caller. A row whose identifier is in restore is selected again, and
// marked is stored with the row under kMarkedRole.
int CExplorerView::AddRow(const std::string& text, int id, const QIcon& icon,
                          const std::unordered_set<int>& restore, bool marked) {
    const int row = m_list->InsertItem(m_list->GetItemCount(), text);
    m_list->SetItemData(row, static_cast<quintptr>(static_cast<unsigned>(id)));
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    item->setIcon(0, icon);
    item->setData(0, kMarkedRole, marked);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    if (restore.count(id))
        item->setSelected(true);
    return row;
}

std::string CExplorerView::AnimalCellText(CVantoraObject* object, size_t column) const {
    auto* animal = dynamic_cast<CAnimal*>(object);
    // Anything but an animal, or a column beyond the loaded names, gives an empty cell.
    if (!animal || column >= m_columnNames.size())
        return {};
    std::string value = animal->GetPropertyValue(m_columnNames[column], GetToday());
    const int type = m_columnTypes[column];
    // A number or date without a value comes back as a marker text, which the cell shows as blank.
    // The column's type decides which marker counts, so the same characters in a text property are
    // left alone.
    if ((type == kPropWhole && value == kNoWhole) || (type == kPropDecimal && value == kNoDecimal) ||
        (type == kPropDate && value == kNoDate))
        value.clear();
    return value;
}

// Fills the list anew for the selected group. Sorting and selection are read first, then the rows
// are removed, the columns changed if needed and the members added unsorted; caption, sorting and
// style follow once all rows are there. Without a herd or a group the list is not touched.
void CExplorerView::FillList(int category, bool rebuildColumns) {
    CVantoraDoc* herd = Herd();
    CGroupInfo* group = GetSelectedGroup();
    if (!herd || !group)
        return;
    int sortColumn = 0;
    bool descending = false;
    // Sorting is carried over within a category only, because another one has other columns. A new
    // category starts with column 0, ascending.
    if (category == m_lastCategory) {
        sortColumn = m_list->GetSortColumn();
        descending = m_list->IsSortDescending();
    }
    std::unordered_set<int> restore;
    // Taken before DeleteAllItems below, since the selection lives in the rows. For another group
    // nothing is carried over, even if some members belong to both.
    if (group->GroupID == m_lastGroup)
        for (int id : GetSelectedIDs())
            restore.insert(id);

    CWaitCursor wait;
    // Painting is held off until the rows are in, which spares a redraw for each of them.
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllItems();
    // Within a category the columns stay as they are, unless the choice of animal columns has
    // changed.
    if (category != m_lastCategory || rebuildColumns) {
        m_list->DeleteAllColumns();
        InsertCategoryColumns(category);
    }
    std::vector<int> members;
    herd->GetGroupMembers(group->GroupID, members, m_showChildren);
    CVantoraObjectList& objects = herd->GetObjectList();
    const platform::DateTime today = GetToday();
    const bool large = m_listStyle == kLargeIcons;
    // Declared out here so that the pass, if one is made, lasts through the loop that fills the
    // rows.
    std::unique_ptr<CHerdReadPass> readPass;
    if (category == kGroupAnimals) {
        // A list over much of the herd reads every animal's records in one pass per table (a slice of
        // the herd at a time for the biggest records, each animal's let go once its row is filled); a
        // small group lets its few animals read their own.
        size_t animals = 0;
        int cursor = -1;
        for (auto* a = objects.FindFirstOfKind<CAnimal>(cursor); a;
             a = objects.FindNextOfKind<CAnimal>(cursor))
            ++animals;
        // At least 50 members and a tenth of the herd: out of 1000 animals, 100 members use the
        // pass and 99 do not, while 49 members do not in a herd of any size. Multiplying avoids
        // the rounding of a division.
        if (members.size() >= 50 && members.size() * 10 >= animals)
            readPass = std::make_unique<CHerdReadPass>(herd, today, CHerdReadPass::Reading::InSlices);
    }
    // A break inside the switch leaves the switch alone, so this flag is what ends the loop. It is
    // set after a database error, which keeps the message from appearing once for each technician.
    bool stop = false;
    for (int id : members) {
        if (stop)
            break;
        // Technicians are read from the database below, so a null does not matter for them. In the
        // other cases the dynamic_cast turns a missing object or one of another kind into no row.
        CVantoraObject* object = objects.FindByID(id);
        switch (category) {
        case kGroupAnimals: {
            auto* animal = dynamic_cast<CAnimal*>(object);
            if (!animal)
                break;
            // The row is added empty and filled by the method that UpdateAnimalRows also uses, so
            // it looks the same after a fill and after a refresh.
            ShowAnimalInRow(AddRow(std::string(), id, QIcon(), restore), *animal);
            if (readPass)
                readPass->Release(animal);
            break;
        }
        case kGroupCheckLists:
            if (auto* list = dynamic_cast<CQuery*>(object))
                AddRow(list->GetName(), id, CategoryIcon(category, large), restore);
            break;
        case kGroupTechnicians: {
            try {
                COperatorRS rs(herd->GetDatabase());
                // One query for each technician: identifier 12 gives the filter "OperatorID = 12".
                // One that is no longer in the table gets no row.
                rs.m_strFilter = FormatText("OperatorID = %d", id);
                rs.Open();
                if (!rs.IsEOF()) {
                    const int row =
                        AddRow(rs.m_OperatorName, rs.m_OperatorID, CategoryIcon(category, large), restore);
                    m_list->SetItemText(row, 1, rs.m_OperatorNotes);
                }
            } catch (const CVTDBException& e) {
                ReportDBException("Unable to get technician", e);
                stop = true;
            }
            break;
        }
        case kGroupEventTypes:
            if (auto* type = dynamic_cast<CEventType*>(object))
                AddRow(type->GetPropertyValue("Event Name", today), id, CategoryIcon(category, large),
                       restore);
            break;
        case kGroupReports:
            if (auto* report = dynamic_cast<CReport2*>(object))
                AddRow(report->GetPropertyValue("Report Name", today), id, CategoryIcon(category, large),
                       restore);
            break;
        case kGroupSemen: {
            auto* semen = dynamic_cast<CSemen*>(object);
            if (!semen)
                break;
            // Compared with "Yes" in the interface language. The answer sets both the overlay on
            // the picture and the mark kept with the row.
            const bool inactive =
                platform::EqualsNoCase(semen->GetPropertyValue("Inactive", today), Translate("Yes"));
            const int row = AddRow(semen->GetPropertyValue("Barn Name", today), id,
                                   SemenIcon(inactive, large), restore, inactive);
            m_list->SetItemText(row, 1, semen->GetPropertyValue("Registered Name", today));
            // A breed identifier that is not a number, or that no breed record has, shows a
            // question mark in the breed column.
            const std::optional<long long> breedID =
                platform::ParseInt(semen->GetPropertyValue("Breed ID", today));
            CBreedInfo* breed = breedID ? herd->FindBreedInfo(static_cast<int>(*breedID)) : nullptr;
            m_list->SetItemText(row, 2, breed ? breed->BreedName : "?");
            m_list->SetItemText(row, 3, semen->GetPropertyValue("Straws Available", today));
            m_list->topLevelItem(row)->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
            break;
        }
        case kGroupBillingProfiles:
            if (auto* profile = dynamic_cast<CBillingProfile*>(object))
                AddRow(profile->Name, id, CategoryIcon(category, large), restore);
            break;
        case kGroupCustomers:
            if (auto* customer = dynamic_cast<CCustomer*>(object))
                AddRow(customer->CustomerName, id, CategoryIcon(category, large), restore);
            break;
        case kGroupCharts:
            if (auto* chart = dynamic_cast<CStandardChart*>(object))
                AddRow(chart->ChartName, id, CategoryIcon(category, large), restore);
            break;
        case kGroupProtocols:
            if (auto* protocol = dynamic_cast<CProtocolType*>(object))
                AddRow(protocol->GetName(), id, CategoryIcon(category, large), restore);
            break;
        default:
            break;
        }
    }
    m_list->setUpdatesEnabled(true);
    // Counts the rows and not the members, so the number agrees with what is listed when a member
    // gave no row.
    UpdateContentsCaption();
    m_list->SortByColumn(sortColumn, descending);
    // Both are set before SetListStyle, which fills the list once more with m_lastCategory if the
    // picture size has to change. That second fill then finds the same group and keeps sorting and
    // selection.
    m_lastCategory = category;
    m_lastGroup = group->GroupID;
    SetListStyle(m_listStyle);
}

void CExplorerView::ShowAnimalInRow(int row, CAnimal& animal) {
    CVantoraDoc* herd = Herd();
    const platform::DateTime today = GetToday();
    // Without a readable identifier or a breed record the picture index becomes 0, for which
    // AnimalIcon takes the species picture.
    const std::optional<long long> breedID = platform::ParseInt(animal.GetPropertyValue("Breed ID", today));
    CBreedInfo* breed = breedID && herd ? herd->FindBreedInfo(static_cast<int>(*breedID)) : nullptr;
    // An exact comparison with the translated "No"; any other value counts as being in the herd.
    const bool out = animal.GetPropertyValue("In Herd", today) == Translate("No");
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    item->setIcon(0, AnimalIcon(breed ? breed->IconIndex : 0, out, m_listStyle == kLargeIcons));
    item->setData(0, kMarkedRole, out);
    // Cell c takes property c, so the list's columns must come from the same names. OnUpdate
    // therefore makes a full fill while m_rebuildColumns is set.
    for (size_t c = 0; c < m_columnNames.size(); ++c)
        m_list->SetItemText(row, static_cast<int>(c), AnimalCellText(&animal, c));
}

// Refreshes the rows of changed animals without a full fill. Say 12 is in the group and has a row,
// 15 is in the group without a row, and 20 has a row but has left the group: 12 is rewritten, 15
// is added at the end and 20 is removed.
void CExplorerView::UpdateAnimalRows(const std::vector<int>& animalIDs) {
    CVantoraDoc* herd = Herd();
    CGroupInfo* group = GetSelectedGroup();
    if (!herd || !group)
        return;
    CWaitCursor wait;
    // Where the changed animals stand: in the group or not, in a row or not (a few among many).
    const std::unordered_set<int> changed(animalIDs.begin(), animalIDs.end());
    std::vector<int> members;
    herd->GetGroupMembers(group->GroupID, members, m_showChildren);
    std::unordered_set<int> inGroup;
    for (int id : members)
        if (changed.count(id))
            inGroup.insert(id);
    // Members and rows are each gone through once, and only changed animals are kept, so the main
    // loop needs no search of its own.
    std::unordered_map<int, int> rowOf;
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        if (const int id = RowID(m_list, row); changed.count(id))
            rowOf.emplace(id, row);
    // The changed animals' records are read for them alone: a few animals of a large herd cost less
    // that way than a read of the whole herd.
    const CHerdReadPass pass(herd, GetToday(), animalIDs);
    const int sortColumn = m_list->GetSortColumn();
    bool reorder = false;
    // Pointers and not row numbers: deleting one row shifts the numbers of those after it, while
    // the other items stay valid.
    std::vector<QTreeWidgetItem*> left;
    m_list->setUpdatesEnabled(false);
    for (int id : animalIDs) {
        auto* animal = herd->GetObjectList().FindByID<CAnimal>(id);
        const auto row = rowOf.find(id);
        // An animal that no longer exists is no member either, so its row is removed as well.
        const bool member = animal && inGroup.count(id) > 0;
        if (!member) {
            if (row != rowOf.end())
                left.push_back(m_list->topLevelItem(row->second));
            continue;
        }
        if (row == rowOf.end()) {
            ShowAnimalInRow(AddRow(std::string(), id, QIcon(), {}), *animal);
            reorder = true;
            continue;
        }
        // Read before the row is rewritten. A change in another column cannot move the row, so it
        // asks for no new sorting.
        const std::string before = m_list->GetItemText(row->second, sortColumn);
        ShowAnimalInRow(row->second, *animal);
        reorder = reorder || m_list->GetItemText(row->second, sortColumn) != before;
    }
    // Taken out last, so that the rows found above keep their places until then.
    for (QTreeWidgetItem* item : left)
        delete item;
    m_list->setUpdatesEnabled(true);
    UpdateContentsCaption();
    // The rows stay in order unless a new row came or a row's sort text changed.
    if (reorder)
        m_list->SortByColumn(sortColumn, m_list->IsSortDescending());
    AutoSizeColumns();
}

void CExplorerView::UpdateContentsCaption() {
    CGroupInfo* group = GetSelectedGroup();
    if (!group)
        return;
    // Both arrays follow the numeric order of the categories from kGroupAnimals to
    // kGroupProtocols, with ten entries each. They must stay in step, so a new category needs an
    // entry in both.
    static const char* const kOne[] = {"Contents (1 animal)",          "Contents (1 list)",
                                       "Contents (1 technician)",      "Contents (1 event type)",
                                       "Contents (1 report)",          "Contents (1 inventory)",
                                       "Contents (1 billing profile)", "Contents (1 customer)",
                                       "Contents (1 standard chart)",  "Contents (1 protocol)"};
    static const char* const kMany[] = {"Contents (%d animals)",          "Contents (%d lists)",
                                        "Contents (%d technicians)",      "Contents (%d event types)",
                                        "Contents (%d reports)",          "Contents (%d inventories)",
                                        "Contents (%d billing profiles)", "Contents (%d customers)",
                                        "Contents (%d standard charts)",  "Contents (%d protocols)"};
    const int category = group->GroupTypeID;
    // Keeps category - 1 inside the arrays.
    if (category < kGroupAnimals || category > kGroupProtocols)
        return;
    // Zero takes the plural, so an empty animal group reads "Contents (0 animals)".
    const int count = m_list->GetItemCount();
    const std::string text =
        count == 1 ? Translate(kOne[category - 1]) : FormatTranslated(kMany[category - 1], count);
    m_contentsLabel->setText(QString::fromStdString(text));
}

void CExplorerView::AutoSizeColumns() {
    // Columns are fitted in the details style, where more than the first one is shown. The
    // scrolling below is done in each style and brings the first selected row into view after a
    // fill, a sort or a change of style.
    if (m_listStyle == kDetails)
        for (int c = 0; c < m_list->GetColumnCount(); ++c)
            m_list->resizeColumnToContents(c);
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (!selected.isEmpty())
        m_list->scrollToItem(selected.front());
}

void CExplorerView::SetListStyle(ListStyle style) {
    // Stored first, because a fill started below reads it to choose the picture size. FillList
    // also calls this method at its end, so columns it has just made are shown or hidden to suit
    // the style.
    m_listStyle = style;
    // The list shows its other columns and headings only in the details style; the icon styles
    // differ by the size of the pictures.
    const bool details = style == kDetails;
    m_list->setHeaderHidden(!details);
    for (int c = 1; c < m_list->GetColumnCount(); ++c)
        m_list->setColumnHidden(c, !details);
    const int size = style == kLargeIcons ? 32 : 16;
    // The size is set before the fill, and that ends the mutual calls: FillList comes back here,
    // finds the height right and goes on to AutoSizeColumns. Going from 16 to 32 fills the list
    // once; a change among the 16-pixel styles needs no fill.
    if (m_list->iconSize().height() != size) {
        m_list->setIconSize(QSize(size, size));
        if (m_lastCategory != -1 && m_list->GetItemCount() > 0) {
            // The rows are filled again with pictures of the new size.
            FillList(m_lastCategory, false);
            return;
        }
    }
    AutoSizeColumns();
}

void CExplorerView::DeselectAllItems() {
    m_list->clearSelection();
}

std::vector<int> CExplorerView::GetSelectedIDs() const {
    std::vector<int> ids;
    // Goes by row, so the result is in the order shown and front() is the topmost selected object,
    // on which the Open and pedigree commands rely.
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        if (m_list->topLevelItem(row)->isSelected())
            ids.push_back(RowID(m_list, row));
    return ids;
}

int CExplorerView::GetSelectionCount() const {
    return static_cast<int>(m_list->selectedItems().size());
}

// --- Commands ---

bool CExplorerView::IsAnimalAction() const {
    // Goes by the category the list was filled for, not the one selected in the tree, because the
    // identifiers come from the rows.
    return m_lastCategory == kGroupAnimals && GetSelectionCount() >= 1;
}

// Binds commands to handlers and, where they depend on the group, the selection or a window, to
// rules for their availability. The lambdas read the state when they run, so nothing is registered
// again when the selection changes.
void CExplorerView::RegisterCommands() {
    // Captured by copy below, since this local is gone by the time the commands run.
    auto windowAvailable = [this](HerdViewKind kind) {
        CHerdWindowDocument* windows = HerdWindows();
        return windows && windows->IsWindowAvailable(kind);
    };
    // Open works where the window of the object exists; the dialogs and the other windows come
    // with their own parts of the program.
    OnCommand(32842, [this] { OnOpenObject(); });
    OnUpdateCommand(32842, [this, windowAvailable](platform::CommandUpdate& u) {
        CGroupInfo* group = GetSelectedGroup();
        const int category = group ? group->GroupTypeID : -1;
        // Exactly one row must be selected. Animals, charts, reports, lists and protocols open in
        // a window and need its kind to be available; the other five categories open a dialog and
        // need no window.
        u.Enable(GetSelectionCount() == 1 &&
                 ((category == kGroupAnimals && windowAvailable(HerdViewKind::AnimalDetails)) ||
                  (category == kGroupCharts && windowAvailable(HerdViewKind::Chart)) ||
                  (category == kGroupReports && windowAvailable(HerdViewKind::Report)) ||
                  (category == kGroupCheckLists && windowAvailable(HerdViewKind::CheckList)) ||
                  (category == kGroupProtocols && windowAvailable(HerdViewKind::Protocol)) ||
                  category == kGroupEventTypes || category == kGroupSemen || category == kGroupCustomers ||
                  category == kGroupBillingProfiles || category == kGroupTechnicians));
    });
    OnCommand(32983, [this] {
        CGroupInfo* group = GetSelectedGroup();
        CVantoraDoc* herd = Herd();
        // Goes by the group in the tree: the dialog receives the group's identifier, and no row
        // has to be selected.
        if (!group || !herd || group->GroupTypeID != kGroupAnimals)
            return;
        CPremiseIDDlg dialog(herd, group->GroupID, this);
        dialog.DoModal();
    });
    OnUpdateCommand(32983, [this](platform::CommandUpdate& u) {
        CGroupInfo* group = GetSelectedGroup();
        u.Enable(group && group->GroupTypeID == kGroupAnimals);
    });
    for (bool reminder : {false, true}) {
        // Two commands share one handler: 32819 passes false for reminder and 32895 passes true.
        const int id = reminder ? 32895 : 32819;
        OnCommand(id, [this, reminder] {
            if (CVantoraDoc* herd = Herd(); herd && IsAnimalAction())
                AddEventsForAnimals(herd, GetSelectedIDs(), reminder, this);
        });
        OnUpdateCommand(id, [this](platform::CommandUpdate& u) { u.Enable(IsAnimalAction()); });
    }
    OnCommand(32925, [this] {
        if (CVantoraDoc* herd = Herd(); herd && IsAnimalAction())
            ReturnSelectedAnimalsToCustomer(*herd, GetSelectedIDs(), this);
    });
    OnUpdateCommand(32925, [this](platform::CommandUpdate& u) { u.Enable(IsAnimalAction()); });
    OnCommand(57642, [this] { OnSelectAll(); });
    OnCommand(32849, [this] { OnInvertSelection(); });
    OnCommand(32802, [this] {
        if (CVantoraDoc* herd = Herd(); herd && !herd->ShowEventsView(GetSelectedIDs()))
            ShowUntranslatedMessage("Can't create animal events view.");
    });
    OnCommand(32867, [this] {
        if (CVantoraDoc* herd = Herd(); herd && !herd->ShowRemindersView(GetSelectedIDs(), false))
            ShowUntranslatedMessage("Can't create animal events view.");
    });
    for (int id : {32802, 32867})
        OnUpdateCommand(id, [this, windowAvailable](platform::CommandUpdate& u) {
            u.Enable(IsAnimalAction() && windowAvailable(HerdViewKind::Events));
        });
    for (bool progeny : {false, true}) {
        const int id = progeny ? 32939 : 32805;
        // Covers semen entries as well as animals, as the rule below shows. The test for an empty
        // selection comes before front(), which must not be called on an empty vector.
        OnCommand(id, [this, progeny] {
            const std::vector<int> ids = GetSelectedIDs();
            CVantoraDoc* herd = Herd();
            if (!ids.empty() && herd && !herd->ShowPedigreeView(ids.front(), progeny))
                ShowUntranslatedMessage("Cannot create pedigree window.");
        });
        OnUpdateCommand(id, [this, windowAvailable](platform::CommandUpdate& u) {
            u.Enable((m_lastCategory == kGroupAnimals || m_lastCategory == kGroupSemen) &&
                     GetSelectionCount() == 1 && windowAvailable(HerdViewKind::Pedigree));
        });
    }
    for (int id : {32803, 32804}) {
        OnCommand(id, [] { ShowUntranslatedMessage("Not yet implemented."); });
        OnUpdateCommand(id, [this](platform::CommandUpdate& u) { u.Enable(IsAnimalAction()); });
    }
    OnCommand(32831, [] {});
    OnUpdateCommand(32831,
                    [this](platform::CommandUpdate& u) { u.Enable(m_list->hasFocus() && IsAnimalAction()); });
    OnCommand(32901, [this] { OnPrintAnimalDetails(); });
    OnUpdateCommand(32901, [this](platform::CommandUpdate& u) { u.Enable(IsAnimalAction()); });
    OnCommand(33030, [this] {
        if (CHerdWindowDocument* windows = HerdWindows(); windows && IsAnimalAction())
            windows->ExportAnimals(GetSelectedIDs(), CHerdWindowDocument::ExportedMessage::Path);
    });
    OnUpdateCommand(33030, [this](platform::CommandUpdate& u) { u.Enable(IsAnimalAction()); });
    OnCommand(57607, [this] { OnPrintList(); });
    OnCommand(32894, [this] { OnShowChildren(); });
    OnUpdateCommand(32894, [this](platform::CommandUpdate& u) { u.SetCheck(m_showChildren); });
    const std::pair<int, ListStyle> styles[] = {
        {32852, kLargeIcons}, {32853, kSmallIcons}, {32874, kListStyle}, {32875, kDetails}};
    for (auto [id, style] : styles) {
        OnCommand(id, [this, style] {
            // Choosing the style already in use does nothing, which spares fitting the columns
            // again.
            if (m_listStyle != style)
                SetListStyle(style);
        });
        OnUpdateCommand(id, [this, style](platform::CommandUpdate& u) { u.SetCheck(m_listStyle == style); });
    }
    OnCommand(32903, [this] { OnExportDesigns(); });
    OnUpdateCommand(32903, [this](platform::CommandUpdate& u) {
        CGroupInfo* group = GetSelectedGroup();
        const int category = group ? group->GroupTypeID : -1;
        u.Enable(GetSelectionCount() > 0 &&
                 (category == kGroupCheckLists || category == kGroupEventTypes || category == kGroupReports ||
                  category == kGroupCharts || category == kGroupProtocols));
    });
    OnCommand(32914, [this] { OnMergeLists(); });
    // No row has to be selected; OnMergeLists then passes on an empty list of identifiers.
    OnUpdateCommand(32914, [this, windowAvailable](platform::CommandUpdate& u) {
        u.Enable(m_lastCategory == kGroupCheckLists && windowAvailable(HerdViewKind::MergedList));
    });
    // Animals move between groups by dragging, never through this command while the explorer is
    // active.
    OnUpdateCommand(32906, [](platform::CommandUpdate& u) { u.Enable(false); });
}

void CExplorerView::OnMergeLists() {
    CHerdWindowDocument* windows = HerdWindows();
    if (!windows || m_lastCategory != kGroupCheckLists)
        return;
    HerdViewRequest request;
    request.listIDs = GetSelectedIDs();
    if (!windows->OpenView(HerdViewKind::MergedList, request))
        ShowUntranslatedMessage("Can't create merged list view.");
}

void CExplorerView::OnOpenObject() {
    const std::vector<int> selected = GetSelectedIDs();
    CGroupInfo* group = GetSelectedGroup();
    CVantoraDoc* herd = Herd();
    if (selected.empty() || !group || !herd)
        return;
    const int id = selected.front();
    // The same search from the top as in GetSelectedIDs, so row and id belong to the same object.
    int row = -1;
    for (int r = 0; r < m_list->GetItemCount() && row < 0; ++r)
        if (m_list->topLevelItem(r)->isSelected())
            row = r;
    const platform::DateTime today = GetToday();
    switch (group->GroupTypeID) {
    case kGroupAnimals: {
        CWaitCursor wait;
        // Holds all animals of the list in the order shown, so what the details window receives
        // follows the current sorting and not the selection.
        std::vector<int> navigation;
        for (int r = 0; r < m_list->GetItemCount(); ++r)
            navigation.push_back(RowID(m_list, r));
        if (!herd->OpenAnimalDetails(id, &navigation))
            ShowUntranslatedMessage("Cannot create animal details window.");
        break;
    }
    case kGroupCheckLists: {
        CWaitCursor wait;
        if (!herd->ShowCheckListView(id))
            ShowUntranslatedMessage("Can't create list view.");
        break;
    }
    case kGroupProtocols: {
        CWaitCursor wait;
        if (!herd->ShowProtocolView(id))
            ShowUntranslatedMessage("Can't create protocol view.");
        break;
    }
    case kGroupReports: {
        CWaitCursor wait;
        if (!herd->ShowReportView(id))
            ShowUntranslatedMessage("Cannot create report window.");
        break;
    }
    case kGroupCharts: {
        CWaitCursor wait;
        if (!herd->ShowChartView(id))
            ShowUntranslatedMessage("Cannot create chart window.");
        break;
    }
    case kGroupEventTypes: {
        // The dialog cases share a pattern: after a cancel the row stays as it is, and after OK
        // the new texts are written into the row, without a fill or a new sorting.
        CEventTypeEditDlg dialog(herd, id, this);
        if (dialog.DoModal() != QDialog::Accepted)
            break;
        if (auto* type = herd->GetObjectList().FindByID<CEventType>(id))
            m_list->SetItemText(row, 0, type->GetPropertyValue("Event Name", today));
        break;
    }
    case kGroupTechnicians: {
        COperatorDlg dialog(herd, id, this);
        if (dialog.DoModal() != QDialog::Accepted)
            break;
        // Name and notes are taken from the dialog, and the herd is given the same values, so the
        // row and the herd agree without reading the table again.
        m_list->SetItemText(row, 0, dialog.m_strName);
        m_list->SetItemText(row, 1, dialog.m_strNotes);
        herd->UpdateOperatorInfo(id, dialog.m_strName, dialog.m_strNotes);
        break;
    }
    case kGroupSemen: {
        CSemenInventoryDlg dialog(herd, id, this);
        if (dialog.DoModal() != QDialog::Accepted)
            break;
        // Looked up after OK, so the row gets the values as they stand after the edit; if the
        // entry is gone, the row is left alone.
        auto* semen = herd->GetObjectList().FindByID<CSemen>(id);
        if (!semen)
            break;
        m_list->SetItemText(row, 0, semen->GetPropertyValue("Barn Name", today));
        m_list->SetItemText(row, 1, semen->GetPropertyValue("Registered Name", today));
        m_list->SetItemText(row, 2, semen->GetPropertyValue("Breed", today));
        m_list->SetItemText(row, 3, semen->GetPropertyValue("Straws Available", today));
        // The dialog may have changed the inactive state, so picture and mark are worked out again
        // as in FillList.
        const bool inactive =
            platform::EqualsNoCase(semen->GetPropertyValue("Inactive", today), Translate("Yes"));
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        item->setIcon(0, SemenIcon(inactive, m_listStyle == kLargeIcons));
        item->setData(0, kMarkedRole, inactive);
        item->setSelected(true);
        break;
    }
    case kGroupBillingProfiles: {
        CBillingProfileDlg dialog(herd, id, this);
        if (dialog.DoModal() != QDialog::Accepted)
            break;
        if (auto* profile = herd->GetObjectList().FindByID<CBillingProfile>(id))
            m_list->SetItemText(row, 0, profile->Name);
        break;
    }
    case kGroupCustomers: {
        CCustomerDlg dialog(herd, id, this);
        if (dialog.DoModal() != QDialog::Accepted)
            break;
        if (auto* customer = herd->GetObjectList().FindByID<CCustomer>(id))
            m_list->SetItemText(row, 0, customer->CustomerName);
        break;
    }
    default:
        break;
    }
}

void CExplorerView::OnSelectAll() {
    m_list->selectAll();
}

void CExplorerView::OnInvertSelection() {
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        item->setSelected(!item->isSelected());
    }
}

void CExplorerView::OnShowChildren() {
    m_showChildren = !m_showChildren;
    // Hint 0 fills the list without a reload or a new tree. The group is the same, so the
    // selection is kept for objects still listed.
    OnUpdate(nullptr, 0);
}

// Writes the list to a temporary page, in its current order, and hands the page to the window
// document to be shown. Columns hidden in the icon styles are written too, since the loops go by
// the number of columns.
void CExplorerView::OnPrintList() {
    CHerdWindowDocument* windows = HerdWindows();
    if (!windows)
        return;
    CVTWebPage page;
    std::string error;
    if (!page.OpenTemporary("Exp", &error)) {
        TranslatedMessageBox(Translate("Unable to create temporary HTML file ") +
                             platform::TemporaryFolder());
        return;
    }
    const bool grid = platform::Profile::GetInt("Settings", "ShowGridLinesInPrintedLists", 1) != 0;
    const bool extraColumn = platform::Profile::GetInt("Settings", "IncludeExtraBlankColumn", 1) != 0;
    const QTreeWidgetItem* treeItem = m_tree->currentItem();
    const std::string groupName = treeItem ? treeItem->text(0).toStdString() : std::string();
    try {
        CWaitCursor wait;
        page.AddListStyles();
        page.BeginDocument(groupName, 0xFFFFFF, 0x000000);
        page.WriteString(windows->GetHerd().FormatReportHeader(GetToday()));
        page.BeginParagraph(2);
        page.BeginBold();
        // A name such as "A<B" would be read as markup without the escaping. The line break is
        // added after it, so that it remains a tag.
        page.WriteString(EscapeHTML(groupName) + "<br>");
        page.EndBold();
        page.WriteString(EscapeHTML(m_contentsLabel->text().toStdString()));
        page.EndParagraph();
        page.BeginTable(grid ? 1 : 0, 1, 0, 100, grid ? "gray" : "");
        page.BeginTableHead();
        page.BeginRow();
        for (int c = 0; c < m_list->GetColumnCount(); ++c) {
            page.BeginHeaderCell(0, 0, -1, 1, 1, {}, "tableheading");
            page.BeginBold();
            page.WriteString(EscapeHTML(m_list->GetColumnHeading(c)));
            page.EndBold();
            page.EndHeaderCell();
        }
        // Added to the heading here and to each row below under the same condition, so that all
        // rows have equally many cells.
        if (extraColumn) {
            page.BeginHeaderCell(0, 0, 25, 1, 1);
            page.WriteNonBreakingSpace();
            page.EndHeaderCell();
        }
        page.EndRow();
        page.EndTableHead();
        for (int row = 0; row < m_list->GetItemCount(); ++row) {
            page.BeginRow();
            // Row 0 takes the even class, so the two styles alternate from the first member on.
            const char* cellClass = row % 2 == 0 ? "tablecell-even" : "tablecell-odd";
            for (int c = 0; c < m_list->GetColumnCount(); ++c) {
                page.BeginCell(0, 0, -1, 1, 1, {}, cellClass);
                page.WriteCellText(EscapeHTML(m_list->GetItemText(row, c)));
                page.EndCell();
            }
            if (extraColumn) {
                page.BeginCell(0, 0, 25, 1, 1, {}, cellClass);
                page.WriteNonBreakingSpace();
                page.EndCell();
            }
            page.EndRow();
        }
        page.EndTable();
        page.EndDocument();
        page.Close();
    } catch (const platform::FileException&) {
        // The return keeps a page that was not written whole from being shown.
        TranslatedMessageBox("Unable to write temporary HTML file.");
        return;
    }
    windows->ShowPage(page.TakeTemporaryFile());
}

void CExplorerView::OnExportDesigns() {
    // Existing or new file: remembered while the program runs, New at first.
    static int s_fileChoice = CExportDlg::kNew;
    const std::vector<int> ids = GetSelectedIDs();
    CVantoraDoc* herd = Herd();
    if (ids.empty() || !herd)
        return;
    CExportDlg dialog(this);
    dialog.m_nFileChoice = s_fileChoice;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    FileRequest request;
    // "Existing" adds to a design file, or starts one under a name not used yet.
    request.save = true;
    // Adding to a file does not overwrite it, so the question is asked for a new file only.
    request.confirmOverwrite = dialog.m_nFileChoice == CExportDlg::kNew;
    request.defaultSuffix = "vtd";
    request.descriptions = {"Vantora Design Files", "All Files"};
    request.patterns = {"*.vtd", "*"};
    const std::string path = CHerdWindowDocument::ChooseFile(request);
    if (path.empty())
        return;
    // Remembered once a file was chosen as well; leaving the file dialog without one keeps the
    // earlier choice.
    s_fileChoice = dialog.m_nFileChoice;
    int count = 0;
    std::string error;
    bool saved = false;
    {
        // The block ends before the messages, so the wait cursor and the file object are destroyed
        // before either of them is shown.
        CWaitCursor wait;
        CObjectImportExport file(path, herd);
        // A new file replaces the old one only once it is written whole; an existing one is added to
        // only when it was read whole and holds designs.
        if (s_fileChoice == CExportDlg::kNew)
            file.StartNewFile();
        // If the existing file cannot be added to, saved stays false and the message below reports
        // the failure with the text in error.
        if (s_fileChoice == CExportDlg::kNew || file.CanAddToFile(error)) {
            for (int id : ids) {
                CVantoraObject* object = herd->GetObjectList().FindByID(id);
                if (!object)
                    break;
                file.ExportObject(object);
                ++count;
            }
            saved = file.SaveFile(error);
        }
    }
    if (!saved) {
        ShowMessageText(FormatTranslated("Unable to write to file %s: %s", path.c_str(), error.c_str()));
        return;
    }
    ShowMessageText(count == 1 ? Translate("1 object has been exported.")
                               : FormatTranslated("%d objects have been exported.", count),
                    platform::MsgButtons::Ok, platform::MsgIcon::Information);
}

void CExplorerView::OnPrintAnimalDetails() {
    CHerdWindowDocument* windows = HerdWindows();
    const std::vector<int> ids = GetSelectedIDs();
    if (windows && !ids.empty())
        windows->PrintAnimalDetails(ids);
}

// --- Multi-user reload ---

bool CExplorerView::ReloadHerd() {
    // Tells whether the herd was loaded; false also stands for a reload put off. The timed callers
    // then use OnUpdate with hint 0, which lacks the reload bit and so does not lead back here.
    CHerdWindowDocument* windows = HerdWindows();
    if (!windows)
        return false;
    // A reload replaces every herd object: never while a dialog may hold some of them, and never
    // at the cost of a window's unsaved work. It waits and is tried again.
    bool mustWait = QApplication::activeModalWidget() != nullptr;
    for (platform::View* view : windows->GetViews())
        if (view != this && view->HasUnsavedWork())
            mustWait = true;
    if (mustWait) {
        // One retry at a time. The timer and changes of selection can bring further refusals
        // within the 15 seconds, and these share the retry already waiting.
        if (!m_reloadPending) {
            m_reloadPending = true;
            // Tied to this view, so Qt drops the call if the view is destroyed first.
            QTimer::singleShot(kReloadRetryMilliseconds, this, [this] {
                // Cleared before the new attempt, so that another refusal can set up the next
                // retry. The mode is asked again, since it may have changed during the wait.
                m_reloadPending = false;
                if (HerdWindows() && HerdWindows()->IsMultiUserMode() && ReloadHerd())
                    OnUpdate(nullptr, 0);
            });
        }
        return false;
    }
    // No window holds unsaved work; their frames close without being asked.
    windows->CloseViews(this);
    CWaitCursor wait;
    const bool loaded = windows->GetHerd().LoadObjects();
    // The groups were read again: the tree shows them, keeping the group in view.
    if (QTreeWidgetItem* item = m_tree->currentItem())
        m_groupToSelect = item->data(0, kIdRole).toInt();
    // The rebuild selects the group again. With the flag set that selection stops at the signal
    // handler, where it would otherwise ask for another reload through hint 4.
    const bool wasRebuilding = m_rebuilding;
    m_rebuilding = true;
    RebuildTree();
    m_rebuilding = wasRebuilding;
    return loaded;
}

void CExplorerView::OnTimer() {
    CHerdWindowDocument* windows = HerdWindows();
    // Outside multi-user mode a tick does nothing. The list is filled only after a reload that
    // succeeded.
    if (windows && windows->IsMultiUserMode() && ReloadHerd())
        OnUpdate(nullptr, 0);
}

// --- Context menus ---

void CExplorerView::ShowContextMenu(QWidget* source, const QPoint& position) {
    CVantoraApp* app = CVantoraApp::Instance();
    CMainFrame* mainFrame = app ? app->GetMainFrame() : nullptr;
    if (!mainFrame)
        return;
    // The menus take their actions from the main frame's router, which is why there is no menu
    // without a main frame.
    platform::CommandRouter& router = mainFrame->GetRouter();
    std::vector<int> ids;
    if (source == m_tree) {
        QTreeWidgetItem* item = m_tree->itemAt(position);
        if (!item)
            return;
        // The group under the pointer becomes the current one, so the commands act on it. In
        // multi-user mode this can rebuild the tree, so item must not be used after this line.
        m_tree->setCurrentItem(item);
        ids = {32858, 32859, 32860, 32983, 0, 32894};
    } else if (m_list->itemAt(position)) {
        // In these lists 0 stands for a separator and -1 for the submenu of other actions; the
        // other numbers are command identifiers.
        ids = {32842, 32851, 32850, 32903, 0, 32819, 32895, 0, -1, 0, 32914};
    } else {
        // A click beside the rows offers the four list styles in place of commands on objects.
        ids = {32852, 32853, 32874, 32875, 0, 32863};
    }
    // Comes after the change of selection above, on which the availability of the commands
    // depends.
    router.UpdateCommands();
    QMenu menu(mainFrame);
    for (int id : ids) {
        if (id == 0) {
            menu.addSeparator();
        } else if (id == -1) {
            QMenu* other = menu.addMenu(QString::fromStdString(Translate("O&ther Actions")));
            for (int sub : {32802, 32867, 32805, 32939, 0, 32901, 33030, 32925}) {
                if (sub == 0)
                    other->addSeparator();
                else if (QAction* action = router.Action(sub))
                    other->addAction(action);
            }
        } else if (QAction* action = router.Action(id)) {
            menu.addAction(action);
        }
    }
    // A command without an action is skipped, which can leave separators next to each other or at
    // an edge, so this comes after all entries are in.
    CMainFrame::TidySeparators(&menu);
    // The position is relative to the widget clicked and is turned into screen coordinates. exec
    // returns when the menu closes, so the menu can live on the stack.
    menu.exec(source->mapToGlobal(position));
}
