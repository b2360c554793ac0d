/*
 * Checks text translation against small SQLite files, then checks the translation sources against
 * the program's own code. The fixture opens a map on a temporary database and installs it as the
 * global one, so free functions such as Translate and FormatTranslated go through it. Tests set a
 * language or a build mode, ask for texts, and read the file back by its path. The map caches what
 * it finds, so a test that changes language after a lookup also empties the cache. The last two
 * tests need no database: they load the Lookup*.tsv files into a map and look up every text they
 * collect there.
 */
#include "database/AbbreviationsRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "model/Animal.h"
#include "support/DatabaseFiles.h"
#include "support/MessageRecorder.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The rows are chosen for their edge cases. Identifiers 1, 2, 7 and 8 leave a gap, so the next one
// is 9 and not 3 or 5. Row 2 has an English text that differs from its key and an empty Turkish
// one, row 7 has a Turkish text with another conversion, and row 8 holds apostrophes.
const char* kSmallTranslationDb = R"sql(
CREATE TABLE [Lookup] ([LookupID] int NOT NULL, [LookupText] varchar(255) NOT NULL, [English] varchar(255),
    [Spanish] varchar(255), [Turkish] varchar(255), [Portuguese] varchar(255), [Flags] int DEFAULT 0,
    CONSTRAINT [PK_Lookup] PRIMARY KEY ([LookupID]));
CREATE TABLE [Abbreviations] ([AbbreviationID] int NOT NULL, [LookupKey] varchar(100) NOT NULL,
    [English] varchar(12), [Spanish] varchar(12), [Turkish] varchar(12), [Portuguese] varchar(12),
    [Flags] int DEFAULT 0, CONSTRAINT [PK_Abbreviations] PRIMARY KEY ([AbbreviationID]));
INSERT INTO Lookup VALUES (1, '&File', '&File', '&Archivo', '&Dosya', '&Arquivo', 0);
INSERT INTO Lookup VALUES (2, 'P&rint Setup...', 'P&rinter Setup...', 'Con&figurar Impresora...', '', 'Configurar &Impressora...', 0);
INSERT INTO Lookup VALUES (7, 'The file %s could not be found.', 'The file %s could not be found.',
    'No se encontró el archivo %s.', '%d dosya', 'O arquivo %s não foi encontrado.', 0);
INSERT INTO Lookup VALUES (8, 'O''Brien''s cows', 'O''Brien''s cows', 'Las vacas de O''Brien', '', '', 0);
)sql";

// A scripted translator for the interactive building mode.
struct Translator : IAddTranslationPrompt {
    // False plays a declined prompt. Ask fills in the answers even then, so the caller has to go
    // by the return value.
    bool answer = true;
    // Given in the order English, Spanish, Turkish, Portuguese.
    TranslationAnswers typed;
    int asked = 0;
    bool Ask(const std::string&, TranslationAnswers& answers) override {
        ++asked;
        answers = typed;
        return answer;
    }
};

// The global pointer and the interface language outlive a test, so both are put back after each
// one. The map is a member and is destroyed after TearDown, when nothing points to it any more.
class TranslationMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.Path("TranslationDB.langdb");
        vttest::MakeDatabaseFile(path, kSmallTranslationDb);
        // A failed open leaves SetUp here, before the global pointer is set to a map without a
        // database.
        ASSERT_TRUE(map.Open(path, nullptr));
        SetTranslationMap(&map);
    }
    void TearDown() override {
        SetTranslationMap(nullptr);
        SetInterfaceLanguage(kEnglish);
    }
    // Statements the translation connection runs from now on.
    int CountQueries(const std::function<void()>& work) {
        // Attached to the map's own connection, so statements that the helpers run through the
        // path are not counted.
        vttest::StatementLog log;
        log.Attach(map.GetDatabase()->GetHandle());
        work();
        int n = 0;
        // A logged statement adds 1 if it contains SELECT, however often; an INSERT without one
        // adds nothing.
        for (const auto& t : log.texts)
            n += t.find("SELECT") != std::string::npos;
        return n;
    }
    // Members are destroyed in reverse order, so the folder outlives the map that has a file open
    // in it.
    vttest::TempFolder folder;
    std::string path;
    CTranslationMap map;
    vttest::MessageRecorder messages;
};

} // namespace

TEST_F(TranslationMapTest, LanguagesColumnsAndCache) {
    SetInterfaceLanguage(kSpanish);
    // The inner check runs inside the counted work, so text and query count are tested together:
    // one SELECT for the first request, none for the repeat.
    EXPECT_EQ(CountQueries([&] { EXPECT_EQ(Translate("&File"), "&Archivo"); }), 1);
    EXPECT_EQ(CountQueries([&] { EXPECT_EQ(Translate("&File"), "&Archivo"); }), 0);
    map.RemoveAll();
    SetInterfaceLanguage(kEnglish);
    // English is read from its column too: the key says "P&rint", the stored English text
    // "P&rinter".
    EXPECT_EQ(Translate("P&rint Setup..."), "P&rinter Setup...");
    map.RemoveAll();
    SetInterfaceLanguage(kTurkish);
    EXPECT_EQ(Translate("P&rint Setup..."), "P&rint Setup..."); // empty column: the key itself
    // The fallback for an empty column is cached, unlike a key that has no row at all.
    EXPECT_EQ(CountQueries([&] { Translate("P&rint Setup..."); }), 0);
    map.RemoveAll();
    SetInterfaceLanguage(9);
    EXPECT_EQ(Translate("&File"), "&File");
    SetInterfaceLanguage(kSpanish);
    map.RemoveAll();
    // The apostrophes are part of the key and must reach the query as data. The doubled ones in
    // the INSERT are only SQL quoting.
    EXPECT_EQ(Translate("O'Brien's cows"), "Las vacas de O'Brien");
}

TEST_F(TranslationMapTest, TextsWithoutAnEntry) {
    // An empty text is answered without touching the database.
    EXPECT_EQ(CountQueries([&] { EXPECT_EQ(Translate(""), ""); }), 0);
    EXPECT_EQ(CountQueries([&] { EXPECT_EQ(Translate("Unknown text"), "Unknown text"); }), 1);
    EXPECT_EQ(CountQueries([&] { Translate("Unknown text"); }), 1); // not cached
    // In the default mode an unknown text is not stored: the four rows of the fixture remain.
    EXPECT_EQ(vttest::ReadValue(path, "SELECT COUNT(*) FROM Lookup"), "4");
}

// The new identifier is one above the highest, 8 + 1 = 9; the gap from 3 to 6 is not filled. The
// text becomes both key and English text, and the Spanish column reads back empty.
TEST_F(TranslationMapTest, LoggingModeAddsTheNextIdentifier) {
    map.SetBuildMode(CTranslationMap::kLogToDatabase);
    EXPECT_EQ(Translate("Brand new"), "Brand new");
    EXPECT_EQ(vttest::ReadRows(path, "SELECT LookupID, English, Spanish FROM Lookup WHERE LookupText = 'Brand new'"),
              (std::vector<std::vector<std::string>>{{"9", "Brand new", ""}}));
    EXPECT_EQ(Translate(""), "");
}

TEST_F(TranslationMapTest, LoggingIntoAnEmptyTableStartsAtOne) {
    // The helper runs its SQL on the file that is already there, while the map has it open. With
    // no rows left there is no highest identifier to count from, and numbering starts at 1.
    vttest::MakeDatabaseFile(path, "DELETE FROM Lookup");
    map.SetBuildMode(CTranslationMap::kLogToDatabase);
    Translate("First");
    EXPECT_EQ(vttest::ReadValue(path, "SELECT LookupID FROM Lookup WHERE LookupText = 'First'"), "1");
}

TEST_F(TranslationMapTest, InteractiveModeStoresAllFourLanguages) {
    Translator translator;
    map.SetAddTranslationPrompt(&translator);
    map.SetBuildMode(CTranslationMap::kInteractive);
    SetInterfaceLanguage(kPortuguese);
    // A text containing a file address is handed back without asking the translator.
    EXPECT_EQ(Translate("Open file:///x"), "Open file:///x");
    EXPECT_EQ(translator.asked, 0);
    translator.answer = false;
    // A declined text comes back as it is and is not remembered, so the next request for "Herd"
    // asks again.
    EXPECT_EQ(Translate("Herd"), "Herd");
    translator.answer = true;
    translator.typed = {"", "Hato", "Sürü", "Rebanho"};
    // The answer for the current language is returned at once. The English answer was left blank,
    // and the key "Herd" is stored in its place.
    EXPECT_EQ(Translate("Herd"), "Rebanho");
    EXPECT_EQ(vttest::ReadRows(path, "SELECT English, Spanish, Turkish, Portuguese FROM Lookup WHERE LookupText = 'Herd'"),
              (std::vector<std::vector<std::string>>{{"Herd", "Hato", "Sürü", "Rebanho"}}));
}

// Two unknown texts give a single message, and the row count stays at 4.
TEST_F(TranslationMapTest, InteractiveModeWithoutTheDialogStoresNothingAndSaysSoOnce) {
    map.SetBuildMode(CTranslationMap::kInteractive);
    EXPECT_EQ(Translate("Herd"), "Herd");
    EXPECT_EQ(Translate("Cow"), "Cow");
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"New texts cannot be added to the translation database in this version."});
    EXPECT_EQ(vttest::ReadValue(path, "SELECT COUNT(*) FROM Lookup"), "4");
}

TEST_F(TranslationMapTest, AfterALookupFailureTranslationStops) {
    SetInterfaceLanguage(kSpanish);
    EXPECT_EQ(Translate("&File"), "&Archivo");
    // Renaming the table behind the map's back makes its next SELECT fail.
    vttest::MakeDatabaseFile(path, "ALTER TABLE Lookup RENAME TO Gone");
    EXPECT_EQ(Translate("Anything"), "Anything");
    ASSERT_EQ(messages.messages.size(), 1u);
    // rfind with position 0 tests for a prefix; what follows the line break is left open.
    EXPECT_EQ(messages.messages[0].text.rfind("Cannot lookup translation string:\n", 0), 0u);
    // "&File" was cached as "&Archivo" above, yet the key comes back: after one failure the map
    // gives up on translating altogether.
    EXPECT_EQ(Translate("&File"), "&File"); // the cache is no longer asked either
}

// A translation serves as a printf format only if its conversions match those of the key. Reading
// a string pointer through the Turkish %d would be undefined, so that row is passed over and the
// key itself is formatted.
TEST_F(TranslationMapTest, FormatTranslatedTrustsOnlyMatchingConversions) {
    SetInterfaceLanguage(kSpanish);
    EXPECT_EQ(FormatTranslated("The file %s could not be found.", "/a/b.hrdx"),
              "No se encontró el archivo /a/b.hrdx.");
    SetInterfaceLanguage(kTurkish); // the Turkish row holds %d: not used as a format
    map.RemoveAll();
    EXPECT_EQ(FormatTranslated("The file %s could not be found.", "/a/b.hrdx"),
              "The file /a/b.hrdx could not be found.");
    // A long result must not be cut at the size of a fixed buffer.
    EXPECT_EQ(FormatText("%s", std::string(5000, 'x').c_str()).size(), 5000u);
}

TEST(Messages, ConversionsCompared) {
    EXPECT_TRUE(SameConversions("%d of %s", "%d de %s"));
    // %% prints a percent sign and takes no argument, so both sides count as having no
    // conversions.
    EXPECT_TRUE(SameConversions("100%% done", "listo"));
    // Width and precision may differ, because the argument is a double either way.
    EXPECT_TRUE(SameConversions("%.2f kg", "%5.1f kg"));
    // The order counts: the arguments are passed in the order of the key.
    EXPECT_FALSE(SameConversions("%d of %s", "%s de %d"));
    EXPECT_FALSE(SameConversions("%d", "%ld"));
    // In printf terms "% o" is an octal conversion with a space flag, so the second text would
    // read an argument that was not passed.
    EXPECT_FALSE(SameConversions("Menu", "50% off"));
    // The star takes an extra int argument for the width.
    EXPECT_FALSE(SameConversions("%*d", "%d"));
}

// Context and description are joined by a colon and a line break; an empty description is replaced
// by a fixed sentence.
TEST(Messages, ReportDBExceptionShowsContextAndDescription) {
    vttest::MessageRecorder messages;
    ReportDBException("Unable to add growth data", CVTDBException("disk I/O error"));
    ReportDBException("Unable to add growth data", CVTDBException(""));
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Unable to add growth data:\ndisk I/O error",
                                                          "Unable to add growth data:\nNo additional information is available."}));
}

// Each pair gives "name (pattern)|pattern|" and one more bar ends the list, so two pairs end in
// "||" and no pairs leave just "|".
TEST(Messages, FileFilter) {
    EXPECT_EQ(BuildFileFilter({}, {}), "|");
    EXPECT_EQ(BuildFileFilter({"Herd Database Files", "All Files"}, {"*.hrdx", "*.*"}),
              "Herd Database Files (*.hrdx)|*.hrdx|All Files (*.*)|*.*||");
}

TEST(TranslationDatabase, BuiltIntoTheProgram) {
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(LoadResourceData(387, "DB", bytes));
    vttest::TempFolder folder;
    const std::string path = folder.Path("TranslationDB.langdb");
    // The stream is a temporary, destroyed at the end of the statement. That flushes and closes
    // the file before it is opened as a database below.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(vttest::ReadValue(path, "PRAGMA page_size"), "1024");
    CTranslationMap map;
    ASSERT_TRUE(map.Open(path, nullptr));
    SetTranslationMap(&map);
    SetInterfaceLanguage(kSpanish);
    EXPECT_EQ(Translate("New texts cannot be added to the translation database in this version."),
              "En esta versión no se pueden añadir textos nuevos a la base de datos de traducciones.");
    SetInterfaceLanguage(kEnglish);
    // The map is local to this test and there is no fixture to clean up, so the global pointer is
    // cleared before the map goes out of scope.
    SetTranslationMap(nullptr);
    CAbbreviationsRS months(map.GetDatabase());
    months.Open();
    // Month names come with the abbreviations once their source is in.
    EXPECT_NO_THROW(months.Close());
}

namespace {

// C escapes of a source literal.
std::string Unescape(const std::string& s) {
    // \n and \t become control characters and any other escaped character stands for itself, so \"
    // gives a quote. Numeric escapes are not decoded: \x41 gives "x41". A lone backslash at the
    // end is kept.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            // Stepping over the escaped character keeps the second backslash of \\n from starting
            // an escape of its own.
            const char c = s[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The rows of every Lookup*.tsv source by key (the first of a key counts).
void ReadTranslationRows(std::map<std::string, std::vector<std::string>>& rows) {
    // ASSERT macros need a function returning void. A failure here ends only this function, and
    // the caller goes on with the rows read so far.
    const QString root = QStringLiteral(VT_SOURCE_DIR);
    for (const QString& name : QDir(root + "/Vantora5/resources/translations").entryList({"Lookup*.tsv"})) {
        QFile f(root + "/Vantora5/resources/translations/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        // Row 0 is the header. The line break at the end of a file leaves an empty last piece,
        // which is skipped.
        for (int i = 1; i < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            const QStringList cells = lines[i].split('\t');
            // The key and its four texts; i + 1 is the line number as an editor shows it.
            ASSERT_EQ(cells.size(), 5) << name.toStdString() << ":" << i + 1;
            std::vector<std::string> texts;
            for (const QString& c : cells)
                texts.push_back(Unescape(c.toStdString()));
            // emplace leaves a key that is already there untouched.
            rows.emplace(texts[0], texts);
        }
    }
}

// Cell 0 is the key, so the check starts at 1. For an unknown key complete is false from the
// start, and the end iterator is not dereferenced.
bool HasFourTexts(const std::map<std::string, std::vector<std::string>>& rows, const std::string& key) {
    auto row = rows.find(key);
    bool complete = row != rows.end();
    for (size_t i = 1; complete && i < 5; ++i)
        complete = !row->second[i].empty();
    return complete;
}

} // namespace

// Every literal text the program passes to the translating helpers, and every caption and label a
// window's translation pass translates, has its four texts in the translation sources, so a change
// cannot add an untranslated text.
TEST(TranslationSources, EveryTranslatedLiteralHasFourTexts) {
    const QString root = QStringLiteral(VT_SOURCE_DIR);
    std::map<std::string, std::vector<std::string>> rows;
    ReadTranslationRows(rows);
    // A call, then one or more adjacent literals.
    const QRegularExpression call(
        R"re(\b(Translate|TranslatedMessageBox|FormatTranslated|TranslateToUTF8|Tr|setWindowTitle|QLabel|QPushButton|QCheckBox|QGroupBox|QRadioButton)\s*\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)[,)])re");
    // Takes the inside of each quoted piece found by the call pattern. That pattern wants a comma
    // or closing bracket after the last piece, so a literal joined to a variable with + is not
    // matched.
    const QRegularExpression literal(R"re("((?:[^"\\]|\\.)*)")re");
    std::set<std::string> missing;
    QDirIterator it(root + "/Vantora5", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    int found = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = call.globalMatch(text); m.hasNext();) {
            std::string key;
            // Adjacent literals are joined as the compiler joins them: "Open " "file" is looked up
            // as "Open file".
            for (auto l = literal.globalMatch(m.next().captured(2)); l.hasNext();)
                key += Unescape(l.next().captured(1).toStdString());
            ++found;
            // Labels that are only punctuation ("...", "?") have nothing to translate.
            if (key.find_first_not_of(" .?:-") == std::string::npos)
                continue;
            if (!HasFourTexts(rows, key))
                missing.insert(key + "   (" + QFileInfo(f.fileName()).fileName().toStdString() + ")");
        }
    }
    // A wrong source folder would find no calls and so nothing missing; this keeps such a run from
    // passing.
    EXPECT_GT(found, 0);
    std::string list;
    for (const auto& m : missing)
        list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "texts without their four translations:" << list;
}

// The field catalogue shows every selectable property by its translated name, with translated units:
// each has its four texts.
TEST(TranslationSources, EveryCatalogueNameAndUnitHasFourTexts) {
    std::map<std::string, std::vector<std::string>> rows;
    ReadTranslationRows(rows);
    std::set<std::string> missing;
    // Only asked for the names, types and units of its properties, not for their values.
    const CAnimal probe(-1, nullptr);
    for (int i = 0; i < probe.GetPropertyCount(); ++i) {
        if (!probe.IsPropertySelectable(i))
            continue;
        std::vector<std::string> texts{probe.GetPropertyName(i)};
        if (probe.GetPropertyType(i) != kPropChoice)
            texts.push_back(probe.GetPropertyUnits(i));
        // Empty units and signs such as "$" or "%" are the same in every language and need no row.
        for (const std::string& text : texts)
            if (text.find_first_not_of(" $%") != std::string::npos && !HasFourTexts(rows, text))
                missing.insert(text);
    }
    // The units of metric herds.
    for (const char* unit : {"kg", "cm"})
        if (!HasFourTexts(rows, unit))
            missing.insert(unit);
    std::string list;
    for (const auto& m : missing)
        list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "catalogue texts without their four translations:" << list;
}
