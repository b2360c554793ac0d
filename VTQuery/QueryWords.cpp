/*
 * Supplies the control's words in four languages and fills counts into them. Words are copied from
 * a fixed table into a map at the first lookup, in the language then set, and the host's additions
 * go into the same map. Changing the language empties the map, so the next lookup fills it again.
 * BuiltIn reads the table directly and sees no additions. FormatCountWords is independent of the
 * map and works on the strings it is given.
 */
#include "VTQuery/QueryWords.h"

#include <QLocale>
#include <vector>

namespace {

// One word in its four languages. The key is what callers look up and need not equal the English
// text: "not" shows as "not equals".
struct WordRow {
    const char* key;
    const char* english;
    const char* spanish;
    const char* turkish; // nullptr: the English word
    const char* portuguese;
};

// Turkish words carry their own letters (ş, ı, ğ): the program's texts are UTF-8.
const WordRow kWords[] = {
    {"%d %s ago", "%d %s ago", "Hace %d %s", "%d %s önce", "%d %s atrás"},
    {"%d %s from now", "%d %s from now", "%d %s desde ahora", "%d %s sonra", "%d %s a partir de agora"},
    {"(none)", "(none)", "(ninguna)", "(hiçbiri)", "(nenhum)"},
    {"-- OR --", "-- OR --", "-- O --", "--VEYA--", "-- OU --"},
    {"after", "after", "después de", "sonra", "após"},
    {"Ago", "Ago", "Antes ahora", "önce", "atrás"},
    {"at least", "at least", "a lo menos", "en azından", "pelo menos"},
    {"before", "before", "antes de", "önce", "antes de"},
    {"day", "day", "día", "gün", "dia"},
    {"Day(s)", "Day(s)", "Día(s)", "gün(ler)", "Dia(s)"},
    {"days", "days", "días", "günler", "dias"},
    {"defined", "is defined", "definido", "tanımlanır", "definido como"},
    {"equals", "equals", "es igual a", "eşittir", "igual a"},
    {"Field", "Field", "Columna", "sütun", "Campo"},
    {"From Now", "From Now", "Desde ahora", "şimdi", "a partir de agora"},
    {"less than", "less than", "menos de", "daha az", "menor que"},
    {"month", "month", "mes", "ay", "mês"},
    {"Month(s)", "Month(s)", "Mes(es)", "ay", "Mês(es)"},
    {"months", "months", "meses", "ay", "meses"},
    {"more than", "more than", "más de", "daha fazla", "maior que"},
    {"no more than", "no more than", "no máximo", nullptr, "mais do que"},
    {"not", "not equals", "no es igual a", "eşit değildir", "diferente"},
    {"not on", "not on", "no en", "yanmıyorsa", "não exatamente"},
    {"on", "on", "en", "üzerinde", "exatamente"},
    {"on or after", "on or after", "en o después de", "tarihinde veya bu tarihten sonra",
     "posterior ou igual"},
    {"on or before", "on or before", "en o antes de", "tarihinde veya daha önce", "anterior ou igual"},
    {"quarter", "quarter", "cuarto", "çeyrek", "trimestre"},
    {"Quarter(s)", "Quarter(s)", "Cuarto(s)", "çeyrek", "trimestre(s)"},
    {"quarters", "quarters", "cuartos", "çeyrek", "trimestres"},
    {"R'ship", "R'ship", "Relación", "ilişki", "Critério"},
    {"Show?", "Show?", "¿Ver?", "Göster?", "Exibir?"},
    {"Today", "Today", "Hoy", "bugün", "Hoje"},
    {"undefined", "is undefined", "indefinido", "tanımlanmamış", "indefinido como"},
    {"Value", "Value", "Valor", "değer", "Variáveis"},
    {"week", "week", "semana", "hafta", "semana"},
    {"Week(s)", "Week(s)", "Semana(s)", "hafta", "semana(s)"},
    {"weeks", "weeks", "semanas", "hafta", "semanas"},
    {"year", "year", "año", "yıl", "ano"},
    {"Year(s)", "Year(s)", "Año(s)", "yıl", "ano(s)"},
    {"years", "years", "años", "yıl", "anos"},
};

// Falls back to English both for a language number outside the enum and for a null entry, so the
// result is never null. Turkish "no more than" takes the second way and comes back as "no more
// than".
const char* WordOf(const WordRow& row, long languageID) {
    const char* word = nullptr;
    switch (languageID) {
    case CQueryWords::Spanish:
        word = row.spanish;
        break;
    case CQueryWords::Turkish:
        word = row.turkish;
        break;
    case CQueryWords::Portuguese:
        word = row.portuguese;
        break;
    default:
        break;
    }
    return word ? word : row.english;
}

// The printf conversions of a format, in order ("%%" is not one).
std::vector<char> Conversions(std::string_view format) {
    std::vector<char> found;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 >= format.size()) {
            // A percent sign at the very end has no letter; the '?' stands in for one so that the
            // format cannot match a valid list.
            found.push_back('?');
            break;
        }
        if (format[i + 1] != '%')
            found.push_back(format[i + 1]);
        // Steps over the second character as well, so the second half of "%%" is not read as the
        // start of a new conversion.
        ++i;
    }
    return found;
}

} // namespace

CQueryWords::CQueryWords() : m_languageID(DefaultLanguageID()) {}

long CQueryWords::DefaultLanguageID() {
    // The default locale speaks the program's interface language (the system's outside it).
    switch (QLocale().language()) {
    case QLocale::Spanish:
        return Spanish;
    case QLocale::Portuguese:
        return Portuguese;
    default:
        return English;
    }
}

// Clearing the flag along with the map is what makes the next Lookup load the table again. Without
// it, lookups would find an empty map and return their keys.
void CQueryWords::SetLanguageID(long languageID) {
    m_languageID = languageID;
    m_words.clear();
    m_loaded = false;
}

// Assigns by key, so an entry already in the map under a built-in key is replaced.
void CQueryWords::LoadBuiltIn() {
    for (const WordRow& row : kWords)
        m_words[row.key] = WordOf(row, m_languageID);
    m_loaded = true;
}

std::string CQueryWords::Lookup(std::string_view key) {
    if (!m_loaded)
        LoadBuiltIn();
    // The map's transparent comparator lets a string_view be searched for without building a
    // string first.
    const auto it = m_words.find(key);
    return it != m_words.end() ? it->second : std::string(key);
}

// Adds a new key or replaces the word held under an existing one; the addition lasts until
// SetLanguageID clears the map.
void CQueryWords::AddTranslation(std::string_view key, std::string_view translation) {
    m_words[std::string(key)] = std::string(translation);
}

std::string CQueryWords::OrText() const {
    switch (m_languageID) {
    case Spanish:
        return "-- O --";
    case Portuguese:
        return "-- OU --";
    default:
        return "-- OR --";
    }
}

// Scans the table from the top and touches no object state, so it works for a language other than
// the current one.
std::string CQueryWords::BuiltIn(std::string_view key, long languageID) {
    for (const WordRow& row : kWords)
        if (key == row.key)
            return WordOf(row, languageID);
    return std::string(key);
}

std::string FormatCountWords(std::string_view format, std::string_view key, int count,
                             std::string_view unitWord) {
    // Compares order as well as kind: "Hace %d %s" passes, while "%s %d" or a format with one
    // conversion is replaced by the key. The key itself is not checked.
    if (Conversions(format) != std::vector<char>{'d', 's'})
        format = key;
    std::string out;
    // Substitutes by hand instead of calling printf, so the text never drives how arguments are
    // read. "Hace %d %s" with 3 and "días" becomes "Hace 3 días".
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char c = format[i + 1];
            if (c == 'd')
                out += std::to_string(count);
            else if (c == 's')
                out += unitWord;
            else
                out += c; // "%%"
            // Skips the conversion letter, which has just been dealt with.
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}
