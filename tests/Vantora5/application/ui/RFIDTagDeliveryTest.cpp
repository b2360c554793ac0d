// A tag read by a reader's thread reaches the active form view, which looks it up in its herd and
// opens the animal, or offers to add an unknown one.
#include "database/VTDatabase.h"
#include "model/NewAnimalRecord.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestRFIDReader.h"
#include "testday/NullReader.h"
#include "testday/RFIDReader.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/HerdWindowServices.h"

#include <QMdiArea>
#include <QtTest>
#include <optional>
#include <thread>

namespace {

using TestReader = vttest::TestRFIDReader;

// A herd document over a fixture herd that records what the views ask of it.
class FixtureHerdDoc : public platform::Document, public IHerdWindowServices {
public:
    explicit FixtureHerdDoc(const std::string& path) { m_herd.Open(path, true); }
    CVTDatabase* GetHerdDatabase() override { return &m_herd; }
    // Records the request before answering, so the test can see which animal was asked for even
    // while available is false.
    Result OpenAnimalDetails(int animalId) override {
        opened.push_back(animalId);
        return available ? Result::Done : Result::NotAvailable;
    }
    // The user's answers in the new-animal dialog: none means Cancel.
    Result AskNewAnimal(const std::string& tag, CNewAnimalRecord& animal) override {
        // Joins the tag argument with the rfid already in the record, so "999/999" proves that the
        // caller filled in the record's tag before asking.
        asked.push_back(tag + "/" + animal.rfid);
        if (!available)
            return Result::NotAvailable;
        if (!answer)
            return Result::Cancelled;
        // The answer replaces the whole record, which would wipe the tag the caller put there. It
        // is set aside and restored when the answer brings none, so a read of 999 still ends up as
        // 999 in the new row.
        const std::string rfid = animal.rfid;
        animal = *answer;
        if (animal.rfid.empty())
            animal.rfid = rfid;
        return Result::Done;
    }
    Result AddAnimalToHerd(int animalId) override {
        added.push_back(animalId);
        return Result::Done;
    }
    std::vector<int> opened;
    std::vector<std::string> asked;
    std::vector<int> added;
    std::optional<CNewAnimalRecord> answer;
    // Governs only OpenAnimalDetails and AskNewAnimal; AddAnimalToHerd answers Done whatever it
    // holds.
    bool available = true;

private:
    CVTDatabase m_herd;
};

// Overrides nothing but OnUpdate, so the tag handling under test is the one inherited from
// CBaseView. The hints tell whether the document notified this view.
class FormView : public CBaseView {
public:
    FormView() : CBaseView(200) {}
    void OnUpdate(platform::View*, long hint) override { hints.push_back(hint); }
    std::vector<long> hints;
};

// Leaves rfid empty on purpose of the fallback in AskNewAnimal. The other values come back in the
// row check of the add test: the birthday as 20240301000000 and female as "F".
CNewAnimalRecord Answer(const std::string& barnName, int breedId) {
    CNewAnimalRecord a;
    a.barnName = barnName;
    a.birthday = platform::DateTime(2024, 3, 1);
    a.breedId = breedId;
    a.purposeCode = 2;
    a.female = true;
    a.previousLactations = 2;
    return a;
}

} // namespace

class RFIDTagDeliveryTest : public QObject {
    Q_OBJECT
    vttest::TempFolder folder;
    // Shared by the tests that only look animals up. Tests that add animals create their own file,
    // so the two rows here stay as they are.
    std::string herdPath;
    // Borrowed pointer: initTestCase moves the owner into SetCurrentRFIDReader, so it must not be
    // deleted here nor used after cleanupTestCase.
    TestReader* reader = nullptr;

    // The stored type outlives a test, so each test sets it first, before a view becomes active;
    // with kNoReader stored, a view does not register.
    void Configure(int readerType) {
        RFIDReaderSettings s;
        s.readerType = readerType;
        SaveRFIDReaderSettings(s);
    }

private slots:
    void initTestCase() {
        // Must come before the first Configure, which would otherwise write the reader settings
        // outside the temporary folder.
        platform::Profile::SetFolderForTesting(folder.Path("profile"));
        herdPath = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, USAIN) VALUES (57, 'Daisy', 1, 0, '982000123456789');
            INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, USAIN) VALUES (58, 'Rosa', 1, 0, 'AB12');)sql");
        auto owned = std::make_unique<TestReader>();
        // Taken before the move on the next line, which leaves owned empty.
        reader = owned.get();
        SetCurrentRFIDReader(std::move(owned));
    }
    void cleanupTestCase() { SetCurrentRFIDReader(nullptr); }

    void tagReachesTheFrontViewAndOpensTheAnimal() {
        Configure(kTrovanGR251);
        QMdiArea area;
        area.show();
        platform::CommandRouter router;
        router.SetMdiArea(&area);
        FixtureHerdDoc doc(herdPath);
        platform::DocTemplate tmpl(
            "form", [](platform::Document&) { return std::make_unique<FormView>(); },
            [] { return std::make_unique<CChildFrame>(); });
        auto* back = static_cast<FormView*>(tmpl.OpenView(doc, area));
        // Opened last, so this view is the active one and receives the tags; both views share one
        // document and therefore one record of requests.
        auto* front = static_cast<FormView*>(tmpl.OpenView(doc, area));
        QVERIFY(reader->IsTargetWindow(front));

        vttest::MessageRecorder messages;
        reader->Read("ab12"); // letter case is not part of the tag's identity
        // Delivery is not finished when Read returns, so the comparison is retried while events
        // are processed. "ab12" has to match the stored 'AB12', which is animal 58.
        QTRY_COMPARE(doc.opened, std::vector<int>{58});
        QVERIFY(messages.messages.empty());

        // The other view becomes active and takes over the tags.
        area.setActiveSubWindow(back->GetParentFrame());
        // Both sides are checked: if the old view stayed listed, one tag would be handled twice.
        QVERIFY(!reader->IsTargetWindow(front));
        QVERIFY(reader->IsTargetWindow(back));
        reader->Read("982000123456789");
        // The record is cumulative: 58 from the first read, then 57 from this one.
        QTRY_COMPARE(doc.opened, (std::vector<int>{58, 57}));

        // Until the details view exists the open answers "not available".
        doc.available = false;
        reader->Read("982000123456789");
        QTRY_COMPARE(messages.Texts(),
                     std::vector<std::string>{"This function is not available in this version."});
    }

    void unknownTagOffersToAddTheAnimal() {
        Configure(kTrovanGR251);
        QMdiArea area;
        area.show();
        platform::CommandRouter router;
        router.SetMdiArea(&area);
        // A file of its own, because this test inserts a row. With 57 as the only identifier, the
        // next one is 58.
        const std::string path = vttest::MakeHerdFile(folder, "add.hrdx", R"sql(
            INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, USAIN) VALUES (57, 'Daisy', 1, 0, '1');)sql");
        FixtureHerdDoc doc(path);
        platform::DocTemplate tmpl("form", [](platform::Document&) { return std::make_unique<FormView>(); });
        auto* other = static_cast<FormView*>(tmpl.OpenView(doc, area));
        // Opened after the other view and so the one that gets the tags; the other view is there
        // to show who is notified of the new animal.
        auto* view = static_cast<FormView*>(tmpl.OpenView(doc, area));
        const std::string count = "SELECT COUNT(*) FROM Animal";

        vttest::MessageRecorder messages;
        // One answer per question, in order: No for the first read, Yes for the second and third.
        messages.answers = {platform::IDNO, platform::IDYES, platform::IDYES};
        reader->Read("999");
        QTRY_COMPARE(messages.messages.size(), size_t(1));
        QCOMPARE(messages.messages[0].text,
                 std::string("RFID tag 999 was not found.  Do you want to add this animal?"));
        QCOMPARE(messages.messages[0].buttons, platform::MsgButtons::YesNo);
        QCOMPARE(messages.messages[0].icon, platform::MsgIcon::Question);
        // After No the handling ends before the new-animal dialog is asked for.
        QVERIFY(doc.asked.empty());

        // Yes, then Cancel in the new-animal dialog: nothing written.
        reader->Read("999");
        QTRY_COMPARE(doc.asked, std::vector<std::string>{"999/999"});
        // Counted in the file at path rather than in the document's database object, so a row that
        // had been written would show here.
        QCOMPARE(vttest::ReadValue(path, count), std::string("1"));

        // Yes, and the dialog's answers: the row gets the next identifier and every answer.
        doc.answer = Answer("Bella", 1);
        reader->Read("999");
        QTRY_COMPARE(doc.added, std::vector<int>{58});
        QCOMPARE(
            vttest::ReadRows(path, "SELECT BarnName, Birthday, BreedID, PurposeCode, USAIN, Sex, "
                                   "PreviousLactations FROM Animal WHERE AnimalID = 58"),
            (std::vector<std::vector<std::string>>{{"Bella", "20240301000000", "1", "2", "999", "F", "2"}}));
        // Compared without a further wait: once the animal was added, its details must already
        // have been requested.
        QCOMPARE(doc.opened, std::vector<int>{58});
        // The other view is updated exactly once, with hint 0, while the view that handled the tag
        // is left out.
        QCOMPARE(other->hints, std::vector<long>{0});
        QVERIFY(view->hints.empty());
        // Three reads and three questions: neither the cancelled dialog nor the successful add
        // shows a message of its own.
        QCOMPARE(messages.messages.size(), size_t(3));
    }

    void addingFromATagInAnEmptyHerdAndAFailedWrite() {
        Configure(kTrovanGR251);
        const std::string path = vttest::MakeHerdFile(folder, "empty.hrdx");
        FixtureHerdDoc doc(path);
        FormView view;
        doc.AddView(&view);
        // There is no frame or MDI area here to activate the view, so the test does it by hand;
        // that makes the view a target of the reader.
        view.OnActivateView(true);
        vttest::MessageRecorder messages;
        // In order: the question for 123, the question for 456, the error message for the refused
        // row, and the question for 789.
        messages.answers = {platform::IDYES, platform::IDYES, platform::IDOK, platform::IDYES};

        doc.answer = Answer("First", 1);
        reader->Read("123");
        // The herd has no animals, so numbering starts at 1.
        QTRY_COMPARE(doc.added, std::vector<int>{1});

        // A breed the herd lacks: the file refuses the row; the message names what failed and the
        // animal is not taken into memory.
        doc.answer = Answer("Ghost", 999);
        reader->Read("456");
        // One message from the first tag and two from this one, the question and the error. Only
        // the start of the error text is compared, since the reason follows it on the next line.
        QTRY_COMPARE(messages.messages.size(), size_t(3));
        QVERIFY(messages.messages[2].text.rfind("Error creating new animal record:\n", 0) == 0);
        QCOMPARE(doc.added, std::vector<int>{1});
        QCOMPARE(vttest::ReadValue(path, "SELECT COUNT(*) FROM Animal"), std::string("1"));

        // Until the new-animal dialog exists the path answers "not available".
        doc.available = false;
        reader->Read("789");
        QTRY_COMPARE(messages.Texts().back(), std::string("This function is not available in this version."));
        // Ends the view's listing, so that the shared reader does not carry it into the next test.
        view.OnActivateView(false);
    }

    void withoutAConfiguredReaderViewsDoNotRegister() {
        // The test reader stays installed; only the stored type differs, so it is the setting that
        // keeps the view from registering.
        Configure(kNoReader);
        QMdiArea area;
        area.show();
        platform::CommandRouter router;
        router.SetMdiArea(&area);
        FixtureHerdDoc doc(herdPath);
        platform::DocTemplate tmpl("form", [](platform::Document&) { return std::make_unique<FormView>(); });
        auto* view = static_cast<FormView*>(tmpl.OpenView(doc, area));
        QVERIFY(!reader->IsTargetWindow(view));
        // A tag event of type 0 does nothing.
        vttest::MessageRecorder messages;
        // Called directly, because the reader has no target through which this event could arrive.
        view->OnRFIDTagRead(kNoReader);
        QVERIFY(messages.messages.empty());
        QVERIFY(doc.opened.empty());
    }

    void aClosedViewIsNoLongerATarget() {
        Configure(kTrovanGR251);
        FixtureHerdDoc doc(herdPath);
        auto view = std::make_unique<FormView>();
        doc.AddView(view.get());
        view->OnActivateView(true);
        // The Start command lists the active view once more.
        reader->AddTargetWindow(view.get(), doc.GetHerdDatabase());
        QVERIFY(reader->IsTargetWindow(view.get()));
        const size_t before = reader->GetTargetCount();
        view.reset();
        // The view was listed twice, by its activation and by AddTargetWindow. Its destruction
        // must remove both entries, or the reader would keep a pointer to a dead view. Counting
        // from before leaves targets of others out of the sum.
        QCOMPARE(reader->GetTargetCount(), before - 2);
        reader->Read("AB12"); // dropped: nobody listens
        // Nothing is expected, so there is no condition to wait for; pending events are processed
        // once. AB12 exists in the herd, so a delivered tag would show up in opened.
        QCoreApplication::processEvents();
        QVERIFY(doc.opened.empty());
    }
};

QTEST_MAIN(RFIDTagDeliveryTest)
#include "RFIDTagDeliveryTest.moc"
