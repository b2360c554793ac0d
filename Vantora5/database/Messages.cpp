/*
 * Turns program texts into what the user reads, and shows them. Single texts go through Translate,
 * which asks the translation map if there is one. Formatted texts are translated first, compared
 * with the original format and only then filled in by VFormat. TranslatedMessageBox hands its
 * translated text to ShowMessageText, while ReportDBException builds its own request and
 * translates nothing.
 */
#include "database/Messages.h"

#include "database/TranslationMap.h"
#include "platform/core/PlatformTexts.h"

#include <cstdarg>
#include <cstdio>

std::string Translate(std::string_view text) {
    if (CTranslationMap* map = GetTranslationMap())
        return map->Translate(text);
    return std::string(text);
}

namespace {
// The platform's own messages are translated as the program's are, from the moment this library
// is loaded.
[[maybe_unused]] const bool g_platformTextsTranslated =
    (platform::SetTextTranslator([](std::string_view text) { return Translate(text); }), true);
} // namespace

std::string TranslateToUTF8(std::string_view text) { return Translate(text); }

std::vector<std::string> TranslateEveryLanguage(std::string_view text) {
    if (CTranslationMap* map = GetTranslationMap())
        return map->TranslateEveryLanguage(text);
    // Four copies keep the result at one entry per language, so an index by language holds without
    // a map too.
    return std::vector<std::string>(4, std::string(text));
}

int TranslatedMessageBox(std::string_view text, platform::MsgButtons buttons, platform::MsgIcon icon,
                         int defaultAnswer) {
    return ShowMessageText(Translate(text), buttons, icon, defaultAnswer);
}

int ShowMessageText(const std::string& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                    int defaultAnswer) {
    platform::MessageRequest request;
    request.text = text;
    request.caption = kAppName;
    request.buttons = buttons;
    request.icon = icon;
    request.defaultAnswer = defaultAnswer;
    return platform::ShowMessage(request);
}

namespace {

// Formats into a stack buffer first and uses the heap only if the text did not fit. vsnprintf
// returns the length without the closing zero: 511 fits in the 512 bytes, while 512 takes a second
// pass into 513, cut back to 512. A negative result, a formatting error, gives an empty text.
std::string VFormat(const char* format, va_list args) {
    va_list copy;
    // A pass uses up its va_list, so the first runs on a copy and leaves args fresh for the
    // second.
    va_copy(copy, args);
    char small[512];
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0)
        return {};
    if (static_cast<size_t>(needed) < sizeof small)
        return std::string(small, static_cast<size_t>(needed));
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(needed));
    return out;
}

} // namespace

std::string FormatTranslated(const char* format, ...) {
    const std::string translated = Translate(format);
    // The arguments were passed to suit the original format; a translation with %s in place of %d
    // would read a number as a pointer.
    const char* use = SameConversions(translated, format) ? translated.c_str() : format;
    va_list args;
    va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::string out = VFormat(use, args);
#pragma GCC diagnostic pop
    va_end(args);
    return out;
}

std::vector<std::string> FormatTranslatedEveryLanguage(const char* format, ...) {
    std::vector<std::string> out;
    for (const std::string& translated : TranslateEveryLanguage(format)) {
        const char* use = SameConversions(translated, format) ? translated.c_str() : format;
        va_list args;
        // Started anew for each language, since VFormat may have used up the list.
        va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        out.push_back(VFormat(use, args));
#pragma GCC diagnostic pop
        va_end(args);
    }
    return out;
}

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::string out = VFormat(format, args);
#pragma GCC diagnostic pop
    va_end(args);
    return out;
}

void ReportDBException(std::string_view context, const CVTDBException& e) {
    const std::string& description = e.GetErrorInfo().m_description;
    platform::MessageRequest request;
    request.text = std::string(context) + ":\n" +
                   (description.empty() ? std::string("No additional information is available.") : description);
    request.caption = kAppName;
    platform::ShowMessage(request);
}

// Pairs the lists by index and stops at the shorter. An untranslated "Herds" with "*.abc" gives
// "Herds (*.abc)|*.abc||"; empty lists give "|".
std::string BuildFileFilter(const std::vector<std::string>& descriptions, const std::vector<std::string>& patterns) {
    std::string out;
    for (size_t i = 0; i < descriptions.size() && i < patterns.size(); ++i)
        out += Translate(descriptions[i]) + " (" + patterns[i] + ")|" + patterns[i] + "|";
    return out + "|";
}
