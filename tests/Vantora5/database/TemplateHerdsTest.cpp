/*
 * Checks the five template herds built into the program, each an SQLite database that is unpacked
 * from its resource into a temporary file and queried read-only. TemplateFile does the unpacking
 * and turns query results into lines of text, which the tests compare with literals. One test
 * compares key rows across the templates, one looks for broken references and overlong texts, one
 * spells out template 388, and one counts the shipped designs. Each test asserts IsOpen before it
 * queries, because a failed load shows only there.
 */
#include "database/Globals.h"

#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// One template herd written out of the program's resources to a file, as a new herd is made.
class TemplateFile {
public:
    // A failed step throws nothing here: m_db stays null and IsOpen tells the test. An empty
    // resource counts as missing, because SQLite would open a zero-byte file as a valid empty
    // database.
    explicit TemplateFile(int resourceId) {
        std::vector<unsigned char> bytes;
        if (!m_dir.isValid() || !LoadResourceData(resourceId, "HRDX", bytes) || bytes.empty())
            return;
        const std::string path = m_dir.filePath("herd.hrdx").toStdString();
        // The stream is a temporary that dies at the end of this statement, which flushes and
        // closes the file before SQLite opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Read-only, so no query can alter the file, and a file that was not written makes the
        // open fail instead of being created.
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite may hand back a handle even when opening fails, and it must still be closed.
            // Clearing it makes IsOpen false and keeps the destructor from closing it again.
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    // Closing a null handle does nothing, so a failed load needs no special case. This body runs
    // before m_dir is destroyed, so the file is closed by the time its folder is removed.
    ~TemplateFile() { sqlite3_close(m_db); }
    TemplateFile(const TemplateFile&) = delete;
    TemplateFile& operator=(const TemplateFile&) = delete;

    bool IsOpen() const { return m_db != nullptr; }

    // Every row of the statement, its columns joined by "|" (NULL as "NULL").
    std::vector<std::string> Rows(const std::string& sql) const {
        std::vector<std::string> rows;
        sqlite3_stmt* stmt = nullptr;
        // A statement that does not compile is reported as a test failure here. The empty result
        // alone would not do, because many checks below expect no rows and would pass on a
        // misspelled column.
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return rows;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = sqlite3_column_text(stmt, i);
                // The text is copied at once, since SQLite's pointer lasts only until the next
                // step. Values 17, 1 and NULL give 17|1|NULL, while an empty text leaves nothing
                // between its bars. Bars inside a value are not escaped, so a choice list such as
                // Yes|No in EventTypeArg looks like further columns in the expected rows.
                row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            rows.push_back(row);
        }
        // A statement left unfinalized would make sqlite3_close refuse to close the database.
        sqlite3_finalize(stmt);
        return rows;
    }
    // Takes the first row only, so the query must yield one row or set its order. A missing row
    // reads as (no row), distinct from NULL and from empty text.
    std::string Value(const std::string& sql) const {
        const auto rows = Rows(sql);
        return rows.empty() ? "(no row)" : rows.front();
    }

private:
    QTemporaryDir m_dir;
    sqlite3* m_db = nullptr;
};

// The other tests that run over the templates carry their own lists of identifiers, so a new
// template has to be added there as well.
const int kTemplateIds[] = {388, 389, 390, 391, 396};

} // namespace

TEST(TemplateHerds, KeyRowsOfEachTemplate) {
    // The expected values are text because Rows returns text. The numbers in breed11 and breed13
    // are BreedID values; heat and birth are the names of event types 3000001 and 3000006, whose
    // identifiers stay the same while the names are translated. In birthMovesTo, -1 stands for no
    // automatic move, as in both templates of species 2; 58 is a group, Milkers in template 388.
    struct Case {
        int id;
        const char* species;
        const char* breed11;
        const char* breed13;
        const char* heat;
        const char* birth;
        const char* birthMovesTo;
        const char* animals;
        const char* notInHerd;
        const char* imported;
    } cases[] = {
        {388, "1", "Milking Shorthor", "Mixed", "Heat", "Calving", "58", "Animals", "Not in Herd",
         "Imported"},
        {389, "2", "Milking Shorthorn", "Experimental", "Heat", "Kidding", "-1", "Animals", "Not in Herd",
         "Imported"},
        {390, "1", "Milking Shorthorn", "Hibrido", "Celo", "Parto", "58", "Animales", "Fuera del Hato",
         "Importados"},
        {391, "2", "Milking Shorthorn", "Experimental", "Celo", "Parto", "-1", "Animales", "Fuera del Hato",
         "Importados"},
        {396, "1", "Milking Shorthorn", "Mixed", "Cio", "Parto", "58", "Animais", "Fora do Rebanho",
         "Importados"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TemplateFile herd(c.id);
        // A failed ASSERT ends the whole test, so the templates after this one are not tried;
        // failed EXPECTs let the loop go on.
        ASSERT_TRUE(herd.IsOpen());
        // Rows instead of Value, so a second HerdInfo row would fail too.
        EXPECT_EQ(herd.Rows("SELECT SpeciesID FROM HerdInfo"), std::vector<std::string>{c.species});
        // A new herd must open without an upgrade: the last version row is 5.005.
        EXPECT_EQ(herd.Value("SELECT MajorVersionNumber, MinorVersionNumber, VersionDate, EditionNumber FROM "
                             "Version ORDER BY rowid DESC LIMIT 1"),
                  "5|5|20161126000000|0");
        // The breeds of both species ship in each template, which is why the count does not depend
        // on the herd's own species.
        EXPECT_EQ(herd.Value("SELECT COUNT(*) FROM Breed"), "16");
        EXPECT_EQ(herd.Value("SELECT BreedName FROM Breed WHERE BreedID = 11"), c.breed11);
        EXPECT_EQ(herd.Value("SELECT BreedName FROM Breed WHERE BreedID = 13"), c.breed13);
        EXPECT_EQ(herd.Value("SELECT EventName FROM EventType WHERE EventTypeID = 3000001"), c.heat);
        EXPECT_EQ(herd.Value("SELECT EventName FROM EventType WHERE EventTypeID = 3000006"), c.birth);
        EXPECT_EQ(herd.Value("SELECT AutoMoveToGroup FROM EventType WHERE EventTypeID = 3000006"),
                  c.birthMovesTo);
        // The animal root and the two fixed groups keep their identifiers and cannot be deleted.
        EXPECT_EQ(herd.Rows("SELECT GroupID, GroupTypeID, ParentGroupID, CanDelete, GroupName FROM [Group] "
                            "WHERE GroupID IN (17, 49, 50) ORDER BY GroupID"),
                  (std::vector<std::string>{"17|1|-1|0|" + std::string(c.animals),
                                            "49|1|17|0|" + std::string(c.notInHerd),
                                            "50|1|17|0|" + std::string(c.imported)}));
    }
}

TEST(TemplateHerds, EveryTemplateIsSound) {
    for (const int id : kTemplateIds) {
        SCOPED_TRACE(id);
        TemplateFile herd(id);
        ASSERT_TRUE(herd.IsOpen());
        // SQLite answers with the single row ok when it finds no damage, and with one row per
        // problem otherwise.
        EXPECT_EQ(herd.Rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        // Lists a row for each broken reference, even on a connection that does not enforce
        // foreign keys. It sees declared keys only, so the queries below check further links by
        // hand.
        EXPECT_TRUE(herd.Rows("PRAGMA foreign_key_check").empty());
        // Both species rows, whatever the herd's species.
        EXPECT_EQ(herd.Rows("SELECT SettingID || ':' || SpeciesID FROM Settings ORDER BY SettingID"),
                  (std::vector<std::string>{"0:1", "1:2"}));
        // The ten category roots, one of each type.
        EXPECT_EQ(herd.Value("SELECT COUNT(DISTINCT GroupTypeID) FROM [Group] WHERE ParentGroupID = -1 AND "
                             "GroupTypeID BETWEEN 1 AND 10"),
                  "10");
        // A parent of -1 marks a root and is left out; the other groups must hang on a group that
        // exists.
        EXPECT_TRUE(herd.Rows("SELECT GroupID FROM [Group] g WHERE ParentGroupID <> -1 AND NOT EXISTS "
                              "(SELECT 1 FROM [Group] p WHERE p.GroupID = g.ParentGroupID)")
                        .empty());
        // Automatic moves and cut-offs point at rows the template holds; neither has a foreign key.
        EXPECT_TRUE(herd.Rows("SELECT EventTypeID FROM EventType WHERE AutoMoveToGroup <> -1 AND "
                              "AutoMoveToGroup NOT IN (SELECT GroupID FROM [Group] WHERE GroupTypeID = 1)")
                        .empty());
        // -1 means no cut-off. In template 388, Heat is cut off by 3000006, so that row, Calving,
        // has to exist.
        EXPECT_TRUE(herd.Rows("SELECT EventTypeID FROM EventType WHERE CutoffEventTypeID <> -1 AND "
                              "CutoffEventTypeID NOT IN (SELECT EventTypeID FROM EventType)")
                        .empty());
        // Column limits count characters (length() of a text does), so accented names fit.
        EXPECT_TRUE(herd.Rows("SELECT EventName FROM EventType WHERE length(EventName) > 20 OR "
                              "length(AbbreviatedEventName) > 5")
                        .empty());
        EXPECT_TRUE(herd.Rows("SELECT ArgPrompt FROM EventTypeArg WHERE length(ArgPrompt) > 50 OR "
                              "length(AbbreviatedArgPrompt) > 5")
                        .empty());
        EXPECT_TRUE(herd.Rows("SELECT GroupName FROM [Group] WHERE length(GroupName) > 25").empty());
        // A NULL description, as the reserved codes have, passes: its length is NULL, so the
        // comparison does not select the row.
        EXPECT_TRUE(
            herd.Rows("SELECT Name FROM Code WHERE length(Name) > 25 OR length(Description) > 50").empty());
        // Reason codes the program hides are found by this exact name in every language.
        EXPECT_EQ(
            herd.Value("SELECT COUNT(*) FROM Code WHERE CodeID BETWEEN 11 AND 20 AND Name = '(reserved)'"),
            "10");
    }
}

// The English cow template row by row: every row the new herd starts with, and the planned
// omissions by name.
TEST(TemplateHerds, EnglishCowTemplateRowByRow) {
    // Many of the queries below use SELECT *, so the expected lines also fix the number and order
    // of the columns: a column added to such a table changes each of its lines.
    TemplateFile herd(388);
    ASSERT_TRUE(herd.IsOpen());
    // Makes a comparison independent of row order. It is used for the groups, which are listed
    // below as a tree while their query has no ORDER BY.
    auto sorted = [](std::vector<std::string> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    using Rows = std::vector<std::string>;

    EXPECT_EQ(herd.Rows("SELECT * FROM HerdInfo"), Rows{"1|{Your Farm Name Here}||||||||0|||"});
    // The second column is the species: 1 has the cow words and 2 the goat words. Columns of real
    // numbers print with a decimal point, as in 18.0.
    EXPECT_EQ(
        herd.Rows("SELECT * FROM Settings ORDER BY SettingID"),
        (Rows{
            "0|1|Cow|Cows|Heifer|Heifers|Calf|Calves|Bull|Bulls|Steer|Steers|12|12|305|280|18.0|40|40|7|7|"
            "60|2|1|0|45",
            "1|2|Doe|Does|Doeling|Doelings|Kid|Kids|Buck|Bucks|Wether|Wethers|9|9|305|150|30.21|60|60|10|10|"
            "60|2|0|0|210"}));
    // Kept in rowid order because the last row counts as the current version; the 5|5 row is the
    // one the first test reads with its descending query.
    EXPECT_EQ(
        herd.Rows("SELECT * FROM Version ORDER BY rowid"),
        (Rows{"4|100|NULL|66", "5|1|20140101000000|0", "5|4|20160101000000|0", "5|5|20161126000000|0"}));

    // The second column tells the direction: 0 for reasons an animal came in, 1 for reasons it
    // left. That is why Other appears twice, as 4 and as 8. Codes 11 to 20 are added by the loop
    // below.
    Rows codes = {
        "0|1|(reserved)|NULL|0",
        "1|0|Purchased|Animal was purchased from 3rd party|1",
        "2|0|Born Into Herd|Animal was born into the herd|1",
        "3|0|Original Inventory|Animal was in herd prior to automation|1",
        "4|0|Other|Some other reason the animal was acquired|0",
        "5|1|Died|Animal died while in the herd|0",
        "6|1|Sold at Auction|Animal was sold to auction or livestock market|0",
        "7|1|Sold to Third Party|Animal was sold to a private 3rd party|0",
        "8|1|Other|Some other reason the animal left herd|0",
        "9|0|Acquired from Customer|The heifer was acquired from a customer|0",
        "10|1|Returned to Customer|The heifer was returned to the customer|0",
    };
    // Reserved codes 11 to 14 carry 0 and 15 to 20 carry 1: the loop makes 11|0|(reserved)|NULL|0
    // and, at the end, 20|1|(reserved)|NULL|0. They are added in ascending order, as the query
    // returns them.
    for (int id = 11; id <= 20; ++id)
        codes.push_back(std::to_string(id) + (id <= 14 ? "|0" : "|1") + "|(reserved)|NULL|0");
    EXPECT_EQ(herd.Rows("SELECT * FROM Code ORDER BY CodeID"), codes);

    // The second column is the species, as in Settings. The last one does not follow from BreedID:
    // La Mancha, 6, has 5, while Holstein, 4, has 6.
    EXPECT_EQ(herd.Rows("SELECT * FROM Breed ORDER BY BreedID"),
              (Rows{"0|2|Saane|1", "1|2|Nubia|2", "2|2|Alpine|3", "3|2|Toggenburg|4", "4|1|Holstein|6",
                    "5|1|Jersey|7", "6|2|La Mancha|5", "7|1|Guernsey|8", "8|1|Brown Swiss|9",
                    "9|1|Ayrshire|10", "10|1|Dutch Belt|11", "11|1|Milking Shorthor|12", "12|1|Pinzgauer|13",
                    "13|1|Mixed|14", "14|2|Experimental|15", "15|2|Oberhasli|16"}));

    // The group tree: identifier, category, name, parent, whether it may be deleted.
    const Rows groups = {
        "17|1|Animals|-1|0",
        "0|1|Main Barn|17|1",
        "58|1|Milkers|0|1",
        "91|1|Calves|0|1",
        "92|1|Dry Pen|0|1",
        "93|1|Pre-Fresh Pen|0|1",
        "49|1|Not in Herd|17|0",
        "94|1|Cull Animals|49|1",
        "95|1|Dead Animals|49|1",
        "50|1|Imported|17|0",
        "62|1|Heifer Barn|17|1",
        "87|1|Bred and Confirmed PG|62|1",
        "88|1|Bred Heifers|62|1",
        "89|1|Reader for Breeding|62|1",
        "90|1|Young Calves|62|1",
        "86|1|Bull Pen|17|1",
        "18|2|Check Lists|-1|0",
        "98|2|Census Lists|18|1",
        "99|2|Lactation Lists|18|1",
        "100|2|Misc Lists|18|1",
        "101|2|BST|100|1",
        "102|2|Culling|100|1",
        "103|2|Lactation|100|1",
        "104|2|Profit/Loss|100|1",
        "105|2|Reproduction|100|1",
        "106|2|Pro Heifer Growers|100|1",
        "107|2|Other|100|1",
        "108|2|Parlor Lists (AIC)|18|1",
        "109|2|Repro Performance|18|1",
        "110|2|Status Lists|18|1",
        "111|2|Task Lists|18|1",
        "21|3|Technicians|-1|0",
        "22|4|Event Types|-1|0",
        "23|4|Medical Events|22|1",
        "24|4|Reproductive Events|22|1",
        "25|4|Misc Events|22|1",
        "36|4|BST Events|22|1",
        "26|5|Analysis Reports|-1|0",
        "112|5|Health Summaries|26|1",
        "113|5|Pro Heifer Reports|26|1",
        "114|5|Misc Reports|26|1",
        "115|5|Parlor Reports (AIC)|26|1",
        "116|5|Production Summaries|26|1",
        "117|5|Profit/Loss Reports|26|1",
        "118|5|Projections|26|1",
        "119|5|Repro Summaries|26|1",
        "120|5|Test Day Reports|26|1",
        "45|6|Semen Inventory|-1|0",
        "96|6|Tank 1|45|1",
        "97|6|Tank 2|45|1",
        "73|7|Billing Profiles|-1|0",
        "74|8|Customers|-1|0",
        "82|9|Standard Charts|-1|0",
        "121|9|Pro Heifer Growing Charts|82|1",
        "122|9|Milk Production Charts|82|1",
        "85|10|Protocols|-1|0",
    };
    // The columns are named in the order of the list above. Both sides are sorted as text, so 100
    // comes before 17 on both and the tree order of the list does no harm.
    EXPECT_EQ(
        sorted(herd.Rows("SELECT GroupID, GroupTypeID, GroupName, ParentGroupID, CanDelete FROM [Group]")),
        sorted(groups));
    // Covers two columns the comparison above leaves out. IFNULL makes a NULL PremiseID count as
    // empty, so either form is accepted.
    EXPECT_EQ(
        herd.Value("SELECT COUNT(*) FROM [Group] WHERE IFNULL(PremiseID, '') <> '' OR GroupNumber <> -1"),
        "0");

    // Event types: identifier, name, may be deleted, reminders deleted within, cost, automatic move,
    // abbreviation, cut-off type.
    EXPECT_EQ(
        herd.Rows("SELECT * FROM EventType WHERE EventName <> '(reserved)' ORDER BY EventTypeID"),
        (Rows{"3000001|Heat|0|-1|0|-1|Heat|3000006", "3000002|Breeding|0|-1|0|-1|Brdng|3000006",
              "3000003|Abortion (Open)|0|-1|0|-1|Abort|-1",
              "3000004|Confirmed Pregnant|0|-1|0|-1|PosPG|3000006",
              "3000005|Negative Pregnancy|0|-1|0|-1|NegPG|3000006", "3000006|Calving|0|-1|0|58|Clvng|-1",
              "3000007|Dry Off|0|-1|0|92|Dry|3000006", "3000008|General Vaccination|1|-1|0|-1|Vacc|-1",
              "3000011|General Medical|1|-1|0|-1|Med|-1", "3000012|Abortion (New Lact)|0|-1|0|58|NewLa|-1",
              "3000016|BST Injection|0|-1|0|-1|BST|-1", "3000017|No BST|0|-1|0|-1|NoBST|-1",
              "3000018|Embryo Transfer|0|-1|0|-1|ET|3000006", "3000053|Repro Treatment|1|-1|0|-1|Repro|-1",
              "3000054|Milk Culture|1|-1|0|-1|MkCul|-1", "3000055|J-5 Vaccination|1|0|0|-1|J-5|-1",
              "3000056|MLV-9-Way|1|-1|0|-1|MLV-9|-1", "3000057|Post-Partum Check|1|-1|0|-1|PPChk|-1",
              "3000059|Mastitis|0|-1|0|-1|Masti|-1"}));
    // Reserved identifiers stay taken, so the first type a user adds is 3000060.
    Rows reservedTypes = {"-1|NULL", "3000013|Mvmt", "3000014|NULL"};
    for (int id = 3000019; id <= 3000050; ++id)
        reservedTypes.push_back(std::to_string(id) + "|NULL");
    // Reserved types are told by their name and must not be deletable. With -1, 3000013 and
    // 3000014 the loop's 32 make 35 rows.
    EXPECT_EQ(
        herd.Rows("SELECT EventTypeID, AbbreviatedEventName FROM EventType WHERE EventName = '(reserved)' "
                  "AND CanDelete = 0 ORDER BY EventTypeID"),
        reservedTypes);
    EXPECT_EQ(herd.Value("SELECT MAX(EventTypeID) + 1 FROM EventType"), "3000060");

    // Event type arguments: identifier, type, order, prompt, kind, choices, limits, required, may be
    // deleted, abbreviation.
    EXPECT_EQ(
        herd.Rows("SELECT * FROM EventTypeArg WHERE EventTypeID <> -1 ORDER BY EventTypeArgID"),
        (Rows{
            "1|3000002|0|Sire Barn Name|101|NULL|0|50|0.0|100.0|0|0|SrBNm",
            "2|3000006|0|Number of Live Young|2|NULL|0|5|0.0|100.0|1|0|NbrYg",
            "3|3000002|0|Sire Registration ID|1|NULL|0|15|0.0|0.0|0|0|Sr ID",
            "6|3000018|0|Sire Barn Name|101|NULL|0|20|0.0|0.0|0|0|SrBNm",
            "7|3000018|1|Sire Registration ID|1|NULL|0|100|0.0|0.0|0|0|Sr ID",
            "8|3000018|2|Donor Dam Barn Name|102|NULL|0|20|0.0|0.0|0|0|DmBNm",
            "9|3000018|3|Donor Dam Registration ID|1|NULL|0|100|0.0|0.0|0|0|DamID",
            "53|3000016|0|Dosage|3|NULL|0|50|0.0|10.0|0|1|Dsg",
            "54|3000016|1|Product Name|1|NULL|0|50|0.0|100.0|0|1|Prod",
            "59|3000006|1|Difficulty Level|4|Easy|Moderate|Difficult|0|50|0.0|100.0|0|1|Diff",
            "63|3000001|0|Detection Method|4|Standing Heat|Mucous|Vet Palpate|Secondary "
            "Signs|0|50|0.0|100.0|0|1|"
            "DetMd",
            "65|3000001|2|Reason Not Serviced|4|Abnormal Interval|Too Soon After Calving|Cystic|Uterine "
            "Infection|"
            "Lame|Sick|Poor Body Condition|Weak Heat|No Technician Available|No Semen Available|To Be Culled|"
            "Do Not Breed|0|50|0.0|100.0|0|1|NoSrv",
            "66|3000053|0|Method|4|GNRH|Prostaglandin|ECP|HCG|Syncromate B|0|50|0.0|100.0|1|1|Methd",
            "67|3000007|0|Dry Cow Treatment|4|Yes|No|0|50|0.0|100.0|0|1|DryCw",
            "72|3000008|0|Vaccine|4|Brucella|Clostridium 7-Way|Calf MLV-9-Way|0|50|0.0|100.0|1|1|Vac",
            "73|3000011|0|Diagnosis|4|Milk Fever|Ketosis|Displaced Abomasum|Retained "
            "Placenta|Metritis|Pneumonia|"
            "Lameness|Scours|Hardware|Other|0|50|0.0|100.0|1|1|Diag",
            "74|3000011|1|Treatment|1|NULL|0|50|0.0|100.0|0|1|Trmt",
            "76|3000054|0|Result|4|Bacillus sp|Coliform|Corynebacterium bovis|Klebsiella|Mycoplasma|No "
            "Growth|"
            "Staph aureus|Strep agalactiae|Strep uberis|0|50|0.0|100.0|0|1|Rsult",
            "77|3000054|1|Quarter|4|1|2|3|4|0|50|0.0|100.0|0|1|Quart",
            "79|3000059|0|Quarter(s)|1|NULL|0|12|0.0|100.0|0|1|",
            "80|3000059|1|Treatment|1|Drug 1|Drug 2|etc|0|16|0.0|100.0|0|1|",
        }));
    // Reserved arguments are 4, 5 and 10 to 50. They belong to event type -1, which is itself one
    // of the reserved rows checked above, so their reference to a type is met.
    Rows reservedArgs = {"4", "5"};
    for (int id = 10; id <= 50; ++id)
        reservedArgs.push_back(std::to_string(id));
    EXPECT_EQ(herd.Rows("SELECT EventTypeArgID FROM EventTypeArg WHERE EventTypeID = -1 AND ArgPrompt = "
                        "'(reserved)' ORDER BY EventTypeArgID"),
              reservedArgs);
    // Planned omission: rows 69, 70 and 78 belong to event types this template does not hold (the
    // herd file refuses an argument of a missing type).
    EXPECT_TRUE(
        herd.Rows("SELECT EventTypeArgID FROM EventTypeArg WHERE EventTypeArgID IN (69, 70, 78)").empty());

    // The first two columns are event types from the list above: Negative Pregnancy, 3000005,
    // leads to Heat, 3000001, and Calving, 3000006, to Post-Partum Check, 3000057.
    EXPECT_EQ(herd.Rows("SELECT * FROM ResultingExpectedEvent ORDER BY EventTypeID"),
              (Rows{"3000003|3000002|45|NULL", "3000005|3000001|21|NULL", "3000006|3000057|14|NULL",
                    "3000053|3000002|21|NULL"}));
    EXPECT_EQ(herd.Rows("SELECT * FROM CustomImport"), Rows{"1|New Custom Import|*.*|0|1|3"});
    EXPECT_TRUE(herd.Rows("SELECT * FROM CustomImportField").empty());

    // Tables that start empty: the herd's data and the miscellaneous rows.
    for (const char* table :
         {"Animal", "Event", "EventArg", "Test", "Lactation", "Parlor", "Growth", "Semen", "Operator",
          "Customer", "BillingProfile", "PeriodicCharge", "Invoice", "Protocol", "ProtocolType", "ErrorLog",
          "MiscSetting", "Misc", "ReportQueryToUse"})
        EXPECT_EQ(herd.Value(std::string("SELECT COUNT(*) FROM [") + table + "]"), "0") << table;

    // The shipped designs by name and identifier, in order: the first and last of each kind.
    const Rows lists = herd.Rows("SELECT QueryID || '|' || Description FROM Query ORDER BY QueryID");
    // ASSERT, because the fixed indexes below would run past a shorter list. An index is the
    // identifier less 1000001, so lists[82] is 1000083; a gap in the numbering would shift the
    // names.
    ASSERT_EQ(lists.size(), 98u);
    EXPECT_EQ(lists.front(), "1000001|All Animals");
    EXPECT_EQ(lists[13], "1000014|Cows in Milk");
    EXPECT_EQ(lists[15], "1000016|Dry Cows");
    EXPECT_EQ(lists[82], "1000083|Cows Eligible for Breeding");
    EXPECT_EQ(lists.back(), "1000098|Fresh Cows Needing Post-Partum Check");
    const Rows reports =
        herd.Rows("SELECT ReportID || '|' || ReportDescription FROM Report2 ORDER BY ReportID");
    ASSERT_EQ(reports.size(), 41u);
    EXPECT_EQ(reports.front(), "6000001|Animals Acquired vs Animals Returned to Customers");
    EXPECT_EQ(reports.back(), "6000041|Year-To-Date Profit/Loss");
    EXPECT_EQ(
        herd.Rows("SELECT ChartID || '|' || ChartName FROM StandardChart WHERE ChartID IN (7000001, 7000012, "
                  "7000013, 7000014) ORDER BY ChartID"),
        (Rows{"7000001|Avg Daily Production / Mid-South / 1st Lactation",
              "7000012|Avg Daily Production / South / 3rd+ Lactation",
              "7000013|Weight by Month of Age (U.S. Holsteins)",
              "7000014|Withers Height by Month of Age (U.S. Holsteins)"}));
    // What a user adds comes after them.
    EXPECT_EQ(herd.Value("SELECT MAX(QueryID) + 1 FROM Query"), "1000099");
    // The highest report is 6000041 and the highest chart 7000014, so one more is the first number
    // free for a user's own.
    EXPECT_EQ(herd.Value("SELECT MAX(ReportID) + 1 FROM Report2"), "6000042");
    EXPECT_EQ(herd.Value("SELECT MAX(ChartID) + 1 FROM StandardChart"), "7000015");
}

// The designs every template ships: check lists with their conditions, reports with their items,
// standard charts with their lines and points, and the group rows that place them and the event
// types.
TEST(TemplateHerds, DesignCountsOfEachTemplate) {
    // The counts stand in the order of the subqueries below, from Query to GroupMembership.
    // Templates 389 and 391 ship no standard charts, hence their three zeros. The 98 lists and 41
    // reports of 388 are also asserted in the row-by-row test, so a design added to that template
    // changes both places.
    const std::pair<int, const char*> cases[] = {
        {388, "98|553|41|77|14|42|192|187"}, {389, "45|232|14|26|0|0|0|93"},
        {390, "78|454|35|64|14|42|192|163"}, {391, "40|199|14|26|0|0|0|88"},
        {396, "82|418|38|74|14|42|192|169"},
    };
    for (const auto& [id, counts] : cases) {
        SCOPED_TRACE(id);
        TemplateFile herd(id);
        ASSERT_TRUE(herd.IsOpen());
        EXPECT_EQ(
            herd.Value("SELECT (SELECT COUNT(*) FROM Query), (SELECT COUNT(*) FROM QueryField), (SELECT "
                       "COUNT(*) FROM Report2), (SELECT COUNT(*) FROM ReportItemDescription), (SELECT "
                       "COUNT(*) FROM StandardChart), (SELECT COUNT(*) FROM StandardChartLine), (SELECT "
                       "COUNT(*) FROM StandardChartData), (SELECT COUNT(*) FROM GroupMembership)"),
            counts);
        // Every row of a design points at rows the template holds: its group of the right kind,
        // the lists of reports and charts, the event types counted.
        EXPECT_TRUE(
            herd.Rows("SELECT m.ObjectID FROM GroupMembership m JOIN [Group] g ON g.GroupID = m.GroupID "
                      "WHERE NOT (m.ObjectID BETWEEN 1000001 AND 1999999 AND g.GroupTypeID = 2 OR "
                      "m.ObjectID BETWEEN 3000001 AND 3999999 AND g.GroupTypeID = 4 OR m.ObjectID BETWEEN "
                      "6000001 AND 6999999 AND g.GroupTypeID = 5 OR m.ObjectID BETWEEN 7000001 AND 7999999 "
                      "AND g.GroupTypeID = 9)")
                .empty());
        // Proves that each list, report, chart and unreserved event type is in at least one group.
        // GROUP BY counts an object once however many groups hold it, and one without a group
        // makes the left side smaller. In template 388 the right side is 98 + 41 + 14 + 19 = 172,
        // while GroupMembership has 187 rows, so comparing plain row counts would not work.
        EXPECT_EQ(
            herd.Value(
                "SELECT COUNT(*) FROM (SELECT ObjectID FROM GroupMembership WHERE ObjectID IN (SELECT "
                "QueryID FROM Query UNION SELECT ReportID FROM Report2 UNION SELECT ChartID FROM "
                "StandardChart UNION SELECT EventTypeID FROM EventType WHERE EventName <> '(reserved)') "
                "GROUP BY ObjectID)"),
            herd.Value("SELECT (SELECT COUNT(*) FROM Query) + (SELECT COUNT(*) FROM Report2) + (SELECT "
                       "COUNT(*) FROM StandardChart) + (SELECT COUNT(*) FROM EventType WHERE EventName <> "
                       "'(reserved)' AND EventTypeID > 0)"));
        // Gathers dangling references from four links into one result that must be empty. No link
        // is written as -1 in the report items but as NULL in Report2, so each part has its own
        // exemption; a chart's list gets no -1 exemption.
        EXPECT_TRUE(
            herd.Rows("SELECT ReportID FROM ReportItemDescription WHERE QueryID <> -1 AND QueryID NOT IN "
                      "(SELECT QueryID FROM Query) UNION ALL SELECT ReportID FROM ReportItemDescription "
                      "WHERE EventTypeID <> -1 AND EventTypeID NOT IN (SELECT EventTypeID FROM EventType) "
                      "UNION ALL SELECT ReportID FROM Report2 WHERE QueryID IS NOT NULL AND QueryID NOT IN "
                      "(SELECT QueryID FROM Query) UNION ALL SELECT ChartID FROM StandardChart WHERE "
                      "QueryID NOT IN (SELECT QueryID FROM Query)")
                .empty());
        // Column limits count characters.
        EXPECT_TRUE(
            herd.Rows("SELECT Description FROM Query WHERE length(Description) > 100 UNION ALL SELECT "
                      "FieldName FROM QueryField WHERE length(FieldName) > 50 UNION ALL SELECT Label FROM "
                      "ReportItemDescription WHERE length(Label) > 30 UNION ALL SELECT LineLabel FROM "
                      "StandardChartLine WHERE length(LineLabel) > 50")
                .empty());
    }
}
