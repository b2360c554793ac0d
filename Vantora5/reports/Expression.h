#pragma once
// Report formulas: a formula item computes its value from the other items of the same period,
// named by their column headings in brackets, with numbers, + - * / and parentheses. The operators
// have no precedence: each level is worked strictly from left to right ("2+3*4" is 20), as the
// formulas users have written always were.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The scanner of a formula text.
class CTokenizer {
public:
    enum TokenType { kVariable = 0, kNumber = 1, kOpen = 2, kClose = 3, kOperator = 4, kEnd = 5 };

    CTokenizer() = default;
    explicit CTokenizer(std::string text) { SetText(std::move(text)); }
    virtual ~CTokenizer() = default;

    // Stores a text and rewinds.
    void SetText(std::string text);
    // Reads the next token: a bracketed name (without its brackets), a run of digits and points,
    // a parenthesis, an operator, or kEnd (the end of the text, or a token not recognised).
    void NextToken();

    int GetType() const { return m_type; }
    const std::string& GetToken() const { return m_token; }
    // False once the scan has reached the end of the text.
    bool HasMoreInput() const { return m_moreInput; }

private:
    std::string m_text;
    size_t m_pos = 0;
    int m_type = kEnd;
    std::string m_token;
    bool m_moreInput = true;
};

// The variables a formula reads: the column headings, compared without regard to case.
class CExpression {
public:
    virtual ~CExpression() = default;
    // Upper-cases the name; a later value of the same name replaces the earlier one.
    void SetVariable(std::string_view name, double value);
    // The name is compared as given: callers pass it upper-cased. False and 0 when it is not set.
    bool GetVariable(const std::string& name, double& value) const;

private:
    std::map<std::string, double> m_variables;
};

// One parenthesis level of a parsed formula.
class CExpressionNode {
public:
    class COperand {
    public:
        enum Kind { kVariable = 0, kNumber = 1, kSubExpression = 2 };
        explicit COperand(CExpressionNode* node) : m_node(node) {}
        bool GetValue(double& value, std::string& error) const;

        CExpressionNode* m_node;
        int m_kind = kNumber;
        std::string m_name; // upper-cased
        double m_number = 0;
        std::unique_ptr<CExpressionNode> m_subExpression;
    };

    // The deepest nesting a formula of the longest allowed length (255 characters) can hold.
    static constexpr int kMaxDepth = 254;

    CExpressionNode(CTokenizer* tokenizer, const CExpression* expression, int depth = 0)
        : m_tokenizer(tokenizer), m_expression(expression), m_depth(depth) {}

    // Reads one level up to the end of the text or its ")". False on a fault: the error holds its
    // message, or is left as it was when the text ended where an operand was due. A level nested
    // deeper than kMaxDepth, or a number beyond a double's range, is "Unrecognized expression".
    bool Parse(std::string& error);
    bool Evaluate(double& result, std::string& error) const;
    // Every variable named (nested levels too) is set in the expression.
    bool CheckVariables(std::string& error) const;

private:
    std::vector<std::unique_ptr<COperand>> m_operands;
    std::string m_operators; // the operator before operand i + 1 is character i
    CTokenizer* m_tokenizer;
    const CExpression* m_expression;
    int m_depth;
};

// Parses the formula and checks that every heading it names is a variable of the expression.
bool ValidateExpression(const CExpression* expression, const std::string& formula, std::string& error);
// Sets the result to 0, then parses and evaluates the formula.
bool EvaluateExpression(const CExpression* expression, const std::string& formula, double& result,
                        std::string& error);
