#pragma once
// The control's own words in its four languages. It does not use the program's translation
// database: the host only says which language to speak and may add words of its own.
#include <map>
#include <string>
#include <string_view>

class CQueryWords {
public:
    enum Language { English = 1, Spanish = 2, Turkish = 3, Portuguese = 4 };

    CQueryWords();

    long GetLanguageID() const { return m_languageID; }
    // Drops every word, the host's additions included; the built-in words of the new language
    // come back at the next lookup.
    void SetLanguageID(long languageID);
    // The word of a key in the current language; the key itself when there is none.
    std::string Lookup(std::string_view key);
    void AddTranslation(std::string_view key, std::string_view translation);

    // The separator row's text; it never goes through the lookup.
    std::string OrText() const;

    // The language of the default locale (the program sets it to its interface language):
    // Spanish and Portuguese, else English.
    static long DefaultLanguageID();
    // A word of the built-in table for a language, without the host's additions.
    static std::string BuiltIn(std::string_view key, long languageID);

private:
    void LoadBuiltIn();

    long m_languageID;
    bool m_loaded = false;
    std::map<std::string, std::string, std::less<>> m_words;
};

// Formats "%d %s ago" style words with a count and a unit word. A translation whose conversions
// are not "%d" then "%s" is not trusted: the key is used instead.
std::string FormatCountWords(std::string_view format, std::string_view key, int count,
                             std::string_view unitWord);
