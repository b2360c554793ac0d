/*
 * Builds one new check list in memory over four pages that share the CQuery owned by the wizard
 * sheet. The name page fills its naming fields, the filter page turns ticked catalogue properties
 * into conditions, the field page edits those conditions by index, and the last page reorders
 * them. Data passes between pages through that CQuery when a page is left, so the field and order
 * pages read it afresh in OnSetActive. A handler that returns false keeps the sheet on the same
 * page, which serves both to refuse input and to step through the conditions.
 * RunNewCheckListWizard takes the list out of the accepted wizard and hands it over for saving.
 */
#include "reports/ui/NewCheckListWizard.h"

#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "model/QueryFieldDef.h"
#include "platform/core/Text.h"
#include "reports/Query.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Names a control and hands it back with its own type, so a member can be created, named and
// assigned in one expression.
template <typename T> T* Named(T* widget, const char* id) {
    widget->setObjectName(id);
    return widget;
}

const char kPageCaption[] = "New Check List Wizard";
// The letter at a position belongs to the entry at the same position in the field page's unit box,
// so the two must be changed together. 'M' is at 2, where the box has "Month(s)".
const char kUnits[] = "DWMQY";

CVTStatic* Intro(QWidget* page, const char* text) {
    auto* intro = Named(new CVTStatic(text, page), "1524");
    intro->setWordWrap(true);
    return intro;
}

void SetButtons(QWidget* page, int buttons) {
    // A page that sits in no wizard sheet is left alone.
    if (CWizardSheet* sheet = CWizardSheet::Of(page))
        sheet->SetWizardButtons(buttons);
}

// The relationships offered for a property type: their words and operator codes.
std::vector<std::pair<const char*, int>> OperatorsOf(short type) {
    // The texts are combo rows, while the codes travel as item data because rows and codes differ
    // between types. For a text property "has no value" is row 3 but code 7, since the ordering
    // relationships 3 to 6 are not offered.
    switch (type) {
    case kPropWhole:
    case kPropDecimal:
        return {{"is anything", 0},  {"is equal to", 1},  {"is not equal to", 2},
                {"is less than", 3}, {"is more than", 4}, {"is no more than", 5},
                {"is at least", 6},  {"has no value", 7}, {"has a valid value", 8}};
    case kPropText:
    case kPropChoice:
        return {{"is anything", 0},
                {"is equal to", 1},
                {"is not equal to", 2},
                {"has no value", 7},
                {"has a valid value", 8}};
    case kPropDate:
        return {{"is any date", 0},    {"is on", 1},        {"is not on", 2},
                {"is before", 3},      {"is after", 4},     {"is on or before", 5},
                {"is on or after", 6}, {"is undefined", 7}, {"is defined", 8}};
    default:
        return {{"is anything", 0}};
    }
}

} // namespace

// --- Name ----------------------------------------------------------------------------------------

CNewCheckListWizardNamePage::CNewCheckListWizardNamePage(CVantoraDoc* document, CNewCheckListWizard* wizard)
    : CBasePropertyPage(IDD, kPageCaption), m_document(document), m_wizard(wizard) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Intro(this, "This wizard will help you to create a checklist easily and quickly."));
    layout->addWidget(new QLabel("Please enter a name for the new checklist:", this));
    m_name = Named(new QLineEdit(this), "1858");
    m_name->setMaxLength(100);
    layout->addWidget(m_name);
    layout->addWidget(
        Named(new QLabel("Please enter an abbreviated name for Vantora Companion:", this), "1860"));
    m_abbreviated = Named(new QLineEdit(this), "1859");
    m_abbreviated->setMaxLength(24);
    layout->addWidget(m_abbreviated);
    m_synchronise = Named(new QCheckBox("Include in Vantora Companion", this), "2049");
    layout->addWidget(m_synchronise);
    layout->addStretch();
}

bool CNewCheckListWizardNamePage::OnSetActive() {
    SetButtons(this, PSWIZB_NEXT);
    return true;
}

bool CNewCheckListWizardNamePage::OnWizardNext() {
    const std::string name = m_name->text().toStdString();
    const std::string abbreviated = m_abbreviated->text().toStdString();
    // Shows the message, puts the cursor in the box to be corrected and returns false, so a check
    // can refuse the page in one statement.
    auto refuse = [](const char* message, QLineEdit* box) {
        TranslatedMessageBox(message);
        box->setFocus();
        return false;
    };
    if (name.empty())
        return refuse("Please enter a name for the checklist.", m_name);
    CVantoraObjectList& objects = m_document->GetObjectList();
    int cursor = 0;
    // Names are compared without regard to case, so "Dry Cows" is refused when the herd already
    // has "dry cows".
    for (CQuery* list = objects.FindFirstOfKind<CQuery>(cursor); list;
         list = objects.FindNextOfKind<CQuery>(cursor))
        if (platform::EqualsNoCase(list->GetName(), name))
            return refuse("This check list name is in use. Please choose another one.", m_name);
    // The short name is required just for a list that goes to the Companion; otherwise an empty
    // one is accepted and stored as it is.
    if (m_synchronise->isChecked() && abbreviated.empty())
        return refuse("Please enter an abbreviated name for the checklist.  This name is used in the Vantora "
                      "Companion when you HotSync it with Vantora.",
                      m_abbreviated);
    // The shared list is touched after the checks have passed, so a refused name leaves it as it
    // was.
    CQuery& list = m_wizard->GetList();
    list.Description = name;
    list.AbbreviatedQueryName = abbreviated;
    list.IncludeInHotSynch = m_synchronise->isChecked();
    return true;
}

// --- Filter --------------------------------------------------------------------------------------

CNewCheckListWizardFilterPage::CNewCheckListWizardFilterPage(CVantoraDoc* document,
                                                             CNewCheckListWizard* wizard)
    : CBasePropertyPage(IDD, kPageCaption), m_document(document), m_wizard(wizard) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Intro(this, "What property values do you want to use as a filter?"));
    m_list = Named(new CMyCheckListBox(this), "1866");
    m_list->setSortingEnabled(true);
    layout->addWidget(m_list);
    // Both a change of the current row and a change of a tick lead to the same handler. One user
    // action may therefore reach it twice, which it has to tolerate.
    connect(m_list, &QListWidget::currentRowChanged, this,
            &CNewCheckListWizardFilterPage::OnSelectionChanged);
    connect(m_list, &CMyCheckListBox::checkChanged, this, &CNewCheckListWizardFilterPage::OnSelectionChanged);
}

bool CNewCheckListWizardFilterPage::OnInitDialog() {
    CBasePropertyPage::OnInitDialog();
    CWaitCursor wait;
    const CQueryFieldDefList& catalogue = m_document->GetQueryFieldDefs();
    for (int i = 0; i < catalogue.GetCount(); ++i) {
        // The list box sorts its rows, so a row number says nothing about the catalogue. The
        // catalogue position goes with the item as user data, and the other methods of this page
        // go through it.
        const int row = m_list->AddString(catalogue.GetAt(i)->DisplayName);
        m_list->SetItemUserData(row, static_cast<uint64_t>(i));
    }
    // The herd's way of identifying animals and the "In Herd" property start out ticked. They
    // enter m_chosen in this order, which is also the order in which their conditions are created.
    // A property that the catalogue lacks is passed over.
    const char* identity = m_document->GetHerdSettings().UseAnimalNumbers ? "Number" : "Barn Name";
    for (const char* name : {identity, "In Herd"}) {
        const int row = RowOf(name);
        if (row < 0)
            continue;
        m_list->SetCheck(row, 1);
        m_chosen.push_back(static_cast<int>(m_list->GetItemUserData(row)));
    }
    return true;
}

int CNewCheckListWizardFilterPage::RowOf(const std::string& propertyName) const {
    const CQueryFieldDefList& catalogue = m_document->GetQueryFieldDefs();
    // Matches the definition's internal Name, not the DisplayName shown in the row, so the
    // built-in names used by this page are found however the property is displayed.
    for (int row = 0; row < m_list->count(); ++row)
        if (catalogue.GetAt(static_cast<int>(m_list->GetItemUserData(row)))->Name == propertyName)
            return row;
    return -1;
}

void CNewCheckListWizardFilterPage::OnSelectionChanged(int row) {
    // Qt reports row -1 when the list has no current row.
    if (row < 0 || row >= m_list->count())
        return;
    const int index = static_cast<int>(m_list->GetItemUserData(row));
    const auto at = std::find(m_chosen.begin(), m_chosen.end(), index);
    // Brings m_chosen into line with the tick and changes nothing when they already agree, so
    // repeated calls add no duplicates. A property ticked again goes to the end: from 4, 9, 2,
    // clearing and ticking 9 gives 4, 2, 9.
    if (m_list->GetCheck(row) && at == m_chosen.end())
        m_chosen.push_back(index);
    else if (!m_list->GetCheck(row) && at != m_chosen.end())
        m_chosen.erase(at);
}

bool CNewCheckListWizardFilterPage::OnSetActive() {
    SetButtons(this, PSWIZB_BACK | PSWIZB_NEXT);
    return true;
}

bool CNewCheckListWizardFilterPage::OnWizardNext() {
    CQuery& list = m_wizard->GetList();
    // The conditions are rebuilt from the ticks whenever the user leaves this page with Next.
    // Operators, values and an order set on the later pages start over after coming back here.
    list.RemoveAllFields();
    const CQueryFieldDefList& catalogue = m_document->GetQueryFieldDefs();
    for (int index : m_chosen) {
        const CQueryFieldDef* def = catalogue.GetAt(index);
        // This range test relies on the numeric order of the property types. It also protects the
        // field page, whose casts expect a condition of one of these types.
        if (def->Type < kPropWhole || def->Type > kPropChoice)
            continue;
        std::unique_ptr<CQueryField> condition = CreateQueryField(def);
        // A new condition restricts nothing until the user picks a relationship on the field page.
        // A choice condition is given the first choice, so that its box has a valid row to select.
        condition->OperatorCode = kOpAnything;
        if (auto* choice = dynamic_cast<CEnumQueryField*>(condition.get()))
            choice->Value = 0;
        // This property is preset to an equality test and kept out of the displayed columns. The
        // user can still change both on the field page.
        if (def->Name == "In Herd") {
            condition->OperatorCode = kOpEqual;
            condition->Show = false;
        }
        list.AddField(std::move(condition));
    }
    // Counts the conditions created, not the ticks, because a ticked property of an unsupported
    // type adds none.
    if (list.GetFieldCount() == 0) {
        TranslatedMessageBox("Please selected at least one property to use in the checklist.");
        return false;
    }
    // The field page keeps its index between visits. Without this reset it could open in the
    // middle of the new conditions or beyond their end, where it shows nothing.
    m_wizard->GetFieldPage()->SetIndex(0);
    return true;
}

// --- Field ---------------------------------------------------------------------------------------

CNewCheckListWizardFieldPage::CNewCheckListWizardFieldPage(CVantoraDoc* document, CNewCheckListWizard* wizard)
    : CBasePropertyPage(IDD, kPageCaption), m_document(document), m_wizard(wizard) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Only include animals whose", this), 0, 0, 1, 4);
    m_name = Named(new CVTStatic(this), "1861");
    m_name->SetBold(true);
    grid->addWidget(m_name, 1, 0, 1, 4);
    m_operator = Named(new QComboBox(this), "1096");
    grid->addWidget(m_operator, 2, 0, 1, 4);
    m_value = Named(new QLineEdit(this), "1336");
    grid->addWidget(m_value, 3, 0, 1, 3);
    // Shares the grid cell of the value box; ShowCondition shows at most one of the two, and
    // neither for a date.
    m_choices = Named(new QComboBox(this), "1868");
    grid->addWidget(m_choices, 3, 0, 1, 3);
    m_units = Named(new QLabel(this), "1864");
    grid->addWidget(m_units, 3, 3);
    m_today = Named(new QRadioButton("Today", this), "1699");
    grid->addWidget(m_today, 4, 0, 1, 4);
    m_relative = Named(new QRadioButton(this), "1876");
    auto* relative = new QHBoxLayout;
    // The digits carry no sign because the direction box says whether the date lies before or
    // after today.
    m_count = Named(new QLineEdit(this), "1870");
    m_count->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_count));
    m_unit = Named(new QComboBox(this), "1871");
    m_direction = Named(new QComboBox(this), "1872");
    relative->addWidget(m_relative);
    relative->addWidget(m_count, 2);
    relative->addWidget(m_unit, 3);
    relative->addWidget(m_direction, 3);
    grid->addLayout(relative, 5, 0, 1, 4);
    m_show = Named(new QCheckBox("Show in list", this), "2050");
    m_synchronise = Named(new QCheckBox("Include in Vantora Companion", this), "1865");
    grid->addWidget(m_show, 6, 0, 1, 4);
    grid->addWidget(m_synchronise, 7, 0, 1, 4);
    grid->setRowStretch(8, 1);
    // The order follows kUnits, since the row number is used to pick the unit letter.
    for (const char* unit : {"Day(s)", "Week(s)", "Month(s)", "Quarter(s)", "Year(s)"})
        m_unit->addItem(Q(Translate(unit)));
    for (const char* direction : {"Ago", "From now"})
        m_direction->addItem(Q(Translate(direction)));
    // The property's name and units are herd texts, shown as they are.
    ExcludeFromTranslation(1861);
    ExcludeFromTranslation(1864);
    // The signals activated and clicked come from the user and not from setCurrentIndex or
    // setChecked. ShowCondition can therefore fill the controls without setting off these
    // handlers, and calls ApplyOperatorRule itself at the end.
    connect(m_operator, &QComboBox::activated, this, [this] { ApplyOperatorRule(); });
    connect(m_today, &QRadioButton::clicked, this, [this] {
        EnableDateControls(false);
        m_count->setText("0");
    });
    connect(m_relative, &QRadioButton::clicked, this, [this] { EnableDateControls(true); });
}

bool CNewCheckListWizardFieldPage::OnSetActive() {
    ShowCondition();
    return true;
}

void CNewCheckListWizardFieldPage::EnableDateControls(bool relative) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_count, m_unit, m_direction})
        w->setEnabled(relative);
}

// Loads the condition at m_index into the one set of controls that serves all property types. The
// casts below rely on the definition's Type matching the class of the condition that was created
// from it.
void CNewCheckListWizardFieldPage::ShowCondition() {
    SetButtons(this, PSWIZB_BACK | PSWIZB_NEXT);
    CQuery& list = m_wizard->GetList();
    // An index outside the list leaves the controls as they were; TakeOver has the same guard and
    // then stores nothing.
    if (m_index < 0 || m_index >= list.GetFieldCount())
        return;
    const CQueryField* condition = list.GetField(m_index);
    const CQueryFieldDef* def = condition->GetDefinition();
    // Starts from a plain value box with the special controls hidden, because the previous
    // condition may have been of another type. The date and choice cases then swap in what they
    // need.
    m_value->show();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_choices, m_count, m_unit, m_direction, m_today, m_relative})
        w->hide();
    m_name->setText(Q(FormatText("'%s'", def->DisplayName.c_str())));
    m_operator->clear();
    for (const auto& [text, code] : OperatorsOf(def->Type))
        m_operator->addItem(Q(Translate(text)), code);
    switch (def->Type) {
    case kPropWhole:
        m_value->setText(QString::number(static_cast<const CIntQueryField*>(condition)->Value));
        break;
    case kPropDecimal:
        m_value->setText(NumberText(static_cast<const CFloatQueryField*>(condition)->Value, -1));
        break;
    case kPropDate: {
        const auto* date = static_cast<const CDateQueryField*>(condition);
        m_count->setText(QString::number(date->GetCount()));
        // Turns the stored letter into a row: 'Q' is found at offset 3, the row of "Quarter(s)".
        // An unknown letter falls back to days.
        const char* unit = std::strchr(kUnits, date->GetUnit());
        m_unit->setCurrentIndex(unit ? static_cast<int>(unit - kUnits) : 0);
        m_direction->setCurrentIndex(date->IsBefore() ? 0 : 1);
        for (QWidget* w : std::initializer_list<QWidget*>{m_count, m_unit, m_direction, m_today, m_relative})
            w->show();
        m_value->hide();
        // A count of zero means today, whatever the unit and direction. A condition entered as 0
        // weeks ago therefore comes back with Today selected.
        const bool relative = date->GetCount() != 0;
        EnableDateControls(relative);
        (relative ? m_relative : m_today)->setChecked(true);
        break;
    }
    case kPropChoice:
        m_choices->clear();
        // Rows are added in the order of the definition's choices, so the row number is itself the
        // stored value. The third choice is row 2 and is saved as 2.
        for (size_t i = 0; i < def->Choices.size(); ++i)
            m_choices->addItem(Q(def->Choices[i]), static_cast<int>(i));
        m_choices->setCurrentIndex(static_cast<const CEnumQueryField*>(condition)->Value);
        m_choices->show();
        m_value->hide();
        break;
    default:
        m_value->setText(Q(static_cast<const CStringQueryField*>(condition)->GetValue()));
        break;
    }
    m_units->setText(def->Type == kPropChoice ? QString() : Q(def->Units));
    // A stored code that this type does not offer gives -1 and leaves the box without a selection,
    // which the rule below and TakeOver both treat as "anything".
    m_operator->setCurrentIndex(m_operator->findData(static_cast<int>(condition->OperatorCode)));
    m_show->setChecked(condition->Show);
    m_synchronise->setChecked(condition->IncludeInHotSynch);
    // Comes last because it looks at the selected operator, at which controls are hidden and at
    // the checked date button, all of which are set above.
    ApplyOperatorRule();
}

// Fits the value controls to the chosen operator: with "anything" they are disabled, otherwise
// they are enabled and the one in use gets the focus.
void CNewCheckListWizardFieldPage::ApplyOperatorRule() {
    const bool any = m_operator->currentIndex() < 0 || m_operator->currentData().toInt() == kOpAnything;
    for (QWidget* w : std::initializer_list<QWidget*>{m_value, m_count, m_unit, m_direction, m_choices,
                                                      m_today, m_relative})
        w->setEnabled(!any);
    if (any)
        return;
    // The hidden state tells which kind of condition is shown. isHidden is used because isVisible
    // would also be false while the page itself is not yet on screen. For dates, the count, unit
    // and direction just enabled are disabled again when Today is selected.
    if (!m_today->isHidden()) {
        EnableDateControls(m_relative->isChecked());
        (m_today->isChecked() ? static_cast<QWidget*>(m_today) : m_count)->setFocus();
    } else if (!m_choices->isHidden()) {
        m_choices->setFocus();
    } else {
        m_value->setFocus();
    }
}

// Called before moving in either direction, so a value that is refused also blocks Back.
bool CNewCheckListWizardFieldPage::TakeOver() {
    CQuery& list = m_wizard->GetList();
    if (m_index < 0 || m_index >= list.GetFieldCount())
        return true;
    CQueryField* condition = list.GetField(m_index);
    const short type = condition->GetDefinition()->Type;
    condition->OperatorCode =
        static_cast<short>(m_operator->currentIndex() < 0 ? kOpAnything : m_operator->currentData().toInt());
    condition->IncludeInHotSynch = m_synchronise->isChecked();
    condition->Show = m_show->isChecked();
    // Numbers are read as every number a user types is.
    const std::string value = m_value->text().toStdString();
    const platform::NumberMarks marks = platform::InterfaceNumberMarks();
    const std::optional<int> whole = platform::ParseTypedInt(value, marks);
    const std::optional<double> decimal = platform::ParseTypedNumber(value, marks);
    // Typed text is checked when it matters to the comparison. Dates and choices have their own
    // controls, and under "anything" unreadable text is let through and stored as zero for the
    // numeric types.
    if (condition->OperatorCode != kOpAnything && type != kPropDate && type != kPropChoice) {
        const char* problem = nullptr;
        if (value.empty())
            problem = "Please enter a value.";
        else if (type == kPropWhole && !whole)
            problem = "Please enter a number.";
        else if (type == kPropDecimal && !decimal)
            problem = "Please enter a decimal number.";
        if (problem) {
            TranslatedMessageBox(problem);
            m_value->setFocus();
            return false;
        }
    }
    switch (type) {
    case kPropWhole:
        static_cast<CIntQueryField*>(condition)->Value = whole.value_or(0);
        break;
    case kPropDecimal:
        static_cast<CFloatQueryField*>(condition)->Value = decimal.value_or(0.0);
        break;
    case kPropDate: {
        // With "2", "Week(s)" and "Ago" this stores count 2, unit 'W' and before set to true. A
        // unit box without a selection is clamped to row 0, which means days, and a missing
        // direction counts as "Ago".
        const int unit = std::clamp(m_unit->currentIndex(), 0, 4);
        const int count = m_today->isChecked() ? 0 : ReadLeadingInteger(m_count->text().toStdString());
        static_cast<CDateQueryField*>(condition)->SetValue(count, kUnits[unit],
                                                           m_direction->currentIndex() != 1);
        break;
    }
    case kPropChoice:
        static_cast<CEnumQueryField*>(condition)->Value = m_choices->currentIndex();
        break;
    default:
        static_cast<CStringQueryField*>(condition)->SetValue(value);
        break;
    }
    return true;
}

bool CNewCheckListWizardFieldPage::OnWizardNext() {
    if (!TakeOver())
        return false;
    // Steps to the next condition inside this page and returns false so the sheet does not move
    // on. With three conditions, indexes 0 and 1 advance here and index 2 lets the sheet go to the
    // order page. The index then stays on the last condition, which is where Back from that page
    // arrives.
    if (m_index + 1 < m_wizard->GetList().GetFieldCount()) {
        ++m_index;
        ShowCondition();
        return false;
    }
    return true;
}

bool CNewCheckListWizardFieldPage::OnWizardBack() {
    if (!TakeOver())
        return false;
    // The mirror of Next: the sheet returns to the filter page just from the first condition.
    if (m_index > 0) {
        --m_index;
        ShowCondition();
        return false;
    }
    m_index = 0;
    return true;
}

// --- Other ---------------------------------------------------------------------------------------

CNewCheckListWizardOtherPage::CNewCheckListWizardOtherPage(CNewCheckListWizard* wizard)
    : CBasePropertyPage(IDD, kPageCaption), m_wizard(wizard) {
    auto* layout = new QGridLayout(this);
    layout->addWidget(Intro(this, "You can now re-arrange the properties."), 0, 0, 1, 2);
    m_list = Named(new QListWidget(this), "1867");
    layout->addWidget(m_list, 1, 0, 3, 1);
    m_up = Named(new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), "Up", this), "1873");
    m_down = Named(new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), "Down", this), "1874");
    layout->addWidget(m_up, 1, 1);
    layout->addWidget(m_down, 2, 1);
    layout->setRowStretch(3, 1);
    connect(m_up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
}

bool CNewCheckListWizardOtherPage::OnSetActive() {
    SetButtons(this, PSWIZB_BACK | PSWIZB_FINISH);
    m_list->clear();
    CQuery& list = m_wizard->GetList();
    // Each row remembers the position its condition has in the list at this moment. ApplyOrder
    // needs these positions, so the rows must be refilled after the list has been reordered, as
    // happens on each activation.
    for (int i = 0; i < list.GetFieldCount(); ++i) {
        auto* item = new QListWidgetItem(Q(list.GetField(i)->GetDisplayName()), m_list);
        item->setData(Qt::UserRole, i);
    }
    UpdateButtons();
    return true;
}

void CNewCheckListWizardOtherPage::UpdateButtons() {
    const int row = m_list->currentRow();
    // Of three rows, the first can only go down and the last only up; without a selection the row
    // is -1 and both buttons are off.
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < m_list->count());
}

void CNewCheckListWizardOtherPage::OnMove(int step) {
    const int row = m_list->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= m_list->count())
        return;
    // takeItem gives up ownership and insertItem passes the same item back with its stored
    // position intact. Selecting it again lets the user keep pressing the button to move it
    // further.
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(to, item);
    m_list->setCurrentRow(to);
    UpdateButtons();
}

void CNewCheckListWizardOtherPage::ApplyOrder() {
    CQuery& list = m_wizard->GetList();
    // Takes the conditions out of the list, then puts them back in row order. If the third of
    // three was moved up once, the rows hold 0, 2, 1 and the conditions are added in that
    // sequence. A moved pointer becomes null, so no condition can be added twice. Running this
    // again without refilling the rows would apply the same shuffle to the new order.
    std::vector<std::unique_ptr<CQueryField>> conditions = list.TakeAllFields();
    for (int row = 0; row < m_list->count(); ++row) {
        const int index = m_list->item(row)->data(Qt::UserRole).toInt();
        if (index >= 0 && index < static_cast<int>(conditions.size()) &&
            conditions[static_cast<size_t>(index)])
            list.AddField(std::move(conditions[static_cast<size_t>(index)]));
    }
    // The list shows every condition; none is lost should it not.
    for (auto& condition : conditions)
        if (condition)
            list.AddField(std::move(condition));
}

bool CNewCheckListWizardOtherPage::OnWizardBack() {
    // The order is kept when going back too, so the field page then steps through the conditions
    // as rearranged.
    ApplyOrder();
    return true;
}

bool CNewCheckListWizardOtherPage::OnWizardFinish() {
    ApplyOrder();
    return true;
}

// --- Wizard --------------------------------------------------------------------------------------

CNewCheckListWizard::CNewCheckListWizard(CVantoraDoc* document, QWidget* parent)
    : CWizardSheet(Translate("Wizard"), parent), m_list(std::make_unique<CQuery>(document)) {
    setObjectName("NewCheckListWizard");
    SetBannerImage(":/icons/wizard-banner.svg");
    // The shared list already exists here, as it is made in the initialiser list. The pages store
    // the wizard pointer and use the list later, when they are activated or left.
    m_name = new CNewCheckListWizardNamePage(document, this);
    m_filter = new CNewCheckListWizardFilterPage(document, this);
    m_field = new CNewCheckListWizardFieldPage(document, this);
    m_other = new CNewCheckListWizardOtherPage(this);
    // The order of this list is the order of the wizard's steps.
    for (CBasePropertyPage* page :
         std::initializer_list<CBasePropertyPage*>{m_name, m_filter, m_field, m_other})
        AddPage(page);
}

// Defined here because the header only declares CQuery, and destroying the owned list needs the
// full type.
CNewCheckListWizard::~CNewCheckListWizard() = default;

// Leaves the wizard without a list, so GetList must not be used afterwards.
std::unique_ptr<CQuery> CNewCheckListWizard::TakeList() {
    return std::move(m_list);
}

CQuery* RunNewCheckListWizard(CVantoraDoc& document, int groupID, QWidget* parent) {
    std::unique_ptr<CQuery> list;
    {
        // The inner block destroys the wizard and its pages before saving starts, while the list
        // lives on in the outer pointer. On cancel the unfinished list goes away with the wizard.
        CNewCheckListWizard wizard(&document, parent);
        if (wizard.DoModal() != QDialog::Accepted)
            return nullptr;
        list = wizard.TakeList();
    }
    CQuery* added = nullptr;
    // Ownership passes to the save routine, and the caller gets a plain pointer to the added list.
    // Both failures are reported to the user here and return null just as a cancel does, so the
    // caller needs no message of its own.
    switch (SaveNewCheckList(&document, std::move(list), groupID, &added)) {
    case NewCheckListResult::Saved:
        return added;
    case NewCheckListResult::SaveFailed:
        TranslatedMessageBox("Unable to save check list.");
        return nullptr;
    case NewCheckListResult::GroupFailed:
        TranslatedMessageBox("Cannot add check list to group.");
        return nullptr;
    }
    return nullptr;
}
