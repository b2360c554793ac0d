/*
 * Turns program texts into the interface language by looking them up in a database, and holds the
 * process-wide language and map pointer. A lookup tries the memory cache first, then the table,
 * and a text without a row goes on to the translator or the log if a build mode asks for it. One
 * recordset serves lookups and inserts, so its filter, open state and current row are shared
 * between the methods. Database errors are reported here and the caller gets the original text
 * back.
 */
#include "database/TranslationMap.h"

#include "database/Globals.h"
#include "database/Messages.h"

#include <QLocale>

namespace {
int g_language = kEnglish;
// Not owned: SetTranslationMap only stores the pointer, so the map's owner must clear it before
// destroying the map.
CTranslationMap* g_map = nullptr;

// Returns a reference into the recordset's current row, so the caller must copy the text before
// the row changes or the recordset closes.
const std::string& LanguageColumn(const CLookupRS& row) {
    switch (GetInterfaceLanguage()) {
    case kSpanish: return row.m_Spanish;
    case kTurkish: return row.m_Turkish;
    case kPortuguese: return row.m_Portuguese;
    default: return row.m_English;
    }
}

const std::string& Answer(const TranslationAnswers& a) {
    switch (GetInterfaceLanguage()) {
    case kSpanish: return a.spanish;
    case kTurkish: return a.turkish;
    case kPortuguese: return a.portuguese;
    default: return a.english;
    }
}

// The locale of an interface language: the system's own when it speaks that language (so its
// country's conventions stay), else the language's usual country.
QLocale InterfaceLocale(int language) {
    QLocale::Language wanted = QLocale::English;
    switch (language) {
    case kSpanish: wanted = QLocale::Spanish; break;
    case kTurkish: wanted = QLocale::Turkish; break;
    case kPortuguese: wanted = QLocale::Portuguese; break;
    default: break;
    }
    const QLocale system = QLocale::system();
    // With Spanish wanted, a Mexican Spanish system keeps its own locale, while a German system
    // gets Qt's default Spanish one.
    return system.language() == wanted ? system : QLocale(wanted);
}
} // namespace

int GetInterfaceLanguage() { return g_language; }
// Cached translations are not dropped here; call RemoveAll on the map as well, or texts already
// looked up stay in the former language.
void SetInterfaceLanguage(int language) {
    g_language = language;
    // Windows and the controls, which link no part of the program, read decimal separators, date
    // forms and their own words from the default locale: it speaks the interface language.
    QLocale::setDefault(InterfaceLocale(language));
    platform::SetInterfaceNumberMarks(language == kEnglish ? platform::kPointDecimal
                                                           : platform::kCommaDecimal);
}
CTranslationMap* GetTranslationMap() { return g_map; }
void SetTranslationMap(CTranslationMap* map) { g_map = map; }

CTranslationMap::~CTranslationMap() {
    // The recordset holds a raw pointer to the database, so it has to go first.
    m_lookup.reset();
    m_database.reset();
}

bool CTranslationMap::Open(const std::string& path, std::string* error) {
    m_path = path;
    try {
        m_database = std::make_unique<CVTDatabase>();
        // The second argument keeps the connection open between uses; otherwise the file would be
        // reopened for lookups.
        m_database->Open(path, true);
        m_lookup = std::make_unique<CLookupRS>(m_database.get());
    } catch (CVTDBException& e) {
        if (error)
            *error = e.GetMessage();
        m_failed = true;
        Close();
        return false;
    }
    m_open = true;
    return true;
}

bool CTranslationMap::Close() {
    try {
        m_lookup.reset(); // closes it when open
        if (m_database && m_database->IsOpen())
            m_database->Close();
        m_database.reset();
    } catch (CVTDBException& e) {
        ReportDBException("Cannot close translation database", e);
        return false;
    }
    m_open = false;
    return true;
}

bool CTranslationMap::ReadLookupRow(const std::string& text) {
    // The text becomes part of the SQL, so it must pass through QuoteForSQL: an apostrophe in it
    // would otherwise end the literal.
    m_lookup->m_strFilter = "LookupText = " + QuoteForSQL(text);
    // A lookup that found no row leaves the recordset open, so the next one may have to requery
    // with the new filter.
    if (m_lookup->IsOpen())
        m_lookup->Requery();
    else
        m_lookup->Open();
    return !m_lookup->IsEOF();
}

std::string CTranslationMap::Translate(std::string_view textView) {
    const std::string text(textView);
    // The failure flag is tested before the cache, so after a database error even texts translated
    // earlier come back unchanged.
    if (!m_open || text.empty() || m_failed)
        return text;
    if (auto it = m_cache.find(text); it != m_cache.end())
        return it->second;
    if (!m_lookup)
        return text;
    std::string result;
    try {
        if (ReadLookupRow(text)) {
            result = LanguageColumn(*m_lookup);
            // A row may lack this language; the original text then stands in, and is cached like a
            // translation.
            if (result.empty())
                result = text;
            m_cache[text] = result;
            m_lookup->Close();
            return result;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Cannot lookup translation string", e);
        m_failed = true;
        m_cache[text] = text;
        return text;
    }
    switch (m_buildMode) {
    case kInteractive: return AskTranslator(text);
    case kLogToDatabase: return LogNewText(text);
    default: return text;
    }
}

std::vector<std::string> CTranslationMap::TranslateEveryLanguage(std::string_view textView) {
    const std::string text(textView);
    // Slot i belongs to language code i + 1, so Turkish, code 3, is texts[2]; the columns array
    // below must keep that order. Starting from four copies of the text means only filled columns
    // need copying.
    std::vector<std::string> texts(4, text);
    if (!m_open || text.empty() || m_failed || !m_lookup)
        return texts;
    if (auto it = m_everyLanguage.find(text); it != m_everyLanguage.end())
        return it->second;
    try {
        if (ReadLookupRow(text)) {
            const std::string* columns[] = {&m_lookup->m_English, &m_lookup->m_Spanish, &m_lookup->m_Turkish,
                                            &m_lookup->m_Portuguese};
            for (size_t i = 0; i < texts.size(); ++i)
                if (!columns[i]->empty())
                    texts[i] = *columns[i];
        }
        m_lookup->Close();
    } catch (CVTDBException& e) {
        ReportDBException("Cannot lookup translation string", e);
        m_failed = true;
    }
    m_everyLanguage[text] = texts;
    return texts;
}

std::string CTranslationMap::AskTranslator(const std::string& key) {
    // Texts that carry addresses or file names of the moment are not worth a translation.
    for (const char* skip : {"Web site found", "ownloading from site", "Opening page", "file:///"})
        if (key.find(skip) != std::string::npos)
            return key;
    if (!m_prompt) {
        if (!m_toldNoPrompt) {
            // Set before the message is shown, so that if the box looks up its own text through
            // this map, it cannot lead back here and show itself again.
            m_toldNoPrompt = true;
            TranslatedMessageBox("New texts cannot be added to the translation database in this version.");
        }
        return key;
    }
    TranslationAnswers answers;
    if (!m_prompt->Ask(key, answers))
        return key;
    for (std::string* a : {&answers.english, &answers.spanish, &answers.turkish, &answers.portuguese})
        if (a->empty())
            *a = key;
    return AddEntry(key, answers);
}

std::string CTranslationMap::LogNewText(const std::string& key) {
    TranslationAnswers answers{key, "", "", ""};
    try {
        const int id = NextLookupID();
        // The failed lookup usually left the recordset open, but AddNew must not depend on that.
        if (!m_lookup->IsOpen())
            m_lookup->Open();
        m_lookup->AddNew();
        m_lookup->m_LookupID = id;
        m_lookup->m_LookupText = key;
        m_lookup->m_English = key;
        m_lookup->m_Flags = 0;
        m_lookup->Update();
        m_lookup->Close();
    } catch (CVTDBException& e) {
        ReportDBException("Cannot add string to translation table", e);
        m_cache[key] = key;
    }
    return key;
}

std::string CTranslationMap::AddEntry(const std::string& key, const TranslationAnswers& answers) {
    try {
        const int id = NextLookupID();
        if (!m_lookup->IsOpen())
            m_lookup->Open();
        m_lookup->AddNew();
        m_lookup->m_LookupID = id;
        m_lookup->m_LookupText = key;
        m_lookup->m_English = answers.english;
        m_lookup->m_Spanish = answers.spanish;
        m_lookup->m_Turkish = answers.turkish;
        m_lookup->m_Portuguese = answers.portuguese;
        m_lookup->m_Flags = 0;
        m_lookup->Update();
        m_lookup->Close();
    } catch (CVTDBException& e) {
        ReportDBException("Cannot add string to translation table", e);
        m_cache[key] = key;
        return key;
    }
    const std::string& result = Answer(answers);
    if (result.empty())
        return key;
    m_cache[key] = result;
    return result;
}

int CTranslationMap::NextLookupID() {
    CLookupRS last(m_database.get());
    last.m_strSort = "LookupID DESC";
    last.Open();
    // The descending sort puts the highest number first: 41 gives 42, and an empty table gives 1.
    // A separate recordset leaves the filter and row of m_lookup alone.
    const int id = last.IsEOF() ? 1 : last.m_LookupID + 1;
    last.Close();
    return id;
}
