/*
 * Translates the platform's messages through one replaceable function and fills in their
 * arguments. A format goes through TranslateText, is checked against the English one by its list
 * of conversions, and only then has its arguments put in. The installed function is shared by all
 * threads behind one lock.
 */
#include "platform/core/PlatformTexts.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {

std::mutex& TranslatorLock() {
    static std::mutex lock;
    return lock;
}

TextTranslator& Translator() {
    static TextTranslator translator;
    return translator;
}

// The conversions of a printf format, each as its length modifier and letter ("d", "ld", "s", "*"
// for a star width), in order; "%%" is no conversion.
std::vector<std::string> Conversions(std::string_view format) {
    // Flags, digits and precision are passed over and leave no trace, so "%5d" equals "%d", while
    // "%-5.*ld" gives "*" and "ld".
    std::vector<std::string> out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (++i >= format.size()) {
            out.push_back("%"); // a lone "%" at the end is a broken format
            break;
        }
        if (format[i] == '%')
            continue;
        while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos)
            ++i;
        // Serves both width and precision; a star is listed because it takes an argument of its
        // own.
        auto number = [&] {
            if (i < format.size() && format[i] == '*') {
                out.push_back("*");
                ++i;
            }
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                ++i;
        };
        number();
        if (i < format.size() && format[i] == '.') {
            ++i;
            number();
        }
        std::string spec;
        while (i < format.size() && std::string_view("hlLqjzt").find(format[i]) != std::string_view::npos)
            spec += format[i++];
        // A format that ends before its letter still adds what was gathered, so it does not match
        // a complete one.
        if (i < format.size())
            spec += format[i];
        out.push_back(spec);
    }
    return out;
}

} // namespace

bool SameConversions(std::string_view a, std::string_view b) {
    return Conversions(a) == Conversions(b);
}

TextTranslator SetTextTranslator(TextTranslator translator) {
    std::lock_guard lock(TranslatorLock());
    TextTranslator old = std::move(Translator());
    Translator() = std::move(translator);
    return old;
}

std::string TranslateText(std::string_view text) {
    TextTranslator translator;
    {
        std::lock_guard lock(TranslatorLock());
        // Copied under the lock and called after it is released: the mutex is not recursive, so a
        // translator that itself came back here would otherwise block for good.
        translator = Translator();
    }
    return translator ? translator(text) : std::string(text);
}

std::string FormatTranslatedText(std::string_view format, std::initializer_list<std::string_view> arguments) {
    std::string translated = TranslateText(format);
    if (!SameConversions(translated, format))
        translated = std::string(format);
    std::string out;
    auto next = arguments.begin();
    for (size_t i = 0; i < translated.size(); ++i) {
        if (translated[i] == '%' && i + 1 < translated.size()) {
            const char conversion = translated[++i];
            // A "%s" beyond the last argument adds nothing, and another conversion is dropped with
            // its letter. A "%" that ends the text fails the outer test and is copied as it
            // stands.
            if (conversion == 's' && next != arguments.end())
                out += *next++;
            else if (conversion == '%')
                out += '%';
            continue;
        }
        out += translated[i];
    }
    return out;
}

} // namespace platform
