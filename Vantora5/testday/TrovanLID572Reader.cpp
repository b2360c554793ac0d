#include "testday/TrovanLID572Reader.h"

using namespace std::chrono_literals;

CTrovanLID572Reader::CTrovanLID572Reader()
    : CSerialRFIDReader({.checkBaudRate = false,
                         .raiseDTR = false,
                         .readTimeout = 60ms,
                         .writeTimeout = 1000ms,
                         .bytePause = 0ms,
                         .quietTimeout = 1000ms,
                         .startPause = 0ms}) {}

std::optional<std::string> CTrovanLID572Reader::TagFromLine(const std::string& line) const {
    return LID572TagFromLine(line);
}

// CR until the reader answers "OK"; then "C" asks for its configuration, which is confirmed with
// the reading bit set.
bool CTrovanLID572Reader::Handshake() {
    const auto exchange = [this](const std::string& command, std::string& reply) {
        Pause(100ms);
        if (!WriteString(command))
            return false;
        Pause(100ms);
        return ReadLine(100, reply, 1000ms);
    };
    bool ready = false;
    for (int attempt = 0; attempt < 20 && !ready; ++attempt) {
        std::string reply;
        if (!exchange("\r", reply))
            return false;
        ready = reply == "OK";
    }
    if (!ready)
        return false;
    std::optional<std::string> confirm;
    for (int attempt = 0; attempt < 20 && !confirm; ++attempt) {
        std::string reply;
        if (!exchange("C\r", reply))
            return false;
        // A reply too short to carry the configuration counts as no reply.
        if (!reply.empty() && reply[0] == 'C')
            confirm = LID572ConfirmCommand(reply);
    }
    if (!confirm)
        return false;
    std::string reply;
    return exchange(*confirm, reply);
}
