#include "platform/core/PlatformTexts.h"

#include <mutex>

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

// The conversions of a format in order: "%s%s" for two texts.
std::string Conversions(std::string_view format) {
    std::string found;
    for (size_t i = 0; i + 1 < format.size(); ++i)
        if (format[i] == '%') {
            found += format.substr(i, 2);
            ++i;
        }
    return found;
}

} // namespace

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
        translator = Translator();
    }
    return translator ? translator(text) : std::string(text);
}

std::string FormatTranslatedText(std::string_view format, std::initializer_list<std::string_view> arguments) {
    std::string translated = TranslateText(format);
    if (Conversions(translated) != Conversions(format))
        translated = std::string(format);
    std::string out;
    auto next = arguments.begin();
    for (size_t i = 0; i < translated.size(); ++i) {
        if (translated[i] == '%' && i + 1 < translated.size()) {
            const char conversion = translated[++i];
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
