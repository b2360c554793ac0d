#pragma once
// The error a control's automation member raises when it refuses a call; the host's wrapper catches
// it and reports it.
#include <stdexcept>
#include <string>

namespace platform {

class DispatchException : public std::runtime_error {
public:
    DispatchException(long code, const std::string& description)
        : std::runtime_error(description), m_code(code) {}
    long Code() const { return m_code; }
    std::string Description() const { return what(); }

private:
    long m_code;
};

} // namespace platform
