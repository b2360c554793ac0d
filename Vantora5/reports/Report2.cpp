/*
 * Loads and saves a report's setup with its ordered items, and generates the report as a web page
 * table, CSV text and a graph. Generate clears what the last run left, then either hands over to
 * GenerateScatter for style 4 or splits the date range into periods and has the items compute a
 * value for each one. These values are shared state: a formula item reads what the other items of
 * its report have stored, so the order of the items matters. Items are read from the database on
 * first use and stay in memory until ResetItems drops them.
 */
#include "reports/Report2.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/Report2RS.h"
#include "database/ReportItemDescriptionRS.h"
#include "database/TestRS.h"
#include "database/VTRecordSet.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/DerivedAnimalProperty.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdReadPass.h"
#include "platform/core/FileException.h"
#include "platform/core/Text.h"
#include "reports/Expression.h"
#include "reports/HtmlText.h"
#include "reports/Query.h"
#include "reports/SummaryStatistics.h"
#include "reports/VTWebPage.h"

#include "platform/core/Profile.h"

#include <algorithm>
#include <optional>
#include <ostream>

// The copy takes over the last value but not its validity, so formulas ignore it until it has been
// computed again. It also keeps pointing at the same report, and a copied formula item goes on
// reading its variables from there.
CReportItemDescription::CReportItemDescription(const CReportItemDescription& other)
    : ItemType(other.ItemType), QueryID(other.QueryID), EventTypeID(other.EventTypeID),
      PropertyName(other.PropertyName), Formula(other.Formula), Label(other.Label), m_value(other.m_value),
      m_valueValid(false), m_document(other.m_document), m_report(other.m_report) {}

// A label that starts with '^' keeps an item out of the table, the CSV text and the graph, yet
// Generate still computes it, so it can serve a formula as an intermediate figure. An item with an
// empty label is shown.
bool CReportItemDescription::IsVisible() const {
    return Label.empty() || Label[0] != '^';
}

// Counts are whole numbers, and a total, high or low keeps the type of its property, while an
// average, standard deviation or formula is decimal: the average of 2 and 3 is 2.5. FormatValue
// chooses between no decimals and two by this type. The animal with the identifier -1 is made only
// to ask for the property's type.
int CReportItemDescription::GetValueType() const {
    switch (ItemType) {
    case 0:
    case 1:
        return kPropWhole;
    case 2:
    case 4:
    case 5:
        // Named as ComputeValue names it, so a design made under another interface language works.
        return CAnimal(-1, m_document)
            .GetPropertyTypeByName(m_document->GetQueryFieldDefs().GetCurrentName(PropertyName));
    case 3:
    case 6:
    case 7:
        return kPropDecimal;
    default:
        return kPropNone;
    }
}

std::string CReportItemDescription::GetItemTypeName() const {
    static const char* const kNames[] = {"# of Animals", "# of Events", "Total",   "Average",
                                         "High",         "Low",         "Std Dev", "Formula"};
    if (ItemType < 0 || ItemType > 7)
        return Translate("Undefined");
    return Translate(kNames[ItemType]);
}

namespace {

void SetDefaultRange(CReport2& report) {
    report.EndDate = GetToday();
    report.BeginDate = report.EndDate.AddDays(-365);
}

} // namespace

CReport2::CReport2(int id, CHerdDocument* document) : CVantoraObject(id, document) {
    SetDefaultRange(*this);
}

CReport2::CReport2(CHerdDocument* document) : CVantoraObject(-1, document), AutoRefresh(false) {
    SetDefaultRange(*this);
}

bool CReport2::Load() {
    if (m_id == -1)
        return false;
    CReport2RS rs(m_document->GetDatabase());
    rs.m_strFilter = FormatText("ReportID = %d", m_id);
    rs.Open();
    if (rs.IsEOF())
        return false;
    // The database's null marker is replaced by a usable default for each column: a row without an
    // organization code is read as 1, months, and one without GroupBy as 2, lactations.
    auto value = [](int v, int none) { return v == kNullLong ? none : v; };
    ReportDescription = rs.m_ReportDescription;
    ReportOrganization = value(rs.m_ReportOrganization, 1);
    ReportStyle = value(rs.m_ReportStyle, 1);
    ReportDateRange = value(rs.m_ReportDateRange, 1);
    ScatterGraphDateType = value(rs.m_ScatterGraphDateType, 0);
    GroupBy = value(rs.m_GroupBy, 2);
    XAxisPropertyName = rs.m_XAxisPropertyName;
    YAxisPropertyName = rs.m_YAxisPropertyName;
    QueryID = value(rs.m_QueryID, -1);

    const platform::DateTime today = GetToday();
    m_futureRange = false;
    // Only code 3 takes the stored dates; the other codes are worked out from today, so a saved
    // report moves along with the calendar. The 1826 days of code 2 are five years with one leap
    // day. An unknown code leaves the dates as they were. For the codes other than 3,
    // NormaliseReportRange later widens the range to whole months when the report is generated.
    switch (ReportDateRange) {
    case 0:
        EndDate = today;
        BeginDate = today.AddDays(-30);
        break;
    case 1:
        EndDate = today;
        BeginDate = today.AddDays(-365);
        break;
    case 2:
        EndDate = today;
        BeginDate = today.AddDays(-1826);
        break;
    case 3:
        BeginDate = rs.m_BeginDate;
        EndDate = rs.m_EndDate;
        break;
    case 4:
        BeginDate = today;
        EndDate = today.AddDays(365);
        m_futureRange = true;
        break;
    default:
        break;
    }
    // A scatter graph shows one date and not a range, so this overrides what the range code gave.
    // With date type 2 the stored dates are used, of which GenerateScatter reads BeginDate;
    // otherwise both are today.
    if (ReportStyle == 4) {
        if (ScatterGraphDateType == 2) {
            BeginDate = rs.m_BeginDate;
            EndDate = rs.m_EndDate;
        } else {
            BeginDate = EndDate = today;
        }
    }
    AutoRefresh = rs.m_AutoRefresh == 1;
    rs.Close();
    m_modified = false;
    ResetItems();
    return true;
}

bool CReport2::LoadItems() {
    if (m_itemsLoaded)
        return true;
    m_items.clear();
    try {
        CReportItemDescriptionRS rs(m_document->GetDatabase());
        rs.m_strFilter = FormatText("ReportID = %d", m_id);
        rs.m_strSort = "SequenceNumber";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            auto item = std::make_unique<CReportItemDescription>(m_document, this);
            item->ItemType = rs.m_ItemType == kNullLong ? 0 : rs.m_ItemType;
            item->EventTypeID = rs.m_EventTypeID == kNullLong ? -1 : rs.m_EventTypeID;
            item->Formula = rs.m_Formula;
            item->Label = rs.m_Label;
            item->PropertyName = rs.m_PropertyName;
            item->QueryID = rs.m_QueryID == kNullLong ? -1 : rs.m_QueryID;
            m_items.push_back(std::move(item));
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to load report items", e);
        // m_itemsLoaded stays false after a failure, so the next access tries again, and Save,
        // which rewrites items only when they are loaded, leaves the stored ones alone.
        m_items.clear();
        return false;
    }
    m_itemsLoaded = true;
    return true;
}

int CReport2::GetItemCount() {
    return LoadItems() ? static_cast<int>(m_items.size()) : 0;
}

CReportItemDescription* CReport2::GetItem(int index) {
    if (!LoadItems() || index < 0 || index >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void CReport2::AddItem(std::unique_ptr<CReportItemDescription> item) {
    // The stored items have to be in memory before one is added, because a later first load clears
    // the list and would take the new item with it.
    LoadItems();
    m_items.push_back(std::move(item));
}

void CReport2::InsertItem(int index, std::unique_ptr<CReportItemDescription> item) {
    LoadItems();
    index = std::clamp(index, 0, static_cast<int>(m_items.size()));
    m_items.insert(m_items.begin() + index, std::move(item));
}

void CReport2::RemoveItem(int index) {
    if (index >= 0 && index < static_cast<int>(m_items.size()))
        m_items.erase(m_items.begin() + index);
}

void CReport2::MoveItemUp(int index) {
    LoadItems();
    if (index > 0 && index < static_cast<int>(m_items.size()))
        std::swap(m_items[static_cast<size_t>(index)], m_items[static_cast<size_t>(index - 1)]);
}

void CReport2::MoveItemDown(int index) {
    LoadItems();
    if (index >= 0 && index + 1 < static_cast<int>(m_items.size()))
        std::swap(m_items[static_cast<size_t>(index)], m_items[static_cast<size_t>(index + 1)]);
}

bool CReport2::Save() {
    if (m_id == -1)
        return false;
    CVTDatabase* db = m_document->GetDatabase();
    const std::string filter = FormatText("ReportID = %d", m_id);
    try {
        // The setup row and the items are written in one transaction, so a failure in either
        // leaves the stored report as it was. Leaving the block without Commit, by the early
        // return or by an exception, undoes what was written.
        CVTTransactionGuard guard(*db);
        {
            CReport2RS rs(db);
            rs.m_strFilter = filter;
            rs.Open();
            if (rs.IsEOF())
                return false; // the guard rolls back
            rs.Edit();
            rs.m_ReportDescription = platform::TruncateChars(ReportDescription, 100);
            rs.m_ReportOrganization = ReportOrganization;
            rs.m_ReportStyle = ReportStyle;
            rs.m_ScatterGraphDateType = ScatterGraphDateType;
            rs.m_GroupBy = GroupBy;
            rs.m_XAxisPropertyName = platform::TruncateChars(XAxisPropertyName, 50);
            rs.m_YAxisPropertyName = platform::TruncateChars(YAxisPropertyName, 50);
            rs.m_QueryID = QueryID;
            rs.m_ReportDateRange = ReportDateRange;
            rs.m_BeginDate = BeginDate;
            rs.m_EndDate = EndDate;
            rs.m_AutoRefresh = AutoRefresh ? 1 : 0;
            rs.Update();
        }
        // Items are replaced as a whole: the stored rows are deleted and those in memory added,
        // numbered from 0 in list order, so moved and removed items need no tracking. When the
        // items were never loaded this is skipped, since the empty list in memory would otherwise
        // wipe the stored ones.
        if (m_itemsLoaded) {
            db->ExecuteSQL("DELETE FROM ReportItemDescription WHERE " + filter);
            CReportItemDescriptionRS rs(db);
            rs.m_strFilter = "1 = 0";
            rs.Open();
            int position = 0;
            for (const auto& item : m_items) {
                rs.AddNew();
                rs.m_ReportID = m_id;
                rs.m_EventTypeID = item->EventTypeID;
                rs.m_Formula = item->Formula;
                rs.m_ItemType = item->ItemType;
                rs.m_Label = item->Label;
                rs.m_PropertyName = item->PropertyName;
                rs.m_QueryID = item->QueryID;
                rs.m_SequenceNumber = position++;
                rs.Update();
            }
        }
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Cannot write report setup to database", e);
        return false;
    }
    m_modified = false;
    return true;
}

// The report owns its items, so pointers handed out by GetItem are no longer valid after this, and
// item changes that were not saved are lost. The next access reads the stored items again. Load
// ends with this call, so that the items match the setup it has just read.
void CReport2::ResetItems() {
    m_items.clear();
    m_itemsLoaded = false;
}

std::string CReport2::GetPropertyValue(std::string_view, const platform::DateTime&) {
    return ReportDescription;
}
std::string CReport2::GetPropertyName(int) const {
    return "Report Name";
}
int CReport2::GetPropertyType(int) const {
    return kPropText;
}

// --- Periods ---

namespace {

using platform::DateTime;

// Months outside 1 to 12 carry into the year, so callers can add to or subtract from a month
// freely: month 13 of 2023 is January 2024 and month 0 of 2024 is December 2023.
DateTime FirstOfMonth(int year, int month) {
    while (month > 12) {
        month -= 12;
        ++year;
    }
    while (month < 1) {
        month += 12;
        --year;
    }
    return DateTime(year, month, 1);
}

DateTime LastOfMonth(int year, int month) {
    const DateTime first = FirstOfMonth(year, month);
    return DateTime(first.GetYear(), first.GetMonth(),
                    platform::DaysInMonth(first.GetYear(), first.GetMonth()));
}

bool Valid(const DateTime& d) {
    return d.IsValid();
}

} // namespace

// With today 15 March 2024, code 0 gives 1 to 31 March, code 1 gives 1 April 2023 to 31 March
// 2024, code 2 starts on 1 April 2019 instead, and code 4 runs from 1 March 2024 to 28 February
// 2025. Starting one month after the same month of an earlier year makes code 1 exactly twelve
// months long and code 2 sixty.
void NormaliseReportRange(int dateRange, const DateTime& today, DateTime& begin, DateTime& end) {
    const int y = today.GetYear();
    const int m = today.GetMonth();
    switch (dateRange) {
    case 0:
        begin = FirstOfMonth(y, m);
        end = LastOfMonth(y, m);
        break;
    case 1:
        begin = FirstOfMonth(y - 1, m + 1);
        end = LastOfMonth(y, m);
        break;
    case 2:
        begin = FirstOfMonth(y - 5, m + 1);
        end = LastOfMonth(y, m);
        break;
    case 4:
        begin = FirstOfMonth(y, m);
        end = LastOfMonth(y + 1, m - 1);
        break;
    default: // Custom: as stored
        break;
    }
}

CReportPeriod ReportPeriodAt(int organization, const DateTime& start) {
    CReportPeriod period;
    period.first = start.DateOnly();
    const int y = start.GetYear();
    const int m = start.GetMonth();
    switch (organization) {
    case 0:
    case 4: {
        // Both dates belong to the period, so one day less is added: seven days from 1 March end
        // on 7 March, and 21 days on 21 March.
        const int days = organization == 0 ? 7 : 21;
        period.last = period.first.AddDays(days - 1);
        period.label = FormatDisplayDate(period.first);
        break;
    }
    case 2: {
        // A start inside a quarter opens a period to that quarter's end; the next begins on the
        // first day of the following quarter, so the labels always name a real quarter.
        const int quarter = (m - 1) / 3 + 1;
        period.last = LastOfMonth(y, quarter * 3);
        period.label = FormatText("Q%d %d", quarter, y);
        break;
    }
    case 3:
        period.last = DateTime(y, 12, 31);
        period.label = FormatText("%d", y);
        break;
    default: // months, and codes no design sheet makes
        period.last = LastOfMonth(y, m);
        period.label = FormatDisplayDate(period.first, true);
        break;
    }
    return period;
}

std::vector<CReportPeriod> CollectReportPeriods(int organization, const DateTime& begin,
                                                const DateTime& end) {
    std::vector<CReportPeriod> periods;
    if (!Valid(begin) || !Valid(end))
        return periods;
    const DateTime last = end.DateOnly();
    // A period opens only while its start lies before the end date, but it is not cut off there:
    // weeks from 1 to 31 March start on the 1st, 8th, 15th, 22nd and 29th, and the last one runs
    // to 4 April.
    for (DateTime start = begin.DateOnly(); Valid(start) && start < last;) {
        periods.push_back(ReportPeriodAt(organization, start));
        // Every period ends on or after its start, so the next start is always later.
        start = periods.back().last.AddDays(1);
    }
    return periods;
}

// --- Item values ---

bool CReportItemDescription::ComputeForWindow(const DateTime& first, const DateTime& last, double& value,
                                              CReportPeriodLists* lists) {
    // The map holds the result of each check list already run for this window. An entry without a
    // value records a list that failed, so it is not tried again and the items that name it get no
    // value. The key is the QueryID alone, so a map must not be used for more than one window.
    if (lists) {
        const auto known = lists->find(QueryID);
        if (known != lists->end()) {
            if (known->second)
                return ComputeValue(*known->second, first, last, value);
            value = m_value = 0;
            m_valueValid = false;
            return false;
        }
    }
    std::vector<int> animals;
    // A QueryID that matches no object leaves the animals empty and the item is still computed, so
    // a count gives 0. An object that is not a check list, or a list that cannot be loaded or run,
    // gives no value instead.
    if (CVantoraObject* object = m_document->GetObjectList().FindByID(QueryID)) {
        auto* list = dynamic_cast<CQuery*>(object);
        // For a future range the list is evaluated as of the first day of the window, otherwise as
        // of the last; Generate opens its read pass for the same day.
        const DateTime asOf = m_report && m_report->m_futureRange ? first : last;
        if (!list || !list->Load() || !list->Run(animals, asOf)) {
            if (lists)
                lists->emplace(QueryID, std::nullopt);
            value = m_value = 0;
            m_valueValid = false;
            return false;
        }
    }
    if (lists) {
        const auto kept = lists->emplace(QueryID, std::move(animals)).first;
        return ComputeValue(*kept->second, first, last, value);
    }
    return ComputeValue(animals, first, last, value);
}

bool CReportItemDescription::ComputeValue(const std::vector<int>& animalIDs, const DateTime& first,
                                          const DateTime& last, double& value) {
    // The old value is made invalid before anything else, so a failure leaves no stale figure, and
    // a formula item does not find its own last result among its variables.
    m_value = 0;
    m_valueValid = false;
    value = 0;
    std::optional<double> result;
    CVantoraObjectList& objects = m_document->GetObjectList();
    if (ItemType == 0) {
        result = static_cast<double>(animalIDs.size());
    } else if (ItemType == 1) {
        const DateTime from = first.DateOnly();
        const DateTime to = last.DateOnly();
        int count = 0;
        for (int id : animalIDs) {
            auto* animal = objects.FindByID<CAnimal>(id);
            if (!animal || !animal->LoadEvents())
                continue;
            const CEventList& events = animal->GetEvents();
            // Counting starts at the index found for the first day, or at 0 when the search gives
            // a negative one, and events before the window are skipped. Events on the first and on
            // the last day both count. The break at the first later day relies on the events being
            // in date order.
            for (int i = std::max(animal->FindFirstEventAfter(from, false), 0);
                 i >= 0 && i < static_cast<int>(events.size()); ++i) {
                const CVTEvent& event = *events[static_cast<size_t>(i)];
                const DateTime day = event.EventDate.DateOnly();
                if (day < from)
                    continue;
                if (day > to)
                    break;
                if (event.EventTypeID == EventTypeID && !event.IsFutureEvent)
                    ++count;
            }
        }
        result = count;
    } else if (ItemType >= 2 && ItemType <= 6) {
        // A design made under another interface language names the property in that language.
        const std::string property = m_document->GetQueryFieldDefs().GetCurrentName(PropertyName);
        CSummaryStatistics figures;
        for (int id : animalIDs) {
            auto* animal = objects.FindByID<CAnimal>(id);
            if (!animal)
                continue;
            int type = animal->GetPropertyTypeByName(property);
            if (type == kPropNone) {
                const CDerivedAnimalProperty* derived =
                    m_document->GetDerivedProperties().FindByName(property);
                if (!derived)
                    continue;
                type = derived->ValueType;
            }
            // The value is taken as of the last day of the window, in a future range too. The
            // texts xxx and yyy mean no value for whole and decimal properties, and such animals
            // are left out of the figures instead of counting as a number. Properties of other
            // types add nothing.
            const std::string text = animal->GetPropertyValue(property, last);
            if (type == kPropWhole && text != "xxx")
                figures.Add(static_cast<double>(platform::LeadingWhole(text)));
            else if (type == kPropDecimal && text != "yyy")
                figures.Add(platform::LeadingDecimal(text));
        }
        switch (ItemType) {
        case 2:
            result = figures.GetTotal();
            break;
        case 3:
            result = figures.GetAverage();
            break;
        case 4:
            result = figures.GetHigh();
            break;
        case 5:
            result = figures.GetLow();
            break;
        default:
            result = figures.GetStandardDeviation();
            break;
        }
    } else if (ItemType == 7 && m_report) {
        // Each item of the report with a valid value becomes a variable named by its label, hidden
        // items included. With A = 200 and B = 8, a formula that divides A by B gives 25. If the
        // expression cannot be evaluated, result stays empty and the item has no value.
        CExpression variables;
        for (int i = 0; i < m_report->GetItemCount(); ++i) {
            const CReportItemDescription* item = m_report->GetItem(i);
            if (item->m_valueValid)
                variables.SetVariable(item->Label, item->m_value);
        }
        double computed = 0;
        std::string error;
        if (EvaluateExpression(&variables, Formula, computed, error))
            result = computed;
    }
    if (!result)
        return false;
    value = m_value = *result;
    m_valueValid = true;
    return true;
}

// --- Generation ---

namespace {

constexpr std::uint32_t kLineColours[] = {0xFF0000, 0x0000FF, 0x008000, 0x000000, 0xFF00FF,
                                          0x008080, 0x800000, 0x000080, 0x800080, 0x808000,
                                          0x00FF00, 0xFFFF00, 0x808080, 0xC0C0C0};

std::string FormatValue(const CReportItemDescription& item) {
    if (item.GetValueType() == kPropWhole)
        return FormatText("%d", static_cast<int>(item.m_value));
    return FormatText("%.2f", item.m_value);
}

} // namespace

void CReport2::WriteCsvField(std::ostream& csv, const std::string& text, bool newLine) {
    // The line break is written ahead of a new line and not after the old one, so the text neither
    // begins nor ends with one. m_csvLineStart is true only until the first field is written.
    if (newLine) {
        if (!m_csvLineStart)
            csv << "\n";
    } else {
        csv << ",";
    }
    m_csvLineStart = false;
    // Each field is put in quotes and a quote inside it is doubled, so a comma or quote in a label
    // cannot split the field: a"b is written as "a""b".
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    csv << quoted << "\"";
}

bool CReport2::Generate(CVTWebPage& page, std::ostream& csv, CReportGraph& graph,
                        const CReportProgress& progress) {
    return Generate(page, csv, graph, progress, GetToday());
}

bool CReport2::Generate(CVTWebPage& page, std::ostream& csv, CReportGraph& graph,
                        const CReportProgress& progress, const DateTime& today) {
    auto status = [&](const char* text) {
        if (progress.status)
            progress.status(Translate(text));
    };
    auto percent = [&](int value) {
        if (progress.percent)
            progress.percent(value);
    };
    m_today = today.DateOnly();
    m_futureRange = ReportDateRange == 4;
    status("Initializing report...");
    LoadItems();
    for (auto& item : m_items) {
        item->m_value = 0;
        item->m_valueValid = false;
    }
    // Only the lines and scales this report added are deleted, by the identifiers kept from the
    // last run. Both lists must be empty afterwards, because GenerateScatter uses positions in
    // m_lines as series numbers.
    for (std::int32_t id : m_lines)
        graph.DeleteLine(id);
    for (std::int32_t id : m_yScales)
        graph.DeleteYScale(id);
    m_lines.clear();
    m_yScales.clear();
    m_csvLineStart = true;
    m_groupsBuilt = m_customersBuilt = false;
    if (ReportStyle == 4)
        return GenerateScatter(csv, graph, progress, m_today);

    try {
        graph.SetGraphTitle(ReportDescription);
        graph.SetShowLegend(true);
        const std::int32_t scale = graph.AddYScale("");
        m_yScales.push_back(scale);
        graph.SetXAxisLabel(Translate("Date"));

        page.BeginParagraph(2);
        page.BeginFont({}, 4);
        page.BeginBold();
        page.WriteString(EscapeHTML(ReportDescription));
        page.EndBold();
        page.WriteString("<br>");
        page.WriteString(EscapeHTML(FormatDisplayDate(m_today)));
        page.EndFont();
        page.EndParagraph();
        page.BeginCenteredDiv(2);
        page.BeginTable(1, 1, 1, 100);
        page.BeginRow();
        page.BeginHeaderCell(0, 0, 25, 1, 1, {}, "tableheading");
        page.BeginBold();
        page.WriteString(EscapeHTML(Translate("Date")));
        page.EndBold();
        page.EndHeaderCell();
        WriteCsvField(csv, Translate("Date"), true);
        size_t colour = 0;
        // The entries run parallel to m_items; a hidden item keeps -1 and has no line. Colours
        // advance with visible items only and start again after the fourteenth, so the 15th line
        // has the colour of the first.
        std::vector<std::int32_t> lineOfItem(m_items.size(), -1);
        for (size_t i = 0; i < m_items.size(); ++i) {
            const CReportItemDescription& item = *m_items[i];
            if (!item.IsVisible())
                continue;
            page.BeginHeaderCell(2, 0, -1, 1, 1, {}, "tableheading");
            page.BeginBold();
            page.WriteString(EscapeHTML(item.Label));
            page.EndBold();
            page.EndHeaderCell();
            WriteCsvField(csv, item.Label, false);
            lineOfItem[i] = graph.AddLine(item.Label, ReportStyle == 2 ? 4 : 1,
                                          kLineColours[colour++ % std::size(kLineColours)], 0, scale);
            m_lines.push_back(lineOfItem[i]);
        }
        page.EndRow();

        NormaliseReportRange(ReportDateRange, m_today, BeginDate, EndDate);
        static const short kDateFormats[] = {1, 2, 3, 4, 1};
        graph.SetDateFormat(
            ReportOrganization >= 0 && ReportOrganization <= 4 ? kDateFormats[ReportOrganization] : 2);
        const std::vector<CReportPeriod> periods =
            CollectReportPeriods(ReportOrganization, BeginDate, EndDate);
        status("Generating report data...");

        const int periodCount = static_cast<int>(periods.size());
        const int itemCount = static_cast<int>(m_items.size());
        for (int p = 0; p < periodCount; ++p) {
            const CReportPeriod& period = periods[static_cast<size_t>(p)];
            // In a future range the row keeps the label of its own period, but its figures are
            // computed for the period that follows: the row of March 2024 in a monthly report
            // covers 1 to 30 April 2024.
            const CReportPeriod window =
                m_futureRange ? ReportPeriodAt(ReportOrganization, period.last.AddDays(1)) : period;
            const char* cssClass = p % 2 == 0 ? "tablecell-even" : "tablecell-odd";
            page.BeginRow();
            page.BeginCell(0, 0, 25, 1, 1, {}, "tableheading");
            page.WriteCellText(EscapeHTML(period.label));
            page.EndCell();
            WriteCsvField(csv, period.label, true);
            // The row's lists and properties are read in one whole-herd pass.
            const CHerdReadPass pass(m_document, m_futureRange ? window.first : window.last,
                                     CHerdReadPass::Reading::OnDemand);
            CReportPeriodLists lists; // the period's check lists, run once each
            for (int i = 0; i < itemCount; ++i) {
                CReportItemDescription& item = *m_items[static_cast<size_t>(i)];
                double value = 0;
                // Hidden items are computed too, as formulas may need them. Whether there is a
                // result is read from m_valueValid: a shown item without a value gets an empty
                // cell and an empty CSV field, so the columns stay in line, and no point on the
                // graph.
                item.ComputeForWindow(window.first, window.last, value, &lists);
                if (item.IsVisible()) {
                    std::string text;
                    if (item.m_valueValid) {
                        graph.AddDataPointDate(lineOfItem[static_cast<size_t>(i)], window.first,
                                               item.m_value);
                        text = FormatValue(item);
                    }
                    page.BeginCell(2, 0, -1, 1, 1, {}, cssClass);
                    if (text.empty())
                        page.WriteNonBreakingSpace();
                    else
                        page.WriteString(EscapeHTML(text));
                    page.EndCell();
                    WriteCsvField(csv, text, false);
                }
                // Each period has an equal share of the 100 per cent, divided among its items: in
                // the second of four periods, the second of two items gives 25 + 12 = 37.
                percent(p * 100 / periodCount + i * 100 / itemCount / periodCount);
            }
            page.EndRow();
            if (!csv)
                return false;
        }
        percent(100);
        page.EndTable();
        page.EndCenteredDiv();
    } catch (const platform::FileException&) {
        return false;
    }
    return static_cast<bool>(csv);
}

// --- Scatter graphs ---

const std::vector<std::string>& CReport2::DistinctNames(std::vector<std::string>& names, bool& built,
                                                        const char* property) {
    // The names are gathered once per run, as of m_today and not the graph's date, and stay the
    // same while points are added, so a position in the list identifies a series. They are sorted
    // in descending order: groups A, B and C give C, B, A. m_scatterAnimals must have been filled
    // first.
    if (!built) {
        names.clear();
        for (int id : m_scatterAnimals)
            if (auto* animal = m_document->GetObjectList().FindByID<CAnimal>(id)) {
                std::string name = animal->GetPropertyValue(property, m_today);
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(std::move(name));
            }
        std::sort(names.begin(), names.end(), std::greater<>());
        built = true;
    }
    return names;
}

int CReport2::GetSeriesCount() {
    // These counts have to agree with GetSeriesName and GetSeriesIndex: 7 is six spans of 50 days
    // and one for all later days, 9 is eight spans of three months and one from month 25 on.
    switch (GroupBy) {
    case 1:
        return 7;
    case 2:
        return 3;
    case 3:
        return static_cast<int>(DistinctNames(m_scatterGroups, m_groupsBuilt, "Group").size());
    case 4:
        return 9;
    case 5:
        return static_cast<int>(DistinctNames(m_scatterCustomers, m_customersBuilt, "Customer").size());
    default:
        return 1;
    }
}

std::string CReport2::GetSeriesName(int index) {
    switch (GroupBy) {
    case 1:
        return index < 6 ? FormatTranslated("%d to %d DIM", index * 50 + 1, index * 50 + 50)
                         : Translate("301+ DIM");
    case 2: {
        static const char* const kNames[] = {"1st Lactation", "2nd Lactation", "3rd & Later Lactation"};
        return Translate(kNames[std::clamp(index, 0, 2)]);
    }
    case 3:
    case 5: {
        const auto& names = GroupBy == 3 ? DistinctNames(m_scatterGroups, m_groupsBuilt, "Group")
                                         : DistinctNames(m_scatterCustomers, m_customersBuilt, "Customer");
        return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<size_t>(index)] : "";
    }
    case 4:
        return index < 8 ? FormatTranslated("%d to %d months", index * 3 + 1, index * 3 + 3)
                         : Translate("25+ months");
    default:
        return {};
    }
}

int CReport2::GetSeriesIndex(CAnimal* animal, const DateTime& asOf) {
    switch (GroupBy) {
    case 0:
        return 0;
    case 1: {
        const std::string text = animal->GetPropertyValue("DIM", asOf);
        const long long dim = platform::LeadingWhole(text);
        if (text == "xxx" || dim < 1)
            return -1;
        // Day 50 gives 49 / 50 = 0 and day 51 gives 1, in step with the names; day 300 is the last
        // of span 5, and day 301 goes to span 6. Animals without a value or with a day below 1 got
        // -1 above, and GenerateScatter leaves them out.
        return dim > 300 ? 6 : static_cast<int>((dim - 1) / 50);
    }
    case 2: {
        const std::string text = animal->GetPropertyValue("Lactation", asOf);
        const long long lactation = platform::LeadingWhole(text);
        if (text == "xxx" || lactation < 1)
            return -1;
        return lactation > 2 ? 2 : static_cast<int>(lactation - 1);
    }
    case 3:
    case 5: {
        const auto& names = GroupBy == 3 ? DistinctNames(m_scatterGroups, m_groupsBuilt, "Group")
                                         : DistinctNames(m_scatterCustomers, m_customersBuilt, "Customer");
        // m_today is the date at which DistinctNames read the names; another date could give a
        // name that is not in the list.
        const std::string name = animal->GetPropertyValue(GroupBy == 3 ? "Group" : "Customer", m_today);
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }
    case 4: {
        const std::string text = animal->GetPropertyValue("Age", asOf);
        if (text == "xxx")
            return -1;
        const long long age = platform::LeadingWhole(text);
        // A negative age (a birthday after the as-of date) would index before the first series.
        return age >= 25 ? 8 : static_cast<int>((age - 1) / 3);
    }
    default:
        return -1;
    }
}

bool CReport2::GenerateScatter(std::ostream& csv, CReportGraph& graph, const CReportProgress& progress,
                               const DateTime& today) {
    if (progress.status)
        progress.status(Translate("Generating report data..."));
    DateTime asOf = today;
    // Date type 1 uses the date of the latest test in the database, or today when there is no test
    // or its date is not valid. Type 2 uses BeginDate, and the other types keep today.
    if (ScatterGraphDateType == 1) {
        try {
            CTestRS rs(m_document->GetDatabase());
            rs.m_strSort = "TestDate DESC";
            rs.Open();
            if (!rs.IsEOF() && rs.m_TestDate.IsValid())
                asOf = rs.m_TestDate.DateOnly();
        } catch (CVTDBException& e) {
            ReportDBException("Cannot get last test date", e);
            return false;
        }
    } else if (ScatterGraphDateType == 2) {
        asOf = BeginDate.DateOnly();
    }
    auto* list = m_document->GetObjectList().FindByID<CQuery>(QueryID);
    m_scatterAnimals.clear();
    m_scatterGroups.clear();
    m_scatterCustomers.clear();
    if (!list || !list->Load())
        return false;
    const CHerdReadPass pass(m_document, asOf, CHerdReadPass::Reading::OnDemand);
    if (!list->Run(m_scatterAnimals, asOf))
        return false;
    const bool showBarnNames = platform::Profile::GetInt("Settings", "ShowBarnNameInScatterGraphs", 0) != 0;

    graph.SetGraphTitle(ReportDescription + " (" + FormatDisplayDate(asOf) + ")");
    const CQueryFieldDefList& catalogue = m_document->GetQueryFieldDefs();
    const std::string xName = catalogue.GetCurrentName(XAxisPropertyName);
    const std::string yName = catalogue.GetCurrentName(YAxisPropertyName);
    CAnimal probe(-1, m_document);
    const std::string yUnits = probe.GetPropertyUnitsByName(yName);
    const std::string xUnits = probe.GetPropertyUnitsByName(xName);
    const std::int32_t scale = graph.AddYScale(Translate(yUnits.empty() ? yName : yUnits));
    m_yScales.push_back(scale);
    std::string xLabel = Translate(xName);
    if (!xUnits.empty())
        xLabel += " (" + Translate(xUnits) + ")";
    graph.SetXAxisLabel(xLabel);
    // The series can be counted only after the list has run, since groups and customers are taken
    // from the animals it selected.
    const int seriesCount = GetSeriesCount();
    // Lines are added in series order to a list that Generate has emptied, so the position in
    // m_lines is the number GetSeriesIndex gives.
    for (int s = 0; s < seriesCount; ++s)
        m_lines.push_back(graph.AddLine(
            GetSeriesName(s), 3, kLineColours[static_cast<size_t>(s) % std::size(kLineColours)], 0, scale));
    graph.SetShowLegend(!(seriesCount == 1 && GetSeriesName(0).empty()));

    WriteCsvField(csv, Translate("Barn Name"), true);
    WriteCsvField(csv, Translate(yName), false);
    WriteCsvField(csv, xLabel, false);
    const int xType = probe.GetPropertyTypeByName(xName);
    const int yType = probe.GetPropertyTypeByName(yName);
    auto missing = [](int type, const std::string& text) {
        return (type == kPropWhole && text == "xxx") || (type == kPropDecimal && text == "yyy");
    };
    const auto n = static_cast<long long>(m_scatterAnimals.size());
    for (long long j = 0; j < n; ++j) {
        if (progress.percent)
            progress.percent(static_cast<int>(j * 100 / n));
        auto* animal =
            m_document->GetObjectList().FindByID<CAnimal>(m_scatterAnimals[static_cast<size_t>(j)]);
        if (!animal)
            continue;
        const std::string x = animal->GetPropertyValue(xName, asOf);
        const std::string y = animal->GetPropertyValue(yName, asOf);
        if (missing(xType, x) || missing(yType, y))
            continue;
        const int series = GetSeriesIndex(animal, asOf);
        if (series < 0 || series >= static_cast<int>(m_lines.size()))
            continue;
        const std::string barnName = animal->GetPropertyValue("Barn Name", asOf);
        // The graph takes x as a whole number and y as a decimal, while the CSV line gets both
        // texts unchanged. The barn name always goes into the CSV line, but to the graph only when
        // the setting asks for it.
        graph.AddScatterPoint(
            m_lines[static_cast<size_t>(series)], static_cast<std::int32_t>(platform::LeadingWhole(x)),
            platform::LeadingDecimal(y), animal->GetID(), showBarnNames ? barnName : std::string());
        WriteCsvField(csv, barnName, true);
        WriteCsvField(csv, y, false);
        WriteCsvField(csv, x, false);
    }
    return static_cast<bool>(csv);
}
