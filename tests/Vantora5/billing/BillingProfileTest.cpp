// Loading billing profiles and the herd's cost profile.
#include "billing/BillingProfile.h"
#include "database/BillingProfileRS.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

namespace {

// Each test writes its own herd file and opens a document on it. Members are destroyed in reverse
// order, so the document goes before the temporary folder that holds its file.
class BillingProfiles : public ::testing::Test {
protected:
    void Open(const std::string& sql) {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", sql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
    }
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

TEST_F(BillingProfiles, CostProfileLoadsItsItemsInOrder) {
    // Milking cows goes in first but with sequence number 1, so the expected order, Calves first,
    // follows the sequence number and not the order of insertion. The charge of profile 8000001
    // must not turn up among those of profile 0.
    Open(R"sql(
        INSERT INTO BillingProfile VALUES (0, 'Whatever', 0, 1);
        INSERT INTO PeriodicCharge VALUES (0, 1, 'Milking cows', 12, 2.75, 1, 305);
        INSERT INTO PeriodicCharge VALUES (0, 0, 'Calves', 10, 1.5, 0, 60);
        INSERT INTO BillingProfile VALUES (8000001, 'Heifers', 0.3, 0);
        INSERT INTO PeriodicCharge VALUES (8000001, 0, 'Other profile', 0, 9, 0, 690);
    )sql");
    CBillingProfile* costs = doc->GetDefaultBillingProfile();
    ASSERT_NE(costs, nullptr);
    EXPECT_EQ(costs->GetID(), 0);
    EXPECT_EQ(costs->Name, "***");
    EXPECT_TRUE(costs->ChargeForEventCosts);
    ASSERT_EQ(costs->Charges.size(), 2u);
    EXPECT_EQ(costs->Charges[0]->Description, "Calves");
    EXPECT_EQ(costs->Charges[0]->Period, 10);
    EXPECT_EQ(costs->Charges[0]->Amount.ToString(), "1.5");
    EXPECT_EQ(costs->Charges[0]->ToAge, 60);
    EXPECT_EQ(costs->Charges[1]->Description, "Milking cows");
    EXPECT_EQ(costs->Charges[1]->FromAge, 1);
    EXPECT_EQ(costs->Charges[1]->Amount.ToString(), "2.75");
    EXPECT_EQ(doc->GetDefaultBillingProfile(), costs); // loaded once
    // The cost profile's row always carries the fixed name.
    CBillingProfileRS rs(doc->GetDatabase());
    // Reads the row back from the database and not from the object. It went in as 'Whatever', so
    // correcting the name in memory alone would not be enough.
    rs.m_strFilter = "BillingProfileID = 0";
    rs.Open();
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_ProfileName, "***");

    CBillingProfile heifers(8000001, doc.get(), false);
    ASSERT_TRUE(heifers.Load());
    // The made-up property name shows that the profile answers with its own name without matching
    // a property.
    EXPECT_EQ(heifers.GetPropertyValue("anything", {}), "Heifers");
    EXPECT_EQ(heifers.WeightGainCharge.ToString(), "0.3");
    EXPECT_FALSE(heifers.ChargeForEventCosts);
    ASSERT_EQ(heifers.Charges.size(), 1u);
    heifers.RemoveCharge(5); // outside the list: nothing happens
    heifers.AddCharge(CPeriodicCharge(false));
    ASSERT_EQ(heifers.Charges.size(), 2u);
    // A charge built with false starts as "New Cost"; one built with true starts as "New Charge",
    // which the saving test relies on. AddCharge puts it at the end of the list.
    EXPECT_EQ(heifers.Charges[1]->Description, "New Cost");
    EXPECT_EQ(heifers.Charges[1]->Period, 10);
    EXPECT_EQ(heifers.Charges[1]->ToAge, 3650);
    heifers.RemoveCharge(0);
    EXPECT_EQ(heifers.Charges[0]->Description, "New Cost");
}

TEST_F(BillingProfiles, MissingCostProfileGivesANewOne) {
    Open("");
    vttest::MessageRecorder messages;
    CBillingProfile missing(0, doc.get(), true);
    // A profile that is not in the file makes Load return false without a message. The last check
    // of the test covers this call and the one below.
    EXPECT_FALSE(missing.Load());
    CBillingProfile* costs = doc->GetDefaultBillingProfile();
    ASSERT_NE(costs, nullptr);
    // The identifier -1 marks a profile that is not stored yet. The document hands out an empty
    // profile here instead of null.
    EXPECT_EQ(costs->GetID(), -1);
    EXPECT_EQ(costs->Name, "***");
    EXPECT_TRUE(costs->Charges.empty());
    EXPECT_FALSE(costs->ChargeForEventCosts);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(BillingProfiles, UnreadableFileIsReported) {
    Open("INSERT INTO BillingProfile VALUES (0, '***', 0, 1);");
    // The profile's own row can still be read, only its charges cannot. Load must then fail as a
    // whole and report it, unlike the missing profile above, which fails silently.
    doc->GetDatabase()->ExecuteSQL("DROP TABLE PeriodicCharge");
    vttest::MessageRecorder messages;
    CBillingProfile costs(0, doc.get(), true);
    EXPECT_FALSE(costs.Load());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("Cannot load billing profile"), std::string::npos)
        << messages.messages[0].text;
}

} // namespace

namespace {

TEST_F(BillingProfiles, SavingGivesIdentifiersUniqueNamesAndRewritesCharges) {
    Open("INSERT INTO BillingProfile VALUES (0, '***', 0, 0);");
    vttest::MessageRecorder messages;
    std::vector<std::unique_ptr<CBillingProfile>> saved;
    // Names are compared without regard to case. "heifers" clashes with "Heifers" and becomes
    // "heifers 1"; the third one finds both "Heifers" and "heifers 1" taken and becomes "Heifers
    // 2".
    for (const char* name : {"Heifers", "heifers", "Heifers", "A name longer than twenty-five characters"}) {
        auto p = std::make_unique<CBillingProfile>(doc.get(), false);
        p->Name = name;
        CPeriodicCharge c(true);
        c.Description = "A description longer than twenty-five";
        p->AddCharge(c);
        ASSERT_TRUE(p->Save());
        saved.push_back(std::move(p));
    }
    EXPECT_EQ(saved[0]->GetID(), 8000001);
    EXPECT_EQ(saved[1]->GetID(), 8000002);
    EXPECT_EQ(saved[1]->Name, "heifers 1");
    EXPECT_EQ(saved[2]->Name, "Heifers 2");
    // The file holds at most 25 characters of a name, so the last one ends after "twenty". The
    // charge descriptions checked next are cut at the same length.
    EXPECT_EQ(vttest::ReadRows(path, "SELECT BillingProfileID, ProfileName FROM BillingProfile ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"0", "***"},
                                                     {"8000001", "Heifers"},
                                                     {"8000002", "heifers 1"},
                                                     {"8000003", "Heifers 2"},
                                                     {"8000004", "A name longer than twenty"}}));
    EXPECT_EQ(
        vttest::ReadRows(path, "SELECT Description FROM PeriodicCharge WHERE BillingProfileID = 8000001"),
        (std::vector<std::vector<std::string>>{{"A description longer than"}}));

    // Reordered and removed charges are stored again from 0.
    CBillingProfile& p = *saved[0];
    // The list goes from the long description to that and Second, then to Second alone, then to
    // Second and New Charge. Saving must drop the old row 0 and number the rows by their place in
    // the list.
    CPeriodicCharge second(true);
    second.Description = "Second";
    p.AddCharge(second);
    p.RemoveCharge(0);
    p.AddCharge(CPeriodicCharge(true));
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(vttest::ReadRows(path,
                               "SELECT SeqNbr, Description FROM PeriodicCharge WHERE BillingProfileID = "
                               "8000001 ORDER BY SeqNbr"),
              (std::vector<std::vector<std::string>>{{"0", "Second"}, {"1", "New Charge"}}));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(BillingProfiles, AFailedFirstSaveStoresNothingAndCanBeTriedAgain) {
    Open("");
    vttest::MessageRecorder messages;
    // The trigger refuses the charge and not the profile row, so the save fails partway and has to
    // take the profile row back as well.
    vttest::MakeDatabaseFile(
        path, "CREATE TRIGGER refuse BEFORE INSERT ON PeriodicCharge BEGIN SELECT RAISE(ABORT, 'full'); END");
    CBillingProfile p(doc.get(), false);
    p.Name = "Heifers";
    p.AddCharge(CPeriodicCharge(true));
    EXPECT_FALSE(p.Save());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text.rfind("Cannot save billing profile", 0), 0u);
    // The object must not keep an identifier whose row was undone. With -1 it still counts as new,
    // so the second Save inserts it and gives it 8000001.
    EXPECT_EQ(p.GetID(), -1);
    EXPECT_EQ(vttest::ReadRows(path, "SELECT COUNT(*) FROM BillingProfile"),
              (std::vector<std::vector<std::string>>{{"0"}}));

    vttest::MakeDatabaseFile(path, "DROP TRIGGER refuse");
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(p.GetID(), 8000001);
    EXPECT_EQ(vttest::ReadRows(path, "SELECT COUNT(*) FROM PeriodicCharge WHERE BillingProfileID = 8000001"),
              (std::vector<std::vector<std::string>>{{"1"}}));
}

} // namespace
