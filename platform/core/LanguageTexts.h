#pragma once
// Texts that parts without the program's translation database (the controls) carry themselves,
// in the four interface languages. The program makes its interface language the default locale,
// so these follow it.
#include <QString>
#include <span>

namespace platform {

struct LanguageTexts {
    const char* english;
    const char* spanish;
    const char* turkish;
    const char* portuguese;
};

// The text of the row in the default locale's language; the English one for any other language.
QString InDefaultLanguage(const LanguageTexts& texts);
// The row whose English text is english, in the default locale's language; english itself when
// the table has no such row.
QString InDefaultLanguage(std::span<const LanguageTexts> table, const char* english);

} // namespace platform
