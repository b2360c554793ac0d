/*
 * Turns a formula text into a tree of levels and computes a number from it. Parse pulls tokens one
 * at a time and starts a child node at each "("; all levels share one tokenizer, so a child leaves
 * the scan just behind its own ")" for its parent to go on. Headings are looked up later, when the
 * tree is evaluated or checked. Failures travel up as false, mostly with a message, and the first
 * one stops the work.
 */
#include "reports/Expression.h"

#include "database/Messages.h"
#include "platform/core/Text.h"

#include <cctype>
#include <charconv>

namespace {

bool IsDigitOrPoint(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
}

// Bytes from 0x80 up count as letters because accented UTF-8 letters consist of them.
bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}

// "5." reads as 5, ".5" as 0.5 and a lone "." as 0. False for a number beyond a double's range.
bool ReadNumber(const std::string& text, double& value) {
    value = 0;
    // from_chars ignores the locale, so the decimal mark is a point on every system; it stops at
    // the first character that does not fit and leaves value alone on failure.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return false;
    if (result.ec != std::errc())
        value = 0;
    return true;
}

} // namespace

// --- Scanner ---

void CTokenizer::SetText(std::string text) {
    m_text = std::move(text);
    m_pos = 0;
    m_type = kEnd;
    m_token.clear();
    m_moreInput = true;
}

// kEnd has two meanings: with m_moreInput false the text is used up, with it still true the token
// was not recognised. Parse tells them apart by asking HasMoreInput.
void CTokenizer::NextToken() {
    m_token.clear();
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
        ++m_pos;
    if (m_pos >= m_text.size()) {
        m_moreInput = false;
        m_type = kEnd;
        return;
    }
    const char c = m_text[m_pos];
    if (c == '[') {
        // The position moves past the bracket inside the call. For "[Milk]+2" it becomes 1, the
        // closing bracket is found at 5, the token is the 4 characters "Milk" and the scan resumes
        // at 6.
        const size_t close = m_text.find(']', ++m_pos);
        if (close == std::string::npos) {
            m_token = m_text.substr(m_pos);
            m_pos = m_text.size();
            m_type = kEnd;
            return;
        }
        m_token = m_text.substr(m_pos, close - m_pos);
        m_pos = close + 1;
        m_type = kVariable;
        return;
    }
    if (IsDigitOrPoint(c)) {
        int points = 0;
        while (m_pos < m_text.size() && IsDigitOrPoint(m_text[m_pos])) {
            points += m_text[m_pos] == '.';
            m_token += m_text[m_pos++];
        }
        // A unit letter written after a number ("5x") is passed over.
        if (m_pos < m_text.size() && IsLetter(m_text[m_pos])) {
            // Just one letter is passed over: "5kg" gives 5 and leaves "g", which the next call
            // does not recognise.
            const unsigned char lead = static_cast<unsigned char>(m_text[m_pos++]);
            if (lead >= 0xC0) // the rest of one UTF-8 letter
                while (m_pos < m_text.size() && (static_cast<unsigned char>(m_text[m_pos]) & 0xC0) == 0x80)
                    ++m_pos;
        }
        // A run such as "1.2.3" is taken whole and then refused, instead of being split into two
        // numbers.
        m_type = points > 1 ? kEnd : kNumber;
        return;
    }
    switch (c) {
    case '(':
        m_type = kOpen;
        break;
    case ')':
        m_type = kClose;
        break;
    // A minus is an operator even before a number, so Parse refuses "-5" while "0-5" gives -5.
    case '+':
    case '-':
    case '*':
    case '/':
        m_type = kOperator;
        break;
    default:
        m_type = kEnd; // not recognised; the position stays
        return;
    }
    m_token = std::string(1, c);
    ++m_pos;
}

// --- Variables ---

void CExpression::SetVariable(std::string_view name, double value) {
    m_variables[platform::ToUpper(name)] = value;
}

bool CExpression::GetVariable(const std::string& name, double& value) const {
    const auto it = m_variables.find(name);
    value = it == m_variables.end() ? 0.0 : it->second;
    return it != m_variables.end();
}

// --- Parsed form ---

bool CExpressionNode::COperand::GetValue(double& value, std::string& error) const {
    switch (m_kind) {
    case kVariable:
        if (m_node->m_expression && m_node->m_expression->GetVariable(m_name, value))
            return true;
        error = FormatTranslated("Variable [%s] not found.", m_name.c_str());
        return false;
    case kNumber:
        value = m_number;
        return true;
    case kSubExpression:
        if (m_subExpression)
            return m_subExpression->Evaluate(value, error);
        break;
    default:
        break;
    }
    error = Translate("Unknown error evaluating expression");
    return false;
}

bool CExpressionNode::Parse(std::string& error) {
    m_tokenizer->NextToken();
    // An empty text, or one that stops right after "(", fails here without a message; "2+" gets as
    // far as the default case below and does set one.
    if (!m_tokenizer->HasMoreInput())
        return false;
    for (;;) {
        auto operand = std::make_unique<COperand>(this);
        switch (m_tokenizer->GetType()) {
        case CTokenizer::kVariable:
            operand->m_kind = COperand::kVariable;
            operand->m_name = platform::ToUpper(m_tokenizer->GetToken());
            break;
        case CTokenizer::kNumber:
            operand->m_kind = COperand::kNumber;
            if (!ReadNumber(m_tokenizer->GetToken(), operand->m_number)) {
                error = Translate("Unrecognized expression");
                return false;
            }
            break;
        case CTokenizer::kOpen:
            // Refused before descending, so no text can nest the parser beyond its stack.
            if (m_depth >= kMaxDepth) {
                error = Translate("Unrecognized expression");
                return false;
            }
            operand->m_kind = COperand::kSubExpression;
            operand->m_subExpression =
                std::make_unique<CExpressionNode>(m_tokenizer, m_expression, m_depth + 1);
            if (!operand->m_subExpression->Parse(error))
                return false;
            break;
        default:
            error = Translate("Unrecognized expression");
            return false;
        }
        m_operands.push_back(std::move(operand));

        // After an unclosed child, as in "(2+3", this call meets the end of the text again, and so
        // this level closes too.
        m_tokenizer->NextToken();
        // The end of the text closes every open level; a ")" closes this one (at the top level the
        // rest of the text is not read).
        if (!m_tokenizer->HasMoreInput() || m_tokenizer->GetType() == CTokenizer::kClose)
            return true;
        if (m_tokenizer->GetType() != CTokenizer::kOperator) {
            error = FormatTranslated("Expected operator.  Found '%s'", m_tokenizer->GetToken().c_str());
            return false;
        }
        // Appended after its left operand is stored, so a successful parse leaves one operator
        // fewer than operands.
        m_operators += m_tokenizer->GetToken();
        m_tokenizer->NextToken();
    }
}

// Keeps a running result: "10-4/2" goes 10, 6, 3, while "10-(4/2)" has the child return 2 and
// gives 8. On failure the result may hold a partial value, so callers must look at the return
// value.
bool CExpressionNode::Evaluate(double& result, std::string& error) const {
    result = 0;
    if (m_operands.empty()) {
        error = Translate("Nothing to evaluate");
        return false;
    }
    if (!m_operands[0]->GetValue(result, error))
        return false;
    for (size_t i = 1; i < m_operands.size(); ++i) {
        double value = 0;
        if (!m_operands[i]->GetValue(value, error))
            return false;
        switch (i - 1 < m_operators.size() ? m_operators[i - 1] : '\0') {
        case '+':
            result += value;
            break;
        case '-':
            result -= value;
            break;
        case '*':
            result *= value;
            break;
        case '/':
            // The divisor may be a heading or a whole level, as in "5/(2-2)"; without this test
            // the result would become infinite or not a number.
            if (value == 0.0) {
                error = Translate("Divide by 0 error");
                return false;
            }
            result /= value;
            break;
        default:
            break;
        }
    }
    return true;
}

// Looks names up without computing, so "1/0" passes here and fails in Evaluate.
bool CExpressionNode::CheckVariables(std::string& error) const {
    for (const auto& operand : m_operands) {
        if (operand->m_kind == COperand::kVariable) {
            double value = 0;
            if (!m_expression || !m_expression->GetVariable(operand->m_name, value)) {
                error = FormatTranslated("[%s] is not a valid heading name", operand->m_name.c_str());
                return false;
            }
        } else if (operand->m_kind == COperand::kSubExpression && operand->m_subExpression &&
                   !operand->m_subExpression->CheckVariables(error)) {
            return false;
        }
    }
    return true;
}

bool ValidateExpression(const CExpression* expression, const std::string& formula, std::string& error) {
    CTokenizer tokenizer(formula);
    CExpressionNode top(&tokenizer, expression);
    return top.Parse(error) && top.CheckVariables(error);
}

bool EvaluateExpression(const CExpression* expression, const std::string& formula, double& result,
                        std::string& error) {
    result = 0;
    CTokenizer tokenizer(formula);
    CExpressionNode top(&tokenizer, expression);
    return top.Parse(error) && top.Evaluate(result, error);
}
