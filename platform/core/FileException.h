#pragma once
// A file that could not be created, written or closed: its path and the system's reason.
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

class FileException : public std::runtime_error {
public:
    FileException(std::string path, const std::string& reason)
        : std::runtime_error(reason), m_path(std::move(path)) {}
    const std::string& GetPath() const { return m_path; }
    // The reason, as the system words it ("No space left on device").
    std::string GetErrorMessage() const { return what(); }

private:
    std::string m_path;
};

} // namespace platform
