#pragma once
// A pseudo-terminal pair standing in for a serial reader: the program opens Device(); the test
// speaks as the reader on the other side. A responder, when set, answers each line the program
// sends (ended by CR) from a thread of its own.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vttest {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& Device() const { return m_device; }
    // What the program sent (the line without its CR, what it sent so far); the reply is written
    // back at once. Start before the program opens the device.
    void Respond(std::function<std::string(const std::string& line)> responder);
    // Everything the program has sent so far.
    std::string Received() const;
    void Write(const std::string& bytes);
    // The reader is unplugged: the program's side reads fail from now on.
    void Unplug();

private:
    void Listen();

    int m_master = -1;
    int m_slave = -1; // kept open so the pair stays up between the program's opens
    std::string m_device;
    std::function<std::string(const std::string&)> m_responder;
    mutable std::mutex m_lock;
    std::string m_received;
    std::string m_line;
    std::atomic<bool> m_stop{false};
    std::thread m_listener;
};

} // namespace vttest
