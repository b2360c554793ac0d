// A tag read by a reader's thread reaches the active form view, which looks it up in its herd and
// opens the animal, or offers to add an unknown one.
#include "database/VTDatabase.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "shell/ui/BaseView.h"
#include "shell/ui/ChildFrame.h"
#include "shell/ui/HerdWindowServices.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "testday/NullReader.h"
#include "testday/RFIDReader.h"

#include <QMdiArea>
#include <QtTest>
#include <thread>

namespace {

// A reader whose tags come from a thread of its own, as a serial driver's do.
class TestReader : public CRFIDReader {
public:
    // Every driver call just reports success, so registering and delivering tags is tested without
    // hardware.
    bool Initialize(int, int, bool, bool) override { return true; }
    bool Shutdown() override { return true; }
    bool IsInitialized() override { return true; }
    bool IsRunning() override { return true; }
    bool Start() override { return true; }
    bool StopThread() override { return true; }
    bool Resume() override { return true; }
    bool Stop() override { return true; }
    int GetReaderType() override { return kTrovanGR251; }
    void Read(const std::string& tag) {
        // The thread is joined before Read returns, so the tag has been posted by then. The view
        // handles it later, on the main thread, once events run there. That is why callers wait
        // with QTRY_COMPARE instead of comparing at once.
        std::thread([this, tag] { PostTag(tag); }).join();
    }
};

// A herd document over a fixture herd that records what the views ask of it.
class FixtureHerdDoc : public platform::Document, public IHerdWindowServices {
public:
    // The herd is opened here, so the database a view gets from GetHerdDatabase is ready before
    // the first view is attached.
    explicit FixtureHerdDoc(const std::string& path) { m_herd.Open(path, true); }
    CVTDatabase* GetHerdDatabase() override { return &m_herd; }
    Result OpenAnimalDetails(int animalId) override {
        // The id is recorded before the answer is chosen, so a refused call is listed too. With
        // available set to false, a read of animal 57 still adds 57 to opened.
        opened.push_back(animalId);
        return available ? Result::Done : Result::NotAvailable;
    }
    Result AddAnimalWithTag(const std::string& tag, CBaseView* sender) override {
        added.push_back(tag);
        // The sender is kept as a plain pointer for comparison and must not be used after its view
        // has gone.
        senders.push_back(sender);
        return available ? Result::Done : Result::NotAvailable;
    }
    std::vector<int> opened;
    std::vector<std::string> added;
    std::vector<CBaseView*> senders;
    bool available = true;

private:
    CVTDatabase m_herd;
};

class FormView : public CBaseView {
public:
    FormView() : CBaseView(200) {}
};

} // namespace

// All tests share one reader and one herd file, made once in initTestCase. Documents, areas and
// views are made per test, so the recorded calls start empty each time.
class RFIDTagDeliveryTest : public QObject {
    Q_OBJECT
    vttest::TempFolder folder;
    std::string herdPath;
    // Not owned: the current-reader slot owns the reader, and this pointer is dead once
    // cleanupTestCase has run.
    TestReader* reader = nullptr;

    // Saves the given type and leaves the other fields at their defaults. Each test calls it
    // before it activates a view, because the stored type decides whether the view registers with
    // the reader.
    void Configure(int readerType) {
        RFIDReaderSettings s;
        s.readerType = readerType;
        SaveRFIDReaderSettings(s);
    }

private slots:
    void initTestCase() {
        // The profile is redirected before anything is saved, so Configure writes to the temporary
        // folder and not to the user's own settings.
        platform::Profile::SetFolderForTesting(folder.Path("profile"));
        herdPath = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, USAIN) VALUES (57, 'Daisy', 1, 0, '982000123456789');
            INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, USAIN) VALUES (58, 'Rosa', 1, 0, 'AB12');)sql");
        auto owned = std::make_unique<TestReader>();
        // The raw pointer has to be taken before the move, which leaves owned null.
        reader = owned.get();
        SetCurrentRFIDReader(std::move(owned));
    }
    // Passing null makes the slot shut down and delete the test reader and fall back to the null
    // reader.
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
        // The view opened last becomes active, so front takes the tags from back as soon as
        // OpenView returns.
        auto* front = static_cast<FormView*>(tmpl.OpenView(doc, area));
        QVERIFY(reader->IsTargetWindow(front));

        vttest::MessageRecorder messages;
        reader->Read("ab12"); // letter case is not part of the tag's identity
        // The herd stores 'AB12' for animal 58, so reading "ab12" must open 58.
        QTRY_COMPARE(doc.opened, std::vector<int>{58});
        QVERIFY(messages.messages.empty());

        // The other view becomes active and takes over the tags.
        area.setActiveSubWindow(back->GetParentFrame());
        // No events are processed between the activation and these checks, so the target has to
        // change during the activation itself.
        QVERIFY(!reader->IsTargetWindow(front));
        QVERIFY(reader->IsTargetWindow(back));
        reader->Read("982000123456789");
        // The list grows over the whole test: 58 from the first tag, then 57 from this one.
        QTRY_COMPARE(doc.opened, (std::vector<int>{58, 57}));

        // Until the details view exists the open answers "not available".
        doc.available = false;
        // The animal is found as before, but the document now refuses to open it, and the view has
        // to tell the user.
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
        FixtureHerdDoc doc(herdPath);
        platform::DocTemplate tmpl("form", [](platform::Document&) { return std::make_unique<FormView>(); });
        auto* view = static_cast<FormView*>(tmpl.OpenView(doc, area));

        vttest::MessageRecorder messages;
        // Answers are used in order: No for the first question, Yes for the second.
        messages.answers = {platform::IDNO, platform::IDYES};
        reader->Read("999");
        QTRY_COMPARE(messages.messages.size(), size_t(1));
        QCOMPARE(messages.messages[0].text,
                 std::string("RFID tag 999 was not found.  Do you want to add this animal?"));
        QCOMPARE(messages.messages[0].buttons, platform::MsgButtons::YesNo);
        QCOMPARE(messages.messages[0].icon, platform::MsgIcon::Question);
        // After No the document must not be asked to add anything.
        QVERIFY(doc.added.empty());

        reader->Read("999");
        QTRY_COMPARE(doc.added, std::vector<std::string>{"999"});
        // The view passes itself as sender, so the document knows which view asked.
        QCOMPARE(doc.senders, std::vector<CBaseView*>{view});
        QVERIFY(doc.opened.empty());
    }

    void withoutAConfiguredReaderViewsDoNotRegister() {
        Configure(kNoReader);
        QMdiArea area;
        area.show();
        platform::CommandRouter router;
        router.SetMdiArea(&area);
        FixtureHerdDoc doc(herdPath);
        platform::DocTemplate tmpl("form", [](platform::Document&) { return std::make_unique<FormView>(); });
        auto* view = static_cast<FormView*>(tmpl.OpenView(doc, area));
        // The test reader is still the current one here. The stored type alone keeps the view from
        // registering.
        QVERIFY(!reader->IsTargetWindow(view));
        // A tag event of type 0 does nothing.
        vttest::MessageRecorder messages;
        // Called directly, since an unregistered view gets no event from the reader.
        view->OnRFIDTagRead(kNoReader);
        QVERIFY(messages.messages.empty());
        QVERIFY(doc.opened.empty());
    }

    void aClosedViewIsNoLongerATarget() {
        Configure(kTrovanGR251);
        FixtureHerdDoc doc(herdPath);
        auto view = std::make_unique<FormView>();
        doc.AddView(view.get());
        // This view is in no MDI area, so the activation that registers it has to be made by hand.
        view->OnActivateView(true);
        QVERIFY(reader->IsTargetWindow(view.get()));
        // The count is compared with its earlier value, not with a fixed number, because the
        // reader is shared by all tests.
        const size_t before = reader->GetTargetCount();
        // Destroying the view has to remove it from the reader, which would otherwise keep a
        // pointer to a deleted object.
        view.reset();
        QCOMPARE(reader->GetTargetCount(), before - 1);
        reader->Read("AB12"); // dropped: nobody listens
        // Pending events are run first. Without this the check would pass even if an event were
        // still waiting.
        QCoreApplication::processEvents();
        QVERIFY(doc.opened.empty());
    }
};

QTEST_MAIN(RFIDTagDeliveryTest)
#include "RFIDTagDeliveryTest.moc"
