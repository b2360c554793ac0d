#pragma once
// Designs moving between herds through a design file (".vtd"): check lists, reports, standard
// charts, event types and protocols, one private-profile section each, with the designs they
// depend on. Designs name each other by name, never by the identifiers of the herd that wrote them,
// so that the receiving herd binds every reference to its own designs.
//
// One object serves one export command or one import run on one herd document. The import of a
// design is atomic (a savepoint inside the run's transaction): a design that fails leaves no rows
// behind. A database failure ends the whole run (RunImport rolls everything back) and every herd
// object the run touched is read again from the file, so memory always equals the file.
#include "platform/core/PrivateProfile.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CVantoraDoc;
class CVantoraObject;
class CEventType;
class CQuery;
class CReport2;
class CStandardChart;
class CProtocolType;

class CObjectImportExport {
public:
    // Kinds of design, in the order the Import Designs dialog lists them.
    enum Kind { kEventTypeKind = 0, kListKind = 1, kReportKind = 2, kChartKind = 3, kProtocolKind = 4 };

    CObjectImportExport(const std::string& filePath, CVantoraDoc* doc);
    virtual ~CObjectImportExport() = default;

    // --- The file ---
    int GetNumCharts() const;
    int GetNumEventTypes() const;
    int GetNumProtocolTypes() const;
    int GetNumLists() const;
    int GetNumReports() const;
    int GetCount(Kind kind) const;
    // The name of the section numbered index + 1; empty when absent.
    std::string GetChartName(int index) const;
    std::string GetEventTypeName(int index) const;
    std::string GetProtocolTypeName(int index) const;
    std::string GetListName(int index) const;
    std::string GetReportName(int index) const;
    std::string GetName(Kind kind, int index) const;
    // The 0-based index of the first section of the kind whose name matches without regard to
    // letter case; -1 when none.
    int FindChart(std::string_view name) const { return Find(kChartKind, name); }
    int FindEventType(std::string_view name) const { return Find(kEventTypeKind, name); }
    int FindProtocolType(std::string_view name) const { return Find(kProtocolKind, name); }
    int FindList(std::string_view name) const { return Find(kListKind, name); }
    int FindReport(std::string_view name) const { return Find(kReportKind, name); }
    int Find(Kind kind, std::string_view name) const;

    std::string ReadString(const std::string& section, const std::string& key,
                           std::string_view defaultText) const;
    int ReadInt(const std::string& section, const std::string& key, int defaultValue) const;
    // A count of the file (sections, arguments, points ...), 0 when absent. Every counted entry
    // takes a line at least, so a count beyond the file's lines is cut to that number: a damaged
    // file cannot make a loop run for ever or fill the memory.
    int ReadCount(const std::string& section, const std::string& key) const;
    double ReadDouble(const std::string& section, const std::string& key, double defaultValue) const;
    void WriteString(const std::string& section, const std::string& key, std::string_view value);
    void WriteInt(const std::string& section, const std::string& key, int value);
    void WriteDouble(const std::string& section, const std::string& key, double value);

    // --- Export (each design with the designs it depends on; a design whose name the file holds
    // already is not written again). Designs are written to memory; SaveFile writes the file once.
    // Starts from an empty file, whatever the path holds: SaveFile then replaces it.
    void StartNewFile() { m_file.Clear(); }
    // Whether designs may be added to what the path holds: a design file, an empty file or none.
    // A file that could not be read whole, or that holds something else, is refused with the reason
    // before anything is written, since adding to it would put a design file in its place.
    bool CanAddToFile(std::string& reason) const;
    // False, with the system's reason, when the file is there but could not be read whole.
    bool CanReadFile(std::string& reason) const;
    // Writes the file whole in place of what the path held. False, with the system's reason in
    // `error` and the previous file as it was, when it could not be written.
    bool SaveFile(std::string& error);
    void ExportChart(CStandardChart* chart, bool overwriteExisting);
    void ExportEventType(CEventType* type, bool overwriteExisting);
    void ExportProtocolType(CProtocolType* protocol, bool overwriteExisting);
    void ExportList(CQuery* list, bool overwriteExisting);
    void ExportReport(CReport2* report, bool overwriteExisting);
    // Writes the object by its class; false for an object that is no design.
    bool ExportObject(CVantoraObject* object);

    // --- Import ---
    // The groups that receive new designs, in this order.
    void SetTargetGroups(int eventTypeGroup, int listGroup, int reportGroup, int chartGroup,
                         int protocolGroup);
    // The top-level group of each kind's category (the last one when there are several).
    void SetTargetGroupsFromDocument();
    // Each returns the identifier of the herd's design (created, replaced or left alone), or -1
    // when the section's name is empty or the design could not be imported (its rows are rolled
    // back). Throws CVTDBException on a database failure.
    int ImportEventType(int index);
    int ImportProtocolType(int index);
    int ImportList(int index);
    int ImportReport(int index);
    int ImportChart(int index);
    int Import(Kind kind, int index);
    // Whether the section numbered index + 1 lacks entries that its counts promise (a file cut short
    // or damaged). Such a design is never imported: it would replace a good design with part of one.
    bool IsDamaged(Kind kind, int index) const;
    // The designs of the file that were refused as damaged, each once, in the order met.
    const std::vector<std::pair<Kind, std::string>>& GetDamaged() const { return m_damaged; }

    // One run of the Import Designs dialog: the named designs in order, inside one transaction.
    // A design the file does not hold is passed over; one that fails is added to `failed`, one that
    // is damaged in the file to GetDamaged. Returns
    // the number of designs imported, left alone or replaced. On a database failure everything is
    // rolled back, the document's objects are read again and the exception goes to the caller.
    int RunImport(const std::vector<std::pair<Kind, std::string>>& designs,
                  std::vector<std::pair<Kind, std::string>>& failed);

    int m_nEventTypesImported = 0, m_nEventTypesUpdated = 0;
    int m_nListsImported = 0, m_nListsUpdated = 0;
    int m_nReportsImported = 0, m_nReportsUpdated = 0;
    int m_nChartsImported = 0, m_nChartsUpdated = 0;
    int m_nProtocolsImported = 0, m_nProtocolsUpdated = 0;

private:
    static std::string SectionName(Kind kind, int number);
    static const char* NameKey(Kind kind);
    static const char* CountKey(Kind kind);
    void WriteCommon(const std::string& section, bool overwriteExisting);
    std::string EventTypeName(int eventTypeID) const;
    std::string ListName(int queryID) const;
    // The design of the kind named so in the document, or null.
    CEventType* FindEventTypeByName(std::string_view name) const;
    CQuery* FindListByName(std::string_view name) const;

    // Event types are imported with every event-type section they reach (expected events and
    // cut-off types) first, each section once, then their references are bound: cycles end.
    void CollectEventTypeSections(int index, std::vector<int>& order, std::set<int>& seen) const;
    int ImportEventTypeSection(int index, bool& bindReferences);
    void BindEventTypeReferences(int index, CEventType& type);
    // A design that exists and belongs to no group is placed in the target group.
    void PlaceInGroupIfNone(int objectID, int groupID);
    // Counts a replaced design (null) or a created one, which joins its target group (a row written
    // inside the caller's savepoint) and the document.
    void Count(std::unique_ptr<CVantoraObject> created, int groupID, int& imported, int& updated);
    // Imports the designs of the kind that the section names under numbered keys, as far as the
    // file holds them.
    void ImportNamed(const std::string& section, const char* countKey, const char* pattern, Kind kind);
    // The herd's design of the name: a new one (owned by `created`) with the next identifier when
    // the table has no row of the name, else the document's object to replace. Null, with `id` the
    // identifier, for a design left alone (overwrite off); null and -1 for a row the document does
    // not hold as a design.
    template <class T>
    T* Target(const char* table, const char* idColumn, const char* nameColumn, int firstID,
              const std::string& name, bool overwrite, int& id, std::unique_ptr<T>& created);
    // Reads the touched objects again after their rows were rolled back.
    void Restore(const std::vector<int>& created, const std::set<int>& replaced);
    void RestoreObject(int id);

    platform::PrivateProfileFile m_file;
    CVantoraDoc* m_pDoc;
    int m_nEventTypeGroupID = -1;
    int m_nListGroupID = -1;
    int m_nReportGroupID = -1;
    int m_nChartGroupID = -1;
    int m_nProtocolGroupID = -1;
    // Event types whose export is under way: a cycle of expected events treats them as written.
    std::set<int> m_exporting;
    // What the run created and replaced, for the restore after a rollback.
    std::vector<int> m_created;
    std::set<int> m_replaced;
    std::vector<std::pair<Kind, std::string>> m_damaged;
    // True, after noting the design as damaged, when it is.
    bool RefuseDamaged(Kind kind, int index);
};
