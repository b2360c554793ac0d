/*
 * Checks how events are recorded for one or several animals, from the checks on what was typed to
 * the rows written and the objects in memory. A request goes to the recorder, which asks the
 * answers object whatever a window would ask the user, writes the file and refreshes the loaded
 * animals and semen; the tests then read the file separately. The answers are scripted before a
 * save, and the questions and messages they received are compared after it. Reminders reach the
 * file either as rows proposed beforehand and carried in the request, or worked out by the save
 * itself when a pregnancy check names several animals.
 */
#include "events/EventRecorder.h"

#include "database/Globals.h"
#include "events/ProtocolType.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Semen.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::DateTime;
using Rows = std::vector<std::vector<std::string>>;

// The day everything is recorded on.
const DateTime kDay(2024, 6, 1);

// The values are the AnimalIDs of the rows below and must change together with them. The enum is
// unscoped so that its names can stand directly in the lists of animal identifiers.
enum Cow { kAnn = 1, kBea = 2, kCat = 3, kDee = 4, kEve = 5, kFay = 6, kGus = 7 };

// A cow herd: fresh cows that calved 100 days before the day (Ann bred 52 days before it, Cat
// carrying a transferred embryo from Bea), Bea dry, Eve not to be bred, a bull, and two semen items.
const char* const kHerdSql = R"sql(
    INSERT INTO Operator VALUES (2000001, 'Tom', '');
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, Birthday, DoNotBreed) VALUES
        (1, 'Ann', 4, 'F', 20200101000000, 0), (2, 'Bea', 4, 'F', 20200101000000, 0),
        (3, 'Cat', 4, 'F', 20200101000000, 0), (4, 'Dee', 4, 'F', 20200101000000, 0),
        (5, 'Eve', 4, 'F', 20200101000000, 1), (6, 'Fay', 4, 'F', 20200101000000, 0),
        (7, 'Gus', 4, 'M', 20180101000000, 0);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 92), (3, 58), (4, 58), (5, 58), (6, 58), (7, 86);
    INSERT INTO Semen (SemenID, BarnName, StrawsAvailable) VALUES (5000001, 'Atlas', 5), (5000002, 'Bolt', 1);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
        (1, 1, 20240222000000, 0, 3000006), (2, 1, 20240410000000, 0, 3000002),
        (3, 2, 20230601000000, 0, 3000006), (4, 2, 20240501000000, 0, 3000007),
        (5, 2, 20240515000000, 0, 3000002),
        (6, 3, 20240222000000, 0, 3000006), (7, 3, 20240410000000, 0, 3000018),
        (8, 4, 20240222000000, 0, 3000006), (9, 5, 20240222000000, 0, 3000006),
        (10, 6, 20240222000000, 0, 3000006);
    INSERT INTO EventArg (EventID, EventTypeArgID, ArgValue) VALUES
        (2, 1, 'Atlas'), (7, 6, 'Atlas'), (7, 8, 'Bea');
    INSERT INTO ProtocolType VALUES (10000001, 'Synch');
    INSERT INTO ProtocolTypeEventType VALUES (10000001, 3000053, 0), (10000001, 3000016, 7),
        (10000001, 3000016, 9), (10000001, 3000002, 10);
)sql";

// Gives each test its own herd file, a document loaded from it and one recorder whose answers the
// test scripts. Ten events are seeded, so the first event a test saves gets identifier 11 unless
// the test inserts rows of its own.
class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        path = vttest::MakeHerdFile(folder, "herd.hrdx", kHerdSql);
        doc = std::make_unique<vttest::TestHerdDocument>(path);
        CEventType::LoadAll(doc.get(), doc->GetObjectList());
        doc->LoadAnimals();
        // Both semen items are put into the object list by hand, so that tests can find them by
        // identifier and compare what they show with the file.
        doc->GetObjectList().AddObject(std::make_unique<CSemen>(5000001, doc.get()));
        doc->GetObjectList().AddObject(std::make_unique<CSemen>(5000002, doc.get()));
        CProtocolType::LoadAll(doc.get(), doc->GetObjectList());
        // By default a refused animal is recorded anyway; tests about refusals set another answer.
        // The recorder works on this same object, so answers changed after its construction still
        // count.
        answers.recordAnyway = platform::IDYES;
        rec = std::make_unique<CEventRecorder>(*doc, answers);
    }
    // The smallest request: a type, animals and the common day, with no arguments, reminders or
    // protocol. A test sets only what it is about.
    static CEventRecordRequest Request(int type, std::vector<int> animals) {
        CEventRecordRequest r;
        r.EventTypeID = type;
        r.AnimalIDs = std::move(animals);
        r.Date = kDay;
        return r;
    }
    CEventRecordResult Save(const CEventRecordRequest& r) { return rec->Save(r); }
    Rows Read(const std::string& sql) { return vttest::ReadRows(path, sql); }
    std::string Value(const std::string& sql) { return vttest::ReadValue(path, sql); }
    // Every row a save may touch, to compare the file before and after.
    Rows Everything() {
        Rows all;
        // Each table is read in a fixed order, so two snapshots differ only when a row differs. A
        // table that saves newly write to must be added here, or the tests that nothing was
        // written will not notice it.
        for (const char* sql :
             {"SELECT * FROM Event ORDER BY EventID",
              "SELECT * FROM EventArg ORDER BY EventID, EventTypeArgID",
              "SELECT * FROM GroupMembership ORDER BY ObjectID, GroupID",
              "SELECT * FROM Semen ORDER BY SemenID", "SELECT * FROM Protocol ORDER BY ProtocolID",
              "SELECT * FROM Animal ORDER BY AnimalID", "SELECT * FROM Growth ORDER BY AnimalID"}) {
            Rows rows = Read(sql);
            all.insert(all.end(), rows.begin(), rows.end());
        }
        return all;
    }
    // The reminders of an animal as (type, date) pairs.
    Rows Reminders(int animal) {
        // Sorting by date puts a dry-off before its calving, the reverse of the order in which
        // ProposeReminders lists them.
        return Read("SELECT EventTypeID, EventDate FROM Event WHERE IsFutureEvent = 1 AND AnimalID = " +
                    std::to_string(animal) + " ORDER BY EventDate, EventTypeID");
    }
    // The pointer belongs to the document's object list and is null when the identifier names no
    // animal.
    CAnimal* Animal(int id) { return doc->GetObjectList().FindByID<CAnimal>(id); }
    CEventType* Type(int id) { return doc->GetObjectList().FindByID<CEventType>(id); }
    static std::string DB(const DateTime& d) { return d.ToDBString(); }

    // The order matters on destruction: the recorder goes first, then the answers and the document
    // it works on, and the folder with the file last.
    vttest::TempFolder folder;
    std::string path;
    std::unique_ptr<vttest::TestHerdDocument> doc;
    CDecidedEventAnswers answers;
    std::unique_ptr<CEventRecorder> rec;
};

} // namespace

// Each case spoils one thing in a heat for Ann that would otherwise pass, and expects exactly one
// message and the field the window should return to.
TEST_F(Recording, ChecksRefuseWithTheirMessageAndWriteNothing) {
    struct Case {
        const char* what;
        std::function<void(CEventRecordRequest&)> change;
        std::string message;
        EventField focus;
        // The row within the argument or reminder grid, counted from 0, or -1 where the field has
        // no rows.
        int row;
    };
    auto breeding = [](CEventRecordRequest& r) { r.EventTypeID = kBreeding; };
    const std::vector<Case> cases = {
        {"cost", [](auto& r) { r.Cost = "12x"; }, "Please enter a valid cost.", EventField::Cost, -1},
        {"type", [](auto& r) { r.EventTypeID = -1; }, "Please select an event type.", EventField::EventType,
         -1},
        {"both sires",
         [&](auto& r) {
             breeding(r);
             r.Arguments = {{1, "Atlas"}, {3, "HO1"}};
         },
         "Please specify either the Sire Registration ID OR the Sire Barn Name but not both.",
         EventField::Argument, -1},
        {"both donors",
         [](auto& r) {
             r.EventTypeID = kEmbryoTransfer;
             r.Arguments = {{8, "Bea"}, {9, "HO2"}};
         },
         "Please specify either the Donor Dam Registration ID OR the Donor Dam Barn Name but not both.",
         EventField::Argument, -1},
        {"no animal", [](auto& r) { r.AnimalIDs = {99}; }, "No animals are selected for this event.",
         EventField::Animals, -1},
        {"no animal for a reminder",
         [](auto& r) {
             // An empty list is refused like a list of unknown identifiers, but the message speaks
             // of a reminder, since the flag chooses the wording.
             r.AnimalIDs.clear();
             r.Reminder = true;
         },
         "No animals are selected for this reminder.", EventField::Animals, -1},
        {"no date", [](auto& r) { r.Date = DateTime(); }, "Please enter a date for this event.",
         EventField::Date, -1},
        {"required whole number empty", [](auto& r) { r.EventTypeID = kCalving; },
         "Please enter an integer value for 'Number of Live Young'.", EventField::Argument, 0},
        {"whole number not a number",
         [](auto& r) {
             r.EventTypeID = kCalving;
             r.Arguments = {{2, "two"}};
         },
         "Please enter an integer value for 'Number of Live Young'.", EventField::Argument, 0},
        {"whole number not a number on a reminder",
         [](auto& r) {
             // A reminder may leave a required argument empty, but a value that was typed is still
             // checked; only emptiness is excused.
             r.EventTypeID = kCalving;
             r.Reminder = true;
             r.Arguments = {{2, "2x"}};
         },
         "Please enter an integer value for 'Number of Live Young'.", EventField::Argument, 0},
        {"decimal sign alone",
         [](auto& r) {
             r.EventTypeID = kBSTInjection;
             r.Arguments = {{53, "-"}};
         },
         "Please enter a floating point value for 'Dosage'.", EventField::Argument, 0},
        {"decimal comma in English",
         [](auto& r) {
             // The request keeps its default number marks here. The same kind of text, "2,25", is
             // accepted in a later test under comma marks.
             r.EventTypeID = kBSTInjection;
             r.Arguments = {{53, "2,5"}};
         },
         "Please enter a floating point value for 'Dosage'.", EventField::Argument, 0},
        {"decimal that reads two ways in Spanish",
         [](auto& r) {
             // Under comma marks this could mean one or one thousand, so it is refused instead of
             // guessed. "0.5" under the same marks can be read only one way and is accepted
             // elsewhere.
             r.EventTypeID = kBSTInjection;
             r.Marks = platform::kCommaDecimal;
             r.Arguments = {{53, "1.000"}};
         },
         "Please enter a floating point value for 'Dosage'.", EventField::Argument, 0},
        {"whole number out of range",
         [](auto& r) {
             // One above the upper bound of 5; the text is a proper whole number, so it passes the
             // form check and fails only the range check.
             r.EventTypeID = kCalving;
             r.Arguments = {{2, "6"}};
         },
         "Please enter a value from 0 to 5 for 'Number of Live Young'.", EventField::Argument, 0},
        {"text too long",
         [&](auto& r) {
             // Sixteen characters, one too many. The expected row is 1 although the request holds
             // a single argument: the row is the place among the type's arguments, where the
             // sire's barn name comes first.
             breeding(r);
             r.Arguments = {{3, "HO1234567890ABCD"}};
         },
         "Please enter a string from 0 to 15 characters for 'Sire Registration ID'.", EventField::Argument,
         1},
        {"two decimal points",
         [](auto& r) {
             r.EventTypeID = kBSTInjection;
             r.Arguments = {{53, "1.2.3"}};
         },
         "Please enter a floating point value for 'Dosage'.", EventField::Argument, 0},
        {"minus after the start",
         [](auto& r) {
             r.EventTypeID = kBSTInjection;
             r.Arguments = {{53, "1-2"}};
         },
         "Please enter a floating point value for 'Dosage'.", EventField::Argument, 0},
        {"exponent",
         [](auto& r) {
             // As an exponent this would be 10 and within the range, so the refusal comes from the
             // way it is written and not from its value.
             r.EventTypeID = kBSTInjection;
             r.Arguments = {{53, "1e1"}};
         },
         "Please enter a floating point value for 'Dosage'.", EventField::Argument, 0},
        {"decimal out of range",
         [](auto& r) {
             r.EventTypeID = kBSTInjection;
             r.Arguments = {{53, "10.5"}};
         },
         "Please enter a value from 0.00 to 10.00 for 'Dosage'.", EventField::Argument, 0},
        {"required choice", [](auto& r) { r.EventTypeID = 3000008; }, "Please select a value for 'Vaccine'.",
         EventField::Argument, 0},
        {"reminder row without a type",
         [](auto& r) {
             // The first reminder row is complete, so the focus must go to the second, which is
             // row 1.
             r.EventTypeID = kHeat;
             r.Reminders = {{"Breeding", kDay.AddDays(21)}, {"", kDay.AddDays(30)}};
         },
         "Please select a reminder type.", EventField::Reminder, 1},
        {"protocol not chosen",
         [](auto& r) {
             r.EventTypeID = 3000053;
             r.Arguments = {{66, "GNRH"}};
             r.Protocol = ProtocolChoice::Start;
         },
         "Select a protocol or remove the checkbox.", EventField::Protocol, -1},
        {"protocol not started by the type",
         [](auto& r) {
             // The protocol's step on day 0 is of type 3000053. A heat is not that step and so
             // cannot start it, and the message names the animal.
             r.Protocol = ProtocolChoice::Start;
             r.ProtocolTypeID = 10000001;
         },
         "'Ann' is not eligible for the selected protocol.", EventField::Protocol, -1},
    };
    // Taken once before the cases and compared once after them, so a row written by any refused
    // save would show.
    const Rows before = Everything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEventRecordRequest r = Request(kHeat, {kAnn});
        c.change(r);
        // Cleared for each case, so the comparison also proves that a refusal gives one message
        // and not one for every failed check.
        answers.messages.clear();
        const CEventRecordResult result = Save(r);
        EXPECT_FALSE(result.Saved);
        EXPECT_EQ(answers.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(result.Focus, c.focus);
        EXPECT_EQ(result.Row, c.row);
    }
    EXPECT_EQ(Everything(), before);
}

TEST_F(Recording, ValuesThatPassTheChecksAreStoredAsTheirTypeGivesThem) {
    // A reminder enforces no required argument.
    CEventRecordRequest reminder = Request(kCalving, {kAnn});
    // This flag makes the save write a pending reminder, which is why the empty number of live
    // young passes here and is refused for a calving.
    reminder.Reminder = true;
    reminder.Arguments = {{2, ""}};
    reminder.OperatorID = 2000001;
    reminder.Notes = std::string(60, 'n');
    ASSERT_TRUE(Save(reminder).Saved);
    // The operator given in the request is not stored for a reminder, and the 60 characters of
    // notes are cut to 50.
    EXPECT_EQ(
        Read(
            "SELECT IsFutureEvent, OperatorID, ProtocolID, length(EventNotes) FROM Event WHERE EventID = 11"),
        (Rows{{"1", "NULL", "NULL", "50"}}));
    // Every argument of the type gets a row, also number 59, which the request never mentioned.
    // Each row keeps a copy of the prompt beside its value.
    EXPECT_EQ(Read("SELECT EventTypeArgID, ArgValue, ArgPromptDuplicate FROM EventArg WHERE EventID = 11"),
              (Rows{{"2", "", "Number of Live Young"}, {"59", "", "Difficulty Level"}}));
    // No group move, no settlement and no reminders of its own.
    EXPECT_EQ(Value("SELECT GroupID FROM GroupMembership WHERE ObjectID = 1"), "58");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Event"), "11");

    // Numbers are stored with "." as decimal point, as the user's language wrote them.
    struct Dosage {
        const char* typed;
        platform::NumberMarks marks;
    };
    // The values cover a minus sign, a point with nothing after it, the upper bound itself, a
    // decimal comma, and a point that cannot be a thousands mark.
    for (const Dosage& dosage :
         {Dosage{"-1.5", platform::kPointDecimal}, Dosage{"5.", platform::kPointDecimal},
          Dosage{"10", platform::kPointDecimal}, Dosage{"2,25", platform::kCommaDecimal},
          Dosage{"0.5", platform::kCommaDecimal}}) {
        SCOPED_TRACE(dosage.typed);
        CEventRecordRequest r = Request(kBSTInjection, {kBea});
        r.Marks = dosage.marks;
        r.Arguments = {{53, dosage.typed}};
        // The dosage range starts at 0, so the minimum is lowered or -1.5 would be refused. The
        // change is made to the type in memory and lasts for the rest of this test.
        if (std::string(dosage.typed) == "-1.5")
            Type(kBSTInjection)->GetArg(0)->MinValFloat = -2;
        ASSERT_TRUE(Save(r).Saved);
    }
    // The text is normalised and not stored as typed: "5." becomes 5 and "2,25" becomes 2.25.
    EXPECT_EQ(Read("SELECT ArgValue FROM EventArg WHERE EventTypeArgID = 53 ORDER BY EventID"),
              (Rows{{"-1.5"}, {"5"}, {"10"}, {"2.25"}, {"0.5"}}));
}

// The limit counts days on both sides of the event and includes its last day. With 3, the
// vaccinations of 29 May and 4 June are settled and those of 28 May and 5 June stay; 0 settles
// none of them, and -1 settles the type's reminders whatever their distance.
TEST_F(Recording, SettlementByDeleteRemindersWithinAtItsBoundary) {
    struct Case {
        int within;
        int eventType;
        std::vector<int> kept; // the pending reminders still there afterwards
    };
    // Pending reminders of Ann: vaccinations 3 and 4 days before and after the day, a breeding, a
    // calving and a mastitis check.
    const char* pending = R"sql(
        INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
            (101, 1, 20240528000000, 1, 3000008), (102, 1, 20240529000000, 1, 3000008),
            (103, 1, 20240604000000, 1, 3000008), (104, 1, 20240605000000, 1, 3000008),
            (105, 1, 20240620000000, 1, 3000002), (106, 1, 20241201000000, 1, 3000006),
            (107, 1, 20240701000000, 1, 3000059);
        INSERT INTO EventArg VALUES (102, 72, 'Brucella', 'Vaccine');
    )sql";
    const std::vector<Case> cases = {
        {3, 3000008, {101, 105, 106, 107, 104}},
        {0, 3000008, {101, 102, 103, 104, 105, 106, 107}},
        {-1, 3000008, {105, 106, 107}},
        // A heat settles every pending breeding, pregnancy, calving and dry-off reminder.
        {-1, kHeat, {101, 102, 103, 104, 107}},
        // Breeding within 3 days: the calving reminder goes anyway, the breeding 19 days later stays.
        {3, kBreeding, {101, 102, 103, 104, 105, 107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.eventType << " within " << c.within);
        // Removes what the previous case saved along with its pending rows, then puts the same
        // seven reminders back, so that the cases do not depend on one another.
        doc->GetDatabase()->ExecuteSQL("DELETE FROM Event WHERE EventID > 10");
        doc->GetDatabase()->ExecuteSQL(pending);
        // Set on the loaded type, which the save consults; the file's own value is not touched.
        Type(c.eventType)->DeleteRemindersWithin = c.within;
        CEventRecordRequest r = Request(c.eventType, {kAnn});
        // A vaccination is refused without a vaccine, so the argument is filled in. The request
        // carries no reminder rows, so what is pending after the save is just what was kept.
        r.Arguments = {{72, "Brucella"}};
        ASSERT_TRUE(Save(r).Saved);
        std::vector<int> kept = c.kept;
        // The expected lists are not all in order, for instance 104 stands last in the first case,
        // while the query returns rising identifiers.
        std::sort(kept.begin(), kept.end());
        Rows expected;
        for (int id : kept)
            expected.push_back({std::to_string(id)});
        EXPECT_EQ(Read("SELECT EventID FROM Event WHERE IsFutureEvent = 1 ORDER BY EventID"), expected);
        // Reminder 102 has an argument, so settling it must take that row along and leave no
        // argument without its event.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM EventArg WHERE EventID NOT IN (SELECT EventID FROM Event)"),
                  "0");
    }
}

// The calving is counted from the last breeding: 10 April 2024 plus 280 days is 15 January 2025,
// and the dry-off 60 days before it is 16 November 2024. For a transfer the count starts 7 days
// earlier, so Cat's 10 April counts as 3 April and gives 8 January 2025.
TEST_F(Recording, CalvingAndDryOffFromTheLastBreedingOrTransfer) {
    struct Case {
        Cow cow;
        DateTime calving; // the expected calving reminder
        bool dryOff;      // a dry-off reminder too
    };
    const std::vector<Case> cases = {
        {kAnn, DateTime(2024, 4, 10).AddDays(280), true},  // fresh, bred 52 days before
        {kBea, DateTime(2024, 5, 15).AddDays(280), false}, // dry: only the calving
        {kCat, DateTime(2024, 4, 3).AddDays(280), true},   // embryo transfer: 7 days earlier
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cow);
        // Proposing writes nothing; it returns the rows a window would show and the user could
        // change before saving.
        const CReminderProposal proposal = rec->ProposeReminders(Request(kConfirmedPregnant, {c.cow}));
        EXPECT_FALSE(proposal.CalvingDryOffAtSave);
        std::vector<std::pair<std::string, DateTime>> rows;
        for (const CReminderRow& row : proposal.Rows)
            rows.emplace_back(row.EventTypeName, row.Date);
        // The calving stands first and the dry-off, where there is one, follows it. Code that
        // reads the first row as the calving relies on this order.
        std::vector<std::pair<std::string, DateTime>> expected{{"Calving", c.calving}};
        if (c.dryOff)
            expected.emplace_back("Dry Off", c.calving.AddDays(-60));
        EXPECT_EQ(rows, expected);
    }
    // Several animals: worked out when saving, so the grid shows none.
    const CReminderProposal several = rec->ProposeReminders(Request(kConfirmedPregnant, {kAnn, kCat}));
    // The flag tells an empty grid whose reminders are still to come at the save from one that has
    // none.
    EXPECT_TRUE(several.CalvingDryOffAtSave);
    EXPECT_TRUE(several.Rows.empty());
    // A goat herd's gestation.
    doc->settings.GestationDuration = 150;
    // The duration is read from the settings at each call, so the change counts at once, with no
    // new recorder or reload.
    EXPECT_EQ(rec->ComputeCalvingDryOffDates(kAnn, kDay)->Calving, DateTime(2024, 4, 10).AddDays(150));
    // Dee has calved but has no breeding or transfer, so there is nothing to count from and the
    // result is empty.
    EXPECT_FALSE(rec->ComputeCalvingDryOffDates(kDee, kDay));
}

// Guards two borders: a breeding on the very day of the check still counts, and the grid's way and
// the save's way of working out the dates must agree.
TEST_F(Recording, PregnancyCheckOnTheDayOfItsBreedingGivesTheSameRemindersForOneOrThree) {
    doc->GetDatabase()->ExecuteSQL(
        "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) "
        "VALUES (21, 4, 20240601000000, 0, 3000002), (22, 5, 20240601000000, 0, 3000002), "
        "(23, 6, 20240601000000, 0, 3000002)");
    // One animal: the grid proposes the reminders and the save writes the grid's rows.
    CEventRecordRequest one = Request(kConfirmedPregnant, {kDee});
    const CReminderProposal proposal = rec->ProposeReminders(one);
    // For one animal the save writes the rows it is handed, so the proposal has to be copied into
    // the request.
    one.Reminders = proposal.Rows;
    ASSERT_TRUE(Save(one).Saved);
    // Counted from the breeding on the day itself: calving after 280 days, dry-off after 280 - 60
    // = 220.
    const Rows expected{{"3000007", DB(kDay.AddDays(220))}, {"3000006", DB(kDay.AddDays(280))}};
    EXPECT_EQ(Reminders(kDee), expected);

    // Three animals: the save works them out per animal.
    doc->GetDatabase()->ExecuteSQL("DELETE FROM Event WHERE EventID > 23");
    // The SQL above removed the pregnancy check behind the document's back. Without this reset
    // Dee's loaded events could still hold it when the next save checks her.
    Animal(kDee)->ResetEvents();
    // No reminder rows are passed, so those found below can only come from the save.
    ASSERT_TRUE(Save(Request(kConfirmedPregnant, {kDee, kEve, kFay})).Saved);
    EXPECT_TRUE(answers.messages.empty());
    for (Cow cow : {kDee, kEve, kFay})
        EXPECT_EQ(Reminders(cow), expected) << cow;
    // Each reminder names the pregnancy check it follows.
    EXPECT_EQ(
        Value(
            "SELECT COUNT(*) FROM Event r JOIN Event e ON r.ParentEventID = e.EventID WHERE r.IsFutureEvent "
            "= 1 AND e.EventTypeID = 3000004 AND r.AnimalID = e.AnimalID"),
        "6");
}

// Whether the save works out the dates depends on how many animals were requested, not on how many
// remain. Going by the remaining one would wait for grid rows that were never proposed, and Dee
// would get no reminders.
TEST_F(Recording, PregnancyCheckForSeveralKeepsItsRemindersWhenOnlyOneIsLeft) {
    // Fay is already confirmed pregnant and is left out; Dee alone still gets her reminders.
    doc->GetDatabase()->ExecuteSQL(
        "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) "
        "VALUES (21, 4, 20240501000000, 0, 3000002), (22, 6, 20240401000000, 0, 3000002), "
        "(23, 6, 20240501000000, 0, 3000004)");
    // Answers No for every refused animal; with two animals requested this leaves Fay out and lets
    // the save go on.
    answers.recordAnyway = platform::IDNO;
    const CEventRecordResult result = Save(Request(kConfirmedPregnant, {kDee, kFay}));
    ASSERT_TRUE(result.Saved);
    EXPECT_EQ(answers.questions,
              std::vector<std::string>{"Fay:\nThis animal is already confirmed pregnant.\nDo you "
                                       "want to add this event anyway?"});
    EXPECT_EQ(result.AnimalIDs, std::vector<int>{kDee});
    // 1 May 2024 plus 280 days is 5 February 2025, with the dry-off on 7 December 2024.
    const DateTime calving = DateTime(2024, 5, 1).AddDays(280);
    EXPECT_EQ(Reminders(kDee), (Rows{{"3000007", DB(calving.AddDays(-60))}, {"3000006", DB(calving)}}));
}

TEST_F(Recording, PregnancyCheckWithoutABreedingSaysSoAfterTheCommit) {
    vttest::MessageRecorder boxes;
    // A missing breeding does not refuse the pregnancy check: Dee's event is recorded without
    // reminders, and Ann, bred on 10 April, gets both of hers.
    ASSERT_TRUE(Save(Request(kConfirmedPregnant, {kDee, kAnn})).Saved);
    EXPECT_EQ(answers.messages, std::vector<std::string>{"No appropriate breeding event was found for this "
                                                         "animal, so no calving or dry-off reminders will be "
                                                         "generated."});
    EXPECT_TRUE(Reminders(kDee).empty());
    EXPECT_EQ(Reminders(kAnn).size(), 2u);
}

TEST_F(Recording, BreedingFollowUpIsWrittenBySaveAndCancelWritesNothing) {
    CEventRecordRequest r = Request(kConfirmedPregnant, {kDee, kAnn, kFay});
    // Ann is bred; Dee and Fay are asked about.
    answers.cancelBreedings = true;
    // Cancelling must leave the request as it was, so that asking again starts from the beginning.
    EXPECT_FALSE(rec->AskBreedingFollowUp(r));
    EXPECT_EQ(answers.breedingQuestions, (std::vector<std::vector<int>>{{kDee, kFay}}));
    EXPECT_TRUE(r.FollowUps.empty());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Event"), "10");

    answers.cancelBreedings = false;
    // A breeding 30 days before the check, to Atlas. Fay gets no scripted breeding, which stands
    // for a user who leaves her line open.
    answers.breedings[kDee] = {kDee, 30, "", "Atlas"};
    ASSERT_TRUE(rec->AskBreedingFollowUp(r));
    // Both animals asked about get an entry, Fay's without a breeding, so the count of entries is
    // not the count of breedings to write.
    ASSERT_EQ(r.FollowUps.size(), 2u);
    // The grid counts the pending breeding.
    CEventRecordRequest single = r;
    // Narrowed to Dee but still carrying the follow-ups, from which the proposal must take the
    // breeding that is not in the file yet.
    single.AnimalIDs = {kDee};
    const CReminderProposal proposal = rec->ProposeReminders(single);
    ASSERT_FALSE(proposal.Rows.empty());
    // Thirty days back and 280 forward puts the calving 250 days after the check.
    EXPECT_EQ(proposal.Rows[0].Date, kDay.AddDays(-30 + 280));
    // Asked again, only Fay (no breeding chosen) is asked.
    rec->AskBreedingFollowUp(r);
    EXPECT_EQ(answers.breedingQuestions.back(), std::vector<int>{kFay});
    // Asking and proposing have written nothing so far; the breeding exists only in the request.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Event"), "10");

    // The save writes Dee's breeding first; Fay, fresh and open, has no breeding to count from.
    ASSERT_TRUE(Save(r).Saved);
    EXPECT_TRUE(answers.questions.empty());
    // The gaps in the numbers are the reminders: Dee's check is 12 and her two reminders 13 and
    // 14, Ann's check is 15 with 16 and 17, and Fay's is 18 with none. Each animal is thus
    // finished before the next begins.
    EXPECT_EQ(
        Read("SELECT EventID, AnimalID, EventDate, EventTypeID, OperatorID FROM Event WHERE EventID > 10 AND "
             "IsFutureEvent = 0 ORDER BY EventID"),
        (Rows{{"11", "4", DB(kDay.AddDays(-30)), "3000002", "NULL"},
              {"12", "4", DB(kDay), "3000004", "NULL"},
              {"15", "1", DB(kDay), "3000004", "NULL"},
              {"18", "6", DB(kDay), "3000004", "NULL"}}));
    EXPECT_EQ(answers.messages, std::vector<std::string>{"No appropriate breeding event was found for this "
                                                         "animal, so no calving or dry-off reminders will be "
                                                         "generated."});
    // A breeding added this way stores only the sire that was given, unlike an ordinary save,
    // which writes a row for every argument of the type.
    EXPECT_EQ(Read("SELECT EventTypeArgID, ArgValue, ArgPromptDuplicate FROM EventArg WHERE EventID = 11"),
              (Rows{{"1", "Atlas", "Sire Barn Name"}}));
    EXPECT_EQ(Reminders(kDee),
              (Rows{{"3000007", DB(kDay.AddDays(190))}, {"3000006", DB(kDay.AddDays(250))}}));
    // No straw is taken for the breedings the pregnancy check adds.
    EXPECT_EQ(Value("SELECT StrawsAvailable FROM Semen WHERE SemenID = 5000001"), "5");
}

TEST_F(Recording, AutomaticGroupMoveIsSeenByTheAnimal) {
    // Values an open window shows before the save are shown new after it.
    EXPECT_EQ(Animal(kAnn)->GetPropertyValue("Group ID", kDay), "58");
    EXPECT_EQ(Animal(kAnn)->GetPropertyValue("Lactation Status", kDay), "Fresh");
    ASSERT_TRUE(Save(Request(kDryOff, {kAnn})).Saved);
    // A single row is left, so the move replaces the old group and does not add a second one.
    EXPECT_EQ(Read("SELECT GroupID FROM GroupMembership WHERE ObjectID = 1"), (Rows{{"92"}}));
    EXPECT_EQ(Animal(kAnn)->GetPropertyValue("Group ID", kDay), "92");
    EXPECT_EQ(Animal(kAnn)->GetPropertyValue("Lactation Status", kDay), "Dry");
}

TEST_F(Recording, StrawsAreTakenPerAnimalAndStopAtNothing) {
    CSemen* atlas = doc->GetObjectList().FindByID<CSemen>(5000001);
    CSemen* bolt = doc->GetObjectList().FindByID<CSemen>(5000002);
    EXPECT_EQ(atlas->GetPropertyValue("Straws Available", kDay), "5");
    EXPECT_EQ(bolt->GetPropertyValue("Straws Available", kDay), "1");
    // Only Ann's breeding counts. Cat's embryo transfer names Atlas as sire too but is no
    // insemination with his straws.
    EXPECT_EQ(atlas->GetPropertyValue("Total Inseminations", kDay), "1");

    // Three animals, the middle one refused and left out: two straws.
    answers.eligibilityAnswers = {platform::IDNO};
    CEventRecordRequest r = Request(kBreeding, {kDee, kEve, kFay});
    // The lower-case name must still find the item Atlas; names are matched without regard to
    // case.
    r.Arguments = {{1, "atlas"}};
    const CEventRecordResult result = Save(r);
    ASSERT_TRUE(result.Saved);
    // Asked from the last animal to the first; only Eve is refused.
    EXPECT_EQ(
        answers.questions,
        std::vector<std::string>{"Eve:\nThis animal has been designated Do Not Breed.\nDo you want to add "
                                 "this event anyway?"});
    EXPECT_EQ(result.AnimalIDs, (std::vector<int>{kDee, kFay}));
    // The animals are checked from last to first but written in the order of the request, so Dee's
    // event comes before Fay's.
    EXPECT_EQ(Read("SELECT AnimalID FROM Event WHERE EventID > 10 ORDER BY EventID"), (Rows{{"4"}, {"6"}}));
    // Five straws less one for each recorded animal, which is two; Eve, left out, costs none.
    EXPECT_EQ(Value("SELECT StrawsAvailable FROM Semen WHERE SemenID = 5000001"), "3");
    EXPECT_EQ(atlas->GetPropertyValue("Straws Available", kDay), "3");
    EXPECT_EQ(atlas->GetPropertyValue("Total Inseminations", kDay), "3");

    // Bolt has one straw for three animals, so taking one for each would give -2 and the stock has
    // to stop at 0.
    r.Arguments = {{1, "Bolt"}};
    r.Date = kDay.AddDays(1);
    // With the scripted list empty the general answer applies again. It is needed here, since Dee
    // and Fay were bred by the save before and Eve is not to be bred.
    answers.eligibilityAnswers.clear();
    answers.recordAnyway = platform::IDYES;
    ASSERT_TRUE(Save(r).Saved);
    EXPECT_EQ(Value("SELECT StrawsAvailable FROM Semen WHERE SemenID = 5000002"), "0");
    EXPECT_EQ(bolt->GetPropertyValue("Straws Available", kDay), "0");
}

TEST_F(Recording, OneAnimalRefusedEndsTheSaveAndEveryAnimalLeftOutSavesNothing) {
    answers.recordAnyway = platform::IDNO;
    // With a single animal, No leaves nothing to record, so the save counts as not done and a
    // window can stay open.
    EXPECT_FALSE(Save(Request(kBreeding, {kEve})).Saved);
    // Several animals: No leaves each out, and the save still succeeds with nothing written.
    CEventRecordRequest r = Request(kBreeding, {kEve, kEve});
    EXPECT_TRUE(Save(r).Saved);
    answers.recordAnyway = platform::IDCANCEL;
    // Cancel ends the whole save, so Dee, who would pass, is not recorded either. The count that
    // follows covers all three attempts.
    EXPECT_FALSE(Save(Request(kBreeding, {kDee, kEve})).Saved);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Event"), "10");
}

TEST_F(Recording, ProtocolStartedAndContinuedThroughTheSave) {
    CEventRecordRequest start = Request(3000053, {kAnn, kDee});
    start.Arguments = {{66, "GNRH"}};
    start.Protocol = ProtocolChoice::Start;
    start.ProtocolTypeID = 10000001;
    // The protocol is set on the request before proposing, because its later steps are part of the
    // proposal.
    start.Reminders = rec->ProposeReminders(start).Rows;
    // The type's own expected breeding, then the protocol's later steps.
    ASSERT_EQ(start.Reminders.size(), 4u);
    // The type's own row, 21 days on, comes first; the protocol's steps for days 7, 9 and 10
    // follow. The flag marks them, and the save writes the note "Generated from protocol" for
    // them.
    EXPECT_FALSE(start.Reminders[0].FromProtocol);
    EXPECT_TRUE(start.Reminders[3].FromProtocol);
    ASSERT_TRUE(Save(start).Saved);
    // Each animal gets an enrolment of its own, open for as long as its end date is NULL.
    EXPECT_EQ(Read("SELECT ProtocolID, AnimalID, StartDate, EndDate FROM Protocol ORDER BY ProtocolID"),
              (Rows{{"1", "1", DB(kDay), "NULL"}, {"2", "4", DB(kDay), "NULL"}}));
    // Only the event that starts the protocol carries the enrolment's number. The reminders made
    // from it have none and can be told only by their note.
    EXPECT_EQ(Read("SELECT EventTypeID, EventDate, EventNotes, ProtocolID FROM Event WHERE AnimalID = 1 AND "
                   "EventID > 10 ORDER BY EventID"),
              (Rows{{"3000053", DB(kDay), "", "1"},
                    {"3000002", DB(kDay.AddDays(21)), "", "NULL"},
                    {"3000016", DB(kDay.AddDays(7)), "Generated from protocol", "NULL"},
                    {"3000016", DB(kDay.AddDays(9)), "Generated from protocol", "NULL"},
                    {"3000002", DB(kDay.AddDays(10)), "Generated from protocol", "NULL"}}));

    // Continued for Ann: its open enrolment.
    CEventRecordRequest next = Request(kBSTInjection, {kAnn});
    // Seven days after the start is the day of the first of two steps of the same type, so this
    // one event must fulfil one step and leave the other open.
    next.Date = kDay.AddDays(7);
    next.Protocol = ProtocolChoice::Continue;
    next.ProtocolTypeID = 10000001;
    ASSERT_TRUE(Save(next).Saved);
    auto schedule = doc->GetObjectList().FindByID<CProtocolType>(10000001)->LoadEnrolments(kDay, true);
    ASSERT_EQ(schedule->size(), 2u);
    const CProtocolItem& ann = *(*schedule)[0];
    // The starting step and three later ones, in the order of their days: 0, 7, 9 and 10.
    ASSERT_EQ(ann.subItems.size(), 4u);
    EXPECT_TRUE(ann.subItems[1].occurred);
    EXPECT_FALSE(ann.subItems[2].occurred); // the second step of the same type is still due
    // The step falls on day 9: it is due on that day and overdue one day later, while the step of
    // day 10 still lies ahead on day 9.
    EXPECT_EQ(GetProtocolStepStatus(ann.subItems[2], kDay.AddDays(9)), ProtocolStepStatus::DueNow);
    EXPECT_EQ(GetProtocolStepStatus(ann.subItems[2], kDay.AddDays(10)), ProtocolStepStatus::Overdue);
    EXPECT_EQ(GetProtocolStepStatus(ann.subItems[3], kDay.AddDays(9)), ProtocolStepStatus::Future);
    // Dee, not enrolled again, cannot continue another's enrolment.
    next.AnimalIDs = {kBea};
    EXPECT_FALSE(Save(next).Saved);
}

TEST_F(Recording, ConvertingRemindersTurnsTheRowsIntoEvents) {
    doc->GetDatabase()->ExecuteSQL(
        "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes, "
        "ParentEventID) "
        "VALUES (31, 1, 20240610000000, 1, 3000007, 'planned', 1), (32, 4, 20240612000000, 1, 3000007, '', "
        "NULL);"
        "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES "
        "(33, 1, 20240615000000, 1, 3000007);");
    CEventRecordRequest r;
    // In this mode the rows to change come from the reminder identifiers. The request names no
    // animals, since each row already belongs to one.
    r.Mode = EventRecordMode::Convert;
    r.ReminderIDs = {31, 32};
    r.EventTypeID = kDryOff;
    r.Date = kDay;
    r.OperatorID = 2000001;
    r.Cost = "12,50";
    r.Marks = platform::kCommaDecimal; // typed in a language that writes the decimal comma
    r.Arguments = {{67, "Yes"}};
    r.Reminders = {{"Post-Partum Check", kDay.AddDays(5)}};
    const CEventRecordResult result = Save(r);
    ASSERT_TRUE(result.Saved);
    // The reminders keep their identifiers: they are changed in place and not replaced by new
    // events.
    EXPECT_EQ(result.EventIDs, (std::vector<int>{31, 32}));
    // The planned dates give way to the request's day, and the empty notes overwrite "planned",
    // but the parent stays. The cost typed with a comma is stored as 12.5.
    EXPECT_EQ(Read("SELECT EventID, AnimalID, EventDate, IsFutureEvent, EventNotes, OperatorID, EventCost, "
                   "ParentEventID FROM Event WHERE EventID IN (31, 32) ORDER BY EventID"),
              (Rows{{"31", "1", DB(kDay), "0", "", "2000001", "12.5", "1"},
                    {"32", "4", DB(kDay), "0", "", "2000001", "12.5", "NULL"}}));
    EXPECT_EQ(Read("SELECT EventID, ArgValue FROM EventArg WHERE EventTypeArgID = 67 ORDER BY EventID"),
              (Rows{{"31", "Yes"}, {"32", "Yes"}}));
    // Each converted row gets the grid's reminder; conversions settle nothing.
    EXPECT_EQ(
        Read("SELECT AnimalID, EventTypeID, ParentEventID FROM Event WHERE EventID > 33 ORDER BY EventID"),
        (Rows{{"1", "3000057", "31"}, {"4", "3000057", "32"}}));
    // This is another pending dry-off of Ann's. A conversion has to leave it alone even though it
    // is of the same type as the event just made.
    EXPECT_EQ(Value("SELECT IsFutureEvent FROM Event WHERE EventID = 33"), "1");
    // Unlike the settlement, the automatic group move does apply to conversions, and to each
    // animal among them.
    EXPECT_EQ(
        Read("SELECT ObjectID, GroupID FROM GroupMembership WHERE ObjectID IN (1, 4) ORDER BY ObjectID"),
        (Rows{{"1", "92"}, {"4", "92"}}));
}

TEST_F(Recording, EditingAnEventRewritesItsRowAndArguments) {
    // A second argument that the request below leaves out, to show what an edit does with values
    // it is not given.
    doc->GetDatabase()->ExecuteSQL("INSERT INTO EventArg VALUES (2, 3, 'HO1', 'Sire Registration ID')");
    CEventRecordRequest r;
    r.Mode = EventRecordMode::Edit;
    // Names the one row to rewrite; its animal is kept, as the request gives none.
    r.EditedEventID = 2;
    r.EventTypeID = kBreeding;
    r.Date = DateTime(2024, 4, 11, 15, 30);
    r.Notes = "second service";
    r.Arguments = {{1, "Bolt"}};
    ASSERT_TRUE(Save(r).Saved);
    // The time of day is dropped: 15:30 on 11 April is stored as the bare day.
    EXPECT_EQ(Read("SELECT AnimalID, EventDate, EventNotes, IsFutureEvent FROM Event WHERE EventID = 2"),
              (Rows{{"1", DB(DateTime(2024, 4, 11)), "second service", "0"}}));
    // The argument missing from the request is emptied, not deleted, so a caller must pass every
    // value that is to survive the edit.
    EXPECT_EQ(Read("SELECT EventTypeArgID, ArgValue FROM EventArg WHERE EventID = 2 ORDER BY EventTypeArgID"),
              (Rows{{"1", "Bolt"}, {"3", ""}}));
    // The name is read from the animal in memory, so the edit has to refresh it as well as the
    // file.
    EXPECT_EQ(Animal(kAnn)->GetPropertyValue("Last Bred To", kDay), "Bolt");
    // Editing takes no straw.
    EXPECT_EQ(Value("SELECT StrawsAvailable FROM Semen WHERE SemenID = 5000002"), "1");
}

// The save is one transaction: a failure at the second animal must also undo the first, in the
// file and in the objects, and leave the recorder fit for the same request again.
TEST_F(Recording, FailureMidSaveLeavesTheFileAndMemoryAsTheyWereAndASecondSaveWritesOnce) {
    CSemen* atlas = doc->GetObjectList().FindByID<CSemen>(5000001);
    // These reads fill what the semen item and the animals remember, so that stale values left by
    // the failed save would be seen further down.
    EXPECT_EQ(atlas->GetPropertyValue("Straws Available", kDay), "5");
    EXPECT_EQ(Animal(kFay)->GetPropertyValue("Group ID", kDay), "58");
    ASSERT_TRUE(Animal(kDee)->LoadEvents());
    EXPECT_EQ(Animal(kDee)->GetEvents().size(), 1u);
    // The second animal's argument cannot be written.
    doc->GetDatabase()->ExecuteSQL(
        "CREATE TRIGGER Fail BEFORE INSERT ON EventArg WHEN NEW.EventID = 12 BEGIN "
        "SELECT RAISE(ABORT, 'disk I/O error'); END");
    // Gives breedings a group move, so that the failing save has one more change to take back; the
    // animals in the request start in group 58.
    Type(kBreeding)->AutoMoveToGroup = 88;
    CEventRecordRequest r = Request(kBreeding, {kDee, kFay, kAnn});
    // Dee's event takes number 11 and is written with its arguments; Fay's takes 12, where the
    // trigger strikes. Ann is not reached.
    r.Arguments = {{1, "Atlas"}};
    const Rows before = Everything();
    {
        vttest::MessageRecorder boxes;
        EXPECT_FALSE(Save(r).Saved);
        // A database error is shown in a message box and does not go through the answers, so it is
        // caught by a recorder of its own.
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                     "Unable to create new event information in database:\ndisk I/O error"});
    }
    EXPECT_EQ(Everything(), before);
    // A transaction left open would keep the second save from starting one of its own.
    EXPECT_FALSE(doc->GetDatabase()->IsInTransaction());
    // Memory was read again: the first animal's event and move are gone there too.
    EXPECT_EQ(Animal(kDee)->GetPropertyValue("Group ID", kDay), "58");
    ASSERT_TRUE(Animal(kDee)->LoadEvents());
    EXPECT_EQ(Animal(kDee)->GetEvents().size(), 1u);
    EXPECT_EQ(atlas->GetPropertyValue("Straws Available", kDay), "5");

    doc->GetDatabase()->ExecuteSQL("DROP TRIGGER Fail");
    // The same request is used unchanged, so the failed attempt must not have altered it or kept
    // anything of it.
    ASSERT_TRUE(Save(r).Saved);
    EXPECT_EQ(Read("SELECT EventID, AnimalID FROM Event WHERE EventID > 10 ORDER BY EventID"),
              (Rows{{"11", "4"}, {"12", "6"}, {"13", "1"}}));
    // Three breedings with two argument rows each, the sire's barn name and the registration.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM EventArg WHERE EventID > 10"), "6");
    // Five straws less three; the failed attempt has not taken any as well.
    EXPECT_EQ(Value("SELECT StrawsAvailable FROM Semen WHERE SemenID = 5000001"), "2");
    EXPECT_EQ(Animal(kDee)->GetPropertyValue("Group ID", kDay), "88");
    EXPECT_EQ(atlas->GetPropertyValue("Straws Available", kDay), "2");
}

// The calving is complete before any calf is entered, so a calf that fails takes neither the
// calving nor its twin with it.
TEST_F(Recording, NewbornsAfterACalvingEachInATransactionOfItsOwn) {
    // Twins of Ann, bred to Atlas: the first one's birth weight cannot be written.
    doc->GetDatabase()->ExecuteSQL("CREATE TRIGGER Fail BEFORE INSERT ON Growth BEGIN "
                                   "SELECT RAISE(ABORT, 'disk I/O error'); END");
    // Name, sex, group, purpose, weight and BCS. Only the first calf has a weight, so only hers
    // reaches the table guarded by the trigger.
    answers.newborns[kAnn] = {{"Calfy", 0, 91, 1, "40", ""}, {"Twin", 1, 91, 2, "", ""}};
    CEventRecordRequest r = Request(kCalving, {kAnn});
    r.Arguments = {{2, "2"}};
    const int objects = doc->GetObjectList().GetCount();
    {
        vttest::MessageRecorder boxes;
        // The save still reports success, since the calving itself was recorded; the failed calf
        // shows only as a message.
        ASSERT_TRUE(Save(r).Saved);
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{"Cannot add new animal to database:\ndisk I/O error"});
    }
    // The answers are asked once for the calving, not once for each calf, and get the parentage
    // ready-made.
    ASSERT_EQ(answers.parentages.size(), 1u);
    const CNewbornParentage& p = answers.parentages[0];
    EXPECT_EQ(p.DamID, kAnn);
    // The sire comes from Ann's breeding, whose argument says Atlas; the name is turned into the
    // identifier of the semen item.
    EXPECT_EQ(p.SireID, 5000001);
    EXPECT_EQ(p.DamBarnName, "Ann");
    EXPECT_EQ(p.BreedID, 4);
    // The calving was committed before the newborns were asked for; only the twin was written.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Event WHERE EventTypeID = 3000006 AND AnimalID = 1"), "2");
    // The twin gets number 8, the first free one, so the failed calf's row was undone and its
    // number given back. Birth and acquisition dates are both the day of the calving.
    EXPECT_EQ(Read("SELECT AnimalID, BarnName, Birthday, BreedID, SireID, DamID, DateAcquired, HowAcquired, "
                   "PurposeCode, Sex, DoNotBreed FROM Animal WHERE AnimalID > 7"),
              (Rows{{"8", "Twin", DB(kDay), "4", "5000001", "1", DB(kDay), "2", "2", "M", "0"}}));
    EXPECT_EQ(Read("SELECT ObjectID, GroupID FROM GroupMembership WHERE ObjectID > 7"), (Rows{{"8", "91"}}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Growth"), "0");
    EXPECT_EQ(answers.newbornIDs, std::vector<int>{8});
    // One object more and not two: the calf that failed must not stay behind in memory.
    EXPECT_EQ(doc->GetObjectList().GetCount(), objects + 1);
    EXPECT_EQ(Animal(8)->GetPropertyValue("Barn Name", kDay), "Twin");

    // A metric herd's kilograms are stored as pounds; a name in use is refused.
    doc->GetDatabase()->ExecuteSQL("DROP TRIGGER Fail");
    doc->settings.UseMetricMeasurements = true;
    int focus = -1;
    answers.messages.clear();
    // The name differs from the stored one only in case and still counts as taken; -1 means that
    // nothing was written.
    EXPECT_EQ(rec->WriteNewborn(p, {"twin", 0, 91, 1, "", ""}, &focus), -1);
    EXPECT_EQ(answers.messages, std::vector<std::string>{"The name/number 'twin' is already in use."});
    EXPECT_EQ(focus, 1);
    // The result is the new animal's identifier. Her weight of 40 kg is stored as 40 x 2.2046 =
    // 88.18 pounds.
    EXPECT_EQ(rec->WriteNewborn(p, {"Calfy", 0, 91, 1, "40", "3"}), 9);
    EXPECT_EQ(Read("SELECT AnimalID, round(Weight, 2), Height, BCS FROM Growth"),
              (Rows{{"9", "88.18", "NULL", "3.0"}}));
}

// In each case one entry is wrong and the rest is valid, so the message and the field number
// belong to that entry alone. An open sex or group is -1 and an open purpose is 0.
TEST_F(Recording, NewbornChecks) {
    const CNewbornParentage p = rec->GetNewbornParentage(kAnn, kDay);
    struct Case {
        CNewbornEntry entry;
        std::string message;
        int focus;
    };
    const std::vector<Case> cases = {
        {{"", 0, 91, 1, "", ""}, "Please enter a barn name or number.", 1},
        {{"Cal", -1, 91, 1, "", ""}, "Please select a sex.", 2},
        {{"Cal", 0, -1, 1, "", ""}, "Please select a group.", 3},
        {{"Cal", 0, 91, 0, "", ""}, "Please select a purpose.", 4},
        {{"Ann", 0, 91, 1, "", ""}, "The name/number 'Ann' is already in use.", 1},
        {{"Cal", 0, 91, 1, "-3", ""}, "If you provide a weight, it must be a positive number.", 5},
        {{"Cal", 0, 91, 1, "", "5.5"},
         "If you provide a BCS, it must be a positive number between 1.0 and 5.0.",
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        answers.messages.clear();
        // Set again for each case, so that a field number left over from the case before cannot
        // pass for the right one.
        int focus = -1;
        EXPECT_EQ(rec->WriteNewborn(p, c.entry, &focus), -1);
        EXPECT_EQ(answers.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(focus, c.focus);
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Animal"), "7");
    // The name of an animal that left the herd is free again.
    doc->GetDatabase()->ExecuteSQL("UPDATE Animal SET ExitDate = 20240501000000 WHERE AnimalID = 1");
    // The exit date was written straight into the file with no reload, and the name check has to
    // take notice of it all the same.
    EXPECT_EQ(rec->WriteNewborn(p, {"Ann", 0, 91, 1, "", ""}), 8);
}

TEST_F(Recording, CalfOfAnEmbryoTransferTakesTheDonorAndTheTransfersSire) {
    // The donor is in the herd, so she becomes the dam, while the names and identifiers of the
    // calving itself stay Cat's. The sire is the one given for the transfer.
    const CNewbornParentage herdDonor = rec->GetNewbornParentage(kCat, kDay);
    EXPECT_EQ(herdDonor.DamID, kBea);
    EXPECT_EQ(herdDonor.DonorName, "Bea");
    EXPECT_EQ(herdDonor.DamBarnName, "Cat");
    EXPECT_EQ(herdDonor.CalvingAnimalID, kCat);
    EXPECT_EQ(herdDonor.SireID, 5000001);

    doc->GetDatabase()->ExecuteSQL(
        "UPDATE EventArg SET EventTypeArgID = 9, ArgValue = 'HO42' WHERE EventID = 7 AND "
        "EventTypeArgID = 8");
    const CNewbornParentage outsideDonor = rec->GetNewbornParentage(kCat, kDay);
    // A donor known only by registration has no animal in the herd to point to: the dam falls back
    // to Cat, and the registration is passed on beside it.
    EXPECT_EQ(outsideDonor.DamID, kCat);
    EXPECT_EQ(outsideDonor.OtherDamID, "HO42");
    EXPECT_EQ(outsideDonor.DonorName, "");
}

TEST_F(Recording, TheWindowsAnswerThroughMessageBoxesUnlessTheyShowDialogs) {
    // What a window's answerer inherits: messages and the question about a refused animal.
    struct WindowAnswers : IEventAnswerer {
        // False stands for a cancelled question. Only this method and the next are supplied here;
        // the messages and the eligibility question come from the base.
        bool AskMissingBreedings(const std::vector<int>&, std::vector<CBreedingFollowUp>&) override {
            return false;
        }
        void EnterNewborns(CEventRecorder&, const CNewbornParentage&, int) override {}
    } window;
    // A recorder of its own, since the fixture's is tied to the scripted answers and would show no
    // boxes.
    CEventRecorder recorder(*doc, window);
    vttest::MessageRecorder boxes;
    // One reply for each box in turn: No for Eve alone, Cancel for Eve among several, and OK for
    // the plain message.
    boxes.answers = {platform::IDNO, platform::IDCANCEL, platform::IDOK};
    EXPECT_FALSE(recorder.Save(Request(kBreeding, {kEve})).Saved);
    EXPECT_FALSE(recorder.Save(Request(kBreeding, {kDee, kEve})).Saved);
    EXPECT_FALSE(recorder.Save(Request(-1, {kDee})).Saved);
    ASSERT_EQ(boxes.messages.size(), 3u);
    EXPECT_EQ(boxes.messages[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(boxes.messages[0].icon, platform::MsgIcon::Question);
    // Cancel is offered only when several animals are requested, because only then does leaving
    // one out differ from giving up the save.
    EXPECT_EQ(boxes.messages[1].buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(boxes.messages[2].text, "Please select an event type.");
    EXPECT_EQ(boxes.messages[2].caption, "Vantora");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Event"), "10");
}

// Answers that record every refused animal anyway (an import's, a download's) are asked nothing:
// Eve, not to be bred, is recorded without a question. Answers decided per animal are asked as
// before: bred now, she is asked about again.
TEST_F(Recording, AnswersThatRecordEveryAnimalAreAskedNothing) {
    // The fixture's general Yes with no scripted answers is what makes this true; setting one
    // answer below turns it off.
    ASSERT_TRUE(answers.RecordsEveryAnimal());
    ASSERT_TRUE(Save(Request(kBreeding, {kEve})).Saved);
    EXPECT_TRUE(answers.questions.empty());
    EXPECT_EQ("1", Value("SELECT COUNT(*) FROM Event WHERE AnimalID = 5 AND EventTypeID = 3000002"));
    answers.eligibilityAnswers = {platform::IDYES};
    EXPECT_FALSE(answers.RecordsEveryAnimal());
    ASSERT_TRUE(Save(Request(kBreeding, {kEve})).Saved);
    // The reason has changed: Eve is still not to be bred, but the breeding just recorded is now
    // what the question names. The scripted Yes then lets a second one through.
    EXPECT_EQ((std::vector<std::string>{"Eve:\nThis animal is already bred.\nDo you want to add this event "
                                        "anyway?"}),
              answers.questions);
    EXPECT_EQ("2", Value("SELECT COUNT(*) FROM Event WHERE AnimalID = 5 AND EventTypeID = 3000002"));
}
