/*
 * Two tabbed pages edit one CReport2: the general page holds title, dates, organization, style and
 * refresh choices, and the data page holds the report's items or, for a scatter graph, its axes,
 * grouping and list. Opening a page copies the report's values into widgets, and accept() on the
 * sheet first runs every needed Validate and then every needed Apply. The data page asks the
 * general page for the style chosen on screen, because the report itself holds the old style until
 * Apply. Item edits go to m_items, whose order must match the rows of m_list, and m_updating marks
 * the times when code rather than the user changes the combo boxes.
 */
#include "reports/ui/ReportDesignSheet.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "model/DerivedAnimalProperty.h"
#include "model/EventType.h"
#include "model/HerdDocument.h"
#include "model/QueryFieldDef.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "reports/Query.h"
#include "reports/Report2.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTDateCtrl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A group box of radio buttons, each with its object name and the code it stands for.
QGroupBox* RadioGroup(QWidget* parent, const char* id, const char* caption, QButtonGroup*& group,
                      std::initializer_list<std::tuple<const char*, const char*, int>> buttons) {
    // The code given with each button becomes its id in the QButtonGroup, so checkedId() directly
    // yields the value that is stored in the report. A checkedId() of -1 means that no button is
    // checked, so -1 must not be used as a code.
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(id);
    auto* layout = new QVBoxLayout(box);
    // The button group belongs to the box, so the caller's pointer lives only as long as the box
    // does.
    group = new QButtonGroup(box);
    for (const auto& [buttonId, text, code] : buttons) {
        auto* button = new QRadioButton(text, box);
        button->setObjectName(buttonId);
        group->addButton(button, code);
        layout->addWidget(button);
    }
    return box;
}

QDate ToQDate(const platform::DateTime& date) {
    // An invalid date turns into today's date, so a report without dates opens with today in its
    // pickers.
    return date.IsValid() ? QDate(date.GetYear(), date.GetMonth(), date.GetDay()) : QDate::currentDate();
}

platform::DateTime FromQDate(const QDate& date) {
    return platform::DateTime(date.year(), date.month(), date.day());
}

QDateEdit* DatePicker(QWidget* parent, const char* id) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(id);
    edit->setCalendarPopup(true);
    TakeTypedDates(edit);
    return edit;
}

QComboBox* Combo(QWidget* parent, const char* id) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(id);
    return combo;
}

// Selects the entry whose data is the value; none when there is no such entry.
void SelectData(QComboBox* combo, const QVariant& value) {
    // findData gives -1 for an unknown value, and setCurrentIndex(-1) leaves the combo box with
    // nothing selected.
    combo->setCurrentIndex(combo->findData(value));
}

} // namespace

// --- General -------------------------------------------------------------------------------------

CReportDesignGeneralPage::CReportDesignGeneralPage(CReport2* report, QWidget* parent)
    : CBasePropertyPage(IDD, "General", parent), m_report(report) {
    // The numeric object names are more than labels: EnableControls() finds the boxes "1251",
    // "1698" and "1700" and the label "1256" by them. Renaming one here without changing it there
    // makes findChild return null, which is then dereferenced.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Report Title:", this), 0, 0);
    m_title = new QLineEdit(this);
    m_title->setObjectName("1244");
    grid->addWidget(m_title, 0, 1, 1, 2);
    // The ids follow the stored codes and not the order on screen: "Next 12 Months" is 4 although
    // it stands before "Custom:", which is 3. Reordering the rows is harmless, but changing a
    // number alters the meaning of reports already stored.
    QGroupBox* range = RadioGroup(this, "1251", "Date Range", m_range,
                                  {{"1317", "Last Month", 0},
                                   {"1318", "Last 12 Months", 1},
                                   {"1319", "Last 5 Years", 2},
                                   {"1790", "Next 12 Months", 4},
                                   {"1320", "Custom:", 3}});
    auto* custom = new QHBoxLayout;
    m_from = DatePicker(range, "1321");
    m_to = DatePicker(range, "1322");
    auto* to = new QLabel("to", range);
    to->setObjectName("1256");
    custom->addWidget(m_from);
    custom->addWidget(to);
    custom->addWidget(m_to);
    // RadioGroup() gives each box a QVBoxLayout, which is what makes this cast valid; addLayout is
    // not available on the plain QLayout pointer.
    static_cast<QVBoxLayout*>(range->layout())->addLayout(custom);
    grid->addWidget(range, 1, 0, 2, 1);
    grid->addWidget(RadioGroup(this, "1698", "Organize Data By", m_organization,
                               {{"1488", "Weeks", 0},
                                {"1685", "21-Day Cycles", 4},
                                {"1498", "Months", 1},
                                {"1315", "Quarters", 2},
                                {"1316", "Years", 3}}),
                    1, 1);
    grid->addWidget(RadioGroup(this, "styleGroup", "Style", m_style,
                               {{"1483", "Text", 1},
                                {"1325", "Bar Graph", 2},
                                {"1667", "Line Graph", 3},
                                {"1686", "Scatter Graph", 4}}),
                    1, 2);
    QGroupBox* scatter =
        RadioGroup(this, "1700", "Scatter Graph Date", m_scatterDate,
                   {{"1699", "Today", 0}, {"1701", "Last Test Date", 1}, {"1702", "Custom:", 2}});
    m_scatterDay = DatePicker(scatter, "1704");
    scatter->layout()->addWidget(m_scatterDay);
    grid->addWidget(scatter, 2, 1, 1, 2);
    m_autoRefresh = new QCheckBox("Auto-Refresh Report Contents", this);
    m_autoRefresh->setObjectName("1458");
    grid->addWidget(m_autoRefresh, 3, 0, 1, 3);
    // idClicked comes from user clicks and not from setChecked(), so OnInitDialog() has to set
    // m_chosenStyle and call EnableControls() on its own. m_chosenStyle is what the data page
    // reads to choose between its two sets of controls.
    for (QButtonGroup* group : {m_range, m_organization, m_style, m_scatterDate})
        connect(group, &QButtonGroup::idClicked, this, [this, group](int id) {
            if (group == m_style)
                m_chosenStyle = id;
            EnableControls();
        });
}

// Loads the report into the widgets. The sheet calls Validate() and Apply() only on a page whose
// IsInitialized() is true, so widgets that were never filled do not overwrite the report.
bool CReportDesignGeneralPage::OnInitDialog() {
    CBasePropertyPage::OnInitDialog();
    m_title->setMaxLength(100);
    m_title->setText(Q(m_report->ReportDescription));
    // A stored code that has no button leaves its group unchecked. Apply() then sees -1 for that
    // group and keeps the stored code as it is.
    for (auto [group, code] :
         {std::pair{m_range, m_report->ReportDateRange},
          std::pair{m_organization, m_report->ReportOrganization}, std::pair{m_style, m_report->ReportStyle},
          std::pair{m_scatterDate, m_report->ScatterGraphDateType}})
        if (QAbstractButton* button = group->button(code))
            button->setChecked(true);
    m_from->setDate(ToQDate(m_report->BeginDate));
    m_to->setDate(ToQDate(m_report->EndDate));
    // The scatter day has no field of its own; it shares BeginDate with the start of the custom
    // range, so both pickers start on the same day.
    m_scatterDay->setDate(ToQDate(m_report->BeginDate));
    m_autoRefresh->setChecked(m_report->AutoRefresh);
    // Taken from the report and not from the checked button, so the data page gets the stored
    // style even when no button matches it.
    m_chosenStyle = m_report->ReportStyle;
    EnableControls();
    m_title->setFocus();
    m_title->selectAll();
    return true;
}

// Makes the choices that do not apply to the current style unavailable. Style 4, the scatter
// graph, uses the scatter date box and turns off the range and organization boxes; the other
// styles do the reverse. It must run after each change of a radio button, since it works from the
// checked ids alone.
void CReportDesignGeneralPage::EnableControls() {
    const bool scatter = m_style->checkedId() == 4;
    for (QAbstractButton* button : m_scatterDate->buttons())
        button->setEnabled(scatter);
    findChild<QGroupBox*>("1700")->setEnabled(scatter);
    for (QButtonGroup* group : {m_range, m_organization})
        for (QAbstractButton* button : group->buttons())
            button->setEnabled(!scatter);
    findChild<QGroupBox*>("1251")->setEnabled(!scatter);
    findChild<QGroupBox*>("1698")->setEnabled(!scatter);
    // The From and To pickers need both the custom range and a style other than scatter. With
    // range 3 and style 2 they are open; with range 3 and style 4 they are closed, although the
    // range button stays checked.
    const bool custom = m_range->checkedId() == 3 && !scatter;
    m_from->setEnabled(custom);
    m_to->setEnabled(custom);
    findChild<QLabel*>("1256")->setEnabled(custom);
    m_scatterDay->setEnabled(scatter && m_scatterDate->checkedId() == 2);
}

bool CReportDesignGeneralPage::Validate() {
    const std::string title = m_title->text().toStdString();
    // The length is counted by platform::CharCount on the UTF-8 text and not by title.size(),
    // because a letter such as "é" takes two bytes there and would use up the limit too early.
    if (title.empty() || platform::CharCount(title) > 100) {
        TranslatedMessageBox("Enter a name for the report (up to 100 characters).", platform::MsgButtons::Ok,
                             platform::MsgIcon::Error);
        m_title->setFocus();
        return false;
    }
    // Equal dates pass, which gives a range of a single day. The order is compared only when both
    // dates are valid.
    if (m_range->checkedId() == 3 && m_from->date().isValid() && m_to->date().isValid() &&
        m_from->date() > m_to->date()) {
        TranslatedMessageBox("The 'From' date cannot be later than the 'To' date.", platform::MsgButtons::Ok,
                             platform::MsgIcon::Error);
        m_from->setFocus();
        return false;
    }
    return true;
}

// Writes the page into the report without checking anything, so Validate() has to have succeeded
// first. A group with no checked button leaves its field in the report unchanged.
void CReportDesignGeneralPage::Apply() {
    m_report->AutoRefresh = m_autoRefresh->isChecked();
    m_report->ReportDescription = m_title->text().toStdString();
    if (m_organization->checkedId() != -1)
        m_report->ReportOrganization = m_organization->checkedId();
    if (m_range->checkedId() != -1)
        m_report->ReportDateRange = m_range->checkedId();
    if (m_style->checkedId() != -1)
        m_report->ReportStyle = m_style->checkedId();
    // BeginDate and EndDate are replaced only for the custom range; with the other ranges the
    // earlier custom dates stay in the report.
    if (m_range->checkedId() == 3) {
        m_report->BeginDate = FromQDate(m_from->date());
        m_report->EndDate = FromQDate(m_to->date());
    }
    if (m_scatterDate->checkedId() != -1)
        m_report->ScatterGraphDateType = m_scatterDate->checkedId();
    // This has to come after the range dates because it writes the same BeginDate. With style 4,
    // scatter date 2 and range 3, BeginDate first gets the From date and then the scatter day,
    // which is the one that remains.
    if (m_style->checkedId() == 4 && m_scatterDate->checkedId() == 2)
        m_report->BeginDate = FromQDate(m_scatterDay->date());
}

// --- Data ----------------------------------------------------------------------------------------

CReportDesignDataPage::CReportDesignDataPage(CHerdDocument* document, CReport2* report,
                                             CReportDesignGeneralPage* general, QWidget* parent)
    : CBasePropertyPage(IDD, "Data", parent), m_document(document), m_report(report), m_general(general) {
    // Both sets of controls are built into one grid, item controls in rows 0 to 9 and scatter
    // controls from row 10. OnSetActive() shows one set and hides the other, so a new widget must
    // be added to m_itemControls or m_scatterControls to take part in the switch.
    auto* grid = new QGridLayout(this);
    auto* listLabel = new QLabel("Data to Show:", this);
    listLabel->setObjectName("1709");
    grid->addWidget(listLabel, 0, 0, 1, 4);
    m_list = new QTreeWidget(this);
    m_list->setObjectName("1694");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({Q(Translate("Col Heading")), Q(Translate("Description"))});
    grid->addWidget(m_list, 1, 0, 1, 4);
    auto button = [this](const char* id, const char* text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(id);
        return b;
    };
    m_add = button("1172", "Add");
    m_delete = button("1173", "Delete");
    m_up = button("1502", "Up");
    m_down = button("1504", "Down");
    grid->addWidget(m_add, 2, 0);
    grid->addWidget(m_delete, 2, 1);
    grid->addWidget(m_up, 2, 2);
    grid->addWidget(m_down, 2, 3);
    auto* hint =
        new QLabel("To change an item, select it above, and then modify the details below.  To add a new "
                   "item, click on the Add button.",
                   this);
    hint->setObjectName("1524");
    hint->setWordWrap(true);
    grid->addWidget(hint, 3, 0, 1, 4);
    auto label = [this](const char* id, const char* text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(id);
        return l;
    };
    QLabel* headingLabel = label("1692", "Column Heading:");
    QLabel* typeLabel = label("1695", "Item Type:");
    QLabel* listComboLabel = label("1696", "From List:");
    m_heading = new QLineEdit(this);
    m_heading->setObjectName("1513");
    m_itemType = Combo(this, "1687");
    m_itemList = Combo(this, "1688");
    m_eventType = Combo(this, "1097");
    m_property = Combo(this, "1697");
    m_formula = new QLineEdit(this);
    m_formula->setObjectName("1691");
    m_formula->setMaxLength(255);
    m_detailLabel = label("1693", "");
    // ShowDetails() fills this label with text that it has already translated, and the text
    // changes with the item type.
    ExcludeFromTranslation("1693");
    grid->addWidget(headingLabel, 4, 0);
    grid->addWidget(m_heading, 4, 1, 1, 3);
    grid->addWidget(typeLabel, 5, 0);
    grid->addWidget(m_itemType, 5, 1, 1, 3);
    grid->addWidget(listComboLabel, 6, 0);
    grid->addWidget(m_itemList, 6, 1, 1, 3);
    grid->addWidget(m_detailLabel, 7, 0);
    grid->addWidget(m_eventType, 7, 1, 1, 3);
    grid->addWidget(m_property, 8, 1, 1, 3);
    grid->addWidget(m_formula, 9, 1, 1, 3);
    m_itemControls = {listLabel,  m_list,        m_add,       m_delete,       m_up,      m_down,
                      hint,       headingLabel,  typeLabel,   listComboLabel, m_heading, m_itemType,
                      m_itemList, m_detailLabel, m_eventType, m_property,     m_formula};

    QLabel* xLabel = label("1710", "X-Axis:");
    QLabel* yLabel = label("1711", "Y-Axis:");
    QLabel* groupLabel = label("1712", "Group By:");
    QLabel* fromLabel = label("1713", "From List:");
    m_x = Combo(this, "1705");
    m_y = Combo(this, "1706");
    m_groupBy = Combo(this, "1707");
    m_scatterList = Combo(this, "1708");
    // Four pairs fill rows 10 to 13, which leaves row at 14; that empty row takes the spare height
    // below the controls.
    int row = 10;
    for (auto [l, c] : {std::pair{xLabel, m_x}, std::pair{yLabel, m_y}, std::pair{groupLabel, m_groupBy},
                        std::pair{fromLabel, m_scatterList}}) {
        grid->addWidget(l, row, 0);
        grid->addWidget(c, row++, 1, 1, 3);
        m_scatterControls.push_back(l);
        m_scatterControls.push_back(c);
    }
    grid->setRowStretch(row, 1);

    connect(m_add, &QPushButton::clicked, this, &CReportDesignDataPage::OnAdd);
    connect(m_delete, &QPushButton::clicked, this, &CReportDesignDataPage::OnDelete);
    connect(m_up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnMove(1); });
    // Moving the selection is what loads the detail fields, so SelectRow() needs no ShowDetails()
    // call after it when the selection really changes.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        ShowDetails();
        EnableButtons();
    });
    // Wraps a handler for one detail field. It does nothing while code is filling the fields or
    // when no row is selected; otherwise it changes the selected copy in m_items, rewrites its row
    // and marks the report as modified.
    auto edited = [this](auto apply) {
        return [this, apply] {
            CReportItemDescription* item = Selected();
            if (m_updating || !item)
                return;
            apply(*item);
            FillRow(GetSelectedRow());
            Changed();
        };
    };
    // textEdited is sent for typing but not for setText(), so filling the field in ShowDetails()
    // cannot come back here as an edit.
    connect(m_heading, &QLineEdit::textEdited, this,
            edited([this](CReportItemDescription& item) { item.Label = m_heading->text().toStdString(); }));
    connect(m_formula, &QLineEdit::textEdited, this,
            edited([this](CReportItemDescription& item) { item.Formula = m_formula->text().toStdString(); }));
    // A new item type needs other detail fields, so the details are loaded again from the item.
    // The wrapper then rewrites the row, whose description also depends on the type.
    connect(m_itemType, &QComboBox::currentIndexChanged, this, edited([this](CReportItemDescription& item) {
                item.ItemType = m_itemType->currentIndex() < 0 ? -1 : m_itemType->currentData().toInt();
                m_updating = true;
                ShowDetails();
                m_updating = false;
            }));
    // Without a selection currentData() is an invalid QVariant whose toInt() is 0, which could be
    // mistaken for a real id. Testing the index first gives -1 instead.
    auto id = [](QComboBox* combo) { return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt(); };
    connect(m_itemList, &QComboBox::currentIndexChanged, this,
            edited([this, id](CReportItemDescription& item) { item.QueryID = id(m_itemList); }));
    connect(m_eventType, &QComboBox::currentIndexChanged, this,
            edited([this, id](CReportItemDescription& item) { item.EventTypeID = id(m_eventType); }));
    connect(m_property, &QComboBox::currentIndexChanged, this, edited([this](CReportItemDescription& item) {
                item.PropertyName =
                    m_property->currentIndex() < 0 ? "" : m_property->currentData().toString().toStdString();
            }));
    // The scatter choices have no working copy; a change only marks the report, and Apply() reads
    // the values straight from the combo boxes.
    for (QComboBox* combo : {m_x, m_y, m_groupBy, m_scatterList})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_updating)
                Changed();
        });
}

CReportDesignDataPage::~CReportDesignDataPage() = default;

void CReportDesignDataPage::Changed() {
    m_report->m_modified = true;
}

bool CReportDesignDataPage::OnInitDialog() {
    // The signals are already connected, and adding the first entry to an empty combo box selects
    // it and sends currentIndexChanged. Without this flag, just opening the page would mark the
    // report as modified.
    m_updating = true;
    CBasePropertyPage::OnInitDialog();
    // The position in this array is the ItemType code used in FillRow(), ShowDetails() and
    // Validate(), so entries must not be reordered or inserted in the middle.
    static const char* const kTypes[] = {"# of Animals", "# of Events", "Total",   "Average",
                                         "High",         "Low",         "Std Dev", "Formula"};
    for (int i = 0; i < 8; ++i)
        m_itemType->addItem(Q(Translate(kTypes[i])), i);
    CVantoraObjectList& objects = m_document->GetObjectList();
    int cursor = 0;
    for (CQuery* list = objects.FindFirstOfKind<CQuery>(cursor); list;
         list = objects.FindNextOfKind<CQuery>(cursor))
        for (QComboBox* combo : {m_itemList, m_scatterList})
            combo->addItem(Q(list->GetName()), list->GetID());
    cursor = 0;
    for (CEventType* type = objects.FindFirstOfKind<CEventType>(cursor); type;
         type = objects.FindNextOfKind<CEventType>(cursor))
        m_eventType->addItem(Q(type->EventName), type->GetID());
    CQueryFieldDefList& defs = m_document->GetQueryFieldDefs();
    for (int i = 0; i < defs.GetCount(); ++i) {
        const CQueryFieldDef* def = defs.GetAt(i);
        // Only whole and decimal properties are offered, both for the items and for the two axes.
        if (def->Type != kPropWhole && def->Type != kPropDecimal)
            continue;
        // A derived property is left out unless its kind is kLastArgumentValue; properties that
        // are not derived pass this test.
        const CDerivedAnimalProperty* derived = m_document->GetDerivedProperties().FindByName(def->GetName());
        if (derived && derived->Kind != kLastArgumentValue)
            continue;
        for (QComboBox* combo : {m_property, m_x, m_y})
            combo->addItem(Q(def->GetDisplayName()), Q(def->GetName()));
    }
    // Sorted by the shown text before anything is selected. Item types and groupings are not in
    // this list because they keep the order in which they are added. Entries are looked up by
    // their data and not by position, so sorting does not disturb the lookup.
    for (QComboBox* combo : {m_itemList, m_scatterList, m_eventType, m_property, m_x, m_y})
        combo->model()->sort(0);
    for (auto [text, code] :
         {std::pair{"(none)", 0}, std::pair{"Stage of Lactation", 1}, std::pair{"Age (in months)", 4},
          std::pair{"Group Name", 3}, std::pair{"Lactation Number", 2}, std::pair{"Customer", 5}})
        m_groupBy->addItem(Q(Translate(text)), code);
    // A grouping code that is not in the list gives -1 from findData, which max turns into 0, the
    // "(none)" row.
    m_groupBy->setCurrentIndex(std::max(m_groupBy->findData(m_report->GroupBy), 0));
    for (auto [combo, name] :
         {std::pair{m_x, &m_report->XAxisPropertyName}, std::pair{m_y, &m_report->YAxisPropertyName}}) {
        // The stored name is first resolved to its definition, because the combo data holds
        // GetName() and the stored text may be another of the names that FindByAnyName accepts. A
        // property that is unknown or not offered leaves the axis empty, and Validate() then asks
        // for it.
        const CQueryFieldDef* def = defs.FindByAnyName(*name);
        combo->setCurrentIndex(def ? combo->findData(Q(def->GetName())) : -1);
    }
    SelectData(m_scatterList, m_report->QueryID);

    // Each item is copied, so edits touch the report's own items only at Apply(). The copy goes
    // into m_items before FillRow(i) reads it, and the new tree item is appended to the tree,
    // which keeps row i and m_items[i] together.
    for (int i = 0; i < m_report->GetItemCount(); ++i) {
        m_items.push_back(std::make_unique<CReportItemDescription>(*m_report->GetItem(i)));
        new QTreeWidgetItem(m_list);
        FillRow(i);
    }
    ShowDetails();
    EnableButtons();
    m_updating = false;
    return true;
}

// Shows the controls for the style now chosen on the general page. The sheet calls it on each
// switch to this tab, since the style may have changed in between.
bool CReportDesignDataPage::OnSetActive() {
    const bool scatter = m_general->GetChosenStyle() == 4;
    for (QWidget* w : m_scatterControls)
        w->setVisible(scatter);
    for (QWidget* w : m_itemControls)
        w->setVisible(!scatter);
    // The loop above has just shown all item controls, including the detail fields of other item
    // types. ShowDetails() must follow it to hide those that do not fit the selected item.
    if (!scatter) {
        m_updating = true;
        ShowDetails();
        m_updating = false;
    }
    return true;
}

int CReportDesignDataPage::GetSelectedRow() const {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // The result is -1 without a selection, and callers test for this before they index m_items.
    return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.front());
}

void CReportDesignDataPage::SelectRow(int row) {
    // A row outside the list has no item, so the call then only clears the selection.
    m_list->clearSelection();
    if (QTreeWidgetItem* item = m_list->topLevelItem(row)) {
        item->setSelected(true);
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
}

CReportItemDescription* CReportDesignDataPage::Selected() const {
    const int row = GetSelectedRow();
    // The pointer is borrowed from m_items and becomes invalid when that entry is deleted or
    // handed to the report.
    return row < 0 ? nullptr : m_items[static_cast<size_t>(row)].get();
}

// Rebuilds both columns of a row from m_items[row], so the copy must already be in its place. With
// ItemType 3, a property shown as "Weight" and a list named "Cows", the untranslated description
// is: Avg Weight for "Cows".
void CReportDesignDataPage::FillRow(int row) {
    QTreeWidgetItem* rowItem = m_list->topLevelItem(row);
    if (!rowItem)
        return;
    const CReportItemDescription& item = *m_items[static_cast<size_t>(row)];
    rowItem->setText(0, Q(FormatText("[%s]", item.Label.c_str())));
    CVantoraObjectList& objects = m_document->GetObjectList();
    std::string list = Translate("(List)");
    // An id that matches no list keeps the placeholder, so an unfinished item still gets a
    // readable row. The property and the event type are treated in the same way.
    if (auto* query = objects.FindByID<CQuery>(item.QueryID))
        list = "\"" + query->GetName() + "\"";
    std::string property = "[Property]";
    if (const CQueryFieldDef* def = m_document->GetQueryFieldDefs().FindByAnyName(item.PropertyName))
        property = def->GetDisplayName();
    std::string text;
    switch (item.ItemType) {
    case 0:
        text = Translate("# of Animals in");
        break;
    case 1: {
        auto* type = objects.FindByID<CEventType>(item.EventTypeID);
        text = FormatTranslated("Count of %s in", type ? type->EventName.c_str() : "[Event Type]");
        break;
    }
    case 2:
        text = FormatTranslated("Total %s for", property.c_str());
        break;
    case 3:
        text = FormatTranslated("Avg %s for", property.c_str());
        break;
    case 4:
        text = FormatTranslated("High %s of", property.c_str());
        break;
    case 5:
        text = FormatTranslated("Low %s of", property.c_str());
        break;
    case 6:
        text = FormatTranslated("Std Dev for %s of", property.c_str());
        break;
    case 7:
        text = FormatTranslated("Formula: %s", item.Formula.c_str());
        break;
    default:
        break;
    }
    // A formula, type 7, takes no list, so nothing is added after its text.
    if (item.ItemType != 7)
        text += " " + list;
    rowItem->setText(1, Q(text));
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
}

// Loads the detail fields from the selected item, or empties them when there is none, and shows
// just the fields its type uses: event type for 1, property for 2 to 6, formula for 7, and none of
// these for 0.
void CReportDesignDataPage::ShowDetails() {
    // The previous flag is put back at the end instead of false, so a caller that is itself
    // filling controls stays protected after this returns.
    const bool updating = m_updating;
    m_updating = true;
    CReportItemDescription* item = Selected();
    const bool scatter = m_general->GetChosenStyle() == 4;
    for (QWidget* w : std::initializer_list<QWidget*>{m_heading, m_itemType, m_itemList})
        w->setEnabled(item);
    const int type = item ? item->ItemType : -1;
    const bool list = item && type != 7;
    // The style is tested as well because this also runs while the scatter controls are showing,
    // and it must not bring item controls back.
    m_itemList->setVisible(list && !scatter);
    findChild<QLabel*>("1696")->setVisible(list && !scatter);
    m_eventType->setVisible(type == 1 && !scatter);
    m_property->setVisible(type >= 2 && type <= 6 && !scatter);
    m_formula->setVisible(type == 7 && !scatter);
    m_detailLabel->setVisible(type >= 1 && type <= 7 && !scatter);
    m_detailLabel->setText(Q(Translate(type == 1 ? "Event Type" : type == 7 ? "Formula" : "Property")));
    if (item) {
        m_heading->setText(Q(item->Label));
        SelectData(m_itemType, item->ItemType);
        SelectData(m_itemList, item->QueryID);
    } else {
        m_heading->clear();
        m_itemType->setCurrentIndex(-1);
        m_itemList->setCurrentIndex(-1);
    }
    if (type == 1)
        SelectData(m_eventType, item->EventTypeID);
    else
        m_eventType->setCurrentIndex(-1);
    if (type >= 2 && type <= 6)
        SelectData(m_property, Q(m_document->GetQueryFieldDefs().GetCurrentName(item->PropertyName)));
    else
        m_property->setCurrentIndex(-1);
    m_formula->setText(type == 7 ? Q(item->Formula) : QString());
    m_updating = updating;
}

void CReportDesignDataPage::EnableButtons() {
    const int row = GetSelectedRow();
    m_delete->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    // With three rows and row 2 selected, 2 + 1 < 3 is false and Down is off; with row 1 selected
    // it is on.
    m_down->setEnabled(row >= 0 && row + 1 < static_cast<int>(m_items.size()));
}

void CReportDesignDataPage::OnAdd() {
    auto item = std::make_unique<CReportItemDescription>(m_document, m_report);
    item->Label = Translate("Heading");
    // The copy is stored before its row is made and selected, since FillRow() and the selection
    // handler both look it up in m_items by row number.
    m_items.push_back(std::move(item));
    new QTreeWidgetItem(m_list);
    FillRow(static_cast<int>(m_items.size()) - 1);
    SelectRow(static_cast<int>(m_items.size()) - 1);
    Changed();
    m_heading->setFocus();
    m_heading->selectAll();
}

void CReportDesignDataPage::OnDelete() {
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    m_items.erase(m_items.begin() + row);
    delete m_list->takeTopLevelItem(row);
    m_list->clearSelection();
    Changed();
    ShowDetails();
    EnableButtons();
}

void CReportDesignDataPage::OnMove(int step) {
    const int row = GetSelectedRow();
    const int to = row + step;
    // The test on row is needed besides the one on to: without a selection row is -1, and a step
    // of 1 would give to = 0, which looks like a valid target.
    if (row < 0 || to < 0 || to >= static_cast<int>(m_items.size()))
        return;
    // Only the pointers change places. The two tree rows stay where they are and get new text, and
    // the selection then follows the moved item so that Up or Down can be pressed again.
    std::swap(m_items[static_cast<size_t>(row)], m_items[static_cast<size_t>(to)]);
    FillRow(row);
    FillRow(to);
    SelectRow(to);
    m_list->setFocus();
    Changed();
}

// Checks the set of controls that belongs to the style chosen on screen and shows a message at the
// first problem, leaving the focus or the selection on its cause.
bool CReportDesignDataPage::Validate() {
    if (m_general->GetChosenStyle() == 4) {
        for (auto [combo, message] : {std::pair{m_x, "Select a value for the X axis."},
                                      std::pair{m_y, "Select a value for the Y axis."},
                                      std::pair{m_groupBy, "Select a method of grouping."},
                                      std::pair{m_scatterList, "Select a check list to use."}})
            if (combo->currentIndex() < 0) {
                TranslatedMessageBox(message);
                combo->setFocus();
                return false;
            }
        return true;
    }
    if (m_items.empty()) {
        TranslatedMessageBox("Please enter at least one item for the report.");
        return false;
    }
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->ItemType != 7 && !m_document->GetObjectList().FindByID<CQuery>(m_items[i]->QueryID)) {
            TranslatedMessageBox("Please select a check list.");
            SelectRow(static_cast<int>(i));
            return false;
        }
    return true;
}

void CReportDesignDataPage::Apply() {
    auto id = [](QComboBox* combo) { return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt(); };
    // The scatter fields and the items are both written whatever the style is, so switching the
    // style does not lose the settings of the other kind.
    m_report->QueryID = id(m_scatterList);
    m_report->GroupBy = id(m_groupBy);
    m_report->XAxisPropertyName = m_x->currentIndex() < 0 ? "" : m_x->currentData().toString().toStdString();
    m_report->YAxisPropertyName = m_y->currentIndex() < 0 ? "" : m_y->currentData().toString().toStdString();
    // The report's old items go first, since m_items holds the complete new set, including copies
    // of those that were not touched.
    m_report->RemoveAllItems();
    for (auto& item : m_items)
        m_report->AddItem(std::move(item));
    // The pointers have been moved from, so the working copies and their rows are dropped
    // together. A second Apply() would leave the report without items.
    m_items.clear();
    m_list->clear();
}

// --- Sheet ---------------------------------------------------------------------------------------

CReportDesignSheet::CReportDesignSheet(CHerdDocument* document, CReport2* report, QWidget* parent)
    : CBaseDialog(0, parent) {
    setWindowTitle(Q(Translate("Report Design")));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("pages");
    layout->addWidget(m_tabs);
    // The general page has to exist first, because the data page keeps a pointer to it and asks it
    // for the chosen style.
    m_general = new CReportDesignGeneralPage(report, m_tabs);
    m_data = new CReportDesignDataPage(document, report, m_general, m_tabs);
    m_tabs->addTab(m_general, m_general->GetTitle());
    m_tabs->addTab(m_data, m_data->GetTitle());
    CHelpButton* help = nullptr;
    layout->addLayout(MakeButtonRow(help, "9"));
    help->SetHelpTopic("ReportDesignPropertySheet");
    help->setText(Q(Translate("Help")));
    // Index 1 is the data page, from the order of the addTab calls above; accept() relies on the
    // same numbers.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            m_data->OnSetActive();
    });
    m_tabs->setCurrentIndex(0);
}

// Both pages are checked before either one writes, so a refusal on the data page does not leave
// the general settings half applied. The tab with the problem is brought to the front and the
// sheet stays open.
void CReportDesignSheet::accept() {
    // Only pages that were shown check and write their settings.
    if (m_general->IsInitialized() && !m_general->Validate()) {
        m_tabs->setCurrentIndex(0);
        return;
    }
    if (m_data->IsInitialized() && !m_data->Validate()) {
        m_tabs->setCurrentIndex(1);
        return;
    }
    if (m_general->IsInitialized())
        m_general->Apply();
    if (m_data->IsInitialized())
        m_data->Apply();
    platform::Profile::WriteInt("Settings", "ReportDesignLastPage", m_tabs->currentIndex());
    CBaseDialog::accept();
}
