/*
 * Checks the arithmetic behind report formulas: evaluating a formula, validating it without a
 * result, and splitting it into tokens. The formula tests share one set of heading values and
 * compare the verdict as well as the message. The last test goes to the limits of nesting and
 * number size, where evaluation and validation must give the same verdict.
 */
#include "reports/Expression.h"

#include <gtest/gtest.h>

namespace {

// Headings stored as the report's items name them, in any case.
CExpression Headings() {
    CExpression headings;
    headings.SetVariable("Cows", 30);
    headings.SetVariable("heifers", 12);
    headings.SetVariable("A", 8);
    headings.SetVariable("Milk Wt", 70.5);
    return headings;
}

// Put into the error text before each call, so a failure that writes no message can be told from
// one that does.
constexpr const char* kUnchanged = "(unchanged)";

} // namespace

// Operators apply strictly left to right: 2+3*4 is (2+3)*4 = 20, and parentheses are needed to get
// 14. Evaluation stops at a closing parenthesis without a partner, so 1+2)*100 is 3, and one left
// open after a value is accepted. A single letter straight after a number is dropped, so 5x+1 is
// 6, but 5xy fails.
TEST(ReportFormulas, EvaluationTable) {
    const CExpression headings = Headings();
    struct Case {
        const char* formula;
        bool ok;
        double result;     // when ok
        const char* error; // when not ok: the message, or kUnchanged
    } cases[] = {
        {"2+3*4", true, 20, ""},
        {"2+(3*4)", true, 14, ""},
        {"10-2-3", true, 5, ""},
        {"100/4/5", true, 5, ""},
        {"[cows]/[Heifers]", true, 2.5, ""},
        {"[ milk wt]", false, 0, "Variable [ MILK WT] not found."},
        {"[Milk Wt] * 2", true, 141, ""},
        {"(1+2", true, 3, ""},
        {"1+2)*100", true, 3, ""},
        {"((2))", true, 2, ""},
        {"5x+1", true, 6, ""},
        {"5xy", false, 0, "Expected operator.  Found ''"},
        {"-5", false, 0, "Unrecognized expression"},
        {"1+", false, 0, "Unrecognized expression"},
        {"1.2.3", false, 0, "Unrecognized expression"},
        {"1 2", false, 0, "Expected operator.  Found '2'"},
        {"1 [A]", false, 0, "Expected operator.  Found 'A'"},
        {"[A]/0", false, 0, "Divide by 0 error"},
        {"[A]/0.0001", true, 80000, ""},
        {"[A]/(1-1)", false, 0, "Divide by 0 error"},
        {"[Dry Cows]+1", false, 0, "Variable [DRY COWS] not found."},
        {"()", false, 0, "Unrecognized expression"},
        {"[A", false, 0, "Unrecognized expression"},
        {"2 % 3", false, 0, "Expected operator.  Found ''"},
        {"*2", false, 0, "Unrecognized expression"},
        {".5+.", true, 0.5, ""},
        {"7.", true, 7, ""},
        {"", false, 0, kUnchanged},
        {"  \t ", false, 0, kUnchanged},
        {"(", false, 0, kUnchanged},
        {"2*(", false, 0, kUnchanged},
    };
    for (const auto& c : cases) {
        double result = -1;
        std::string error = kUnchanged;
        const bool ok = EvaluateExpression(&headings, c.formula, result, error);
        EXPECT_EQ(ok, c.ok) << c.formula;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(result, c.result) << c.formula;
            EXPECT_EQ(error, kUnchanged) << c.formula;
        } else {
            // Blank formulas and those ending in an open parenthesis fail silently: the preset
            // text must survive.
            EXPECT_EQ(error, c.error) << c.formula;
        }
    }
}

// Headings are checked left to right and the first unknown one ends the check, so Bulls is named
// and Calves is not.
TEST(ReportFormulas, ValidationNamesTheFirstUnknownHeading) {
    const CExpression headings = Headings();
    struct Case {
        const char* formula;
        bool ok;
        const char* error;
    } cases[] = {
        {"[cows]/[HEIFERS]*100", true, kUnchanged},
        {"[Cows]/([Heifers]+[Bulls])+[Calves]", false, "[BULLS] is not a valid heading name"},
        {"[A]/0", true, kUnchanged}, // dividing is evaluation's concern
        {"1 2", false, "Expected operator.  Found '2'"},
        {"", false, kUnchanged},
    };
    for (const auto& c : cases) {
        std::string error = kUnchanged;
        EXPECT_EQ(ValidateExpression(&headings, c.formula, error), c.ok) << c.formula;
        EXPECT_EQ(error, c.error) << c.formula;
    }
}

TEST(ReportFormulas, VariablesAndScanner) {
    CExpression e;
    double v = -1;
    EXPECT_FALSE(e.GetVariable("X", v));
    // A failed lookup sets the value to 0 instead of leaving the -1.
    EXPECT_EQ(v, 0);
    e.SetVariable("x", 1);
    // SetVariable upper-cases the name, so this replaces the value stored for x.
    e.SetVariable("X", 2);
    EXPECT_TRUE(e.GetVariable("X", v));
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(e.GetVariable("x", v)); // callers pass upper-cased names

    // Brackets are stripped from a name, its inner blank and letter case stay, and the k after the
    // number yields no token.
    CTokenizer scan("[a b] 12.5k (");
    const std::pair<int, const char*> tokens[] = {{CTokenizer::kVariable, "a b"},
                                                  {CTokenizer::kNumber, "12.5"},
                                                  {CTokenizer::kOpen, "("},
                                                  {CTokenizer::kEnd, ""}};
    for (const auto& [type, text] : tokens) {
        scan.NextToken();
        EXPECT_EQ(scan.GetType(), type);
        EXPECT_EQ(scan.GetToken(), text);
    }
    EXPECT_FALSE(scan.HasMoreInput());
}

// A number beyond the range of a double is refused, not turned into infinity: 1 with 400 zeros
// fails, 1 with 300 zeros is 1e300.
TEST(ReportFormulas, NestingAndNumbersBeyondTheirLimitsAreRefused) {
    const CExpression headings = Headings();
    // Exactly kMaxDepth parentheses may be open at once; the case with one more is refused. They
    // may stay unclosed, so this is just [A], 8.
    const std::string deepest = std::string(CExpressionNode::kMaxDepth, '(') + "[A]";
    struct Case {
        std::string formula;
        bool ok;
        double result;
    } cases[] = {
        {deepest, true, 8},
        {deepest + std::string(CExpressionNode::kMaxDepth, ')') + "*2", true, 16},
        {"(" + deepest, false, 0},
        {std::string(100000, '('), false, 0},
        {std::string(100000, '(') + "1" + std::string(100000, ')'), false, 0},
        {"1" + std::string(400, '0'), false, 0},
        {"2+" + std::string(310, '9') + ".5", false, 0},
        {"1" + std::string(300, '0'), true, 1e300},
    };
    for (const auto& c : cases) {
        double result = -1;
        std::string error;
        // The length stands in for the formula on failure, as the longest has 200001 characters.
        EXPECT_EQ(EvaluateExpression(&headings, c.formula, result, error), c.ok) << c.formula.size();
        if (c.ok) {
            EXPECT_DOUBLE_EQ(result, c.result) << c.formula.size();
        } else {
            EXPECT_EQ(error, "Unrecognized expression") << c.formula.size();
        }
        error.clear();
        EXPECT_EQ(ValidateExpression(&headings, c.formula, error), c.ok) << c.formula.size();
    }
}
