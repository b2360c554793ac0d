/*
 * Converts the operands of query conditions between stored text and typed values. CreateQueryField
 * picks the class by the property's type, SetStoredValue fills it from text, and GetStoredValue
 * writes it back through the class's own StoredOperand. Reading is lenient: text that does not
 * start with a number gives 0 instead of an error.
 */
#include "model/QueryField.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

namespace {

size_t SkipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

bool HasNoOperand(short op) {
    return op == kOpAnything || op == kOpNoValue || op == kOpHasValue;
}

} // namespace

int ReadLeadingInteger(std::string_view text) {
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping after each digit keeps a long run of digits from overflowing. The cap is one
        // above INT_MAX so that -2147483648 can still be reached; the final clamp brings a
        // positive value down to INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double ReadLeadingDecimal(std::string_view text) {
    size_t i = SkipBlanks(text);
    // std::from_chars accepts a minus but no plus, so a plus is skipped here. In "+-5" it stays,
    // and the result is 0.
    if (i < text.size() && text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-')
        ++i;
    double value = 0.0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return 0.0;
    return result.ec == std::errc() ? value : 0.0;
}


std::string CQueryField::GetStoredValue() const {
    // Whatever value the field still holds is left out when the operator takes none.
    return HasNoOperand(OperatorCode) ? std::string() : StoredOperand();
}

void CIntQueryField::SetStoredValue(std::string_view text) {
    Value = ReadLeadingInteger(text);
}
std::string CIntQueryField::StoredOperand() const {
    return std::to_string(Value);
}

void CFloatQueryField::SetStoredValue(std::string_view text) {
    Value = ReadLeadingDecimal(text);
}
std::string CFloatQueryField::StoredOperand() const {
    // Two decimals are kept: 3.14159 is stored as 3.14.
    return platform::FormatFixed(Value, 2);
}

void CDateQueryField::SetValue(int count, char unit, bool before) {
    m_count = count;
    m_unit = unit;
    m_before = before;
}

std::string CDateQueryField::GetValueText() const {
    // Fourteen days before gives "D-14", two weeks after "W2". Widening comes first because
    // negating INT_MIN would overflow an int.
    const long long signedCount = m_before ? -static_cast<long long>(m_count) : m_count;
    return std::string(1, m_unit) + std::to_string(signedCount);
}

void CDateQueryField::SetValueText(std::string_view text) {
    // The defaults mean zero days before, which is what empty text or an unknown first letter
    // leaves.
    m_count = 0;
    m_unit = 'D';
    m_before = true;
    if (text.empty())
        return;
    int count = 0;
    const char first = text.front();
    // Without a letter the count is in days: "-5" is five days before.
    if (std::isdigit(static_cast<unsigned char>(first)) || first == '-') {
        count = ReadLeadingInteger(text);
    } else {
        switch (first) {
        case 'D':
            m_unit = 'D';
            break;
        case 'W':
        // The second letter of a pair is accepted on reading only; "S-2" is written back as "W-2".
        case 'S':
            m_unit = 'W';
            break;
        case 'Q':
        case 'C':
            m_unit = 'Q';
            break;
        case 'M':
            m_unit = 'M';
            break;
        case 'Y':
        case 'A':
            m_unit = 'Y';
            break;
        default:
            return; // the as-of date itself
        }
        count = ReadLeadingInteger(text.substr(1));
    }
    // The sign becomes the direction and m_count stays non-negative; zero counts as before.
    // INT_MIN has no positive counterpart, so it becomes INT_MAX.
    if (count > 0) {
        m_before = false;
        m_count = count;
    } else {
        m_count = count == INT_MIN ? INT_MAX : -count;
    }
}

void CEnumQueryField::SetStoredValue(std::string_view text) {
    Value = m_definition->FindChoice(text);
    // Text that matches no choice is kept, so that storing the field again gives it back
    // unchanged.
    m_unmatched = Value < 0 ? std::string(text) : std::string();
}

std::string CEnumQueryField::GetUnmatchedOperand() const {
    const auto& choices = m_definition->Choices;
    // Uses the same range test as StoredOperand, so the text returned here is exactly what would
    // be stored; a valid choice gives an empty string.
    return Value < 0 || Value >= static_cast<int>(choices.size()) ? m_unmatched : std::string();
}

std::string CEnumQueryField::StoredOperand() const {
    const auto& choices = m_definition->Choices;
    if (Value < 0 || Value >= static_cast<int>(choices.size()))
        return m_unmatched;
    return choices[static_cast<size_t>(Value)];
}

std::unique_ptr<CQueryField> CreateQueryField(const CQueryFieldDef* definition) {
    switch (definition->Type) {
    case kPropWhole:
        return std::make_unique<CIntQueryField>(definition);
    case kPropDecimal:
        return std::make_unique<CFloatQueryField>(definition);
    case kPropDate:
        return std::make_unique<CDateQueryField>(definition);
    case kPropChoice:
        return std::make_unique<CEnumQueryField>(definition);
    // Types without a case of their own become text fields, so the caller gets a field for any
    // definition.
    default:
        return std::make_unique<CStringQueryField>(definition);
    }
}
