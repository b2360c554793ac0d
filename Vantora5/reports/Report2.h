#pragma once
// An analysis report design: values computed about the animals of check lists, period by period
// over a date range, shown as a table or a graph, or two properties plotted against each other.
// The herd load creates each report with its identifier and name only; Load reads the rest when
// the report is opened, and its items are read on first use.
#include "model/VantoraObject.h"
#include "platform/core/DateTime.h"

#include <memory>
#include <string>
#include <vector>

class CReport2;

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
    int GetItemCount();
    CReportItemDescription* GetItem(int index);
    void AddItem(std::unique_ptr<CReportItemDescription> item);
    void ResetItems();

    std::string GetPropertyValue(std::string_view name, const platform::DateTime& asOf) override;
    int GetPropertyCount() const override { return 1; }
    std::string GetPropertyName(int index) const override;
    int GetPropertyType(int index) const override;

private:
    std::vector<std::unique_ptr<CReportItemDescription>> m_items;
    bool m_itemsLoaded = false;
};
