/*
 * Loads private copies of an event type's items and reminders into two lists, lets the buttons
 * change those copies, and on OK turns the changes into database writes. The constructor builds
 * the widgets and reads the plain values; OnInitDialog then fills the lists and sets the starting
 * state of the controls. Each list row carries the address of its copy as item data, so a copy has
 * to live as long as its row. Items are tracked one by one as added, edited or deleted, while the
 * reminders share one flag and are rewritten as a whole. accept checks the input, calls
 * WriteChanges and brings the object in memory into line after that has succeeded.
 */
#include "events/ui/EventTypeEditDlg.h"

#include "database/EventTypeArgRS.h"
#include "database/EventTypeRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/ResultingExpectedEventRS.h"
#include "database/VTTransactionGuard.h"
#include "events/ui/ReminderDlg.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/ui/EventTypeArgDlg.h"
#include "model/ui/GroupComboBox.h"
#include "platform/core/Text.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// Qt makes push buttons in a dialog auto-default, so one with the focus would take over Enter.
// Turning that off keeps OK as the default button.
QPushButton* Button(QWidget* parent, const char* id, const char* text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(id);
    button->setAutoDefault(false);
    return button;
}

void FitColumns(CVTListCtrl* list) {
    for (int c = 0; c < list->GetColumnCount(); ++c)
        list->resizeColumnToContents(c);
}

// Leaves EventTypeArgID and CanDelete alone, so OnEditArg can use it on a stored item without
// losing which row of the table it belongs to.
void CopyValues(const CEventTypeArgDlg& dialog, CEventTypeArg& arg) {
    arg.ArgPrompt = dialog.m_prompt;
    arg.AbbreviatedArgPrompt = dialog.m_shortPrompt;
    arg.ArgType = dialog.m_ArgType;
    arg.MinLength = static_cast<int>(dialog.m_minLength);
    arg.MaxLength = static_cast<int>(dialog.m_maxLength);
    arg.MinValue = dialog.m_minValue;
    arg.MaxValue = dialog.m_maxValue;
    arg.MinValFloat = dialog.m_minValFloat;
    arg.MaxValFloat = dialog.m_maxValFloat;
    // Emptied first so that an edited item's old choices cannot remain beside the new ones.
    arg.Choices.clear();
    SplitString(dialog.m_choices, arg.Choices);
    arg.Required = dialog.m_required;
}

// Fills in everything except the id, the sequence number and the owning event type, which the
// caller sets for a new row and leaves as they are for an existing one. The recordset must already
// be in AddNew or Edit.
void WriteArgColumns(CEventTypeArgRS& rs, const CEventTypeArg& arg) {
    rs.m_ArgPrompt = arg.ArgPrompt;
    rs.m_AbbreviatedArgPrompt = arg.AbbreviatedArgPrompt;
    rs.m_ArgType = arg.ArgType;
    rs.m_ArgChoices = JoinStrings(arg.Choices);
    rs.m_Required = arg.Required ? 1 : 0;
    // Whole numbers keep their value limits in MinVal and MaxVal, every other kind its lengths.
    rs.m_MinVal = arg.ArgType == kArgWhole ? arg.MinValue : arg.MinLength;
    // A whole number limited to 1 through 10 is stored as 1 and 10, a text of 0 to 50 characters
    // as 0 and 50. The lengths of a whole number item are therefore not stored.
    rs.m_MaxVal = arg.ArgType == kArgWhole ? arg.MaxValue : arg.MaxLength;
    rs.m_MinValFloat = arg.MinValFloat;
    rs.m_MaxValFloat = arg.MaxValFloat;
    // Protected items do not get this far: OnEditArg refuses them and OnAddArg creates its items
    // with CanDelete set, so writing 1 does not lift a protection.
    rs.m_CanDelete = 1;
}

// The found flag tells a missing event type from one whose name is empty, since both return an
// empty string.
std::string EventName(CHerdDocument* document, int eventTypeID, bool& found) {
    auto* type = document->GetObjectList().FindByID<CEventType>(eventTypeID);
    found = type != nullptr;
    return type ? type->GetPropertyValue("Event Name", GetToday()) : std::string();
}

} // namespace

std::string DescribeEventTypeArg(const CEventTypeArg& arg) {
    switch (arg.ArgType) {
    case kArgText:
        return FormatTranslated("Text from %d to %d characters", arg.MinLength, arg.MaxLength);
    case kArgWhole:
        return FormatTranslated("Number between %d and %d", arg.MinValue, arg.MaxValue);
    case kArgDecimal:
        return FormatTranslated("Number between %.4f and %.4f", arg.MinValFloat, arg.MaxValFloat);
    case kArgChoice: {
        std::string text = Translate("From: ");
        for (size_t i = 0; i < arg.Choices.size(); ++i)
            text += (i ? ", " : "") + arg.Choices[i];
        // The prefix counts towards the 30 characters. With the choices "Left front", "Right
        // front" and "Left rear" the full text has 40 characters, so the list shows "From: Left
        // front, Right front,...".
        if (platform::CharCount(text) > 30)
            text = platform::TruncateChars(text, 30) + "...";
        return text;
    }
    case kArgSire:
        return Translate("Name of a sire");
    case kArgDam:
        return Translate("Name of a dam");
    default:
        // A kind without a case here gives an empty description rather than an error.
        return {};
    }
}

CEventTypeEditDlg::CEventTypeEditDlg(CHerdDocument* document, int eventTypeID, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_eventTypeID(eventTypeID) {
    // The type may be missing from the document. The fields then keep their empty defaults, and
    // the dialog still opens.
    if (CEventType* type = FindEventType()) {
        m_name = type->GetPropertyValue("Event Name", GetToday());
        m_abbreviation = type->AbbreviatedEventName;
        // A cost that was not set is shown as a default amount, so the edit has something to
        // format.
        m_cost = type->EventCost.IsNull() ? platform::Currency() : type->EventCost;
    }
    setWindowTitle("Event Type");
    auto* layout = new QGridLayout(this);
    // The counter moves on with the last widget of each row, so the order of the addWidget calls
    // decides the layout.
    int row = 0;
    layout->addWidget(new QLabel("Event Type Name:", this), row, 0);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName("1205");
    // The limits of 20 here and 5 for the abbreviation are repeated in accept, where the texts are
    // read. Change them together.
    m_nameEdit->setMaxLength(20);
    layout->addWidget(m_nameEdit, row++, 1, 1, 3);
    // The dollar sign is a placeholder that OnInitDialog replaces with the document's currency
    // symbol.
    m_costLabel = new QLabel("Cost:   $", this);
    m_costLabel->setObjectName("1717");
    layout->addWidget(m_costLabel, row, 0);
    m_costEdit = new QLineEdit(this);
    m_costEdit->setObjectName("1718");
    m_costEdit->setMaximumWidth(100);
    layout->addWidget(m_costEdit, row++, 1);
    layout->addWidget(new QLabel("Abbreviation:", this), row, 0);
    m_abbreviationEdit = new QLineEdit(this);
    m_abbreviationEdit->setObjectName("1840");
    m_abbreviationEdit->setMaxLength(5);
    m_abbreviationEdit->setMaximumWidth(100);
    layout->addWidget(m_abbreviationEdit, row, 1);
    layout->addWidget(new QLabel("(5 characters maximum)", this), row++, 2, 1, 2);

    layout->addWidget(new QLabel("Additional information:", this), row++, 0, 1, 4);
    m_argList = new CVTListCtrl(this);
    m_argList->setObjectName("1519");
    // The list spans three grid rows and three columns, leaving the fourth column for its three
    // buttons. That is why the counter then moves on by 3.
    layout->addWidget(m_argList, row, 0, 3, 3);
    m_addArg = Button(this, "1521", "Add...");
    m_editArg = Button(this, "1530", "Edit...");
    m_deleteArg = Button(this, "1523", "Del");
    layout->addWidget(m_addArg, row, 3);
    layout->addWidget(m_editArg, row + 1, 3);
    layout->addWidget(m_deleteArg, row + 2, 3);
    row += 3;
    layout->addWidget(new QLabel("Resulting reminders:", this), row++, 0, 1, 4);
    m_expectedList = new CVTListCtrl(this);
    m_expectedList->setObjectName("1208");
    layout->addWidget(m_expectedList, row, 0, 3, 3);
    m_addExpected = Button(this, "1211", "Add...");
    m_editExpected = Button(this, "1214", "Edit...");
    m_deleteExpected = Button(this, "1526", "Del");
    layout->addWidget(m_addExpected, row, 3);
    layout->addWidget(m_editExpected, row + 1, 3);
    layout->addWidget(m_deleteExpected, row + 2, 3);
    row += 3;
    m_autoMoveCheck = new QCheckBox(
        "When adding an event of this type, automatically move the affected animal(s) to this group:", this);
    m_autoMoveCheck->setObjectName("2047");
    layout->addWidget(m_autoMoveCheck, row++, 0, 1, 4);
    m_groupPicker = new CGroupComboBox(this);
    m_groupPicker->setObjectName("1000");
    layout->addWidget(m_groupPicker, row++, 1, 1, 3);
    m_cutoffCheck = new QCheckBox(
        "In check lists, don't show events with dates before the most recent event of this type:", this);
    m_cutoffCheck->setObjectName("1986");
    layout->addWidget(m_cutoffCheck, row++, 0, 1, 4);
    m_cutoffList = new QComboBox(this);
    m_cutoffList->setObjectName("1001");
    layout->addWidget(m_cutoffList, row++, 1, 1, 3);

    m_help = new CHelpButton(this);
    m_help->setObjectName("3");
    layout->addWidget(m_help, row, 0);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("1");
    ok->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("2");
    layout->addWidget(buttons, row, 1, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &CEventTypeEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEventTypeEditDlg::reject);

    for (CVTListCtrl* list : {m_argList, m_expectedList}) {
        // Whole-row, single selection gives SelectedRow one clear answer, on which the Edit and
        // Del handlers depend.
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setRootIsDecorated(false);
        connect(list, &QTreeWidget::itemSelectionChanged, this, &CEventTypeEditDlg::OnSelectionChanged);
    }
    connect(m_addArg, &QPushButton::clicked, this, &CEventTypeEditDlg::OnAddArg);
    connect(m_editArg, &QPushButton::clicked, this, &CEventTypeEditDlg::OnEditArg);
    connect(m_deleteArg, &QPushButton::clicked, this, &CEventTypeEditDlg::OnDeleteArg);
    // A double-click runs the same handler as the Edit button, so protected items are refused here
    // as well.
    connect(m_argList, &QTreeWidget::itemDoubleClicked, this, &CEventTypeEditDlg::OnEditArg);
    connect(m_addExpected, &QPushButton::clicked, this, &CEventTypeEditDlg::OnAddExpected);
    connect(m_editExpected, &QPushButton::clicked, this, &CEventTypeEditDlg::OnEditExpected);
    connect(m_deleteExpected, &QPushButton::clicked, this, &CEventTypeEditDlg::OnDeleteExpected);
    connect(m_expectedList, &QTreeWidget::itemDoubleClicked, this, &CEventTypeEditDlg::OnEditExpected);
    // The clicked signal comes from the user and not from setChecked, so OnInitDialog has to call
    // both of these handlers itself.
    connect(m_autoMoveCheck, &QCheckBox::clicked, this, &CEventTypeEditDlg::OnAutoMoveClicked);
    connect(m_cutoffCheck, &QCheckBox::clicked, this, &CEventTypeEditDlg::OnCutoffClicked);
    connect(m_groupPicker, &QComboBox::activated, this, [this] { m_groupChanged = true; });
    // textEdited reports typing but not setText, so filling the edits from code does not count as
    // a change by the user.
    connect(m_nameEdit, &QLineEdit::textEdited, this, [this] { m_nameEdited = true; });
    connect(m_costEdit, &QLineEdit::textEdited, this, [this] { m_costEdited = true; });
    connect(m_abbreviationEdit, &QLineEdit::textEdited, this, [this] { m_abbreviationEdited = true; });
}

CEventTypeEditDlg::~CEventTypeEditDlg() = default;

// Looks the type up by id on each call and returns null when the document does not have it, so
// callers must test the result.
CEventType* CEventTypeEditDlg::FindEventType() const {
    return m_document->GetObjectList().FindByID<CEventType>(m_eventTypeID);
}

bool CEventTypeEditDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("EventTypeEditDlg");
    m_argList->InsertColumn(0, Translate("Prompt"));
    m_argList->InsertColumn(1, Translate("Type"));
    m_argList->InsertColumn(2, Translate("Required?"));
    m_expectedList->InsertColumn(0, Translate("Event Type"));
    m_expectedList->InsertColumn(1, Translate("Days from this Event"), CVTListCtrl::kWholeNumber);
    // Kept apart from m_name because accept needs the name the dialog started with to decide
    // whether a rename calls for a question.
    m_nameAtOpening = m_name;
    m_argList->DeleteAllItems();
    m_expectedList->DeleteAllItems();
    m_argRows.clear();
    m_expectedRows.clear();
    CEventType* type = FindEventType();
    if (type) {
        for (int i = 0; i < type->GetArgCount(); ++i) {
            // A copy, so edits cannot reach the document before OK. The vector holds owning
            // pointers, so when it grows the copies stay where they are and the addresses kept in
            // the list rows remain valid.
            m_argRows.push_back(std::make_unique<CEventTypeArg>(*type->GetArg(i)));
            SetArgRow(m_argRows.back().get());
        }
        for (int i = 0; i < type->GetExpectedEventCount(); ++i) {
            m_expectedRows.push_back(std::make_unique<CExpectedEventType>(*type->GetExpectedEvent(i)));
            SetExpectedRow(-1, m_expectedRows.back().get());
        }
    }
    m_nameEdit->setText(QString::fromStdString(m_name));
    m_abbreviationEdit->setText(QString::fromStdString(m_abbreviation));
    const std::string symbol = m_document->GetCurrencySymbol();
    m_costEdit->setText(QString::fromStdString(FormatCurrency(m_cost, symbol.c_str(), false)));
    m_costEdited = false;
    // The settings below all come from the type, so without one there is nothing to set. accept
    // later reports the missing type.
    if (!type)
        return true;
    // No row has been picked yet; OnSelectionChanged enables these buttons once one is.
    m_editArg->setEnabled(false);
    m_deleteArg->setEnabled(false);
    m_editExpected->setEnabled(false);
    m_deleteExpected->setEnabled(false);

    m_groupPicker->SetGroupType(kGroupAnimals);
    m_groupPicker->m_withNone = true;
    m_groupPicker->FillGroups(m_document);
    m_groupPicker->SelectGroup(type->AutoMoveToGroup);
    // In AutoMoveToGroup, as in CutoffEventTypeID below, -1 means that the option is off.
    m_autoMoveCheck->setChecked(type->AutoMoveToGroup != -1);

    m_cutoffCheck->setChecked(type->CutoffEventTypeID != -1);
    const CVantoraObjectList& objects = m_document->GetObjectList();
    // The loop has no filter, so the type being edited is offered too. Each entry carries its
    // type's id, which findData below and accept use instead of the name.
    int cursor = -1;
    for (auto* t = objects.FindFirstOfKind<CEventType>(cursor); t;
         t = objects.FindNextOfKind<CEventType>(cursor))
        m_cutoffList->addItem(QString::fromStdString(t->EventName), t->GetID());
    // findData also gives -1 when the stored cut-off type is no longer in the document. The box
    // then stays checked with nothing selected, and accept asks for a choice.
    m_cutoffList->setCurrentIndex(
        type->CutoffEventTypeID != -1 ? m_cutoffList->findData(type->CutoffEventTypeID) : -1);
    // Called for their effect on the enabled state of the group picker and the cut-off list, which
    // setChecked alone does not bring about.
    OnAutoMoveClicked();
    OnCutoffClicked();
    // Has to follow OnAutoMoveClicked, which raises m_groupChanged even when called from here.
    m_groupChanged = m_abbreviationEdited = m_nameEdited = false;

    m_costLabel->setText(m_costLabel->text().replace('$', QString::fromStdString(symbol)));
    // Only the name is locked for a type that cannot be deleted. The focus goes to the item list
    // because a disabled edit cannot hold it.
    if (!type->CanDelete) {
        m_nameEdit->setEnabled(false);
        m_argList->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// Finds the row by the address of the copy, not by its prompt, so items with equal prompts are
// kept apart. Without a match it appends a row, which lets the same method serve adding and
// editing.
void CEventTypeEditDlg::SetArgRow(CEventTypeArg* arg) {
    int row = -1;
    for (int r = 0; r < m_argList->GetItemCount(); ++r)
        if (m_argList->GetItemData(r) == reinterpret_cast<quintptr>(arg))
            row = r;
    if (row < 0) {
        row = m_argList->InsertItem(m_argList->GetItemCount(), arg->ArgPrompt);
        m_argList->SetItemData(row, reinterpret_cast<quintptr>(arg));
    }
    m_argList->SetItemText(row, 0, arg->ArgPrompt);
    m_argList->SetItemText(row, 1, DescribeEventTypeArg(*arg));
    m_argList->SetItemText(row, 2, Translate(arg->Required ? "Yes" : "No"));
    FitColumns(m_argList);
}

// A row of -1 appends a line and ties it to the copy; a row number refreshes the text of that line
// and leaves its item data alone.
void CEventTypeEditDlg::SetExpectedRow(int row, CExpectedEventType* expected) {
    bool known = false;
    const std::string name = EventName(m_document, expected->EventTypeID, known);
    if (!known)
        return;
    if (row < 0) {
        row = m_expectedList->InsertItem(m_expectedList->GetItemCount(), name);
        m_expectedList->SetItemData(row, reinterpret_cast<quintptr>(expected));
    }
    m_expectedList->SetItemText(row, 0, name);
    m_expectedList->SetItemText(row, 1, FormatText("%ld", static_cast<long>(expected->Days)));
    FitColumns(m_expectedList);
}

int CEventTypeEditDlg::SelectedRow(CVTListCtrl* list) const {
    QTreeWidgetItem* item = list->currentItem();
    // Qt keeps a current item even when nothing is selected, so the current item alone would let
    // Edit and Del act on a row that is not highlighted.
    if (!item || !item->isSelected())
        return -1;
    return list->indexOfTopLevelItem(item);
}

// Serves both lists and works out all four buttons each time, so it need not know which list sent
// the signal.
void CEventTypeEditDlg::OnSelectionChanged() {
    const bool arg = SelectedRow(m_argList) >= 0, expected = SelectedRow(m_expectedList) >= 0;
    m_editArg->setEnabled(arg);
    m_deleteArg->setEnabled(arg);
    m_editExpected->setEnabled(expected);
    m_deleteExpected->setEnabled(expected);
}

void CEventTypeEditDlg::OnAddArg() {
    CEventTypeArgDlg dialog(m_document, this);
    if (dialog.DoModal() != platform::IDOK)
        return;
    auto arg = std::make_unique<CEventTypeArg>();
    // An id of -1 marks an item that is not stored yet. Editing and deleting test for it to choose
    // their bookkeeping.
    arg->EventTypeArgID = -1;
    arg->CanDelete = 1;
    CopyValues(dialog, *arg);
    // m_addedArgs only borrows the pointer, while m_argRows owns the item. The address is taken
    // before the move empties the local pointer, and it stays the same afterwards.
    m_addedArgs.push_back(arg.get());
    m_argRows.push_back(std::move(arg));
    SetArgRow(m_argRows.back().get());
}

void CEventTypeEditDlg::OnEditArg() {
    const int row = SelectedRow(m_argList);
    if (row < 0)
        return;
    auto* arg = reinterpret_cast<CEventTypeArg*>(m_argList->GetItemData(row));
    if (!arg->CanDelete) {
        TranslatedMessageBox("This event information cannot be edited because it is required by Vantora.");
        return;
    }
    CEventTypeArgDlg dialog(m_document, this);
    dialog.m_ArgType = arg->ArgType;
    dialog.m_prompt = arg->ArgPrompt;
    dialog.m_shortPrompt = arg->AbbreviatedArgPrompt;
    // The dialog holds lengths as unsigned, so a stored -1 would turn into a huge number without
    // this lower bound of 0.
    dialog.m_minLength = static_cast<unsigned>(std::max(0, arg->MinLength));
    dialog.m_maxLength = static_cast<unsigned>(std::max(0, arg->MaxLength));
    dialog.m_minValue = arg->MinValue;
    dialog.m_maxValue = arg->MaxValue;
    dialog.m_minValFloat = arg->MinValFloat;
    dialog.m_maxValFloat = arg->MaxValFloat;
    dialog.m_choices = JoinStrings(arg->Choices);
    dialog.m_required = arg->Required;
    if (dialog.DoModal() != platform::IDOK)
        return;
    CopyValues(dialog, *arg);
    SetArgRow(arg);
    // An item with id -1 is skipped because m_addedArgs already points to this copy and OK writes
    // its latest values. The set holds a stored id once, however often the item is edited.
    if (arg->EventTypeArgID != -1)
        m_updatedArgIDs.insert(arg->EventTypeArgID);
}

void CEventTypeEditDlg::OnDeleteArg() {
    const int row = SelectedRow(m_argList);
    if (row < 0)
        return;
    auto* arg = reinterpret_cast<CEventTypeArg*>(m_argList->GetItemData(row));
    if (!arg->CanDelete) {
        TranslatedMessageBox("This event information cannot be deleted because it is required by Vantora.");
        return;
    }
    // A stored item is noted for deletion, and any pending update of it is dropped. One added in
    // this session has no row in the database, so taking it off the added list is enough.
    if (arg->EventTypeArgID != -1) {
        m_deletedArgIDs.push_back(arg->EventTypeArgID);
        m_updatedArgIDs.erase(arg->EventTypeArgID);
    } else {
        m_addedArgs.erase(std::remove(m_addedArgs.begin(), m_addedArgs.end(), arg), m_addedArgs.end());
    }
    m_argList->DeleteItem(row);
    // Erasing frees the item, so it comes after the list row and the entry in m_addedArgs are
    // gone; neither may be left with a dangling pointer.
    m_argRows.erase(
        std::remove_if(m_argRows.begin(), m_argRows.end(), [&](const auto& a) { return a.get() == arg; }),
        m_argRows.end());
    FitColumns(m_argList);
    OnSelectionChanged();
}

void CEventTypeEditDlg::OnAddExpected() {
    // Passes the name as typed so far, which may differ from the stored one.
    CReminderDlg dialog(m_document, m_eventTypeID, m_nameEdit->text().toStdString(), this);
    if (dialog.DoModal() != platform::IDOK)
        return;
    auto expected = std::make_unique<CExpectedEventType>();
    expected->EventTypeID = dialog.m_resultingEventTypeID;
    expected->Days = dialog.m_days;
    m_expectedRows.push_back(std::move(expected));
    SetExpectedRow(-1, m_expectedRows.back().get());
    // Reminders are not tracked singly: this flag makes WriteChanges replace the whole set.
    m_expectedChanged = true;
}

void CEventTypeEditDlg::OnEditExpected() {
    const int row = SelectedRow(m_expectedList);
    if (row < 0)
        return;
    auto* expected = reinterpret_cast<CExpectedEventType*>(m_expectedList->GetItemData(row));
    CReminderDlg dialog(m_document, m_eventTypeID, m_nameEdit->text().toStdString(), this);
    dialog.m_resultingEventTypeID = expected->EventTypeID;
    dialog.m_days = expected->Days;
    if (dialog.DoModal() != platform::IDOK)
        return;
    expected->EventTypeID = dialog.m_resultingEventTypeID;
    expected->Days = dialog.m_days;
    SetExpectedRow(row, expected);
    m_expectedChanged = true;
}

void CEventTypeEditDlg::OnDeleteExpected() {
    const int row = SelectedRow(m_expectedList);
    if (row < 0)
        return;
    auto* expected = reinterpret_cast<CExpectedEventType*>(m_expectedList->GetItemData(row));
    // The row goes before the copy it points to, as in OnDeleteArg.
    m_expectedList->DeleteItem(row);
    m_expectedRows.erase(std::remove_if(m_expectedRows.begin(), m_expectedRows.end(),
                                        [&](const auto& e) { return e.get() == expected; }),
                         m_expectedRows.end());
    m_expectedChanged = true;
    OnSelectionChanged();
}

void CEventTypeEditDlg::OnAutoMoveClicked() {
    m_groupChanged = true;
    const bool on = m_autoMoveCheck->isChecked();
    m_groupPicker->setEnabled(on);
    // accept reads the group from the picker whether or not the box is checked, so clearing the
    // choice here is what makes a switched-off move save as -1.
    if (!on)
        m_groupPicker->SelectGroup(-1);
}

void CEventTypeEditDlg::OnCutoffClicked() {
    m_cutoffChanged = true;
    // Unlike the group, the choice in the list is kept when the box is cleared, so checking it
    // again brings it back. accept ignores the choice while the box is off.
    m_cutoffList->setEnabled(m_cutoffCheck->isChecked());
}

// Runs from reading the edits through the checks and questions to the write, and changes the
// object in memory last. Each early return leaves the dialog open with the user's entries in
// place.
void CEventTypeEditDlg::accept() {
    std::string name, abbreviation;
    platform::Currency cost;
    if (!ReadText(m_nameEdit, name, 20) || !ReadText(m_abbreviationEdit, abbreviation, 5) ||
        !ReadCurrencyAmount(m_costEdit, cost))
        return;
    // A type without a name could not be told apart in any list.
    if (platform::Trim(name).empty()) {
        TranslatedMessageBox("You must enter a name.");
        FocusControl(m_nameEdit);
        return;
    }
    // Asked because WriteChanges also deletes the values that events have recorded for these
    // items.
    if (!m_deletedArgIDs.empty() &&
        TranslatedMessageBox(
            "You have deleted one or more additional event information items.  All data related to "
            "these items will be removed for all events and reminders.  Are you sure you want to "
            "continue?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    // The flag records typing, not a difference, so retyping the same name still brings up the
    // question. A type that still had its initial name at opening is exempt.
    if (m_nameEdited && m_nameAtOpening != kNewEventTypeName &&
        TranslatedMessageBox(
            "You have changed the name of this event type.  This may cause some of your lists and "
            "reports to no longer work correctly.  Are you sure you want to continue?",
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    CEventType* type = FindEventType();
    if (!type) {
        TranslatedMessageBox("Cannot find event type object!");
        return;
    }
    const int autoMove = m_groupPicker->GetSelectedGroupID();
    if (m_autoMoveCheck->isChecked() && autoMove == -1) {
        TranslatedMessageBox("Select the destination group or remove the check mark.");
        m_groupPicker->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_cutoffCheck->isChecked() && m_cutoffList->currentIndex() < 0) {
        TranslatedMessageBox("Select a \"Don't Show\" event type or remove the check mark.");
        m_cutoffList->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int cutoff = m_cutoffCheck->isChecked() && m_cutoffList->currentIndex() >= 0
                           ? m_cutoffList->currentData().toInt()
                           : -1;
    // "Vaccination" without an abbreviation is saved with "Vacci".
    if (abbreviation.empty())
        abbreviation = platform::TruncateChars(name, 5);
    bool rowFound = false;
    bool written = false;
    try {
        // An exception leaves WriteChanges before its commit, so the handler below finds nothing
        // saved and the type in memory still as it was.
        written = WriteChanges(name, abbreviation, cost, autoMove, cutoff, rowFound);
    } catch (CVTDBException& e) {
        ReportDBException("Error updating event type in database", e);
        return;
    }
    if (!written) {
        // Said only now that the refused write's transaction has ended.
        TranslatedMessageBox("This event type name is already in use.");
        FocusControl(m_nameEdit);
        return;
    }
    // Only now that the file holds the changes does the object in memory take them.
    if (rowFound) {
        type->EventName = name;
        type->AbbreviatedEventName = abbreviation;
        type->EventCost = cost;
        type->AutoMoveToGroup = autoMove;
        type->CutoffEventTypeID = cutoff;
    }
    // The item and reminder changes went straight to the tables, so the object's own lists are
    // reset before derived properties are made from it.
    type->ResetArgs();
    type->ResetExpectedEvents();
    // The old properties are removed by type id, so this has to come before the new ones are added
    // or it would take those away too.
    m_document->RemoveDerivedProperties(m_eventTypeID);
    m_document->AddDerivedProperties(*type);
    m_name = name;
    m_abbreviation = abbreviation;
    m_cost = cost;
    CBaseDialog::accept();
}

bool CEventTypeEditDlg::WriteChanges(const std::string& name, const std::string& abbreviation,
                                     const platform::Currency& cost, int autoMove, int cutoff,
                                     bool& rowFound) {
    CVTDatabase* db = m_document->GetDatabase();
    // The guard covers every statement below. Leaving by return or exception before Commit undoes
    // them all.
    CVTTransactionGuard guard(*db);
    {
        CEventTypeRS rs(db);
        // Leaving out the type's own row lets it be saved under an unchanged name: type 7 does not
        // collide with itself, but another type of that name stops the save.
        rs.m_strFilter = FormatText("EventName = %s AND EventTypeID <> %d", QuoteForSQL(name, true).c_str(),
                                    m_eventTypeID);
        rs.Open();
        if (!rs.IsEOF()) {
            rs.Close();
            return false; // the name is taken; the guard rolls back
        }
        // The same recordset serves both questions. A new filter takes effect with Requery.
        rs.m_strFilter = FormatText("EventTypeID = %d", m_eventTypeID);
        rs.Requery();
        rowFound = !rs.IsEOF();
        if (rowFound) {
            // The reminders this type settles (DeleteRemindersWithin) are not edited here and stay.
            rs.Edit();
            rs.m_EventName = name;
            rs.m_AbbreviatedEventName = abbreviation;
            rs.m_EventCost = cost;
            rs.m_AutoMoveToGroup = autoMove;
            rs.m_CutoffEventTypeID = cutoff;
            rs.Update();
        }
    }
    for (int id : m_deletedArgIDs) {
        // The recorded values go before the item they belong to, so no EventArg row is left
        // pointing to an item that is gone.
        db->ExecuteSQL(FormatText("DELETE FROM EventArg WHERE EventTypeArgID = %d", id));
        db->ExecuteSQL(FormatText("DELETE FROM EventTypeArg WHERE EventTypeArgID = %d", id));
    }
    if (!m_addedArgs.empty()) {
        // These starting values hold when MAX finds no rows and returns null. If the highest id is
        // 41, two new items get 42 and 43; if the type's last sequence number is 2, they get 3 and
        // 4. The ids run across all event types, the sequence numbers within this one.
        int nextID = 1, nextSeq = 0;
        CVTRecordSet query(db);
        query.Open("SELECT MAX(EventTypeArgID) AS LastID FROM EventTypeArg");
        if (!query.IsEOF() && !query.IsColumnNull("LastID"))
            nextID = query.GetLongValue("LastID") + 1;
        query.Close();
        query.Open(FormatText("SELECT MAX(SeqNbr) AS LastSeq FROM EventTypeArg WHERE EventTypeID = %d",
                              m_eventTypeID));
        if (!query.IsEOF() && !query.IsColumnNull("LastSeq"))
            nextSeq = query.GetLongValue("LastSeq") + 1;
        query.Close();
        CEventTypeArgRS rs(db);
        // A filter that matches nothing opens the table for adding without loading any rows.
        rs.m_strFilter = "0 = 1";
        rs.Open();
        // Goes through the items in the order they were added, so their sequence numbers keep that
        // order.
        for (CEventTypeArg* arg : m_addedArgs) {
            rs.AddNew();
            rs.m_EventTypeArgID = nextID++;
            rs.m_SeqNbr = nextSeq++;
            rs.m_EventTypeID = m_eventTypeID;
            WriteArgColumns(rs, *arg);
            rs.Update();
        }
    }
    for (int id : m_updatedArgIDs) {
        // The set holds ids only, so the edited values are fetched from the copy that carries the
        // id.
        auto row = std::find_if(m_argRows.begin(), m_argRows.end(),
                                [&](const auto& a) { return a->EventTypeArgID == id; });
        if (row == m_argRows.end())
            continue;
        CEventTypeArgRS rs(db);
        rs.m_strFilter = FormatText("EventTypeArgID = %d", id);
        rs.Open();
        if (rs.IsEOF())
            continue; // deleted meanwhile
        rs.Edit();
        WriteArgColumns(rs, **row);
        rs.Update();
    }
    if (m_expectedChanged) {
        // Clearing the old rows first means that edited and removed reminders need no handling of
        // their own. When no reminder was touched, the stored rows are left as they are.
        db->ExecuteSQL(
            FormatText("DELETE FROM ResultingExpectedEvent WHERE EventTypeID = %d", m_eventTypeID));
        CResultingExpectedEventRS rs(db);
        rs.m_strFilter = "0 = 1";
        rs.Open();
        // Writes one row for each line in the list, taking the values from the copy behind the
        // line and not from its displayed text.
        for (int r = 0; r < m_expectedList->GetItemCount(); ++r) {
            auto* expected = reinterpret_cast<CExpectedEventType*>(m_expectedList->GetItemData(r));
            rs.AddNew();
            rs.m_EventTypeID = m_eventTypeID;
            rs.m_ResultingExpectedEventTypeID = expected->EventTypeID;
            rs.m_ResultingExpectedEventDays = expected->Days;
            rs.Update();
        }
    }
    // Must stay the last step, after every write, so that the type, its items and its reminders
    // are saved together or not at all.
    guard.Commit();
    return true;
}
