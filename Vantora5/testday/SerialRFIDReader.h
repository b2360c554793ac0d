#pragma once
// What the three serial reader drivers share: the port, the reading thread and the line reader.
// A driver supplies its line settings, its handshake and how a line becomes a tag.
//
// The port is only ever used by one thread at a time: Initialize opens it and runs the handshake on
// a worker thread (the window goes on painting meanwhile), the reading thread reads it, and the
// user-interface thread closes it only after the reading thread has ended. Between those phases the
// port belongs to no thread, and the next phase takes it over.
#include "testday/RFIDReader.h"

#include <QSerialPort>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>


// The device of serial port number n ("COM n"): 1-32 are /dev/ttyS0-31, 33-64 the USB adapters
// /dev/ttyUSB0-31, 65-96 the modem-class devices /dev/ttyACM0-31; any other number has none.
std::string SerialDevicePath(int port);
// The port numbers that have a device, in order.
std::vector<int> SerialPortNumbers();
// Replaces the mapping above (tests give pseudo-terminals); an empty map restores it.
void SetSerialDevicesForTesting(std::map<int, std::string> devices);

class CSerialRFIDReader : public CRFIDReader {
public:
    ~CSerialRFIDReader() override;

    bool Initialize(int port, int baudRate, bool convertHexToDecimal, bool removeCountryCodes) override;
    bool Shutdown() override;
    bool IsInitialized() override;
    bool IsRunning() override;
    bool Start() override;
    bool StopThread() override;
    bool Resume() override;
    bool Stop() override;

    // Reads a line of at most maxChars characters, ended by CR; NUL and LF are skipped. False when
    // the line is full or a stop was asked for; true at CR, on a failed read, or when nothing arrived
    // for quietTimeout.
    bool ReadLine(size_t maxChars, std::string& text, std::chrono::milliseconds quietTimeout);
    // Writes the text one byte at a time; false as soon as a byte cannot be written.
    bool WriteString(const std::string& text);

    // The tag a line gives, if any.
    virtual std::optional<std::string> TagFromLine(const std::string& line) const = 0;

protected:
    struct LineSettings {
        bool checkBaudRate;                     // else the port always runs at 9600
        bool raiseDTR;                          // best effort: a pseudo-terminal has no modem lines
        std::chrono::milliseconds readTimeout;  // one byte
        std::chrono::milliseconds writeTimeout; // one byte
        std::chrono::milliseconds bytePause;    // before each byte written
        std::chrono::milliseconds quietTimeout; // of a line read by the reading thread
        std::chrono::milliseconds startPause;   // when the reading thread starts
    };
    explicit CSerialRFIDReader(LineSettings settings) : m_settings(settings) {}
    // Runs on the worker thread with the port open and set up.
    virtual bool Handshake() { return true; }
    virtual const char* HandshakeFailure() const { return ""; }
    // Sleeps, but wakes early when a stop is asked for.
    void Pause(std::chrono::milliseconds ms) const;

    bool m_convertHexToDecimal = false;
    bool m_removeCountryCodes = false;

private:
    enum class ReadResult { Byte, Nothing, Failed };
    ReadResult ReadByte(char& byte);
    void ReadThread();
    // Runs `work` on a thread of its own that owns the port meanwhile; the calling thread waits,
    // handling events other than the user's input when it is the user-interface thread.
    void RunOnPortThread(const std::function<void()>& work);
    // The port is taken over by the calling thread.
    void AdoptPort();
    void JoinReadThread();

    const LineSettings m_settings;
    std::unique_ptr<QSerialPort> m_port;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_running{false};
};

// The driver of a reader type (1 to 3); null for any other type.
std::unique_ptr<CRFIDReader> CreateRFIDReader(int readerType);

// How each reader's lines become tags.
std::optional<std::string> GR251TagFromLine(std::string line, bool convertHexToDecimal);
std::optional<std::string> LID572TagFromLine(std::string line);
std::optional<std::string> IDologyTagFromLine(const std::string& line, bool removeCountryCodes);
// The command that answers a LID-572's reply to "C"; none when the reply carries no value.
std::optional<std::string> LID572ConfirmCommand(const std::string& reply);
