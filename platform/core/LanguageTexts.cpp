/*
 * Picks one of four UTF-8 texts by the default QLocale, which is asked anew on each call, so a
 * changed locale shows from the next call on.
 */
#include "platform/core/LanguageTexts.h"

#include <QLocale>
#include <cstring>

namespace platform {

QString InDefaultLanguage(const LanguageTexts& texts) {
    switch (QLocale().language()) {
    case QLocale::Spanish:
        return QString::fromUtf8(texts.spanish);
    case QLocale::Turkish:
        return QString::fromUtf8(texts.turkish);
    case QLocale::Portuguese:
        return QString::fromUtf8(texts.portuguese);
    default:
        return QString::fromUtf8(texts.english);
    }
}

// Rows are compared by their characters, not by pointer, and the first match wins.
QString InDefaultLanguage(std::span<const LanguageTexts> table, const char* english) {
    for (const LanguageTexts& row : table)
        if (std::strcmp(row.english, english) == 0)
            return InDefaultLanguage(row);
    return QString::fromUtf8(english);
}

} // namespace platform
