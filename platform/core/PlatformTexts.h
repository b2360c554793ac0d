#pragma once
// The platform's own messages (why a file cannot be replaced, ...) are written here in English and
// reach the user in the interface language through the program's translation, which the program's
// text layer installs when it is loaded. Where none is installed (the conversion program) they stay
// English.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

using TextTranslator = std::function<std::string(std::string_view text)>;

// True when both printf formats have the same conversions in the same order ("%%" is none): a
// translation whose conversions differ would misread its arguments.
bool SameConversions(std::string_view a, std::string_view b);

// Installs the translation; returns the one it replaces.
TextTranslator SetTextTranslator(TextTranslator translator);
// The text in the interface language; the text itself without a translation.
std::string TranslateText(std::string_view text);
// The translated format with each "%s" taken by the next argument in turn ("%%" gives "%"). A
// translation whose conversions differ from the English format's is not used.
std::string FormatTranslatedText(std::string_view format, std::initializer_list<std::string_view> arguments);

} // namespace platform
