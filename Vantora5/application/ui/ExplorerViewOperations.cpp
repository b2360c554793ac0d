// The explorer's work on objects: New, Copy and Paste, Delete, renaming objects and groups, new and
// deleted groups, and moving members between groups by dragging them onto the tree.
#include "application/ui/ExplorerView.h"

#include "application/ui/HerdWindowDocument.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "document/ExplorerOperations.h"
#include "events/ui/NewAnimalDlg.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/GroupInfo.h"
#include "model/NewAnimalRecord.h"
#include "platform/core/Text.h"
#include "reports/Query.h"
#include "reports/ui/NewCheckListWizard.h"
#include "reports/ui/QueryView.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/WaitCursor.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace {

// Counted in characters through CharCount, so a name of 25 characters is accepted and one of 26 is
// refused. Object names have their own limits per category and are cut rather than refused.
constexpr size_t kGroupNameLimit = 25;

// Ends a label edit through the explorer's checks: the text reaches the model only when the
// explorer took it (it sets the text itself).
class CLabelEditDelegate : public QStyledItemDelegate {
public:
    using Commit = std::function<void(const QModelIndex&, const QString&)>;
    using Initial = std::function<QString()>;
    // Both callbacks are kept for the life of the delegate, so whatever they capture has to live
    // as long. The initial callback may be an empty function, as the tree passes it; the editor
    // then starts with the text of the model.
    CLabelEditDelegate(Commit commit, Initial initial, QObject* parent)
        : QStyledItemDelegate(parent), m_commit(std::move(commit)), m_initial(std::move(initial)) {}

    // The base class first loads the item's current text; a non-empty text from the initial
    // callback then replaces it. This is how a refused name comes back into a fresh editor. The
    // whole text is selected, so typing replaces it.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        QStyledItemDelegate::setEditorData(editor, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const QString retype = m_initial ? m_initial() : QString();
            if (!retype.isEmpty())
                line->setText(retype);
            line->selectAll();
        }
    }
    // The model argument is left unused on purpose: the typed text goes to the commit callback
    // alone. When the callback refuses the name, the model still holds the old one and the item
    // shows that again as soon as the editor closes.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            m_commit(index, line->text());
    }

private:
    // Called with the edited index and the typed text; it has to set the item's text itself when
    // it takes the name.
    Commit m_commit;
    // May be empty, so it is tested before each call.
    Initial m_initial;
};

// The member list's other columns show values, never an editor.
class CNoEditDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Returning no widget keeps the view from opening an editor. The editable flag of a tree
    // widget item covers its whole row, so without this delegate a row made editable for its name
    // could also be edited in its value columns.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return nullptr;
    }
};

bool IsOneOf(int category, std::initializer_list<int> categories) {
    for (int c : categories)
        if (c == category)
            return true;
    return false;
}

// Gives back the button pressed, not a yes or no. Callers compare it with IDYES, so every other
// answer counts as a refusal.
int Ask(const std::string& text) {
    return ShowMessageText(text, platform::MsgButtons::YesNo, platform::MsgIcon::Question);
}

// The confirmation before a delete, in the user's language.
std::string DeleteQuestion(int category, bool plural) {
    // Picks between two whole sentences and translates the chosen one, so that each language can
    // form its own plural. Both texts are lookup keys for the translation and must match its
    // entries exactly.
    auto pick = [plural](const char* one, const char* many) { return Translate(plural ? many : one); };
    switch (category) {
    case kGroupAnimals:
        return pick("Are you sure you want to delete the selected animal?  ",
                    "Are you sure you want to delete the selected animals?  ") +
               "\n" +
               Translate("Warning: Once you delete an animal, all data for that animal is removed from the "
                         "database, including events, lactation data, and progeny information.") +
               " " +
               Translate(
                   "As a alternative, consider going to the Animal Details view (In/Out tab) and providing a "
                   "date and reason for leaving the herd.");
    // One wording serves both numbers here, so the plural flag has no effect; the default case
    // below works the same way.
    case kGroupCheckLists:
        return Translate("Are you sure you want to delete the selected list(s)?");
    case kGroupTechnicians:
        return pick("Are you sure you want to delete the selected technician?",
                    "Are you sure you want to delete the selected technicians?") +
               "\n" +
               Translate("Note: Any events that were entered for this technician will NOT be deleted.");
    case kGroupEventTypes:
        return pick("Are you sure you want to delete the selected event type?",
                    "Are you sure you want to delete the selected event types?") +
               "\n" +
               Translate(
                   "Warning: If you delete an event type, all events and reminders of that type for all "
                   "animals will be permanently removed from the herd database.");
    case kGroupReports:
        return pick("Are you sure you want to delete the selected report?",
                    "Are you sure you want to delete the selected reports?");
    case kGroupSemen:
        return pick("Are you sure you want to delete the selected semen inventory?",
                    "Are you sure you want to delete the selected semen inventories?");
    case kGroupBillingProfiles:
        return pick("Are you sure you want to delete the selected billing profile?",
                    "Are you sure you want to delete the selected billing profiles?");
    case kGroupCustomers:
        return pick("Are you sure you want to delete the selected customer?",
                    "Are you sure you want to delete the selected customers?") +
               Translate("  This will also delete the selected customers' invoices.  Continue?");
    case kGroupCharts:
        return pick("Are you sure you want to delete the selected chart?",
                    "Are you sure you want to delete the selected charts?");
    // Protocols have no case of their own and land here. A category added later would get the
    // protocol wording too unless it is given a case above.
    default:
        return Translate(
            "Are you sure you want to delete the selected protocol(s)?  (Events that belong to this "
            "protocol will NOT be deleted.)");
    }
}

} // namespace

// Pairs each command number with its handler and, separately, with the rule that enables it. The
// rules look up the selection afresh each time they run and hold no group pointer between calls.
// The handlers test their own preconditions again, so they do not depend on the command having
// been enabled.
void CExplorerView::RegisterOperationCommands() {
    OnCommand(32863, [this] { OnNewObject(); });
    OnUpdateCommand(32863, [this](platform::CommandUpdate& u) { u.Enable(GetSelectedGroup() != nullptr); });
    OnCommand(32968, [this] { OnCheckListWizard(); });
    OnUpdateCommand(32968, [this](platform::CommandUpdate& u) {
        CGroupInfo* group = GetSelectedGroup();
        u.Enable(group && group->GroupTypeID == kGroupCheckLists);
    });
    OnCommand(32851, [this] { OnDeleteObjects(); });
    // Delete takes any number of selected rows, while rename below needs exactly one: with two
    // rows selected, delete is enabled and rename is not.
    OnUpdateCommand(32851, [this](platform::CommandUpdate& u) { u.Enable(GetSelectionCount() >= 1); });
    OnCommand(32850, [this] { OnRenameObject(); });
    OnUpdateCommand(32850, [this](platform::CommandUpdate& u) { u.Enable(GetSelectionCount() == 1); });
    OnCommand(57634, [this] { OnCopy(); });
    OnUpdateCommand(57634, [this](platform::CommandUpdate& u) {
        CGroupInfo* group = GetSelectedGroup();
        u.Enable(GetSelectionCount() >= 1 && group &&
                 IsOneOf(group->GroupTypeID, {kGroupCheckLists, kGroupCharts, kGroupProtocols}));
    });
    OnCommand(57637, [this] { OnPaste(); });
    OnUpdateCommand(57637, [this](platform::CommandUpdate& u) {
        CGroupInfo* group = GetSelectedGroup();
        const int category = group ? group->GroupTypeID : -1;
        // The copied object must match the category of the selected group. With a chart copied and
        // a check list group selected, no line of this test holds and the command is disabled.
        // Without a selected group the category is -1, which gives the same result.
        u.Enable((category == kGroupCheckLists && m_copiedList != -1) ||
                 (category == kGroupCharts && m_copiedChart != -1) ||
                 (category == kGroupProtocols && m_copiedProtocol != -1));
    });
    OnCommand(32858, [this] { OnNewGroup(); });
    OnUpdateCommand(32858, [this](platform::CommandUpdate& u) {
        // The new group goes below the tree's current item, so the tree must have the focus as
        // well; a click into the member list disables the command.
        u.Enable(m_tree->hasFocus() && m_tree->currentItem() != nullptr);
    });
    // Both group commands share one enabling rule: CanDelete also decides whether a group may be
    // renamed. Number 32859 deletes and 32860 renames.
    for (int id : {32859, 32860}) {
        if (id == 32859)
            OnCommand(id, [this] { OnDeleteGroup(); });
        else
            OnCommand(id, [this] { OnRenameGroup(); });
        OnUpdateCommand(id, [this](platform::CommandUpdate& u) {
            CGroupInfo* group = GetSelectedGroup();
            u.Enable(group && group->CanDelete);
        });
    }
}

// --- Label editing ---

void CExplorerView::InstallLabelEditing() {
    // A click on the label of the selected item, or F2, starts its rename as the command does.
    m_tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_list->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_tree->setItemDelegate(new CLabelEditDelegate(
        [this](const QModelIndex& index, const QString& text) {
            QTreeWidgetItem* item = m_tree->itemFromIndex(index);
            if (!item)
                return;
            // The group comes from the edited item and not from the selection, so the name reaches
            // the right group even if the selection changes while the editor closes.
            const int groupID = item->data(0, kIdRole).toInt();
            if (EndGroupRename(groupID, text.toStdString()))
                item->setText(0, text);
        },
        {}, m_tree));
    // The delegate for the whole list refuses editors; the one set for column 0 below takes
    // precedence over it there. Together they make the name the one editable cell of a row.
    m_list->setItemDelegate(new CNoEditDelegate(m_list));
    m_list->setItemDelegateForColumn(0, new CLabelEditDelegate(
                                            [this](const QModelIndex& index, const QString& text) {
                                                // The row's text is set by the rename itself.
                                                EndObjectRename(index.row(), text.toStdString());
                                            },
                                            [this] {
                                                // Handed out once and then cleared. If the text
                                                // stayed, the next edit would open with the refused
                                                // name of this one, even on another row.
                                                const QString text = m_retypeText;
                                                m_retypeText.clear();
                                                return text;
                                            },
                                            m_list));

    // Members are dragged from the list onto a group of the tree.
    m_list->setDragEnabled(true);
    // The list starts drags but accepts no drops itself; the tree is the target.
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_tree->setAcceptDrops(true);
    m_tree->viewport()->setAcceptDrops(true);
    // Qt delivers the drag and drop events of an item view to its viewport, not to the view. The
    // filter therefore sits on the viewport, and eventFilter passes the events on to
    // HandleTreeDrop.
    m_tree->viewport()->installEventFilter(this);
}

void CExplorerView::OnRenameGroup() {
    CGroupInfo* group = GetSelectedGroup();
    if (group && !group->CanDelete) {
        TranslatedMessageBox("This group cannot be renamed.");
        return;
    }
    if (QTreeWidgetItem* item = m_tree->currentItem()) {
        // Tree widget items are not editable by default, and editItem opens no editor on an item
        // without this flag. It must be set first.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        m_tree->editItem(item, 0);
    }
}

// Checks run from the cheapest to the database call: protected or missing group, empty name, name
// used by a sibling, length, then RenameGroup. The first failure ends the chain, so the user sees
// at most one message. The result is true only when RenameGroup succeeded, and the tree's delegate
// writes the label on that result.
bool CExplorerView::EndGroupRename(int groupID, const std::string& text) {
    CVantoraDoc* herd = Herd();
    CGroupInfo* group = herd ? herd->FindGroupInfo(groupID) : nullptr;
    bool accepted = false;
    if (group && !group->CanDelete) {
        // Protected groups keep their names.
    } else if (!herd || !group) {
    } else if (text.empty()) {
        TranslatedMessageBox("You must enter a name for this group.");
    } else {
        std::vector<int> siblings;
        // A parent of -1 marks a top-level group. These have no parent group to ask for its
        // children, so they are collected from the full list of groups; any other group compares
        // itself with the children of its parent.
        if (group->ParentGroupID == -1) {
            for (const auto& g : herd->GetGroups())
                if (g->ParentGroupID == -1)
                    siblings.push_back(g->GroupID);
        } else {
            herd->GetChildGroupIDs(group->ParentGroupID, siblings, false);
        }
        bool used = false;
        // The group itself is skipped, so a change of case alone passes: 'Heifers' can become
        // 'heifers'. Names are compared without regard to case and only among siblings, so the
        // same name may be used below another parent.
        for (int sibling : siblings)
            if (sibling != groupID)
                if (CGroupInfo* other = herd->FindGroupInfo(sibling);
                    other && platform::EqualsNoCase(other->GroupName, text))
                    used = true;
        if (used)
            TranslatedMessageBox("This group name is already used here.");
        else if (platform::CharCount(text) > kGroupNameLimit)
            TranslatedMessageBox("A group name cannot contain more than 25 characters.");
        else if (!herd->RenameGroup(groupID, text))
            TranslatedMessageBox("Error renaming group.");
        else
            accepted = true;
    }
    // Runs after a refusal as well as after a rename.
    if (CHerdWindowDocument* windows = HerdWindows())
        static_cast<platform::Document*>(windows)->UpdateAllViews(this, 0);
    return accepted;
}

// Only starts the edit; the new name is checked and stored by EndObjectRename when the editor
// closes. Works on exactly one selected row.
void CExplorerView::OnRenameObject() {
    const std::vector<int> ids = GetSelectedIDs();
    CGroupInfo* group = GetSelectedGroup();
    CVantoraDoc* herd = Herd();
    if (ids.size() != 1 || !herd)
        return;
    // A protected event type is refused before the editor opens, which spares the user typing in
    // vain. EndObjectRename tests it again because an edit started by a click on the label or by
    // F2 does not come through here.
    if (group && group->GroupTypeID == kGroupEventTypes) {
        auto* type = herd->GetObjectList().FindByID<CEventType>(ids.front());
        if (!type)
            return;
        if (!type->CanDelete) {
            ShowMessageText(
                FormatTranslated("The event type '%s' cannot be renamed because it is needed by Vantora.",
                                 type->EventName.c_str()));
            return;
        }
    }
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        if (item->isSelected()) {
            // Rows need the editable flag before editItem can open an editor on them. It stays set
            // afterwards.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            m_list->editItem(item, 0);
            return;
        }
    }
}

// Takes the typed text through the checks, the duplicate search, the event type question and the
// store, in that order. The list's delegate ignores the result, so the row's text must be set here
// on success; after a refusal the row keeps its old name.
bool CExplorerView::EndObjectRename(int row, const std::string& typed) {
    CVantoraDoc* herd = Herd();
    CGroupInfo* group = GetSelectedGroup();
    if (!herd || !group || row < 0 || row >= m_list->GetItemCount())
        return false;
    const int category = group->GroupTypeID;
    // The row number is good only until the list is filled again; the identifier read from it is
    // what names the object in the herd.
    const int id = static_cast<int>(m_list->GetItemData(row));
    if (typed.empty()) {
        TranslatedMessageBox("You must enter a name.");
        return false;
    }
    if (category == kGroupProtocols) {
        ShowUntranslatedMessage("Rename not yet implemented");
        QTimer::singleShot(0, this, [this] { OnUpdate(this, 0); });
        return false;
    }
    if (category == kGroupEventTypes) {
        auto* type = herd->GetObjectList().FindByID<CEventType>(id);
        if (!type)
            return false;
        if (!type->CanDelete) {
            ShowMessageText(
                FormatTranslated("The event type '%s' cannot be renamed because it is needed by Vantora.",
                                 type->EventName.c_str()));
            return false;
        }
    }
    // An overlong name is cut to the category's limit, not refused. The cut comes before the
    // duplicate search, because two names that differ only beyond the limit become the same name
    // once stored. From here on the name is used for searching and storing, while a retry offers
    // the text as typed.
    const std::string name = platform::TruncateChars(typed, explorer::NameLimit(category));
    // A refused name of a stored table is offered again, so the user can correct it.
    auto retype = [this, row, &typed] {
        // The text is copied here because the typed string belongs to the caller and is gone when
        // the timer fires. The zero timer lets the closing editor finish before a new one opens on
        // the same item. By then the list may have been filled again, so the row is checked once
        // more.
        const QString text = QString::fromStdString(typed);
        QTimer::singleShot(0, this, [this, row, text] {
            if (row < m_list->GetItemCount()) {
                m_retypeText = text;
                m_list->editItem(m_list->topLevelItem(row), 0);
            }
        });
    };
    bool taken = false;
    {
        CWaitCursor wait;
        // A database error during the search is reported and ends the rename without offering the
        // name again, since the name itself was not found to be wrong.
        try {
            taken = explorer::IsNameTaken(*herd, category, id, name);
        } catch (CVTDBException& e) {
            ReportDBException("Unable to rename", e);
            return false;
        }
    }
    // Cases that end in a break go on to the retry below and reopen the editor with the typed
    // text. Billing profiles and customers return directly, so for them the message is the end of
    // the edit.
    if (taken) {
        switch (category) {
        case kGroupAnimals:
            ShowMessageText(FormatTranslated("The barn name/number %s is already in use.", name.c_str()));
            break;
        case kGroupCheckLists:
            TranslatedMessageBox("This list name is already in use.");
            break;
        case kGroupTechnicians:
            ShowMessageText(FormatTranslated("The technician name %s is already in use.", name.c_str()));
            break;
        case kGroupEventTypes:
            ShowMessageText(FormatTranslated("The event type name '%s' is already in use.", name.c_str()));
            break;
        case kGroupReports:
            TranslatedMessageBox("This report name is already in use.");
            break;
        case kGroupSemen:
            ShowMessageText(FormatTranslated("The barn name/number '%s' is already in use.", name.c_str()));
            break;
        case kGroupBillingProfiles:
            TranslatedMessageBox("A billing profile by this name already exists. Please choose another.");
            return false;
        case kGroupCustomers:
            TranslatedMessageBox("A customer by this name already exists. Please choose another.");
            return false;
        // Charts arrive here; protocols have already left the function above.
        default:
            TranslatedMessageBox("This chart name is already in use.");
            break;
        }
        retype();
        return false;
    }
    // Asked after the duplicate search, so the user confirms only a name that is free. Answering
    // no reopens the editor with the typed text instead of dropping it.
    if (category == kGroupEventTypes &&
        TranslatedMessageBox(
            "Changing the name of this event type may cause some of your lists and reports to no "
            "longer work correctly.  Are you sure you want to continue?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES) {
        retype();
        return false;
    }
    explorer::RenameResult result;
    {
        CWaitCursor wait;
        result = explorer::RenameObject(*herd, category, id, name);
    }
    if (result != explorer::RenameResult::Renamed)
        return false;
    // Shows the shortened name, which is the one stored, and not the text as typed.
    m_list->SetItemText(row, 0, name);
    if (CHerdWindowDocument* windows = HerdWindows())
        static_cast<platform::Document*>(windows)->UpdateAllViews(this, 0);
    // The list is filled again once the editor has closed (the sort may have changed).
    QTimer::singleShot(0, this, [this] { OnUpdate(this, 0); });
    return true;
}

// --- New, Copy, Paste ---

bool CExplorerView::IsListViewOpen() const {
    // Looks for check list windows by their type, whichever list they show. Creating and deleting
    // event types both refuse to go on while one is open.
    CHerdWindowDocument* windows = HerdWindows();
    if (!windows)
        return false;
    for (platform::View* view : windows->GetViews())
        if (dynamic_cast<CQueryView*>(view))
            return true;
    return false;
}

bool CExplorerView::SelectRowOf(int id) {
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        if (static_cast<int>(m_list->GetItemData(row)) == id) {
            // The old selection is cleared only once the row is found, so a failed search leaves
            // the user's selection as it was. The row is made current as well as selected, so the
            // keyboard goes on from it.
            DeselectAllItems();
            QTreeWidgetItem* item = m_list->topLevelItem(row);
            item->setSelected(true);
            m_list->setCurrentItem(item);
            m_list->scrollToItem(item);
            return true;
        }
    return false;
}

// A new or pasted object: the list shows it selected.
void CExplorerView::AfterNewObject(int id) {
    // The order matters: the new object has no row until the list is filled again, so selecting it
    // comes second. Column widths and caption follow, as both depend on the new content.
    OnUpdate(this, 0);
    SelectRowOf(id);
    AutoSizeColumns();
    UpdateContentsCaption();
}

// Each category creates its object in the selected group and gets its identifier, or -1 when
// nothing was created. Animals and check lists then open their own window and return inside the
// switch; the other categories leave it and share the steps at the end.
void CExplorerView::OnNewObject() {
    CGroupInfo* group = GetSelectedGroup();
    CVantoraDoc* herd = Herd();
    CHerdWindowDocument* windows = HerdWindows();
    if (!group || !herd || !windows)
        return;
    // Group and category are copied out before any dialog runs or the list is filled again; the
    // group pointer is not used after this point.
    const int groupID = group->GroupID;
    const int category = group->GroupTypeID;
    int id = -1;
    switch (category) {
    case kGroupAnimals: {
        CNewAnimalDlg dialog(herd, this);
        // Cancelling leaves before anything is stored.
        if (dialog.DoModal() != platform::IDOK)
            return;
        CNewAnimalRecord record;
        dialog.GetRecord(record);
        // Created after the dialog has closed, so the wait cursor covers the work and not the
        // user's input.
        CWaitCursor wait;
        id = explorer::NewAnimal(*herd, groupID, record);
        if (id == -1)
            return;
        AfterNewObject(id);
        static_cast<platform::Document*>(windows)->UpdateAllViews(this, 0);
        // The details window gets a navigation list with the new animal as its single entry.
        std::vector<int> navigation{id};
        if (!herd->OpenAnimalDetails(id, &navigation))
            ShowUntranslatedMessage("Can't create animal detail view.");
        return;
    }
    case kGroupCheckLists: {
        CWaitCursor wait;
        id = explorer::NewCheckList(*herd, groupID);
        if (id == -1)
            return;
        AfterNewObject(id);
        if (!herd->ShowCheckListView(id)) {
            ShowUntranslatedMessage("Can't create list view.");
            return;
        }
        // The new list opens with its design.
        if (platform::View* view =
                windows->FindView(id, [](platform::View* v) { return dynamic_cast<CQueryView*>(v); }))
            QTimer::singleShot(0, view->GetWidget(), [view] { view->ExecuteCommand(32893); });
        return;
    }
    // The open lists are checked before the event type is created, so a refusal leaves nothing
    // behind.
    case kGroupEventTypes:
        if (IsListViewOpen()) {
            TranslatedMessageBox("Please close all check lists before creating the event type.");
            return;
        }
        id = explorer::NewEventType(*herd, groupID);
        break;
    case kGroupTechnicians:
        id = explorer::NewTechnician(*herd, groupID);
        break;
    case kGroupReports:
        id = explorer::NewReport(*herd, groupID);
        break;
    case kGroupSemen:
        id = explorer::NewSemen(*herd, groupID);
        break;
    case kGroupBillingProfiles:
        id = explorer::NewBillingProfile(*herd, groupID);
        break;
    case kGroupCustomers:
        id = explorer::NewCustomer(*herd, groupID);
        break;
    case kGroupCharts:
        id = explorer::NewChart(*herd, groupID);
        break;
    case kGroupProtocols:
        id = explorer::NewProtocol(*herd, groupID);
        break;
    default:
        return;
    }
    if (id == -1)
        return;
    // Must come before OnOpenObject, which takes no identifier and works on the selected row; this
    // call selects the new one.
    AfterNewObject(id);
    // The new object opens for editing: its dialog, or its window with the design.
    OnOpenObject();
    // The command to send to the new window, 0 for none: a new report gets 32870, a new protocol
    // 32985, a new technician nothing.
    const int design = category == kGroupReports ? 32870 : category == kGroupProtocols ? 32985 : 0;
    // The command is posted through a zero timer, so it runs after this handler has returned to
    // the event loop. The window's widget is the timer's context: if it is destroyed first, Qt
    // drops the call and the captured view pointer is not used.
    if (design != 0)
        if (platform::View* view = windows->FindView(id))
            QTimer::singleShot(0, view->GetWidget(), [view, design] { view->ExecuteCommand(design); });
}

void CExplorerView::OnCheckListWizard() {
    CGroupInfo* group = GetSelectedGroup();
    CVantoraDoc* herd = Herd();
    if (!group || !herd || group->GroupTypeID != kGroupCheckLists)
        return;
    // A null result ends the command without touching the list or opening a window.
    CQuery* list = RunNewCheckListWizard(*herd, group->GroupID, this);
    if (!list)
        return;
    CWaitCursor wait;
    AfterNewObject(list->GetID());
    if (!herd->ShowCheckListView(list->GetID()))
        ShowUntranslatedMessage("Can't create list view.");
}

// Remembers an identifier, not the content, so a later paste reads the object as it is then. Each
// case clears the other two identifiers, which leaves at most one of the three different from -1.
// With several rows selected, the first in list order is the one copied.
void CExplorerView::OnCopy() {
    CGroupInfo* group = GetSelectedGroup();
    const std::vector<int> ids = GetSelectedIDs();
    if (!group || ids.empty())
        return;
    switch (group->GroupTypeID) {
    case kGroupCheckLists:
        m_copiedList = ids.front();
        m_copiedChart = m_copiedProtocol = -1;
        break;
    case kGroupCharts:
        m_copiedChart = ids.front();
        m_copiedList = m_copiedProtocol = -1;
        break;
    case kGroupProtocols:
        m_copiedProtocol = ids.front();
        m_copiedList = m_copiedChart = -1;
        break;
    // Other categories leave an earlier copy in place.
    default:
        break;
    }
}

// The copy goes into the selected group, which may differ from the one it was copied in. The
// remembered identifier is kept after a paste, so the same object can be pasted again.
void CExplorerView::OnPaste() {
    CGroupInfo* group = GetSelectedGroup();
    CVantoraDoc* herd = Herd();
    if (!group || !herd)
        return;
    int id = -1;
    CWaitCursor wait;
    if (group->GroupTypeID == kGroupCheckLists && m_copiedList != -1) {
        // The object may have been deleted since it was copied. Its identifier is then forgotten,
        // which also disables the paste command until something else is copied.
        if (!herd->GetObjectList().FindByID(m_copiedList)) {
            m_copiedList = -1;
            return;
        }
        id = explorer::PasteCheckList(*herd, m_copiedList, group->GroupID);
    } else if (group->GroupTypeID == kGroupCharts && m_copiedChart != -1) {
        if (!herd->GetObjectList().FindByID(m_copiedChart)) {
            m_copiedChart = -1;
            return;
        }
        id = explorer::PasteChart(*herd, m_copiedChart, group->GroupID);
    }
    // A copied protocol design has nothing to paste: pasting it is not offered beyond the command.
    if (id != -1)
        AfterNewObject(id);
}

// --- Delete ---

void CExplorerView::CloseViewsOfObject(int id) {
    CHerdWindowDocument* windows = HerdWindows();
    if (!windows)
        return;
    // The windows are collected first and closed in a second loop, so that closing one does not
    // change the document's list of views while it is being walked. The explorer itself is left
    // out.
    std::vector<platform::View*> views;
    for (platform::View* view : windows->GetViews())
        if (view != this && view->GetObjectID() == id)
            views.push_back(view);
    for (platform::View* view : views)
        windows->CloseView(view);
}

// Refusals and questions come first, and nothing is deleted until the last of them is passed. A
// check list that charts or reports use needs two confirmations, any other object one.
void CExplorerView::OnDeleteObjects() {
    const std::vector<int> ids = GetSelectedIDs();
    CGroupInfo* group = GetSelectedGroup();
    CVantoraDoc* herd = Herd();
    CHerdWindowDocument* windows = HerdWindows();
    if (ids.empty() || !group || !herd || !windows)
        return;
    const int category = group->GroupTypeID;
    if (category == kGroupEventTypes) {
        // One protected event type stops the whole command: with three selected and one of them
        // protected, none is deleted.
        for (int id : ids)
            if (auto* type = herd->GetObjectList().FindByID<CEventType>(id); type && !type->CanDelete) {
                ShowMessageText(
                    FormatTranslated("The event type '%s' cannot be deleted because it is needed by "
                                     "Vantora.",
                                     type->EventName.c_str()));
                return;
            }
        // Lists hold the event types' properties while they are open.
        if (IsListViewOpen()) {
            TranslatedMessageBox("Please close all check lists before deleting the event type.");
            return;
        }
    }
    if (Ask(DeleteQuestion(category, ids.size() > 1)) != platform::IDYES)
        return;
    if (category == kGroupCheckLists) {
        // Charts and reports built on a list lose it: say which before they do.
        std::vector<std::string> users;
        // Gathers the names for all selected lists before asking, so the user answers one question
        // for the whole selection and not one per list.
        for (int id : ids)
            for (const std::string& name : explorer::CheckListUsers(*herd, id))
                users.push_back(name);
        if (!users.empty()) {
            std::string text =
                Translate("These charts and reports use the check list and will no longer do so:");
            for (const std::string& name : users)
                text += "\n" + name;
            text += "\n\n" + Translate("Delete the check list anyway?");
            if (Ask(text) != platform::IDYES)
                return;
        }
    }
    bool failed = false;
    {
        CWaitCursor wait;
        // The callback lets the delete close the windows that show an object, given its
        // identifier. The flag must start as false, because it decides below whether the other
        // views are updated.
        explorer::DeleteObjects(
            *herd, category, ids, [this](int id) { CloseViewsOfObject(id); }, failed);
    }
    // After a failure the list is filled again, so it never shows an object already deleted.
    OnUpdate(this, 0);
    // The other views are updated only after a delete without failure, and not for technicians.
    // The explorer's own list has been filled again in either case.
    if (!failed && category != kGroupTechnicians)
        static_cast<platform::Document*>(windows)->UpdateAllViews(this, 0);
    UpdateContentsCaption();
}

// --- Groups ---

void CExplorerView::OnNewGroup() {
    QTreeWidgetItem* parentItem = m_tree->currentItem();
    CGroupInfo* parent = GetSelectedGroup();
    CVantoraDoc* herd = Herd();
    if (!parentItem || !parent || !herd)
        return;
    const std::string name = Translate("New Group");
    // The group is stored before it appears in the tree, because the tree item needs its
    // identifier. It takes over the parent's category. Cancelling the label edit that follows does
    // not undo it: the group stays under its default name.
    const int groupID = herd->AddGroup(parent->GroupID, name, parent->GroupTypeID, true, true, -1);
    if (groupID == -1)
        return;
    // Constructing the item with its parent appends it there and hands its ownership to the
    // parent.
    auto* item = new QTreeWidgetItem(parentItem);
    item->setText(0, QString::fromStdString(name));
    item->setData(0, kIdRole, groupID);
    item->setIcon(0, parentItem->icon(0));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // The parent must be open before the new item can be scrolled into view and edited.
    parentItem->setExpanded(true);
    m_tree->scrollToItem(item);
    m_tree->setCurrentItem(item);
    // The user names the group at once.
    m_tree->editItem(item, 0);
}

// Three things can refuse the delete before the herd is touched: protection, members, and an event
// type that moves animals into the group or one below it.
void CExplorerView::OnDeleteGroup() {
    CGroupInfo* group = GetSelectedGroup();
    CVantoraDoc* herd = Herd();
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!group || !herd || !item)
        return;
    if (!group->CanDelete) {
        TranslatedMessageBox("This group cannot be deleted.");
        return;
    }
    std::vector<int> members;
    herd->GetGroupMembers(group->GroupID, members, true);
    if (!members.empty()) {
        TranslatedMessageBox("This group cannot be deleted because it contains members.");
        return;
    }
    // Neither the group nor one below it may be where an event type moves animals.
    std::vector<int> subtree{group->GroupID};
    herd->GetChildGroupIDs(group->GroupID, subtree, true);
    // The cursor starts at -1 and carries the position from one search call to the next, so both
    // calls must be given the same variable.
    int cursor = -1;
    CVantoraObjectList& objects = herd->GetObjectList();
    for (auto* type = objects.FindFirstOfKind<CEventType>(cursor); type;
         type = objects.FindNextOfKind<CEventType>(cursor))
        if (std::find(subtree.begin(), subtree.end(), type->AutoMoveToGroup) != subtree.end()) {
            ShowMessageText(
                FormatTranslated("This group cannot be deleted because the event type %s causes animals to "
                                 "be moved to this group when it occurs.",
                                 type->EventName.c_str()),
                platform::MsgButtons::Ok, platform::MsgIcon::Error);
            return;
        }
    if (!explorer::DeleteGroupTree(*herd, group->GroupID)) {
        TranslatedMessageBox("Cannot delete group.");
        return;
    }
    // Done only after the herd has deleted the groups, so a failure leaves the tree as it was.
    // Deleting the item also removes it from the tree together with its child items.
    delete item;
    if (CHerdWindowDocument* windows = HerdWindows())
        static_cast<platform::Document*>(windows)->UpdateAllViews(this, 1);
}

// --- Dragging members onto a group ---

int CExplorerView::TreeGroupAt(const QPoint& viewportPosition) const {
    // Expects viewport coordinates, as the drag events supply them. Empty space, a group the herd
    // no longer has and a group of another category all give -1. The selected group itself is
    // returned like any other; the caller rules it out.
    QTreeWidgetItem* item = m_tree->itemAt(viewportPosition);
    CGroupInfo* selected = GetSelectedGroup();
    CVantoraDoc* herd = Herd();
    if (!item || !selected || !herd)
        return -1;
    CGroupInfo* target = herd->FindGroupInfo(item->data(0, kIdRole).toInt());
    // Members move only between groups of their own category.
    return target && target->GroupTypeID == selected->GroupTypeID ? target->GroupID : -1;
}

bool CExplorerView::eventFilter(QObject* watched, QEvent* event) {
    // Only these three event types are diverted, and HandleTreeDrop relies on that for its cast.
    // Everything else on the viewport takes its usual way.
    if (watched == m_tree->viewport() && (event->type() == QEvent::DragEnter ||
                                          event->type() == QEvent::DragMove || event->type() == QEvent::Drop))
        return HandleTreeDrop(event);
    return CBaseView::eventFilter(watched, event);
}

bool CExplorerView::HandleTreeDrop(QEvent* event) {
    // One cast serves all three events, since Qt derives the drag enter and drag move events from
    // the drop event. Every path returns true, which keeps the tree's own drop handling from
    // running, even where the drag is refused.
    auto* drop = static_cast<QDropEvent*>(event);
    // Rows of this explorer's list only (a drag the window system hands over has no source).
    const bool fromList =
        drop->source() == m_list || (!drop->source() && drop->mimeData() &&
                                     drop->mimeData()->hasFormat("application/x-qabstractitemmodeldatalist"));
    if (!fromList) {
        drop->ignore();
        return true;
    }
    if (event->type() == QEvent::DragEnter) {
        // The drag may pass over groups of other categories: it is judged group by group.
        drop->acceptProposedAction();
        return true;
    }
    const int target = TreeGroupAt(drop->position().toPoint());
    CGroupInfo* source = GetSelectedGroup();
    // With group 4 selected, a drag over group 6 of the same category is acceptable; over group 4
    // itself, or over empty space with its -1, it is not. This is worked out again for each move
    // and for the drop, so the pointer shows the state of the group below it.
    const bool acceptable = target != -1 && source && source->GroupID != target;
    if (event->type() == QEvent::DragMove) {
        if (acceptable) {
            drop->setDropAction(Qt::MoveAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    if (!acceptable) {
        drop->ignore();
        return true;
    }
    // The target's identifier alone is passed on. DropOnGroup reads the source group and the rows
    // from the selection when it runs.
    drop->setDropAction(Qt::MoveAction);
    drop->accept();
    // The move asks questions: it runs once the drag has ended.
    QTimer::singleShot(0, this, [this, target] { DropOnGroup(target); });
    return true;
}

// Repeats the checks made during the drag, because it runs later from a timer and the selection or
// the groups may have changed in between. A target that no longer fits ends the move without a
// message.
void CExplorerView::DropOnGroup(int targetGroupID) {
    CGroupInfo* source = GetSelectedGroup();
    CVantoraDoc* herd = Herd();
    const std::vector<int> ids = GetSelectedIDs();
    if (!source || !herd || ids.empty() || source->GroupID == targetGroupID)
        return;
    CGroupInfo* target = herd->FindGroupInfo(targetGroupID);
    if (!target || target->GroupTypeID != source->GroupTypeID)
        return;
    const bool plural = ids.size() > 1;
    // These two flags choose the question: inactive to active asks about returning to the herd,
    // active to inactive about leaving it as of today. When both are equal no question is asked,
    // so a move raises one question at most.
    const bool fromInactive = herd->IsNotInHerdGroup(source->GroupID);
    const bool toInactive = herd->IsNotInHerdGroup(targetGroupID);
    if (fromInactive && !toInactive &&
        TranslatedMessageBox(
            plural ? "You are moving inactive animals into a group of active animals.  This will "
                     "cause these animals to be placed back into the active herd. Are you sure you "
                     "want to do this?"
                   : "You are moving an inactive animal into a group of active animals.  This will "
                     "cause the animal to be placed back into the active herd. Are you sure you "
                     "want to do this?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    if (!fromInactive && toInactive &&
        TranslatedMessageBox(
            plural ? "You are moving active animals into a group reserved for inactive animals.  "
                     "This will cause these animals to be considered inactive as of today. Are you "
                     "sure you want to do this?"
                   : "You are moving an active animal into a group reserved for inactive animals.  "
                     "This will cause the animal to be considered inactive as of today. Are you "
                     "sure you want to do this?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    {
        CWaitCursor wait;
        explorer::MoveObjects(*herd, ids, source->GroupID, targetGroupID);
    }
    // The moved rows have left the selected group, so the explorer fills its list and renews its
    // caption before the other views are told.
    OnUpdate(this, 0);
    UpdateContentsCaption();
    if (CHerdWindowDocument* windows = HerdWindows())
        static_cast<platform::Document*>(windows)->UpdateAllViews(this, 0);
}
