#include "testday/TrovanGR251Reader.h"

using namespace std::chrono_literals;

// The reader needs half a second between the bytes it is sent.
CTrovanGR251Reader::CTrovanGR251Reader()
    : CSerialRFIDReader({.checkBaudRate = true,
                         .raiseDTR = true,
                         .readTimeout = 5ms,
                         .writeTimeout = 1000ms,
                         .bytePause = 500ms,
                         .quietTimeout = 20000ms,
                         .startPause = 100ms}) {}

std::optional<std::string> CTrovanGR251Reader::TagFromLine(const std::string& line) const {
    return GR251TagFromLine(line, m_convertHexToDecimal);
}

// Command mode off, then CR until the reader answers "OK", then reading mode on.
bool CTrovanGR251Reader::Handshake() {
    if (!WriteString(std::string{'\x1a', '0'}))
        return false;
    bool ready = false;
    for (int attempt = 0; attempt < 20 && !ready; ++attempt) {
        Pause(100ms);
        if (!WriteString("\r"))
            return false;
        Pause(100ms);
        std::string line;
        if (!ReadLine(100, line, 20000ms))
            return false;
        ready = line == "OK";
    }
    return ready && WriteString(std::string{'\x1a', '1'});
}
