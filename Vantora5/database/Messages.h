#pragma once
// Texts the user sees pass through Translate; message boxes translate their text first and carry
// the program's name as caption.
#include "database/VTDBException.h"
#include "platform/core/MessageSink.h"
#include "platform/core/PlatformTexts.h"

#include <string>
#include <string_view>
#include <vector>

// The text in the current interface language; the text itself when there is no translation.
std::string Translate(std::string_view text);
// Texts are UTF-8 throughout, so this is the translation itself; kept for the pages that need it
// said.
std::string TranslateToUTF8(std::string_view text);
// The text in each of the four interface languages, English first; the text itself where one has
// no translation (or no translation database is open).
std::vector<std::string> TranslateEveryLanguage(std::string_view text);

// `defaultAnswer` names the button Enter presses (0: the first).
int TranslatedMessageBox(std::string_view text, platform::MsgButtons buttons = platform::MsgButtons::Ok,
                         platform::MsgIcon icon = platform::MsgIcon::None, int defaultAnswer = 0);
// The same for a text that is already in the user's language (a translated format filled in), or
// that is never translated: shown as it is.
int ShowMessageText(const std::string& text, platform::MsgButtons buttons = platform::MsgButtons::Ok,
                    platform::MsgIcon icon = platform::MsgIcon::None, int defaultAnswer = 0);

// printf-style formatting of the translated format. A translation whose conversions differ from
// the English format's is not trusted as a format: the English format is used. No length limit.
std::string FormatTranslated(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The translated format filled in for each of the four interface languages, English first.
std::vector<std::string> FormatTranslatedEveryLanguage(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
// The same without translation.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
using platform::SameConversions;

// Shows "<context>:\n<description>" (untranslated) for a database failure.
void ReportDBException(std::string_view context, const CVTDBException& e);

// "<translated description> (<pattern>)|<pattern>|" per entry, and a closing "|".
std::string BuildFileFilter(const std::vector<std::string>& descriptions, const std::vector<std::string>& patterns);

// The caption of every message box: the program's name, as its main window shows it.
inline constexpr const char* kAppName = "Vantora";
