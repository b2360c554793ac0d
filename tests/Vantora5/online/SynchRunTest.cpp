// The synchronisation run against a fake companion service on 127.0.0.1 over HTTPS: the requests in
// their order, the downloaded animals and events in a fixture herd with their reminders, a failed
// finish, a cancel between download batches, and the favourite property names.
#include "online/SynchRun.h"

#include "Vantora5/document/VantoraDocTestSupport.h"
#include "database/EventRS.h"
#include "database/SemenRS.h"
#include "database/VTRecordSet.h"
#include "model/Animal.h"
#include "support/FakeCompanionService.h"

#include <gtest/gtest.h>

using namespace vttest;

namespace {

// Stands in for the window of a synchronisation run and keeps what the run reports. The tests see
// severity 0 for additions and completion, 1 for renames and an unknown dam, and 2 for skipped
// records and failures.
class RecordingView : public ISynchRunView {
public:
    void AddMessage(int severity, const std::string& text) override { messages.push_back({severity, text}); }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    void SetProgress(int percent) override { progress.push_back(percent); }
    // Cancel is pressed from here: the condition is asked each time the run pumps messages, and
    // once true the cancel flag stays set until the run looks at it through CancelRequested.
    void PumpMessages() override {
        if (cancelWhen && cancelWhen())
            cancel = true;
    }
    bool CancelRequested() override { return cancel; }

    // Both the severity and the whole text have to match, so a message reported at the wrong level
    // counts as absent.
    bool Has(int severity, const std::string& text) const {
        for (const auto& m : messages)
            if (m.first == severity && m.second == text)
                return true;
        return false;
    }

    std::vector<std::pair<int, std::string>> messages;
    std::vector<std::string> statuses;
    std::vector<int> progress;
    std::function<bool()> cancelWhen;
    bool cancel = false;
};

class SynchRunTest : public DocumentTestBase {
protected:
    SynchRunTest() {
        client.URL = companion.Url();
        client.UserName = "farm";
        client.Password = "secret";
    }

    // Bella calved in January and was bred on 1 March; Daisy waits for a calving; a Bella_X is in
    // the herd already; one semen item has no straws left.
    CVantoraDoc& Open() {
        // Event type 3000006 is a calving and 3000002 a breeding; IsFutureEvent 1 turns event 13
        // into a reminder. The three animals take the IDs 1 to 3, so those added by a run start at
        // 4.
        path = MakeHerdFile(
            folder, "herd.hrdx",
            "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES "
            "(1, 'Bella', 4, 'F', 0), (2, 'Daisy', 4, 'F', 0), (3, 'Bella_X', 4, 'F', 0);\n"
            "INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58);\n"
            "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES "
            "(11, 1, '20240110000000', 0, 3000006), (12, 1, '20240301000000', 0, 3000002), "
            "(13, 2, '20250101000000', 1, 3000006);\n"
            "INSERT INTO Semen (SemenID, BarnName, StrawsAvailable) VALUES (500, 'Sire1', 0);\n");
        doc = std::make_unique<CVantoraDoc>(&host);
        EXPECT_TRUE(doc->OnOpenDocument(path));
        // Drops whatever opening the file reported, so a later check of this list speaks about the
        // run alone.
        messages.messages.clear();
        return *doc;
    }

    // The values of the one column a "SELECT expression FROM ..." reads.
    std::vector<std::string> Column(std::string sql) {
        // "SELECT GroupID FROM GroupMembership" becomes "SELECT (GroupID) AS v FROM
        // GroupMembership", which gives any expression the name the loop reads. The text must
        // begin with "SELECT " in exactly that form, and its first " FROM " must end the
        // expression, so a subquery inside the expression would be cut in the wrong place.
        sql.replace(sql.find(" FROM "), 6, ") AS v FROM ");
        sql.replace(0, 7, "SELECT (");
        std::vector<std::string> values;
        CVTRecordSet rs(doc->GetDatabase());
        for (rs.Open(sql); !rs.IsEOF(); rs.MoveNext())
            values.push_back(rs.GetTextValue("v"));
        return values;
    }

    FakeCompanionServer companion;
    CVTUbiqoSynch client;
    RecordingView view;
    std::string path;
    // Declared last and therefore destroyed first, while the members above it still exist.
    std::unique_ptr<CVantoraDoc> doc;
};

} // namespace

TEST_F(SynchRunTest, FullRunAddsTheDownloadsWithTheirRemindersAndReplacesTheRemoteData) {
    Open();
    using S = FakeCompanionService;
    // The first argument is the dam and the second the calf's own name. The three calves cover a
    // name clash with a known dam, a second clash with an unknown dam, and a missing gender.
    companion.service.animals = {S::Animal("Bella", "Bella", "2024/12/01", "F", 1),
                                 S::Animal("Nobody", "Bella", "2024/12/02", "M", 2),
                                 S::Animal("Bella", "Nameless", "2024/12/03", "", 1)};
    // A confirmed pregnancy for Bella, a breeding for Daisy with one known item and one unknown
    // item (999), and an event for an animal the herd does not have.
    companion.service.events = {S::Event(1, "2024/04/15", 3000004, {}, "Vet check"),
                                S::Event(2, "2024/05/01", 3000002, {{1, "Sire1"}, {999, "dropped"}}),
                                S::Event(999, "2024/05/01", 3000001)};

    CVTUbiqoSynchRun run(*doc, client, view);
    ASSERT_EQ(run.Run(), CVTUbiqoSynchRun::Outcome::Complete) << run.GetStopText();

    // The requests in the service's order, animals in one batch, the finish last.
    const std::vector<int>& codes = companion.service.codes;
    // The size is asserted first because the next line takes three elements from the front without
    // a check of its own.
    ASSERT_GE(codes.size(), 6u);
    // Both downloads (3 and 7) come before the remote data is cleared (2), so nothing is removed
    // on the service until it has been received.
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 3), (std::vector<int>{3, 7, 2}));
    EXPECT_EQ(codes.back(), 10);
    EXPECT_EQ(companion.service.Count(12), 1);
    EXPECT_EQ(companion.service.Count(9), 1);
    // The run sends no separate login request.
    EXPECT_EQ(companion.service.Count(1), 0);

    // Two clashes give two names; the second animal's dam is unknown; no gender, no animal.
    EXPECT_EQ(
        Column("SELECT BarnName || '/' || Sex || '/' || IFNULL(DamID, -1) || '/' || IFNULL(OtherDamID, '') "
               "FROM Animal WHERE AnimalID > 3 ORDER BY AnimalID"),
        (std::vector<std::string>{"Bella_X2/F/1/", "Bella_X3/M/-1/Nobody"}));
    // The new animals have the IDs 4 and 5. They are put into group 17, not into group 58 where
    // their dam is.
    EXPECT_EQ(Column("SELECT GroupID FROM GroupMembership WHERE ObjectID IN (4, 5)"),
              (std::vector<std::string>{"17", "17"}));
    // The new animal must also be in the document's object list, not only in the file.
    EXPECT_TRUE(doc->GetObjectList().FindByID<CAnimal>(5));
    EXPECT_TRUE(view.Has(1, "New born animal Bella: Name is already in use. Renamed to Bella_X2"));
    EXPECT_TRUE(view.Has(1, "New born animal Bella: Name is already in use. Renamed to Bella_X3"));
    EXPECT_TRUE(view.Has(1, "Dam Nobody not found"));
    EXPECT_TRUE(view.Has(2, "New born animal Nameless was not added: its gender is missing."));

    // The confirmed pregnancy's calving and dry-off reminders from the March breeding.
    const std::string pg =
        Column("SELECT EventID FROM Event WHERE AnimalID = 1 AND EventTypeID = 3000004").at(0);
    // The dates count from the breeding on 1 March 2024, not from the check on 15 April: 280 days
    // later is 6 December for the calving, 220 days later is 7 October for the dry-off. Both
    // reminders hang on the pregnancy event as their parent.
    EXPECT_EQ(Column("SELECT EventTypeID || ' ' || EventDate FROM Event WHERE ParentEventID = " + pg +
                     " ORDER BY EventTypeID"),
              (std::vector<std::string>{"3000006 20241206000000", "3000007 20241007000000"}));
    EXPECT_TRUE(view.Has(0, "Calving reminder added for animal 'Bella'."));
    EXPECT_TRUE(view.Has(0, "Dry-off reminder added for animal 'Bella'."));
    // Daisy's breeding settles her pending calving, keeps the known item and takes no straw below 0.
    EXPECT_EQ(
        Column(
            "SELECT COUNT(*) FROM Event WHERE AnimalID = 2 AND IsFutureEvent = 1 AND EventTypeID = 3000006"),
        (std::vector<std::string>{"0"}));
    EXPECT_EQ(
        Column("SELECT a.ArgValue FROM EventArg a JOIN Event e ON a.EventID = e.EventID WHERE e.AnimalID = 2 "
               "AND a.EventTypeArgID = 1"),
        (std::vector<std::string>{"Sire1"}));
    // The fixture's semen item starts with no straws, so taking one for this breeding must leave 0
    // and not -1.
    EXPECT_EQ(Column("SELECT StrawsAvailable FROM Semen WHERE SemenID = 500"),
              (std::vector<std::string>{"0"}));
    EXPECT_TRUE(view.Has(2, "Animal with ID 999 not found."));
    EXPECT_TRUE(view.Has(0, "Event 'Breeding' added for animal 'Daisy'."));
    // The herd's log keeps the additions, the event with its items.
    EXPECT_EQ(
        Column("SELECT Message FROM ErrorLog WHERE Source = 'VTASynch' AND Message LIKE '2:Event%'"),
        (std::vector<std::string>{"2:Event 'Breeding' added for animal 'Daisy'. (Sire Barn Name = Sire1)"}));
    EXPECT_FALSE(
        Column("SELECT Message FROM ErrorLog WHERE Message = '4:Animal ''Bella_X2'' added'").empty());

    EXPECT_TRUE(view.Has(0, "Synchronization complete!"));
    // Skipped records and renames do not stop a run: it ends as Complete and points the user to
    // the messages it left.
    EXPECT_EQ(run.ReviewHint(), "Please review your error and warning messages.");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SynchRunTest, AFailedFinishIsAFailure) {
    Open();
    // Switching the option off skips both downloads, so the first request is the clearing of the
    // remote data.
    client.DownloadNewEventsOption = false;
    // Failures are keyed by request code; here the finish request (10) is answered with code 5 and
    // this text, which reappears at the end of the stop text.
    companion.service.failures[10] = {5, "Server busy"};
    CVTUbiqoSynchRun run(*doc, client, view);
    EXPECT_EQ(run.Run(), CVTUbiqoSynchRun::Outcome::Stopped);
    EXPECT_EQ(run.GetStopText(), "The synchronization could not be finished: Server busy");
    EXPECT_TRUE(view.Has(2, run.GetStopText()));
    EXPECT_FALSE(view.Has(0, "Synchronization complete!"));
    EXPECT_EQ(companion.service.Count(3), 0);
    EXPECT_EQ(companion.service.codes.front(), 2);

    // A failed download stops before anything is removed on the service.
    companion.service.codes.clear();
    client.DownloadNewEventsOption = true;
    // The assignment replaces the whole map, so the failing finish from above is gone and only the
    // animal download fails.
    companion.service.failures = {{3, {5, "No animals today"}}};
    EXPECT_EQ(CVTUbiqoSynchRun(*doc, client, view).Run(), CVTUbiqoSynchRun::Outcome::Stopped);
    EXPECT_EQ(companion.service.codes, std::vector<int>{3});
}

TEST_F(SynchRunTest, ACancelLeavesTheHerdAsAfterTheLastWholeBatch) {
    Open();
    // The names differ from each other and from those in the herd, so no calf is renamed and the
    // count by name below is exact.
    for (int i = 0; i < 30; ++i)
        companion.service.animals.push_back(
            FakeCompanionService::Animal("Bella", "Calf" + std::to_string(i), "2024/12/01", "F", 1));
    // Cancel is pressed while the tenth calf is added.
    view.cancelWhen = [this] { return view.progress.size() >= 11; };
    CVTUbiqoSynchRun run(*doc, client, view);
    EXPECT_EQ(run.Run(), CVTUbiqoSynchRun::Outcome::Stopped);
    EXPECT_EQ(run.GetStopText(), "Synchronization cancelled");
    // The cancel falls inside the first batch, which is still carried through: 25 of the 30 calves
    // are in the file and the remaining 5 are not begun.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Animal WHERE BarnName LIKE 'Calf%'"),
              (std::vector<std::string>{"25"}));
    // The run stopped before asking for events and before clearing anything on the service.
    EXPECT_EQ(companion.service.codes, std::vector<int>{3});

    // The herd in memory is the file: a new document reads the same animals.
    int inMemory = 0, cursor = -1;
    // Both calls share the cursor, which starts at -1 and carries the position from one animal to
    // the next.
    for (CAnimal* a = doc->GetObjectList().FindFirstOfKind<CAnimal>(cursor); a;
         a = doc->GetObjectList().FindNextOfKind<CAnimal>(cursor))
        ++inMemory;
    // The 3 animals of the fixture and the 25 of the finished batch.
    EXPECT_EQ(inMemory, 28);
}

TEST_F(SynchRunTest, FavoritePropertyNames) {
    // First row: Barn Name is missing and is put in front, "Last Calving Date" is handed on as
    // "Fresh Date", and the result holds five names, without DIM and Birthday. An empty row stands
    // for no stored setting and gives the defaults. In the last row Barn Name is present and keeps
    // its second place.
    const struct {
        const char* columns;
        std::vector<std::string> names;
    } cases[] = {
        {"Tag|Last Calving Date|Breed|Group|DIM|Birthday",
         {"Barn Name", "Tag", "Fresh Date", "Breed", "Group"}},
        {"", {"Barn Name", "Repro Status", "Fresh Date", "Due Date"}},
        {"Repro Status|Barn Name", {"Repro Status", "Barn Name"}},
    };
    for (const auto& c : cases) {
        // Removing the entry, not writing an empty text, is what brings out the defaults.
        if (*c.columns)
            platform::Profile::WriteString("Explorer", "Animal Properties", c.columns);
        else
            platform::Profile::Remove("Explorer", "Animal Properties");
        EXPECT_EQ(FavoritePropertyNames(false), c.names) << c.columns;
    }
    // Takes the last row's setting away again, so that the check with true starts from the
    // defaults, where the second name is then "Number".
    platform::Profile::Remove("Explorer", "Animal Properties");
    EXPECT_EQ(FavoritePropertyNames(true).front(), "Barn Name");
    EXPECT_EQ(FavoritePropertyNames(true).at(1), "Number");
}
