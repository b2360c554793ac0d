/*
 * Checks the table of query criteria and the words it is shown with, without opening a window. The
 * fixture defines six fields and the new-criterion row; the tests then add, move, delete or edit
 * criteria and read them back. Two ways of counting matter: criterion indexes skip OR rows, while
 * row positions, as ValueText takes them, include them. The marks for reading and showing numbers
 * are shared by the whole process, so a test that changes them sets the decimal point again at its
 * end. The word tests at the end build their own objects.
 */
#include "VTQuery/QueryCriteria.h"
#include "VTQuery/RelativeDate.h"

#include "platform/core/DispatchException.h"
#include "platform/core/Text.h"

#include <gtest/gtest.h>

namespace {

// These are the ids AddFieldDef hands out in SetUp, counted from 0, so the order here and the
// order there must stay the same.
enum Def { kBarnName, kDim, kMilk, kDueDate, kBreed, kLactation };

// Google Test makes a new fixture object for each test, so each starts with an empty table and the
// same six definitions.
class QueryCriteriaTest : public testing::Test {
protected:
    void SetUp() override {
        q.Words().SetLanguageID(CQueryWords::English);
        q.AddFieldDef("Barn Name", kTextField, "");
        q.AddFieldDef("DIM", kWholeNumberField, "days");
        q.AddFieldDef("Milk", kDecimalField, "lbs");
        q.AddFieldDef("Due Date", kDateField, "");
        // The third choice looks like a number on purpose: a whole number 12 carried over to this
        // field has to find it by its text, at index 2.
        q.AddFieldDef("Breed", kChoiceField, "Holstein|Jersey|12");
        q.AddFieldDef("Lactation", kWholeNumberField, "");
        // Needed before criteria can be added; AddField refuses while the table has no such row.
        q.CreateNewCriterionRow();
    }
    // The table as a line of row kinds: "C<def>" criterion, "OR", "*" new-criterion row.
    std::string Shape() const {
        // Lets a test compare the whole row order in one string. "C1 OR C3 *" is a DIM criterion,
        // a separator, a Due Date criterion and the new-criterion row.
        std::string out;
        for (int r = 0; r < q.RowCount(); ++r) {
            const CField& f = q.Row(r);
            // The OR test comes first, so a separator is shown as such whatever its other members
            // hold.
            out += f.m_orRow ? "OR" : f.IsNewCriterionRow() ? "*" : "C" + std::to_string(f.m_fieldDefID);
            out += r + 1 < q.RowCount() ? " " : "";
        }
        return out;
    }
    CQueryCriteria q;
};

TEST_F(QueryCriteriaTest, EmptyTableHasOnlyTheNewCriterionRow) {
    EXPECT_EQ(q.GetNumFields(), 0);
    EXPECT_EQ(q.GetCurSel(), -1);
    // Index 0 names the new-criterion row here, so these answers come from that row: no field,
    // operator 0, shown. An index outside the table gives operator -1 and not shown instead.
    EXPECT_EQ(q.GetFieldDefID(0), -1);
    EXPECT_EQ(q.GetFieldOperator(0), 0);
    EXPECT_TRUE(q.GetFieldShow(0));
    EXPECT_EQ(q.GetFieldDefName(0), "");
    // Indexes that name no row answer the neutral values.
    EXPECT_EQ(q.GetFieldDefID(1), -1);
    EXPECT_EQ(q.GetFieldOperator(-1), -1);
    EXPECT_FALSE(q.GetFieldShow(7));
    EXPECT_EQ(q.GetFieldValue(3), QVariant(QString()));
    EXPECT_FALSE(q.GetFieldBeginOR(3));
}

TEST_F(QueryCriteriaTest, AddFieldNeedsTheTableAndAKnownDefinition) {
    // This table has a definition but no new-criterion row, so the call fails with 1; 0 means
    // success.
    CQueryCriteria noWindow;
    noWindow.AddFieldDef("DIM", kWholeNumberField, "");
    EXPECT_EQ(noWindow.AddField(0, 1, 5, true), 1);

    // Ids 0 to 5 exist, so 6 is the first unknown one. A refused call must leave the table without
    // a new criterion.
    EXPECT_EQ(q.AddField(6, 1, 5, true), 1);
    EXPECT_EQ(q.AddField(-1, 1, 5, true), 1);
    EXPECT_EQ(q.GetNumFields(), 0);
    EXPECT_EQ(q.AddField(kDim, 4, 150, true), 0);
    EXPECT_EQ(q.GetNumFields(), 1);
    EXPECT_EQ(Shape(), "C1 *");
    EXPECT_EQ(q.GetFieldDefName(0), "DIM");
}

// What the list design sheet stores is read back exactly as it was given.
struct StoredCase {
    // One criterion as handed to AddField and the value expected back. The two differ for dates
    // alone: a bare "5" becomes "D5", and an empty text or an empty QVariant becomes "D0". Texts
    // that already have a unit letter, such as "S-2", are kept.
    Def def;
    short op;
    QVariant given;
    QVariant stored;
};

TEST_F(QueryCriteriaTest, StoredValuesOfEveryFieldType) {
    const StoredCase cases[] = {
        {kBarnName, 1, QString("Daisy"), QString("Daisy")},
        {kBarnName, 2, QString(""), QString("")},
        {kDim, 3, 150, 150},
        {kMilk, 6, 75.25, 75.25},
        {kBreed, 1, 2, 2},
        {kDueDate, 5, QString("D-7"), QString("D-7")},
        {kDueDate, 4, QString("M1"), QString("M1")},
        {kDueDate, 1, QString("5"), QString("D5")},
        {kDueDate, 1, QString("-21"), QString("D-21")},
        {kDueDate, 1, QString(""), QString("D0")},
        {kDueDate, 1, QVariant(), QString("D0")},
        {kDueDate, 3, QString("W2"), QString("W2")},
        {kDueDate, 3, QString("S-2"), QString("S-2")},
        {kDueDate, 7, QString("Y-1"), QString("Y-1")},
    };
    // A failed add would shift the index of each later criterion, so the test stops there instead
    // of comparing the wrong pairs.
    for (const StoredCase& c : cases)
        ASSERT_EQ(q.AddField(c.def, c.op, c.given, false), 0);
    ASSERT_EQ(q.GetNumFields(), static_cast<long>(std::size(cases)));
    for (long i = 0; i < q.GetNumFields(); ++i) {
        const StoredCase& c = cases[i];
        EXPECT_EQ(q.GetFieldDefID(i), c.def) << i;
        EXPECT_EQ(q.GetFieldOperator(i), c.op) << i;
        EXPECT_EQ(q.GetFieldValue(i), c.stored) << i;
        // QVariant compares numbers across types, so 150 as an int equals 150.0 as a double. The
        // type therefore needs its own check.
        EXPECT_EQ(q.GetFieldValue(i).typeId(), c.stored.typeId()) << i;
        EXPECT_FALSE(q.GetFieldShow(i)) << i;
    }
}

TEST_F(QueryCriteriaTest, ValueReadBackIsACopy) {
    q.AddField(kBarnName, 1, QString("Daisy"), true);
    QVariant copy = q.GetFieldValue(0);
    // Assigning to the returned value must leave the criterion untouched.
    copy = QString("Changed");
    EXPECT_EQ(q.GetFieldValue(0), QVariant(QString("Daisy")));
}

TEST_F(QueryCriteriaTest, ChoicesSplitAtBars) {
    // A bar at the start or two in a row give an empty choice, but a bar at the very end does not.
    // An empty text gives no choices at all, not one empty choice.
    struct {
        const char* text;
        std::vector<std::string> choices;
    } cases[] = {
        {"Saanen|Alpine|Toggenburg", {"Saanen", "Alpine", "Toggenburg"}},
        {"Saanen||Alpine", {"Saanen", "", "Alpine"}},
        {"Saanen|Alpine|", {"Saanen", "Alpine"}},
        {"|Alpine", {"", "Alpine"}},
        {"Alone", {"Alone"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // The returned id is also the position in FieldDefs(). The name is used again in each
        // round; duplicates are accepted and appended.
        const long id = q.AddFieldDef("Breed", kChoiceField, c.text);
        EXPECT_EQ(q.FieldDefs()[id].m_choices, c.choices) << c.text;
        EXPECT_EQ(q.FieldDefs()[id].m_units, "") << c.text;
    }
    // For the other field types the same argument is the unit text and is not split, even with a
    // bar in it.
    const long units = q.AddFieldDef("Weight", kDecimalField, "kg|lbs");
    EXPECT_EQ(q.FieldDefs()[units].m_units, "kg|lbs");
    EXPECT_TRUE(q.FieldDefs()[units].m_choices.empty());
}

TEST_F(QueryCriteriaTest, InsertFieldDefAppendsBeyondTheEndAndRenumbersInside) {
    // Six definitions exist, so position 6 is just the end; the 99 after it is cut back to the end
    // as well and answers 7.
    EXPECT_EQ(q.InsertFieldDef("Sire", 6, kTextField, ""), 6);
    EXPECT_EQ(q.InsertFieldDef("Dam", 99, kTextField, ""), 7);
    q.AddField(kMilk, 1, 50.0, true);
    q.AddField(kBarnName, 1, QString("Daisy"), true);
    // Inserting at 1 moves the definitions from DIM on up by one. The Milk criterion must follow
    // from id 2 to 3, while Barn Name, before the insertion, keeps 0.
    EXPECT_EQ(q.InsertFieldDef("Age", 1, kWholeNumberField, "months"), 1);
    // The criteria still name their own fields.
    EXPECT_EQ(q.GetFieldDefName(0), "Milk");
    EXPECT_EQ(q.GetFieldDefID(0), kMilk + 1);
    EXPECT_EQ(q.GetFieldDefName(1), "Barn Name");
    EXPECT_EQ(q.GetFieldDefID(1), kBarnName);
    EXPECT_EQ(q.FieldDefs()[1].m_units, "months");
}

TEST_F(QueryCriteriaTest, OrGroups) {
    for (int i = 0; i < 4; ++i)
        q.AddField(kDim, 1, i, true);
    // The first criterion has nothing before it to be separated from: the call succeeds but adds
    // no row.
    EXPECT_EQ(q.SetFieldBeginOR(0, true), 0);
    EXPECT_EQ(Shape(), "C1 C1 C1 C1 *");
    EXPECT_FALSE(q.GetFieldBeginOR(0));
    EXPECT_EQ(q.SetFieldBeginOR(2, true), 0);
    // Setting it a second time must not add a second separator.
    EXPECT_EQ(q.SetFieldBeginOR(2, true), 0);
    EXPECT_EQ(Shape(), "C1 C1 OR C1 C1 *");
    EXPECT_TRUE(q.GetFieldBeginOR(2));
    EXPECT_FALSE(q.GetFieldBeginOR(3));
    // OR rows are not criteria: indexes count past them.
    EXPECT_EQ(q.GetNumFields(), 4);
    // Criterion 2 sits in table row 3, behind the OR row, yet answers with its own value.
    EXPECT_EQ(q.GetFieldValue(2), QVariant(2));
    EXPECT_EQ(q.GetFieldValue(3), QVariant(3));
    // Clearing a group start that is not there succeeds without a change, and the separator before
    // criterion 2 stays.
    EXPECT_EQ(q.SetFieldBeginOR(3, false), 0);
    EXPECT_EQ(Shape(), "C1 C1 OR C1 C1 *");
    EXPECT_EQ(q.SetFieldBeginOR(2, false), 0);
    EXPECT_EQ(Shape(), "C1 C1 C1 C1 *");
    // There are four criteria, so 5 names none and the call fails with 1.
    EXPECT_EQ(q.SetFieldBeginOR(5, true), 1);
    EXPECT_EQ(q.SetFieldBeginOR(-1, true), 1);
}

TEST_F(QueryCriteriaTest, DeletingTidiesSeparators) {
    // The only criterion between two OR rows: one OR row stays.
    q.AddField(kDim, 1, 0, true);
    q.AddField(kMilk, 1, 1.0, true);
    q.AddField(kLactation, 1, 2, true);
    q.SetFieldBeginOR(1, true);
    q.SetFieldBeginOR(2, true);
    ASSERT_EQ(Shape(), "C1 OR C2 OR C5 *");
    // Taking out C2 would leave two OR rows next to each other, hence the merge into one.
    EXPECT_EQ(q.DeleteField(1), 0);
    EXPECT_EQ(Shape(), "C1 OR C5 *");
    // The last criterion after an OR row: the OR row goes too.
    EXPECT_EQ(q.DeleteField(1), 0);
    EXPECT_EQ(Shape(), "C1 *");
    // Not a criterion: nothing changes.
    EXPECT_EQ(q.DeleteField(1), 1);
    // Index 1 in the call before was the new-criterion row, since one criterion is left; it cannot
    // be deleted, and neither can a negative index.
    EXPECT_EQ(q.DeleteField(-1), 1);
    EXPECT_EQ(Shape(), "C1 *");
}

TEST_F(QueryCriteriaTest, DeletingTheFirstCriterionLeavesItsSeparatorFirst) {
    q.AddField(kDim, 1, 0, true);
    q.AddField(kMilk, 1, 1.0, true);
    q.AddField(kLactation, 1, 2, true);
    q.SetFieldBeginOR(1, true);
    // Unlike a separator before the new-criterion row, one that ends up at the top stays. The
    // first criterion then reports a group start, which SetFieldBeginOR can clear although it
    // would not add one there.
    q.DeleteField(0);
    EXPECT_EQ(Shape(), "OR C2 C5 *");
    EXPECT_TRUE(q.GetFieldBeginOR(0));
    EXPECT_EQ(q.SetFieldBeginOR(0, false), 0);
    EXPECT_EQ(Shape(), "C2 C5 *");
}

TEST_F(QueryCriteriaTest, DeletingKeepsTheSelectionOnTheTable) {
    q.AddField(kDim, 1, 0, true);
    q.AddField(kMilk, 1, 1.0, true);
    q.SetSelectedRow(1);
    q.SetActiveColumn(kValueColumn);
    // The deleted criterion was both selected and last. The selection moves up to the criterion
    // before it, not down to the new-criterion row, and the active column is given up because it
    // belonged to the deleted row.
    q.DeleteField(1);
    EXPECT_EQ(q.SelectedRow(), 0);
    EXPECT_EQ(q.ActiveColumn(), kNoColumn);
    q.DeleteField(0);
    // With no criteria left, nothing is selected, although the new-criterion row is still there.
    EXPECT_EQ(q.SelectedRow(), -1);
    EXPECT_EQ(q.GetCurSel(), -1);
}

TEST_F(QueryCriteriaTest, MovingSwapsCriteriaButNotSeparators) {
    q.AddField(kDim, 1, 0, true);
    // Not shown, unlike the other two, so that the flag reveals whether the whole criterion moves
    // or just its field.
    q.AddField(kMilk, 1, 1.0, false);
    q.AddField(kLactation, 1, 2, true);
    q.SetFieldBeginOR(1, true);
    // The first cannot go up and the last cannot go down; indexes that name no criterion fail in
    // the same way. The table must be unchanged after all four calls.
    EXPECT_EQ(q.MoveFieldUp(0), 1);
    EXPECT_EQ(q.MoveFieldDown(2), 1);
    EXPECT_EQ(q.MoveFieldUp(3), 1);
    EXPECT_EQ(q.MoveFieldDown(-1), 1);
    EXPECT_EQ(Shape(), "C1 OR C2 C5 *");
    // The criteria on both sides of the OR row trade places while the row stays put. A group start
    // thus belongs to the position, and the show flag to the criterion.
    EXPECT_EQ(q.MoveFieldUp(1), 0);
    EXPECT_EQ(Shape(), "C2 OR C1 C5 *");
    EXPECT_FALSE(q.GetFieldShow(0));
    EXPECT_TRUE(q.GetFieldBeginOR(1));
    EXPECT_EQ(q.MoveFieldDown(1), 0);
    EXPECT_EQ(Shape(), "C2 OR C5 C1 *");
}

TEST_F(QueryCriteriaTest, InsertFieldTakesOverTheGroupStart) {
    q.AddField(kDim, 1, 0, true);
    q.AddField(kMilk, 1, 1.0, true);
    q.SetFieldBeginOR(1, true);
    // Inserting before a criterion that starts a group puts the new one behind the OR row, so the
    // new one starts the group and the old one follows it. The operator -1 is stored as given.
    EXPECT_EQ(q.InsertField(1, kBarnName, -1, QString(), true), 0);
    EXPECT_EQ(Shape(), "C1 OR C0 C2 *");
    EXPECT_TRUE(q.GetFieldBeginOR(1));
    EXPECT_FALSE(q.GetFieldBeginOR(2));
    EXPECT_EQ(q.GetFieldOperator(1), -1);
    // At the new-criterion row it appends.
    EXPECT_EQ(q.InsertField(3, kDueDate, 1, QString(""), true), 0);
    EXPECT_EQ(Shape(), "C1 OR C0 C2 C3 *");
    EXPECT_EQ(q.GetFieldValue(3), QVariant(QString("D0")));
    // Four criteria now exist, so 4 would be the new-criterion row and 5 is beyond it. The next
    // call fails for its unknown field id.
    EXPECT_EQ(q.InsertField(5, kDim, 1, 0, true), 1);
    EXPECT_EQ(q.InsertField(0, 17, 1, 0, true), 1);
}

TEST_F(QueryCriteriaTest, SetFieldReplacesOneCriterion) {
    q.AddField(kDim, 1, 0, true);
    q.AddField(kMilk, 1, 1.0, true);
    q.SetFieldBeginOR(1, true);
    // The separator before the criterion survives the replacement, and the bare "-7" gets its unit
    // letter just as in AddField.
    EXPECT_EQ(q.SetField(1, kDueDate, 3, QString("-7"), false), 0);
    EXPECT_EQ(Shape(), "C1 OR C3 *");
    EXPECT_EQ(q.GetFieldValue(1), QVariant(QString("D-7")));
    EXPECT_FALSE(q.GetFieldShow(1));
    // An unknown field throws here, where AddField and InsertField return 1. The criterion must
    // keep its old field afterwards.
    EXPECT_THROW(q.SetField(0, 6, 1, 0, true), platform::DispatchException);
    EXPECT_EQ(q.GetFieldDefID(0), kDim);
    EXPECT_EQ(q.SetField(3, kDim, 1, 0, true), 1);
    // The new-criterion row is not a criterion: the table keeps one.
    EXPECT_EQ(q.SetField(2, kDim, 1, 0, true), 1);
    EXPECT_EQ(Shape(), "C1 OR C3 *");
}

TEST_F(QueryCriteriaTest, ValueTextsAsShown) {
    // Decimals are shown with one place, and a unit is added where the field has one. A choice
    // index outside the list shows nothing, and operator 0 hides the value whatever it is. A count
    // of 1 takes the singular, 0 the plural and the past form, except for "D0", which is "Today".
    struct {
        Def def;
        short op;
        QVariant value;
        const char* shown;
    } cases[] = {
        {kMilk, 1, 12.34, "12.3 lbs"},
        {kMilk, 1, 12.35, "12.3 lbs"}, // the double just below 12.35
        {kDim, 3, 25, "25 days"},
        {kLactation, 1, 3, "3"},
        {kBarnName, 1, QString("Daisy"), "Daisy"},
        {kBarnName, 1, QString(""), ""},
        {kBreed, 1, 1, "Jersey"},
        {kBreed, 1, 3, ""},
        {kBreed, 1, -1, ""},
        {kDueDate, 1, QString("D-1"), "1 day ago"},
        {kDueDate, 1, QString("W2"), "2 weeks from now"},
        {kDueDate, 1, QString("D0"), "Today"},
        {kDueDate, 1, QString("M0"), "0 months ago"},
        {kDueDate, 1, QString("Q-1"), "1 quarter ago"},
        {kDueDate, 1, QString("Y5"), "5 years from now"},
        {kDim, 0, 25, ""},
        {kDueDate, 0, QString("D-1"), ""},
    };
    for (const auto& c : cases)
        q.AddField(c.def, c.op, c.value, true);
    // No OR rows were added, so the row position equals the index of the case.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        EXPECT_EQ(q.ValueText(i, true), cases[i].shown) << i;
    // The second argument decides whether the unit is appended.
    EXPECT_EQ(q.ValueText(0, false), "12.3");
}

TEST_F(QueryCriteriaTest, OperatorsOfferedPerType) {
    using V = std::vector<short>;
    // The lists give the order in which operators are offered, so 8, "is defined", comes before 7,
    // "is undefined". Text offers neither of these two, and an unknown type offers just 0,
    // "(none)".
    EXPECT_EQ(CQueryCriteria::OperatorsFor(kWholeNumberField), (V{0, 1, 2, 3, 4, 5, 6, 8, 7}));
    EXPECT_EQ(CQueryCriteria::OperatorsFor(kDecimalField), (V{0, 1, 2, 3, 4, 5, 6, 8, 7}));
    EXPECT_EQ(CQueryCriteria::OperatorsFor(kDateField), (V{0, 1, 2, 3, 4, 5, 6, 8, 7}));
    EXPECT_EQ(CQueryCriteria::OperatorsFor(kTextField), (V{0, 1, 2}));
    EXPECT_EQ(CQueryCriteria::OperatorsFor(kChoiceField), (V{0, 1, 2, 8, 7}));
    EXPECT_EQ(CQueryCriteria::OperatorsFor(9), (V{0}));
    EXPECT_EQ(CQueryCriteria::OperatorsFor(-1), (V{0}));
}

TEST_F(QueryCriteriaTest, OperatorWordsInEnglish) {
    // The position in each array is the operator's number. Dates have their own words for 1 to 6
    // and share 0, 7 and 8 with the numbers.
    const char* numbers[] = {"(none)",       "equals",   "not equals",   "less than", "more than",
                             "no more than", "at least", "is undefined", "is defined"};
    const char* dates[] = {"(none)",       "on",          "not on",       "before",    "after",
                           "on or before", "on or after", "is undefined", "is defined"};
    for (short op = 0; op <= 8; ++op) {
        EXPECT_EQ(q.OperatorWord(op, kWholeNumberField), numbers[op]);
        EXPECT_EQ(q.OperatorWord(op, kDateField), dates[op]);
    }
    // Operators outside 0 to 8 give a question mark instead of reading past the words.
    EXPECT_EQ(q.OperatorWord(-1, kDateField), "?");
    EXPECT_EQ(q.OperatorWord(9, kTextField), "?");
}

// Changing a criterion's field keeps what still makes sense of its relationship and value.
TEST_F(QueryCriteriaTest, ChangingTheFieldCarriesOperatorAndValue) {
    // The operator stays if the new type offers it. Otherwise it falls to 0 and the value is
    // emptied: "less than" does not exist for text, so 12 becomes "". Choices are matched by text
    // without regard to case: "jersey" finds index 1, "Angus" finds none and gives -1. A date
    // passes on its count without direction, so "D-3" becomes 3, while a number gives a date
    // nothing.
    struct {
        Def from;
        short op;
        QVariant value;
        Def to;
        short opAfter;
        QVariant valueAfter;
    } cases[] = {
        {kDim, 1, 12, kBarnName, 1, QString("12")},
        {kDim, 1, 12, kBreed, 1, 2},
        {kDim, 1, 12, kDueDate, 1, QString("")},
        {kDim, 3, 12, kBarnName, 0, QString("")},
        {kDim, 3, 12, kMilk, 3, 12.0},
        {kMilk, 4, 12.36, kDim, 4, 12},
        {kBarnName, 1, QString("jersey"), kBreed, 1, 1},
        {kBarnName, 1, QString("Angus"), kBreed, 1, -1},
        {kBreed, 2, 0, kBarnName, 2, QString("Holstein")},
        {kDueDate, 3, QString("D-3"), kDim, 3, 3},
        {kDim, 7, 12, kBreed, 7, 2}, // the value text is carried even where it is not shown
        {kDim, 5, 12, kBreed, 0, -1},
    };
    int i = 0;
    for (const auto& c : cases) {
        // Each criterion goes in above the new-criterion row, at position i, so i serves as index
        // and as row position alike.
        q.AddField(c.from, c.op, c.value, true);
        EXPECT_TRUE(q.ChooseField(i, c.to)) << i;
        EXPECT_EQ(q.GetFieldDefID(i), c.to) << i;
        EXPECT_EQ(q.GetFieldOperator(i), c.opAfter) << i;
        EXPECT_EQ(q.GetFieldValue(i), c.valueAfter) << i;
        EXPECT_EQ(q.GetFieldValue(i).typeId(), c.valueAfter.typeId()) << i;
        ++i;
    }
    EXPECT_EQ(q.GetNumFields(), i); // no new-criterion row was added for criteria
}

TEST_F(QueryCriteriaTest, GivingTheNewRowAFieldMakesACriterion) {
    q.AddField(kDim, 1, 12, true);
    // Row 1 is the new-criterion row. It turns into a criterion with operator 0 and a zero of the
    // field's type, and a fresh row appears below it.
    EXPECT_TRUE(q.ChooseField(1, kMilk));
    EXPECT_EQ(Shape(), "C1 C2 *");
    EXPECT_EQ(q.GetFieldOperator(1), 0);
    EXPECT_TRUE(q.GetFieldShow(1));
    EXPECT_EQ(q.GetFieldValue(1), QVariant(0.0));
    // A field used above is not shown twice.
    EXPECT_TRUE(q.ChooseField(2, kDim));
    // DIM already stands in row 0, so the new criterion starts out not shown.
    EXPECT_FALSE(q.GetFieldShow(2));
    EXPECT_EQ(Shape(), "C1 C2 C1 *");
}

TEST_F(QueryCriteriaTest, ChoosingTheSameFieldAgainKeepsTheValue) {
    q.AddField(kDueDate, 4, QString("W-2"), true);
    // False means that nothing changed. Operator and value are kept, where a real change would
    // have emptied the date.
    EXPECT_FALSE(q.ChooseField(0, kDueDate));
    EXPECT_EQ(q.GetFieldValue(0), QVariant(QString("W-2")));
    EXPECT_EQ(q.GetFieldOperator(0), 4);
}

TEST_F(QueryCriteriaTest, DateEditsWriteTheStoredForm) {
    q.AddField(kDueDate, 4, QString("D-3"), true);
    // The second argument counts the units from 0: 1 stands for weeks, 2 for months and 4 for
    // years. Count and direction are kept.
    q.ChooseUnit(0, 1);
    EXPECT_EQ(q.GetFieldValue(0), QVariant(QString("W-3")));
    // Direction 1 is from now and 0 is ago; in the stored text only the minus sign shows it.
    q.ChooseDirection(0, 1);
    EXPECT_EQ(q.GetFieldValue(0), QVariant(QString("W3")));
    q.StepCount(0, 1);
    EXPECT_EQ(q.GetFieldValue(0), QVariant(QString("W4")));
    // 4 - 5 stops at 0; stepping down does not cross over into the past.
    q.StepCount(0, -5);
    EXPECT_EQ(q.GetFieldValue(0), QVariant(QString("W0")));
    // A count of 0 always reads as past.
    q.ChooseDirection(0, 1);
    EXPECT_TRUE(CRelativeDate::Parse("W0").m_past);
    q.ChooseUnit(0, 4);
    EXPECT_EQ(q.GetFieldValue(0), QVariant(QString("Y0")));
    // Counting up from 0 goes into the past, since the 0 lost the direction chosen before it.
    q.StepCount(0, 2);
    EXPECT_EQ(q.GetFieldValue(0), QVariant(QString("Y-2")));
    q.ChooseDirection(0, 0);
    EXPECT_EQ(q.GetFieldValue(0), QVariant(QString("Y-2")));
    // From the alternative letters and from a bare number.
    q.SetField(0, kDueDate, 4, QString("S5"), true);
    // "S" is read as weeks but written back as "W", so the first edit also changes the letter.
    q.StepCount(0, 1);
    EXPECT_EQ(q.GetFieldValue(0), QVariant(QString("W6")));
    q.SetField(0, kDueDate, 4, QString(""), true); // stored as "D0"
    q.ChooseUnit(0, 2);
    EXPECT_EQ(q.GetFieldValue(0), QVariant(QString("M0")));
}

// Typed numbers are read with the interface language's marks; what is no number leaves the value
// empty and is kept as typed, for the host to refuse.
TEST_F(QueryCriteriaTest, NumberEditsReadTheLanguagesMarks) {
    // 400 digits are beyond the range of a double, about 1.8e308, so this cannot be read as a
    // number.
    const std::string longNumber(400, '9');
    // With a decimal point, commas must set off groups of three: "1,500" is 1500 but "3,5" is
    // refused. With a decimal comma, a single point followed by three digits could mean either, so
    // "12.500" and "1.500" are refused. "12.5" has too few digits for a group, and "1.500.000" has
    // too many points for a decimal mark, so both can be read.
    struct {
        platform::NumberMarks marks;
        Def def;
        std::string typed;
        QVariant value; // empty: no number
    } cases[] = {
        {platform::kPointDecimal, kDim, "-15", -15},
        {platform::kPointDecimal, kDim, "1,500", 1500},
        {platform::kPointDecimal, kDim, "-", {}},
        {platform::kPointDecimal, kDim, "", {}},
        {platform::kPointDecimal, kDim, "18O", {}},
        {platform::kPointDecimal, kDim, "x55", {}},
        {platform::kPointDecimal, kDim, "2.5", {}},
        {platform::kPointDecimal, kDim, "3000000000", {}}, // beyond the criterion's 32 bits
        {platform::kPointDecimal, kMilk, "3.75", 3.75},
        {platform::kPointDecimal, kMilk, "1,000.5", 1000.5},
        {platform::kPointDecimal, kMilk, ".", {}},
        {platform::kPointDecimal, kMilk, "3,5", {}},
        {platform::kPointDecimal, kMilk, "1e5", {}},
        {platform::kPointDecimal, kMilk, longNumber, {}},
        {platform::kPointDecimal, kMilk, "1234567890123456", {}}, // more digits than a double holds
        {platform::kCommaDecimal, kMilk, "3,5", 3.5},
        {platform::kCommaDecimal, kMilk, "12.5", 12.5}, // the number pad's point
        {platform::kCommaDecimal, kMilk, "1.500,25", 1500.25},
        {platform::kCommaDecimal, kMilk, "12.500", {}}, // a thousand or twelve and a half
        {platform::kCommaDecimal, kMilk, "abc", {}},
        {platform::kCommaDecimal, kDim, "1.500.000", 1500000},
        {platform::kCommaDecimal, kDim, "1.500", {}},
        {platform::kCommaDecimal, kDim, "-", {}},
    };
    int row = 0;
    for (const auto& c : cases) {
        platform::SetInterfaceNumberMarks(c.marks);
        // The starting value 7 appears in no case, so a number that was refused but left the old
        // value in place would be noticed.
        q.AddField(c.def, 1, c.def == kDim ? QVariant(7) : QVariant(7.0), true);
        if (c.def == kDim)
            q.SetWholeNumber(row, c.typed);
        else
            q.SetDecimalNumber(row, c.typed);
        // An empty QVariant stands for a refused number. The typed text is then kept, and after a
        // successful reading it is empty.
        EXPECT_EQ(q.GetFieldValue(row), c.value) << c.typed;
        EXPECT_EQ(q.GetFieldValue(row).typeId(), c.value.typeId()) << c.typed;
        EXPECT_EQ(q.GetFieldTypedText(row).toStdString(), c.value.isValid() ? "" : c.typed) << c.typed;
        // The table goes on showing what was typed.
        if (!c.value.isValid()) {
            EXPECT_EQ(q.ValueText(row, false), c.typed);
        }
        ++row;
    }
    // The marks outlive this test, so they are put back before the remaining checks and the tests
    // that follow.
    platform::SetInterfaceNumberMarks(platform::kPointDecimal);
    // A number read afterwards, or one the host sets, forgets the typed text.
    q.SetWholeNumber(2, "12");
    EXPECT_EQ(q.GetFieldValue(2), QVariant(12));
    EXPECT_EQ(q.GetFieldTypedText(2), QString());
    EXPECT_EQ(q.SetField(4, kDim, 1, 30, true), 0);
    EXPECT_EQ(q.GetFieldTypedText(4), QString());
    EXPECT_EQ(q.ValueText(4, true), "30 days");
}

// Numbers are shown with the language's decimal mark, the edit with every decimal, so what the edit
// shows reads back as the value the criterion holds.
TEST_F(QueryCriteriaTest, ShownNumbersReadBack) {
    // The very small value matters because its usual short form has an exponent, and typed
    // exponents are refused; the edit text has to spell out the decimals. 12.35 would come back
    // changed if the edit rounded as the table does.
    for (const double value : {12.34, 50.0, -0.5, 1500.25, 0.0000001, 12.35}) {
        q.AddField(kMilk, 4, value, true);
        // The criterion just added. There are no OR rows, so its index is also its row position.
        const int row = q.GetNumFields() - 1;
        for (const platform::NumberMarks marks : {platform::kPointDecimal, platform::kCommaDecimal}) {
            platform::SetInterfaceNumberMarks(marks);
            const std::string shown = q.EditText(row);
            EXPECT_EQ(platform::ParseTypedNumber(shown, marks), value) << shown;
            // Parsing the text directly and writing it back through the table must both give the
            // same double, bit for bit.
            q.SetDecimalNumber(row, shown);
            EXPECT_EQ(q.GetFieldValue(row), QVariant(value)) << shown;
        }
    }
    platform::SetInterfaceNumberMarks(platform::kCommaDecimal);
    // The table rounds to one place while the edit keeps both decimals of 12.34. A whole value
    // still gets one decimal, so 50 appears as "50,0".
    EXPECT_EQ(q.ValueText(0, true), "12,3 lbs");
    EXPECT_EQ(q.EditText(0), "12,34");
    EXPECT_EQ(q.EditText(1), "50,0");
    platform::SetInterfaceNumberMarks(platform::kPointDecimal);
    EXPECT_EQ(q.ValueText(0, true), "12.3 lbs");
    EXPECT_EQ(q.EditText(1), "50.0");
}

// A new field carries a number by its value, whatever the marks; text that was no number stays
// unread under the new field, or becomes the text of a text field.
TEST_F(QueryCriteriaTest, ChangingTheFieldCarriesTypedNumbers) {
    platform::SetInterfaceNumberMarks(platform::kCommaDecimal);
    q.AddField(kMilk, 4, 12.36, true);
    EXPECT_TRUE(q.ChooseField(0, kDim));
    EXPECT_EQ(q.GetFieldValue(0), QVariant(12));
    q.AddField(kMilk, 1, 12.26, true);
    EXPECT_TRUE(q.ChooseField(1, kBarnName));
    // A text field takes over the number as the table shows it: rounded to one place, with the
    // decimal comma.
    EXPECT_EQ(q.GetFieldValue(1), QVariant(QString("12,3")));
    q.AddField(kDim, 1, 5, true);
    // Ends in the letter O, so it is no number under any of the fields it passes through, and the
    // typed text has to survive two changes of field.
    q.SetWholeNumber(2, "18O");
    EXPECT_TRUE(q.ChooseField(2, kMilk));
    EXPECT_FALSE(q.GetFieldValue(2).isValid());
    EXPECT_EQ(q.GetFieldTypedText(2), QString("18O"));
    EXPECT_TRUE(q.ChooseField(2, kLactation));
    EXPECT_EQ(q.GetFieldTypedText(2), QString("18O"));
    // Refused for a whole number, but the typed text is kept and read again when the field changes
    // to Milk.
    q.SetWholeNumber(2, "2,5");
    EXPECT_TRUE(q.ChooseField(2, kMilk)); // no whole number, but a decimal one
    EXPECT_EQ(q.GetFieldValue(2), QVariant(2.5));
    q.SetDecimalNumber(2, "-");
    EXPECT_TRUE(q.ChooseField(2, kBarnName));
    // For a text field any typed text is a proper value, so it moves from the typed text into the
    // value.
    EXPECT_EQ(q.GetFieldValue(2), QVariant(QString("-")));
    EXPECT_EQ(q.GetFieldTypedText(2), QString());
    platform::SetInterfaceNumberMarks(platform::kPointDecimal);
}

TEST_F(QueryCriteriaTest, SampleFields) {
    // A table of its own, because LoadTestFields brings its own definitions and the fixture's six
    // would get in the way. It has the new-criterion row before the samples are loaded.
    CQueryCriteria sample;
    sample.Words().SetLanguageID(CQueryWords::English);
    sample.CreateNewCriterionRow();
    sample.LoadTestFields();
    ASSERT_EQ(sample.GetNumFields(), 6);
    const char* names[] = {"Milk", "Fat", "Group", "Due Date", "Breed", "DIM"};
    const short ops[] = {0, 3, 2, 4, 1, 3};
    const QVariant values[] = {0, 2.3, QString("West Barn"), QString("D-7"), 1, 25};
    const bool shows[] = {true, true, false, false, true, true};
    // Criteria 3 and 4 each start a group. The rows are therefore three criteria, OR, Due Date,
    // OR, Breed and DIM, which puts Due Date in row 4 and Breed in row 6.
    const bool ors[] = {false, false, false, true, true, false};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sample.GetFieldDefName(i), names[i]);
        EXPECT_EQ(sample.GetFieldOperator(i), ops[i]);
        EXPECT_EQ(sample.GetFieldValue(i), values[i]);
        EXPECT_EQ(sample.GetFieldShow(i), shows[i]);
        EXPECT_EQ(sample.GetFieldBeginOR(i), ors[i]) << i;
    }
    // Row positions count the two OR rows.
    EXPECT_EQ(sample.ValueText(4, true), "7 days ago");
    EXPECT_EQ(sample.ValueText(6, true), "Alpine");
    // Row 1 lies before both separators, so here index and row position agree.
    EXPECT_EQ(sample.ValueText(1, true), "2.3 %");
}

// ---------------------------------------------------------------- words

TEST(QueryWords, EveryLanguageHasItsWords) {
    // The lookup keys are the English words. Language 3 has no entry of its own for two of them
    // and shows the English, and 7, which has no words, is English throughout.
    struct {
        long language;
        const char* field;
        const char* rship;
        const char* value;
        const char* show;
        const char* noMoreThan;
        const char* orText;
    } cases[] = {
        {1, "Field", "R'ship", "Value", "Show?", "no more than", "-- OR --"},
        {2, "Columna", "Relación", "Valor", "¿Ver?", "no máximo", "-- O --"},
        {3, "sütun", "ilişki", "değer", "Göster?", "no more than", "-- OR --"},
        {4, "Campo", "Critério", "Variáveis", "Exibir?", "mais do que", "-- OU --"},
        {7, "Field", "R'ship", "Value", "Show?", "no more than", "-- OR --"},
    };
    for (const auto& c : cases) {
        CQueryWords words;
        words.SetLanguageID(c.language);
        EXPECT_EQ(words.Lookup("Field"), c.field) << c.language;
        EXPECT_EQ(words.Lookup("R'ship"), c.rship) << c.language;
        EXPECT_EQ(words.Lookup("Value"), c.value) << c.language;
        EXPECT_EQ(words.Lookup("Show?"), c.show) << c.language;
        EXPECT_EQ(words.Lookup("no more than"), c.noMoreThan) << c.language;
        EXPECT_EQ(words.OrText(), c.orText) << c.language;
        // A text that is no key comes back unchanged, so callers can look up anything they want to
        // show.
        EXPECT_EQ(words.Lookup("not a key"), "not a key");
    }
}

TEST(QueryWords, HostTranslationsLastUntilTheLanguageChanges) {
    CQueryWords words;
    words.SetLanguageID(CQueryWords::English);
    // Added before the first lookup: the built-in word wins for its own keys.
    words.AddTranslation("Field", "Property");
    words.AddTranslation("Pen", "Corral");
    // "Field" is a built-in key, so the early host translation lost. "Pen" is not, so its
    // translation stands.
    EXPECT_EQ(words.Lookup("Field"), "Field");
    EXPECT_EQ(words.Lookup("Pen"), "Corral");
    // After a lookup the built-in words are in place, and a translation added now replaces them.
    words.AddTranslation("Field", "Property");
    EXPECT_EQ(words.Lookup("Field"), "Property");
    words.SetLanguageID(CQueryWords::Spanish);
    EXPECT_EQ(words.Lookup("Field"), "Columna");
    // Changing the language drops the host's words. "Pen" has none in Spanish and comes back as
    // the key itself.
    EXPECT_EQ(words.Lookup("Pen"), "Pen");
}

TEST(QueryWords, RelativeDatesInEveryLanguage) {
    // The cases cover singular and plural, both directions, and today, which has its own word.
    // "S3" reads as weeks here as well.
    struct {
        long language;
        const char* stored;
        const char* shown;
    } cases[] = {
        {2, "D-3", "Hace 3 días"},    {2, "M1", "1 mes desde ahora"},        {2, "D0", "Hoy"},
        {4, "W-1", "1 semana atrás"}, {4, "Y2", "2 anos a partir de agora"}, {3, "Q-2", "2 çeyrek önce"},
        {3, "D0", "bugün"},           {1, "S3", "3 weeks from now"},
    };
    for (const auto& c : cases) {
        // A new table for each case. The text depends on the language and the stored form, so no
        // fields or rows are needed.
        CQueryCriteria q;
        q.Words().SetLanguageID(c.language);
        EXPECT_EQ(q.RelativeDateText(c.stored), c.shown) << c.language << " " << c.stored;
    }
}

TEST(QueryWords, AMisformedTranslationFallsBackToTheKey) {
    // The count must come before the word. A wrong order or a surplus placeholder makes the
    // function format the second argument, the key, instead.
    EXPECT_EQ(FormatCountWords("%s %d", "%d %s ago", 3, "days"), "3 days ago");
    EXPECT_EQ(FormatCountWords("%d %s %s", "%d %s ago", 3, "days"), "3 days ago");
    EXPECT_EQ(FormatCountWords("vor %d %s", "%d %s ago", 3, "Tagen"), "vor 3 Tagen");
    // A doubled percent sign is a literal one and does not count as a placeholder.
    EXPECT_EQ(FormatCountWords("%d%% %s", "%d %s ago", 3, "x"), "3% x");
    CQueryCriteria q;
    q.Words().SetLanguageID(CQueryWords::English);
    // Loads the built-in words first; otherwise they would overwrite the translation added next,
    // and the misformed text would not be tried at all.
    q.Words().Lookup("Today");
    q.Words().AddTranslation("%d %s ago", "%n %s");
    // The host's text does not hold the expected number placeholder, so the English key is
    // formatted in its place.
    EXPECT_EQ(q.RelativeDateText("D-2"), "2 days ago");
}

} // namespace
