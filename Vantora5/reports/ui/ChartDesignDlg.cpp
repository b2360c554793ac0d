/*
 * Builds the chart design form, fills it from a chart and writes the user's edits back into that
 * chart. Ranges, line colors, line labels and points reach the chart while the user works; the
 * plot holds the same chart pointer, so a repaint is enough to show them. The name, list, axis
 * properties, axis labels and refresh flag are stored on OK, after validation. The line editors
 * belong to the line in m_currentLine, and CommitLine has to store them before another line is
 * loaded. m_guard keeps the code's own changes to the line combo from being taken for the user's
 * choice.
 */
#include "reports/ui/ChartDesignDlg.h"

#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "model/DerivedAnimalProperty.h"
#include "model/QueryFieldDef.h"
#include "platform/core/Text.h"
#include "reports/Query.h"
#include "reports/StandardChart.h"
#include "reports/ui/ChartEditingCtrl.h"
#include "windowkit/ui/ColorComboBox.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int kMaxChartName = 100;
// The line label edit stops accepting text at this length. The axis label edits don't, so Validate
// refuses a longer axis label on OK.
constexpr int kMaxLabel = 50;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}
// A range edit is read as every whole number a user types is; nothing when it holds none ("12.5",
// "abc"), which OK refuses.
std::optional<int> Whole(const QLineEdit* edit) {
    return platform::ParseTypedInt(Text(edit), platform::InterfaceNumberMarks());
}
// A range value as the edits show it: truncated to a whole number.
QString RangeText(double value) {
    // A NaN or infinite value has no whole number to show, and casting it to int would be
    // undefined.
    if (!std::isfinite(value))
        return "0";
    // The clamp comes before the cast because a double outside the int range can't be converted to
    // int. Truncation goes toward zero: 12.9 shows as 12 and -3.7 as -3.
    const double limited = std::clamp(std::trunc(value), static_cast<double>(std::numeric_limits<int>::min()),
                                      static_cast<double>(std::numeric_limits<int>::max()));
    return QString::number(static_cast<int>(limited));
}

// The id becomes the objectName in decimal, which is the key Control<T>(id) searches for, so two
// controls of the dialog must not share an id.
QLineEdit* MakeEdit(QWidget* parent, int id, int limit = 32767) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setMaxLength(limit);
    return edit;
}
QComboBox* MakeCombo(QWidget* parent, int id) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    return combo;
}

} // namespace

// Creates and connects the controls but reads nothing from the chart; OnInitDialog fills them. The
// signals are therefore already live during filling, so the handlers must cope with changes made
// by code.
CChartDesignDlg::CChartDesignDlg(CVantoraDoc* document, CStandardChart* chart, int chartID, QWidget* parent)
    : CBaseDialog(326, parent), m_document(document), m_chart(chart), m_chartID(chartID) {
    setWindowTitle("Chart Design");
    setSizeGripEnabled(true);
    resize(760, 600);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    m_name = MakeEdit(this, 1916, kMaxChartName);
    top->addWidget(new QLabel("Chart Name:", this), 0, 0);
    top->addWidget(m_name, 0, 1);
    m_list = MakeCombo(this, 1326);
    top->addWidget(new QLabel("Show Animals in This List:", this), 1, 0);
    top->addWidget(m_list, 1, 1);
    m_autoRefresh = new QCheckBox("Auto Refresh", this);
    m_autoRefresh->setObjectName("1458");
    top->addWidget(m_autoRefresh, 1, 2);
    layout->addLayout(top);

    auto* axes = new QHBoxLayout;
    // Builds one axis group and hands its four controls back through references to the member
    // pointers, so both axes get the same layout. The property combo stays empty until
    // OnInitDialog.
    auto makeAxis = [this, axes](const char* title, int propertyID, int labelID, int minID, int maxID,
                                 QComboBox*& property, QLineEdit*& label, QLineEdit*& min, QLineEdit*& max) {
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        property = MakeCombo(group, propertyID);
        label = MakeEdit(group, labelID);
        min = MakeEdit(group, minID);
        max = MakeEdit(group, maxID);
        grid->addWidget(new QLabel("Value:", group), 0, 0);
        grid->addWidget(property, 0, 1, 1, 3);
        grid->addWidget(new QLabel("Label:", group), 1, 0);
        grid->addWidget(label, 1, 1, 1, 3);
        grid->addWidget(new QLabel("Range:", group), 2, 0);
        grid->addWidget(min, 2, 1);
        grid->addWidget(new QLabel(" - ", group), 2, 2);
        grid->addWidget(max, 2, 3);
        axes->addWidget(group);
    };
    makeAxis("X Axis", 1917, 1710, 1919, 1920, m_xProperty, m_xLabel, m_xMin, m_xMax);
    makeAxis("Y Axis", 1918, 1711, 1921, 1922, m_yProperty, m_yLabel, m_yMin, m_yMax);
    layout->addLayout(axes);

    auto* lines = new QHBoxLayout;
    m_lines = MakeCombo(this, 1924);
    m_newLine = new QPushButton("New Line", this);
    m_newLine->setObjectName("1348");
    m_deleteLine = new QPushButton("Delete Line", this);
    m_deleteLine->setObjectName("1173");
    m_lineLabel = MakeEdit(this, 1513, kMaxLabel);
    m_colour = new CColorComboBox(this);
    m_colour->setObjectName("1031");
    lines->addWidget(new QLabel("Line:", this));
    lines->addWidget(m_lines, 2);
    lines->addWidget(m_newLine);
    lines->addWidget(m_deleteLine);
    lines->addWidget(new QLabel("Label:", this));
    lines->addWidget(m_lineLabel, 2);
    lines->addWidget(new QLabel("Color:", this));
    lines->addWidget(m_colour, 1);
    layout->addLayout(lines);

    m_guidance = new QLabel("Left click to add a point, right click to remove a point.", this);
    m_guidance->setObjectName("1815");
    layout->addWidget(m_guidance);
    m_plot = new CChartEditingCtrl(this);
    layout->addWidget(m_plot, 1);

    auto* row = new QHBoxLayout;
    m_position = new QLabel("(pos)", this);
    m_position->setObjectName("1931");
    row->addWidget(m_position, 1);
    row->addLayout(MakeButtonRow(m_help, "1902"));
    layout->addLayout(row);

    // activated fires for a choice by the user, not for setCurrentIndex, so loading a chart
    // doesn't replace its stored axis label with the property's name.
    connect(m_xProperty, &QComboBox::activated, this,
            [this] { m_xLabel->setText(m_xProperty->currentText()); });
    connect(m_yProperty, &QComboBox::activated, this,
            [this] { m_yLabel->setText(m_yProperty->currentText()); });
    // editingFinished waits for Return or loss of focus, so a half-typed number such as the 1 of
    // 150 doesn't rescale the plot.
    for (QLineEdit* edit : {m_xMin, m_xMax})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ApplyRange(true); });
    for (QLineEdit* edit : {m_yMin, m_yMax})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ApplyRange(false); });
    // textChanged also fires when code calls setText, so whoever loads a label here must clear
    // m_labelChanged afterwards.
    connect(m_lineLabel, &QLineEdit::textChanged, this, [this] { m_labelChanged = true; });
    // This signal also fires when code adds, removes or selects items; OnSelChangeLine ignores it
    // while m_guard is set.
    connect(m_lines, &QComboBox::currentIndexChanged, this, [this] { OnSelChangeLine(); });
    connect(m_newLine, &QPushButton::clicked, this, [this] { OnNewLine(); });
    connect(m_deleteLine, &QPushButton::clicked, this, [this] { OnDeleteLine(); });
    // The color goes into the chart at once so that the plot shows it; CommitLine stores the same
    // color again later.
    connect(m_colour, &QComboBox::activated, this, [this] {
        if (m_lines->currentIndex() >= 0) {
            m_chart->GetLine(m_lines->currentIndex())->LineColor =
                ChartColorValue(m_colour->GetSelectedColor());
            m_plot->update();
        }
    });
    connect(m_plot, &CChartEditingCtrl::chartLButtonUp, this, &CChartDesignDlg::OnChartLButtonUp);
    connect(m_plot, &CChartEditingCtrl::chartRButtonUp, this, &CChartDesignDlg::OnChartRButtonUp);
    connect(m_plot, &CChartEditingCtrl::chartMouseMove, this, [this](const ChartPointInfo& info) {
        m_position->setText(Q(FormatText("(%.1f, %.1f)", info.x, info.y)));
    });
}

bool CChartDesignDlg::OnInitDialog() {
    // Control 1931 is the position label, whose text is replaced by coordinates as the mouse
    // moves, so there are no words in it to translate.
    ExcludeFromTranslation(1931);
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("ChartDesignDlg");
    CWaitCursor wait;
    QFont arial("Arial");
    arial.setPointSizeF(m_name->font().pointSizeF());
    m_xProperty->setFont(arial);
    m_yProperty->setFont(arial);

    // The catalogue's numbers; of the event types' properties only the last values of their items.
    CQueryFieldDefList& defs = m_document->GetQueryFieldDefs();
    CDerivedAnimalPropertyList& derived = m_document->GetDerivedProperties();
    QStringList names;
    std::vector<std::pair<QString, int>> entries;
    // Collects the whole and decimal number fields. A field without a derived property of its name
    // is kept; one with such a property is kept only for kLastArgumentValue.
    for (int i = 0; i < defs.GetCount(); ++i) {
        const CQueryFieldDef* def = defs.GetAt(i);
        if (def->Type != kPropWhole && def->Type != kPropDecimal)
            continue;
        if (const CDerivedAnimalProperty* property = derived.FindByName(def->DisplayName);
            property && property->Kind != kLastArgumentValue)
            continue;
        // The catalogue index travels with the name because sorting separates the combo row from
        // it: a field at index 7 may end up in row 2. It becomes the item data, through which
        // SelectPropertyByName and accept find the definition again.
        entries.emplace_back(Q(def->DisplayName), i);
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return platform::CompareNoCase(a.first.toStdString(), b.first.toStdString()) < 0;
    });
    for (QComboBox* combo : {m_xProperty, m_yProperty})
        for (const auto& [name, index] : entries)
            combo->addItem(name, index);

    // The plot draws the very chart being edited, not a copy, so edits need no transfer, just an
    // update().
    m_plot->m_chart = m_chart;
    m_name->setText(Q(m_chart->ChartName));
    std::vector<std::pair<std::string, int>> lists;
    int cursor = 0;
    for (auto* list = m_document->GetObjectList().FindFirstOfKind<CQuery>(cursor); list;
         list = m_document->GetObjectList().FindNextOfKind<CQuery>(cursor))
        lists.emplace_back(list->GetName(), list->GetID());
    std::sort(lists.begin(), lists.end(),
              [](const auto& a, const auto& b) { return platform::CompareNoCase(a.first, b.first) < 0; });
    for (const auto& [name, id] : lists)
        m_list->addItem(Q(name), id);
    // findData gives -1 when no list has the chart's QueryID. The combo then stays blank and
    // Validate asks for a list on OK.
    m_list->setCurrentIndex(m_list->findData(m_chart->QueryID));

    SelectPropertyByName(m_xProperty, m_chart->XAxisProperty);
    m_xLabel->setText(Q(m_chart->XAxisLabel));
    // setText doesn't emit editingFinished, so ApplyRange doesn't run here. A chart range with
    // decimals keeps them on the plot until the user finishes a range edit or presses OK.
    m_xMin->setText(RangeText(m_chart->XAxisMinValue));
    m_xMax->setText(RangeText(m_chart->XAxisMaxValue));
    SelectPropertyByName(m_yProperty, m_chart->YAxisProperty);
    m_yLabel->setText(Q(m_chart->YAxisLabel));
    m_yMin->setText(RangeText(m_chart->YAxisMinValue));
    m_yMax->setText(RangeText(m_chart->YAxisMaxValue));

    m_autoRefresh->setChecked(m_chart->AutoRefresh);
    m_colour->AddStandardColors();
    m_colour->setCurrentIndex(-1);
    FillLineCombo();
    m_lines->setCurrentIndex(-1);
    // The selection was already -1 after FillLineCombo, so the line above emits no signal. This
    // direct call is what disables the line editors and shows the hint to select a line.
    OnSelChangeLine();
    m_plot->m_showLegend = false;
    m_plot->update();
    return true;
}

// Matches the stored internal name, first brought up to date by GetCurrentName, against each
// item's definition, ignoring case. The display name in the combo isn't compared. Without a match
// the combo stays at -1, which Validate refuses.
void CChartDesignDlg::SelectPropertyByName(QComboBox* combo, const std::string& name) {
    combo->setCurrentIndex(-1);
    CQueryFieldDefList& defs = m_document->GetQueryFieldDefs();
    const std::string current = defs.GetCurrentName(name);
    for (int i = 0; i < combo->count(); ++i)
        if (platform::EqualsNoCase(defs.GetAt(combo->itemData(i).toInt())->Name, current)) {
            combo->setCurrentIndex(i);
            return;
        }
}

// Applies an axis range to the plot when both ends are whole numbers and min is below max;
// otherwise the chart silently keeps its last range, and complaints wait for OK. Going from 0-100
// to 200-300, entering 200 first changes nothing because 200 >= 100; entering 300 then applies
// both ends.
void CChartDesignDlg::ApplyRange(bool xAxis) {
    QLineEdit* min = xAxis ? m_xMin : m_yMin;
    QLineEdit* max = xAxis ? m_xMax : m_yMax;
    const auto low = Whole(min), high = Whole(max);
    if (!low || !high || *low >= *high)
        return;
    (xAxis ? m_chart->XAxisMinValue : m_chart->YAxisMinValue) = *low;
    (xAxis ? m_chart->XAxisMaxValue : m_chart->YAxisMaxValue) = *high;
    m_plot->update();
}

// --- Lines ---

void CChartDesignDlg::FillLineCombo() {
    // The old guard value is restored rather than cleared, because CommitLine may call this from
    // inside OnSelChangeLine, where the guard must stay on. Without it, clear() and addItem()
    // would start a line change in the middle of refilling.
    const bool guard = m_guard;
    m_guard = true;
    const int selected = m_lines->currentIndex();
    m_lines->clear();
    for (int i = 0; i < m_chart->GetLineCount(); ++i)
        m_lines->addItem(Q(m_chart->GetLineLabel(i)));
    // Keeps the same row selected, or selects none if the chart now has fewer lines.
    m_lines->setCurrentIndex(selected < m_lines->count() ? selected : -1);
    m_guard = guard;
}

// Stores the editors into the line they were loaded from, m_currentLine, not the combo's
// selection, which has already moved on when OnSelChangeLine calls this. Returns false, with a
// message and the focus set, when the user has to correct something first; with no line loaded it
// returns true.
bool CChartDesignDlg::CommitLine() {
    if (m_currentLine < 0 || m_currentLine >= m_chart->GetLineCount())
        return true;
    if (m_colour->currentIndex() < 0) {
        TranslatedMessageBox("Select a color for this line.");
        m_colour->setFocus();
        return false;
    }
    // An untouched label is neither checked nor rewritten, so a line that came with an empty label
    // doesn't block the user.
    if (m_labelChanged) {
        if (m_lineLabel->text().isEmpty()) {
            TranslatedMessageBox("Type a label for this line.");
            m_lineLabel->setFocus();
            return false;
        }
        m_chart->SetLineLabel(m_currentLine, Text(m_lineLabel));
    }
    m_chart->GetLine(m_currentLine)->LineColor = ChartColorValue(m_colour->GetSelectedColor());
    // The combo shows the labels, so it is refilled to pick up the new one.
    FillLineCombo();
    return true;
}

// Moves the editors and the plot from the previous line to the newly selected one. It also runs by
// direct call after a line is added or deleted, when the combo signal was suppressed.
void CChartDesignDlg::OnSelChangeLine() {
    if (m_guard)
        return;
    m_guard = true;
    if (!CommitLine()) {
        // The old line can't be stored yet, so the combo goes back to it and the editors keep
        // showing what the user has to correct.
        m_lines->setCurrentIndex(m_currentLine);
        m_guard = false;
        return;
    }
    const int selected = m_lines->currentIndex();
    if (selected >= 0) {
        m_colour->SelectColor(ChartColor(m_chart->GetLine(selected)->LineColor));
        m_lineLabel->setText(Q(m_chart->GetLineLabel(selected)));
    }
    // Has to come after the setText above, which raised the flag; otherwise a freshly loaded label
    // would count as typed.
    m_labelChanged = false;
    for (QWidget* w : std::initializer_list<QWidget*>{m_colour, m_lineLabel, m_deleteLine})
        w->setEnabled(selected >= 0);
    m_currentLine = selected;
    // A line index puts the plot into editing mode, where clicks add points; -1 returns it to
    // plain display.
    m_plot->m_editedLine = selected;
    m_plot->update();
    m_guidance->setText(
        Q(Translate(selected < 0 ? "Select a line to edit it."
                                 : "Left click to add a point, right click to remove a point.")));
    m_guard = false;
}

// Appends a line in the first standard color that no line of the chart uses yet. If the first and
// third colors are taken, the second is chosen; once all are taken, the message at the end appears
// instead.
void CChartDesignDlg::OnNewLine() {
    if (!CommitLine())
        return;
    std::vector<QColor> colours;
    CColorComboBox::GetStandardColors(colours);
    for (const QColor& colour : colours) {
        const int value = ChartColorValue(colour);
        bool used = false;
        for (int i = 0; i < m_chart->GetLineCount() && !used; ++i)
            used = m_chart->GetLine(i)->LineColor == value;
        if (used)
            continue;
        const int index = m_chart->GetLineCount();
        const std::string label = Translate("New Line");
        m_chart->InsertLine(index, label, value);
        // The combo, m_currentLine and both editors move to the new line together under the guard.
        // The OnSelChangeLine call below commits m_currentLine first, so it writes the new line's
        // own color back to it and leaves the previous line alone.
        m_guard = true;
        m_lines->addItem(Q(label));
        m_lines->setCurrentIndex(index);
        m_currentLine = index;
        m_lineLabel->setText(Q(label));
        m_colour->SelectColor(colour);
        m_guard = false;
        m_labelChanged = false;
        OnSelChangeLine();
        return;
    }
    TranslatedMessageBox("This chart already contains the maximum number of lines.");
}

void CChartDesignDlg::OnDeleteLine() {
    const int index = m_lines->currentIndex();
    if (index < 0)
        return;
    m_chart->RemoveLine(index);
    m_guard = true;
    m_lines->removeItem(index);
    // The count is already reduced here. Deleting row 3 of four lines selects min(3, 2) = 2, the
    // new last line; deleting row 1 selects 1, the line that followed it. With no lines left
    // nothing is selected.
    const int next = m_chart->GetLineCount() == 0 ? -1 : std::min(index, m_chart->GetLineCount() - 1);
    m_lines->setCurrentIndex(next);
    // The editors showed the deleted line: nothing of them is kept.
    m_currentLine = -1;
    m_labelChanged = false;
    m_guard = false;
    // With m_currentLine at -1 CommitLine has nothing to store, so this just loads the line now
    // selected.
    OnSelChangeLine();
}

// The plot has already turned the click into axis values, so they go into the line as they are.
void CChartDesignDlg::OnChartLButtonUp(const ChartPointInfo& info) {
    if (m_lines->currentIndex() < 0)
        return;
    m_chart->AddPoint(m_lines->currentIndex(), info.x, info.y);
    m_plot->update();
}

void CChartDesignDlg::OnChartRButtonUp(const ChartPointInfo& info) {
    const int index = m_lines->currentIndex();
    if (index < 0)
        return;
    // A point qualifies if it lies within a twentieth of the axis span in both directions: on an
    // axis from 0 to 200 that is 10 units either way.
    const double tx = (m_chart->XAxisMaxValue - m_chart->XAxisMinValue) / 20;
    const double ty = (m_chart->YAxisMaxValue - m_chart->YAxisMinValue) / 20;
    const CStandardChart::CChartLine& line = *m_chart->GetLine(index);
    int nearest = -1;
    double best = 999999999.0;
    for (size_t i = 0; i < line.XValues.size(); ++i) {
        const double dx = line.XValues[i] - info.x;
        const double dy = line.YValues[i] - info.y;
        if (std::abs(dx) > tx || std::abs(dy) > ty)
            continue;
        // The distance is in axis units, not pixels, so the axis with the larger numbers weighs
        // more. Offsets of (4, 0.1) lose to (0, 0.4), as 4.0 is more than 0.4. On a tie the
        // earlier point stays.
        const double distance = std::sqrt(dx * dx + dy * dy);
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    if (nearest >= 0) {
        m_chart->RemovePoint(index, nearest);
        m_plot->update();
    }
}

// --- OK ---

bool CChartDesignDlg::Refuse(const char* message, QWidget* focus) {
    TranslatedMessageBox(message);
    focus->setFocus();
    return false;
}

// Checks the form from top to bottom and stops at the first problem, with the focus on the control
// to correct. It changes nothing in the chart.
bool CChartDesignDlg::Validate() {
    const std::string name = Text(m_name);
    if (name.empty())
        return Refuse("Please enter a chart name.", m_name);
    // toStdString gives UTF-8, in which size() would count an accented letter such as é as two, so
    // the limit is checked in characters.
    if (platform::CharCount(name) > kMaxChartName)
        return Refuse("The maximum length of a chart name is 100 letters.", m_name);
    // The edited chart itself must not count as a duplicate. It is recognized by its ID as well as
    // its pointer, because the dialog may be working on a copy of the chart held by the document.
    int cursor = 0;
    for (auto* other = m_document->GetObjectList().FindFirstOfKind<CStandardChart>(cursor); other;
         other = m_document->GetObjectList().FindNextOfKind<CStandardChart>(cursor))
        if (other->GetID() != m_chartID && other != m_chart && platform::EqualsNoCase(other->ChartName, name))
            return Refuse("This chart name is already in use.", m_name);
    if (m_list->currentIndex() < 0)
        return Refuse("Please select a list to use for this chart.", m_list);
    // One row per axis with its controls and messages, so the loop below applies identical checks
    // to X and then Y.
    struct Axis {
        QComboBox* property;
        QLineEdit* label;
        QLineEdit* min;
        QLineEdit* max;
        const char* noProperty;
        const char* noLabel;
        const char* noRange;
        const char* badRange;
    };
    const Axis axes[] = {
        {m_xProperty, m_xLabel, m_xMin, m_xMax, "Please select a property to use for the X axis.",
         "Please enter a label for the X axis.", "Please enter a min and max range for the X axis.",
         "The X axis range is invalid.  Min cannot be greater than max."},
        {m_yProperty, m_yLabel, m_yMin, m_yMax, "Please select a property to use for the Y axis.",
         "Please enter a label for the Y axis.", "Please enter a min and max range for the Y axis.",
         "The Y axis range is invalid.  Min cannot be greater than max."}};
    for (const Axis& axis : axes) {
        if (axis.property->currentIndex() < 0)
            return Refuse(axis.noProperty, axis.property);
        if (axis.label->text().isEmpty())
            return Refuse(axis.noLabel, axis.label);
        if (platform::CharCount(Text(axis.label)) > kMaxLabel)
            return Refuse("The maximum length of a label is 50 letters.", axis.label);
        if (axis.min->text().isEmpty())
            return Refuse(axis.noRange, axis.min);
        if (axis.max->text().isEmpty())
            return Refuse(axis.noRange, axis.max);
        // Once this loop passes, both ends hold a value, which the dereferences below and in
        // accept rely on.
        for (QLineEdit* end : {axis.min, axis.max})
            if (!Whole(end))
                return Refuse("Please enter an integer.", end);
        // An empty range would put every point in one corner, so equal ends are refused too.
        if (*Whole(axis.max) <= *Whole(axis.min))
            return Refuse(axis.badRange, axis.min);
    }
    if (m_chart->GetLineCount() == 0)
        return Refuse("The chart must contain at least one line.", m_lines);
    return true;
}

// CommitLine comes first so that a line label or color still in the editors reaches the chart. The
// remaining fields are copied only when validation passes too; otherwise the dialog stays open.
void CChartDesignDlg::accept() {
    if (!CommitLine() || !Validate())
        return;
    CQueryFieldDefList& defs = m_document->GetQueryFieldDefs();
    m_chart->ChartName = Text(m_name);
    m_chart->QueryID = m_list->currentData().toInt();
    // The item data is the catalogue index. The internal Name is stored, not the display name,
    // since SelectPropertyByName looks for the Name on the next opening.
    m_chart->XAxisProperty = defs.GetAt(m_xProperty->currentData().toInt())->Name;
    m_chart->XAxisLabel = Text(m_xLabel);
    m_chart->XAxisMinValue = *Whole(m_xMin);
    m_chart->XAxisMaxValue = *Whole(m_xMax);
    m_chart->YAxisProperty = defs.GetAt(m_yProperty->currentData().toInt())->Name;
    m_chart->YAxisLabel = Text(m_yLabel);
    m_chart->YAxisMinValue = *Whole(m_yMin);
    m_chart->YAxisMaxValue = *Whole(m_yMax);
    m_chart->AutoRefresh = m_autoRefresh->isChecked();
    CBaseDialog::accept();
}
