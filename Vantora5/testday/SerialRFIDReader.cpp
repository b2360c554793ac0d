/*
 * Runs a serial reader from opening the port to handing over tags. Initialize opens and sets up
 * the port on a short-lived thread, Start launches ReadThread, and Shutdown stops the thread and
 * closes the port. The port belongs to one thread at a time: a worker thread adopts it at its
 * start and releases it at its end. m_stopRequested is shared by the loops and pauses, which end
 * soon after it is set. The free functions at the end turn received lines into tags.
 */
#include "testday/SerialRFIDReader.h"

#include "database/Messages.h"
#include "platform/core/Waiter.h"
#include "testday/IDologyReader.h"
#include "testday/TrovanGR251Reader.h"
#include "testday/TrovanLID572Reader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <thread>

using namespace std::chrono_literals;

namespace {
// While this map has entries it replaces the real ports completely, in the path lookup and in the
// port list.
std::map<int, std::string>& TestDevices() {
    static std::map<int, std::string> devices;
    return devices;
}

constexpr int kPortsPerKind = 32;

bool IsHexDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

void TrimLineEnd(std::string& line) {
    // Line feeds go first, then carriage returns, so "\r\n" is removed whole. From "\n\r" only the
    // "\r" goes.
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
}
} // namespace

std::string SerialDevicePath(int port) {
    if (!TestDevices().empty()) {
        auto it = TestDevices().find(port);
        return it == TestDevices().end() ? std::string() : it->second;
    }
    static const char* const kinds[] = {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"};
    // Valid numbers run from 1 to 96, 32 for each kind of device.
    if (port < 1 || port > kPortsPerKind * 3)
        return {};
    // Port 1 is /dev/ttyS0. Port 33 gives 32 / 32 = 1 and 32 % 32 = 0, so /dev/ttyUSB0; port 96 is
    // /dev/ttyACM31.
    return kinds[(port - 1) / kPortsPerKind] + std::to_string((port - 1) % kPortsPerKind);
}

std::vector<int> SerialPortNumbers() {
    std::vector<int> numbers;
    if (!TestDevices().empty()) {
        for (const auto& [n, path] : TestDevices())
            numbers.push_back(n);
        return numbers;
    }
    for (int n = 1; n <= kPortsPerKind * 3; ++n)
        numbers.push_back(n);
    return numbers;
}

void SetSerialDevicesForTesting(std::map<int, std::string> devices) {
    TestDevices() = std::move(devices);
}

CSerialRFIDReader::~CSerialRFIDReader() {
    // No reading thread may outlive its driver, and none may read a port that is being closed.
    m_stopRequested = true;
    JoinReadThread();
    if (m_port) {
        // The ended reading thread left the port without a thread, so this one takes it over
        // before deleting it.
        AdoptPort();
        m_port.reset();
    }
}

bool CSerialRFIDReader::Initialize(int port, int baudRate, bool convertHexToDecimal,
                                   bool removeCountryCodes) {
    if (m_port) {
        SetErrorText(Translate("The reader is already initialized."));
        return false;
    }
    m_convertHexToDecimal = convertHexToDecimal;
    m_removeCountryCodes = removeCountryCodes;
    const std::string path = SerialDevicePath(port);
    // An earlier Stop leaves the flag set, which would end the handshake's waits at once. It is
    // cleared before the port thread starts, so that a cancel by the user is not lost.
    m_stopRequested = false;
    m_running = false;

    std::string error;
    SetCancelled(false);
    // The work refers to local variables of this call, so RunOnPortThread may return only once the
    // work is done.
    RunOnPortThread([&] {
        // There is no device path to name here, so the message shows the number, as in "COM97".
        if (path.empty()) {
            error = FormatTranslated("Cannot open port %s", ("COM" + std::to_string(port)).c_str());
            return;
        }
        auto serial = std::make_unique<QSerialPort>();
        serial->setPortName(QString::fromStdString(path));
        if (!serial->open(QIODevice::ReadWrite)) {
            error = FormatTranslated("Cannot open port %s", path.c_str());
            return;
        }
        // Stored before the setup because the handshake talks through m_port. Whatever fails below
        // closes it again.
        m_port = std::move(serial);
        if (m_settings.raiseDTR) {
            m_port->setDataTerminalReady(true);
            // An error from raising the line is forgotten, so it does not count as a failure of
            // the port.
            m_port->clearError();
        }
        static const int rates[] = {300, 1200, 2400, 4800, 9600, 19200};
        // The first failing step ends the chain, so the handshake runs only on a port that is
        // fully set up. A reader that checks the rate refuses 38400; one that does not ignores the
        // argument and uses 9600.
        if (m_settings.checkBaudRate &&
            std::find(std::begin(rates), std::end(rates), baudRate) == std::end(rates))
            error = Translate("Invalid baud rate");
        else if (!m_port->setBaudRate(m_settings.checkBaudRate ? baudRate : 9600) ||
                 !m_port->setDataBits(QSerialPort::Data8) || !m_port->setParity(QSerialPort::NoParity) ||
                 !m_port->setStopBits(QSerialPort::OneStop) ||
                 !m_port->setFlowControl(QSerialPort::NoFlowControl))
            error = Translate("Cannot set port state");
        else if (!Handshake())
            error = Translate(HandshakeFailure());
        // A reader the user gave up on is closed, even when it answered at the last moment.
        if (!error.empty() || m_stopRequested)
            m_port.reset();
    });
    // Tested before the error text, so that giving up counts as a cancel even when a step failed
    // as well.
    if (m_stopRequested) {
        SetCancelled(true);
        SetErrorText(Translate(HandshakeFailure()));
        return false;
    }
    if (!error.empty()) {
        SetErrorText(error);
        return false;
    }
    return true;
}

bool CSerialRFIDReader::Shutdown() {
    if (!m_port)
        return false;
    // The result is not needed, because the join below waits without a limit.
    Stop();
    // Even a thread that missed the stop's time limit ends before its port closes.
    JoinReadThread();
    AdoptPort();
    m_port->close();
    m_port.reset();
    return true;
}

bool CSerialRFIDReader::IsInitialized() {
    return m_port != nullptr;
}

bool CSerialRFIDReader::IsRunning() {
    return m_running;
}

bool CSerialRFIDReader::Start() {
    if (m_running)
        return false;
    if (!m_port) {
        // A reading thread without a port would have nothing to read from.
        SetErrorText(Translate("Port is not open."));
        return false;
    }
    JoinReadThread(); // the object of a thread that ended before
    // Both flags are set before the thread starts. A stop request left over would end its loop at
    // once, and setting m_running later could overwrite the false that the thread writes at its
    // end.
    m_stopRequested = false;
    m_running = true;
    m_thread.reset(QThread::create([this] { ReadThread(); }));
    m_thread->start();
    return true;
}

bool CSerialRFIDReader::StopThread() {
    m_stopRequested = true;
    if (!m_thread)
        return true;
    // After ten seconds without success the thread object is kept, so a later call can wait for it
    // again.
    if (!m_thread->wait(QDeadlineTimer(10s)))
        return false;
    m_thread.reset();
    return true;
}

bool CSerialRFIDReader::Resume() {
    return Start();
}

bool CSerialRFIDReader::Stop() {
    // False here means the thread did not end in time; no error text is set for that case.
    if (!StopThread())
        return false;
    if (m_port)
        return true;
    SetErrorText(Translate("Port is not open."));
    return false;
}

void CSerialRFIDReader::JoinReadThread() {
    if (m_thread) {
        // Waits without a limit. The callers set the stop flag first or, like Start, join a thread
        // whose m_running is already false.
        m_thread->wait();
        m_thread.reset();
    }
}

void CSerialRFIDReader::AdoptPort() {
    // Qt lets a thread take an object only if that object belongs to no thread, which is why the
    // worker threads move the port to nullptr when they finish.
    if (m_port && m_port->thread() != QThread::currentThread())
        m_port->moveToThread(QThread::currentThread());
}

void CSerialRFIDReader::RunOnPortThread(const std::function<void()>& work) {
    // The work has a thread of its own, so the window can offer a cancel button meanwhile. A port
    // opened by the work is released at the end for the next thread to adopt.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        AdoptPort();
        work();
        if (m_port)
            m_port->moveToThread(nullptr);
    }));
    thread->start();
    // A reader that does not answer keeps its handshake going for minutes: the user may end it.
    platform::WaitRequest request;
    request.text = Translate("Waiting for the RFID reader to answer...");
    request.cancelText = Translate("Cancel");
    // Only sets the flag. Pause, ReadLine and WriteString look at it, and so a handshake that uses
    // them comes to an end.
    request.cancel = [this] { m_stopRequested = true; };
    platform::WaitForWork(*thread, request);
}

void CSerialRFIDReader::Pause(std::chrono::milliseconds ms) const {
    const auto end = std::chrono::steady_clock::now() + ms;
    while (!m_stopRequested) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return;
        // Sleeps in slices of at most 20 ms, so that a stop request is noticed soon even in a long
        // pause.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, 20ms));
    }
}

CSerialRFIDReader::ReadResult CSerialRFIDReader::ReadByte(char& byte) {
    // Waits only when no byte is buffered. A wait that merely ran out of time is Nothing, and the
    // caller may try again; other errors are Failed. The error is cleared so that it does not
    // affect the next read.
    if (m_port->bytesAvailable() == 0 && !m_port->waitForReadyRead(int(m_settings.readTimeout.count()))) {
        const QSerialPort::SerialPortError error = m_port->error();
        m_port->clearError();
        return error == QSerialPort::NoError || error == QSerialPort::TimeoutError ? ReadResult::Nothing
                                                                                   : ReadResult::Failed;
    }
    return m_port->getChar(&byte) ? ReadResult::Byte : ReadResult::Failed;
}

// True means a carriage return, a quiet line or a read failure, so the text may be empty or
// incomplete. False means a stop request or maxChars reached, and the text then still holds what
// was read.
bool CSerialRFIDReader::ReadLine(size_t maxChars, std::string& text, std::chrono::milliseconds quietTimeout) {
    text.clear();
    auto lastByte = std::chrono::steady_clock::now();
    for (;;) {
        // Checked before reading: with maxChars 10, ten characters return false and a carriage
        // return after them is left for the next call.
        if (text.size() >= maxChars || m_stopRequested)
            return false;
        char byte = 0;
        switch (ReadByte(byte)) {
        case ReadResult::Failed:
            return true;
        case ReadResult::Byte:
            if (byte == '\r')
                return true;
            // Skipping line feeds keeps the second half of "\r\n" out of the next line. Skipped
            // bytes still count as activity for the quiet timeout.
            if (byte != '\0' && byte != '\n')
                text += byte;
            lastByte = std::chrono::steady_clock::now();
            break;
        case ReadResult::Nothing:
            // Measured from the last byte, or from the start of the call if none has come.
            if (std::chrono::steady_clock::now() - lastByte > quietTimeout)
                return true;
            break;
        }
    }
}

bool CSerialRFIDReader::WriteString(const std::string& text) {
    for (char byte : text) {
        // Sends one byte at a time, so that the reader's pause can be kept before each.
        Pause(m_settings.bytePause);
        if (m_stopRequested)
            return false;
        if (m_port->write(&byte, 1) != 1)
            return false;
        // The wait also returns false when nothing is left to send, so it is a failure only while
        // bytes remain.
        if (!m_port->waitForBytesWritten(int(m_settings.writeTimeout.count())) && m_port->bytesToWrite() > 0)
            return false;
    }
    return true;
}

void CSerialRFIDReader::ReadThread() {
    AdoptPort();
    Pause(m_settings.startPause);
    while (!m_stopRequested) {
        std::string line;
        // The result is ignored because TagFromLine judges the text alone: a line it does not
        // accept gives no tag.
        ReadLine(100, line, m_settings.quietTimeout);
        if (std::optional<std::string> tag = TagFromLine(line))
            PostTag(*tag);
        Pause(100ms);
    }
    // Only the thread that owns the port can give it away, so this has to happen before the thread
    // ends. Otherwise AdoptPort could not take the port over.
    m_port->moveToThread(nullptr);
    m_running = false;
}

std::unique_ptr<CRFIDReader> CreateRFIDReader(int readerType) {
    switch (readerType) {
    case kTrovanGR251:
        return std::make_unique<CTrovanGR251Reader>();
    case kTrovanLID572:
        return std::make_unique<CTrovanLID572Reader>();
    case kIDologyReader:
        return std::make_unique<CIDologyReader>();
    // Type 0 and unknown types give null, which SetCurrentRFIDReader accepts as no reader.
    default:
        return nullptr;
    }
}

std::optional<std::string> GR251TagFromLine(std::string line, bool convertHexToDecimal) {
    TrimLineEnd(line);
    if (line.size() != 10)
        return std::nullopt;
    if (!convertHexToDecimal)
        return line;
    // Only ten hexadecimal digits are a tag number: a garbled line must not become some other tag.
    if (!IsHexDigits(line))
        return std::nullopt;
    // Ten hexadecimal digits are at most 1099511627775, which fits easily in 64 bits.
    std::string digits = std::to_string(std::stoull(line, nullptr, 16));
    if (digits.size() < 12)
        digits.insert(0, 12 - digits.size(), '0');
    // Groups of three; a thirteenth digit stays in the first group so that no two tags read alike.
    const size_t head = digits.size() - 9;
    // "0000ABCDEF" is 11259375, padded to "000011259375" and returned as "000-011-259-375".
    // "FFFFFFFFFF" has thirteen digits and becomes "1099-511-627-775".
    return digits.substr(0, head) + "-" + digits.substr(head, 3) + "-" + digits.substr(head + 3, 3) + "-" +
           digits.substr(head + 6, 3);
}

std::optional<std::string> LID572TagFromLine(std::string line) {
    TrimLineEnd(line);
    if (line.size() <= 3)
        return std::nullopt;
    // Drops the first two characters and the last one: "AB12345C" gives "12345". The length check
    // above leaves at least one character.
    return line.substr(2, line.size() - 3);
}

std::optional<std::string> IDologyTagFromLine(const std::string& line, bool removeCountryCodes) {
    // The line must already be free of its line ending, because any character that is not a digit
    // rejects it.
    if (line.size() < 5 ||
        !std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    if (!removeCountryCodes)
        return line;
    // Keeps the last twelve digits, then strips leading zeros: "999000000012345" becomes
    // "000000012345" and then "12345". Shorter lines lose their leading zeros too.
    std::string tag = line.size() > 12 ? line.substr(line.size() - 12) : line;
    // Without a digit other than zero the whole text is erased, and the result is an empty tag
    // rather than nullopt.
    tag.erase(0, tag.find_first_not_of('0') == std::string::npos ? tag.size() : tag.find_first_not_of('0'));
    return tag;
}

std::optional<std::string> LID572ConfirmCommand(const std::string& reply) {
    if (reply.size() < 3 || !IsHexDigits(reply.substr(1, 2)))
        return std::nullopt;
    // Takes the two hexadecimal digits after the first character and sets the top bit: "05"
    // becomes 0x85. The value stays at or below 0xFF, so two digits and the terminator fit in hex.
    const int value = std::stoi(reply.substr(1, 2), nullptr, 16) | 0x80;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", value);
    // The last two characters of the reply are left out of the answer: "x05AB12" gives "c85AB" and
    // a carriage return. For "x05" only "x" is left, so the answer is "c85" and the carriage
    // return.
    const std::string shortened = reply.substr(0, reply.size() - 2);
    return "c" + std::string(hex) + (shortened.size() > 3 ? shortened.substr(3) : std::string()) + "\r";
}
