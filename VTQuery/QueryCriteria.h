#pragma once
// The criteria of one check list as the query-criteria control holds them: the field definitions
// the host offers, the rows of the table (criteria, OR separators and the new-criterion row at the
// end) and the selection. Widget-free, so the table's rules are tested without a display.
#include "VTQuery/QueryWords.h"
#include "platform/core/Text.h"

#include <QVariant>
#include <optional>
#include <string>
#include <vector>

// Field type codes shared with the host.
enum EQueryFieldType : short {
    kWholeNumberField = 0,
    kTextField = 1,
    kDecimalField = 2,
    kDateField = 3,
    kChoiceField = 4,
};

// Active column codes: which editor a click opens.
enum EQueryColumn { kNoColumn = 0, kFieldColumn = 1, kOperatorColumn = 2, kValueColumn = 3, kShowColumn = 4 };

struct CFieldDef {
    std::string m_name;
    short m_type = 0;
    std::vector<std::string> m_choices; // choice fields only
    std::string m_units;                // other fields
};

struct CField {
    long m_fieldDefID = -1;
    short m_operator = 0;
    QVariant m_value;
    // What the user typed into a number criterion that is no number; its value is then empty, and
    // the cell goes on showing the text so the host can refuse it.
    QString m_typedText;
    bool m_show = true;
    bool m_orRow = false;

    bool IsNewCriterionRow() const { return !m_orRow && m_fieldDefID == -1; }
};

class CQueryCriteria {
public:
    // --- field definitions
    long AddFieldDef(const std::string& name, short type, const std::string& unitsOrChoices);
    long InsertFieldDef(const std::string& name, long index, short type, const std::string& unitsOrChoices);
    const std::vector<CFieldDef>& FieldDefs() const { return m_defs; }
    bool IsDefIndex(long id) const { return id >= 0 && id < static_cast<long>(m_defs.size()); }

    // --- rows; the table exists once the control's window does
    void CreateNewCriterionRow();
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const CField& Row(int row) const { return m_rows[row]; }
    const CFieldDef* DefOfRow(int row) const;
    bool IsOrRow(int row) const { return row >= 0 && row < RowCount() && m_rows[row].m_orRow; }
    // -1 when the index names no row; the new-criterion row has index GetNumFields().
    int FieldIndexToRow(long fieldIndex) const;
    long RowToFieldIndex(int row) const;

    // --- selection
    int SelectedRow() const { return m_selRow; }
    void SetSelectedRow(int row) { m_selRow = row; }
    int ActiveColumn() const { return m_activeColumn; }
    void SetActiveColumn(int column) { m_activeColumn = column; }
    long GetCurSel() const;

    // --- automation members (status results: 0 success, 1 refused)
    long GetNumFields() const;
    short GetFieldOperator(long fieldIndex) const;
    long GetFieldDefID(long fieldIndex) const;
    bool GetFieldShow(long fieldIndex) const;
    QVariant GetFieldValue(long fieldIndex) const;
    // The text typed into a whole-number or decimal criterion that is no number; empty otherwise.
    QString GetFieldTypedText(long fieldIndex) const;
    std::string GetFieldDefName(long fieldIndex) const;
    bool GetFieldBeginOR(long fieldIndex) const;
    long AddField(long fieldDefID, short op, const QVariant& value, bool show);
    long InsertField(long fieldIndex, long fieldDefID, short op, const QVariant& value, bool show);
    // Throws platform::DispatchException for a field definition that does not exist.
    long SetField(long fieldIndex, long fieldDefID, short op, const QVariant& value, bool show);
    long DeleteField(long fieldIndex);
    long SetFieldBeginOR(long fieldIndex, bool beginOR);
    long MoveFieldUp(long fieldIndex);
    long MoveFieldDown(long fieldIndex);
    void LoadTestFields();

    // --- the user's edits of one row (the row must be a criterion or the new-criterion row)
    // A new field for the row; returns false when the choice changes nothing.
    bool ChooseField(int row, long fieldDefID);
    void ChooseOperator(int row, short op);
    void ChooseChoice(int row, int index);
    void ChooseUnit(int row, int unitIndex);
    void ChooseDirection(int row, int directionIndex);
    void StepCount(int row, int step);
    void SetText(int row, const QString& text);
    // Typed or pasted numbers, read with the interface language's marks; text that is no number
    // (a sign or mark alone, letters among digits, grouping that reads two ways, more digits than
    // a double holds, a whole number beyond 32 bits) leaves the value empty and is kept as typed.
    void SetWholeNumber(int row, const std::string& text);
    void SetDecimalNumber(int row, const std::string& text);
    void ToggleShow(int row);

    // --- words
    CQueryWords& Words() { return m_words; }
    const CQueryWords& Words() const { return m_words; }
    static std::vector<short> OperatorsFor(short fieldType);
    // The lookup key of an operator: "?" for an unknown code.
    static std::string OperatorKey(short op, bool dateField);
    std::string OperatorWord(short op, short fieldType);
    // The value as the table shows it, with the units when asked; empty for operator 0. Numbers
    // have the interface language's decimal mark; text typed that is no number shows as typed.
    std::string ValueText(int row, bool withUnits);
    // The value as its edit shows it for typing: as the table shows it, with a decimal number's
    // every decimal, in the form the edit reads back.
    std::string EditText(int row);
    // The relative-date words: "3 days ago", "Today".
    std::string RelativeDateText(const std::string& stored);

private:
    std::string ValueTextWith(int row, bool withUnits, platform::NumberMarks marks);
    void KeepNumber(int row, const QVariant& read, const std::string& typed);
    CField MakeRow(long fieldDefID, short op, const QVariant& value, bool show) const;
    QVariant StoredValue(long fieldDefID, const QVariant& value) const;
    bool IsCriterionIndex(long fieldIndex) const;
    void SwapCriteria(long a, long b);
    CFieldDef MakeDef(const std::string& name, short type, const std::string& unitsOrChoices) const;

    std::vector<CFieldDef> m_defs;
    std::vector<CField> m_rows;
    int m_selRow = -1;
    int m_activeColumn = kFieldColumn;
    CQueryWords m_words;
};
