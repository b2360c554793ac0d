#include "reports/Report2.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/Report2RS.h"
#include "database/ReportItemDescriptionRS.h"
#include "database/VTRecordSet.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"

CReportItemDescription::CReportItemDescription(const CReportItemDescription& other)
    : ItemType(other.ItemType), QueryID(other.QueryID), EventTypeID(other.EventTypeID),
      PropertyName(other.PropertyName), Formula(other.Formula), Label(other.Label), m_value(other.m_value),
      m_valueValid(false), m_document(other.m_document), m_report(other.m_report) {}

bool CReportItemDescription::IsVisible() const {
    return Label.empty() || Label[0] != '^';
}

int CReportItemDescription::GetValueType() const {
    switch (ItemType) {
    case 0:
    case 1:
        return kPropWhole;
    case 2:
    case 4:
    case 5:
        return CAnimal(-1, m_document).GetPropertyTypeByName(PropertyName);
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
    LoadItems();
    m_items.push_back(std::move(item));
}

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
