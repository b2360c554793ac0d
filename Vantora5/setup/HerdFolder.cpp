/*
 * Picks the start language and the herd folder, each from the user's profile with a computed
 * fallback: the system locale for the language, and a folder named in the given language for the
 * path.
 */
#include "setup/HerdFolder.h"

#include "database/TranslationMap.h"
#include "platform/core/Profile.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

int LanguageOfSystem() {
    // Only the language counts, not the country: the Spanish of Mexico and of Spain both give
    // kSpanish.
    switch (QLocale::system().language()) {
    case QLocale::Spanish:
        return kSpanish;
    case QLocale::Portuguese:
        return kPortuguese;
    case QLocale::Turkish:
        return kTurkish;
    default:
        return kEnglish;
    }
}

// Only joins the text and creates nothing on disk. A language other than the three tested gives
// "Herds".
std::string DefaultHerdFolder(int language, const std::string& documentsFolder) {
    const char* name = language == kSpanish      ? "Hatos"
                       : language == kPortuguese ? "Rebanhos"
                       : language == kTurkish    ? "Sürüler"
                                                 : "Herds";
    return documentsFolder + "/" + name;
}

std::string ProgramHerdFolder(int language) {
    const std::string documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    const std::string fallback =
        DefaultHerdFolder(language, documents.empty() ? QDir::homePath().toStdString() : documents);
    return platform::Profile::GetString("Settings", "Default Herd Folder", fallback);
}

int StartLanguage() {
    return platform::Profile::GetInt("Settings", "Language", LanguageOfSystem());
}
