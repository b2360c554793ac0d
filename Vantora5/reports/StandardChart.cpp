/*
 * Keeps a chart of labelled lines in memory, moves it to and from three tables, and works out a
 * separate set of dots from the animals of a check list. Loading starts from the defaults and then
 * reads the chart row, its lines and their points, while saving deletes the line and point rows
 * and writes them again from memory. The X and Y values of a line are parallel vectors and its
 * mean Y is stored beside them, so the methods that add or remove a point change all three
 * together. Computing dots reads the axis properties and the check list identifier but leaves the
 * lines alone.
 */
#include "reports/StandardChart.h"

#include "database/Messages.h"
#include "database/StandardChartDataRS.h"
#include "database/StandardChartLineRS.h"
#include "database/StandardChartRS.h"
#include "database/VTRecordSet.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "model/HerdReadPass.h"
#include "model/QueryFieldDef.h"
#include "platform/core/Text.h"
#include "reports/Query.h"

#include <algorithm>
#include <stdexcept>

// Sets defaults only and reads nothing from the database; a stored chart has its content after
// Load.
CStandardChart::CStandardChart(int id, CHerdDocument* document) : CVantoraObject(id, document) {
    Reset();
}

// Returns everything but the identifier to the defaults, so the object still stands for the same
// row afterwards. Load and CopyTo both begin here, which means lines held before either call are
// discarded.
void CStandardChart::Reset() {
    m_lines.clear();
    ChartName = Translate("New Standard Chart");
    XAxisProperty.clear();
    YAxisProperty.clear();
    XAxisLabel = "X";
    YAxisLabel = "Y";
    XAxisMinValue = YAxisMinValue = 0;
    XAxisMaxValue = YAxisMaxValue = 100;
    AutoRefresh = true;
    QueryID = -1;
}

// Returns false both for a missing row, which leaves the defaults in place, and for a database
// failure, which is also reported.
bool CStandardChart::Load() {
    Reset();
    try {
        CStandardChartRS rs(m_document->GetDatabase());
        rs.m_strFilter = FormatText("ChartID = %d", m_id);
        rs.Open();
        if (rs.IsEOF())
            return false;
        // A null number in the row falls back to the same limit Reset uses: a null minimum becomes
        // 0 and a null maximum 100.
        auto number = [](double v, double none) { return v == kNullDouble ? none : v; };
        ChartName = rs.m_ChartName;
        XAxisProperty = rs.m_XAxisProperty;
        XAxisLabel = rs.m_XAxisLabel;
        XAxisMinValue = number(rs.m_XAxisMinValue, 0);
        XAxisMaxValue = number(rs.m_XAxisMaxValue, 100);
        YAxisProperty = rs.m_YAxisProperty;
        YAxisLabel = rs.m_YAxisLabel;
        YAxisMinValue = number(rs.m_YAxisMinValue, 0);
        YAxisMaxValue = number(rs.m_YAxisMaxValue, 100);
        QueryID = rs.m_QueryID == kNullLong ? -1 : rs.m_QueryID;
        // The null marker is tested separately because it would otherwise pass as a nonzero value;
        // a null flag loads as false.
        AutoRefresh = rs.m_AutoRefresh != 0 && rs.m_AutoRefresh != kNullBool;
        rs.Close();

        CStandardChartLineRS lines(m_document->GetDatabase());
        lines.m_strFilter = FormatText("ChartID = %d", m_id);
        // Lines are appended as they are read, so this order decides their positions in m_lines,
        // which the other methods take as line indexes.
        lines.m_strSort = "LineIndex";
        for (lines.Open(); !lines.IsEOF(); lines.MoveNext()) {
            auto line = std::make_unique<CChartLine>();
            line->LineLabel = lines.m_LineLabel;
            line->LineColor = lines.m_LineColor == kNullLong ? 0 : lines.m_LineColor;
            CStandardChartDataRS points(m_document->GetDatabase());
            points.m_strFilter = FormatText("ChartID = %d AND LineIndex = %d", m_id, lines.m_LineIndex);
            // Restores the order the points had in memory when saved. AddPoint searches the X
            // values by bisection and relies on them being ascending.
            points.m_strSort = "SeqNbr";
            double sum = 0;
            for (points.Open(); !points.IsEOF(); points.MoveNext()) {
                line->XValues.push_back(points.m_XValue);
                line->YValues.push_back(points.m_YValue);
                sum += points.m_YValue;
            }
            // The mean is not stored in the tables, so it is rebuilt here; a line without points
            // gets 0 instead of a division by zero.
            line->MeanY = line->YValues.empty() ? 0 : sum / static_cast<double>(line->YValues.size());
            m_lines.push_back(std::move(line));
        }
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Unable to load standard chart", e);
        return false;
    }
}

// Writes the chart row, its lines and its points in one transaction. An identifier of -1 marks a
// new chart, which receives its identifier here; any other must already have a row.
bool CStandardChart::Save() {
    CVTDatabase* db = m_document->GetDatabase();
    // Kept outside the try block so that the handler can put it back after m_id has been changed
    // for a new chart.
    const int previousID = m_id;
    try {
        CVTTransactionGuard guard(*db);
        // Old points and lines go first because the loop below inserts every line and point
        // afresh, numbered by current position. Without this, removed lines would remain and kept
        // ones would be stored twice.
        db->ExecuteSQL(FormatText("DELETE FROM StandardChartData WHERE ChartID = %d", m_id));
        db->ExecuteSQL(FormatText("DELETE FROM StandardChartLine WHERE ChartID = %d", m_id));
        CStandardChartRS rs(db);
        if (m_id == -1) {
            rs.m_strSort = "ChartID DESC";
            rs.Open();
            // Sorted descending, the first row holds the highest identifier: if that is 41 the new
            // chart gets 42, and an empty table gives kFirstChartID.
            const int id = rs.IsEOF() ? kFirstChartID : rs.m_ChartID + 1;
            rs.Close();
            rs.m_strSort.clear();
            // A condition that no row meets opens the recordset empty, ready for adding without
            // reading existing charts. The line and point recordsets below do the same.
            rs.m_strFilter = "1 = 0";
            rs.Open();
            rs.AddNew();
            rs.m_ChartID = id;
            // Set before the lines are written, since their rows and those of the points carry
            // m_id as their key.
            m_id = id;
        } else {
            rs.m_strFilter = FormatText("ChartID = %d", m_id);
            rs.Open();
            if (rs.IsEOF()) {
                TranslatedMessageBox("Chart was not found");
                // Leaves before Commit is reached, so the deletions above are not committed.
                return false;
            }
            rs.Edit();
        }
        rs.m_ChartName = ChartName;
        rs.m_XAxisProperty = XAxisProperty;
        rs.m_XAxisLabel = XAxisLabel;
        rs.m_XAxisMinValue = XAxisMinValue;
        rs.m_XAxisMaxValue = XAxisMaxValue;
        rs.m_YAxisProperty = YAxisProperty;
        rs.m_YAxisLabel = YAxisLabel;
        rs.m_YAxisMinValue = YAxisMinValue;
        rs.m_YAxisMaxValue = YAxisMaxValue;
        rs.m_QueryID = QueryID;
        rs.m_AutoRefresh = AutoRefresh ? 1 : 0;
        rs.Update();
        rs.Close();

        CStandardChartLineRS lines(db);
        lines.m_strFilter = "1 = 0";
        lines.Open();
        CStandardChartDataRS points(db);
        points.m_strFilter = "1 = 0";
        points.Open();
        for (int i = 0; i < GetLineCount(); ++i) {
            const CChartLine& line = *m_lines[static_cast<size_t>(i)];
            lines.AddNew();
            lines.m_ChartID = m_id;
            lines.m_LineIndex = i;
            lines.m_LineLabel = line.LineLabel;
            lines.m_LineColor = line.LineColor;
            lines.Update();
            // Counts by the X values and reads Y at the same position, which depends on both
            // vectors having equal length.
            for (size_t j = 0; j < line.XValues.size(); ++j) {
                points.AddNew();
                points.m_ChartID = m_id;
                points.m_LineIndex = i;
                points.m_SeqNbr = static_cast<int>(j);
                points.m_XValue = line.XValues[j];
                points.m_YValue = line.YValues[j];
                points.Update();
            }
        }
        guard.Commit();
        return true;
    } catch (CVTDBException& e) {
        // The rows of a first save were rolled back with the rest, so the chart is still new.
        m_id = previousID;
        ReportDBException("Unable to save standard chart", e);
        return false;
    }
}

// Makes a deep copy, so later changes to one chart's lines do not show in the other. The target
// keeps its own identifier, and saving it writes to its own row.
void CStandardChart::CopyTo(CStandardChart* target) const {
    // Copying onto itself must stop here, because the Reset below would clear the very lines that
    // are to be copied.
    if (!target || target == this)
        return;
    target->Reset();
    target->ChartName = ChartName;
    target->XAxisProperty = XAxisProperty;
    target->XAxisLabel = XAxisLabel;
    target->XAxisMinValue = XAxisMinValue;
    target->XAxisMaxValue = XAxisMaxValue;
    target->YAxisProperty = YAxisProperty;
    target->YAxisLabel = YAxisLabel;
    target->YAxisMinValue = YAxisMinValue;
    target->YAxisMaxValue = YAxisMaxValue;
    target->QueryID = QueryID;
    target->AutoRefresh = AutoRefresh;
    for (const auto& line : m_lines)
        target->m_lines.push_back(std::make_unique<CChartLine>(*line));
}

void CStandardChart::InsertLine(int index, const std::string& label, int color) {
    auto line = std::make_unique<CChartLine>();
    line->LineLabel = label;
    line->LineColor = color;
    // An index out of range is moved to the nearest end: with three lines, 9 appends and -1
    // inserts at the front. Lines at or after the position move up by one index.
    index = std::clamp(index, 0, GetLineCount());
    m_lines.insert(m_lines.begin() + index, std::move(line));
}

// An index out of range is ignored, unlike in AddPoint and RemovePoint, which throw for a bad line
// index.
void CStandardChart::RemoveLine(int index) {
    if (index >= 0 && index < GetLineCount())
        m_lines.erase(m_lines.begin() + index);
}

// Inserts the point in X order and returns its position. The line index is checked by at(), and a
// negative one turns into a huge unsigned value and throws as well.
int CStandardChart::AddPoint(int lineIndex, double x, double y) {
    CChartLine& line = *m_lines.at(static_cast<size_t>(lineIndex));
    const double n = static_cast<double>(line.YValues.size());
    // Updates the mean from the old count, so it must run before the insertion: two points with
    // mean 4 and a new Y of 10 give (2 * 4 + 10) / 3 = 6.
    line.MeanY = (n * line.MeanY + y) / (n + 1);
    // A point with an X already present goes after its equals: adding 3 to 1, 3, 3, 5 gives
    // position 3.
    const auto at = std::upper_bound(line.XValues.begin(), line.XValues.end(), x);
    // Taken as a number before the insertion, which invalidates the iterator; the Y value then
    // goes to the same position.
    const auto position = at - line.XValues.begin();
    line.XValues.insert(at, x);
    line.YValues.insert(line.YValues.begin() + position, y);
    return static_cast<int>(position);
}

// Works out one dot per listed animal that has a value for both axes. The caller's vector is
// untouched unless the list was found, loaded and run.
ChartDotsResult CStandardChart::ComputeDots(const platform::DateTime& asOf, std::vector<ChartDot>& dots,
                                            const std::function<void(int percent)>& progress) const {
    auto* list = m_document->GetObjectList().FindByID<CQuery>(QueryID);
    if (!list)
        return ChartDotsResult::NoList;
    if (!list->Load())
        return ChartDotsResult::ListNotLoaded;
    // Declared before the list runs and alive until the method returns, so it spans both the run
    // and the property reads below.
    const CHerdReadPass pass(m_document, asOf, CHerdReadPass::Reading::OnDemand);
    std::vector<int> ids;
    if (!list->Run(ids, asOf))
        return ChartDotsResult::ListNotRun;
    dots.clear();
    // A chart made under another interface language names its axes in that language.
    const CQueryFieldDefList& catalogue = m_document->GetQueryFieldDefs();
    const std::string xName = catalogue.GetCurrentName(XAxisProperty);
    const std::string yName = catalogue.GetCurrentName(YAxisProperty);
    const auto n = static_cast<long long>(ids.size());
    for (long long j = 0; j < n; ++j) {
        // Reported before the animal is looked up, so skipped animals count too and the last one
        // always gives 100: three animals report 33, 66 and 100. An empty list never enters the
        // loop, so n is not zero here.
        if (progress)
            progress(static_cast<int>((j + 1) * 100 / n));
        auto* animal = m_document->GetObjectList().FindByID<CAnimal>(ids[static_cast<size_t>(j)]);
        if (!animal)
            continue;
        const std::string x = animal->GetPropertyValue(xName, asOf);
        const std::string y = animal->GetPropertyValue(yName, asOf);
        // "xxx" and "yyy" are what an animal answers for a property without a value.
        if (x == "xxx" || x == "yyy" || y == "xxx" || y == "yyy")
            continue;
        dots.push_back({platform::LeadingDecimal(x), platform::LeadingDecimal(y),
                        animal->GetPropertyValue("Barn Name", asOf), animal->GetID()});
    }
    return ChartDotsResult::Done;
}

// Removes the X and Y at one position. A bad index throws before either vector is changed, so they
// stay the same length.
void CStandardChart::RemovePoint(int lineIndex, int index) {
    CChartLine& line = *m_lines.at(static_cast<size_t>(lineIndex));
    if (index < 0 || index >= static_cast<int>(line.XValues.size()))
        throw std::out_of_range("chart point");
    line.XValues.erase(line.XValues.begin() + index);
    line.YValues.erase(line.YValues.begin() + index);
    // The mean is summed again from the remaining values, and removing the last point sets it to
    // 0, the value AddPoint can start from.
    double sum = 0;
    for (double y : line.YValues)
        sum += y;
    line.MeanY = line.YValues.empty() ? 0 : sum / static_cast<double>(line.YValues.size());
}

// Answers the chart name whatever property is asked for, matching the single name and text type
// reported below.
std::string CStandardChart::GetPropertyValue(std::string_view, const platform::DateTime&) {
    return ChartName;
}
std::string CStandardChart::GetPropertyName(int) const {
    return "Chart Name";
}
int CStandardChart::GetPropertyType(int) const {
    return kPropText;
}
