/*
 * Keeps a check list's criteria as one vector of rows: criteria, OR separators and a blank row at
 * the end for the next entry. Hosts address criteria by field index, which skips the separators,
 * so the automation calls translate it to a row first, while the user-edit calls take row numbers
 * directly. A row names its definition by position in m_defs, so a definition must exist before a
 * criterion can use it. Values are stored according to the definition's type, and ValueTextWith
 * turns them back into text. CreateNewCriterionRow has to run before AddField accepts anything.
 */
#include "VTQuery/QueryCriteria.h"

#include "VTQuery/RelativeDate.h"
#include "platform/core/DispatchException.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <climits>

namespace {

// The result is UTF-8; a variant that holds nothing gives an empty string.
std::string ToStd(const QVariant& value) {
    return value.toString().toStdString();
}

} // namespace

// ---------------------------------------------------------------- definitions

CFieldDef CQueryCriteria::MakeDef(const std::string& name, short type,
                                  const std::string& unitsOrChoices) const {
    CFieldDef def;
    def.m_name = name;
    def.m_type = type;
    if (unitsOrChoices.empty())
        return def;
    // The same argument is a choice list for choice fields and a unit for the others, so a choice
    // field never has units.
    if (type == kChoiceField) {
        // Empty pieces between two bars are choices; a trailing bar adds none.
        size_t start = 0;
        // For "a||b|" the pieces are "a", "" and "b": the last bar moves start to 5, the length of
        // the text, and nothing is added. Stored choice values are positions in this list, so
        // dropping the empty piece would renumber "b".
        for (;;) {
            const size_t bar = unitsOrChoices.find('|', start);
            if (bar == std::string::npos) {
                if (start < unitsOrChoices.size())
                    def.m_choices.push_back(unitsOrChoices.substr(start));
                break;
            }
            def.m_choices.push_back(unitsOrChoices.substr(start, bar - start));
            start = bar + 1;
        }
    } else {
        def.m_units = unitsOrChoices;
    }
    return def;
}

long CQueryCriteria::AddFieldDef(const std::string& name, short type, const std::string& unitsOrChoices) {
    m_defs.push_back(MakeDef(name, type, unitsOrChoices));
    // The new definition's index is its id, which the host passes to AddField and SetField.
    return static_cast<long>(m_defs.size()) - 1;
}

long CQueryCriteria::InsertFieldDef(const std::string& name, long index, short type,
                                    const std::string& unitsOrChoices) {
    // An index outside the list appends instead of failing, so the host must use the returned id
    // rather than the index it asked for.
    if (index < 0 || index >= static_cast<long>(m_defs.size()))
        return AddFieldDef(name, type, unitsOrChoices);
    // Inserting at 1 turns a criterion's id 1 into 2 and leaves id 0 alone. The new-criterion row
    // is unaffected, as its -1 is below every index that gets here.
    m_defs.insert(m_defs.begin() + index, MakeDef(name, type, unitsOrChoices));
    // Criteria keep their field: those naming a moved definition follow it.
    for (CField& row : m_rows)
        if (!row.m_orRow && row.m_fieldDefID >= index)
            ++row.m_fieldDefID;
    return index;
}

// ---------------------------------------------------------------- rows

void CQueryCriteria::CreateNewCriterionRow() {
    // Calling this again is harmless: a blank row already at the end is kept and no second one is
    // added.
    if (m_rows.empty() || !m_rows.back().IsNewCriterionRow())
        m_rows.push_back(CField{});
}

// Null for a row out of range, an OR separator or the new-criterion row. The pointer leads into
// m_defs, so it must not be kept across a call that adds or inserts a definition.
const CFieldDef* CQueryCriteria::DefOfRow(int row) const {
    if (row < 0 || row >= RowCount() || !IsDefIndex(m_rows[row].m_fieldDefID))
        return nullptr;
    return &m_defs[m_rows[row].m_fieldDefID];
}

// With rows A, OR, B, blank, index 1 gives row 2 and index 2 gives row 3, the blank one. Callers
// that must not touch the blank row check IsCriterionIndex first.
int CQueryCriteria::FieldIndexToRow(long fieldIndex) const {
    if (fieldIndex < 0)
        return -1;
    long seen = 0;
    for (int row = 0; row < RowCount(); ++row) {
        if (m_rows[row].m_orRow)
            continue;
        if (seen == fieldIndex)
            return row;
        ++seen;
    }
    return -1;
}

// Subtracts the separators above the row: in A, OR, B, blank, row 2 gives 2 - 1 = 1. A separator
// itself gets the index of the criterion below it, so callers that care must rule it out
// beforehand.
long CQueryCriteria::RowToFieldIndex(int row) const {
    long orRows = 0;
    for (int r = 0; r < row && r < RowCount(); ++r)
        if (m_rows[r].m_orRow)
            ++orRows;
    return row - orRows;
}

long CQueryCriteria::GetCurSel() const {
    // A field id of -1 covers both OR separators and the new-criterion row, so selecting either
    // reports no criterion.
    if (m_selRow < 0 || m_selRow >= RowCount() || m_rows[m_selRow].m_fieldDefID == -1)
        return -1;
    return RowToFieldIndex(m_selRow);
}

bool CQueryCriteria::IsCriterionIndex(long fieldIndex) const {
    return fieldIndex >= 0 && fieldIndex < GetNumFields();
}

// ---------------------------------------------------------------- automation

long CQueryCriteria::GetNumFields() const {
    const long rows = static_cast<long>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const CField& f) { return !f.m_orRow; }));
    // One is taken off for the new-criterion row; the lower bound of 0 covers a table that has no
    // rows yet.
    return std::max(0L, rows - 1);
}

// Like the other getters, this also answers for the new-criterion row, with that row's defaults,
// and gives a neutral result instead of an error for an unknown index.
short CQueryCriteria::GetFieldOperator(long fieldIndex) const {
    const int row = FieldIndexToRow(fieldIndex);
    return row < 0 ? -1 : m_rows[row].m_operator;
}

long CQueryCriteria::GetFieldDefID(long fieldIndex) const {
    const int row = FieldIndexToRow(fieldIndex);
    return row < 0 ? -1 : m_rows[row].m_fieldDefID;
}

bool CQueryCriteria::GetFieldShow(long fieldIndex) const {
    const int row = FieldIndexToRow(fieldIndex);
    return row < 0 ? false : m_rows[row].m_show;
}

QVariant CQueryCriteria::GetFieldValue(long fieldIndex) const {
    const int row = FieldIndexToRow(fieldIndex);
    return row < 0 ? QVariant(QString()) : m_rows[row].m_value;
}

QString CQueryCriteria::GetFieldTypedText(long fieldIndex) const {
    const int row = FieldIndexToRow(fieldIndex);
    return row < 0 ? QString() : m_rows[row].m_typedText;
}

std::string CQueryCriteria::GetFieldDefName(long fieldIndex) const {
    const CFieldDef* def = DefOfRow(FieldIndexToRow(fieldIndex));
    return def ? def->m_name : std::string();
}

bool CQueryCriteria::GetFieldBeginOR(long fieldIndex) const {
    const int row = FieldIndexToRow(fieldIndex);
    return row > 0 && m_rows[row - 1].m_orRow;
}

// Dates are normalised on the way in so that host values and the user's edits share one stored
// form. The id indexes m_defs unchecked, so callers must have passed it through IsDefIndex.
QVariant CQueryCriteria::StoredValue(long fieldDefID, const QVariant& value) const {
    if (m_defs[fieldDefID].m_type == kDateField)
        return QString::fromStdString(CRelativeDate::Normalise(ToStd(value)));
    return value;
}

CField CQueryCriteria::MakeRow(long fieldDefID, short op, const QVariant& value, bool show) const {
    CField row;
    row.m_fieldDefID = fieldDefID;
    row.m_operator = op;
    row.m_value = StoredValue(fieldDefID, value);
    row.m_show = show;
    return row;
}

long CQueryCriteria::AddField(long fieldDefID, short op, const QVariant& value, bool show) {
    if (m_rows.empty() || !IsDefIndex(fieldDefID))
        return 1;
    // Goes in just before the last row, which keeps the new-criterion row at the end; with no
    // rows, end() - 1 would be invalid, hence the check above.
    m_rows.insert(m_rows.end() - 1, MakeRow(fieldDefID, op, value, show));
    return 0;
}

long CQueryCriteria::InsertField(long fieldIndex, long fieldDefID, short op, const QVariant& value,
                                 bool show) {
    // The index of the new-criterion row is accepted too and then amounts to appending. Inserting
    // before a criterion that begins an OR group puts the new one below the separator, so the new
    // one begins the group.
    const int row = FieldIndexToRow(fieldIndex);
    if (row < 0 || m_defs.empty() || !IsDefIndex(fieldDefID))
        return 1;
    m_rows.insert(m_rows.begin() + row, MakeRow(fieldDefID, op, value, show));
    return 0;
}

long CQueryCriteria::SetField(long fieldIndex, long fieldDefID, short op, const QVariant& value, bool show) {
    // The new-criterion row is not a criterion: giving it a field here would leave the table
    // without one, and the host would then miss the last criterion when it reads them back.
    if (!IsCriterionIndex(fieldIndex))
        return 1;
    // Thrown before the row is touched, so a failed call leaves the criterion as it was.
    if (!IsDefIndex(fieldDefID))
        throw platform::DispatchException(1, "The field definition " + std::to_string(fieldDefID) +
                                                 " does not exist.");
    CField& row = m_rows[FieldIndexToRow(fieldIndex)];
    row.m_fieldDefID = fieldDefID;
    row.m_operator = op;
    row.m_value = StoredValue(fieldDefID, value);
    row.m_typedText.clear();
    row.m_show = show;
    return 0;
}

long CQueryCriteria::DeleteField(long fieldIndex) {
    if (!IsCriterionIndex(fieldIndex))
        return 1;
    m_rows.erase(m_rows.begin() + FieldIndexToRow(fieldIndex));
    m_activeColumn = kNoColumn;
    // Removing the only criterion of a group leaves two separators together: A, OR, B, OR, C
    // without B is A, OR, OR, C, and one OR is dropped. Going from the bottom up keeps the
    // positions still to be visited valid after an erase.
    for (int p = RowCount() - 3; p >= 1; --p)
        if (m_rows[p].m_orRow && m_rows[p - 1].m_orRow)
            m_rows.erase(m_rows.begin() + p);
    // Deleting the last criterion can leave its separator right above the new-criterion row, where
    // it would divide nothing.
    if (RowCount() >= 2 && m_rows[RowCount() - 2].m_orRow)
        m_rows.erase(m_rows.end() - 2);
    // The selection moves up to the last criterion, or becomes -1 when only the new-criterion row
    // remains.
    if (m_selRow > RowCount() - 2)
        m_selRow = RowCount() - 2;
    return 0;
}

long CQueryCriteria::SetFieldBeginOR(long fieldIndex, bool beginOR) {
    const int row = FieldIndexToRow(fieldIndex);
    if (row < 0)
        return 1;
    if (row == 0)
        return 0; // the first criterion cannot begin an OR group
    const bool orAbove = m_rows[row - 1].m_orRow;
    // Asking for the present state changes nothing, so repeated calls cannot stack separators.
    if (beginOR == orAbove)
        return 0;
    if (beginOR) {
        CField separator;
        separator.m_orRow = true;
        separator.m_operator = -1;
        separator.m_value = QString();
        separator.m_show = false;
        m_rows.insert(m_rows.begin() + row, separator);
    } else {
        m_rows.erase(m_rows.begin() + row - 1);
    }
    // Rows below have shifted, so an editor column left active could belong to another row.
    m_activeColumn = kNoColumn;
    return 0;
}

// Only the two criteria trade places; separators stay where they are. Moving B up in A, OR, B
// gives B, OR, A, so a criterion can change groups this way. Both indexes must already be checked.
void CQueryCriteria::SwapCriteria(long a, long b) {
    std::swap(m_rows[FieldIndexToRow(a)], m_rows[FieldIndexToRow(b)]);
    m_activeColumn = kNoColumn;
}

long CQueryCriteria::MoveFieldUp(long fieldIndex) {
    if (fieldIndex <= 0 || !IsCriterionIndex(fieldIndex))
        return 1;
    SwapCriteria(fieldIndex, fieldIndex - 1);
    return 0;
}

long CQueryCriteria::MoveFieldDown(long fieldIndex) {
    // The last criterion is refused, since the row below it is the new-criterion row, which must
    // stay at the end.
    if (fieldIndex < 0 || fieldIndex >= GetNumFields() - 1)
        return 1;
    SwapCriteria(fieldIndex, fieldIndex + 1);
    return 0;
}

void CQueryCriteria::LoadTestFields() {
    const long milk = AddFieldDef("Milk", kDecimalField, "lbs");
    const long fat = AddFieldDef("Fat", kDecimalField, "%");
    const long group = AddFieldDef("Group", kTextField, "");
    const long due = AddFieldDef("Due Date", kDateField, "");
    const long breed = AddFieldDef("Breed", kChoiceField, "Saanen|Alpine|Toggenburg");
    const long dim = AddFieldDef("DIM", kWholeNumberField, "days");
    AddField(milk, 0, QVariant(0), true);
    AddField(fat, 3, QVariant(2.3), true);
    AddField(group, 2, QVariant(QStringLiteral("West Barn")), false);
    AddField(due, 4, QVariant(QStringLiteral("D-7")), false);
    // The indexes 3 and 4 assume a table with no criteria beforehand. Separators do not count, so
    // after this call Breed is still added as index 4. The result is three groups: Milk, Fat and
    // Group; Due Date; Breed and DIM.
    SetFieldBeginOR(3, true);
    AddField(breed, 1, QVariant(1), true);
    SetFieldBeginOR(4, true);
    AddField(dim, 3, QVariant(25), true);
}

// ---------------------------------------------------------------- the user's edits

bool CQueryCriteria::ChooseField(int row, long fieldDefID) {
    if (row < 0 || row >= RowCount() || m_rows[row].m_orRow || !IsDefIndex(fieldDefID))
        return false;
    CField& field = m_rows[row];
    // Choosing the field the row already has would only lose its value (a date back to today).
    if (field.m_fieldDefID == fieldDefID)
        return false;
    const CFieldDef& def = m_defs[fieldDefID];
    const std::vector<short> offered = OperatorsFor(def.m_type);
    // An operator the new type does not offer falls back to 0. This happens before the old value
    // is read below, and operator 0 has no value text, so nothing is then carried over.
    if (std::find(offered.begin(), offered.end(), field.m_operator) == offered.end())
        field.m_operator = 0;
    // Numbers carry over by their value; text typed that is no number is read again as typed.
    const CFieldDef* oldDef = DefOfRow(row);
    const bool unread = oldDef && (oldDef->m_type == kWholeNumberField || oldDef->m_type == kDecimalField) &&
                        !field.m_value.isValid();
    // The old text has to be read before m_typedText is cleared and the field id replaced, because
    // both decide what ValueText returns. A readable number is written with fixed point-decimal
    // marks, while unread text goes back through the interface-language readers.
    const std::string oldText = ValueText(row, false);
    const std::string oldNumber = unread ? oldText : ValueTextWith(row, false, platform::kPointDecimal);
    field.m_typedText.clear();
    const bool wasNewRow = row == RowCount() - 1;
    field.m_fieldDefID = fieldDefID;
    // A field that a row above already uses starts out not shown here; rows below are not looked
    // at.
    for (int above = 0; above < row; ++above)
        if (!m_rows[above].m_orRow && m_rows[above].m_fieldDefID == fieldDefID)
            field.m_show = false;
    switch (def.m_type) {
    case kWholeNumberField:
        if (unread)
            SetWholeNumber(row, oldNumber);
        else
            field.m_value = ReadWholeNumber(oldNumber);
        break;
    case kTextField:
        field.m_value = QString::fromStdString(oldText);
        break;
    case kDecimalField:
        if (unread)
            SetDecimalNumber(row, oldNumber);
        else
            field.m_value = ReadDecimalNumber(oldNumber);
        break;
    case kDateField:
        field.m_value = QString(); // today
        break;
    case kChoiceField: {
        // The old text is matched to a choice without regard to case; -1 means none matched, and
        // the cell then shows empty.
        int index = -1;
        for (size_t i = 0; i < def.m_choices.size(); ++i)
            if (platform::EqualsNoCase(def.m_choices[i], oldText)) {
                index = static_cast<int>(i);
                break;
            }
        field.m_value = index;
        break;
    }
    default:
        break;
    }
    // Using up the new-criterion row calls for another one. This has to come last: push_back may
    // move the rows and leave the reference field dangling.
    if (wasNewRow)
        m_rows.push_back(CField{});
    return true;
}

// The value stays stored even under operator 0, which only hides its text, so going back to
// another operator shows it again.
void CQueryCriteria::ChooseOperator(int row, short op) {
    m_rows[row].m_operator = op;
}

void CQueryCriteria::ChooseChoice(int row, int index) {
    m_rows[row].m_value = index;
}

// The date is kept as text, so each of these edits parses it, changes one part and formats it
// again, leaving the other parts alone.
void CQueryCriteria::ChooseUnit(int row, int unitIndex) {
    CRelativeDate date = CRelativeDate::Parse(ToStd(m_rows[row].m_value));
    date.m_unit = CRelativeDate::UnitLetter(unitIndex);
    m_rows[row].m_value = QString::fromStdString(date.Format());
}

void CQueryCriteria::ChooseDirection(int row, int directionIndex) {
    CRelativeDate date = CRelativeDate::Parse(ToStd(m_rows[row].m_value));
    date.m_past = directionIndex == 0;
    m_rows[row].m_value = QString::fromStdString(date.Format());
}

void CQueryCriteria::StepCount(int row, int step) {
    CRelativeDate date = CRelativeDate::Parse(ToStd(m_rows[row].m_value));
    // The sum is widened first, because INT_MAX plus 1 would overflow an int. Stepping down from 0
    // stays at 0; the direction does not flip.
    const long long count = static_cast<long long>(date.m_count) + step;
    date.m_count = static_cast<int>(std::clamp<long long>(count, 0, INT_MAX));
    m_rows[row].m_value = QString::fromStdString(date.Format());
}

void CQueryCriteria::SetText(int row, const QString& text) {
    m_rows[row].m_value = text;
}

// Keeps the rule that a number criterion has either a value or the typed text, never both: a good
// number clears the old text, a bad one empties the value.
void CQueryCriteria::KeepNumber(int row, const QVariant& read, const std::string& typed) {
    CField& field = m_rows[row];
    field.m_value = read;
    field.m_typedText = read.isValid() ? QString() : QString::fromStdString(typed);
}

void CQueryCriteria::SetWholeNumber(int row, const std::string& text) {
    // The criterion holds a 32-bit number: a larger one is refused, never cut to fit.
    const std::optional<int> whole = platform::ParseTypedInt(text, platform::InterfaceNumberMarks());
    KeepNumber(row, whole ? QVariant(*whole) : QVariant(), text);
}

void CQueryCriteria::SetDecimalNumber(int row, const std::string& text) {
    const std::optional<double> number = platform::ParseTypedNumber(text, platform::InterfaceNumberMarks());
    KeepNumber(row, number ? QVariant(*number) : QVariant(), text);
}

void CQueryCriteria::ToggleShow(int row) {
    m_rows[row].m_show = !m_rows[row].m_show;
}

// ---------------------------------------------------------------- words

std::vector<short> CQueryCriteria::OperatorsFor(short fieldType) {
    switch (fieldType) {
    case kWholeNumberField:
    case kDecimalField:
    case kDateField:
        // The order is the order of offering, not of codes: 8 (defined) comes before 7
        // (undefined).
        return {0, 1, 2, 3, 4, 5, 6, 8, 7};
    case kTextField:
        return {0, 1, 2};
    case kChoiceField:
        return {0, 1, 2, 8, 7};
    default:
        return {0};
    }
}

std::string CQueryCriteria::OperatorKey(short op, bool dateField) {
    static const char* const other[] = {"(none)",       "equals",   "not",       "less than", "more than",
                                        "no more than", "at least", "undefined", "defined"};
    static const char* const dates[] = {"(none)",       "on",          "not on",    "before", "after",
                                        "on or before", "on or after", "undefined", "defined"};
    // The bounds match the nine entries of each table; the -1 that separators carry ends up here.
    if (op < 0 || op > 8)
        return "?";
    return dateField ? dates[op] : other[op];
}

std::string CQueryCriteria::OperatorWord(short op, short fieldType) {
    return m_words.Lookup(OperatorKey(op, fieldType == kDateField));
}

std::string CQueryCriteria::RelativeDateText(const std::string& stored) {
    const CRelativeDate date = CRelativeDate::Parse(stored);
    // Only zero days is "Today"; zero of another unit goes on to the plural words, as the singular
    // is for a count of exactly 1.
    if (date.m_count == 0 && date.m_unit == 'D')
        return m_words.Lookup("Today");
    static const char* const singular[] = {"day", "week", "month", "quarter", "year"};
    static const char* const plural[] = {"days", "weeks", "months", "quarters", "years"};
    const int unit = date.UnitIndex();
    const std::string unitWord = m_words.Lookup(date.m_count == 1 ? singular[unit] : plural[unit]);
    const char* key = date.m_past ? "%d %s ago" : "%d %s from now";
    return FormatCountWords(m_words.Lookup(key), key, date.m_count, unitWord);
}

std::string CQueryCriteria::ValueText(int row, bool withUnits) {
    return ValueTextWith(row, withUnits, platform::InterfaceNumberMarks());
}

std::string CQueryCriteria::EditText(int row) {
    const CFieldDef* def = DefOfRow(row);
    if (!def || def->m_type != kDecimalField || !m_rows[row].m_value.isValid())
        return ValueText(row, false);
    // The table rounds to one decimal; the edit shows the value the criterion holds.
    const double value = m_rows[row].m_value.toDouble();
    const platform::NumberMarks marks = platform::InterfaceNumberMarks();
    const std::string oneDecimal = platform::FormatTypedNumber(value, 1, marks);
    // For 2.5 the one-decimal text reads back as the same number and is used. For 2.35 it does
    // not, so the longer form is shown; otherwise opening and closing the edit would change the
    // value.
    if (platform::ParseTypedNumber(oneDecimal, marks) == value)
        return oneDecimal;
    return platform::FormatTypedNumber(value, -1, marks);
}

std::string CQueryCriteria::ValueTextWith(int row, bool withUnits, platform::NumberMarks marks) {
    const CFieldDef* def = DefOfRow(row);
    if (!def)
        return std::string();
    const CField& field = m_rows[row];
    // Comes before the type is looked at, so a criterion without an operator shows nothing, even
    // if it holds a value.
    if (field.m_operator == 0)
        return std::string();
    std::string text;
    switch (def->m_type) {
    case kWholeNumberField:
        if (!field.m_value.isValid())
            return field.m_typedText.toStdString(); // as typed, for the user to mend
        text = std::to_string(field.m_value.toInt());
        break;
    case kTextField:
        text = ToStd(field.m_value);
        break;
    case kDecimalField:
        if (!field.m_value.isValid())
            return field.m_typedText.toStdString();
        text = platform::FormatTypedNumber(field.m_value.toDouble(), 1, marks);
        break;
    case kChoiceField: {
        // The stored value is a position in the choices; -1 or one past the end leaves the text
        // empty.
        const int index = field.m_value.toInt();
        if (index >= 0 && index < static_cast<int>(def->m_choices.size()))
            text = def->m_choices[index];
        break;
    }
    case kDateField:
        return RelativeDateText(ToStd(field.m_value));
    default:
        return std::string();
    }
    // Fat at 2.3 becomes "2.3 %". Dates and unreadable typed text have returned earlier and never
    // get units, and an empty value does not show a unit alone.
    if (withUnits && !text.empty() && !def->m_units.empty())
        text += " " + def->m_units;
    return text;
}
