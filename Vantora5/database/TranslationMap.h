#pragma once
// The one reader of the translation database: English texts of the program to the texts of the
// current interface language, with a cache in front of the Lookup table. In the translation
// building modes a text without an entry is either asked of a translator (1) or recorded for
// later translation (2).
#include "database/LookupRS.h"
#include "platform/core/Text.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Interface languages.
enum InterfaceLanguage { kEnglish = 1, kSpanish = 2, kTurkish = 3, kPortuguese = 4 };

// The texts a translator typed for a new key.
struct TranslationAnswers {
    std::string english, spanish, turkish, portuguese;
};

// The dialog that asks a translator for a new text's translations; false on Cancel.
class IAddTranslationPrompt {
public:
    virtual ~IAddTranslationPrompt() = default;
    virtual bool Ask(const std::string& key, TranslationAnswers& answers) = 0;
};

class CTranslationMap {
public:
    enum BuildMode { kNoBuild = 0, kInteractive = 1, kLogToDatabase = 2 };

    CTranslationMap() = default;
    ~CTranslationMap();
    CTranslationMap(const CTranslationMap&) = delete;
    CTranslationMap& operator=(const CTranslationMap&) = delete;

    // Opens the database file (kept open); false with the reason in *error.
    bool Open(const std::string& path, std::string* error);
    bool Close();
    void SetBuildMode(int mode) { m_buildMode = mode; }
    int GetBuildMode() const { return m_buildMode; }
    // The translation database while open, else null.
    CVTDatabase* GetDatabase() { return m_open ? m_database.get() : nullptr; }
    bool IsOpen() const { return m_open; }

    // The text in the current language; the text itself when there is none. Never throws and
    // never turns a text into an empty one.
    std::string Translate(std::string_view text);
    // The text in each interface language, English first (in the order of their codes); the text
    // itself where a language has no translation. Texts stored in one language are matched with
    // it in another.
    std::vector<std::string> TranslateEveryLanguage(std::string_view text);
    // Forgets every cached translation (the language changed).
    void RemoveAll() { m_cache.clear(); }
    // The dialog of the interactive mode; without one, that mode stores nothing and says so once.
    void SetAddTranslationPrompt(IAddTranslationPrompt* prompt) { m_prompt = prompt; }

private:
    // Reads the Lookup row of a text into the recordset; false when there is none. Throws
    // CVTDBException.
    bool ReadLookupRow(const std::string& text);
    std::string AddEntry(const std::string& key, const TranslationAnswers& answers);
    std::string AskTranslator(const std::string& key);
    std::string LogNewText(const std::string& key);
    int NextLookupID();

    std::unordered_map<std::string, std::string> m_cache;
    std::unordered_map<std::string, std::vector<std::string>> m_everyLanguage;
    bool m_open = false;
    int m_buildMode = kNoBuild;
    std::unique_ptr<CVTDatabase> m_database;
    std::unique_ptr<CLookupRS> m_lookup;
    std::string m_path;
    bool m_failed = false;
    bool m_toldNoPrompt = false;
    IAddTranslationPrompt* m_prompt = nullptr;
};

// The current interface language (1 to 4); the application sets it at start and on change.
// Setting it also makes the language's locale the default one (QLocale()), which the windows and
// the controls follow, and its marks those numbers are typed with (platform::InterfaceNumberMarks):
// "1,000.5" in English, "1.000,5" in the other languages, whatever the system's locale writes.
int GetInterfaceLanguage();
void SetInterfaceLanguage(int language);
// The translation map that Translate reads; null before the application opens it.
CTranslationMap* GetTranslationMap();
void SetTranslationMap(CTranslationMap* map);
