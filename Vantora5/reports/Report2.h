#pragma once
// An analysis report design: values computed about the animals of check lists, period by period
// over a date range, shown as a table or a graph, or two properties plotted against each other.
// The herd load creates each report with its identifier and name only; Load reads the rest when
// the report is opened, and its items are read on first use.
#include "model/VantoraObject.h"
#include "platform/core/DateTime.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAnimal;
class CReport2;
class CVTWebPage;

// The graph operations a report generation drives; the report view passes its graph control, a
// test a recorder. Colours are 0x00BBGGRR.
class CReportGraph {
public:
    virtual ~CReportGraph() = default;
    virtual void SetGraphTitle(const std::string& title) = 0;
    virtual void SetShowLegend(bool show) = 0;
    virtual void SetXAxisLabel(const std::string& label) = 0;
    virtual void SetDateFormat(short format) = 0;
    virtual std::int32_t AddYScale(const std::string& label) = 0;
    virtual bool DeleteYScale(std::int32_t id) = 0;
    virtual std::int32_t AddLine(const std::string& label, short lineType, std::uint32_t colour,
                                 std::int32_t style, std::int32_t yScaleId) = 0;
    virtual bool DeleteLine(std::int32_t id) = 0;
    virtual bool AddDataPointDate(std::int32_t lineId, const platform::DateTime& x, double y) = 0;
    // An empty label adds a point without one.
    virtual bool AddScatterPoint(std::int32_t lineId, std::int32_t x, double y, std::int32_t userData,
                                 const std::string& label) = 0;
};

// Where a generation tells its progress: a status text and per cent done (either may be empty).
struct CReportProgress {
    std::function<void(const std::string& text)> status;
    std::function<void(int percent)> percent;
};

// One row of a report: the days it covers and its label.
struct CReportPeriod {
    platform::DateTime first;
    platform::DateTime last;
    std::string label;
};

// The range a report of the date-range code covers when generated on `today`: whole calendar
// months for every range but Custom, which keeps the given dates.
void NormaliseReportRange(int dateRange, const platform::DateTime& today, platform::DateTime& begin,
                          platform::DateTime& end);
// The period that begins on `start`; an organisation outside the known codes counts as months.
CReportPeriod ReportPeriodAt(int organization, const platform::DateTime& start);
// The periods from `begin` while their start is before `end`.
std::vector<CReportPeriod> CollectReportPeriods(int organization, const platform::DateTime& begin,
                                                const platform::DateTime& end);

// While a generation works out one period, the animals each check list gave by list identifier, or
// nothing where the list's run failed, so that items on the same list run it once for the period.
using CReportPeriodLists = std::map<int, std::optional<std::vector<int>>>;

// One column of a report.
class CReportItemDescription {
public:
    CReportItemDescription(CHerdDocument* document, CReport2* report)
        : m_document(document), m_report(report) {}
    // Copies every member except the computed value's validity.
    CReportItemDescription(const CReportItemDescription& other);
    CReportItemDescription& operator=(const CReportItemDescription&) = delete;

    int ItemType = 0;
    int QueryID = -1;
    int EventTypeID = -1;
    std::string PropertyName;
    std::string Formula;
    std::string Label;
    double m_value = 0;
    bool m_valueValid = false;

    // An item whose label starts with "^" is computed but not shown.
    bool IsVisible() const;
    // How a value is formatted: 0 whole number, 2 decimal, the animal property's type for totals,
    // highs and lows (-1 for a property outside the animal's table), -1 for an unknown item type.
    int GetValueType() const;
    // The translated name of the item type ("Undefined" outside the known types).
    std::string GetItemTypeName() const;

    // Runs the item's check list for the window and computes the value over its animals (as of the
    // window's first day for a report of the coming months, else its last day). With `lists`, a list
    // already run for the period is not run again, and this run is kept there for the other items.
    bool ComputeForWindow(const platform::DateTime& first, const platform::DateTime& last, double& value,
                          CReportPeriodLists* lists = nullptr);
    // The value over these animals; stores it and marks it valid on success, else 0 and not valid.
    bool ComputeValue(const std::vector<int>& animalIDs, const platform::DateTime& first,
                      const platform::DateTime& last, double& value);

private:
    CHerdDocument* m_document;
    CReport2* m_report;
};

class CReport2 : public CVantoraObject {
public:
    // A stored report; (document only) an unsaved report, identifier -1.
    CReport2(int id, CHerdDocument* document);
    explicit CReport2(CHerdDocument* document);

    std::string ReportDescription;
    int ReportOrganization = 1; // 0 weeks, 1 months, 2 quarters, 3 years, 4 21-day cycles
    int ReportStyle = 1;        // 1 text, 2 bar graph, 3 line graph, 4 scatter graph
    int ReportDateRange = 1;    // 0 last month, 1 last 12 months, 2 last 5 years, 3 custom, 4 next 12 months
    int ScatterGraphDateType = 0;
    int GroupBy = 2;
    std::string XAxisPropertyName;
    std::string YAxisPropertyName;
    int QueryID = -1;
    platform::DateTime BeginDate;
    platform::DateTime EndDate;
    bool AutoRefresh = true;
    bool m_modified = false;
    bool m_futureRange = false;

    // Reads the design of the report's row; false for an unsaved report or a missing row. Throws
    // CVTDBException.
    bool Load();
    // Reads the items once; false on a database failure (reported).
    bool LoadItems();
    // Writes the design, and the items when they were read, all or nothing (inside the caller's
    // transaction when one is open); false for an unsaved report, a missing row or a reported
    // database failure.
    bool Save();
    int GetItemCount();
    CReportItemDescription* GetItem(int index);
    void AddItem(std::unique_ptr<CReportItemDescription> item);
    void InsertItem(int index, std::unique_ptr<CReportItemDescription> item);
    void RemoveItem(int index);
    void RemoveAllItems() { m_items.clear(); }
    void ResetItems();
    void MoveItemUp(int index);
    void MoveItemDown(int index);

    // Writes the report body into the page (after its head), its rows into the CSV text and builds
    // the graph, as of `today`; false when writing failed or a scatter graph could not be made.
    bool Generate(CVTWebPage& page, std::ostream& csv, CReportGraph& graph,
                  const CReportProgress& progress = {});
    bool Generate(CVTWebPage& page, std::ostream& csv, CReportGraph& graph, const CReportProgress& progress,
                  const platform::DateTime& today);
    // One CSV field, quoted, quote characters inside doubled.
    void WriteCsvField(std::ostream& csv, const std::string& text, bool newLine);

    // The series of a scatter graph by GroupBy: their number, names and an animal's series (-1 for
    // none).
    int GetSeriesCount();
    std::string GetSeriesName(int index);
    int GetSeriesIndex(CAnimal* animal, const platform::DateTime& asOf);

    std::string GetPropertyValue(std::string_view name, const platform::DateTime& asOf) override;
    int GetPropertyCount() const override { return 1; }
    std::string GetPropertyName(int index) const override;
    int GetPropertyType(int index) const override;

private:
    bool GenerateScatter(std::ostream& csv, CReportGraph& graph, const CReportProgress& progress,
                         const platform::DateTime& today);
    const std::vector<std::string>& DistinctNames(std::vector<std::string>& names, bool& built,
                                                  const char* property);

    std::vector<std::unique_ptr<CReportItemDescription>> m_items;
    bool m_itemsLoaded = false;
    std::vector<int> m_scatterAnimals;
    std::vector<std::string> m_scatterGroups;
    std::vector<std::string> m_scatterCustomers;
    bool m_groupsBuilt = false;
    bool m_customersBuilt = false;
    std::vector<std::int32_t> m_yScales;
    std::vector<std::int32_t> m_lines;
    bool m_csvLineStart = true;
    platform::DateTime m_today;
};
