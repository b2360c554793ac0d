#pragma once
// The user's settings: sections and values of "Tarnwell Software/Vantora5", kept by QSettings in an
// INI file of the user's configuration folder. Machine-wide values are read only.

#include <string>
#include <string_view>

namespace platform {

class Profile {
public:
    static int GetInt(std::string_view section, std::string_view entry, int defaultValue);
    static std::string GetString(std::string_view section, std::string_view entry,
                                 std::string_view defaultValue);
    static bool WriteInt(std::string_view section, std::string_view entry, int value);
    static bool WriteString(std::string_view section, std::string_view entry, std::string_view value);
    static bool Contains(std::string_view section, std::string_view entry);
    static void Remove(std::string_view section, std::string_view entry);
    // Machine-wide value (system scope); the default when absent.
    static std::string GetMachineString(std::string_view section, std::string_view entry,
                                        std::string_view defaultValue);
    // Folder of the INI files; tests point it at a temporary folder.
    static void SetFolderForTesting(const std::string& folder);
};

} // namespace platform
