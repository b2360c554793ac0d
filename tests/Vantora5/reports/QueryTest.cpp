/*
 * Checks how lists of animals, built from conditions, are read from a herd file, saved back and
 * run over the herd. The plain tests try definitions and operands in memory. CheckLists builds a
 * small file from SQL, loads a list through LoadAll and then Load, and compares its conditions, or
 * the rows that Save leaves, with expected values. CheckListEvaluation opens two documents on one
 * generated herd, runs a list in the first and rebuilds the selection animal by animal in the
 * second. Expected positions, marks and animals follow from the SQL text and the definitions, so
 * they have to change together.
 */
#include "reports/Query.h"

#include "database/TranslationMap.h"
#include "database/VTRecordSet.h"
#include "model/Animal.h"
#include "model/DerivedAnimalProperty.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::DateTime;

namespace {

class CheckLists : public ::testing::Test {
protected:
    void SetUp() override { Open(""); }
    // SetUp calls this with no SQL, and a test that needs rows calls it again. The old document
    // goes first because the new file takes the same name in the same folder. Pointers taken from
    // the earlier document are dangling after the call.
    void Open(std::string_view sql) {
        doc.reset();
        path = vttest::MakeHerdFile(folder, "herd.hrdx", sql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        auto& defs = doc->queryFieldDefs;
        // Clearing first leaves the seven definitions below as the ones a stored FieldName can
        // match. The sixth argument holds the choices, separated by bars, for a choice property
        // and the unit for another kind.
        defs.DeleteAll();
        defs.Add(std::make_unique<CQueryFieldDef>("Barn Name", "Barn Name", "Barn", 0, kPropText, "", 0));
        defs.Add(std::make_unique<CQueryFieldDef>("Number", "Number", "Nbr", 1, kPropWhole, "", 0));
        defs.Add(std::make_unique<CQueryFieldDef>("Gender", "Gender", "Sex", 2, kPropChoice, "M|F|H", 0));
        defs.Add(std::make_unique<CQueryFieldDef>("Lactation", "Lactation", "Lact", 3, kPropWhole, "", 1));
        defs.Add(std::make_unique<CQueryFieldDef>("Fresh Date", "Fresh Date", "Fresh", 4, kPropDate, "", 1));
        defs.Add(std::make_unique<CQueryFieldDef>("Weight", "Weight", "Wt", 5, kPropDecimal, "lbs", 1));
        defs.Add(std::make_unique<CQueryFieldDef>("Nickname", "Nickname", "Nick", 6, kPropText, "", 0));
    }
    // Runs the statement and keeps four columns of each row as text, in the order the statement
    // returns them. The statement must select all four, and needs an ORDER BY when more than one
    // row is compared.
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        CVTRecordSet rs(doc->GetDatabase());
        rs.Open(sql);
        for (; !rs.IsEOF(); rs.MoveNext())
            rows.push_back({rs.GetTextValue("SeqNbr"), rs.GetTextValue("FieldName"), rs.GetTextValue("Value"),
                            rs.GetTextValue("IncludeInHotSynch")});
        return rows;
    }
    // LoadAll fills the document's object list with lists that have no conditions yet, then Load
    // reads those of the wanted one. EXPECT is used because a failing ASSERT returns without a
    // value, which a function returning a pointer cannot do; the test on list keeps Load from
    // being called on null.
    CQuery* LoadedList(int id) {
        CQuery::LoadAll(doc.get(), doc->GetObjectList());
        auto* list = doc->GetObjectList().FindByID<CQuery>(id);
        EXPECT_NE(list, nullptr);
        EXPECT_TRUE(list && list->Load());
        return list;
    }
    // Members are destroyed in reverse order, so the document goes before the folder that holds
    // its file.
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

// The conditions are inserted out of order (9 before 3) and with gaps, so a load that trusted the
// order of insertion would fail. Retired Property has no definition in the fixture. The Weight row
// carries an operand, 12, with an operator that takes none, and the save test expects it to come
// back empty.
const char* kListRows = R"sql(
    INSERT INTO Query (QueryID, Description, AutoRefresh, IncludeInHotSynch, AbbreviatedQueryName, AdditionalData,
                       AdditionalDataMonths, SummaryData, RFIDNote, DefaultEventTypeID)
        VALUES (1000001, 'Fresh cows', NULL, 1, NULL, NULL, NULL, 6, 'fr', NULL);
    INSERT INTO Query (QueryID, Description) VALUES (1000002, 'Another list with a long name');
    INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch, SortCode)
        VALUES (1000001, 9, 'Fresh Date', 6, 'D-30', 1, 0, 0, NULL),
               (1000001, 3, 'Lactation', 4, '1', 0, 0, 0, 1),
               (1000001, 7, 'Retired Property', 1, 'x', 1, 0, 0, 0),
               (1000001, 8, 'Barn Name', 9, 'Da', 1, 1, 0, -1),
               (1000001, 10, 'Weight', 8, '12', 1, 0, 0, 0),
               (1000001, 11, 'Gender', 1, 'F', 1, 0, 0, 0);
)sql";

} // namespace

TEST(QueryFieldDef, ChoicesAndUnits) {
    CQueryFieldDef abc("Breed", "Breed", "Brd", 0, kPropChoice, "A|B|C", 0);
    EXPECT_EQ(abc.Choices, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(abc.GetUnits(), "");
    // A bar at the end yields one more choice with empty text. Choices are addressed by position,
    // so the empty one still takes index 1.
    CQueryFieldDef trailing("Breed", "Breed", "Brd", 0, kPropChoice, "A|", 0);
    EXPECT_EQ(trailing.Choices, (std::vector<std::string>{"A", ""}));
    CQueryFieldDef weight("Weight", "Weight", "Wt", 0, kPropDecimal, "lbs", 1);
    EXPECT_EQ(weight.GetUnits(), "lbs");
    EXPECT_TRUE(weight.Choices.empty());

    CQueryFieldDefList list;
    list.Add(std::make_unique<CQueryFieldDef>("Barn Name", "Nombre", "B", 0, kPropText, "", 0));
    list.Add(std::make_unique<CQueryFieldDef>("barn name", "Other", "B", 1, kPropText, "", 0));
    // Both definitions match when case is ignored, and the one added first is returned: Order 0,
    // not 1.
    EXPECT_EQ(list.FindByName("BARN NAME")->Order, 0);
    EXPECT_EQ(list.FindByDisplayName("nombre")->Order, 0);
    EXPECT_EQ(list.FindByName("Tag"), nullptr);
    list.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0);
}

// A text is read as an optional unit letter, an optional minus for the past and a count. S, C and
// A are accepted for W, Q and Y but stored under the latter, so "S2" becomes "W2". A missing
// letter means days, as in "12", stored as "D12". Empty text and unknown letters, lower case
// included, fall back to "D0".
TEST(QueryFieldOperands, RelativeDateTexts) {
    CQueryFieldDef def("Fresh Date", "Fresh Date", "F", 0, kPropDate, "", 1);
    struct Case {
        const char* text;
        int count;
        char unit;
        // A count of zero is reported as before, with or without a minus, so "D0" and "D-0" have
        // the same stored form.
        bool before;
        const char* saved;
    } cases[] = {
        {"D-30", 30, 'D', true, "D-30"}, {"D0", 0, 'D', true, "D0"},   {"D-0", 0, 'D', true, "D0"},
        {"", 0, 'D', true, "D0"},        {"W2", 2, 'W', false, "W2"},  {"S2", 2, 'W', false, "W2"},
        {"C1", 1, 'Q', false, "Q1"},     {"A-1", 1, 'Y', true, "Y-1"}, {"M3", 3, 'M', false, "M3"},
        {"12", 12, 'D', false, "D12"},   {"-7", 7, 'D', true, "D-7"},  {"x5", 0, 'D', true, "D0"},
        {"d5", 0, 'D', true, "D0"},      {"Q", 0, 'Q', true, "Q0"},
    };
    for (const auto& c : cases) {
        // A new field for each case keeps the unit or count of the previous text from hiding a
        // value that was not set.
        CDateQueryField field(&def);
        field.OperatorCode = kOpEqual;
        field.SetValueText(c.text);
        EXPECT_EQ(field.GetCount(), c.count) << c.text;
        EXPECT_EQ(field.GetUnit(), c.unit) << c.text;
        EXPECT_EQ(field.IsBefore(), c.before) << c.text;
        EXPECT_EQ(field.GetStoredValue(), c.saved) << c.text;
    }
}

TEST(QueryFieldOperands, StoredForms) {
    CQueryFieldDef decimal("Weight", "Weight", "W", 0, kPropDecimal, "", 1);
    CQueryFieldDef whole("Lactation", "Lactation", "L", 0, kPropWhole, "", 1);
    CQueryFieldDef choice("Gender", "Gender", "G", 0, kPropChoice, "M|F", 0);
    CFloatQueryField weight(&decimal);
    weight.OperatorCode = kOpEqual;
    // Decimals are stored with two places: 12.346 is rounded to "12.35" and 7 is padded to "7.00".
    weight.Value = 12.346;
    EXPECT_EQ(weight.GetStoredValue(), "12.35");
    weight.Value = 7;
    EXPECT_EQ(weight.GetStoredValue(), "7.00");
    // Reading takes the number at the start and drops what follows, so "3.5kg" gives 3.5. Text
    // without a number gives 0 and is not treated as an error.
    weight.SetStoredValue("3.5kg");
    EXPECT_DOUBLE_EQ(weight.Value, 3.5);
    weight.SetStoredValue("abc");
    EXPECT_DOUBLE_EQ(weight.Value, 0.0);
    // These three operators take no operand. The value is 0 here and would otherwise be stored as
    // "0.00", so the empty text shows that the operator decides.
    for (short op : {kOpAnything, kOpNoValue, kOpHasValue}) {
        weight.OperatorCode = op;
        EXPECT_EQ(weight.GetStoredValue(), "");
    }

    CIntQueryField lactation(&whole);
    lactation.OperatorCode = kOpMore;
    // The leading blank is skipped and reading stops at the x. Storing the value again writes the
    // plain "-12", not the text that was read.
    lactation.SetStoredValue(" -12x");
    EXPECT_EQ(lactation.Value, -12);
    EXPECT_EQ(lactation.GetStoredValue(), "-12");
    lactation.SetStoredValue("none");
    EXPECT_EQ(lactation.Value, 0);

    CEnumQueryField gender(&choice);
    gender.OperatorCode = kOpEqual;
    // The value of a choice condition is an index into the definition's choices, and -1 means that
    // none is chosen. Both -1 and an index past the end, such as 5 with two choices, are stored as
    // empty text.
    EXPECT_EQ(gender.Value, -1);
    EXPECT_EQ(gender.GetStoredValue(), "");
    // The text is matched without regard to case, but the definition's spelling is written back:
    // "f" gives index 1, which is stored as "F".
    gender.SetStoredValue("f");
    EXPECT_EQ(gender.Value, 1);
    EXPECT_EQ(gender.GetStoredValue(), "F");
    gender.Value = 5;
    EXPECT_EQ(gender.GetStoredValue(), "");
    gender.SetStoredValue("");
    EXPECT_EQ(gender.Value, -1);
}

TEST_F(CheckLists, LoadAllGivesNamesOnlyAndLoadReadsTheConditions) {
    Open(kListRows);
    CQuery::LoadAll(doc.get(), doc->GetObjectList());
    auto* list = doc->GetObjectList().FindByID<CQuery>(1000001);
    ASSERT_NE(list, nullptr);
    // The object is in the list with its name, but its conditions have not been read: the field
    // count stays 0 until Load.
    EXPECT_FALSE(list->IsLoaded());
    EXPECT_EQ(list->GetPropertyValue("list name", {}), "Fresh cows");
    EXPECT_EQ(list->GetPropertyValue("Other", {}), "");
    EXPECT_EQ(list->GetPropertyName(0), "List Name");
    EXPECT_EQ(list->GetPropertyType(0), kPropText);
    // Index 0 is the list name, the one property; an index past it gives kPropNone rather than
    // failing.
    EXPECT_EQ(list->GetPropertyType(1), kPropNone);
    EXPECT_EQ(list->GetFieldCount(), 0);

    ASSERT_TRUE(list->Load());
    // Columns that are NULL in the row get defaults: AutoRefresh is on, AdditionalData is 0,
    // AdditionalDataMonths is 30 and DefaultEventTypeID is -1. The abbreviated name falls back to
    // the description, which is short enough here. SummaryData and RFIDNote come from the row.
    EXPECT_EQ(list->AbbreviatedQueryName, "Fresh cows");
    EXPECT_TRUE(list->AutoRefresh);
    EXPECT_TRUE(list->IncludeInHotSynch);
    EXPECT_EQ(list->AdditionalData, 0);
    EXPECT_EQ(list->AdditionalDataMonths, 30);
    EXPECT_EQ(list->SummaryData, 6);
    EXPECT_EQ(list->DefaultEventTypeID, -1);
    EXPECT_EQ(list->RFIDNote, "fr");
    // Stored positions 3, 8, 9, 10, 11 (7 names no property) become 0..4 in their order.
    ASSERT_EQ(list->GetFieldCount(), 5);
    const char* names[] = {"Lactation", "Barn Name", "Fresh Date", "Weight", "Gender"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list->GetField(i)->GetFieldName(), names[i]);
        EXPECT_EQ(list->GetField(i)->SeqNbr, i);
    }
    // The class of a condition follows the type of its definition, so the casts check that choice
    // as well as the operand. The stored text '1' has become a number here.
    EXPECT_EQ(dynamic_cast<CIntQueryField*>(list->GetField(0))->Value, 1);
    EXPECT_EQ(list->GetField(0)->SortCode, 1);
    EXPECT_FALSE(list->GetField(0)->Show);
    EXPECT_EQ(dynamic_cast<CStringQueryField*>(list->GetField(1))->GetValue(), "Da");
    EXPECT_TRUE(list->GetField(1)->ORInd);
    EXPECT_EQ(list->GetField(1)->SortCode, -1);
    EXPECT_EQ(dynamic_cast<CDateQueryField*>(list->GetField(2))->GetValueText(), "D-30");
    // A NULL SortCode loads as 0, the same as a stored 0.
    EXPECT_EQ(list->GetField(2)->SortCode, 0);
    // 'F' is the second of M|F|H, hence index 1.
    EXPECT_EQ(dynamic_cast<CEnumQueryField*>(list->GetField(4))->Value, 1);
    // No row is marked for synchronisation: the first three shown conditions are.
    std::vector<bool> synch;
    // Lactation is hidden, so it is passed over without using up one of the three marks. They go
    // to positions 1, 2 and 3, and Gender, the fourth shown condition, gets none.
    for (int i = 0; i < 5; ++i)
        synch.push_back(list->GetField(i)->IncludeInHotSynch);
    EXPECT_EQ(synch, (std::vector<bool>{false, true, true, true, false}));

    // Load reads once; Unload forgets the conditions.
    doc->GetDatabase()->ExecuteSQL("DELETE FROM QueryField");
    // The rows are gone, yet Load succeeds and the five conditions remain, because a loaded list
    // is not read again. Clearing the property cache unloads the list, and the next Load then
    // finds no rows, which is a success with zero conditions.
    EXPECT_TRUE(list->Load());
    EXPECT_EQ(list->GetFieldCount(), 5);
    list->ClearPropertyCache();
    EXPECT_FALSE(list->IsLoaded());
    EXPECT_TRUE(list->Load());
    EXPECT_EQ(list->GetFieldCount(), 0);
}

TEST_F(CheckLists, SaveRenumbersAndKeepsConditionsWithoutProperty) {
    Open(kListRows);
    CQuery* list = LoadedList(1000001);
    // The row on Retired Property is not among the fields but is counted here, and Save has to
    // write it back.
    EXPECT_EQ(list->GetUnknownFieldCount(), 1);
    ASSERT_TRUE(list->Save());
    // The stored positions 3, 7, 8, 9, 10, 11 become 0 to 5, so the kept row returns to its place
    // between Lactation and Barn Name. The three marks given at load are now in the file, while
    // the kept row retains its own 0.
    EXPECT_EQ(Rows("SELECT * FROM QueryField WHERE QueryID = 1000001 ORDER BY SeqNbr"),
              (std::vector<std::vector<std::string>>{{"0", "Lactation", "1", "0"},
                                                     {"1", "Retired Property", "x", "0"},
                                                     {"2", "Barn Name", "Da", "1"},
                                                     {"3", "Fresh Date", "D-30", "1"},
                                                     {"4", "Weight", "", "1"},
                                                     {"5", "Gender", "F", "0"}}));
    CVTRecordSet rs(doc->GetDatabase());
    rs.Open("SELECT * FROM Query WHERE QueryID = 1000001");
    // The defaults filled in at load are read back from the Query row after the save.
    EXPECT_EQ(rs.GetTextValue("AbbreviatedQueryName"), "Fresh cows");
    EXPECT_EQ(rs.GetLongValue("AdditionalDataMonths"), 30);
    EXPECT_EQ(rs.GetLongValue("DefaultEventTypeID"), -1);
}

// The property of a stored condition can be missing for a while (its event type is being
// replaced): the list keeps the condition as stored through a design change and a save, and uses it
// again once the property is back.
TEST_F(CheckLists, ConditionOnAMissingPropertySurvivesLoadAndSave) {
    Open(R"sql(
        INSERT INTO Query (QueryID, Description) VALUES (1000001, 'Treated');
        INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch,
                                SortCode)
            VALUES (1000001, 0, 'Lactation', 6, '1', 1, 0, NULL, NULL),
                   (1000001, 1, 'Last Hoof Trim Date', 5, 'W-2', 0, 1, 1, -1),
                   (1000001, 2, 'Hoof Trim Count (Lactation)', 7, NULL, 1, 0, NULL, NULL);
    )sql");
    // quote() shows NULL as NULL and text in quotation marks, which is how the comparison tells a
    // column that was kept NULL from one turned into 0 or empty text.
    const std::string all = "SELECT SeqNbr, FieldName, OperatorCode, quote(Value), Show, ORInd, "
                            "quote(IncludeInHotSynch), quote(SortCode) FROM QueryField ORDER BY SeqNbr";
    // Reads the table anew at each call and joins the columns of a row with bars. The quoted
    // columns have no alias and are found by the text of their expression, so the names in the
    // loop must be spelled as in the statement.
    auto rows = [&] {
        std::vector<std::string> out;
        CVTRecordSet rs(doc->GetDatabase());
        for (rs.Open(all); !rs.IsEOF(); rs.MoveNext()) {
            std::string line;
            for (const char* c : {"SeqNbr", "FieldName", "OperatorCode", "quote(Value)", "Show", "ORInd",
                                  "quote(IncludeInHotSynch)", "quote(SortCode)"})
                line += rs.GetTextValue(c) + "|";
            out.push_back(line);
        }
        return out;
    };
    CQuery* list = LoadedList(1000001);
    ASSERT_EQ(list->GetFieldCount(), 1);
    EXPECT_EQ(list->GetUnknownFieldCount(), 2);
    // A marked row counts even while its property is missing: no condition is marked for it.
    EXPECT_FALSE(list->GetField(0)->IncludeInHotSynch);

    // The design sheet rebuilds the conditions; the kept rows follow them.
    list->RemoveAllFields();
    // A condition made here belongs to no list until AddField takes it over. The cast to a
    // reference throws if the definition gave another type, so the test cannot go on with the
    // wrong class.
    auto lactation = CreateQueryField(doc->queryFieldDefs.FindByName("Lactation"));
    lactation->OperatorCode = kOpAtLeast;
    dynamic_cast<CIntQueryField&>(*lactation).Value = 2;
    list->AddField(std::move(lactation));
    ASSERT_TRUE(list->Save());
    // RemoveAllFields dropped the old Lactation condition but not the two kept rows, which come
    // after the new one as 1 and 2. Their NULL sort code and mark stay NULL; the NULL operand of
    // the last row is written as empty text.
    EXPECT_EQ(rows(), (std::vector<std::string>{"0|Lactation|6|'2'|1|0|0|0|",
                                                "1|Last Hoof Trim Date|5|'W-2'|0|1|1|-1|",
                                                "2|Hoof Trim Count (Lactation)|7|''|1|0|NULL|NULL|"}));

    // The property is back: the condition is one of the list's again.
    doc->queryFieldDefs.Add(std::make_unique<CQueryFieldDef>("Last Hoof Trim Date", "Last Hoof Trim Date",
                                                             "H", 7, kPropDate, "", 1));
    // Without Unload the list would count as loaded and Load would not look at the definitions
    // again. Now one row finds its definition and the other is still kept aside.
    list->Unload();
    ASSERT_TRUE(list->Load());
    ASSERT_EQ(list->GetFieldCount(), 2);
    EXPECT_EQ(list->GetUnknownFieldCount(), 1);
    const auto* trim = dynamic_cast<CDateQueryField*>(list->GetField(1));
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->GetValueText(), "W-2");
    EXPECT_TRUE(trim->ORInd);
    EXPECT_EQ(trim->SortCode, -1);
}

// A list created in memory is saved without an abbreviated name. Its description of 25 characters
// is too long to stand in for it, where the 10 of "Fresh cows" are accepted.
TEST_F(CheckLists, AbbreviatedNameOfLongListsStaysEmpty) {
    auto list = std::make_unique<CQuery>(doc.get());
    list->SetID(1000005);
    list->Description = "A list name of 25 letters";
    ASSERT_EQ(list->Description.size(), 25u);
    auto condition = CreateQueryField(doc->queryFieldDefs.FindByName("Lactation"));
    condition->OperatorCode = kOpNoValue;
    // The operand 4 is set on purpose beside an operator that takes none, and the stored Value
    // must still be empty. The mark is 0 although the condition was just added, as marks by
    // default are given when a list is loaded.
    dynamic_cast<CIntQueryField&>(*condition).Value = 4;
    list->AddField(std::move(condition));
    ASSERT_TRUE(list->Save());
    CVTRecordSet rs(doc->GetDatabase());
    rs.Open("SELECT * FROM Query WHERE QueryID = 1000005");
    EXPECT_EQ(rs.GetTextValue("AbbreviatedQueryName"), "");
    EXPECT_EQ(Rows("SELECT * FROM QueryField WHERE QueryID = 1000005"),
              (std::vector<std::vector<std::string>>{{"0", "Lactation", "", "0"}}));
}

// A list without conditions loads successfully, and a stored abbreviated name is kept instead of
// being replaced by the description.
TEST_F(CheckLists, EmptyListLoads) {
    Open("INSERT INTO Query (QueryID, Description, AbbreviatedQueryName) VALUES (1000003, 'Empty', 'E');");
    CQuery* list = LoadedList(1000003);
    EXPECT_EQ(list->GetFieldCount(), 0);
    EXPECT_EQ(list->AbbreviatedQueryName, "E");
}

TEST_F(CheckLists, BarnNameAndNumberFollowTheHerdsChoice) {
    Open(kListRows);
    // The setting has to be in place before the list is loaded, because Load is where a stored
    // Barn Name condition turns into one on Number. Its class changes as well, so the operand "Da"
    // is read as a number.
    doc->settings.UseAnimalNumbers = true;
    CQuery* list = LoadedList(1000001);
    EXPECT_EQ(list->GetField(1)->GetFieldName(), "Number");
    // A text operand read as a whole number.
    EXPECT_EQ(dynamic_cast<CIntQueryField*>(list->GetField(1))->Value, 0);
    // Save writes the name now in use, so the file itself says Number. The second half of the test
    // then loads that row with the setting off and gets Barn Name again: the exchange works in
    // both directions.
    ASSERT_TRUE(list->Save());
    // Position 1 holds the kept condition on the retired property.
    EXPECT_EQ(Rows("SELECT * FROM QueryField WHERE SeqNbr = 2")[0][1], "Number");
    doc->settings.UseAnimalNumbers = false;
    list->Unload();
    ASSERT_TRUE(list->Load());
    EXPECT_EQ(list->GetField(1)->GetFieldName(), "Barn Name");
}

TEST_F(CheckLists, FemalesReadAsHInSpanish) {
    Open(kListRows);
    SetInterfaceLanguage(kSpanish);
    CQuery* list = LoadedList(1000001);
    // The language is not held by the document, so it is put back as soon as the list is read. An
    // ASSERT that fails further down would otherwise leave later tests running in Spanish.
    SetInterfaceLanguage(kEnglish);
    // The stored 'F' was taken as H, index 2 of M|F|H. The choice is made while reading and the
    // row is unchanged, so loading it again in English gives index 1.
    EXPECT_EQ(dynamic_cast<CEnumQueryField*>(list->GetField(4))->Value, 2);
    list->Unload();
    ASSERT_TRUE(list->Load());
    EXPECT_EQ(dynamic_cast<CEnumQueryField*>(list->GetField(4))->Value, 1);
}

TEST_F(CheckLists, MarkedSynchronisedConditionsKeepTheirMarks) {
    Open(R"sql(
        INSERT INTO Query (QueryID, Description) VALUES (1000001, 'L');
        INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch)
            VALUES (1000001, 0, 'Lactation', 0, '', 1, 0, 0), (1000001, 1, 'Retired', 0, '', 1, 0, 1),
                   (1000001, 2, 'Weight', 0, '', 1, 0, 0);
    )sql");
    CQuery* list = LoadedList(1000001);
    ASSERT_EQ(list->GetFieldCount(), 2);
    // Both conditions are shown and would be marked by default. The mark on the Retired row, which
    // has no definition, is enough to count as a choice made in the file, so the defaults are left
    // out.
    EXPECT_FALSE(list->GetField(0)->IncludeInHotSynch);
    EXPECT_FALSE(list->GetField(1)->IncludeInHotSynch);
}

TEST_F(CheckLists, FailedLoadReadsAgainNextTime) {
    Open(kListRows);
    CQuery::LoadAll(doc.get(), doc->GetObjectList());
    auto* list = doc->GetObjectList().FindByID<CQuery>(1000001);
    // Views of the file name the table; the old renaming rules leave them alone.
    doc->GetDatabase()->ExecuteSQL("PRAGMA legacy_alter_table = ON");
    // With the table under another name the read of the conditions fails. Load must then report
    // false and leave the list unloaded; if it counted as loaded, the next Load would return at
    // once with no conditions.
    doc->GetDatabase()->ExecuteSQL("ALTER TABLE QueryField RENAME TO QF");
    EXPECT_FALSE(list->Load());
    EXPECT_FALSE(list->IsLoaded());
    doc->GetDatabase()->ExecuteSQL("ALTER TABLE QF RENAME TO QueryField");
    EXPECT_TRUE(list->Load());
    EXPECT_EQ(list->GetFieldCount(), 5);
}

TEST_F(CheckLists, FailedSaveLeavesTheRowsAsTheyWere) {
    Open(kListRows);
    CQuery* list = LoadedList(1000001);
    // Taken from the file and not from the list, whose conditions have already been renumbered
    // from 0 in memory.
    const auto before = Rows("SELECT * FROM QueryField ORDER BY SeqNbr");
    // The trigger refuses one row out of several, so the save breaks off with part of its work
    // done. RAISE(ABORT) undoes just the statement that failed; the rows and the description
    // changed before it come back only if Save undoes them itself.
    doc->GetDatabase()->ExecuteSQL(
        "CREATE TRIGGER refuse BEFORE INSERT ON QueryField WHEN NEW.FieldName = 'Weight' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    list->Description = "Renamed";
    EXPECT_FALSE(list->Save());
    EXPECT_EQ(Rows("SELECT * FROM QueryField ORDER BY SeqNbr"), before);
    CVTRecordSet rs(doc->GetDatabase());
    rs.Open("SELECT Description FROM Query WHERE QueryID = 1000001");
    EXPECT_EQ(rs.GetTextValue("Description"), "Fresh cows");
}

namespace {

// Thirty cows in six patterns of events (animal id % 6), as of 1 June 2024:
//   1 fresh since 1 May; 2 fresh since January and bred 1 May to Atlas (and on 15 May, the sire not
//   named); 3 fresh a year ago and bred twice, last to Apex; 4 nothing recorded; 5 fresh since 20
//   April and bred 25 May to Zeus; 0 bred to Ace in 2022, dried off last November.
std::string ThirtyCows() {
    // Yields the numbers 1 to 30. A WITH clause lasts for a single statement, so this text is put
    // in front of each INSERT that needs the numbers.
    const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) ";
    std::string sql = n +
                      "INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, "
                      "Birthday) SELECT i, 'Cow ' || i, 4, 0, 'F', 0, 20210101000000 FROM n;\n";
    // Each entry becomes one event for the five cows of its pattern. The identifier is the
    // animal's times ten plus the slot: cow 8 (pattern 2) has events 81, 82 and 83. Slots must
    // therefore stay below ten and differ within a pattern. They need not follow the dates: slot 3
    // of pattern 0 is its oldest event.
    struct Event {
        int pattern, slot, type;
        const char* date;
    } events[] = {{1, 1, 3000006, "20240501000000"}, {2, 1, 3000006, "20240110000000"},
                  {2, 2, 3000002, "20240501000000"}, {3, 1, 3000006, "20230601000000"},
                  {3, 2, 3000002, "20230901000000"}, {3, 3, 3000002, "20231001000000"},
                  {5, 1, 3000006, "20240420000000"}, {5, 2, 3000002, "20240525000000"},
                  {0, 1, 3000006, "20230101000000"}, {0, 2, 3000007, "20231101000000"},
                  {2, 3, 3000002, "20240515000000"}, {0, 3, 3000002, "20220401000000"}};
    for (const auto& e : events)
        sql +=
            n +
            "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) SELECT i * 10 + " +
            std::to_string(e.slot) + ", i, " + e.date + ", 0, " + std::to_string(e.type) +
            " FROM n WHERE i % 6 = " + std::to_string(e.pattern) + ";\n";
    // An argument finds its event through the same pattern and slot. The breeding in slot 3 of
    // pattern 2 has argument 3 but no argument 1, the one read as the sire, so Atlas from slot 2
    // remains the last sire named.
    struct Argument {
        int pattern, slot, arg;
        const char* value;
    } arguments[] = {{2, 2, 1, "Atlas"}, {2, 3, 3, "HO-REG"}, {3, 2, 1, "Bolt"},
                     {3, 3, 1, "Apex"},  {5, 2, 1, "Zeus"},   {0, 3, 1, "Ace"}};
    for (const auto& a : arguments)
        sql += n + "INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue) SELECT i * 10 + " +
               std::to_string(a.slot) + ", " + std::to_string(a.arg) + ", '" + a.value +
               "' FROM n WHERE i % 6 = " + std::to_string(a.pattern) + ";\n";
    // Monthly tests in spring: the cows fresh since January (2) on both, the newly fresh (1, 5) on
    // the second.
    sql += "INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES "
           "(1, 20240315000000, 0, 0), (2, 20240520000000, 0, 0);\n";
    sql += n + "INSERT INTO Lactation (AnimalID, TestID, MilkQuantity, FatQuantity, ProteinQuantity, SCC) "
               "SELECT i, 1, 50, 2.0, 1.6, 150 FROM n WHERE i % 6 = 2;\n";
    // The quantity depends on the pattern: 35 for pattern 1, 40 for pattern 2 and 55 for pattern
    // 5. Pattern 2 thus gives less than the 50 of its first test.
    sql += n + "INSERT INTO Lactation (AnimalID, TestID, MilkQuantity, FatQuantity, ProteinQuantity, SCC) "
               "SELECT i, 2, 30 + 5 * (i % 6), 1.5, 1.2, 100 FROM n WHERE i % 6 IN (1, 2, 5);\n";
    return sql;
}

// The selection as the groups give it, each animal's conditions tested date after date by the
// animal itself, without a read pass.
std::vector<int> SelectAnimalByAnimal(CQuery& list, CHerdDocument& doc, const std::vector<int>& candidates,
                                      const std::vector<DateTime>& dates) {
    std::vector<int> selected;
    // A condition with ORInd starts a new group, and the first condition starts one whatever its
    // flag, so that there is a group to add to.
    std::vector<std::vector<CQueryField*>> groups;
    for (int i = 0; i < list.GetFieldCount(); ++i) {
        if (i == 0 || list.GetField(i)->ORInd)
            groups.emplace_back();
        groups.back().push_back(list.GetField(i));
    }
    // Groups are the outer loop, so the result is ordered by the first group that accepts an
    // animal and, within it, by the order of the candidates. An animal already selected is passed
    // over and appears once.
    for (const auto& group : groups)
        for (int id : candidates) {
            if (std::find(selected.begin(), selected.end(), id) != selected.end())
                continue;
            CAnimal& animal = *doc.GetObjectList().FindByID<CAnimal>(id);
            bool all = true;
            // Each condition gets all the dates and may hold on a different one from its
            // neighbour. Once one has failed, the rest are not evaluated for that animal.
            for (CQueryField* condition : group)
                all = all && animal.MatchesCondition(condition->GetFieldName(), condition, dates);
            if (all)
                selected.push_back(id);
        }
    return selected;
}

// The tables the statements read, in order.
std::vector<std::string> Tables(const vttest::StatementLog& log) {
    std::vector<std::string> tables;
    for (const std::string& text : log.texts) {
        // Takes the word after the first " FROM ", brackets included. The statement needs that
        // word in capitals. If the table name ends the text, no blank is found and substr takes
        // the rest.
        const size_t from = text.find(" FROM ") + 6;
        tables.push_back(text.substr(from, text.find_first_of(" ", from) - from));
    }
    return tables;
}

class CheckListEvaluation : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", ThirtyCows());
        // Two documents on the same file keep their animals apart, so values read during a run in
        // one cannot serve the comparison in the other.
        for (auto* d : {&pass, &oneByOne}) {
            *d = std::make_unique<vttest::TestHerdDocument>(path);
            (*d)->LoadAnimals();
            auto& defs = (*d)->queryFieldDefs;
            defs.Add(std::make_unique<CQueryFieldDef>("Lactation", "Lactation", "L", 0, kPropWhole, "", 1));
            defs.Add(std::make_unique<CQueryFieldDef>("DIM", "DIM", "D", 1, kPropWhole, "", 1));
            defs.Add(std::make_unique<CQueryFieldDef>("Repro Status", "Repro Status", "R", 2, kPropChoice,
                                                      "None|Bred|ET Recip|Confirmed PG|Open", 1));
            defs.Add(
                std::make_unique<CQueryFieldDef>("Breeding Date", "Breeding Date", "B", 3, kPropDate, "", 1));
            defs.Add(std::make_unique<CQueryFieldDef>("Times Bred", "Times Bred", "T", 4, kPropWhole, "", 1));
            defs.Add(std::make_unique<CQueryFieldDef>("Fresh Date", "Fresh Date", "F", 5, kPropDate, "", 1));
            // An event type's derived property: the sire named at the last breeding.
            auto sire = std::make_unique<CDerivedAnimalProperty>();
            // The name must equal that of the definition added below, since a condition asks the
            // animal for its value by field name.
            sire->Name = "Last Breeding Sire Barn Name";
            sire->ValueType = kPropText;
            sire->Kind = kLastArgumentValue;
            sire->EventTypeID = 3000002;
            sire->EventTypeArgID = 1;
            (*d)->derived.AddSorted(std::move(sire));
            defs.Add(std::make_unique<CQueryFieldDef>(
                "Last Breeding Sire Barn Name", "Last Breeding Sire Barn Name", "S", 6, kPropText, "", 1));
        }
    }
    struct Condition {
        const char* name;
        short op;
        const char* operand; // stored form
        bool orInd = false;
    };
    // Appends conditions in the order given, which together with orInd fixes the groups. Operands
    // are in stored form, so the same text field serves numbers, dates, choices and names. Each
    // name must be defined in the document beforehand.
    static void Design(CQuery& list, CHerdDocument& doc, std::initializer_list<Condition> conditions) {
        for (const Condition& c : conditions) {
            auto condition = CreateQueryField(doc.GetQueryFieldDefs().FindByName(c.name));
            condition->OperatorCode = c.op;
            condition->SetStoredValue(c.operand);
            condition->ORInd = c.orInd;
            list.AddField(std::move(condition));
        }
    }
    // Fresh in the last 60 days with at most 60 days in milk; or bred in the last two months; or
    // bred at least twice; or last bred to a sire whose name begins with "A".
    static void Design(CQuery& list, CHerdDocument& doc) {
        // The seven conditions form four groups of three, two, one and one. On 1 June 2024, D-60
        // is 2 April, so cows fresh on 20 April (42 days) and 1 May (31 days) pass the first
        // group. The operand "a" in lower case has to match Ace.
        Design(list, doc,
               {{"Fresh Date", kOpAtLeast, "D-60"},
                {"DIM", kOpAtMost, "60"},
                {"Lactation", kOpAtLeast, "1"},
                {"Repro Status", kOpEqual, "Bred", true},
                {"Breeding Date", kOpAtLeast, "M-2"},
                {"Times Bred", kOpAtLeast, "2", true},
                {"Last Breeding Sire Barn Name", kOpBeginsWith, "a", true}});
    }
    // Returns five animals for each pattern, pattern after pattern: {1, 5} gives 1, 7, 13, 19, 25,
    // 5, 11 and so on. Callers that need identifier order across patterns must sort.
    static std::vector<int> Ids(std::initializer_list<int> patterns) {
        std::vector<int> ids;
        for (int p : patterns)
            for (int id = 1; id <= 30; ++id)
                if (id % 6 == p)
                    ids.push_back(id);
        return ids;
    }
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> pass, oneByOne;
};

} // namespace

// A list over the herd reads each table once, whatever the number of animals, and selects what the
// animals' own readings select, on one date and on several.
TEST_F(CheckListEvaluation, OneReadPassSelectsAsAnimalByAnimal) {
    CQuery overHerd(1000001, pass.get()), eachAnimal(1000001, oneByOne.get());
    Design(overHerd, *pass);
    Design(eachAnimal, *oneByOne);
    std::vector<int> sorted = Ids({1, 2, 3, 4, 5, 0});
    std::sort(sorted.begin(), sorted.end());
    const DateTime june(2024, 6, 1);

    vttest::StatementLog log;
    sqlite3* handle = pass->GetDatabase()->GetHandle();
    // Attached after the document and its animals are loaded and detached right after the run, so
    // the log holds the statements of the run alone. The property readings further down could add
    // others.
    log.Attach(handle);
    std::vector<int> selected;
    ASSERT_TRUE(overHerd.Run(selected, june));
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    // The events and their arguments, each read once for the herd; nothing else.
    std::vector<std::string> tables = Tables(log);
    // Sorted because the order of the two reads does not matter here; a table read twice would
    // still show up as a second entry.
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ(tables, (std::vector<std::string>{"[EventArg]", "[Event]"}));
    // The read pass must end with the run, or later readings would still go through it.
    EXPECT_EQ(pass->GetReadPass(), nullptr);

    EXPECT_EQ(selected, SelectAnimalByAnimal(eachAnimal, *oneByOne, sorted, {june}));
    // Equal selections could hide a wrong value that falls on the same side of a limit, so the
    // values behind the conditions are compared too.
    for (int id : sorted)
        for (const char* name : {"Lactation", "DIM", "Repro Status", "Breeding Date", "Times Bred",
                                 "Fresh Date", "Last Breeding Sire Barn Name"})
            EXPECT_EQ(pass->GetObjectList().FindByID<CAnimal>(id)->GetPropertyValue(name, june),
                      oneByOne->GetObjectList().FindByID<CAnimal>(id)->GetPropertyValue(name, june))
                << id << ' ' << name;
    // Fresh cows first, then the bred ones, then the cows bred twice, then those last bred to Ace,
    // each in identifier order.
    std::vector<int> fresh = Ids({1, 5}), bred = Ids({2}), twice = Ids({3}), ace = Ids({0});
    std::sort(fresh.begin(), fresh.end());
    std::vector<int> want = fresh;
    for (const auto* group : {&bred, &twice, &ace})
        want.insert(want.end(), group->begin(), group->end());
    EXPECT_EQ(selected, want);
    // Cow 2 was last bred on 15 May with no sire named, so the answer has to come from the
    // breeding of 1 May.
    EXPECT_EQ(
        pass->GetObjectList().FindByID<CAnimal>(2)->GetPropertyValue("Last Breeding Sire Barn Name", june),
        "Atlas");
}

// On several dates each table is read once per date, whatever the number of animals; a condition
// holds when it holds on one of the dates, and two conditions of a group may hold on different ones.
TEST_F(CheckListEvaluation, SeveralDatesReadEachTableOncePerDate) {
    for (auto* d : {pass.get(), oneByOne.get()})
        d->queryFieldDefs.Add(
            std::make_unique<CQueryFieldDef>("Last Milk Wt", "Last Milk Wt", "M", 7, kPropDecimal, "Lbs", 1));
    // Gave at least 45 lbs at a test and was bred at least twice; or was bred in the last week.
    CQuery overHerd(1000002, pass.get()), eachAnimal(1000002, oneByOne.get());
    for (auto [list, d] : {std::pair{&overHerd, pass.get()}, std::pair{&eachAnimal, oneByOne.get()}})
        Design(*list, *d,
               {{"Last Milk Wt", kOpAtLeast, "45"},
                {"Times Bred", kOpAtLeast, "2"},
                {"Breeding Date", kOpAtLeast, "W-1", true}});
    std::vector<int> sorted = Ids({1, 2, 3, 4, 5, 0});
    std::sort(sorted.begin(), sorted.end());
    // Neither date alone satisfies the first group for pattern 2: on 20 March the cows had given
    // 50 lbs but had not been bred, and on 28 May they had been bred twice but had given 40. They
    // are selected because each condition may hold on its own date.
    const std::vector<DateTime> dates{DateTime(2024, 3, 20), DateTime(2024, 5, 28)};

    vttest::StatementLog log;
    sqlite3* handle = pass->GetDatabase()->GetHandle();
    log.Attach(handle);
    std::vector<int> selected;
    ASSERT_TRUE(overHerd.RunOnDates(selected, dates));
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    const std::vector<std::string> tables = Tables(log);
    // Reading by animal would need at least one statement for each of the 30 cows, well past this
    // limit. The loop below is stricter and allows a table one read for each of the two dates.
    EXPECT_LT(tables.size(), 12u) << "statements grow with the herd";
    for (const std::string& table : tables)
        EXPECT_LE(std::count(tables.begin(), tables.end(), table), 2) << table;
    EXPECT_EQ(pass->GetReadPass(), nullptr);

    EXPECT_EQ(selected, SelectAnimalByAnimal(eachAnimal, *oneByOne, sorted, dates));
    // The cows fresh since January gave 50 lbs in March (40 in May) and were bred twice by the end
    // of May; those fresh since April were bred once, in the last week of May.
    std::vector<int> want = Ids({2}), bredLastWeek = Ids({5});
    // Pattern 5 gave 55 lbs in May but was bred once, so the first group refuses it. The second
    // accepts it, as 25 May lies after 21 May, a week before the later date; it therefore follows
    // pattern 2.
    want.insert(want.end(), bredLastWeek.begin(), bredLastWeek.end());
    EXPECT_EQ(selected, want);
}

// A date condition tests the shown date against the day the operand names: a time of day in the
// as-of date does not move it, but within half a second of midnight the as-of date is the next day.
// A choice condition "begins with" (the quick search's) reads the shown text.
TEST_F(CheckLists, DateToleranceAndChoiceBeginsWith) {
    // The object list takes ownership of the animal and hands back a plain pointer, valid as long
    // as the document keeps it. The values tested below are put in its cache by the test.
    auto* cow =
        static_cast<CAnimal*>(doc->GetObjectList().AddObject(std::make_unique<CAnimal>(1, doc.get())));
    const CQueryFieldDef* freshDate = doc->queryFieldDefs.FindByName("Fresh Date");
    cow->CachePropertyValue("Calved", "Mar 15, 2024");
    const double second = 1.0 / 86400;
    // The shown date is 15 March. At -0.4 seconds the as-of time counts as the 15th, so "more than
    // D0" fails; at -0.6 it is still the 14th and the condition holds. At 86399.6 it is already
    // the 16th, so D-1 names the 15th. 37800 seconds is 10:30, which changes nothing.
    struct Case {
        double secondsAfterMidnight;
        short op;
        const char* operand;
        bool holds;
    } cases[] = {
        {0.4, kOpEqual, "D0", true},       {0.4, kOpNotEqual, "D0", false}, {0.4, kOpLess, "D0", false},
        {0.4, kOpAtMost, "D0", true},      {0.4, kOpAtLeast, "D0", true},   {37800, kOpEqual, "D0", true},
        {37800, kOpNotEqual, "D0", false}, {37800, kOpLess, "D0", false},   {37800, kOpAtLeast, "D0", true},
        {-0.4, kOpMore, "D0", false},      {-0.6, kOpMore, "D0", true},     {0.4, kOpEqual, "W-0", true},
        {86399.6, kOpEqual, "D-1", true},  {86399.4, kOpEqual, "D0", true}, {0.4, kOpAtMost, "D-1", false},
        {0.4, kOpMore, "D-1", true},
    };
    for (const auto& c : cases) {
        CDateQueryField condition(freshDate);
        condition.OperatorCode = c.op;
        condition.SetValueText(c.operand);
        const DateTime asOf(DateTime(2024, 3, 15).Days() + c.secondsAfterMidnight * second);
        EXPECT_EQ(cow->TestCondition("Calved", &condition, asOf), c.holds)
            << c.secondsAfterMidnight << " s, operator " << c.op << ' ' << c.operand;
    }

    // Group begins with: the value's shown text, without regard to case; an animal in no group has
    // no text to begin with.
    CQueryFieldDef group("Group", "Group", "G", 9, kPropChoice, "Cows|Heifers|Dry Cows", 0);
    // A text condition is placed on a choice property because the operand is the beginning of a
    // word, which an index into the choices could not express.
    CStringQueryField beginsWith(&group);
    beginsWith.OperatorCode = kOpBeginsWith;
    CQuery list(1000009, doc.get());
    // The match is at the start of the text, so "co" finds Cows but not Dry Cows. "xxx" and "Co"
    // are not among the choices and count as having no text: "x" then fails, while an empty
    // operand holds even there.
    const struct {
        const char* value;
        const char* operand;
        bool holds;
    } groups[] = {{"Cows", "co", true},  {"Dry Cows", "co", false},  {"Dry Cows", "DRY", true},
                  {"Heifers", "", true}, {"xxx", "x", false},        {"xxx", "", true},
                  {"Co", "cows", false}, {"Cows", "Cows pen", false}};
    for (const auto& g : groups) {
        cow->CachePropertyValue("Group", g.value);
        beginsWith.SetValue(g.operand);
        // Declared inside the loop so that each case starts with an empty selection; the one
        // candidate is the cow with identifier 1, and the size tells whether the group accepted
        // her.
        std::vector<int> selected;
        ASSERT_TRUE(list.EvaluateGroup({&beginsWith}, {1}, selected, {DateTime(2024, 3, 15)}));
        EXPECT_EQ(selected.size(), g.holds ? 1u : 0u) << g.value << " / " << g.operand;
    }
}
