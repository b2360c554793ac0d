#pragma once
// Whether this user can read or write a file, asked of its permissions without opening it (an open
// could hang on a named pipe).
#include <string>

namespace platform {

// 0 when the file can be read, else the system's error number.
int ReadError(const std::string& path);
// 0 when the file can be written, else the system's error number (EACCES for a file the user may
// not write, EROFS on a read-only file system).
int WriteError(const std::string& path);

namespace testing {

// The tests run as the superuser, whom no permission stops: for as long as the object lives,
// ReadError gives `errorNumber` for the path.
class ScopedReadFailure {
public:
    ScopedReadFailure(std::string path, int errorNumber);
    ~ScopedReadFailure();
    ScopedReadFailure(const ScopedReadFailure&) = delete;
    ScopedReadFailure& operator=(const ScopedReadFailure&) = delete;

private:
    std::string m_path;
};

// The same for WriteError.
class ScopedWriteFailure {
public:
    ScopedWriteFailure(std::string path, int errorNumber);
    ~ScopedWriteFailure();
    ScopedWriteFailure(const ScopedWriteFailure&) = delete;
    ScopedWriteFailure& operator=(const ScopedWriteFailure&) = delete;

private:
    std::string m_path;
};

} // namespace testing

} // namespace platform
