#pragma once
// A check list: a stored, named selection of animals. Its conditions (each a property of the field
// catalogue, an operator and an operand) form AND groups joined by OR; the list also keeps how its
// view shows the animals. The herd load creates the lists with their names only; the conditions
// are read when a list is first used.
#include "model/VantoraObject.h"
#include "reports/QueryFieldDef.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Operators of a condition.
enum QueryOperator : short {
    kOpAnything = 0,
    kOpEqual = 1,    // dates: on
    kOpNotEqual = 2, // dates: not on
    kOpLess = 3,     // dates: before
    kOpMore = 4,     // dates: after
    kOpAtMost = 5,   // dates: on or before
    kOpAtLeast = 6,  // dates: on or after
    kOpNoValue = 7,
    kOpHasValue = 8,
    kOpBeginsWith = 9, // texts (and the quick search's group condition)
    kOpContains = 10,  // texts
};

// Summary rows of a list view (SummaryData bits).
enum QuerySummary {
    kSummaryTotal = 1,
    kSummaryAvg = 2,
    kSummaryHigh = 4,
    kSummaryLow = 8,
    kSummaryStdDev = 16,
    kSummaryCount = 32
};

// The leading whole number of a text, as stored operands and property values are read: blanks, a
// sign and digits; 0 when there are none (saturated at the limits of int).
int ReadLeadingInteger(std::string_view text);
// The leading decimal number of a text ("." as decimal point, whatever the locale); 0 when none.
double ReadLeadingDecimal(std::string_view text);

// One condition. The catalogue entry is borrowed: the catalogue outlives every loaded list.
class CQueryField {
public:
    explicit CQueryField(const CQueryFieldDef* definition) : m_definition(definition) {}
    virtual ~CQueryField() = default;
    CQueryField(const CQueryField&) = delete;
    CQueryField& operator=(const CQueryField&) = delete;

    const CQueryFieldDef* GetDefinition() const { return m_definition; }
    std::string GetFieldName() const { return m_definition->Name; }
    std::string GetDisplayName() const { return m_definition->DisplayName; }

    // The operand as the herd file stores it (QueryField.Value); empty for operators 0, 7 and 8.
    std::string GetStoredValue() const;
    // Reads a stored operand back.
    virtual void SetStoredValue(std::string_view text) = 0;

    short OperatorCode = kOpAnything;
    bool Show = true;
    bool ORInd = false; // begins a new OR group
    bool IncludeInHotSynch = false;
    int SeqNbr = -1;
    int SortCode = 0; // 0 none, 1 ascending, -1 descending

protected:
    virtual std::string StoredOperand() const = 0;
    const CQueryFieldDef* m_definition;
};

class CIntQueryField : public CQueryField {
public:
    using CQueryField::CQueryField;
    void SetStoredValue(std::string_view text) override;
    int Value = 0;

protected:
    std::string StoredOperand() const override;
};

class CStringQueryField : public CQueryField {
public:
    using CQueryField::CQueryField;
    std::string GetValue() const { return m_value; }
    void SetValue(std::string value) { m_value = std::move(value); }
    void SetStoredValue(std::string_view text) override { m_value = std::string(text); }

protected:
    std::string StoredOperand() const override { return m_value; }

private:
    std::string m_value;
};

class CFloatQueryField : public CQueryField {
public:
    using CQueryField::CQueryField;
    void SetStoredValue(std::string_view text) override;
    double Value = 0.0;

protected:
    std::string StoredOperand() const override;
};

// A date relative to the as-of date: a count of units before (Before) or after it.
class CDateQueryField : public CQueryField {
public:
    using CQueryField::CQueryField;
    void SetValue(int count, char unit, bool before);
    // "D-30" is 30 days before the as-of date, "M3" three months after, "D0" the date itself.
    std::string GetValueText() const;
    // Also reads "12" (days), "-7", and the letters S, C and A for weeks, quarters and years.
    void SetValueText(std::string_view text);
    void SetStoredValue(std::string_view text) override { SetValueText(text); }
    int GetCount() const { return m_count; }
    char GetUnit() const { return m_unit; }
    bool IsBefore() const { return m_before; }

protected:
    std::string StoredOperand() const override { return GetValueText(); }

private:
    int m_count = 0;
    char m_unit = 'D';
    bool m_before = true;
};

// The operand is the index of a choice of the catalogue entry; -1 for none. A stored text is read
// as the choice it stood for in whichever interface language it was stored.
class CEnumQueryField : public CIntQueryField {
public:
    explicit CEnumQueryField(const CQueryFieldDef* definition) : CIntQueryField(definition) { Value = -1; }
    void SetStoredValue(std::string_view text) override;
    // The stored text when it matched no choice in any language (and no choice was set since):
    // the condition holds for no animal, and the text is written back as it was.
    std::string GetUnmatchedOperand() const;

protected:
    std::string StoredOperand() const override;

private:
    std::string m_unmatched;
};

// The condition class of the entry's type (text for an unknown type).
std::unique_ptr<CQueryField> CreateQueryField(const CQueryFieldDef* definition);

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
