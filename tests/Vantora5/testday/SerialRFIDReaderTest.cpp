// The serial reader drivers, each driven through a pseudo-terminal that speaks as the reader does.
#include "testday/SerialRFIDReader.h"
#include "platform/core/Waiter.h"
#include "support/PseudoTerminal.h"
#include "testday/IDologyReader.h"
#include "testday/TrovanGR251Reader.h"
#include "testday/TrovanLID572Reader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Returns the one Qt application object, which event delivery needs. If the process already has
// one, it is reused; otherwise one is made on the first call and stays alive until the process
// ends.
QCoreApplication& App() {
    // QCoreApplication keeps referring to argc and argv for as long as it lives, so all three are
    // static and not locals of the first call.
    static int argc = 1;
    static char name[] = "SerialRFIDReaderTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    return *QCoreApplication::instance();
}

// Takes every tag its reader sends it, as a window does.
class TagWindow : public QObject {
public:
    // Registers with the reader and unregisters in the destructor, so the reader must outlive the
    // window. The tests declare the window after its reader, or in an inner block, to get that
    // order.
    explicit TagWindow(CRFIDReader& reader) : m_reader(reader) { reader.AddTargetWindow(this, nullptr); }
    ~TagWindow() override { m_reader.RemoveTargetWindow(this); }
    bool event(QEvent* e) override {
        if (e->type() != CRFIDTagEvent::kType)
            return QObject::event(e);
        // The event only announces a tag; the tag itself is fetched from the reader, one for each
        // event.
        RFID_TAG_INFO info;
        m_reader.TakeTagRead(info);
        tags.push_back(info.tag);
        return true;
    }
    // Waits until `count` tags came, handling events meanwhile.
    bool WaitFor(size_t count, int ms = 5000) {
        QDeadlineTimer deadline(ms);
        // event() runs from processEvents, so without this loop no tag would reach the list while
        // the test waits.
        while (tags.size() < count && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        // Judged by the tags and not by the deadline, so a tag handled in the last round still
        // counts. More tags than asked for also pass, which is why the tests compare the whole
        // list afterwards.
        return tags.size() >= count;
    }
    std::vector<std::string> tags;

private:
    CRFIDReader& m_reader;
};

// What the reader side has received once `expected` arrived, or after two seconds.
std::string Received(const vttest::PseudoTerminal& pty, const std::string& expected) {
    QDeadlineTimer deadline(2000);
    // Polls for an exact match. Missing or surplus bytes run into the deadline and the actual
    // bytes are returned, so the caller's comparison shows what differed.
    while (pty.Received() != expected && !deadline.hasExpired())
        QThread::msleep(5);
    return pty.Received();
}

class SerialRFIDReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        // Port 3 is the pseudo-terminal and port 4 a path that cannot be opened. Other numbers are
        // left out of the table, which the test of opening failures uses with port 5.
        SetSerialDevicesForTesting({{3, pty.Device()}, {4, "/nonexistent/tty"}});
    }
    // Empties the table so that later tests do not find the path of a terminal that is gone.
    void TearDown() override { SetSerialDevicesForTesting({}); }
    vttest::PseudoTerminal pty;
};

} // namespace

TEST(SerialRFIDTagFormats, EachReaderTurnsLinesIntoTags) {
    struct Case {
        const char* line;
        int reader; // 1 GR-251, 2 LID-572, 3 I.D.ology
        // For reader 1, true converts hexadecimal to decimal and false passes the text through.
        // For reader 3, true shortens the number. Reader 2 takes no option.
        bool option;
        std::optional<std::string> tag;
    };
    // Worked example: hexadecimal 0123456789 is 4886718345, padded to twelve digits and grouped by
    // three as 004-886-718-345. Reader 2 drops the first two characters and the last one, so 1234
    // leaves 3 and 123 is refused. Note that 000000 shortens to an empty tag, which is not the
    // same as no tag.
    const Case cases[] = {
        {"0123456789", 1, true, "004-886-718-345"},
        {"00000000FF", 1, true, "000-000-000-255"},
        {"E8D4A50FFF", 1, true, "999-999-999-999"},
        {"FFFFFFFFFF", 1, true, "1099-511-627-775"}, // thirteen digits, none lost
        {"0123456789\n", 1, true, "004-886-718-345"},
        {"012345678", 1, true, std::nullopt},
        {"01234567890", 1, true, std::nullopt},
        {"12345ZZZZZ", 1, true, std::nullopt},
        {"-000000001", 1, true, std::nullopt},
        {"12345ZZZZZ", 1, false, "12345ZZZZZ"},
        {"12345678901234", 2, false, "34567890123"},
        {"1234", 2, false, "3"},
        {"123", 2, false, std::nullopt},
        {"", 2, false, std::nullopt},
        {"12345", 3, false, "12345"},
        {"1234", 3, false, std::nullopt},
        {"12A45", 3, false, std::nullopt},
        {"999000012345678", 3, false, "999000012345678"},
        {"999000012345678", 3, true, "12345678"},
        {"000123", 3, true, "123"},
        {"000000", 3, true, ""},
    };
    for (const Case& c : cases) {
        std::optional<std::string> tag = c.reader == 1   ? GR251TagFromLine(c.line, c.option)
                                         : c.reader == 2 ? LID572TagFromLine(c.line)
                                                         : IDologyTagFromLine(c.line, c.option);
        EXPECT_EQ(tag, c.tag) << c.reader << " " << c.line;
    }
    // The confirmation starts with a small c, turns 05 into 85, repeats 12345678 and leaves out
    // the trailing AB. An answer that is too short or has no digits after the C gives no command.
    EXPECT_EQ(LID572ConfirmCommand("C0512345678AB"), "c8512345678\r");
    EXPECT_EQ(LID572ConfirmCommand("C05"), "c85\r");
    EXPECT_EQ(LID572ConfirmCommand("C5"), std::nullopt);
    EXPECT_EQ(LID572ConfirmCommand("CXY123"), std::nullopt);
}

TEST(SerialPorts, NumbersMapToDevices) {
    EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
    // The three kinds of device follow one another: 33 is the first USB port, and 66 is the second
    // ACM port, so 65 is the first. Numbers outside the range, 0 and 97 here, give an empty path.
    EXPECT_EQ(SerialDevicePath(33), "/dev/ttyUSB0");
    EXPECT_EQ(SerialDevicePath(66), "/dev/ttyACM1");
    EXPECT_EQ(SerialDevicePath(0), "");
    EXPECT_EQ(SerialDevicePath(97), "");
}

TEST_F(SerialRFIDReaderTest, GR251HandshakesThenReadsTagsAndSkipsGarbage) {
    // Two refusals and then OK, which is why three CRs are expected below before the second
    // command.
    int prompts = 0;
    // Every CR asks whether the reader is ready; the first command travels with the first CR.
    pty.Respond([&](const std::string&) -> std::string { return ++prompts < 3 ? "ERR\r" : "OK\r"; });
    CTrovanGR251Reader reader;
    ASSERT_TRUE(reader.Initialize(3, 19200, true, false)) << reader.GetErrorText();
    // The literals are split because a hexadecimal escape takes every hex digit that follows:
    // written in one piece, the 0 or 1 would become part of the escape.
    EXPECT_EQ(Received(pty, std::string("\x1a"
                                        "0\r\r\r\x1a"
                                        "1")),
              std::string("\x1a"
                          "0\r\r\r\x1a"
                          "1"));
    EXPECT_TRUE(reader.IsInitialized());

    // A second Initialize is refused but must leave the open port as it is. Its error text is
    // checked again after the shutdown below.
    EXPECT_FALSE(reader.Initialize(3, 19200, true, false));
    EXPECT_EQ(reader.GetErrorText(), "The reader is already initialized.");
    EXPECT_TRUE(reader.IsInitialized());

    TagWindow window(reader);
    ASSERT_TRUE(reader.Start());
    EXPECT_TRUE(reader.IsRunning());
    EXPECT_FALSE(reader.Start());
    // Split at each CR this gives nine characters, eleven characters, a lone line feed and ten
    // characters. Only the last is a tag.
    pty.Write("012345678\r0123456789A\r\n\r0123456789\r");
    ASSERT_TRUE(window.WaitFor(1));
    // The length is given because the text starts with a NUL, at which a plain C string would end:
    // 1 NUL, 10 digits and 1 CR make 12. The NUL is a separate literal so that the zeros after it
    // do not join its octal escape.
    pty.Write(std::string("\0"
                          "00000000FF\r",
                          12));
    ASSERT_TRUE(window.WaitFor(2));
    EXPECT_EQ(window.tags, (std::vector<std::string>{"004-886-718-345", "000-000-000-255"}));

    // Stop keeps the port; Shutdown closes it; a second Shutdown leaves the error text alone.
    EXPECT_TRUE(reader.Stop());
    EXPECT_FALSE(reader.IsRunning());
    EXPECT_TRUE(reader.IsInitialized());
    // Stop has already ended the thread; ending it again still succeeds.
    EXPECT_TRUE(reader.StopThread());
    EXPECT_TRUE(reader.Shutdown());
    EXPECT_FALSE(reader.IsInitialized());
    EXPECT_FALSE(reader.Shutdown());
    EXPECT_EQ(reader.GetErrorText(), "The reader is already initialized.");
    EXPECT_FALSE(reader.Stop());
    EXPECT_EQ(reader.GetErrorText(), "Port is not open.");
}

TEST_F(SerialRFIDReaderTest, LID572ConfirmsTheReadersConfigurationAndIgnoresTheBaudRate) {
    int prompts = 0;
    int queries = 0;
    // The first CR gets an empty line, so it is sent again. The first C is answered without a
    // configuration, so the query is repeated too, and the second answer is the one confirmed.
    pty.Respond([&](const std::string& line) -> std::string {
        if (line.empty())
            return ++prompts < 2 ? "\r" : "OK\r";
        if (line == "C")
            return ++queries < 2 ? "C\r" : "C0512345678AB\r";
        return "DONE\r";
    });
    CTrovanLID572Reader reader;
    // The other two drivers refuse 38400 as an invalid baud rate; this one opens with it.
    ASSERT_TRUE(reader.Initialize(3, 38400, false, false)) << reader.GetErrorText();
    EXPECT_EQ(Received(pty, "\r\rC\rC\rc8512345678\r"), "\r\rC\rC\rc8512345678\r");

    TagWindow window(reader);
    ASSERT_TRUE(reader.Start());
    // The first line is too short for a tag and must not hold up the one after it.
    pty.Write("123\r12345678901234\r");
    ASSERT_TRUE(window.WaitFor(1));
    EXPECT_EQ(window.tags, std::vector<std::string>{"34567890123"});
}

TEST_F(SerialRFIDReaderTest, ASilentOrWrongReaderFailsTheHandshakeAndClosesThePort) {
    pty.Respond([](const std::string&) -> std::string { return "NO\r"; });
    CTrovanLID572Reader reader;
    EXPECT_FALSE(reader.Initialize(3, 9600, false, false));
    EXPECT_EQ(reader.GetErrorText(), "Cannot perform handshake with LID-572 reader");
    // Twenty prompts are sent before the driver gives up, and no command follows them.
    EXPECT_EQ(Received(pty, std::string(20, '\r')), std::string(20, '\r'));
    EXPECT_FALSE(reader.IsInitialized());

    // The port was given back: the next driver opens it.
    pty.Respond(nullptr);
    // This driver sends nothing and waits for no answer, so its success depends on the port alone.
    CIDologyReader stick;
    EXPECT_TRUE(stick.Initialize(3, 9600, false, true)) << stick.GetErrorText();
}

TEST_F(SerialRFIDReaderTest, OpeningFailuresNameTheirCause) {
    CIDologyReader stick;
    EXPECT_FALSE(stick.Initialize(4, 9600, false, false));
    EXPECT_EQ(stick.GetErrorText(), "Cannot open port /nonexistent/tty");
    // Port 4 has a device path to name in the error; port 5 has none, so its COM number is named
    // instead.
    EXPECT_FALSE(stick.Initialize(5, 9600, false, false));
    EXPECT_EQ(stick.GetErrorText(), "Cannot open port COM5");
    EXPECT_FALSE(stick.Initialize(3, 38400, false, false));
    EXPECT_EQ(stick.GetErrorText(), "Invalid baud rate");
    EXPECT_FALSE(stick.IsInitialized());
    CTrovanGR251Reader panel;
    EXPECT_FALSE(panel.Initialize(3, 38400, true, false));
    EXPECT_EQ(panel.GetErrorText(), "Invalid baud rate");
    EXPECT_FALSE(panel.Start());
    EXPECT_EQ(panel.GetErrorText(), "Port is not open.");
    // With no thread to end, StopThread succeeds, unlike Start on a closed port.
    EXPECT_TRUE(panel.StopThread());
    EXPECT_FALSE(panel.IsRunning());
}

TEST_F(SerialRFIDReaderTest, IDologyReadsUntilUnpluggedAndIsReplacedWhileReading) {
    auto owned = std::make_unique<CIDologyReader>();
    // Stays valid after the move below, which hands over the pointer and leaves the reader where
    // it is.
    CIDologyReader& stick = *owned;
    ASSERT_TRUE(stick.Initialize(3, 9600, false, true)) << stick.GetErrorText();
    EXPECT_EQ(pty.Received(), ""); // it never speaks
    {
        // The block removes the window before the reader is replaced, since its destructor still
        // calls the reader.
        TagWindow window(stick);
        ASSERT_TRUE(stick.Start());
        pty.Write("12A45\r\n1234\r\n999000012345678\r\n");
        ASSERT_TRUE(window.WaitFor(1));
        EXPECT_EQ(window.tags, std::vector<std::string>{"12345678"});
    }
    // Replacing the reader while its thread reads ends the thread before the port closes.
    SetCurrentRFIDReader(std::move(owned));
    ASSERT_TRUE(GetCurrentRFIDReader()->IsRunning());
    SetCurrentRFIDReader(CreateRFIDReader(kIDologyReader));
    EXPECT_EQ(GetCurrentRFIDReader()->GetReaderType(), kIDologyReader);

    // Unplugged while reading: the thread goes on without tags until it is stopped.
    CRFIDReader& next = *GetCurrentRFIDReader();
    ASSERT_TRUE(next.Initialize(3, 9600, false, false)) << next.GetErrorText();
    {
        TagWindow window(next);
        ASSERT_TRUE(next.Start());
        pty.Write("00012345\r");
        ASSERT_TRUE(window.WaitFor(1));
        pty.Unplug();
        // Gives the reading thread time to meet the hang-up before its state is checked.
        QThread::msleep(300);
        EXPECT_TRUE(next.IsRunning());
        EXPECT_TRUE(next.Stop());
        EXPECT_TRUE(next.Shutdown());
        EXPECT_EQ(window.tags, std::vector<std::string>{"00012345"});
    }
    // The current reader is shared by the whole process, so none is left behind for other tests.
    SetCurrentRFIDReader(nullptr);
}

TEST_F(SerialRFIDReaderTest, AHandshakeTheUserCancelsEndsAtOnceAndClosesThePort) {
    // Neither reader answers; the user cancels the wait after half a second.
    const platform::Waiter previous =
        platform::SetWaiter([](QThread& work, const platform::WaitRequest& request) {
            EXPECT_EQ(request.text, "Waiting for the RFID reader to answer...");
            // Still working after half a second means that the handshake did not end by itself, so
            // the quick end after cancel() is due to the cancelling.
            EXPECT_FALSE(work.wait(QDeadlineTimer(500)));
            request.cancel();
            EXPECT_TRUE(work.wait(QDeadlineTimer(1000)));
        });
    CTrovanGR251Reader gr251;
    CTrovanLID572Reader lid572;
    // Both use port 3 in turn, so the second attempt comes after the first was cancelled on the
    // same port.
    for (CSerialRFIDReader* reader : std::initializer_list<CSerialRFIDReader*>{&gr251, &lid572}) {
        EXPECT_FALSE(reader->Initialize(3, 9600, true, false));
        EXPECT_TRUE(reader->WasCancelled());
        EXPECT_FALSE(reader->IsInitialized());
    }
    // The waiter is global; without this, later waits would be cancelled too.
    platform::SetWaiter(previous);

    // The port was given back, and a reader that answers is not taken for cancelled.
    CIDologyReader stick;
    EXPECT_TRUE(stick.Initialize(3, 9600, false, true)) << stick.GetErrorText();
    EXPECT_FALSE(stick.WasCancelled());
}
