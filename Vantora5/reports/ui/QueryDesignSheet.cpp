/*
 * Builds a three-tab sheet that edits the CQuery returned by the view's GetQuery. Each page copies
 * the list into its widgets when it is initialised, and accept() checks the General and Data pages
 * before it stores, so a refused page leaves the list's conditions and texts as they were. The
 * Data page keeps its conditions in the CVTQuery control and, beside it, a vector of row states
 * matched by row index for what the control has no place for. The control and the herd's field
 * catalogue are tied together by catalogue position, which serves as the definition identifier in
 * both directions.
 */
#include "reports/ui/QueryDesignSheet.h"

#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "model/EventType.h"
#include "model/HerdDocument.h"
#include "model/QueryFieldDef.h"
#include "platform/core/Profile.h"
#include "reports/Query.h"
#include "reports/ui/QueryView.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTQuery.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Hands back the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <typename T> T* Named(T* widget, const char* id) {
    widget->setObjectName(id);
    return widget;
}

// A day count as typed: digits only.
QLineEdit* DaysEdit(QWidget* parent, const char* id) {
    auto* edit = Named(new QLineEdit(parent), id);
    // The pattern also accepts an empty text, so the field can be cleared while typing; Apply
    // decides what count is stored then.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    edit->setMaximumWidth(60);
    return edit;
}

// The catalogue position of an entry: the control's definition identifier.
int CataloguePosition(const CQueryFieldDefList& catalogue, const CQueryFieldDef* def) {
    // Entries are compared by address, so def has to come from this same catalogue; an equal copy
    // would not be found.
    for (int i = 0; i < catalogue.GetCount(); ++i)
        if (catalogue.GetAt(i) == def)
            return i;
    // StoreConditions skips rows that carry this same -1.
    return -1;
}

} // namespace

// --- General -------------------------------------------------------------------------------------

CQueryDesignGeneralPage::CQueryDesignGeneralPage(CHerdDocument* document, CQueryView* view, QWidget* parent)
    : CBasePropertyPage(IDD, "General", parent), m_document(document), m_view(view) {
    // Only the widgets are built here. Their values arrive in OnInitDialog, which is why the sheet
    // asks IsInitialized before it reads a page back.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Check List Name:", this), 0, 0);
    m_name = Named(new QLineEdit(this), "1506");
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel("RFID Note:", this), 1, 0);
    m_rfidNote = Named(new QLineEdit(this), "1993");
    grid->addWidget(m_rfidNote, 1, 1);
    grid->addWidget(new QLabel("Default Event Type:", this), 2, 0);
    m_eventType = Named(new QComboBox(this), "2007");
    grid->addWidget(m_eventType, 2, 1);
    grid->addWidget(new QLabel("As of:", this), 3, 0);
    m_asOf = Named(new CVTDateCtrl(this), "2077");
    grid->addWidget(m_asOf, 3, 1);
    m_autoRefresh = Named(
        new QCheckBox("Automatically Refresh the List Whenever the Data Becomes Obsolete", this), "1458");
    grid->addWidget(m_autoRefresh, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    // textEdited is sent for typing but not for setText, so the upper-casing does not call itself.
    // setText moves the cursor to the end, hence the saved position: typing b between A and C
    // leaves the cursor at 2, and it is put back to 2 in ABC.
    connect(m_rfidNote, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int at = m_rfidNote->cursorPosition();
        m_rfidNote->setText(text.toUpper());
        m_rfidNote->setCursorPosition(at);
    });
    // The view's date follows the field at once: Cancel does not take it back.
    connect(m_asOf, &CVTDateCtrl::dateChanged, this, [this] {
        // A date signal sent while the page is still being set up must not overwrite the view's
        // date.
        if (IsInitialized())
            m_view->SetAsOfDate(m_asOf->GetDate());
    });
}

bool CQueryDesignGeneralPage::OnInitDialog() {
    CBasePropertyPage::OnInitDialog();
    // The limits are set before the texts are loaded, so a stored name longer than 100 characters
    // is shown cut to 100, and OK would store it that way.
    m_name->setMaxLength(100);
    m_rfidNote->setMaxLength(8);
    CWaitCursor wait;
    LoadFromList();
    return true;
}

// Can be called again at a later time: the event types are added once, while the other widgets are
// overwritten with the list's values and lose what was typed in them.
void CQueryDesignGeneralPage::LoadFromList() {
    CQuery* list = m_view->GetQuery();
    if (!list)
        return;
    // Without this guard a second load would add each event type to the box again.
    if (!m_comboFilled) {
        // The entry carries -1, the same number Apply stores when the box has no current item, so
        // both mean no default event type.
        m_eventType->addItem(Q("-- " + Translate("None") + " --"), -1);
        CVantoraObjectList& objects = m_document->GetObjectList();
        // The cursor holds the search position between the two Find calls and must be handed on
        // unchanged.
        int cursor = 0;
        for (CEventType* type = objects.FindFirstOfKind<CEventType>(cursor); type;
             type = objects.FindNextOfKind<CEventType>(cursor))
            m_eventType->addItem(Q(type->EventName), type->GetID());
        // Sorts by the shown text. The identifiers travel with their entries, and the current
        // entry is chosen further down by identifier, so the new order does no harm.
        m_eventType->model()->sort(0);
        m_comboFilled = true;
    }
    m_name->setText(Q(list->Description));
    m_rfidNote->setText(Q(list->RFIDNote));
    m_asOf->SetDate(m_view->GetAsOfDate());
    m_autoRefresh->setChecked(list->AutoRefresh);
    // findData gives -1 for an event type that no longer exists; the box then shows nothing, and
    // Apply stores -1.
    m_eventType->setCurrentIndex(m_eventType->findData(list->DefaultEventTypeID));
    // With the whole name selected, typing replaces it at once, which suits a new list that still
    // has its default name.
    m_name->setFocus();
    m_name->selectAll();
}

bool CQueryDesignGeneralPage::Validate() {
    // Trimming serves the test alone: a name of three spaces is refused, but a name with a leading
    // space is accepted and stored with that space.
    if (m_name->text().trimmed().isEmpty()) {
        TranslatedMessageBox("Please enter a name for the check list.", platform::MsgButtons::Ok,
                             platform::MsgIcon::Error);
        m_name->setFocus();
        return false;
    }
    return true;
}

// Checks nothing itself, so Validate has to have passed before; accept() keeps that order.
void CQueryDesignGeneralPage::Apply() {
    CQuery* list = m_view->GetQuery();
    if (!list)
        return;
    list->AutoRefresh = m_autoRefresh->isChecked();
    list->Description = m_name->text().toStdString();
    m_view->SetAsOfDate(m_asOf->GetDate());
    list->RFIDNote = m_rfidNote->text().toStdString();
    // The index is tested first because currentData of an empty selection would convert to 0,
    // which is not the number used for no event type.
    list->DefaultEventTypeID = m_eventType->currentIndex() < 0 ? -1 : m_eventType->currentData().toInt();
}

// --- Data ----------------------------------------------------------------------------------------

CQueryDesignDataPage::CQueryDesignDataPage(CHerdDocument* document, CQueryView* view, QWidget* parent)
    : CBasePropertyPage(IDD, "Data", parent), m_document(document), m_view(view) {
    auto* layout = new QGridLayout(this);
    auto* hint = Named(new CVTStatic("Only include animals that meet these conditions:", this), "1524");
    layout->addWidget(hint, 0, 0, 1, 2);
    m_criteria = new CVTQuery(this);
    QString error;
    // If the control cannot be made, the page shows the reason in its place and keeps it in
    // m_controlError. m_criteria still points to an object then, but one whose Control() is null,
    // so the methods that load, store or refresh test IsControlCreated first.
    if (m_criteria->Create("", QRect(), this, 1195)) {
        m_criteria->setMinimumSize(520, 260);
        layout->addWidget(m_criteria, 1, 0);
    } else {
        m_controlError = m_criteria->CreateError();
        layout->addWidget(new QLabel(m_controlError, this), 1, 0);
    }
    auto* buttons = new QVBoxLayout;
    // Creates, names and stacks a button in one call; the buttons stand below each other in the
    // order of these calls.
    auto button = [this, buttons](const char* id, const char* text) {
        auto* b = Named(new QPushButton(text, this), id);
        buttons->addWidget(b);
        return b;
    };
    m_delete = button("1173", "Delete");
    m_insert = button("1347", "Insert");
    m_up = button("1502", "Up");
    m_down = button("1504", "Down");
    m_or = button("1537", "OR");
    m_and = button("1346", "AND");
    auto* sort = Named(new QGroupBox("Sort", this), "sortGroup");
    auto* sortLayout = new QVBoxLayout(sort);
    m_ascending = Named(new QRadioButton("Asc", sort), "2022");
    m_descending = Named(new QRadioButton("Dsc", sort), "2023");
    // The marks show the selected row's sort, so both may be clear.
    m_ascending->setAutoExclusive(false);
    m_descending->setAutoExclusive(false);
    sortLayout->addWidget(m_ascending);
    sortLayout->addWidget(m_descending);
    buttons->addWidget(sort);
    buttons->addStretch();
    layout->addLayout(buttons, 1, 1);
    layout->setColumnStretch(0, 1);

    connect(m_delete, &QPushButton::clicked, this, &CQueryDesignDataPage::OnDelete);
    connect(m_insert, &QPushButton::clicked, this, &CQueryDesignDataPage::OnInsert);
    connect(m_up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(m_or, &QPushButton::clicked, this, &CQueryDesignDataPage::OnOr);
    connect(m_and, &QPushButton::clicked, this, &CQueryDesignDataPage::OnAnd);
    // With exclusivity off, clicking a set mark clears it; OnSort ends in UpdateButtons, which
    // sets both marks again from the sort state. As clicked is not sent by setChecked, that does
    // not lead back into OnSort.
    connect(m_ascending, &QRadioButton::clicked, this, [this] { OnSort(1); });
    connect(m_descending, &QRadioButton::clicked, this, [this] { OnSort(-1); });
    // The buttons and sort marks describe the selected row, so they are worked out again when the
    // selection moves.
    connect(m_criteria, &CVTQuery::CurSelChanged, this, &CQueryDesignDataPage::UpdateButtons);
}

bool CQueryDesignDataPage::IsControlCreated() const {
    return m_criteria->Control() != nullptr;
}

bool CQueryDesignDataPage::OnInitDialog() {
    CBasePropertyPage::OnInitDialog();
    if (!IsControlCreated())
        return true;
    m_criteria->SetLanguageID(GetInterfaceLanguage());
    const CQueryFieldDefList& catalogue = m_document->GetQueryFieldDefs();
    // The definitions go into the control before LoadConditions runs, since its rows refer to them
    // by the position i given here.
    for (int i = 0; i < catalogue.GetCount(); ++i) {
        const CQueryFieldDef* def = catalogue.GetAt(i);
        // Remembers which field OnInsert puts into a new row; without a match it stays 0, the
        // first catalogue entry.
        if (def->Name == "Barn Name")
            m_defaultField = i;
        std::string units;
        // For a choice the units argument carries the choices instead, joined by a bar: the two
        // choices Yes and No become Yes|No. Their order matters, as the condition stores a choice
        // as a number.
        if (def->Type == kPropChoice) {
            for (size_t c = 0; c < def->Choices.size(); ++c)
                units += (c ? "|" : "") + def->Choices[c];
        } else {
            units = def->Units;
        }
        m_criteria->InsertFieldDef(def->DisplayName, i, def->Type, units);
    }
    CWaitCursor wait;
    LoadConditions(true);
    return true;
}

// With replace set, the rows and their states are built anew. Without it, condition i is written
// over row i, and the row states stay, so the control must already hold the same rows in the same
// order.
void CQueryDesignDataPage::LoadConditions(bool replace) {
    CQuery* list = m_view->GetQuery();
    if (!IsInitialized() || !list || !IsControlCreated())
        return;
    if (replace) {
        // Row 0 is deleted as many times as there were rows at the start, since the following rows
        // move up after each deletion.
        for (long n = m_criteria->GetNumFields(); n > 0; --n)
            m_criteria->DeleteField(0);
        // Cleared after the deletions, so anything SyncRowStates did to the states while rows were
        // disappearing is dropped too. m_nextKey runs on, which keeps the new keys different from
        // the old ones.
        m_rows.clear();
        m_sortKey = -1;
        m_sortDirection = 1;
        // While this is false, StoreConditions writes back the sort code each row was loaded with.
        m_sortTouched = false;
    }
    // The list view sorts by the first sorted condition among those it shows as columns; the sheet
    // shows that one (a hidden condition's sort is kept as stored, but sorts nothing).
    bool sortShown = false;
    const CQueryFieldDefList& catalogue = m_document->GetQueryFieldDefs();
    for (int i = 0; i < list->GetFieldCount(); ++i) {
        const CQueryField* condition = list->GetField(i);
        const CQueryFieldDef* def = condition->GetDefinition();
        QVariant value;
        // The definition's type decides which field class the condition is cast to.
        // StoreConditions uses the same pairing in reverse, so a new type has to be added in both
        // switches.
        switch (def->Type) {
        case kPropWhole:
        case kPropChoice:
            value = static_cast<qint32>(static_cast<const CIntQueryField*>(condition)->Value);
            break;
        case kPropDecimal:
            value = static_cast<const CFloatQueryField*>(condition)->Value;
            break;
        case kPropDate:
            value = Q(static_cast<const CDateQueryField*>(condition)->GetValueText());
            break;
        default:
            value = Q(static_cast<const CStringQueryField*>(condition)->GetValue());
            break;
        }
        const int position = CataloguePosition(catalogue, def);
        const long result =
            replace ? m_criteria->AddField(position, condition->OperatorCode, value, condition->Show)
                    : m_criteria->SetField(i, position, condition->OperatorCode, value, condition->Show);
        // The control refused the row. No state is added either, which keeps row and state indexes
        // equal.
        if (result != 0)
            continue;
        // AddField appends, so the new row is the last one: with three rows now present it is row
        // 2.
        const long row = replace ? m_criteria->GetNumFields() - 1 : i;
        if (condition->ORInd)
            m_criteria->SetFieldBeginOR(row, true);
        if (replace) {
            // The values follow the member order of RowState: key, synchronisation flag, stored
            // sort, then the definition and text of an unmatched choice.
            m_rows.push_back({m_nextKey++, condition->IncludeInHotSynch, condition->SortCode, nullptr, {}});
            // A stored choice that fits none of the property's choices has no number to show, so
            // its text is kept here for StoreConditions to put back.
            if (const auto* choice = dynamic_cast<const CEnumQueryField*>(condition))
                m_rows.back().unmatched = choice->GetUnmatchedOperand();
            m_rows.back().unmatchedOf = def;
        }
        // The first shown condition with a sort code wins. With codes 1 (hidden), -1 (shown) and 1
        // (shown), the second row's key is taken, with direction -1. The size test matters when
        // rows were overwritten in place and may outnumber the states.
        if (condition->SortCode != 0 && condition->Show && !sortShown &&
            static_cast<size_t>(row) < m_rows.size()) {
            sortShown = true;
            m_sortKey = m_rows[static_cast<size_t>(row)].key;
            m_sortDirection = condition->SortCode < 0 ? -1 : 1;
        }
    }
    UpdateButtons();
}

// Matches the number of states to the number of rows by adding or cutting at the end. That is
// right for rows added at the end of the table; a change further up must move its own state, as
// OnDelete, OnInsert and OnMove do.
void CQueryDesignDataPage::SyncRowStates() {
    // A negative count is raised to 0 first, because converted to size_t it would become a huge
    // number.
    const auto n = static_cast<size_t>(std::max(0L, m_criteria->GetNumFields()));
    while (m_rows.size() < n)
        m_rows.push_back({m_nextKey++, false, 0, nullptr, {}});
    m_rows.resize(n);
}

void CQueryDesignDataPage::UpdateButtons() {
    if (!IsControlCreated())
        return;
    // Comes before the marks are worked out: it makes sure m_rows has n entries, so index s is
    // valid below.
    SyncRowStates();
    const long s = m_criteria->GetCurSel();
    const long n = m_criteria->GetNumFields();
    // The first row has nothing before it to be joined to, so it cannot begin an OR and both
    // joining buttons stay off there.
    const bool beginsOR = s > 0 && m_criteria->GetFieldBeginOR(s);
    m_or->setEnabled(s > 0 && !beginsOR);
    m_and->setEnabled(s > 0 && beginsOR);
    m_up->setEnabled(s > 0);
    // With three rows, Down is on for rows 0 and 1 and off for row 2. The test for -1 is needed
    // because -1 would also be less than n - 1.
    m_down->setEnabled(s != -1 && s < n - 1);
    m_delete->setEnabled(s != -1);
    m_insert->setEnabled(s != -1);
    // The sort is recognised by the row's key and not by its index, so it stays with its row when
    // rows are moved.
    const bool sorted = s >= 0 && s < n && m_rows[static_cast<size_t>(s)].key == m_sortKey;
    m_ascending->setChecked(sorted && m_sortDirection > 0);
    m_descending->setChecked(sorted && m_sortDirection < 0);
}

// Marks the view's design as changed as soon as a button is used, before it is known whether a row
// is selected; nothing in this sheet takes the mark back.
void CQueryDesignDataPage::Changed() {
    m_view->SetDesignChanged(true);
}

void CQueryDesignDataPage::SetBeginOR(bool beginOR) {
    Changed();
    const long s = m_criteria->GetCurSel();
    if (s == -1)
        return;
    m_criteria->SetFieldBeginOR(s, beginOR);
    // UpdateButtons reads the current selection, so the row is selected again before it is called.
    m_criteria->SetCurSel(s);
    UpdateButtons();
}

void CQueryDesignDataPage::OnDelete() {
    Changed();
    // Row and state counts are made equal before the deletion, so that index s means the same row
    // in both.
    SyncRowStates();
    const long s = m_criteria->GetCurSel();
    if (s >= 0 && m_criteria->DeleteField(s) == 0 && static_cast<size_t>(s) < m_rows.size()) {
        // Losing the sorted row counts as a choice to have no sort. If a second row had a stored
        // code of -1, it would otherwise be written back and become the sort; with m_sortTouched
        // set, the remaining rows get 0.
        if (m_rows[static_cast<size_t>(s)].key == m_sortKey) {
            m_sortKey = -1;
            m_sortTouched = true;
        }
        m_rows.erase(m_rows.begin() + s);
    }
    UpdateButtons();
}

void CQueryDesignDataPage::OnInsert() {
    Changed();
    SyncRowStates();
    const long s = m_criteria->GetCurSel();
    if (s == -1)
        return;
    // The operator -1 stands for no relationship chosen yet; StoreConditions leaves such a row out
    // until one is picked. The new state goes in at the same index s, so the states of the old row
    // s and those after it shift along with their rows.
    if (m_criteria->InsertField(s, m_defaultField, -1, QString(), true) == 0 &&
        static_cast<size_t>(s) <= m_rows.size())
        m_rows.insert(m_rows.begin() + s, RowState{m_nextKey++, false, 0, nullptr, {}});
    UpdateButtons();
}

void CQueryDesignDataPage::OnMove(int step) {
    Changed();
    SyncRowStates();
    const long s = m_criteria->GetCurSel();
    if (s == -1)
        return;
    const long result = step < 0 ? m_criteria->MoveFieldUp(s) : m_criteria->MoveFieldDown(s);
    const long to = s + step;
    // The whole state changes places, key included, so the sort follows its row without touching
    // m_sortKey: if row 2 has key 7 and moves up, m_rows[1] has key 7 afterwards.
    if (result == 0 && to >= 0 && static_cast<size_t>(to) < m_rows.size())
        std::swap(m_rows[static_cast<size_t>(s)], m_rows[static_cast<size_t>(to)]);
    // The selection goes along with the moved row, so repeated clicks carry it further;
    // UpdateButtons turns Up and Down off at the ends.
    m_criteria->SetCurSel(to);
    UpdateButtons();
}

void CQueryDesignDataPage::OnSort(int direction) {
    Changed();
    SyncRowStates();
    const long s = m_criteria->GetCurSel();
    // There is one key for the whole table, so choosing a row takes the sort away from the row
    // that had it. Without a selected row the key becomes -1 and no row is sorted.
    m_sortKey = s >= 0 && static_cast<size_t>(s) < m_rows.size() ? m_rows[static_cast<size_t>(s)].key : -1;
    m_sortDirection = direction;
    m_sortTouched = true;
    UpdateButtons();
}

bool CQueryDesignDataPage::Validate() {
    if (m_criteria->GetNumFields() == 0) {
        TranslatedMessageBox("Enter at least one field for the check list.", platform::MsgButtons::Ok,
                             platform::MsgIcon::Error);
        return false;
    }
    // A number condition whose typed text the control could not read has no value: it is refused
    // and shown, never stored as 0 or as its leading digits.
    const CQueryFieldDefList& catalogue = m_document->GetQueryFieldDefs();
    for (long i = 0; i < m_criteria->GetNumFields(); ++i) {
        const long defID = m_criteria->GetFieldDefID(i);
        const short op = m_criteria->GetFieldOperator(i);
        // Operators 1 to 6 are those that compare with a value; for others an absent value is no
        // mistake.
        if (defID < 0 || defID >= catalogue.GetCount() || op < 1 || op > 6)
            continue; // no field, or a relationship that takes no value
        const int type = catalogue.GetAt(static_cast<int>(defID))->Type;
        // An invalid variant is how an unreadable number shows up here. Choices, dates and texts
        // are not tested.
        if ((type != kPropWhole && type != kPropDecimal) || m_criteria->GetFieldValue(i).isValid())
            continue;
        TranslatedMessageBox("Please enter a number.", platform::MsgButtons::Ok, platform::MsgIcon::Error);
        // Selects the refused row, so the user sees which number is meant once the message is
        // closed.
        m_criteria->SetCurSel(i);
        return false;
    }
    return true;
}

void CQueryDesignDataPage::StoreConditions() {
    CQuery* list = m_view->GetQuery();
    if (!IsInitialized() || !list || !IsControlCreated())
        return;
    // Gives m_rows one entry for each row, which the index further down relies on.
    SyncRowStates();
    const CQueryFieldDefList& catalogue = m_document->GetQueryFieldDefs();
    // From here on the old conditions are gone. What has to survive must come from the control or
    // from m_rows, such as the synchronisation flag, the stored sort and an unmatched choice.
    list->RemoveAllFields();
    const long n = m_criteria->GetNumFields();
    for (long i = 0; i < n; ++i) {
        const short op = m_criteria->GetFieldOperator(i);
        const long defID = m_criteria->GetFieldDefID(i);
        if (op == -1 || defID == -1)
            continue; // a row whose field or relationship was never chosen
        // The definition identifier is the catalogue position: exact even where two entries share a
        // shown name.
        if (defID < 0 || defID >= catalogue.GetCount())
            continue;
        const CQueryFieldDef* def = catalogue.GetAt(static_cast<int>(defID));
        const QVariant value = m_criteria->GetFieldValue(i);
        // CreateQueryField supplies the class that belongs to the definition's type, and the casts
        // below depend on that.
        std::unique_ptr<CQueryField> condition = CreateQueryField(def);
        switch (def->Type) {
        case kPropWhole:
        case kPropChoice:
            // For a relationship that takes no value the variant may be invalid, and toInt then
            // gives 0.
            static_cast<CIntQueryField*>(condition.get())->Value = value.toInt();
            break;
        case kPropDecimal:
            static_cast<CFloatQueryField*>(condition.get())->Value = value.toDouble();
            break;
        case kPropDate:
            static_cast<CDateQueryField*>(condition.get())->SetValueText(value.toString().toStdString());
            break;
        default:
            static_cast<CStringQueryField*>(condition.get())->SetValue(value.toString().toStdString());
            break;
        }
        const RowState& state = m_rows[static_cast<size_t>(i)];
        // The kept text returns only if the row still shows no choice and still has the property
        // it was loaded with. Picking a choice or another property drops it.
        if (def->Type == kPropChoice && value.toInt() < 0 && state.unmatchedOf == def &&
            !state.unmatched.empty())
            condition->SetStoredValue(state.unmatched);
        condition->OperatorCode = op;
        condition->Show = m_criteria->GetFieldShow(i);
        condition->ORInd = m_criteria->GetFieldBeginOR(i);
        // After a sort choice exactly the row with the chosen key gets a code: keys 4, 5 and 6
        // with key 5 and direction -1 give 0, -1 and 0. Otherwise the rows keep their loaded
        // codes, including those of hidden conditions.
        if (m_sortTouched)
            condition->SortCode = state.key == m_sortKey ? m_sortDirection : 0;
        else
            condition->SortCode = state.storedSort;
        condition->IncludeInHotSynch = state.includeInHotSynch;
        list->AddField(std::move(condition));
    }
}

// --- Additional Data -----------------------------------------------------------------------------

CQueryDesignAdditionalDataPage::CQueryDesignAdditionalDataPage(CQueryView* view, QWidget* parent)
    : CBasePropertyPage(IDD, "Additional Data", parent), m_view(view) {
    auto* layout = new QVBoxLayout(this);
    // Builds one line with check box, day field and label; check and days are references, so the
    // page's members are filled in through them.
    auto groupRow = [this, layout](const char* checkId, const char* text, const char* editId,
                                   QCheckBox*& check, QLineEdit*& days) {
        auto* row = new QHBoxLayout;
        check = Named(new QCheckBox(text, this), checkId);
        days = DaysEdit(this, editId);
        row->addWidget(check);
        row->addWidget(days);
        auto* label = new QLabel("days", this);
        row->addWidget(label);
        row->addStretch();
        layout->addLayout(row);
    };
    // Lays the boxes out three to a row, so the box with index 4 lands in row 1, column 1. Each
    // box is stored with its bit, and loading and applying walk these pairs instead of naming the
    // boxes.
    auto boxes = [this, layout](std::initializer_list<std::tuple<const char*, const char*, int>> items,
                                std::vector<std::pair<QCheckBox*, int>>& out) {
        auto* grid = new QGridLayout;
        int i = 0;
        for (const auto& [id, text, bit] : items) {
            auto* box = Named(new QCheckBox(text, this), id);
            grid->addWidget(box, i / 3, i % 3);
            out.emplace_back(box, bit);
            ++i;
        }
        layout->addLayout(grid);
    };
    groupRow("2053", "Include the following summary test day data for the last", "1891", m_testDayGroup,
             m_testDayDays);
    // These twelve bits together make 0xFFF, the mask LoadFromList tests for this group. A new box
    // here needs a bit inside the mask or a wider mask.
    boxes({{"1333", "Milk Weight", 0x1},
           {"1334", "Milk Value", 0x2},
           {"1335", "Mngt Level Milk", 0x4},
           {"1336", "Energy Corrected Milk", 0x8},
           {"1337", "Fat Corrected Milk", 0x10},
           {"2065", "Fat Weight", 0x20},
           {"2070", "Protein Weight", 0x40},
           {"2067", "Fat %", 0x80},
           {"2072", "Protein %", 0x100},
           {"1893", "Protein : Fat Ratio", 0x200},
           {"1171", "SCC", 0x400},
           {"1492", "DIM", 0x800}},
          m_testDayBoxes);
    groupRow("2062", "Include the following data for individual milkings for the last", "1892",
             m_milkingGroup, m_milkingDays);
    // These bits together make 0x1F8000 and share AdditionalData with the group above, so the two
    // sets must not overlap.
    boxes({{"1338", "Milk Weight", 0x8000},
           {"1339", "Milking Time", 0x10000},
           {"1340", "Peak Temperature", 0x20000},
           {"1341", "Temperature Flag", 0x40000},
           {"1342", "SCC Indication", 0x80000},
           {"1343", "Conductivity", 0x100000}},
          m_milkingBoxes);
    auto* summary = Named(new QGroupBox("Summary Rows", this), "summaryGroup");
    auto* summaryLayout = new QHBoxLayout(summary);
    // The summary bits go into SummaryData, a number of its own, so they may repeat values used by
    // the two groups above.
    for (auto [id, text, bit] :
         {std::tuple{"1467", "Total", 1}, std::tuple{"1470", "Average", 2}, std::tuple{"1474", "High", 4},
          std::tuple{"1476", "Low", 8}, std::tuple{"2076", "Standard Deviation", 16},
          std::tuple{"1460", "Count", 32}}) {
        auto* box = Named(new QCheckBox(text, summary), id);
        summaryLayout->addWidget(box);
        m_summaryBoxes.emplace_back(box, bit);
    }
    layout->addWidget(summary);
    layout->addStretch();
    // The two groups exclude each other.
    connect(m_testDayGroup, &QCheckBox::clicked, this, [this] {
        // setChecked does not send clicked, so clearing the other group does not set off its
        // handler. The boxes inside that group keep their marks.
        m_milkingGroup->setChecked(false);
        EnableGroups();
    });
    connect(m_milkingGroup, &QCheckBox::clicked, this, [this] {
        m_testDayGroup->setChecked(false);
        EnableGroups();
    });
}

bool CQueryDesignAdditionalDataPage::OnInitDialog() {
    CBasePropertyPage::OnInitDialog();
    LoadFromList();
    return true;
}

void CQueryDesignAdditionalDataPage::LoadFromList() {
    CQuery* list = m_view->GetQuery();
    if (!list)
        return;
    for (auto [box, bit] : m_summaryBoxes)
        box->setChecked((list->SummaryData & bit) != 0);
    for (auto* boxes : {&m_testDayBoxes, &m_milkingBoxes})
        for (auto [box, bit] : *boxes)
            box->setChecked((list->AdditionalData & bit) != 0);
    // Whether a group is on is not stored but read from its bits: 0x401 ticks the test-day group
    // with Milk Weight and SCC, while 0x8000 ticks the milking group.
    m_testDayGroup->setChecked((list->AdditionalData & 0xFFF) != 0);
    m_milkingGroup->setChecked((list->AdditionalData & 0x1F8000) != 0);
    // The list holds a single count, so both fields start with it, whichever group is on.
    const QString days = QString::number(list->AdditionalDataMonths);
    m_testDayDays->setText(days);
    m_milkingDays->setText(days);
    EnableGroups();
}

// Disabled boxes keep their marks, so ticking a group again brings back the earlier choice; Apply
// leaves them out by looking at the group and not at the enabled state.
void CQueryDesignAdditionalDataPage::EnableGroups() {
    for (auto [group, boxes, days] : {std::tuple{m_testDayGroup, &m_testDayBoxes, m_testDayDays},
                                      std::tuple{m_milkingGroup, &m_milkingBoxes, m_milkingDays}}) {
        const bool on = group->isChecked();
        for (auto [box, bit] : *boxes)
            box->setEnabled(on);
        days->setEnabled(on);
    }
}

// The sheet calls this without asking whether the page was shown, so that test stands here;
// without it, a page never opened would wipe the stored choices.
void CQueryDesignAdditionalDataPage::Apply() {
    CQuery* list = m_view->GetQuery();
    if (!IsInitialized() || !list)
        return;
    // Bits are joined with OR: Total and High give 1 | 4 = 5.
    int summary = 0;
    for (auto [box, bit] : m_summaryBoxes)
        if (box->isChecked())
            summary |= bit;
    list->SummaryData = summary;
    // Stays 0 when neither group is ticked, and also when a ticked group has no ticked box; such a
    // list shows both groups off at the next load.
    int bits = 0;
    std::string days;
    // The test-day group wins when a stored list had both.
    if (m_testDayGroup->isChecked() || m_milkingGroup->isChecked()) {
        const bool testDays = m_testDayGroup->isChecked();
        for (auto [box, bit] : testDays ? m_testDayBoxes : m_milkingBoxes)
            if (box->isChecked())
                bits |= bit;
        days = (testDays ? m_testDayDays : m_milkingDays)->text().toStdString();
    }
    list->AdditionalData = bits;
    // A count that is not above 0 is stored as 30, so a typed 0 becomes 30 while 45 stays 45.
    const int count = ReadLeadingInteger(days);
    list->AdditionalDataMonths = count > 0 ? count : 30;
}

// --- Sheet ---------------------------------------------------------------------------------------

CQueryDesignPropertySheet::CQueryDesignPropertySheet(CHerdDocument* document, CQueryView* view, bool newList,
                                                     QWidget* parent)
    : CBaseDialog(0, parent) {
    setWindowTitle(Q(Translate("List Design")));
    auto* layout = new QVBoxLayout(this);
    m_tabs = Named(new QTabWidget(this), "pages");
    layout->addWidget(m_tabs);
    m_general = new CQueryDesignGeneralPage(document, view, m_tabs);
    m_data = new CQueryDesignDataPage(document, view, m_tabs);
    m_additional = new CQueryDesignAdditionalDataPage(view, m_tabs);
    // The three pages have different pointer types, so the list's element type is written out; the
    // compiler could not deduce a common one.
    for (CBasePropertyPage* page : std::initializer_list<CBasePropertyPage*>{m_general, m_data, m_additional})
        m_tabs->addTab(page, page->GetTitle());
    // MakeButtonRow takes this pointer by reference and sets it, so the help button can be used
    // only after that call.
    CHelpButton* help = nullptr;
    layout->addLayout(MakeButtonRow(help, "3"));
    help->SetHelpTopic("QueryDesignPropertySheet");
    help->setText(Q(Translate("Help")));
    // A new list always starts with its name.
    const int last = newList ? 0 : platform::Profile::GetInt("Settings", "ListDesignLastPage", 0);
    // A stored index that fits no tab, such as 5 with three tabs, opens the first page.
    m_tabs->setCurrentIndex(last >= 0 && last < m_tabs->count() ? last : 0);
}

void CQueryDesignPropertySheet::accept() {
    // Only pages that were shown check and write their settings.
    if (m_general->IsInitialized() && !m_general->Validate()) {
        m_tabs->setCurrentWidget(m_general);
        return;
    }
    if (m_data->IsInitialized() && !m_data->Validate()) {
        m_tabs->setCurrentWidget(m_data);
        return;
    }
    if (m_general->IsInitialized())
        m_general->Apply();
    if (m_data->IsInitialized())
        m_data->StoreConditions();
    m_additional->Apply();
    CBaseDialog::accept();
}

// In Qt both OK and Cancel end in done, so the last page is remembered either way; the constructor
// reads it for lists that are not new.
void CQueryDesignPropertySheet::done(int result) {
    platform::Profile::WriteInt("Settings", "ListDesignLastPage", m_tabs->currentIndex());
    CBaseDialog::done(result);
}
