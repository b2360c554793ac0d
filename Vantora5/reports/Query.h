#pragma once
// A check list: a stored, named selection of animals. Its conditions (each a property of the field
// catalogue, an operator and an operand) form AND groups joined by OR; the list also keeps how its
// view shows the animals. The herd load creates the lists with their names only; the conditions
// are read when a list is first used.
#include "model/QueryField.h"
#include "model/VantoraObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Summary rows of a list view (SummaryData bits).
enum QuerySummary {
    kSummaryTotal = 1,
    kSummaryAvg = 2,
    kSummaryHigh = 4,
    kSummaryLow = 8,
    kSummaryStdDev = 16,
    kSummaryCount = 32
};

class CQuery;

// What became of a new list handed to SaveNewCheckList.
enum class NewCheckListResult { Saved, SaveFailed, GroupFailed };

// Writes a new list (identifier -1) under the next free identifier, read in the same transaction so
// that a list another user made meanwhile is never overwritten, files it into the group and adds it
// to the document's objects (*added). On a failure nothing is written and the list keeps -1.
NewCheckListResult SaveNewCheckList(CHerdDocument* document, std::unique_ptr<CQuery> list, int groupID,
                                    CQuery** added);

class CQuery : public CVantoraObject {
public:
    CQuery(int id, CHerdDocument* document) : CVantoraObject(id, document) {}
    // A new list whose creator gives it its identifier before it is saved.
    explicit CQuery(CHerdDocument* document) : CVantoraObject(-1, document) {}

    std::string GetName() const { return Description; }
    void SetID(int id) { m_id = id; }

    // Takes the condition and appends it; its position is the last one's plus one.
    CQueryField* AddField(std::unique_ptr<CQueryField> condition);
    // Empties the list of conditions. Stored conditions on properties the catalogue lacks stay.
    void RemoveAllFields() { m_fields.clear(); }
    // Empties the list of conditions, the stored ones the catalogue lacks included: the list is
    // about to hold exactly another design's conditions.
    void RemoveAllConditions() {
        m_fields.clear();
        m_unknownFields.clear();
    }
    // Takes every condition out of the list (to append them again in another order).
    std::vector<std::unique_ptr<CQueryField>> TakeAllFields() { return std::exchange(m_fields, {}); }
    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    CQueryField* GetField(int index) const { return m_fields[static_cast<size_t>(index)].get(); }
    bool IsLoaded() const { return m_loaded; }

    // Reads the list's settings and conditions once; false after a database failure (the next call
    // reads again). Callers report the failure.
    bool Load();
    // Writes the list's row and replaces its condition rows, all or nothing; false after a
    // database failure.
    bool Save();
    // Forgets the conditions so that the next Load reads them again.
    void Unload();

    // Stored conditions kept aside because the catalogue has no entry for their property (the event
    // type behind it may be gone for a while): not evaluated, not shown, written back as they were.
    int GetUnknownFieldCount() const { return static_cast<int>(m_unknownFields.size()); }
    // The property names those conditions were stored with, in their order.
    std::vector<std::string> GetUnknownFieldNames() const;

    // The animals of the herd that meet the list on a date (or on any of several dates), in the
    // order of the OR groups. A list without conditions selects none. The herd is read in one
    // whole-herd read pass (unless the caller has one open), on several dates one for each date.
    bool Run(std::vector<int>& animalIDs, const platform::DateTime& asOf);
    bool RunOnDates(std::vector<int>& animalIDs, const std::vector<platform::DateTime>& dates);
    bool Evaluate(const std::vector<int>& candidates, std::vector<int>& animalIDs,
                  const std::vector<platform::DateTime>& dates);
    bool EvaluateGroup(const std::vector<CQueryField*>& group, const std::vector<int>& candidates,
                       std::vector<int>& animalIDs, const std::vector<platform::DateTime>& dates);

    // "List Name" is the one named property.
    std::string GetPropertyValue(std::string_view name, const platform::DateTime& asOf) override;
    void ClearPropertyCache() override { Unload(); }
    int GetPropertyCount() const override { return 1; }
    std::string GetPropertyName(int index) const override;
    int GetPropertyType(int index) const override;

    // Adds one unloaded list per Query row, with its name. Throws CVTDBException.
    static void LoadAll(CHerdDocument* document, CVantoraObjectList& objects);

    std::string Description;
    std::string AbbreviatedQueryName; // at most 24 characters
    std::string RFIDNote;
    int DefaultEventTypeID = -1;
    bool IncludeInHotSynch = false;
    bool AutoRefresh = true;
    int AdditionalData = 0;
    int AdditionalDataMonths = 30; // days before the as-of date (the column keeps its old name)
    int SummaryData = 0;

private:
    bool EvaluateDateByDate(const std::vector<int>& candidates, std::vector<int>& animalIDs,
                            const std::vector<platform::DateTime>& dates);

    // A QueryField row as stored, kept at its place among the conditions.
    struct StoredField {
        int before = 0; // the number of loaded conditions that stood before it
        std::string FieldName, Value;
        int OperatorCode = 0, Show = 0, ORInd = 0, IncludeInHotSynch = 0, SortCode = 0;
    };

    bool m_loaded = false;
    std::vector<std::unique_ptr<CQueryField>> m_fields;
    std::vector<StoredField> m_unknownFields;
};
