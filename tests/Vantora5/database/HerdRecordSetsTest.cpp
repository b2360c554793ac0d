// Every recordset class of the herd file writes one full row of its table and reads it back
// unchanged; every view's recordset reads its columns.
#include "database/AbbreviationsRS.h"
#include "database/AnimalDetailsQueryRS.h"
#include "database/AnimalGroupQueryRS.h"
#include "database/AnimalRS.h"
#include "database/AnimalSummaryQueryRS.h"
#include "database/BillingProfileRS.h"
#include "database/BreedRS.h"
#include "database/CodeRS.h"
#include "database/CustomImportFieldRS.h"
#include "database/CustomImportRS.h"
#include "database/CustomerRS.h"
#include "database/ErrorLogRS.h"
#include "database/EventArgQueryRS.h"
#include "database/EventArgRS.h"
#include "database/EventArgValueQueryRS.h"
#include "database/EventRS.h"
#include "database/EventTypeArgRS.h"
#include "database/EventTypeRS.h"
#include "database/GroupMembershipRS.h"
#include "database/GroupRS.h"
#include "database/GrowthRS.h"
#include "database/HerdInfoRS.h"
#include "database/InvoiceRS.h"
#include "database/LactationQueryRS.h"
#include "database/LactationRS.h"
#include "database/LastTestDataQueryRS.h"
#include "database/LookupRS.h"
#include "database/MiscRS.h"
#include "database/OperatorRS.h"
#include "database/ParlorQueryRS.h"
#include "database/ParlorRS.h"
#include "database/PeriodicChargeRS.h"
#include "database/ProtocolRS.h"
#include "database/ProtocolTypeEventTypeRS.h"
#include "database/ProtocolTypeRS.h"
#include "database/QueryFieldRS.h"
#include "database/QueryRS.h"
#include "database/Report2RS.h"
#include "database/ReportItemDescriptionRS.h"
#include "database/ResultingExpectedEventRS.h"
#include "database/SemenRS.h"
#include "database/SettingsRS.h"
#include "database/StandardChartDataRS.h"
#include "database/StandardChartLineRS.h"
#include "database/StandardChartRS.h"
#include "database/TestRS.h"
#include "database/VersionRS.h"
#include "support/HerdFixture.h"

#include <gtest/gtest.h>

namespace {

// Deriving from the recordset makes its field exchange and SQL text callable as members; this-> is
// needed because the base depends on RS.
template <class RS> struct Probe : RS {
    explicit Probe(CVTDatabase* db) : RS(db) {}
    // Collects the field list without running a query. Each entry's member points at a variable
    // inside this probe, so the list is good only while the probe lives.
    CVTDBFieldExchange::Fields Fields() {
        CVTDBFieldExchange::Fields f;
        this->DoFieldExchange(f);
        return f;
    }
    // RoundTrip appends this text to DELETE FROM, so for a table's recordset it must be a bare
    // table name.
    std::string Table() const { return this->GetDefaultSQL(); }
};

// A distinct value per column, of the column's kind.
void Fill(const CVTDBFieldExchange::FIELD_INFO& f, int i) {
    // The member pointer is untyped, so each cast must name the real type of that kind. A flag is
    // held as an int, like a long.
    switch (f.type) {
    case CVTDBFieldExchange::kLong: *static_cast<int*>(f.member) = 1000 + i; break;
    // The ñ takes more than one byte in UTF-8, so a text whose encoding is changed on the way does
    // not compare equal.
    case CVTDBFieldExchange::kText: *static_cast<std::string*>(f.member) = "t" + std::to_string(i) + "ñ"; break;
    case CVTDBFieldExchange::kBool: *static_cast<int*>(f.member) = i % 2; break;
    // Column 4 gets 5 January 2020, 06:30:00. The day stays inside January up to column 30.
    case CVTDBFieldExchange::kDate: *static_cast<platform::DateTime*>(f.member) = platform::DateTime(2020, 1, 1 + i, 6, 30, 0); break;
    // A quarter is exact in binary, so rounding cannot blur the comparison: column 3 gives
    // 3.250000 in Show.
    case CVTDBFieldExchange::kDouble: *static_cast<double*>(f.member) = i + 0.25; break;
    case CVTDBFieldExchange::kCurrency: *static_cast<platform::Currency*>(f.member) = platform::Currency::FromUnits(i, 5000); break;
    }
}

// Turns a value of each kind into text, so that one comparison serves all columns and a failure
// prints both values.
std::string Show(const CVTDBFieldExchange::FIELD_INFO& f) {
    switch (f.type) {
    case CVTDBFieldExchange::kLong:
    case CVTDBFieldExchange::kBool: return std::to_string(*static_cast<int*>(f.member));
    case CVTDBFieldExchange::kText: return *static_cast<std::string*>(f.member);
    case CVTDBFieldExchange::kDate: return static_cast<platform::DateTime*>(f.member)->ToDBString();
    case CVTDBFieldExchange::kDouble: return std::to_string(*static_cast<double*>(f.member));
    case CVTDBFieldExchange::kCurrency: return static_cast<platform::Currency*>(f.member)->ToString();
    }
    // A new kind needs a case in Fill and in Show; without one, both sides would be empty text and
    // compare equal.
    return {};
}

class HerdRecordSets : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx");
        // The open comes first because SQLite keeps the foreign key switch per connection.
        db.Open(path, true);
        // Each table is written on its own here, without the rows it refers to.
        db.ExecuteSQL("PRAGMA foreign_keys = OFF");
    }
    // Writer and reader are separate objects, so the values compared come from the file and not
    // from leftover members. The writer must outlive the comparison, since fields points into it.
    template <class RS> void RoundTrip() {
        Probe<RS> writer(&db);
        const std::string table = writer.Table();
        // Emptied first, because a new herd may already hold rows here and the reader expects
        // exactly the one written below.
        db.ExecuteSQL("DELETE FROM " + table);
        writer.Open();
        writer.AddNew();
        auto fields = writer.Fields();
        for (size_t i = 0; i < fields.size(); ++i)
            Fill(fields[i], static_cast<int>(i));
        writer.Update();
        writer.Close();

        Probe<RS> reader(&db);
        reader.Open();
        // A failed ASSERT leaves this function, not the test, so the tables after this one are
        // still tried.
        ASSERT_FALSE(reader.IsEOF()) << table;
        auto read = reader.Fields();
        ASSERT_EQ(read.size(), fields.size());
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(Show(read[i]), Show(fields[i])) << table << " " << read[i].columnName;
        // The table was emptied, so a second row here would mean that Update stored the record
        // twice.
        reader.MoveNext();
        EXPECT_TRUE(reader.IsEOF()) << table;
    }
    // Opening is the whole check: no row has to exist and no value is compared.
    template <class RS> void Reads() {
        Probe<RS> reader(&db);
        EXPECT_NO_THROW(reader.Open()) << reader.Table();
    }
    vttest::TempFolder folder;
    std::string path;
    // Declared last and so destroyed first, before the folder that holds its file.
    CVTDatabase db;
};

} // namespace

// Each call clears just its own table and leaves one row behind; with foreign keys off, the order
// of the calls does not matter.
TEST_F(HerdRecordSets, EveryTableRoundTripsAFullRow) {
    RoundTrip<CAnimalRS>();
    RoundTrip<CBillingProfileRS>();
    RoundTrip<CBreedRS>();
    RoundTrip<CCodeRS>();
    RoundTrip<CCustomImportFieldRS>();
    RoundTrip<CCustomImportRS>();
    RoundTrip<CCustomerRS>();
    RoundTrip<CErrorLogRS>();
    RoundTrip<CEventArgRS>();
    RoundTrip<CEventRS>();
    RoundTrip<CEventTypeArgRS>();
    RoundTrip<CEventTypeRS>();
    RoundTrip<CGroupMembershipRS>();
    RoundTrip<CGroupRS>();
    RoundTrip<CGrowthRS>();
    RoundTrip<CHerdInfoRS>();
    RoundTrip<CInvoiceRS>();
    RoundTrip<CLactationRS>();
    RoundTrip<CMiscRS>();
    RoundTrip<COperatorRS>();
    RoundTrip<CParlorRS>();
    RoundTrip<CPeriodicChargeRS>();
    RoundTrip<CProtocolRS>();
    RoundTrip<CProtocolTypeEventTypeRS>();
    RoundTrip<CProtocolTypeRS>();
    RoundTrip<CQueryFieldRS>();
    RoundTrip<CQueryRS>();
    RoundTrip<CReport2RS>();
    RoundTrip<CReportItemDescriptionRS>();
    RoundTrip<CResultingExpectedEventRS>();
    RoundTrip<CSemenRS>();
    RoundTrip<CSettingsRS>();
    RoundTrip<CStandardChartDataRS>();
    RoundTrip<CStandardChartLineRS>();
    RoundTrip<CStandardChartRS>();
    RoundTrip<CTestRS>();
    RoundTrip<CVersionRS>();
}

TEST_F(HerdRecordSets, EveryViewReads) {
    Reads<CAnimalDetailsQueryRS>();
    Reads<CAnimalGroupQueryRS>();
    Reads<CAnimalSummaryQueryRS>();
    Reads<CEventArgQueryRS>();
    Reads<CEventArgValueQueryRS>();
    Reads<CLactationQueryRS>();
    Reads<CLastTestDataQueryRS>();
    Reads<CParlorQueryRS>();
}
