// Invoices: the lines worked out from the heifers' records, the stored total, the page.
#include "billing/Invoice.h"
#include "billing/BillingProfile.h"
#include "billing/Customer.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using platform::DateTime;

// Gives a date in the digits the herd file stores, such as 20240331000000, ready to be put into
// SQL text.
std::string Db(const DateTime& d) {
    return d.ToDBString();
}

// One expected invoice line. The amount is text so that it can be parsed into a currency and
// compared exactly, without passing through a double.
struct Line {
    std::string description;
    double quantity;
    std::string amount;
};

// One customer with one heifer and a profile of one charge; the previous invoice sets the span.
struct Case {
    const char* what;
    // The codes in use are 0 daily, 1 weekly, 2 monthly, 3 quarterly, 4 yearly and 99 one-time, as
    // the names of the cases show.
    int period;
    const char* amount;
    // Ages in days, both ends included: 0 to 9 covers ten days.
    int fromAge, toAge;
    DateTime birth;
    DateTime entered; // null: none
    DateTime left;    // null: none
    // The span begins on the day after this date and ends on the invoice's own date, which is
    // included.
    DateTime previousInvoice;
    DateTime invoice;
    std::vector<Line> lines;
};

// Opens a herd file and fills the document's object list with what an invoice draws on: animals,
// billing profiles, event types and customers. The tests then work on CInvoice objects over that
// document and check the stored rows by reading the file directly.
class Invoices : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros need it. A failed one leaves only this method, not
    // the test that called it.
    void Open(const std::string& sql) {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", sql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        doc->LoadAnimals();
        // Lives until Open returns, so messages from loading stay out of the recorder a test sets
        // up afterwards.
        vttest::MessageRecorder quiet;
        // Profile 0 is the herd's cost profile and not one that a customer is billed by, so it is
        // left out.
        for (int id : Ids("SELECT BillingProfileID FROM BillingProfile WHERE BillingProfileID <> 0")) {
            auto p = std::make_unique<CBillingProfile>(id, doc.get(), false);
            ASSERT_TRUE(p->Load());
            doc->GetObjectList().AddObject(std::move(p));
        }
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        for (int id : Ids("SELECT CustomerID FROM Customer")) {
            auto c = std::make_unique<CCustomer>(id, doc.get());
            ASSERT_TRUE(c->Load());
            doc->GetObjectList().AddObject(std::move(c));
        }
    }
    // Takes the identifiers from the file itself and so does not depend on what the document has
    // loaded. The query must give a whole number in its first column, since std::stoi throws on
    // other text such as NULL.
    std::vector<int> Ids(const std::string& sql) {
        std::vector<int> ids;
        for (const auto& row : vttest::ReadRows(path, sql))
            ids.push_back(std::stoi(row[0]));
        return ids;
    }
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
};

std::string CaseSql(const Case& c, int n) {
    // Each case gets its own customer, profile, animal and pair of invoices, so that all cases can
    // share one file without billing each other's heifers. Case 3 has customer 9000004, profile
    // 8000004, animal 103 and invoices 6 and 7.
    const int customer = 9000001 + n, profile = 8000001 + n, animal = 100 + n;
    std::ostringstream sql;
    sql << "INSERT INTO Customer (CustomerID, CustomerName) VALUES (" << customer << ", 'Owner " << n
        << "');\n";
    // The two zeros switch off the charge for weight gain and the billing of event costs, so the
    // periodic charge is the only source of lines.
    sql << "INSERT INTO BillingProfile VALUES (" << profile << ", 'Profile " << n << "', 0, 0);\n";
    sql << "INSERT INTO PeriodicCharge VALUES (" << profile << ", 0, 'Charge', " << c.period << ", "
        << c.amount << ", " << c.fromAge << ", " << c.toAge << ");\n";
    // A date that is not valid goes in as NULL, which is how a case leaves out the birth, entry or
    // exit.
    sql << "INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, Birthday, DateAcquired, "
           "ExitDate, "
           "BillingProfileID, CustomerID) VALUES ("
        << animal << ", 'H" << n << "', 4, 0, 'F', " << (c.birth.IsValid() ? Db(c.birth) : "NULL") << ", "
        << (c.entered.IsValid() ? Db(c.entered) : "NULL") << ", " << (c.left.IsValid() ? Db(c.left) : "NULL")
        << ", " << profile << ", " << customer << ");\n";
    // The even number is the previous invoice, there only to set where the span starts. The odd
    // one, 2n + 1, is the invoice under test. Both begin without a total.
    sql << "INSERT INTO Invoice VALUES (" << 2 * n << ", " << Db(c.previousInvoice) << ", " << customer
        << ", NULL);\n";
    sql << "INSERT INTO Invoice VALUES (" << 2 * n + 1 << ", " << Db(c.invoice) << ", " << customer
        << ", NULL);\n";
    return sql.str();
}

TEST_F(Invoices, PeriodicAndOneTimeChargesOverTheSpan) {
    const DateTime none;
    // A periodic charge falls due on the last day of its period, and the invoice counts the due
    // days within its span. The quarterly case runs from 10 January to 30 June and meets 31 March
    // and 30 June, so 2 x 100.00. The yearly one runs from 1 July 2021 and meets three year ends.
    // A one-time charge falls due on the day of entry: its age range of 0 to 0 does not stop it
    // for a heifer over a year old, but without a birth date nothing is billed.
    const std::vector<Case> cases = {
        // 100 days old on the span's first day, invoiced 30 days later: ages 100 to 130.
        {"daily",
         0,
         "1.00",
         0,
         690,
         DateTime(2023, 12, 23),
         none,
         none,
         DateTime(2024, 3, 31),
         DateTime(2024, 5, 1),
         {{"Charge", 31, "31.00"}}},
        // The March period is billed by the next invoice.
        {"monthly",
         2,
         "40.00",
         0,
         690,
         DateTime(2023, 6, 1),
         none,
         none,
         DateTime(2024, 1, 31),
         DateTime(2024, 3, 15),
         {{"Charge", 1, "40.00"}}},
        {"quarterly",
         3,
         "100.00",
         0,
         690,
         DateTime(2023, 6, 1),
         none,
         none,
         DateTime(2024, 1, 9),
         DateTime(2024, 6, 30),
         {{"Charge", 2, "200.00"}}},
        // The span starts on Sunday 3 March: Saturdays 9 and 16 March.
        {"weekly",
         1,
         "7.50",
         0,
         690,
         DateTime(2023, 6, 1),
         none,
         none,
         DateTime(2024, 3, 2),
         DateTime(2024, 3, 16),
         {{"Charge", 2, "15.00"}}},
        {"yearly",
         4,
         "500.00",
         0,
         3650,
         DateTime(2020, 6, 1),
         none,
         none,
         DateTime(2021, 6, 30),
         DateTime(2023, 12, 31),
         {{"Charge", 3, "1500.00"}}},
        // The first invoice of a customer covers everything since 1990; born 1 Jan 2024, aged 0 to 9.
        {"age limit",
         0,
         "2.00",
         0,
         9,
         DateTime(2024, 1, 1),
         none,
         none,
         DateTime(1980, 1, 1),
         DateTime(2024, 2, 1),
         {{"Charge", 10, "20.00"}}},
        {"too young all span",
         0,
         "2.00",
         400,
         690,
         DateTime(2024, 1, 1),
         none,
         none,
         DateTime(2024, 1, 31),
         DateTime(2024, 2, 29),
         {}},
        // Entered within the span: billed from the entry day.
        {"entered",
         0,
         "1.00",
         0,
         690,
         DateTime(2023, 1, 1),
         DateTime(2024, 4, 21),
         none,
         DateTime(2024, 3, 31),
         DateTime(2024, 4, 30),
         {{"Charge", 10, "10.00"}}},
        {"one-time on entry",
         99,
         "25.00",
         0,
         0,
         DateTime(2023, 1, 1),
         DateTime(2024, 4, 21),
         none,
         DateTime(2024, 3, 31),
         DateTime(2024, 4, 30),
         {{"Charge", 1, "25.00"}}},
        {"one-time before span",
         99,
         "25.00",
         0,
         0,
         DateTime(2023, 1, 1),
         DateTime(2024, 3, 1),
         none,
         DateTime(2024, 3, 31),
         DateTime(2024, 4, 30),
         {}},
        // Left within the span: billed up to its exit day; left before: nothing.
        {"left within",
         0,
         "1.00",
         0,
         690,
         DateTime(2023, 6, 1),
         none,
         DateTime(2024, 4, 5),
         DateTime(2024, 3, 31),
         DateTime(2024, 4, 30),
         {{"Charge", 5, "5.00"}}},
        {"left before",
         0,
         "1.00",
         0,
         690,
         DateTime(2023, 6, 1),
         none,
         DateTime(2024, 3, 5),
         DateTime(2024, 3, 31),
         DateTime(2024, 4, 30),
         {}},
        {"no birth date",
         99,
         "25.00",
         0,
         0,
         DateTime(),
         DateTime(2024, 4, 21),
         none,
         DateTime(2024, 3, 31),
         DateTime(2024, 4, 30),
         {}},
        // An invoice the day after the previous one covers that one day.
        {"one day",
         0,
         "3.00",
         0,
         690,
         DateTime(2023, 6, 1),
         none,
         none,
         DateTime(2024, 3, 31),
         DateTime(2024, 4, 1),
         {{"Charge", 1, "3.00"}}},
    };
    std::string sql;
    // The index becomes the number n in CaseSql, and the loop below relies on it to find the
    // invoice again as 2 * i + 1.
    for (size_t i = 0; i < cases.size(); ++i)
        sql += CaseSql(cases[i], static_cast<int>(i));
    Open(sql);
    vttest::MessageRecorder messages;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        CInvoice invoice(doc.get());
        ASSERT_TRUE(invoice.Load(static_cast<int>(2 * i + 1))) << c.what;
        // Load must come first, as it supplies the customer and date the charges are worked out
        // for. A case without lines still succeeds: an empty invoice is not a failure.
        ASSERT_TRUE(invoice.ComputeCharges()) << c.what;
        ASSERT_EQ(invoice.GetCharges().size(), c.lines.size()) << c.what;
        platform::Currency total;
        for (size_t l = 0; l < c.lines.size(); ++l) {
            const CCharge& line = *invoice.GetCharges()[l];
            EXPECT_EQ(line.Description, c.lines[l].description) << c.what;
            EXPECT_DOUBLE_EQ(line.Quantity, c.lines[l].quantity) << c.what;
            // Parsing the expected text and writing it out again brings both sides to the same
            // form, since a currency drops trailing zeros: "31.00" becomes "31".
            EXPECT_EQ(line.Amount.ToString(), platform::Currency::Parse(c.lines[l].amount)->ToString())
                << c.what;
            total += line.Amount;
        }
        // The total is checked both in the object and in the file, because ComputeCharges also
        // stores it. An invoice without lines must store a zero total, not leave NULL, as it has
        // been worked out too.
        EXPECT_EQ(invoice.GetTotal().ToString(), total.ToString()) << c.what;
        EXPECT_EQ(
            vttest::ReadRows(path, "SELECT Total FROM Invoice WHERE InvoiceID = " + std::to_string(2 * i + 1))
                .at(0)
                .at(0),
            total.ToString())
            << c.what;
    }
    EXPECT_TRUE(messages.messages.empty());
}

// The profile bills 0.5 for each pound gained and passes on event costs. Invoice 1 spans 1 to 30
// April. Invoice 2 shares its customer and date but already has a total, so a write that picked
// the row by those two would show up.
constexpr const char* kEventsHerd = R"sql(
INSERT INTO Customer (CustomerID, CustomerName, Address1, City, State, Zip, AcctNumber)
    VALUES (9000001, 'Smith & <Sons>', '1 Farm Road', 'Dairyville', 'WI', '53000', 'A-7');
INSERT INTO BillingProfile VALUES (8000001, 'Heifers', 0.5, 1);
INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, Birthday, BillingProfileID, CustomerID)
    VALUES (1, 'Bella', 4, 0, 'F', 20230101000000, 8000001, 9000001);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventCost)
    VALUES (1, 1, 20240410000000, 0, 3000002, 12.5),
           (2, 1, 20240412000000, 1, 3000002, 30),
           (3, 1, 20240415000000, 0, 3000002, 0),
           (4, 1, 20240301000000, 0, 3000002, 8);
INSERT INTO Growth (AnimalID, Date, Weight) VALUES (1, 20240301000000, 300), (1, 20240420000000, 352);
INSERT INTO Invoice VALUES (0, 20240331000000, 9000001, NULL);
INSERT INTO Invoice VALUES (1, 20240430000000, 9000001, NULL);
INSERT INTO Invoice VALUES (2, 20240430000000, 9000001, 99.99);
)sql";

// Covers the charges that come from the heifer's records and not from the calendar: costs of
// events and gain in weight.
TEST_F(Invoices, EventCostsAndWeightGainOnlyForWhatHappened) {
    Open(kEventsHerd);
    CInvoice invoice(doc.get());
    ASSERT_TRUE(invoice.Load(1));
    ASSERT_TRUE(invoice.ComputeCharges());
    // The reminder of 12 April and the event without cost give no line; 1 March is before the span.
    ASSERT_EQ(invoice.GetCharges().size(), 2u);
    EXPECT_EQ(invoice.GetCharges()[0]->Description, "Breeding");
    EXPECT_EQ(invoice.GetCharges()[0]->Amount.ToString(), "12.5");
    const CCharge& gain = *invoice.GetCharges()[1];
    // The weighing of 1 March lies before the span but still serves as the starting weight: 352 -
    // 300 = 52 pounds, at 0.5 each 26.
    EXPECT_EQ(gain.Description, "Weight Gain (52.0 lbs)");
    EXPECT_DOUBLE_EQ(gain.Quantity, 52.0);
    EXPECT_EQ(gain.Amount.ToString(), "26");
    // The gain belongs to the whole span, so its line carries the invoice date and not that of the
    // weighing on 20 April.
    EXPECT_EQ(gain.Date, DateTime(2024, 4, 30));
    EXPECT_EQ(invoice.GetTotal().ToString(), "38.5");

    // A metric herd bills kilograms, the amount on the whole number of them.
    doc->settings.UseMetricMeasurements = true;
    // Changed in the loaded profile only, so the next invoice must take its rate from the
    // document's object. At 1 a kilogram the amount shows directly how many were billed.
    doc->GetObjectList().FindByID<CBillingProfile>(8000001)->WeightGainCharge =
        platform::Currency::FromUnits(1);
    CInvoice metric(doc.get());
    ASSERT_TRUE(metric.Load(1));
    ASSERT_TRUE(metric.ComputeCharges());
    ASSERT_EQ(metric.GetCharges().size(), 2u);
    // 52 pounds are 23.587 kilograms. The text shows one decimal, 23.6, while the amount uses the
    // nearest whole number: 24 x 1 = 24.
    EXPECT_EQ(metric.GetCharges()[1]->Description, "Weight Gain (23.6 kgs)");
    EXPECT_EQ(metric.GetCharges()[1]->Amount.ToString(), "24");
}

TEST_F(Invoices, TheTotalIsTheSumOfTheLinesShownAndEachInvoiceWritesItsOwnRow) {
    Open(kEventsHerd);
    {
        // The invoice object is gone before the file is read, so the figures below can only come
        // from what was stored.
        CInvoice invoice(doc.get());
        ASSERT_TRUE(invoice.Load(1));
        ASSERT_TRUE(invoice.ComputeCharges());
    }
    // Invoice 2 has the same customer and date: its total is its own.
    EXPECT_EQ(vttest::ReadRows(path, "SELECT InvoiceID, Total FROM Invoice ORDER BY InvoiceID"),
              (std::vector<std::vector<std::string>>{{"0", "NULL"}, {"1", "38.5"}, {"2", "99.99"}}));

    // A cost changed after the invoice was first shown: shown again, its lines and its stored total
    // agree, so the page always lists what its total bills.
    vttest::MakeDatabaseFile(path, "UPDATE Event SET EventCost = 20 WHERE EventID = 1");
    // The cost was changed in the file behind the document's back. The animal must let go of the
    // events it has already loaded, or the old cost of 12.5 would be billed again.
    doc->GetObjectList().FindByID<CAnimal>(1)->ResetEvents();
    CInvoice again(doc.get());
    ASSERT_TRUE(again.Load(1));
    ASSERT_TRUE(again.ComputeCharges());
    // The event now costs 20 and the gain is still 26. The stored 38.5 must not be reused just
    // because the invoice already has a total.
    EXPECT_EQ(again.GetTotal().ToString(), "46");
    platform::Currency sum;
    for (const auto& line : again.GetCharges())
        sum += line->Amount;
    EXPECT_EQ(sum.ToString(), "46");
    EXPECT_EQ(vttest::ReadRows(path, "SELECT Total FROM Invoice WHERE InvoiceID = 1").at(0).at(0), "46");

    const std::string page = folder.Path("invoice.htm");
    // Written after ComputeCharges, as the page shows the lines and the total worked out there.
    ASSERT_TRUE(again.WriteHTML(page, "", false));
    std::ifstream in(page);
    const std::string html((std::istreambuf_iterator<char>(in)), {});
    // Customer names go into the page as text, so &, < and > have to be escaped. The check for
    // "<Sons>" further down makes sure that the raw form does not appear as well.
    EXPECT_NE(html.find("Smith &amp; &lt;Sons&gt;"), std::string::npos);
    EXPECT_NE(html.find("Dairyville, WI 53000"), std::string::npos);
    EXPECT_NE(html.find("Acct Number: A-7"), std::string::npos);
    EXPECT_NE(html.find("$46.00"), std::string::npos);
    // The former total must be gone, or the page would disagree with the stored one.
    EXPECT_EQ(html.find("$38.50"), std::string::npos);
    // The quantity column has two decimals; the description of the same line has one, 52.0.
    EXPECT_NE(html.find("52.00"), std::string::npos);
    EXPECT_EQ(html.find("<Sons>"), std::string::npos);

    // A new invoice takes the next identifier; the first of a herd takes 0.
    CInvoice created(doc.get());
    ASSERT_TRUE(created.Create(DateTime(2024, 5, 31), 9000001));
    EXPECT_EQ(created.GetInvoiceID(), 3);
    // Creating an invoice only stores its row. It has no total until ComputeCharges has run, and
    // the rules on creating and deleting tell the two states apart.
    EXPECT_FALSE(created.HasTotal());
}

// A heifer in the herd from 1 January 2024, billed 1.00 a day: every day from then on is worth 1.00
// in exactly one stored total, whatever order invoices are made, shown and deleted in.
constexpr const char* kDailyHerd = R"sql(
INSERT INTO Customer (CustomerID, CustomerName) VALUES (9000001, 'Smith');
INSERT INTO BillingProfile VALUES (8000001, 'Daily', 0, 0);
INSERT INTO PeriodicCharge VALUES (8000001, 0, 'Board', 0, 1.00, 0, 3000);
INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, Birthday, DateAcquired, BillingProfileID,
                    CustomerID)
    VALUES (1, 'Bella', 4, 0, 'F', 20230101000000, 20240101000000, 8000001, 9000001);
)sql";

TEST_F(Invoices, EveryDayIsBilledOnceAcrossTheStoredTotals) {
    Open(kDailyHerd);
    // Gives an empty text when the invoice was made, otherwise the reason for the refusal.
    // MayCreate has to be asked before Create, and a refusal leaves the file as it was. The lambda
    // returns a value, so it uses EXPECT where ASSERT would not compile.
    auto make = [&](const DateTime& date) {
        std::string reason;
        if (!CInvoice::MayCreate(doc.get(), date, 9000001, reason))
            return reason;
        CInvoice invoice(doc.get());
        EXPECT_TRUE(invoice.Create(date, 9000001));
        return std::string();
    };
    // Showing an invoice works out its charges and stores its total. From then on its days count
    // as billed.
    auto show = [&](const DateTime& date) {
        CInvoice invoice(doc.get());
        ASSERT_TRUE(invoice.LoadForCustomer(date, 9000001));
        ASSERT_TRUE(invoice.ComputeCharges());
    };
    // At 1.00 a day the sum of the stored totals is the number of days billed. A day billed twice
    // makes it too high and a day left out too low; invoices not worked out yet add nothing.
    auto storedDays = [&] {
        return vttest::ReadValue(path, "SELECT SUM(Total) FROM Invoice WHERE Total IS NOT NULL");
    };
    const DateTime jan31(2024, 1, 31), feb29(2024, 2, 29), mar31(2024, 3, 31);

    EXPECT_EQ(make(jan31), "");
    show(jan31);
    EXPECT_EQ(make(mar31), "");
    show(mar31); // February and March: 60 days
    // January has 31 days, counted from the entry on the 1st, and February and March together have
    // 29 + 31 = 60, which makes 91.
    EXPECT_EQ(storedDays(), "91");
    // 29 February would take February from the invoice of 31 March, which already bills it.
    EXPECT_EQ(make(feb29), "The invoice of Smith dated Mar 31, 2024 already bills the days before it.  A new "
                           "invoice for this customer must be dated after it.");
    // The refused invoice must not have left a row behind.
    EXPECT_EQ(vttest::ReadValue(path, "SELECT COUNT(*) FROM Invoice"), "2");
    // Made again for the same day, an invoice keeps its days.
    EXPECT_EQ(make(jan31), "");
    // Later than every worked-out invoice, or before one not worked out yet, is fine.
    EXPECT_EQ(make(DateTime(2024, 4, 30)), "");
    // The invoice of 30 April is made but not shown, so it has no total yet, and making 31 January
    // again has not cleared the total that was there.
    EXPECT_EQ(storedDays(), "91");

    // Three worked-out invoices: the middle one alone cannot go, since the next would bill its days again.
    vttest::MakeDatabaseFile(path, "DELETE FROM Invoice");
    // The order matters: each invoice is worked out before the next is made, and a date before a
    // worked-out invoice would be refused. The totals become 31, 29 and 31, again 91 days.
    for (const DateTime& d : {jan31, feb29, mar31}) {
        EXPECT_EQ(make(d), "");
        show(d);
    }
    EXPECT_EQ(storedDays(), "91");
    auto id = [&](const DateTime& d) {
        CInvoice invoice(doc.get());
        EXPECT_TRUE(invoice.LoadForCustomer(d, 9000001));
        return invoice.GetInvoiceID();
    };
    // A set of invoices to be deleted together, and whether that may be done.
    struct Deletion {
        std::vector<DateTime> dates;
        bool allowed;
    };
    // A set may go only if no worked-out invoice dated after one of its members stays behind,
    // since that one would reach back over the freed days. January and February together are
    // refused because March stays; February and March may go because only the earlier January
    // stays.
    const Deletion deletions[] = {{{feb29}, false}, {{jan31}, false}, {{jan31, feb29}, false},
                                  {{feb29, mar31}, true}, {{mar31}, true}, {{jan31, feb29, mar31}, true}};
    for (const Deletion& d : deletions) {
        std::vector<int> ids;
        for (const DateTime& date : d.dates)
            ids.push_back(id(date));
        std::string reason;
        // MayDelete only answers the question and deletes nothing, so each set is tried against
        // the same three invoices.
        EXPECT_EQ(CInvoice::MayDelete(doc.get(), ids, reason), d.allowed) << reason;
        // A reason is given exactly when the deletion is refused.
        EXPECT_EQ(reason.empty(), d.allowed);
    }
    std::string reason;
    // The reason names both the invoice asked about and the later one that stands in the way, so
    // the user knows which to delete first.
    CInvoice::MayDelete(doc.get(), {id(feb29)}, reason);
    EXPECT_EQ(reason, "The invoice of Smith dated Feb 29, 2024 cannot be deleted: the invoice dated Mar 31, 2024, which "
                      "has been worked out, would then bill its days again.  Delete that invoice with it, or first.");
}

} // namespace
