/*
 * Checks how a tag travels from a reader's thread to a window, and how the current reader and its
 * settings are kept. A tag posted on a worker thread becomes pending and an event is queued for
 * the window registered last. Deliver then hands that event over on the test's thread. TakeTagRead
 * looks the pending tag up in the herd registered with the window and clears it, so a tag can be
 * fetched once. Each test gets its own herd file with two animals.
 */
#include "testday/RFIDReader.h"
#include "database/VTDatabase.h"
#include "platform/core/Profile.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "testday/NullReader.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A reader whose tags the test hands over from a thread of its own, as a driver's thread would.
class ScriptedReader : public CRFIDReader {
public:
    bool Initialize(int, int, bool, bool) override { return true; }
    bool Shutdown() override {
        // The counter is optional; tests that don't count shutdowns leave it null.
        if (shutdownCounter)
            ++*shutdownCounter;
        return true;
    }
    bool IsInitialized() override { return true; }
    bool IsRunning() override { return false; }
    bool Start() override { return true; }
    bool StopThread() override { return true; }
    bool Resume() override { return true; }
    bool Stop() override { return true; }
    int GetReaderType() override { return kTrovanLID572; }
    void ReadOnThread(const std::string& tag) {
        // Joining makes the order certain: when this returns, the tag is pending and its event is
        // queued, but not yet delivered.
        std::thread([this, tag] { PostTag(tag); }).join();
    }
    // The count lives outside the reader, because it is read after the reader has been deleted.
    int* shutdownCounter = nullptr;
};

// Counts the tag events it receives.
class TagWindow : public QObject {
public:
    bool event(QEvent* e) override {
        // The event is used for its reader type alone. The tag itself is fetched with TakeTagRead.
        if (e->type() == CRFIDTagEvent::kType) {
            types.push_back(static_cast<CRFIDTagEvent*>(e)->GetReaderType());
            return true;
        }
        return QObject::event(e);
    }
    std::vector<int> types;
};

// Makes sure there is one application object, which posted events need, and reuses one that
// already exists. It is never deleted, so it lasts through all tests.
QCoreApplication& App() {
    // QCoreApplication keeps references to argc and argv, so they have to live as long as it does;
    // locals would be gone after the return.
    static int argc = 1;
    static char name[] = "RFIDReaderTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    return *QCoreApplication::instance();
}

class RFIDReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        // The doubled quotes are SQL escapes: the stored name is O'Hara and the stored tag X'1.
        // They show that a quote in a tag does not break the look-up.
        path = vttest::MakeHerdFile(folder, "herd.hrdx", R"sql(
            INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, USAIN) VALUES (7, 'Daisy', 1, 0, '982000ABC');
            INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, USAIN) VALUES (8, 'O''Hara', 1, 0, 'X''1');)sql");
        herd.Open(path, true);
    }
    // Sends what is queued and returns at once, with no event loop and no waiting.
    void Deliver() { QCoreApplication::sendPostedEvents(); }
    vttest::TempFolder folder;
    std::string path;
    // Declared after folder, so the database is destroyed before the folder that holds its file.
    CVTDatabase herd;
};

} // namespace

TEST_F(RFIDReaderTest, NullReaderSucceedsAndIsTheDefault) {
    CNullReader* r = GetNullReader();
    EXPECT_TRUE(r->Initialize(1, 9600, true, false));
    EXPECT_TRUE(r->Start());
    // Start reports success, yet nothing runs.
    EXPECT_FALSE(r->IsRunning());
    EXPECT_TRUE(r->Stop());
    EXPECT_TRUE(r->Shutdown());
    EXPECT_EQ(r->GetReaderType(), 0);
    // Holds only while no reader is set, so a test that sets one must put the null reader back.
    EXPECT_EQ(GetCurrentRFIDReader(), r);
}

TEST_F(RFIDReaderTest, OnlyTheFrontWindowReceivesAndTheTagIsLookedUpWithoutCase) {
    ScriptedReader reader;
    TagWindow first, second;
    reader.ReadOnThread("982000ABC"); // nobody listens: dropped
    Deliver();
    RFID_TAG_INFO info;
    reader.TakeTagRead(info);
    EXPECT_EQ(info.tag, "");

    reader.AddTargetWindow(&first, &herd);
    // Windows are kept in the order they were added, with the latest in front. Once second is
    // removed, first receives again.
    reader.AddTargetWindow(&second, &herd);
    reader.ReadOnThread("982000abc");
    Deliver();
    EXPECT_TRUE(first.types.empty());
    ASSERT_EQ(second.types, std::vector<int>{kTrovanLID572});
    reader.TakeTagRead(info);
    // The tag is returned as it was read, not in the stored spelling "982000ABC".
    EXPECT_EQ(info.tag, "982000abc");
    EXPECT_EQ(info.barnName, "Daisy");
    EXPECT_EQ(info.animalId, 7);
    // Taken once only.
    reader.TakeTagRead(info);
    // Taking with nothing pending clears the caller's info instead of leaving Daisy in it.
    EXPECT_EQ(info.tag, "");

    reader.RemoveTargetWindow(&second);
    reader.ReadOnThread("X'1");
    Deliver();
    EXPECT_EQ(first.types.size(), 1u);
    reader.TakeTagRead(info);
    EXPECT_EQ(info.barnName, "O'Hara");
    EXPECT_EQ(info.animalId, 8);

    // Deliver is not called here: the pending tag can be taken without its event. An unknown tag
    // keeps its text and gets animal id -1.
    reader.ReadOnThread("nobody");
    reader.TakeTagRead(info);
    EXPECT_EQ(info.tag, "nobody");
    EXPECT_EQ(info.barnName, "");
    EXPECT_EQ(info.animalId, -1);
}

TEST_F(RFIDReaderTest, RegisteringDropsAPendingTagAndTwiceRegisteredStaysOnce) {
    ScriptedReader reader;
    TagWindow window, other;
    reader.AddTargetWindow(&window, &herd);
    reader.AddTargetWindow(&window, &herd);
    // One removal undoes one of the two registrations, so the window is still a target. The second
    // removal below ends it.
    reader.RemoveTargetWindow(&window);
    EXPECT_TRUE(reader.IsTargetWindow(&window));
    reader.ReadOnThread("982000ABC");
    // The tag was meant for the earlier front window, so a newly registered one must not pick it
    // up.
    reader.AddTargetWindow(&other, &herd);
    RFID_TAG_INFO info;
    reader.TakeTagRead(info);
    EXPECT_EQ(info.tag, "");
    Deliver();
    reader.RemoveTargetWindow(&other);
    reader.RemoveTargetWindow(&window);
    EXPECT_FALSE(reader.IsTargetWindow(&window));
}

TEST_F(RFIDReaderTest, LookUpFailureIsReportedAndLeavesTheCallersInfo) {
    ScriptedReader reader;
    TagWindow window;
    CVTDatabase closed; // never opened: every statement fails
    reader.AddTargetWindow(&window, &closed);
    reader.ReadOnThread("982000ABC");
    // The recorder is set up after the read, so the message it catches comes from TakeTagRead,
    // where the look-up is done.
    vttest::MessageRecorder messages;
    RFID_TAG_INFO info;
    // A marker that shows whether a failed look-up touches the caller's info.
    info.tag = "before";
    reader.TakeTagRead(info);
    EXPECT_EQ(info.tag, "before");
    ASSERT_EQ(messages.messages.size(), 1u);
    // Only the start is compared; what follows is the error's own text.
    EXPECT_EQ(messages.messages[0].text.rfind("Error looking up RFID tag:\n", 0), 0u);
    // Clears the queued event while the window still exists.
    Deliver();
}

TEST_F(RFIDReaderTest, ReplacingTheCurrentReaderShutsTheOldOneDown) {
    int shutdowns = 0;
    auto owned = std::make_unique<ScriptedReader>();
    owned->shutdownCounter = &shutdowns;
    ScriptedReader* first = owned.get();
    SetCurrentRFIDReader(std::move(owned));
    EXPECT_EQ(GetCurrentRFIDReader(), first);
    EXPECT_EQ(shutdowns, 0);
    // This also restores the null reader for the tests that follow.
    SetCurrentRFIDReader(nullptr); // deletes it after its shutdown
    EXPECT_EQ(shutdowns, 1);
    EXPECT_EQ(GetCurrentRFIDReader(), GetNullReader());
}

TEST_F(RFIDReaderTest, SettingsDefaultsAndRoundTrip) {
    vttest::TempFolder profile;
    platform::Profile::SetFolderForTesting(profile.Path(""));
    RFIDReaderSettings s;
    // Set to a wrong value first, so the 0 below must come from the call.
    s.readerType = 9;
    GetRFIDReaderSettings(s);
    EXPECT_EQ(s.readerType, 0);
    EXPECT_EQ(s.port, -1);
    EXPECT_EQ(s.baudRate, -1);
    EXPECT_TRUE(s.convertHexToDecimal);
    EXPECT_FALSE(s.removeCountryCodes);
    // Every field differs from its default above, so one that is not saved or not read back shows
    // up.
    s = {3, 4, 9600, false, true};
    SaveRFIDReaderSettings(s);
    RFIDReaderSettings back;
    GetRFIDReaderSettings(back);
    EXPECT_EQ(back.readerType, 3);
    EXPECT_EQ(back.port, 4);
    EXPECT_EQ(back.baudRate, 9600);
    EXPECT_FALSE(back.convertHexToDecimal);
    EXPECT_TRUE(back.removeCountryCodes);
}
