/*
 * Runs two pages of the animal details window, one for the test days of a lactation and one for
 * growth measurements, each able to show its data as a table or as a graph. The constructors
 * create, lay out and connect the controls; OnInitDialog adds what needs translation or the herd,
 * and the base page then calls Load to fill the page. Filling looks the animal up by ID again, has
 * a builder turn it into a display struct and copies that into table and graph. Adding and
 * deleting change the herd at once, without waiting for the window's save, and then refresh the
 * other views. Graph line and scale numbers stay in members, with -1 for none, so that the next
 * fill can remove what the last one drew.
 */
#include "animaldetails/ui/AnimalDetailsProductionPages.h"

#include "animaldetails/ui/AnimalEventView.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "document/VantoraDoc.h"
#include "events/ui/AddMeasurementDlg.h"
#include "model/Animal.h"
#include "model/HerdSettings.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "reports/StandardChart.h"
#include "testday/TestDaySave.h"
#include "testday/ui/EnterSingleTestDataDlg.h"
#include "windowkit/ui/VTGraph.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/WaitCursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The choices of both pages are stored under this section; under another name, the ones users
// already have would no longer be found.
constexpr const char* kSection = "Animal Details";

// fromStdString reads its bytes as UTF-8, so text passed here must be UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The number becomes the object name, and it is by this number that OnInitDialog keeps a control
// out of translation.
CVTStatic* Figure(QWidget* parent, int id) {
    auto* text = new CVTStatic(parent);
    text->setObjectName(QString::number(id));
    return text;
}

QPushButton* Button(QWidget* parent, const char* text, int id) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    return button;
}

// The graph's calls answer nothing useful when its control could not be made: the page then shows
// its table only.
CVTGraph* MakeGraph(QWidget* parent, const char* name) {
    auto* graph = new CVTGraph(parent);
    graph->setObjectName("1133");
    if (!graph->Create(name, QRect(), parent, "1133"))
        graph->hide();
    // The hidden control is still returned, so m_graph can be used without a null test; GraphReady
    // tells whether drawing on it makes sense.
    return graph;
}

} // namespace

// --- Production page ---

CAnimalDetailsLactationPage::CAnimalDetailsLactationPage(CAnimalDetailsView& view)
    : CAnimalDetailsBasePage(IDD, "Production", view) {
    setObjectName("LactationPage");
    m_showProjected = new QCheckBox("Show Projected", this);
    m_showProjected->setObjectName("2051");
    m_showTable = new QCheckBox("Show As Table", this);
    m_showTable->setObjectName("2036");
    // With nothing stored yet, the projection starts on and the table off, so a new user sees the
    // curve.
    m_showProjected->setChecked(platform::Profile::GetInt(kSection, "Show Projected Milk", 1) != 0);
    m_showTable->setChecked(platform::Profile::GetInt(kSection, "Show Lactation Data As Table", 0) != 0);
    m_lactations = new QComboBox(this);
    m_lactations->setObjectName("1078");
    m_compare = new QComboBox(this);
    m_compare->setObjectName("1913");
    m_message = Figure(this, 1283);
    // This text lasts until the first ShowLactation, which either replaces it or hides the label.
    m_message->setText("(message)");
    m_message->setWordWrap(true);
    m_list = new CVTListCtrl(this);
    m_list->setObjectName("1332");
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, because OnDelete takes the first selected row and no other.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_graph = MakeGraph(this, "Lactation");
    m_add = Button(this, "Add...", 1172);
    m_delete = Button(this, "Delete", 1173);

    m_milk = Figure(this, 1333);
    m_fat = Figure(this, 1334);
    m_protein = Figure(this, 1335);
    m_value = Figure(this, 1336);
    m_value->setText("$0.00");
    m_lifetimeMilk = Figure(this, 1337);
    m_lifetimeFat = Figure(this, 1338);
    m_lifetimeProtein = Figure(this, 1339);
    m_lifetimeValue = Figure(this, 1536);
    m_lifetimeValue->setText("$0.00");
    m_lactationGroup = new QGroupBox("305 Summary (In Pounds)", this);
    m_lactationGroup->setObjectName("1560");
    m_lifetimeGroup = new QGroupBox("Lifetime (In Pounds)", this);
    m_lifetimeGroup->setObjectName("1561");
    // Both summary boxes get the same four rows. The value has no caption beside it, so it spans
    // the width of the form.
    auto summary = [this](QGroupBox* box, CVTStatic* milk, CVTStatic* fat, CVTStatic* protein,
                          CVTStatic* value) {
        auto* form = new QFormLayout(box);
        form->addRow(new QLabel("Milk:", this), milk);
        form->addRow(new QLabel("Fat:", this), fat);
        form->addRow(new QLabel("Pro:", this), protein);
        form->addRow(value);
    };
    summary(m_lactationGroup, m_milk, m_fat, m_protein, m_value);
    summary(m_lifetimeGroup, m_lifetimeMilk, m_lifetimeFat, m_lifetimeProtein, m_lifetimeValue);

    auto* lactation = new QGroupBox("Lactation", this);
    auto* lactationRow = new QHBoxLayout(lactation);
    lactationRow->addWidget(m_lactations);
    auto* top = new QHBoxLayout;
    top->addWidget(lactation);
    top->addWidget(new QLabel("Compare to:", this));
    top->addWidget(m_compare, 1);
    top->addWidget(m_showProjected);
    top->addWidget(m_showTable);
    auto* middle = new QVBoxLayout;
    middle->addWidget(m_message);
    // The table and the graph take one place: only one of them is shown.
    middle->addWidget(m_list, 1);
    middle->addWidget(m_graph, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_lactationGroup);
    bottom->addWidget(m_lifetimeGroup);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // The signals activated and clicked come from the user alone, so refilling the lists or
    // setting a check in code does not start another redraw.
    connect(m_lactations, &QComboBox::activated, this, [this] { ShowLactation(SelectedLactation()); });
    connect(m_showProjected, &QCheckBox::clicked, this, [this] {
        // With no lactation listed there is nothing to redraw, but the choice is stored all the
        // same.
        if (m_lactations->currentIndex() >= 0)
            ShowLactation(SelectedLactation());
        platform::Profile::WriteInt(kSection, "Show Projected Milk", m_showProjected->isChecked() ? 1 : 0);
    });
    connect(m_compare, &QComboBox::activated, this, [this] { OnCompare(); });
    connect(m_showTable, &QCheckBox::clicked, this, [this] { OnShowTable(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateDelete(); });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
}

bool CAnimalDetailsLactationPage::GraphReady() const {
    return m_graph->IsCreated();
}

// The list holds the lactations from 1 upwards without gaps, so position and number differ by one:
// index 2 is lactation 3. With nothing selected the answer is -1, which ShowLactation takes as the
// animal's current lactation.
int CAnimalDetailsLactationPage::SelectedLactation() const {
    return m_lactations->currentIndex() < 0 ? -1 : m_lactations->currentIndex() + 1;
}

// The comparison list is filled and its last choice restored before the base call, because that
// call runs Load, and the drawing started there already reads m_compare. OnCompare and OnShowTable
// come after it, when there are rows and lines to work on.
bool CAnimalDetailsLactationPage::OnInitDialog() {
    // These controls show figures, or texts that the page translates itself before setting them,
    // so the general translation of the page must leave them alone.
    for (int id : {1333, 1334, 1335, 1336, 1337, 1338, 1339, 1536, 1283, 1561, 1560})
        ExcludeFromTranslation(id);
    if (GraphReady()) {
        m_graph->SetXAxisLabel(Translate("Days in Milk"));
        m_graph->SetShowLegend(false);
    }
    // Row 0 stands for no chart and carries no ID. Other places rely on this by testing for an
    // index above 0 before they read the ID.
    m_compare->addItem(Q("--" + Translate("None") + "--"), QVariant());
    QFont font = m_compare->font();
    font.setFamily("Arial");
    m_compare->setFont(font);
    if (CVantoraDoc* herd = m_view.GetHerd()) {
        CVantoraObjectList& objects = herd->GetObjectList();
        const platform::DateTime today = GetToday();
        int cursor = -1;
        for (auto* chart = objects.FindFirstOfKind<CStandardChart>(cursor); chart;
             chart = objects.FindNextOfKind<CStandardChart>(cursor)) {
            // The axis properties are read only after Load has succeeded; a chart that cannot be
            // loaded is left out of the list.
            if (!chart->Load())
                continue;
            // Only charts of milk against days in milk compare with a lactation curve.
            if (platform::EqualsNoCase(chart->XAxisProperty, "Last Test DIM") &&
                platform::EqualsNoCase(chart->YAxisProperty, "Last Milk Wt"))
                m_compare->addItem(Q(chart->GetPropertyValue("Chart Name", today)), chart->GetID());
        }
    }
    // The drop-down list is made as wide as the longest chart name, with room for a scroll bar and
    // 8 pixels more, so long names can be read even when the box itself is narrower.
    int widest = 0;
    const QFontMetrics metrics(m_compare->font());
    for (int i = 0; i < m_compare->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_compare->itemText(i)));
    m_compare->view()->setMinimumWidth(widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    const int last = platform::Profile::GetInt(kSection, "LastChartID", -1);
    // If the stored chart is no longer in the list, findData gives -1 and the box stays blank.
    // OnCompare below then stores -1, so the next window starts at row 0.
    m_compare->setCurrentIndex(last == -1 ? 0 : m_compare->findData(last));

    const bool result = CAnimalDetailsBasePage::OnInitDialog();
    OnCompare();
    OnShowTable();
    return result;
}

// A reload takes the page to the animal's current lactation, whichever one was selected before.
// The lifetime figures do not depend on the lactation, so they are set here and not in
// ShowLactation; without an animal they become empty.
void CAnimalDetailsLactationPage::Load() {
    ShowLactation(-1);
    CVantoraDoc* herd = m_view.GetHerd();
    CAnimal* animal = herd ? herd->GetObjectList().FindByID<CAnimal>(m_view.GetObjectID()) : nullptr;
    const LifetimeTexts lifetime = animal ? BuildLifetimeTexts(*herd, *animal) : LifetimeTexts{};
    m_lifetimeMilk->setText(Q(lifetime.milk));
    m_lifetimeFat->setText(Q(lifetime.fat));
    m_lifetimeProtein->setText(Q(lifetime.protein));
    m_lifetimeValue->setText(Q(lifetime.value));
    // The unit is asked for at each load, so the titles follow a change of the herd's setting.
    const bool metric = herd && herd->GetHerdSettings().UseMetricMeasurements;
    m_lactationGroup->setTitle(Q(Translate(metric ? "305 Summary (In kg)" : "305 Summary (In Pounds)")));
    m_lifetimeGroup->setTitle(Q(Translate(metric ? "Lifetime (In kg)" : "Lifetime (In Pounds)")));
}

// Redraws the page for one lactation. What the last call drew is removed and the table, totals and
// m_shown are emptied first, so that the early returns below (no animal, no lactation, nothing but
// a message) do not leave another lactation's figures on screen.
void CAnimalDetailsLactationPage::ShowLactation(int lactation) {
    if (GraphReady()) {
        m_graph->DeleteLine(m_measuredLine);
        m_graph->DeleteLine(m_projectedLine);
        for (int line : m_comparisonLines)
            m_graph->DeleteLine(line);
        // The scale is made at the first call and kept; the measured, projected and comparison
        // lines are all drawn against it.
        if (m_scale == -1) {
            CVantoraDoc* herd = m_view.GetHerd();
            m_scale = m_graph->AddYScale(
                Translate(herd && herd->GetHerdSettings().UseMetricMeasurements ? "kg" : "Lbs"));
        }
    }
    // The old numbers are dead once their lines are deleted. A line that is not drawn this time
    // must read as -1 at the next call.
    m_measuredLine = m_projectedLine = -1;
    m_comparisonLines.clear();
    m_comparisonLabels.clear();

    CWaitCursor wait;
    m_list->DeleteAllItems();
    for (CVTStatic* text : {m_milk, m_fat, m_protein, m_value})
        text->clear();
    m_shown = {};
    CVantoraDoc* herd = m_view.GetHerd();
    CAnimal* animal = herd ? herd->GetObjectList().FindByID<CAnimal>(m_view.GetObjectID()) : nullptr;
    if (!animal)
        return;
    // The lactation asked for may be -1. m_shown.lactation tells which one was really taken, and
    // the selection in the list is set from that.
    m_shown = BuildLactationDisplay(*herd, *animal, lactation, m_showProjected->isChecked());
    if (GraphReady())
        m_graph->SetGraphTitle(m_shown.graphTitle);
    // Lactation 0 means there is none to show. Emptying the list makes SelectedLactation answer
    // -1, so a later redraw asks for the current lactation again.
    if (m_shown.lactation == 0) {
        m_lactations->clear();
        m_message->setText(Q(m_shown.message));
        m_message->show();
        UpdateDelete();
        return;
    }
    m_milk->setText(Q(m_shown.milk));
    m_fat->setText(Q(m_shown.fat));
    m_protein->setText(Q(m_shown.protein));
    m_value->setText(Q(m_shown.value));

    m_message->hide();
    // Without this, the InsertColumn calls further down would add seven more columns at each
    // redraw.
    m_list->DeleteAllColumns();
    {
        const QSignalBlocker block(m_lactations);
        m_lactations->clear();
        // With a current lactation of 3 the list gets 1, 2 and 3, whether or not each has test
        // days. SelectedLactation depends on this unbroken order.
        for (int i = 1; i <= m_shown.currentLactation; ++i)
            m_lactations->addItem(QString::number(i));
        m_lactations->setCurrentIndex(m_lactations->findText(QString::number(m_shown.lactation)));
    }
    // Here the lactation exists but has neither rows nor measured points. It stays selected in the
    // list, and the message is shown above a table without columns.
    if (m_shown.rows.empty() && m_shown.measured.empty() && !m_shown.message.empty()) {
        m_message->setText(Q(m_shown.message));
        m_message->show();
        UpdateDelete();
        return;
    }

    const bool graph = GraphReady();
    if (graph) {
        m_measuredLine = m_graph->AddLine("xxx", 2, CVTGraph::ColorFromRGBValue(0xFF0000), 0, m_scale);
        // The same check box was passed to BuildLactationDisplay. The two must agree, because the
        // projected points are added to this line below.
        if (m_showProjected->isChecked())
            m_projectedLine = m_graph->AddLine("xxx", 2, CVTGraph::ColorFromRGBValue(0x00C000), 0, m_scale);
    }
    // The order is that of the cells in LactationTestRow, cell 0 being the text of the item
    // itself. The loops count to 7 and have to change together with this table and the cells.
    const struct {
        const char* heading;
        int type;
    } columns[] = {{"Date", CVTListCtrl::kDate},       {"DIM", CVTListCtrl::kWholeNumber},
                   {"Milk Wt", CVTListCtrl::kDecimal}, {"% Fat", CVTListCtrl::kDecimal},
                   {"% Pro", CVTListCtrl::kDecimal},   {"SCC", CVTListCtrl::kWholeNumber},
                   {"ML Milk", CVTListCtrl::kDecimal}};
    for (int c = 0; c < 7; ++c)
        m_list->InsertColumn(c, Translate(columns[c].heading), columns[c].type);
    for (const LactationTestRow& row : m_shown.rows) {
        const int at = m_list->InsertItem(m_list->GetItemCount(), row.cells[0]);
        for (int c = 1; c < 7; ++c)
            m_list->SetItemText(at, c, row.cells[static_cast<size_t>(c)]);
        // The row carries its test day's ID, so deleting finds the right day in whatever order the
        // table is sorted. The step through unsigned keeps the upper half of a 64-bit value zero,
        // and OnDelete casts it back to int.
        m_list->SetItemData(at, static_cast<quintptr>(static_cast<unsigned>(row.testID)));
    }
    if (graph) {
        for (const auto& [dim, milk] : m_shown.measured)
            m_graph->AddDataPointInteger(m_measuredLine, dim, milk);
        for (const auto& [dim, milk] : m_shown.projected)
            m_graph->AddDataPointInteger(m_projectedLine, dim, milk);
        m_graph->SetYScaleMaxValue(m_scale, m_shown.scaleMaximum);
        // A chart to compare with is drawn as stored: its own unit, and no say in the scale.
        auto* chart = m_compare->currentIndex() > 0
                          ? herd->GetObjectList().FindByID<CStandardChart>(m_compare->currentData().toInt())
                          : nullptr;
        // The chart is found and loaded again at each redraw. One that is no longer there, or does
        // not load, adds no lines and leaves the lactation's own curve as it is.
        if (chart && chart->Load())
            for (int i = 0; i < chart->GetLineCount(); ++i) {
                const CStandardChart::CChartLine* line = chart->GetLine(i);
                const int id = m_graph->AddLine(chart->GetLineLabel(i), 2,
                                                CVTGraph::ColorFromRGBValue(line->LineColor), 2, m_scale);
                // The IDs and the labels are added in pairs, so one index means the same line in
                // both lists.
                m_comparisonLines.push_back(id);
                m_comparisonLabels.push_back(chart->GetLineLabel(i));
                // Only complete pairs are drawn: five X values with four Y values give four
                // points. X is cut to a whole number.
                for (size_t p = 0; p < line->XValues.size() && p < line->YValues.size(); ++p)
                    m_graph->AddDataPointInteger(id, static_cast<int>(line->XValues[p]), line->YValues[p]);
            }
    }
    // The widths are taken from the contents, so this has to follow the filling of the rows.
    for (int c = 0; c < 7; ++c)
        m_list->resizeColumnToContents(c);
    UpdateDelete();
}

// Stores the chosen chart and redraws, as the comparison lines are made in ShowLactation. That
// empties the table, so the selected row is noted by position before and selected again
// afterwards; the lactation is the same, so its rows come back.
void CAnimalDetailsLactationPage::OnCompare() {
    platform::Profile::WriteInt(kSection, "LastChartID",
                                m_compare->currentIndex() > 0 ? m_compare->currentData().toInt() : -1);
    // Before any lactation is listed, only the choice is stored; the next redraw picks it up.
    if (m_lactations->currentIndex() < 0)
        return;
    const std::vector<int> selected = SelectedListRows(*m_list);
    ShowLactation(SelectedLactation());
    if (!selected.empty() && selected.front() < m_list->GetItemCount()) {
        m_list->setCurrentItem(m_list->topLevelItem(selected.front()));
        m_list->scrollToItem(m_list->topLevelItem(selected.front()));
    }
}

bool CAnimalDetailsLactationPage::TableShown() const {
    // Without the graph control the table is all the page can show.
    return m_showTable->isChecked() || !GraphReady();
}

// Swaps table and graph without refilling them, since ShowLactation fills both whichever one is
// visible.
void CAnimalDetailsLactationPage::OnShowTable() {
    const std::vector<int> selected = SelectedListRows(*m_list);
    const bool table = TableShown();
    m_showTable->setEnabled(GraphReady());
    m_list->setVisible(table);
    m_graph->setVisible(!table);
    // The projection appears only as a curve, so its check box goes with the graph.
    m_showProjected->setVisible(!table);
    UpdateDelete();
    // Without a graph control the table was forced and not chosen, so the user's stored choice is
    // left alone.
    if (GraphReady())
        platform::Profile::WriteInt(kSection, "Show Lactation Data As Table", table ? 1 : 0);
    if (!selected.empty() && selected.front() < m_list->GetItemCount()) {
        m_list->setCurrentItem(m_list->topLevelItem(selected.front()));
        m_list->scrollToItem(m_list->topLevelItem(selected.front()));
    }
}

// A row can stay selected while the table is hidden behind the graph. Delete needs the table on
// screen as well, so that nobody removes a day they cannot see.
void CAnimalDetailsLactationPage::UpdateDelete() {
    m_delete->setEnabled(TableShown() && !SelectedListRows(*m_list).empty());
}

void CAnimalDetailsLactationPage::OnAdd() {
    CVantoraDoc* herd = m_view.GetHerd();
    CAnimal* animal = herd ? herd->GetObjectList().FindByID<CAnimal>(m_view.GetObjectID()) : nullptr;
    if (!animal)
        return;
    // The number is taken before the dialog, because the update of all views may reload this page
    // and move it to the current lactation. ShowLactation then returns to the one the user was
    // looking at.
    const int lactation = SelectedLactation();
    CEnterSingleTestDataDlg dialog(herd, animal, this);
    // The dialog's answer is not used: the views are refreshed however it was closed.
    dialog.DoModal();
    // What was entered also changes the animal's figures in the other windows.
    herd->UpdateAllViews(0);
    ShowLactation(lactation);
}

void CAnimalDetailsLactationPage::OnDelete() {
    const std::vector<int> selected = SelectedListRows(*m_list);
    CVantoraDoc* herd = m_view.GetHerd();
    CAnimal* animal = herd ? herd->GetObjectList().FindByID<CAnimal>(m_view.GetObjectID()) : nullptr;
    if (selected.empty() || !animal)
        return;
    // The ID and the lactation are read now, as the refresh below refills the table and may change
    // the selected lactation.
    const int testID = static_cast<int>(m_list->GetItemData(selected.front()));
    const int lactation = SelectedLactation();
    {
        CWaitCursor wait;
        try {
            // The day and its milkings go together or not at all.
            CTestDaySave(herd).DeleteDay(*animal, testID);
        } catch (CVTDBException& e) {
            ReportDBException("Error deleting milk data", e);
        }
    }
    // This also runs after a reported error, so the table shows what the herd really holds.
    herd->UpdateAllViews(0);
    ShowLactation(lactation);
}

// --- Growth page ---

CAnimalDetailsGrowthPage::CAnimalDetailsGrowthPage(CAnimalDetailsView& view)
    : CAnimalDetailsBasePage(IDD, "Growth", view),
      m_viewMode(platform::Profile::GetInt(kSection, "Growth View", 0) == 1 ? 1 : 0),
      m_data(platform::Profile::GetInt(kSection, "Show Height", 0) == 1 ? 1 : 0) {
    // The two choices read above are 0 or 1 whatever the profile holds: a stored 7 counts as 0.
    setObjectName("GrowthPage");
    m_unit = new QLabel("Lbs", this);
    m_unit->setObjectName("1729");
    m_gain = new QLabel(this);
    m_gain->setObjectName("1728");
    auto radio = [this](const char* text, int id) {
        auto* b = new QRadioButton(text, this);
        b->setObjectName(QString::number(id));
        return b;
    };
    m_weight = radio("Weight", 1725);
    m_height = radio("Height", 1726);
    m_table = radio("Table", 1551);
    m_graphButton = radio("Graph", 1552);
    auto* dataGroup = new QGroupBox("Data", this);
    auto* dataRow = new QHBoxLayout(dataGroup);
    dataRow->addWidget(m_weight);
    dataRow->addWidget(m_height);
    auto* viewGroup = new QGroupBox("View", this);
    auto* viewRow = new QHBoxLayout(viewGroup);
    viewRow->addWidget(m_table);
    viewRow->addWidget(m_graphButton);
    // Each pair gets a group of its own, so that choosing Graph never unchecks Height. The pairs
    // then do not depend on which box the buttons sit in.
    auto* dataButtons = new QButtonGroup(this);
    dataButtons->addButton(m_weight);
    dataButtons->addButton(m_height);
    auto* viewButtons = new QButtonGroup(this);
    viewButtons->addButton(m_table);
    viewButtons->addButton(m_graphButton);
    m_add = Button(this, "Add...", 1172);
    m_delete = Button(this, "Delete", 1173);
    m_list = new CVTListCtrl(this);
    m_list->setObjectName("1730");
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be selected here, and OnDelete works through all of them.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_graph = MakeGraph(this, "Growth");

    auto* summary = new QGroupBox("Summary", this);
    auto* summaryRow = new QHBoxLayout(summary);
    summaryRow->addWidget(new QLabel("Average Daily Weight Gain:", this));
    summaryRow->addWidget(m_gain);
    summaryRow->addWidget(m_unit);
    summaryRow->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(viewGroup);
    top->addWidget(dataGroup);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(summary, 1);
    bottom->addWidget(m_add);
    bottom->addWidget(m_delete);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_graph, 1);
    layout->addLayout(bottom);

    // Connected to clicked and not to toggled, so the setChecked calls in OnInitDialog neither
    // write the profile nor refill the page.
    connect(m_table, &QRadioButton::clicked, this, [this] { SetView(0); });
    connect(m_graphButton, &QRadioButton::clicked, this, [this] { SetView(1); });
    connect(m_weight, &QRadioButton::clicked, this, [this] { SetData(0); });
    connect(m_height, &QRadioButton::clicked, this, [this] { SetData(1); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
}

bool CAnimalDetailsGrowthPage::GraphReady() const {
    return m_graph->IsCreated();
}

// Only the answer changes when the graph is missing. m_viewMode keeps the user's choice, so a
// stored 1 is not lost.
int CAnimalDetailsGrowthPage::ShownView() const {
    // Without the graph control the table is all the page can show.
    return GraphReady() ? m_viewMode : 0;
}

bool CAnimalDetailsGrowthPage::OnInitDialog() {
    ExcludeFromTranslation(1728);
    (ShownView() == 0 ? m_table : m_graphButton)->setChecked(true);
    // A graph that could not be made cannot be chosen either.
    m_graphButton->setEnabled(GraphReady());
    (m_data == 0 ? m_weight : m_height)->setChecked(true);
    if (GraphReady()) {
        m_graph->SetXAxisLabel(Translate("Age (Days)"));
        m_graph->SetShowLegend(false);
    }
    const bool result = CAnimalDetailsBasePage::OnInitDialog();
    // Table and graph share one place in the layout, and ShownView picks exactly one of them.
    m_list->setVisible(ShownView() == 0);
    m_graph->setVisible(ShownView() == 1);
    UpdateButtons();
    return result;
}

void CAnimalDetailsGrowthPage::Load() {
    FillGrowth();
    CVantoraDoc* herd = m_view.GetHerd();
    CAnimal* animal = herd ? herd->GetObjectList().FindByID<CAnimal>(m_view.GetObjectID()) : nullptr;
    // A missing animal is treated like a gain that cannot be given: both end in an empty figure.
    const std::string gain = animal ? animal->GetPropertyValue("Avg Daily Gain", GetToday()) : kNoDecimal;
    if (animal && gain != kNoDecimal) {
        m_unit->setText(Q(Translate(herd->GetHerdSettings().UseMetricMeasurements ? "kg" : "lbs")));
        m_gain->setText(Q(gain));
    } else {
        m_gain->clear();
    }
}

// Refills table and graph together from one builder result. Unlike the lactation page it makes the
// scale anew each time, because the label changes between weight and height as well as between
// units.
void CAnimalDetailsGrowthPage::FillGrowth() {
    CVantoraDoc* herd = m_view.GetHerd();
    const bool metric = herd && herd->GetHerdSettings().UseMetricMeasurements;
    const bool graph = GraphReady();
    if (graph) {
        // The line is removed before the scale it was drawn against.
        m_graph->DeleteLine(m_line);
        if (m_scale != -1)
            m_graph->DeleteYScale(m_scale);
        m_scale = m_graph->AddYScale(GrowthScaleLabel(metric, m_data == 1));
    }
    m_line = -1;
    CWaitCursor wait;
    m_list->DeleteAllItems();
    m_shown = {};
    CAnimal* animal = herd ? herd->GetObjectList().FindByID<CAnimal>(m_view.GetObjectID()) : nullptr;
    if (!animal)
        return;
    m_shown = BuildGrowthDisplay(*herd, *animal, m_data == 1);
    // The columns are inserted again below, so the old ones have to go first.
    m_list->DeleteAllColumns();
    if (graph) {
        m_graph->SetGraphTitle(m_shown.graphTitle);
        m_line = m_graph->AddLine("xxx", 2, CVTGraph::ColorFromRGBValue(m_data == 1 ? 0xFF0000 : 0x007F00), 0,
                                  m_scale);
    }
    // The order must match the cells of GrowthRow. Weight and height both have a column, so the
    // table reads the same whichever curve is chosen.
    const struct {
        const char* heading;
        int type;
    } columns[] = {{"Date", CVTListCtrl::kDate},
                   {"Age (Days)", CVTListCtrl::kWholeNumber},
                   {"Weight", CVTListCtrl::kDecimal},
                   {"Height", CVTListCtrl::kDecimal},
                   {"BCS", CVTListCtrl::kDecimal}};
    for (int c = 0; c < 5; ++c)
        m_list->InsertColumn(c, Translate(columns[c].heading), columns[c].type);
    for (const GrowthRow& row : m_shown.rows) {
        const int at = m_list->InsertItem(m_list->GetItemCount(), row.cells[0]);
        for (int c = 1; c < 5; ++c)
            m_list->SetItemText(at, c, row.cells[static_cast<size_t>(c)]);
        // The row keeps its measurement's place in the animal's list, whatever order the table is
        // sorted in.
        m_list->SetItemData(at, static_cast<quintptr>(row.measurement));
    }
    if (graph) {
        for (const auto& [age, value] : m_shown.points)
            m_graph->AddDataPointInteger(m_line, age, value);
        m_graph->SetYScaleMaxValue(m_scale, m_shown.scaleMaximum);
    }
    for (int c = 0; c < 5; ++c)
        m_list->resizeColumnToContents(c);
    // The refill has dropped the selection, so the state of Delete has to be worked out again.
    UpdateButtons();
}

// Only visibility changes here: FillGrowth keeps both the table and the graph filled, so switching
// needs no new data.
void CAnimalDetailsGrowthPage::SetView(int view) {
    m_viewMode = view;
    if (GraphReady())
        platform::Profile::WriteInt(kSection, "Growth View", view);
    m_list->setVisible(ShownView() == 0);
    m_graph->setVisible(ShownView() == 1);
    UpdateButtons();
}

// Curve, title and scale depend on this choice, which is why the page is filled again and not just
// shown differently.
void CAnimalDetailsGrowthPage::SetData(int data) {
    m_data = data;
    platform::Profile::WriteInt(kSection, "Show Height", data);
    FillGrowth();
}

// Weight or height matters for the curve alone, so those buttons are off beside the table;
// deleting needs rows, so it is off beside the graph.
void CAnimalDetailsGrowthPage::UpdateButtons() {
    m_weight->setEnabled(ShownView() == 1);
    m_height->setEnabled(ShownView() == 1);
    m_delete->setEnabled(ShownView() == 0 && !SelectedListRows(*m_list).empty());
}

void CAnimalDetailsGrowthPage::OnAdd() {
    CVantoraDoc* herd = m_view.GetHerd();
    if (!herd)
        return;
    CAddMeasurementDlg dialog(herd, nullptr);
    if (dialog.DoModal() != platform::IDOK)
        return;
    CWaitCursor wait;
    // The animal is looked up after the dialog has closed, so no pointer is held while the user is
    // typing.
    CAnimal* animal = herd->GetObjectList().FindByID<CAnimal>(m_view.GetObjectID());
    if (!animal)
        return;
    // The measurement is owned here until AddMeasurement takes it over. This page is not refilled
    // directly: it follows through UpdateAllViews like the other windows.
    std::unique_ptr<CMeasurement> measurement =
        MakeMeasurement(*herd, *animal, dialog.m_date, dialog.m_weight, dialog.m_height, dialog.m_bcs);
    // Without a birthday the age cannot be counted: nothing is written.
    if (measurement && animal->AddMeasurement(std::move(measurement)))
        herd->UpdateAllViews(0);
}

void CAnimalDetailsGrowthPage::OnDelete() {
    if (TranslatedMessageBox("Are you sure you want to delete the selected measurement(s)?",
                             platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    CVantoraDoc* herd = m_view.GetHerd();
    CAnimal* animal = herd ? herd->GetObjectList().FindByID<CAnimal>(m_view.GetObjectID()) : nullptr;
    if (!animal)
        return;
    // The selection is read again after each deletion, because row numbers move. So do the places
    // kept in the item data: deleting place 2 of 0 to 4 leaves rows with 0, 1, 3 and 4, which must
    // become 0, 1, 2 and 3. Otherwise the next deletion would hit the wrong measurement.
    for (std::vector<int> rows = SelectedListRows(*m_list); !rows.empty(); rows = SelectedListRows(*m_list)) {
        const int index = static_cast<int>(m_list->GetItemData(rows.front()));
        if (!animal->DeleteMeasurement(index))
            return;
        m_list->DeleteItem(rows.front());
        // The measurements after it moved up one place in the animal's list.
        for (int row = 0; row < m_list->GetItemCount(); ++row)
            if (const int at = static_cast<int>(m_list->GetItemData(row)); at > index)
                m_list->SetItemData(row, static_cast<quintptr>(at - 1));
    }
    herd->UpdateAllViews(0);
}
