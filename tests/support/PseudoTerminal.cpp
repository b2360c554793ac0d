/*
 * Plays the device end of a serial line. A listener thread reads the master side, keeps all bytes
 * for Received and cuts them into lines for the responder, while the test may write or hang up
 * from its own thread. One mutex guards the master, the texts and the responder.
 */
#include "support/PseudoTerminal.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace vttest {

PseudoTerminal::PseudoTerminal() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    m_device = ptsname(m_master);
    m_slave = ::open(m_device.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    tcgetattr(m_slave, &raw);
    cfmakeraw(&raw);
    // Without raw mode the terminal would echo the bytes and translate carriage returns, which end
    // the lines here.
    tcsetattr(m_slave, TCSANOW, &raw);
    m_listener = std::thread([this] { Listen(); });
}

PseudoTerminal::~PseudoTerminal() {
    // The thread must have ended before the descriptors it uses are closed.
    m_stop = true;
    m_listener.join();
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

void PseudoTerminal::Respond(std::function<std::string(const std::string&)> responder) {
    std::lock_guard guard(m_lock);
    m_responder = std::move(responder);
}

std::string PseudoTerminal::Received() const {
    std::lock_guard guard(m_lock);
    return m_received;
}

void PseudoTerminal::Write(const std::string& bytes) {
    std::lock_guard guard(m_lock);
    if (m_master >= 0 && ::write(m_master, bytes.data(), bytes.size()) < 0)
        throw std::runtime_error("cannot write to the pseudo-terminal");
}

void PseudoTerminal::Unplug() {
    std::lock_guard guard(m_lock);
    // Hanging up the other side makes every read of the device fail, as an unplugged adapter does.
    ::close(m_master);
    // The -1 ends the listener, turns later writes into no-ops and keeps the destructor from
    // closing the descriptor twice.
    m_master = -1;
}

void PseudoTerminal::Listen() {
    while (!m_stop) {
        {
            // Held while the master is used, so that Unplug never closes it under a read.
            std::lock_guard guard(m_lock);
            if (m_master < 0)
                return;
            pollfd p{m_master, POLLIN, 0};
            char buffer[256];
            const ssize_t n =
                ::poll(&p, 1, 5) > 0 && (p.revents & POLLIN) ? ::read(m_master, buffer, sizeof buffer) : 0;
            for (ssize_t i = 0; i < n; ++i) {
                m_received += buffer[i];
                // After "AB", CR, "C" the responder gets "AB", and "C" waits for the next CR, even
                // across reads.
                if (buffer[i] != '\r') {
                    m_line += buffer[i];
                    continue;
                }
                // Runs with the lock held, so a responder must not call Received, Write, Respond
                // or Unplug: that would deadlock.
                const std::string reply = m_responder ? m_responder(m_line) : std::string();
                if (!reply.empty() && ::write(m_master, reply.data(), reply.size()) < 0)
                    return;
                m_line.clear();
            }
        }
        // Sleeps outside the lock to give other threads a chance to take it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace vttest
