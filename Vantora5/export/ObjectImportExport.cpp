/*
 * Carries designs (event types, lists, reports, charts, protocol types) between herds in a file of
 * numbered sections. References travel as names, because identifiers differ between herds. Export
 * writes what a design depends on, then its section, and raises the kind's count last; SaveFile
 * puts the result on disk. RunImport finds each design by name; its importer refuses a damaged
 * section, brings in the dependencies, writes the rows under a transaction guard and passes new
 * objects to the document. m_created and m_replaced record what a run touched, so that Restore can
 * bring memory back in line after a rollback.
 */
#include "export/ObjectImportExport.h"

#include "database/EventTypeArgRS.h"
#include "database/EventTypeRS.h"
#include "database/Globals.h"
#include "database/GroupMembershipRS.h"
#include "database/Messages.h"
#include "database/ProtocolTypeRS.h"
#include "database/QueryRS.h"
#include "database/Report2RS.h"
#include "database/ResultingExpectedEventRS.h"
#include "database/VTTransactionGuard.h"
#include "document/VantoraDoc.h"
#include "events/ProtocolType.h"
#include "model/EventType.h"
#include "platform/core/MessageSink.h"
#include "platform/core/Text.h"
#include "platform/core/Version.h"
#include "reports/Query.h"
#include "reports/Report2.h"
#include "reports/StandardChart.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

// The pattern must hold exactly one %d: "List%d" with 3 gives "List3".
std::string Numbered(const char* pattern, int number) {
    return FormatText(pattern, number);
}

// For keys with two numbers: "Line%dPoint%dX" with 2 and 5 gives "Line2Point5X".
std::string Numbered(const char* pattern, int first, int second) {
    return FormatText(pattern, first, second);
}

// Six decimals, so 1.5 becomes "1.500000". ReadDouble also uses this for its default, so stored
// and default numbers are parsed in the same way.
std::string FixedSix(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    return buffer;
}

// "Left" and "Right" give "Left|Right"; no choices give an empty text, which is still written as a
// key.
std::string JoinChoices(const std::vector<std::string>& choices) {
    std::string text;
    for (size_t i = 0; i < choices.size(); ++i) {
        if (i > 0)
            text += '|';
        text += choices[i];
    }
    return text;
}

// The largest identifier of a table plus one, or the first of its range when the table is empty.
int NextID(CVTDatabase* db, const char* table, const char* column, int first) {
    CVTRecordSet rs(db);
    rs.Open(FormatText("SELECT MAX(%s) AS LastID FROM [%s]", column, table));
    // MAX over an empty table returns one row holding null, so testing for the end of the rows
    // alone would not be enough.
    if (rs.IsEOF() || rs.IsColumnNull("LastID"))
        return first;
    // Never below the start of the table's range: with a first of 1000, a largest identifier of 12
    // gives 1000 and one of 1500 gives 1501.
    return std::max(rs.GetLongValue("LastID") + 1, first);
}

// A replaced design whose import failed is read again from the file once its rows are rolled
// back: declared before the design's transaction guard, it acts after the guard has ended.
struct DeferredRestore {
    // The identifier stays -1 on success and for a new design, and the destructor then does
    // nothing. A failing importer sets it just before it returns.
    std::function<void(int)> restore;
    int id = -1;
    ~DeferredRestore() {
        if (id != -1)
            restore(id);
    }
};

} // namespace

CObjectImportExport::CObjectImportExport(const std::string& filePath, CVantoraDoc* doc)
    : m_file(filePath), m_pDoc(doc) {
    // Key by key, a large export rewrote the whole file thousands of times; it is written once.
    m_file.DeferSaving(true);
}

// The load error is the whole test: empty means readable. The reason is overwritten in both cases.
bool CObjectImportExport::CanReadFile(std::string& reason) const {
    reason = m_file.GetLoadError();
    return reason.empty();
}

bool CObjectImportExport::CanAddToFile(std::string& reason) const {
    if (!CanReadFile(reason))
        return false;
    // A blank file may become a design file. Any other file must already hold at least one of the
    // design counts, whatever its value, so that sections are not added to an unrelated file.
    if (m_file.IsBlank())
        return true;
    for (Kind kind : {kEventTypeKind, kListKind, kReportKind, kChartKind, kProtocolKind})
        if (m_file.HasKey("General", CountKey(kind)))
            return true;
    reason = Translate("This is not a design file.");
    return false;
}

// Writes are held back until this call, so an export that is not followed by it leaves the file on
// disk as it was.
bool CObjectImportExport::SaveFile(std::string& error) {
    if (m_file.Save())
        return true;
    error = m_file.GetSaveError();
    return false;
}

// --- The file ---

std::string CObjectImportExport::SectionName(Kind kind, int number) {
    // Indexed by the kind's value, as are the tables in NameKey and CountKey: a new kind needs an
    // entry at the same place in all three. The number counts from 1.
    static const char* const patterns[] = {"EventType%d", "List%d", "Report%d", "Chart%d", "ProtocolType%d"};
    return Numbered(patterns[kind], number);
}

const char* CObjectImportExport::NameKey(Kind kind) {
    static const char* const keys[] = {"EventName", "ListName", "ReportName", "ChartName",
                                       "ProtocolTypeName"};
    return keys[kind];
}

const char* CObjectImportExport::CountKey(Kind kind) {
    static const char* const keys[] = {"NumEventTypes", "NumLists", "NumReports", "NumCharts",
                                       "NumProtocolTypes"};
    return keys[kind];
}

int CObjectImportExport::GetCount(Kind kind) const {
    return ReadCount("General", CountKey(kind));
}
int CObjectImportExport::GetNumCharts() const {
    return GetCount(kChartKind);
}
int CObjectImportExport::GetNumEventTypes() const {
    return GetCount(kEventTypeKind);
}
int CObjectImportExport::GetNumProtocolTypes() const {
    return GetCount(kProtocolKind);
}
int CObjectImportExport::GetNumLists() const {
    return GetCount(kListKind);
}
int CObjectImportExport::GetNumReports() const {
    return GetCount(kReportKind);
}

// Indexes count from 0 and sections from 1: index 0 of the lists reads "List1".
std::string CObjectImportExport::GetName(Kind kind, int index) const {
    return ReadString(SectionName(kind, index + 1), NameKey(kind), "");
}
std::string CObjectImportExport::GetChartName(int index) const {
    return GetName(kChartKind, index);
}
std::string CObjectImportExport::GetEventTypeName(int index) const {
    return GetName(kEventTypeKind, index);
}
std::string CObjectImportExport::GetProtocolTypeName(int index) const {
    return GetName(kProtocolKind, index);
}
std::string CObjectImportExport::GetListName(int index) const {
    return GetName(kListKind, index);
}
std::string CObjectImportExport::GetReportName(int index) const {
    return GetName(kReportKind, index);
}

int CObjectImportExport::Find(Kind kind, std::string_view name) const {
    // A section without a name (or one a count promises but the file lacks) is no design.
    if (name.empty())
        return -1;
    const int count = GetCount(kind);
    // Compares without regard to case and returns the first match as an index from 0. Exporters
    // use this to write a design only once, importers to follow a name to its section.
    for (int index = 0; index < count; ++index)
        if (platform::EqualsNoCase(GetName(kind, index), name))
            return index;
    return -1;
}

std::string CObjectImportExport::ReadString(const std::string& section, const std::string& key,
                                            std::string_view defaultText) const {
    return m_file.GetString(section, key, defaultText);
}

int CObjectImportExport::ReadInt(const std::string& section, const std::string& key, int defaultValue) const {
    return m_file.GetInt(section, key, defaultValue);
}

// Each counted entry takes at least one line, so the file's line count is an upper bound. A count
// of 2000000 in a file of 300 lines reads as 300, and a negative or absent one as 0, which keeps
// the loops that use it bounded.
int CObjectImportExport::ReadCount(const std::string& section, const std::string& key) const {
    return std::clamp(ReadInt(section, key, 0), 0, m_file.GetLineCount());
}

double CObjectImportExport::ReadDouble(const std::string& section, const std::string& key,
                                       double defaultValue) const {
    // The default passes through text as well, so an absent key gives it rounded to six decimals.
    return platform::LeadingDecimal(ReadString(section, key, FixedSix(defaultValue)));
}

void CObjectImportExport::WriteString(const std::string& section, const std::string& key,
                                      std::string_view value) {
    m_file.WriteString(section, key, value);
}

void CObjectImportExport::WriteInt(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void CObjectImportExport::WriteDouble(const std::string& section, const std::string& key, double value) {
    WriteString(section, key, FixedSix(value));
}

// The flag is 1 for a design exported in its own right and 0 for one brought along as a
// dependency. On import, 0 leaves a design of the same name in the receiving herd as it is.
void CObjectImportExport::WriteCommon(const std::string& section, bool overwriteExisting) {
    WriteString(section, "Version", FormatText("%d.%03d", platform::kVersionMajor, platform::kVersionMinor));
    WriteInt(section, "OverwriteExisting", overwriteExisting ? 1 : 0);
}

// Empty text stands for a type the herd does not hold; callers then leave the key out.
std::string CObjectImportExport::EventTypeName(int eventTypeID) const {
    auto* type = m_pDoc->GetObjectList().FindByID<CEventType>(eventTypeID);
    return type ? type->EventName : std::string();
}

std::string CObjectImportExport::ListName(int queryID) const {
    auto* list = m_pDoc->GetObjectList().FindByID<CQuery>(queryID);
    return list ? list->Description : std::string();
}

CEventType* CObjectImportExport::FindEventTypeByName(std::string_view name) const {
    // The keys of optional references may be absent and then read as empty text; stopping here
    // keeps them from being searched for as a name.
    if (name.empty())
        return nullptr;
    return m_pDoc->GetObjectList().FindByProperty<CEventType>("Event Name", name, GetToday());
}

CQuery* CObjectImportExport::FindListByName(std::string_view name) const {
    if (name.empty())
        return nullptr;
    return m_pDoc->GetObjectList().FindByProperty<CQuery>("List Name", name, GetToday());
}

// --- Export ---

bool CObjectImportExport::ExportObject(CVantoraObject* object) {
    // False means only that the object is of no kind the file can hold. A design that is already
    // in the file, or that could not be loaded, also gives true.
    try {
        if (auto* type = dynamic_cast<CEventType*>(object))
            ExportEventType(type, true);
        else if (auto* list = dynamic_cast<CQuery*>(object))
            ExportList(list, true);
        else if (auto* report = dynamic_cast<CReport2*>(object))
            ExportReport(report, true);
        else if (auto* chart = dynamic_cast<CStandardChart*>(object))
            ExportChart(chart, true);
        else if (auto* protocol = dynamic_cast<CProtocolType*>(object))
            ExportProtocolType(protocol, true);
        else
            return false;
    } catch (const CVTDBException&) {
        // A design that cannot be read is passed over, as one that cannot be loaded.
    }
    return true;
}

void CObjectImportExport::ExportChart(CStandardChart* chart, bool overwriteExisting) {
    if (!chart->Load() || FindChart(chart->ChartName) >= 0)
        return;
    // The number is reserved here, but the count in General is raised only as the last step, so
    // Find does not see the section while it is being written. The list exported in between adds
    // lists and event types, never charts, so the number stays right.
    const int n = GetNumCharts() + 1;
    const std::string section = SectionName(kChartKind, n);
    if (auto* list = m_pDoc->GetObjectList().FindByID<CQuery>(chart->QueryID)) {
        // The list must be in the file before the chart names it, because the importer looks it up
        // there.
        if (FindList(list->Description) < 0)
            ExportList(list, false);
        WriteString(section, "QueryName", list->Description);
    }
    WriteInt(section, "NumLines", chart->GetLineCount());
    for (int l = 0; l < chart->GetLineCount(); ++l) {
        const CStandardChart::CChartLine* line = chart->GetLine(l);
        WriteString(section, Numbered("Line%dLabel", l + 1), line->LineLabel);
        WriteInt(section, Numbered("Line%dColor", l + 1), line->LineColor);
        WriteInt(section, Numbered("Line%dNumPoints", l + 1), int(line->XValues.size()));
        // XValues sets the number of points and YValues is read by the same index, so both must
        // have the same length.
        for (size_t p = 0; p < line->XValues.size(); ++p) {
            WriteDouble(section, Numbered("Line%dPoint%dX", l + 1, int(p) + 1), line->XValues[p]);
            WriteDouble(section, Numbered("Line%dPoint%dY", l + 1, int(p) + 1), line->YValues[p]);
        }
    }
    WriteString(section, "ChartName", chart->ChartName);
    WriteString(section, "XAxisProperty", chart->XAxisProperty);
    WriteString(section, "XAxisLabel", chart->XAxisLabel);
    WriteDouble(section, "XAxisMinValue", chart->XAxisMinValue);
    WriteDouble(section, "XAxisMaxValue", chart->XAxisMaxValue);
    WriteString(section, "YAxisProperty", chart->YAxisProperty);
    WriteString(section, "YAxisLabel", chart->YAxisLabel);
    WriteDouble(section, "YAxisMinValue", chart->YAxisMinValue);
    WriteDouble(section, "YAxisMaxValue", chart->YAxisMaxValue);
    WriteInt(section, "AutoRefresh", chart->AutoRefresh ? 1 : 0);
    WriteCommon(section, overwriteExisting);
    WriteInt("General", "NumCharts", n);
}

// Writes the expected and cut-off types first, then the type itself. If A expects B and B expects
// A, exporting A marks A and enters B; B's call for A returns at once because A is marked, so B
// becomes EventType1 and A EventType2.
void CObjectImportExport::ExportEventType(CEventType* type, bool overwriteExisting) {
    if (FindEventType(type->EventName) >= 0 || m_exporting.count(type->GetID()))
        return;
    // While its dependencies are written the type counts as present, so that a cycle of expected
    // events ends.
    m_exporting.insert(type->GetID());
    auto dependency = [&](int id) {
        auto* other = m_pDoc->GetObjectList().FindByID<CEventType>(id);
        // Names decide, so a type that expects itself, or one that shares its name, is not
        // followed.
        if (other && FindEventType(other->EventName) < 0 &&
            !platform::EqualsNoCase(other->EventName, type->EventName))
            ExportEventType(other, false);
    };
    for (int e = 0; e < type->GetExpectedEventCount(); ++e)
        dependency(type->GetExpectedEvent(e)->EventTypeID);
    if (type->CutoffEventTypeID != -1)
        dependency(type->CutoffEventTypeID);
    m_exporting.erase(type->GetID());
    // Tested again because a type of the same name may have been written among the dependencies.
    if (FindEventType(type->EventName) >= 0)
        return;

    // Taken after the dependencies, since each of them has raised the count by one.
    const int n = GetNumEventTypes() + 1;
    const std::string section = SectionName(kEventTypeKind, n);
    WriteString(section, "EventName", type->EventName);
    WriteString(section, "Version", FormatText("%d.%03d", platform::kVersionMajor, platform::kVersionMinor));
    WriteInt(section, "CanDelete", type->CanDelete);
    WriteInt(section, "DeleteRemindersWithin", type->DeleteRemindersWithin);
    WriteInt(section, "OverwriteExisting", overwriteExisting ? 1 : 0);
    WriteString(section, "EventCost",
                type->EventCost.IsNull() ? std::string("0") : type->EventCost.ToString());
    // The identifier stays for readers that know only it; the name is what binds the cut-off type.
    WriteInt(section, "CutoffEventTypeID", type->CutoffEventTypeID);
    if (const std::string cutoff = EventTypeName(type->CutoffEventTypeID); !cutoff.empty())
        WriteString(section, "CutoffEventTypeName", cutoff);
    WriteInt(section, "NumEventTypeArgs", type->GetArgCount());
    WriteInt(section, "NumExpectedEventTypes", type->GetExpectedEventCount());
    // All limits are written whatever the argument's type, because IsDamaged asks for every one of
    // these keys; the importer picks the pair that fits the type.
    for (int a = 0; a < type->GetArgCount(); ++a) {
        const CEventTypeArg* arg = type->GetArg(a);
        const int number = a + 1;
        WriteString(section, Numbered("EventArg%dPrompt", number), arg->ArgPrompt);
        WriteInt(section, Numbered("EventArg%dType", number), arg->ArgType);
        WriteInt(section, Numbered("EventArg%dMinTextLength", number), arg->MinLength);
        WriteInt(section, Numbered("EventArg%dMaxTextLength", number), arg->MaxLength);
        WriteInt(section, Numbered("EventArg%dMinIntVal", number), arg->MinValue);
        WriteInt(section, Numbered("EventArg%dMaxIntVal", number), arg->MaxValue);
        WriteDouble(section, Numbered("EventArg%dMinFloatVal", number), arg->MinValFloat);
        WriteDouble(section, Numbered("EventArg%dMaxFloatVal", number), arg->MaxValFloat);
        WriteString(section, Numbered("EventArg%dChoiceList", number), JoinChoices(arg->Choices));
        WriteInt(section, Numbered("EventArg%dRequired", number), arg->Required ? 1 : 0);
        WriteInt(section, Numbered("EventArg%dCanDelete", number), arg->CanDelete ? 1 : 0);
    }
    for (int e = 0; e < type->GetExpectedEventCount(); ++e) {
        const CExpectedEventType* expected = type->GetExpectedEvent(e);
        const std::string name = EventTypeName(expected->EventTypeID);
        if (name.empty())
            continue; // the entry keeps its number; the reader passes over the gap
        WriteString(section, Numbered("ExpectedEventType%dName", e + 1), name);
        WriteInt(section, Numbered("ExpectedEventType%dDaysFromEvent", e + 1), expected->Days);
    }
    WriteInt("General", "NumEventTypes", n);
}

void CObjectImportExport::ExportProtocolType(CProtocolType* protocol, bool overwriteExisting) {
    if (!protocol->Load() || FindProtocolType(protocol->Name) >= 0)
        return;
    const int n = GetNumProtocolTypes() + 1;
    const std::string section = SectionName(kProtocolKind, n);
    // Gathered before anything is numbered, so the count covers only steps whose type still exists
    // and the entries have no gaps. Steps on days 0, 7 and 14 with the middle type gone become
    // Event1 on day 0 and Event2 on day 14.
    std::vector<std::pair<std::string, int>> steps;
    for (int s = 0; s < protocol->GetStepCount(); ++s) {
        const CProtocolEventDef* step = protocol->GetStep(s);
        if (auto* type = m_pDoc->GetObjectList().FindByID<CEventType>(step->EventTypeID)) {
            // Returns at once when the type is already in the file, so no test is needed here,
            // even for a type used by several steps.
            ExportEventType(type, false);
            steps.emplace_back(type->EventName, step->AtDay);
        }
    }
    WriteInt(section, "NumEventTypes", int(steps.size()));
    for (size_t s = 0; s < steps.size(); ++s) {
        WriteInt(section, Numbered("Event%dDays", int(s) + 1), steps[s].second);
        WriteString(section, Numbered("Event%dName", int(s) + 1), steps[s].first);
    }
    WriteString(section, "ProtocolTypeName", protocol->Name);
    WriteCommon(section, overwriteExisting);
    WriteInt("General", "NumProtocolTypes", n);
}

void CObjectImportExport::ExportList(CQuery* list, bool overwriteExisting) {
    // The list's settings and fields are needed below, so it is loaded first; a list that cannot
    // be loaded writes nothing.
    if (!list->Load() || FindList(list->Description) >= 0)
        return;
    const int n = GetNumLists() + 1;
    const std::string section = SectionName(kListKind, n);
    int dependencies = 0;
    // Counts the keys written, not the different types: two fields resting on the same type give
    // DependentEventType1 and DependentEventType2 with the same name.
    auto dependency = [&](CEventType* type) {
        if (FindEventType(type->EventName) < 0)
            ExportEventType(type, false);
        WriteString(section, Numbered("DependentEventType%d", ++dependencies), type->EventName);
    };
    CDerivedAnimalPropertyList& derived = m_pDoc->GetDerivedProperties();
    // A field on a derived property means something only in a herd that has the event type behind
    // it, so that type travels with the list. Fields of other kinds find no derived property and
    // add nothing.
    for (int f = 0; f < list->GetFieldCount(); ++f) {
        const CDerivedAnimalProperty* property = derived.FindByName(list->GetField(f)->GetFieldName());
        if (property)
            if (auto* type = m_pDoc->GetObjectList().FindByID<CEventType>(property->EventTypeID))
                dependency(type);
    }
    // Stays empty when the default type no longer exists; the key is then left out, and an import
    // over an existing list keeps that list's own default.
    std::string defaultEventType;
    if (auto* type = m_pDoc->GetObjectList().FindByID<CEventType>(list->DefaultEventTypeID)) {
        dependency(type);
        defaultEventType = type->EventName;
    }
    WriteString(section, "ListName", list->Description);
    WriteCommon(section, overwriteExisting);
    WriteInt(section, "NumFields", list->GetFieldCount());
    WriteInt(section, "NumDependentEventTypes", dependencies);
    WriteInt(section, "AdditionalData", list->AdditionalData);
    WriteInt(section, "ShowAdditionalDataDays", list->AdditionalDataMonths);
    WriteInt(section, "SummaryData", list->SummaryData);
    if (!defaultEventType.empty())
        WriteString(section, "DefaultEventType", defaultEventType);
    for (int f = 0; f < list->GetFieldCount(); ++f) {
        const CQueryField* field = list->GetField(f);
        const int number = f + 1;
        WriteString(section, Numbered("Field%dName", number), field->GetFieldName());
        WriteInt(section, Numbered("Field%dOperatorCode", number), field->OperatorCode);
        WriteInt(section, Numbered("Field%dShow", number), field->Show ? 1 : 0);
        WriteInt(section, Numbered("Field%dOrInd", number), field->ORInd ? 1 : 0);
        WriteInt(section, Numbered("Field%dSortCode", number), field->SortCode);
        // These three operators take no operand, so no value key is written. IsDamaged makes the
        // same exception, so the two tests must change together.
        if (field->OperatorCode == kOpAnything || field->OperatorCode == kOpNoValue ||
            field->OperatorCode == kOpHasValue)
            continue;
        // As the herd stores it: a choice by its text, and one that matches no choice (a group
        // renamed since) as it stands, so the receiving herd keeps it and its list window names it.
        const std::string value = field->GetStoredValue();
        WriteString(section, Numbered("Field%dValue", number), value);
    }
    WriteInt("General", "NumLists", n);
}

void CObjectImportExport::ExportReport(CReport2* report, bool overwriteExisting) {
    if (!report->Load() || !report->LoadItems() || FindReport(report->ReportDescription) >= 0)
        return;
    const int n = GetNumReports() + 1;
    const std::string section = SectionName(kReportKind, n);
    std::vector<std::string> eventTypes;
    for (int i = 0; i < report->GetItemCount(); ++i) {
        const CReportItemDescription* item = report->GetItem(i);
        auto* type = m_pDoc->GetObjectList().FindByID<CEventType>(item->EventTypeID);
        // Only items of type 1 name an event type as a dependency, and only while the herd still
        // has it.
        if (item->ItemType != 1 || !type)
            continue;
        if (FindEventType(type->EventName) < 0)
            ExportEventType(type, false);
        // A type used by several items is listed once; the size of the vector gives both the key's
        // number and, later, the count.
        if (std::find(eventTypes.begin(), eventTypes.end(), type->EventName) == eventTypes.end()) {
            eventTypes.push_back(type->EventName);
            WriteString(section, Numbered("DependentEventType%d", int(eventTypes.size())), type->EventName);
        }
    }
    std::vector<std::string> lists;
    // Lists follow the same pattern as the types above: exported if the file lacks them, then
    // named once in the report's section. An unknown identifier adds nothing.
    auto listDependency = [&](int queryID) {
        auto* list = m_pDoc->GetObjectList().FindByID<CQuery>(queryID);
        if (!list)
            return;
        if (FindList(list->Description) < 0)
            ExportList(list, false);
        if (std::find(lists.begin(), lists.end(), list->Description) == lists.end()) {
            lists.push_back(list->Description);
            WriteString(section, Numbered("DependentQuery%d", int(lists.size())), list->Description);
        }
    };
    // Only this style uses a list of the report itself; in the other styles the lists come from
    // the items alone.
    if (report->ReportStyle == 4)
        listDependency(report->QueryID);
    for (int i = 0; i < report->GetItemCount(); ++i)
        listDependency(report->GetItem(i)->QueryID);

    WriteString(section, "ReportName", report->ReportDescription);
    WriteCommon(section, overwriteExisting);
    WriteInt(section, "NumItems", report->GetItemCount());
    WriteInt(section, "NumDependentEventTypes", int(eventTypes.size()));
    WriteInt(section, "NumDependentQueries", int(lists.size()));
    WriteInt(section, "Organization", report->ReportOrganization);
    WriteInt(section, "Style", report->ReportStyle);
    WriteInt(section, "DateRange", report->ReportDateRange);
    // Dates go out as day numbers with a fraction. Six decimals of a day are less than a tenth of
    // a second, so a time of day survives the trip.
    WriteDouble(section, "BeginDate", report->BeginDate.Days());
    WriteDouble(section, "EndDate", report->EndDate.Days());
    if (report->ReportStyle == 4) {
        if (const std::string list = ListName(report->QueryID); !list.empty())
            WriteString(section, "ScatterGraphListName", list);
        WriteInt(section, "ScatterDateType", report->ScatterGraphDateType);
        WriteInt(section, "GroupBy", report->GroupBy);
        WriteString(section, "XAxis", report->XAxisPropertyName);
        WriteString(section, "YAxis", report->YAxisPropertyName);
    }
    // The list, event type, property and formula keys appear only when the item has them.
    // IsDamaged therefore asks just for the type and the label, which are written for each item.
    for (int i = 0; i < report->GetItemCount(); ++i) {
        const CReportItemDescription* item = report->GetItem(i);
        const int number = i + 1;
        WriteInt(section, Numbered("Item%dType", number), item->ItemType);
        if (const std::string list = ListName(item->QueryID); !list.empty())
            WriteString(section, Numbered("Item%dQuery", number), list);
        if (const std::string type = EventTypeName(item->EventTypeID); !type.empty())
            WriteString(section, Numbered("Item%dEventType", number), type);
        if (!item->PropertyName.empty())
            WriteString(section, Numbered("Item%dProperty", number), item->PropertyName);
        if (!item->Formula.empty())
            WriteString(section, Numbered("Item%dFormula", number), item->Formula);
        WriteString(section, Numbered("Item%dLabel", number), item->Label);
    }
    WriteInt("General", "NumReports", n);
}

// --- Import ---

void CObjectImportExport::SetTargetGroups(int eventTypeGroup, int listGroup, int reportGroup, int chartGroup,
                                          int protocolGroup) {
    // A group of -1 means that new designs of that kind are placed in no group.
    m_nEventTypeGroupID = eventTypeGroup;
    m_nListGroupID = listGroup;
    m_nReportGroupID = reportGroup;
    m_nChartGroupID = chartGroup;
    m_nProtocolGroupID = protocolGroup;
}

void CObjectImportExport::SetTargetGroupsFromDocument() {
    // Gives -1 when the category has no group without a parent; with several, the last one in the
    // document's order wins.
    auto topLevel = [this](int category) {
        int id = -1;
        for (const auto& group : m_pDoc->GetGroups())
            if (group->GroupTypeID == category && group->ParentGroupID == -1)
                id = group->GroupID;
        return id;
    };
    SetTargetGroups(topLevel(kGroupEventTypes), topLevel(kGroupCheckLists), topLevel(kGroupReports),
                    topLevel(kGroupCharts), topLevel(kGroupProtocols));
}

int CObjectImportExport::Import(Kind kind, int index) {
    // Returns the design's identifier in this herd, also when an existing design was left as it
    // was, or -1 when nothing usable came out.
    switch (kind) {
    case kEventTypeKind:
        return ImportEventType(index);
    case kListKind:
        return ImportList(index);
    case kReportKind:
        return ImportReport(index);
    case kChartKind:
        return ImportChart(index);
    case kProtocolKind:
        return ImportProtocolType(index);
    }
    return -1;
}

// Checks that keys are present, not what they say, except for the counts. It reads only the file,
// so an importer can refuse a section before it has written a single row.
bool CObjectImportExport::IsDamaged(Kind kind, int index) const {
    const std::string section = SectionName(kind, index + 1);
    const int lines = m_file.GetLineCount();
    auto has = [&](const std::string& key) { return m_file.HasKey(section, key); };
    // The keys the writer always writes for the section: its name, the common keys, its counts and
    // the values it never leaves out. A section cut anywhere lacks one of them or an entry's.
    auto holds = [&](std::initializer_list<const char*> keys) {
        return std::all_of(keys.begin(), keys.end(), [&](const char* key) { return has(key); });
    };
    // Each counted entry must hold the keys the writer always writes for it.
    auto entriesHold = [&](const char* countKey, std::initializer_list<const char*> patterns) {
        // Read with ReadInt on purpose: ReadCount would clamp a count that is out of range and so
        // hide the damage this looks for.
        const int count = ReadInt(section, countKey, 0);
        if (count < 0 || count > lines)
            return false;
        // With no patterns, as for the expected event types, only the range of the count is
        // tested.
        for (int n = 1; n <= count; ++n)
            for (const char* pattern : patterns)
                if (!has(Numbered(pattern, n)))
                    return false;
        return true;
    };
    switch (kind) {
    case kEventTypeKind: {
        if (!holds({"EventName", "Version", "CanDelete", "DeleteRemindersWithin", "OverwriteExisting",
                    "EventCost", "CutoffEventTypeID", "NumEventTypeArgs", "NumExpectedEventTypes"}) ||
            !entriesHold("NumEventTypeArgs",
                         {"EventArg%dPrompt", "EventArg%dType", "EventArg%dMinTextLength",
                          "EventArg%dMaxTextLength", "EventArg%dMinIntVal", "EventArg%dMaxIntVal",
                          "EventArg%dMinFloatVal", "EventArg%dMaxFloatVal", "EventArg%dChoiceList",
                          "EventArg%dRequired", "EventArg%dCanDelete"}) ||
            !entriesHold("NumExpectedEventTypes", {}))
            return true;
        // An expected event of a type the writing herd no longer had is left out whole (a gap in the
        // numbers); one whose name stands without its days was cut.
        const int expected = ReadInt(section, "NumExpectedEventTypes", 0);
        // Both keys or neither: the comparison differs only when exactly one of the two is there.
        for (int e = 1; e <= expected; ++e)
            if (has(Numbered("ExpectedEventType%dName", e)) !=
                has(Numbered("ExpectedEventType%dDaysFromEvent", e)))
                return true;
        return false;
    }
    case kProtocolKind:
        return !holds({"NumEventTypes", "ProtocolTypeName", "Version", "OverwriteExisting"}) ||
               !entriesHold("NumEventTypes", {"Event%dDays", "Event%dName"});
    case kListKind: {
        if (!holds({"ListName", "Version", "OverwriteExisting", "NumFields", "NumDependentEventTypes",
                    "AdditionalData", "ShowAdditionalDataDays", "SummaryData"}) ||
            !entriesHold("NumDependentEventTypes", {"DependentEventType%d"}) ||
            !entriesHold("NumFields", {"Field%dName", "Field%dOperatorCode", "Field%dShow", "Field%dOrInd",
                                       "Field%dSortCode"}))
            return true;
        // The operand follows the sort code unless the operator takes none.
        const int fields = ReadInt(section, "NumFields", 0);
        for (int f = 1; f <= fields; ++f) {
            const int op = ReadInt(section, Numbered("Field%dOperatorCode", f), -1);
            if (op != kOpAnything && op != kOpNoValue && op != kOpHasValue &&
                !has(Numbered("Field%dValue", f)))
                return true;
        }
        return false;
    }
    case kReportKind:
        // The axis keys are asked for only with style 4, as the writer adds them only then. The
        // scatter list's name is not required, because it is left out when the list no longer
        // exists.
        return !holds({"ReportName", "Version", "OverwriteExisting", "NumItems", "NumDependentEventTypes",
                       "NumDependentQueries", "Organization", "Style", "DateRange", "BeginDate",
                       "EndDate"}) ||
               (ReadInt(section, "Style", 1) == 4 &&
                !holds({"ScatterDateType", "GroupBy", "XAxis", "YAxis"})) ||
               !entriesHold("NumDependentEventTypes", {"DependentEventType%d"}) ||
               !entriesHold("NumDependentQueries", {"DependentQuery%d"}) ||
               !entriesHold("NumItems", {"Item%dType", "Item%dLabel"});
    case kChartKind: {
        if (!holds({"NumLines", "ChartName", "XAxisProperty", "XAxisLabel", "XAxisMinValue", "XAxisMaxValue",
                    "YAxisProperty", "YAxisLabel", "YAxisMinValue", "YAxisMaxValue", "AutoRefresh", "Version",
                    "OverwriteExisting"}) ||
            !entriesHold("NumLines", {"Line%dLabel", "Line%dColor", "Line%dNumPoints"}))
            return true;
        // entriesHold fills in one number only, so the points, which need a line and a point
        // number, are checked here.
        const int chartLines = ReadInt(section, "NumLines", 0);
        int points = 0;
        for (int l = 1; l <= chartLines; ++l) {
            const int count = ReadInt(section, Numbered("Line%dNumPoints", l), 0);
            // Added up over all chart lines and tested before the inner loop. In a file of 1000
            // lines, 400 points followed by 700 fail at the second chart line, since 1100 exceeds
            // 1000, before any of its 700 are looked up.
            points += std::max(count, 0);
            if (count < 0 || points > lines)
                return true;
            for (int p = 1; p <= count; ++p)
                if (!has(Numbered("Line%dPoint%dX", l, p)) || !has(Numbered("Line%dPoint%dY", l, p)))
                    return true;
        }
        return false;
    }
    }
    return false;
}

// Remembers the design by kind and name, once each, since several designs may depend on the same
// section. RunImport looks it up there to keep damaged designs apart from those that failed to
// save.
bool CObjectImportExport::RefuseDamaged(Kind kind, int index) {
    if (!IsDamaged(kind, index))
        return false;
    std::pair<Kind, std::string> design(kind, GetName(kind, index));
    if (std::find(m_damaged.begin(), m_damaged.end(), design) == m_damaged.end())
        m_damaged.push_back(std::move(design));
    return true;
}

// A null pointer means that an existing design was updated. Importers call this before their guard
// commits, so the group membership is stored together with the design or not at all.
void CObjectImportExport::Count(std::unique_ptr<CVantoraObject> created, int groupID, int& imported,
                                int& updated) {
    if (!created) {
        ++updated;
        return;
    }
    const int id = created->GetID();
    // Throws before the object reaches the document's list: the new object is then destroyed with
    // the pointer and m_created does not name it.
    if (groupID != -1 && !m_pDoc->AddObjectToGroup(id, groupID))
        throw CVTDBException("Unable to add the design to its group");
    // The document's list takes ownership here; the identifier is noted so that Restore can delete
    // the object if the whole run is rolled back.
    m_created.push_back(id);
    m_pDoc->GetObjectList().AddObject(std::move(created));
    ++imported;
}

void CObjectImportExport::ImportNamed(const std::string& section, const char* countKey, const char* pattern,
                                      Kind kind) {
    // Names the file has no section for are passed over, and the results are not looked at: the
    // caller binds by name afterwards to whatever the herd then holds.
    const int count = ReadCount(section, countKey);
    for (int n = 1; n <= count; ++n)
        if (const int index = Find(kind, ReadString(section, Numbered(pattern, n), "")); index >= 0)
            Import(kind, index);
}

// A design that sits in any group stays there; only one in no group is given the target group. The
// exception on failure stops the caller before its commit.
void CObjectImportExport::PlaceInGroupIfNone(int objectID, int groupID) {
    CGroupMembershipRS rs(m_pDoc->GetDatabase());
    rs.m_strFilter = FormatText("ObjectID = %d", objectID);
    rs.Open();
    const bool inAGroup = !rs.IsEOF();
    rs.Close();
    if (!inAGroup && groupID != -1 && !m_pDoc->AddObjectToGroup(objectID, groupID))
        throw CVTDBException("Unable to add the design to its group");
}

// For types where 0 reaches 1 and 2, and 1 reaches 2, the order becomes 2, 1, 0. Sections already
// in `seen` are not visited again, and the starting section always comes last.
void CObjectImportExport::CollectEventTypeSections(int index, std::vector<int>& order,
                                                   std::set<int>& seen) const {
    // Depth first, each section after the sections it reaches; an explicit stack, since a file may
    // chain any number of sections.
    struct Frame {
        int index;
        std::vector<int> next;
        // How many entries of `next` have been followed; the frame is finished when this reaches
        // their number.
        size_t done = 0;
    };
    // Lists the sections named as expected events and then the cut-off. A name that is empty or
    // has no section here gives -1, which the loop skips.
    auto reached = [this](int from) {
        const std::string section = SectionName(kEventTypeKind, from + 1);
        std::vector<int> next;
        const int expected = ReadCount(section, "NumExpectedEventTypes");
        for (int e = 1; e <= expected; ++e)
            next.push_back(FindEventType(ReadString(section, Numbered("ExpectedEventType%dName", e), "")));
        next.push_back(FindEventType(ReadString(section, "CutoffEventTypeName", "")));
        return next;
    };
    if (index < 0 || !seen.insert(index).second)
        return;
    std::vector<Frame> stack;
    stack.push_back({index, reached(index)});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.done < top.next.size()) {
            // The position is advanced before anything is pushed, because push_back may move the
            // frames in memory and leave `top` dangling. After the push the loop starts over and
            // takes a new reference.
            const int next = top.next[top.done++];
            // Marked as seen when it is pushed, not when it is finished, so a section that leads
            // back to one still on the stack does not push it again.
            if (next >= 0 && seen.insert(next).second)
                stack.push_back({next, reached(next)});
            continue;
        }
        order.push_back(top.index);
        stack.pop_back();
    }
}

int CObjectImportExport::ImportEventType(int index) {
    // A damaged type brings in none of the types it reaches either.
    if (GetEventTypeName(index).empty() || RefuseDamaged(kEventTypeKind, index))
        return -1;
    // Every section the type reaches is imported first (each once, so cycles end), then the
    // references of those that were written are bound by name: by then every type they name exists.
    std::vector<int> order;
    std::set<int> seen;
    CollectEventTypeSections(index, order, seen);
    // Holds only sections whose rows were written. An existing type that was left alone keeps its
    // own references.
    std::vector<std::pair<int, int>> toBind; // section index, identifier
    int result = -1;
    for (int section : order) {
        bool bind = false;
        const int id = ImportEventTypeSection(section, bind);
        if (bind)
            toBind.emplace_back(section, id);
        if (section == index)
            result = id;
    }
    // A separate pass, because in a cycle no order would have every named type in the herd before
    // the type that names it.
    for (auto [section, id] : toBind)
        if (auto* type = m_pDoc->GetObjectList().FindByID<CEventType>(id))
            BindEventTypeReferences(section, *type);
    return result;
}

// Writes one type and its arguments, but neither its cut-off nor its expected events. The flag
// becomes true only at the very end, so each earlier return tells the caller to leave the
// references alone.
int CObjectImportExport::ImportEventTypeSection(int index, bool& bindReferences) {
    bindReferences = false;
    const std::string section = SectionName(kEventTypeKind, index + 1);
    const std::string name = ReadString(section, "EventName", "");
    // Tested again here because the sections reached from the first one have not been checked yet.
    // A damaged one is left out on its own, and the others go on.
    if (name.empty() || RefuseDamaged(kEventTypeKind, index))
        return -1;
    const bool overwrite = ReadInt(section, "OverwriteExisting", 1) != 0;
    CVTDatabase* db = m_pDoc->GetDatabase();
    CVTTransactionGuard guard(*db);

    const int canDelete = ReadInt(section, "CanDelete", 1);
    const int deleteWithin = ReadInt(section, "DeleteRemindersWithin", 7);
    // A cost that is absent, unreadable or null is not written to the row.
    const std::optional<platform::Currency> cost =
        platform::Currency::Parse(ReadString(section, "EventCost", ""));
    int id = -1;
    bool created = false;
    CEventType* type = nullptr;
    std::unique_ptr<CEventType> newType;
    {
        CEventTypeRS rs(db);
        rs.m_strFilter = "EventName = " + QuoteForSQL(name, true);
        rs.Open();
        // The name decides between a new row and an existing one; the identifier from the writing
        // herd plays no part.
        if (rs.IsEOF()) {
            id = NextID(db, "EventType", "EventTypeID", kFirstEventTypeID);
            rs.AddNew();
            rs.m_EventTypeID = id;
            rs.m_AbbreviatedEventName = platform::TruncateChars(name, 5);
            rs.m_AutoMoveToGroup = -1;
            // Bound by name once every type of the run exists.
            rs.m_CutoffEventTypeID = -1;
            created = true;
            newType = std::make_unique<CEventType>(id, m_pDoc);
            newType->AbbreviatedEventName = rs.m_AbbreviatedEventName;
            type = newType.get();
        } else {
            id = rs.m_EventTypeID;
            // A type brought along as a dependency does not replace the herd's own: at most it
            // gains a group. The commit is still needed, because that membership may have been
            // written.
            if (!overwrite) {
                rs.Close();
                PlaceInGroupIfNone(id, m_nEventTypeGroupID);
                guard.Commit();
                return id;
            }
            type = m_pDoc->GetObjectList().FindByID<CEventType>(id);
            if (!type)
                return -1; // a row the herd does not hold as a design: nothing written
            rs.Edit();
        }
        rs.m_EventName = name;
        rs.m_CanDelete = canDelete != 0 ? 1 : 0;
        rs.m_DeleteRemindersWithin = deleteWithin;
        if (cost && !cost->IsNull())
            rs.m_EventCost = *cost;
        rs.Update();
    }

    // Arguments whose prompt the type lacks are added; none is changed or removed.
    const int argCount = ReadCount(section, "NumEventTypeArgs");
    for (int a = 1; a <= argCount; ++a) {
        const std::string prompt = ReadString(section, Numbered("EventArg%dPrompt", a), "");
        if (prompt.empty())
            continue;
        // The prompt identifies an argument within its type. The query runs anew for each entry,
        // so a prompt that stands twice in the section is added once.
        CEventTypeArgRS rs(db);
        rs.m_strFilter = FormatText("EventTypeID = %d AND ArgPrompt = ", id) + QuoteForSQL(prompt, true);
        rs.Open();
        if (!rs.IsEOF())
            continue;
        // New arguments go after those the type has: with numbers 0 to 2 stored the next gets 3,
        // and the first argument of a new type gets 0.
        int seq = 0;
        {
            CVTRecordSet last(db);
            last.Open(
                FormatText("SELECT MAX(SeqNbr) AS LastSeq FROM EventTypeArg WHERE EventTypeID = %d", id));
            if (!last.IsEOF() && !last.IsColumnNull("LastSeq"))
                seq = last.GetLongValue("LastSeq") + 1;
        }
        const int argType = ReadInt(section, Numbered("EventArg%dType", a), 0);
        rs.AddNew();
        rs.m_EventTypeArgID = NextID(db, "EventTypeArg", "EventTypeArgID", 1);
        rs.m_SeqNbr = seq;
        rs.m_EventTypeID = id;
        rs.m_ArgPrompt = prompt;
        rs.m_AbbreviatedArgPrompt = platform::TruncateChars(prompt, 5);
        rs.m_ArgType = argType;
        rs.m_ArgChoices = ReadString(section, Numbered("EventArg%dChoiceList", a), "");
        rs.m_Required = ReadInt(section, Numbered("EventArg%dRequired", a), 0) != 0 ? 1 : 0;
        // One pair of columns serves two purposes: limits of the value for a whole-number
        // argument, limits of the text length for the others. The file carries both pairs, so the
        // type decides which is read.
        if (argType == kArgWhole) {
            rs.m_MinVal = ReadInt(section, Numbered("EventArg%dMinIntVal", a), 0);
            rs.m_MaxVal = ReadInt(section, Numbered("EventArg%dMaxIntVal", a), 0);
        } else {
            rs.m_MinVal = ReadInt(section, Numbered("EventArg%dMinTextLength", a), 0);
            rs.m_MaxVal = ReadInt(section, Numbered("EventArg%dMaxTextLength", a), 0);
        }
        rs.m_MinValFloat = ReadDouble(section, Numbered("EventArg%dMinFloatVal", a), 0);
        rs.m_MaxValFloat = ReadDouble(section, Numbered("EventArg%dMaxFloatVal", a), 0);
        rs.m_CanDelete = ReadInt(section, Numbered("EventArg%dCanDelete", a), 1) != 0 ? 1 : 0;
        rs.Update();
    }

    // Noted before the commit, so that a later failure in the same run makes Restore read this
    // type's rolled-back row again. A new type is noted by Count instead and placed in its group
    // there.
    if (!created) {
        PlaceInGroupIfNone(id, m_nEventTypeGroupID);
        m_replaced.insert(id);
    }
    // After the move newType is empty, but `type` still points to the object, which the document's
    // list now owns.
    Count(std::move(newType), m_nEventTypeGroupID, m_nEventTypesImported, m_nEventTypesUpdated);
    guard.Commit();
    // The object in memory follows only after the commit, so an exception while writing leaves an
    // existing type's fields as they were.
    type->EventName = name;
    type->CanDelete = canDelete != 0 ? 1 : 0;
    type->DeleteRemindersWithin = deleteWithin;
    type->EventCost = cost && !cost->IsNull() ? *cost : platform::Currency::FromUnits(0);
    type->ResetArgs();
    type->ResetExpectedEvents();
    m_pDoc->AddDerivedProperties(*type);
    // The binding pass searches event types by name, so a new type must be found by that search
    // from here on.
    m_pDoc->GetObjectList().InvalidateIndexes();
    bindReferences = true;
    return id;
}

// Needs every type of the run to be in the herd already. Expected events are added or given new
// days; those the type has beyond the file's are kept.
void CObjectImportExport::BindEventTypeReferences(int index, CEventType& type) {
    const std::string section = SectionName(kEventTypeKind, index + 1);
    CVTDatabase* db = m_pDoc->GetDatabase();
    CVTTransactionGuard guard(*db);
    // The cut-off type by its name in this herd; a file that names none leaves none.
    const CEventType* cutoff = FindEventTypeByName(ReadString(section, "CutoffEventTypeName", ""));
    const int cutoffID = cutoff ? cutoff->GetID() : -1;
    // Written in every case: with no cut-off found the column becomes -1, which also clears an
    // earlier one.
    db->ExecuteSQL(FormatText("UPDATE EventType SET CutoffEventTypeID = %d WHERE EventTypeID = %d", cutoffID,
                              type.GetID()));

    const int expected = ReadCount(section, "NumExpectedEventTypes");
    for (int e = 1; e <= expected; ++e) {
        const CEventType* other =
            FindEventTypeByName(ReadString(section, Numbered("ExpectedEventType%dName", e), ""));
        // A type that neither the file nor the herd supplied leaves no expected event; the gaps
        // the writer leaves in the numbers end here too.
        if (!other)
            continue;
        CResultingExpectedEventRS rs(db);
        rs.m_strFilter = FormatText("EventTypeID = %d AND ResultingExpectedEventTypeID = %d", type.GetID(),
                                    other->GetID());
        rs.Open();
        // The pair of types is the key, so naming a type that is already expected changes its
        // days, say from 7 to 10, and adds no second row.
        if (rs.IsEOF()) {
            rs.AddNew();
            rs.m_EventTypeID = type.GetID();
            rs.m_ResultingExpectedEventTypeID = other->GetID();
        } else {
            rs.Edit();
        }
        rs.m_ResultingExpectedEventDays =
            ReadInt(section, Numbered("ExpectedEventType%dDaysFromEvent", e), -1);
        rs.Update();
    }
    guard.Commit();
    // As with the type's own fields, the object changes only once the rows are committed.
    type.CutoffEventTypeID = cutoffID;
    type.ResetExpectedEvents();
}

// Finds where an imported design goes. A new name fills `created` and returns that object; an
// existing one that may be overwritten returns the document's object. Null means there is nothing
// to write, and the caller returns `id`: the existing design's when it must stay as it is, or -1
// when the document holds no object for the row.
template <class T>
T* CObjectImportExport::Target(const char* table, const char* idColumn, const char* nameColumn, int firstID,
                               const std::string& name, bool overwrite, int& id,
                               std::unique_ptr<T>& created) {
    CVTDatabase* db = m_pDoc->GetDatabase();
    {
        CVTRecordSet rs(db);
        rs.Open(FormatText("SELECT %s AS ID FROM [%s] WHERE %s = ", idColumn, table, nameColumn) +
                QuoteForSQL(name, true) + FormatText(" ORDER BY %s", idColumn));
        // Should several rows share the name, the order makes this the one with the lowest
        // identifier.
        id = rs.IsEOF() ? -1 : rs.GetLongValue("ID");
    }
    if (id == -1) {
        // The number is only worked out here and is taken once the design's row is written, so the
        // caller must save before another new design of the kind asks for one.
        id = NextID(db, table, idColumn, firstID);
        created = std::make_unique<T>(id, m_pDoc);
        return created.get();
    }
    if (!overwrite)
        return nullptr;
    T* design = m_pDoc->GetObjectList().FindByID<T>(id);
    if (!design) {
        id = -1;
        return nullptr;
    }
    // Noted before the caller changes anything, since from then on the object may differ from its
    // stored row.
    m_replaced.insert(id);
    return design;
}

int CObjectImportExport::ImportProtocolType(int index) {
    const std::string section = SectionName(kProtocolKind, index + 1);
    const std::string name = ReadString(section, "ProtocolTypeName", "");
    // A damaged design brings in none of the designs it depends on either.
    if (name.empty() || RefuseDamaged(kProtocolKind, index))
        return -1;
    // The count is that of the steps, so a type used in three steps is asked for three times. This
    // runs before the guard below is opened, so the types are not part of this design's own
    // transaction.
    ImportNamed(section, "NumEventTypes", "Event%dName", kEventTypeKind);
    const bool overwrite = ReadInt(section, "OverwriteExisting", 1) != 0;
    CVTDatabase* db = m_pDoc->GetDatabase();
    DeferredRestore failed{[this](int id) { RestoreObject(id); }};
    CVTTransactionGuard guard(*db);
    int id = -1;
    std::unique_ptr<CProtocolType> created;
    CProtocolType* protocol = Target("ProtocolType", "ProtocolTypeID", "Description", kFirstProtocolTypeID,
                                     name, overwrite, id, created);
    if (!protocol)
        return id;
    protocol->Name = name;
    // The steps are replaced as a whole, not merged. From here a replaced protocol differs from
    // its rows until the save succeeds.
    protocol->RemoveAllSteps();
    const int stepCount = ReadCount(section, "NumEventTypes");
    // Looks in the herd, not in the file, so a step also binds to a type the herd already had. A
    // step whose type is found nowhere is left out.
    for (int s = 1; s <= stepCount; ++s)
        if (const CEventType* type = FindEventTypeByName(ReadString(section, Numbered("Event%dName", s), "")))
            protocol->AddStep(type->GetID(), ReadInt(section, Numbered("Event%dDays", s), -1));
    if (!protocol->Save()) {
        // A new object simply ends with its pointer. A replaced one belongs to the document and
        // already holds the file's values, so it must be read back from its rows.
        if (!created)
            failed.id = id;
        return -1;
    }
    Count(std::move(created), m_nProtocolGroupID, m_nProtocolsImported, m_nProtocolsUpdated);
    guard.Commit();
    return id;
}

// Imports the event types the fields need, then replaces or creates the list. Like the other
// importers it returns the identifier of an existing list that may not be overwritten, so a chart
// that depends on it can still be bound.
int CObjectImportExport::ImportList(int index) {
    const std::string section = SectionName(kListKind, index + 1);
    const std::string name = ReadString(section, "ListName", "");
    if (name.empty() || RefuseDamaged(kListKind, index))
        return -1;
    ImportNamed(section, "NumDependentEventTypes", "DependentEventType%d", kEventTypeKind);
    const bool overwrite = ReadInt(section, "OverwriteExisting", 1) != 0;
    CVTDatabase* db = m_pDoc->GetDatabase();
    DeferredRestore failed{[this](int id) { RestoreObject(id); }};
    CVTTransactionGuard guard(*db);
    int id = -1;
    std::unique_ptr<CQuery> created;
    CQuery* list = Target("Query", "QueryID", "Description", kFirstQueryID, name, overwrite, id, created);
    if (!list)
        return id;
    // A replaced list reads its stored settings first: what the file does not say stays as it was.
    if (!created && !list->Load()) {
        failed.id = id;
        return -1;
    }
    list->Description = name;
    list->AbbreviatedQueryName.clear();
    list->AdditionalData = ReadInt(section, "AdditionalData", 0);
    list->AdditionalDataMonths = ReadInt(section, "ShowAdditionalDataDays", 12);
    list->SummaryData = ReadInt(section, "SummaryData", 0);
    // Set only when a type is found: a file without this key leaves a replaced list's default type
    // in place.
    if (const CEventType* type = FindEventTypeByName(ReadString(section, "DefaultEventType", "")))
        list->DefaultEventTypeID = type->GetID();
    // Unlike the settings above, the fields are not merged: the file's fields take the place of
    // all the old ones.
    list->RemoveAllConditions();
    const CQueryFieldDefList& catalogue = m_pDoc->GetQueryFieldDefs();
    const int fieldCount = ReadCount(section, "NumFields");
    for (int f = 1; f <= fieldCount; ++f) {
        const CQueryFieldDef* def =
            catalogue.FindByAnyName(ReadString(section, Numbered("Field%dName", f), ""));
        // A field this herd's catalogue does not know is skipped, so the list can end with fewer
        // fields than the file counts.
        if (!def)
            continue;
        std::unique_ptr<CQueryField> field = CreateQueryField(def);
        // A choice is read as the choice it stood for in the exporting herd's language.
        field->SetStoredValue(ReadString(section, Numbered("Field%dValue", f), ""));
        field->OperatorCode = static_cast<short>(ReadInt(section, Numbered("Field%dOperatorCode", f), -1));
        field->Show = ReadInt(section, Numbered("Field%dShow", f), 1) != 0;
        field->ORInd = ReadInt(section, Numbered("Field%dOrInd", f), 0) != 0;
        field->SortCode = ReadInt(section, Numbered("Field%dSortCode", f), 0);
        list->AddField(std::move(field));
    }
    // On failure the guard ends without a commit, and a replaced list is marked for reading back.
    if (!list->Save()) {
        if (!created)
            failed.id = id;
        return -1;
    }
    Count(std::move(created), m_nListGroupID, m_nListsImported, m_nListsUpdated);
    guard.Commit();
    // A report imported next finds its lists by name, so a new or renamed list must be visible to
    // that search.
    m_pDoc->GetObjectList().InvalidateIndexes();
    return id;
}

int CObjectImportExport::ImportReport(int index) {
    const std::string section = SectionName(kReportKind, index + 1);
    const std::string name = ReadString(section, "ReportName", "");
    if (name.empty() || RefuseDamaged(kReportKind, index))
        return -1;
    // Types before lists and lists before the report: the items below are bound by name to what
    // the herd holds by then.
    ImportNamed(section, "NumDependentEventTypes", "DependentEventType%d", kEventTypeKind);
    ImportNamed(section, "NumDependentQueries", "DependentQuery%d", kListKind);
    const bool overwrite = ReadInt(section, "OverwriteExisting", 1) != 0;
    CVTDatabase* db = m_pDoc->GetDatabase();
    DeferredRestore failed{[this](int id) { RestoreObject(id); }};
    CVTTransactionGuard guard(*db);
    const platform::DateTime today = GetToday();
    int id = -1;
    std::unique_ptr<CReport2> created;
    CReport2* report =
        Target("Report2", "ReportID", "ReportDescription", kFirstReportID, name, overwrite, id, created);
    if (!report)
        return id;
    if (created) {
        // The report's save updates its row: a new report has one with the defaults first.
        CReport2RS rs(db);
        // Matches no row on purpose: the record set is opened only to add one.
        rs.m_strFilter = "1 = 0";
        rs.Open();
        rs.AddNew();
        rs.m_ReportID = id;
        // The row takes at most 100 characters here; the full name is set on the object before its
        // save.
        rs.m_ReportDescription = platform::TruncateChars(name, 100);
        rs.m_ReportOrganization = 1;
        rs.m_ReportStyle = 1;
        rs.m_ReportDateRange = 1;
        rs.m_BeginDate = today.AddDays(-365);
        rs.m_EndDate = today;
        rs.m_AutoRefresh = 0;
        rs.m_GroupBy = 2;
        rs.Update();
    }
    // Works for both cases, since a new report has its row by now. What the file does not carry,
    // such as the scatter settings of a report in another style, keeps the loaded value.
    if (!report->Load() || !report->LoadItems()) {
        if (!created)
            failed.id = id;
        return -1;
    }
    if (created)
        report->AutoRefresh = false;
    report->ReportDescription = name;
    report->ReportOrganization = ReadInt(section, "Organization", 1);
    report->ReportStyle = ReadInt(section, "Style", 1);
    report->ReportDateRange = ReadInt(section, "DateRange", 1);
    // The defaults span the 365 days up to today, the same range the new row was given above.
    report->BeginDate = platform::DateTime(ReadDouble(section, "BeginDate", today.AddDays(-365).Days()));
    report->EndDate = platform::DateTime(ReadDouble(section, "EndDate", today.Days()));
    if (report->ReportStyle == 4) {
        const CQuery* scatter = FindListByName(ReadString(section, "ScatterGraphListName", ""));
        // A list found in neither the file nor the herd gives -1, so no identifier from the
        // writing herd slips in.
        report->QueryID = scatter ? scatter->GetID() : -1;
        report->ScatterGraphDateType = ReadInt(section, "ScatterDateType", 0);
        report->GroupBy = ReadInt(section, "GroupBy", 2);
        report->XAxisPropertyName = ReadString(section, "XAxis", "");
        report->YAxisPropertyName = ReadString(section, "YAxis", "");
    }
    // The items are rebuilt from the file; the ones loaded above do not survive.
    report->RemoveAllItems();
    const int itemCount = ReadCount(section, "NumItems");
    for (int i = 1; i <= itemCount; ++i) {
        auto item = std::make_unique<CReportItemDescription>(m_pDoc, report);
        item->ItemType = ReadInt(section, Numbered("Item%dType", i), -1);
        // The item's list and type are found by name in the herd. An item without such a key reads
        // empty text, finds nothing and gets -1.
        const CQuery* list = FindListByName(ReadString(section, Numbered("Item%dQuery", i), ""));
        item->QueryID = list ? list->GetID() : -1;
        const CEventType* type = FindEventTypeByName(ReadString(section, Numbered("Item%dEventType", i), ""));
        item->EventTypeID = type ? type->GetID() : -1;
        item->PropertyName = ReadString(section, Numbered("Item%dProperty", i), "");
        item->Formula = ReadString(section, Numbered("Item%dFormula", i), "");
        item->Label = ReadString(section, Numbered("Item%dLabel", i), "");
        report->AddItem(std::move(item));
    }
    if (!report->Save()) {
        if (!created)
            failed.id = id;
        return -1;
    }
    Count(std::move(created), m_nReportGroupID, m_nReportsImported, m_nReportsUpdated);
    guard.Commit();
    return id;
}

int CObjectImportExport::ImportChart(int index) {
    const std::string section = SectionName(kChartKind, index + 1);
    const std::string name = ReadString(section, "ChartName", "");
    if (name.empty() || RefuseDamaged(kChartKind, index))
        return -1;
    // The list's identifier comes straight from its import, which also gives the one of an
    // existing list that was kept. It stays -1 when the chart names no list or the list was
    // refused.
    int listID = -1;
    if (const int dependency = FindList(ReadString(section, "QueryName", "")); dependency >= 0)
        listID = ImportList(dependency);
    const bool overwrite = ReadInt(section, "OverwriteExisting", 1) != 0;
    // Charts are matched through the document's objects and not by a query on a table, so Target
    // is not used. A chart that may not be overwritten is returned before the guard is opened.
    CStandardChart* chart =
        m_pDoc->GetObjectList().FindByProperty<CStandardChart>("Chart Name", name, GetToday());
    if (chart && !overwrite)
        return chart->GetID();
    CVTDatabase* db = m_pDoc->GetDatabase();
    DeferredRestore failed{[this](int id) { RestoreObject(id); }};
    CVTTransactionGuard guard(*db);
    std::unique_ptr<CStandardChart> created;
    if (chart) {
        m_replaced.insert(chart->GetID());
        if (!chart->Load()) {
            failed.id = chart->GetID();
            return -1;
        }
        // Each removal moves the following lines up, so taking the first one until none is left
        // clears them all. The lines read below start again at 0.
        while (chart->GetLineCount() > 0)
            chart->RemoveLine(0);
    } else {
        created = std::make_unique<CStandardChart>(m_pDoc);
        chart = created.get();
    }
    chart->ChartName = name;
    chart->QueryID = listID;
    chart->XAxisProperty = ReadString(section, "XAxisProperty", "");
    chart->XAxisLabel = ReadString(section, "XAxisLabel", "");
    chart->XAxisMinValue = ReadDouble(section, "XAxisMinValue", 0);
    chart->XAxisMaxValue = ReadDouble(section, "XAxisMaxValue", 100);
    chart->YAxisProperty = ReadString(section, "YAxisProperty", "");
    chart->YAxisLabel = ReadString(section, "YAxisLabel", "");
    chart->YAxisMinValue = ReadDouble(section, "YAxisMinValue", 0);
    chart->YAxisMaxValue = ReadDouble(section, "YAxisMaxValue", 100);
    chart->AutoRefresh = ReadInt(section, "AutoRefresh", 0) != 0;
    const int lineCount = ReadCount(section, "NumLines");
    // Every point takes lines of the file: no more points than it has lines, however the counts read.
    int pointBudget = m_file.GetLineCount();
    for (int l = 1; l <= lineCount; ++l) {
        chart->InsertLine(l - 1, ReadString(section, Numbered("Line%dLabel", l), ""),
                          ReadInt(section, Numbered("Line%dColor", l), 0));
        // In a file of 500 lines, two chart lines that ask for 400 and 300 points get 400 and 100.
        const int points = std::min(ReadCount(section, Numbered("Line%dNumPoints", l)), pointBudget);
        pointBudget -= points;
        for (int p = 1; p <= points; ++p)
            chart->AddPoint(l - 1, ReadDouble(section, Numbered("Line%dPoint%dX", l, p), 0),
                            ReadDouble(section, Numbered("Line%dPoint%dY", l, p), 0));
    }
    if (!chart->Save()) {
        if (!created)
            failed.id = chart->GetID();
        return -1;
    }
    // Read after the save, since a new chart was created without being given an identifier.
    const int id = chart->GetID();
    Count(std::move(created), m_nChartGroupID, m_nChartsImported, m_nChartsUpdated);
    guard.Commit();
    m_pDoc->GetObjectList().InvalidateIndexes();
    return id;
}

// --- The run ---

int CObjectImportExport::RunImport(const std::vector<std::pair<Kind, std::string>>& designs,
                                   std::vector<std::pair<Kind, std::string>>& failed) {
    // Both records must describe this run alone, because Restore deletes every object the first
    // one names.
    m_created.clear();
    m_replaced.clear();
    int done = 0;
    // A design's own failure message (a save that failed) is shown once the run's transaction has
    // ended, never while the herd file is held.
    platform::HeldMessages held;
    try {
        // Surrounds the guards of the individual importers. A design that returns -1 gives up only
        // its own changes and the run goes on; a database exception that escapes an importer
        // undoes the whole run.
        CVTTransactionGuard run(*m_pDoc->GetDatabase());
        for (const auto& [kind, name] : designs) {
            const int index = Find(kind, name);
            // A name the file does not hold is passed over: it counts neither as done nor as
            // failed.
            if (index < 0)
                continue;
            // Of the designs that gave -1, the damaged ones are already in m_damaged, so only the
            // others go into `failed`.
            if (Import(kind, index) != -1)
                ++done;
            else if (std::find(m_damaged.begin(), m_damaged.end(), std::make_pair(kind, GetName(kind, index))) ==
                     m_damaged.end())
                failed.emplace_back(kind, name);
        }
        run.Commit();
    } catch (CVTDBException&) {
        // The guard was local to the try block, so it has ended by now and the rows Restore reads
        // are those from before the run. The records are then emptied and the exception goes on to
        // the caller.
        Restore(m_created, m_replaced);
        m_created.clear();
        m_replaced.clear();
        throw;
    }
    // Replaced designs hold what was written; the next use reads the rest again.
    for (int id : m_replaced)
        if (auto* list = m_pDoc->GetObjectList().FindByID<CQuery>(id))
            list->Unload();
    return done;
}

void CObjectImportExport::Restore(const std::vector<int>& created, const std::set<int>& replaced) {
    CVantoraObjectList& objects = m_pDoc->GetObjectList();
    // Newest first: dependencies are created before the designs that use them, so a report goes
    // before its lists and a list before its event types.
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        // The derived properties belong to the event type, so they are taken out while the type
        // can still be found.
        if (objects.FindByID<CEventType>(*it))
            m_pDoc->RemoveDerivedProperties(*it);
        objects.DeleteObject(*it);
    }
    // After the deletions, so what is read again meets only objects that were there before the
    // run.
    for (int id : replaced)
        RestoreObject(id);
    objects.InvalidateIndexes();
}

void CObjectImportExport::RestoreObject(int id) {
    // If the document holds no such object this is null; each cast below then gives null as well
    // and nothing happens.
    CVantoraObject* object = m_pDoc->GetObjectList().FindByID(id);
    try {
        if (auto* type = dynamic_cast<CEventType*>(object)) {
            CEventTypeRS rs(m_pDoc->GetDatabase());
            rs.m_strFilter = FormatText("EventTypeID = %d", id);
            rs.Open();
            // Without a row the fields in memory stay as they are; the arguments, expected events
            // and derived properties are renewed in both cases.
            if (!rs.IsEOF()) {
                type->EventName = rs.m_EventName;
                type->AbbreviatedEventName = rs.m_AbbreviatedEventName;
                // The columns may hold null, which is turned into a usable value here: deletable,
                // reminders within 30 days, and -1 for no group or cut-off type.
                type->CanDelete = rs.m_CanDelete == kNullBool ? 1 : rs.m_CanDelete;
                type->DeleteRemindersWithin =
                    rs.m_DeleteRemindersWithin == kNullLong ? 30 : rs.m_DeleteRemindersWithin;
                type->EventCost = rs.m_EventCost.IsNull() ? platform::Currency() : rs.m_EventCost;
                type->AutoMoveToGroup = rs.m_AutoMoveToGroup == kNullLong ? -1 : rs.m_AutoMoveToGroup;
                type->CutoffEventTypeID = rs.m_CutoffEventTypeID == kNullLong ? -1 : rs.m_CutoffEventTypeID;
            }
            type->ResetArgs();
            type->ResetExpectedEvents();
            m_pDoc->AddDerivedProperties(*type);
        } else if (auto* list = dynamic_cast<CQuery*>(object)) {
            // Unloaded first, so that the values set from the file give way to the stored ones.
            list->Unload();
            list->Load();
        } else if (auto* report = dynamic_cast<CReport2*>(object)) {
            report->ResetItems();
            report->Load();
        } else if (auto* chart = dynamic_cast<CStandardChart*>(object)) {
            chart->Load();
        } else if (auto* protocol = dynamic_cast<CProtocolType*>(object)) {
            protocol->Unload();
            protocol->Load();
        }
    } catch (CVTDBException&) {
        // The next use of the design reads it again.
    }
}
