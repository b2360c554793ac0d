#pragma once
// The program's private temporary folder and the files made in it. Pages and other short-lived
// files go there under names nobody can guess, so that another user of the machine can neither
// read them nor put a file of their own in their place.
#include <string>
#include <string_view>

namespace platform {

// One folder per process, made on first use, readable by the user only and removed with all it
// holds when the program ends. Empty when it cannot be made.
std::string TemporaryFolder();

// `count` letters and digits from the system's random source (about 6 bits each), for names nobody
// can guess.
std::string RandomLetters(int count);

// Owns one file of the private temporary folder and removes it when it ends. Move-only.
class TemporaryFile {
public:
    // A new empty file named from the prefix, random letters and the extension ("List" and "htm"
    // give "List" + 16 letters + ".htm"); characters of the prefix or extension that do not belong
    // in a file name become "_". Invalid when the file cannot be made; the reason is in *error.
    static TemporaryFile Create(std::string_view prefix, std::string_view extension,
                                std::string* error = nullptr);

    TemporaryFile() = default;
    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&& other) noexcept;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    bool IsValid() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    // Removes the file now; true when it is gone (also when it was already gone).
    bool Remove();
    // Stops owning the file and returns its path; the caller now answers for removing it.
    std::string Release();

private:
    explicit TemporaryFile(std::string path) : m_path(std::move(path)) {}
    std::string m_path;
};

} // namespace platform
