/*
 * Fetches a short version text over HTTPS, compares it with the installed version and returns a
 * flag plus the text to show. CheckForNewerVersion drives the path: address check, download,
 * ParseVersionText, then IsNewerVersion. A failure at any of the first three steps returns early
 * with a message and leaves newer at false, so callers must read the message to tell a failed
 * check from an up-to-date program.
 */
#include "online/UpdateCheck.h"

#include <QStandardPaths>

#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "online/HttpSession.h"
#include "platform/core/Profile.h"
#include "platform/core/Version.h"

#include <cstring>

CVTVersion GetVTVersion() {
    return {platform::kVersionMajor, platform::kVersionMinor, platform::kVersionLetter};
}

bool ParseVersionText(std::string_view text, CVTVersion& version) {
    // The length test makes the fixed positions up to text[5] readable; on failure version is left
    // as it was.
    if (text.size() < 6)
        return false;
    version.major = text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : 0;
    version.minor = 0;
    // Stops at the first non-digit, but the letter still comes from position 5: "5.12 C" gives
    // minor 12 and letter C.
    for (size_t i = 2; i < 5 && text[i] >= '0' && text[i] <= '9'; ++i)
        version.minor = version.minor * 10 + (text[i] - '0');
    version.letter = text[5];
    return true;
}

bool IsNewerVersion(const CVTVersion& available, const CVTVersion& installed) {
    // 5.007 becomes 5007 and 6.000 becomes 6000. A parsed minor has at most three digits, so it
    // cannot spill into the major part.
    const int a = available.major * 1000 + available.minor;
    const int b = installed.major * 1000 + installed.minor;
    // The letters compare as the signed 8-bit characters they always were.
    return a > b || (a == b &&
                     static_cast<signed char>(available.letter) > static_cast<signed char>(installed.letter));
}

std::string FormatVersion(const CVTVersion& version) {
    return FormatText("%d.%03d%c", version.major, version.minor, version.letter);
}

std::string GetMakerSiteAddress(std::string_view path) {
    const std::string site = platform::Profile::GetString("Settings", "WebSite", "www.tarnwellsoftware.com");
    // A setting that already has a scheme keeps it, even one that is not https. No slash is put
    // between base and path, so one of them must bring it.
    const std::string base = site.find("://") == std::string::npos ? "https://" + site : site;
    return base + std::string(path);
}

CUpdateCheckResult CheckForNewerVersion(const std::string& versionAddress, const CVTVersion& installed) {
    CUpdateCheckResult result;
    if (!CHttpSession::IsSecureUrl(versionAddress)) {
        result.message =
            Translate("Unable to determine the latest version of Vantora:") + "\n" +
            FormatTranslated("The update address must begin with https: %s", versionAddress.c_str());
        return result;
    }
    CHttpSession session;
    session.m_bSpanish = GetInterfaceLanguage() == kSpanish;
    session.SetTimeoutMs(30000);
    std::string body, error;
    if (!session.GetWithError(versionAddress, body, error)) {
        // 404 has its own wording, other statuses below 500 get the general one, and 500 and above
        // blame the server. The session's error text follows on the next line.
        const uint32_t status = session.m_dwStatusCode;
        const char* lead = status == 404
                               ? "Unable to get the new Vantora version information from the Internet:"
                           : status < 500 ? "Unable to determine the latest version of Vantora:"
                                          : "An error occurred on the server:";
        result.message = Translate(lead) + "\n" + error;
        return result;
    }
    // Cuts the body at its first zero byte; the bound keeps the scan inside a body that has none.
    const std::string text(body.data(), strnlen(body.data(), body.size()));
    CVTVersion available;
    if (!ParseVersionText(text, available)) {
        result.message = Translate("Unable to determine the latest version of Vantora:") + "\n";
        return result;
    }
    result.newer = IsNewerVersion(available, installed);
    if (result.newer)
        result.message = FormatTranslated("A new version of Vantora (%d.%03d%c) is available for download.",
                                          available.major, available.minor, available.letter) +
                         "\n" + Translate("Click 'Download Now' to download the new version.");
    else
        result.message = FormatTranslated("Your current version (%d.%03d%c) is up to date.", installed.major,
                                          installed.minor, installed.letter);
    return result;
}

bool IsMAPIAvailable() {
    static bool found = false;
    if (!found)
        found = !QStandardPaths::findExecutable("xdg-email").isEmpty();
    return found;
}
