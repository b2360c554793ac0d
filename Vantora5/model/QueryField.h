#pragma once
// The conditions of a check list: a property of the field catalogue, an operator and an operand.
// An animal tests itself against a condition; a check list joins its conditions into groups.
#include "model/QueryFieldDef.h"
#include "model/VantoraObject.h"

#include <memory>
#include <string>
#include <string_view>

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
