#pragma once
// The check for a newer version of the program: the maker's web site names the latest version in a
// short text; the check reads it over HTTPS, compares it with the installed version and words the
// answer for the update dialog.

#include <string>
#include <string_view>

struct CVTVersion {
    int major = 0;
    int minor = 0;
    char letter = ' ';
};

// The installed version, from the build.
CVTVersion GetVTVersion();
// Reads "5.007C": the first character the major version (a non-digit gives 0), the third to fifth
// the minor version (their leading digits), the sixth the release letter; anything after is
// ignored. False for a text of fewer than six characters.
bool ParseVersionText(std::string_view text, CVTVersion& version);
// Numbers first (major × 1000 + minor), then the letter.
bool IsNewerVersion(const CVTVersion& available, const CVTVersion& installed);
// "5.007C".
std::string FormatVersion(const CVTVersion& version);

// An address on the maker's web site: the profile's Settings\WebSite (a host, or a base address
// with its scheme) followed by the path.
std::string GetMakerSiteAddress(std::string_view path);

struct CUpdateCheckResult {
    bool newer = false;
    std::string message; // the dialog's text, lines separated by "\n"
};

// Reads the version text at the address and words the answer. Only an https address is asked: the
// answer decides where the user is sent for the download.
CUpdateCheckResult CheckForNewerVersion(const std::string& versionAddress, const CVTVersion& installed);

// Whether the support e-mail command is offered: the desktop's mail hand-over ("xdg-email") can be
// found. Once found it is remembered for the rest of the run; until then every call looks again.
bool IsMAPIAvailable();
