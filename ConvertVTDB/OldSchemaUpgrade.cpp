/*
 * Brings the working copy of an old herd up to the last version of the old format by replaying
 * that format's numbered schema steps in SQLite. Run reads the highest row of the Version table,
 * StepsFor picks the steps still due, and RunStep carries out one step and then writes its version
 * row. Steps build on tables and columns that earlier steps created, so their order matters and
 * the first failure ends the upgrade. The helpers that add tables and columns also enter them in
 * _JetColumns, so that the Jet types stay in step with the schema.
 */
#include "OldSchemaUpgrade.h"

#include "Conversion.h"
#include "OldHerdSource.h"
#include "OldHerdStaging.h"

#include <sqlite3.h>

#include <cstdio>

#include "platform/core/Text.h"

namespace {

// The same number is the EventTypeID of the event type and the ObjectID of its row in
// GroupMembership, so both tables must be changed with this one constant.
constexpr int kEmbryoTransfer = 3000018;

// The steps run in this order, which must stay ascending. The minor part is a plain number and not
// a decimal fraction, so 1.100 comes after 1.7. A new step needs an entry here and a case in
// RunStep; with the entry alone, only its version row is written.
const OldVersion kSteps[] = {{1, 0},   {1, 4},   {1, 6},   {1, 7},   {1, 100}, {1, 201}, {1, 210}, {1, 211},
                             {1, 401}, {2, 0},   {2, 200}, {2, 201}, {2, 202}, {2, 203}, {2, 204}, {3, 0},
                             {3, 100}, {3, 200}, {3, 201}, {3, 205}, {3, 206}, {3, 210}, {3, 211}, {3, 212},
                             {4, 0},   {4, 1},   {4, 2},   {4, 3},   {4, 100}};

// The version row 4.0 is written for every file that gets that far, whatever its stored version.
constexpr OldVersion kAlwaysWritten{4, 0};

// English name first, Spanish name second. LocalizeGroupName searches the first column, so a text
// without an entry here stays as it is in both languages.
const char* const kSpanishNames[][2] = {{"Not in Herd", "No en hato"},
                                        {"Culled Animals", "Animales eliminados"},
                                        {"Billing Profiles", "Métodos de Cobrar"},
                                        {"Standard Charts", "Cartas Estándares"},
                                        {"Protocols", "Protocolos"},
                                        {"Embryo Transfer", "Trans de Embrión"},
                                        {"ET", "ET"}};

// Step 2.0 runs one UPDATE for each pair, whatever the language of the run, because the event
// names stored in the file decide which pairs match. "Mastitis" stands in both the English and the
// Spanish part, with the same abbreviation, so the second UPDATE changes nothing. The
// abbreviations have at most five characters, the size that step 2.0 gives for the column.
const char* const kEventAbbreviations[][2] = {{"Heat", "Heat"},
                                              {"Breeding", "Brdng"},
                                              {"Abortion", "Abort"},
                                              {"Confirmed Pregnant", "PosPG"},
                                              {"Negative Pregnancy", "NegPG"},
                                              {"Calving", "Clvng"},
                                              {"Dry Off", "Dry"},
                                              {"General Vaccination", "Vacc"},
                                              {"Mastitis", "Mast"},
                                              {"General Medical", "Med"},
                                              {"Abortion (New Lact)", "NewLa"},
                                              {"BST Injection", "BST"},
                                              {"No BST", "NoBST"},
                                              {"Body Condition Score", "BCS"},
                                              {"Repro Treatment", "Repro"},
                                              {"Milk Culture", "MkCul"},
                                              {"J-5 Vaccination", "J-5"},
                                              {"MLV-9-Way", "MLV-9"},
                                              {"Post-Partum Check", "PPChk"},
                                              {"Celo", "Celo"},
                                              {"Servicio", "Srvc"},
                                              {"Aborto (Vacia)", "Abort"},
                                              {"Preñez Confirmada", "PñCon"},
                                              {"Preñez Negativa", "PñNeg"},
                                              {"Parto", "Parto"},
                                              {"Secado", "Sec"},
                                              {"Vacunación General", "VacGn"},
                                              {"Mastitis", "Mast"},
                                              {"Tratamiento Vet", "Vet"},
                                              {"Aborto (Nueva Lact)", "NvLac"},
                                              {"Inyección de Soma", "Soma"},
                                              {"No Somatotropina", "NSoma"},
                                              {"Condición Corporal", "CCorp"},
                                              {"Tratamiento Repro", "Repro"},
                                              {"Cultivo de Leche", "Cult"},
                                              {"Vac Vira Shield 5", "VVS5"},
                                              {"Vac (IBR,BVD,PI3)", "Vac"},
                                              {"Chequeo Post Parto", "ChkPP"},
                                              {"Vac Fiebre Aftosa", "VacFb"},
                                              {"Vac Leptospirosis", "VacLp"},
                                              {"Vac Brucelosis", "VacBr"}};

// Used like kEventAbbreviations, but matched against ArgPrompt. "Treatment" and "Tratamiento"
// occur twice; each repeat must carry the same abbreviation, since the later pair would win.
const char* const kArgumentAbbreviations[][2] = {{"Sire Barn Name", "SrBNm"},
                                                 {"Number of Live Young", "NbrYg"},
                                                 {"Sire Registration ID", "Sr ID"},
                                                 {"Dosage", "Dsg"},
                                                 {"Product Name", "Prod"},
                                                 {"Difficulty Level", "Diff"},
                                                 {"Detection Method", "DetMd"},
                                                 {"Reason Not Serviced", "NoSrv"},
                                                 {"Method", "Methd"},
                                                 {"Dry Cow Treatment", "DryCw"},
                                                 {"Quarter(s)", "Quart"},
                                                 {"Treatment", "Trmt"},
                                                 {"Vaccine", "Vac"},
                                                 {"Diagnosis", "Diag"},
                                                 {"Treatment", "Trmt"},
                                                 {"Score", "Score"},
                                                 {"Result", "Rsult"},
                                                 {"Quarter", "Quart"},
                                                 {"Nombre del Reproductor", "Rprd"},
                                                 {"Cuantas Crias Vivas", "Crias"},
                                                 {"No. Registro del Reproductor", "RpReg"},
                                                 {"Dosis", "Dosis"},
                                                 {"Nombre del Producto", "Prod"},
                                                 {"Nivel de Dificultad", "Dif"},
                                                 {"Método de Detección", "Metdo"},
                                                 {"Razón por la que No se Dió Servicio", "Razon"},
                                                 {"Método", "Metdo"},
                                                 {"Tratamiento Vacas Secas", "VaSec"},
                                                 {"Cuarto(s)", "Cuart"},
                                                 {"Tratamiento", "Ttmt"},
                                                 {"Vacuna", "Vacun"},
                                                 {"Diagnóstico", "Diag"},
                                                 {"Tratamiento", "Ttmt"},
                                                 {"Puntaje", "Putje"},
                                                 {"Resultado", "Resul"},
                                                 {"Cuarto", "Cuart"}};

// Old name first, new name second. No new name is also an old one, so the order of the pairs
// doesn't matter and a second pass finds nothing to change.
const char* const kPropertyRenames[][2] = {
    {"Monthly Milk Wt", "Month-to-Date Milk"},    {"Monthly EC Milk", "Month-to-Date EC Milk"},
    {"Monthly FC Milk", "Month-to-Date FC Milk"}, {"Monthly Fat Wt", "Month-to-Date Fat"},
    {"Monthly Pro Wt", "Month-to-Date Protein"},  {"Monthly Milk Value", "Month-to-Date Value"}};

// One argument of the embryo transfer event; the fields go to the EventTypeArg columns
// EventTypeArgID, ArgPrompt, ArgType, MaxVal and AbbreviatedArgPrompt.
struct EmbryoArgument {
    int id;
    const char* prompt;
    int type;
    int maxVal;
    const char* abbreviation;
};
// The position in this list becomes SeqNbr, counted from 0, so reordering the entries reorders the
// arguments. The ids are fixed: a row of EventTypeArg that already has one of them is taken over
// by this event.
const EmbryoArgument kEmbryoArguments[] = {{6, "Sire Barn Name", 101, 20, "SrBNm"},
                                           {7, "Sire Registration ID", 1, 100, "Sr ID"},
                                           {8, "Donor Dam Barn Name", 102, 20, "DmBNm"},
                                           {9, "Donor Dam Registration ID", 1, 100, "DamID"}};

// The Jet type of a column that a CREATE TABLE of the old format declares.
int JetTypeOfDeclared(std::string declared) {
    // The comparisons below are against upper case. The cast to unsigned char is needed because
    // toupper is undefined for negative values other than EOF.
    for (char& c : declared)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Only the start is compared, as the declared type carries its length: "VARCHAR(255)" and
    // "VARCHAR(30)" both give Text. The other types must match as a whole.
    if (declared.rfind("VARCHAR", 0) == 0)
        return static_cast<int>(JetType::Text);
    if (declared == "DOUBLE")
        return static_cast<int>(JetType::Double);
    if (declared == "BIT")
        return static_cast<int>(JetType::Boolean);
    if (declared == "DATE" || declared == "DATETIME")
        return static_cast<int>(JetType::DateTime);
    if (declared == "CURRENCY")
        return static_cast<int>(JetType::Currency);
    return static_cast<int>(JetType::Long); // INTEGER is a long integer in the old format
}

// Takes the brackets off a name written in the Jet way: "[Group]" has 7 characters, and the 5 from
// position 1 give "Group". Names without a bracket at both ends, and the bare pair "[]", come back
// unchanged.
std::string Unbracketed(const std::string& table) {
    if (table.size() > 2 && table.front() == '[' && table.back() == ']')
        return table.substr(1, table.size() - 2);
    return table;
}

// Callers may pass "[Group]" or a bare name; both end up as the same quoted SQL name. Quoting
// matters here because GROUP is an SQL keyword.
std::string Q(const std::string& name) {
    return COldHerdStaging::Quoted(Unbracketed(name));
}

std::string Literal(const std::string& text) {
    return CConversion::QuoteSqlText(text);
}

} // namespace

// Language 1 keeps the English names; any other value selects the Spanish ones. The database
// handle is used by every step, so it must stay open for as long as this object works.
COldSchemaUpgrade::COldSchemaUpgrade(sqlite3* db, CConversion& run, int language)
    : m_db(db), m_run(run), m_language(language) {}

std::vector<OldVersion> COldSchemaUpgrade::StepsFor(OldVersion stored) {
    std::vector<OldVersion> steps;
    // This must come before the loop, which would otherwise return 4.0 even for a file that is up
    // to date.
    if (stored == kCurrent)
        return steps;
    for (const OldVersion& target : kSteps) {
        if (target == kAlwaysWritten || stored < target)
            steps.push_back(target);
        // Versions with major number 0 count as 1.0 once the first target, 1.0, has been listed.
        // Run does the same with m_stored.
        if (stored.major == 0)
            stored = {1, 0};
    }
    return steps;
}

// Returns the text to store for an English name: the Spanish one from kSpanishNames when the run
// isn't in English, or the input itself if the list has no entry. With language 2, "Protocols"
// becomes "Protocolos", while "Sire Barn Name" stays as it is. Capitals make no difference to the
// lookup.
std::string COldSchemaUpgrade::LocalizeGroupName(const std::string& english) const {
    if (m_language != 1)
        for (const auto& pair : kSpanishNames)
            if (platform::EqualsNoCase(english, pair[0]))
                return pair[1];
    return english;
}

bool COldSchemaUpgrade::Exec(const std::string& sql, std::string& error) {
    return CConversion::ExecuteSql(m_db, sql, error);
}

// Shows a failure to the user as a notice and does no more than that; the caller decides whether
// the step goes on.
void COldSchemaUpgrade::ReportDaoException(const std::string& operation, const std::string& error) {
    m_run.ShowNotice(operation + ":\n" + (error.empty() ? "No additional information is available." : error));
}

// Runs a statement that the step can't do without. A failure is shown here, under the caller's
// text or the general one if `failure` is null, so callers only have to pass the false on.
bool COldSchemaUpgrade::Statement(const std::string& sql, const char* failure) {
    std::string error;
    if (Exec(sql, error))
        return true;
    ReportDaoException(failure ? failure : "Unable to update herd database schema", error);
    return false;
}

// Runs changes that the step can do without. The first failure skips the rest of the list without
// a notice, so a statement belongs after those it may be skipped with. Within a step's
// transaction, SQLite takes back only the failed statement and the step can still commit.
void COldSchemaUpgrade::Ignorable(const std::vector<std::string>& statements) {
    std::string error;
    for (const std::string& sql : statements)
        if (!Exec(sql, error))
            return;
}

// Looks the name up in the schema, with or without Jet brackets and ignoring case, as SQLite
// itself treats table names.
bool COldSchemaUpgrade::TableExists(const std::string& table) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                       -1, &s, nullptr);
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the string that
    // Unbracketed returns is gone at the end of this line.
    sqlite3_bind_text(s, 1, Unbracketed(table).c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return found;
}

bool COldSchemaUpgrade::ColumnExists(const std::string& table, const std::string& column) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE", -1, &s,
                       nullptr);
    sqlite3_bind_text(s, 1, Unbracketed(table).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, column.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return found;
}

// Enters a column in _JetColumns behind the ones its table already has. MAX without GROUP BY
// yields one row even when nothing matches, so the first column of a new table gets ordinal 0;
// after ordinals 0 to 4 the next is 5. Each new column must pass through here once, as no check
// for an existing entry is made.
bool COldSchemaUpgrade::Register(const std::string& table, const std::string& column, int jetType) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(
            m_db,
            "INSERT INTO _JetColumns SELECT ?1, ?2, COALESCE(MAX(Ordinal) + 1, 0), ?3 FROM _JetColumns "
            "WHERE TableName = ?1",
            -1, &s, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(s, 1, Unbracketed(table).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, column.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 3, jetType);
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    return ok;
}

// Adds a column, registers its Jet type and then gives every existing row the value `fill`. `fill`
// is put into the UPDATE as it stands, so it has to be a complete SQL expression, such as -1,
// FALSE or '0'; an empty string leaves the rows NULL. The column gets no DEFAULT, so rows inserted
// later must name a value themselves.
bool COldSchemaUpgrade::AddColumn(const std::string& table, const std::string& column, int jetType,
                                  const std::string& fill) {
    // A column that is already there was added by an earlier run of the step: its values stay.
    if (TableExists(table) && ColumnExists(table, column))
        return true;
    // Indexed by the Jet type number, where 1 to 7 are valid and entry 0 only fills the place.
    // Entry 5 is TEXT, which suits the amounts that AddCurrencyColumn stores as text. Any number
    // outside the range also gets TEXT.
    static const char* const affinity[] = {"",        "INTEGER", "INTEGER", "INTEGER",
                                           "INTEGER", "TEXT",    "REAL",    "REAL"};
    const char* type = jetType >= 1 && jetType <= 7 ? affinity[jetType] : "TEXT";
    std::string error;
    // The order counts, since each part stops the ones after it by failing: the column must exist
    // before it can be filled. A failure after the ALTER leaves the column behind until RunStep
    // rolls the step back.
    if (!TableExists(table) ||
        !Exec("ALTER TABLE " + Q(table) + " ADD COLUMN " + Q(column) + " " + type, error) ||
        !Register(table, column, jetType) ||
        (!fill.empty() && !Exec("UPDATE " + Q(table) + " SET " + Q(column) + " = " + fill, error)))
        return m_run.FailConversion("Unable to modify table " + table);
    return true;
}

// Without a value, existing rows stay NULL; step 1.211 uses this for BirthHeight, where -1 or 0
// would read as a stored height.
bool COldSchemaUpgrade::AddLongColumn(const std::string& table, const std::string& column,
                                      std::optional<int> fill) {
    return AddColumn(table, column, static_cast<int>(JetType::Long), fill ? std::to_string(*fill) : "");
}

// SQLite reads TRUE and FALSE as the integers 1 and 0, which fits the INTEGER type of the column.
bool COldSchemaUpgrade::AddBoolColumn(const std::string& table, const std::string& column,
                                      std::optional<bool> fill) {
    return AddColumn(table, column, static_cast<int>(JetType::Boolean),
                     fill ? (*fill ? "TRUE" : "FALSE") : "");
}

bool COldSchemaUpgrade::AddTextColumn(const std::string& table, const std::string& column, int /*size*/) {
    // The working copy does not limit lengths; the new herd file's columns have their own.
    return AddColumn(table, column, static_cast<int>(JetType::Text), "");
}

// Serves one column only, Parlor.PeakTemperature. The value is written with two decimals, so 0
// goes into the UPDATE as 0.00.
bool COldSchemaUpgrade::AddDoubleColumn(double fill) {
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", fill);
    return AddColumn("Parlor", "PeakTemperature", static_cast<int>(JetType::Double), value);
}

bool COldSchemaUpgrade::AddCurrencyColumn(const std::string& table, int fill) {
    // Amounts of the working copy are stored as their text, as the reader of old files gives them.
    return AddColumn(table, "EventCost", static_cast<int>(JetType::Currency),
                     "'" + std::to_string(fill) + "'");
}

// Creates a table and registers its columns from what SQLite made of the statement, so the CREATE
// text is the only place where they are listed. A table that is already there is accepted as it
// is, without comparing or registering its columns. The name must be given without brackets,
// because it is bound below unchanged.
bool COldSchemaUpgrade::CreateTableIfMissing(const std::string& table, const std::string& statement) {
    if (TableExists(table))
        return true;
    std::string error;
    if (!Exec(statement, error))
        return m_run.FailConversion("Unable to create table " + table + ": " + error);
    // The cid order is the order of declaration, and Register numbers the columns in the order it
    // is called, so the ordinals follow the CREATE statement. The names come back without
    // brackets: [Date] in Growth is registered as Date.
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT name, type FROM pragma_table_info(?) ORDER BY cid", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    // The columns are gathered first and the query is finished before Register writes.
    // sqlite3_column_text points into memory that the next sqlite3_step reuses, hence the copies
    // into std::string.
    std::vector<std::pair<std::string, int>> columns;
    while (sqlite3_step(s) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                             JetTypeOfDeclared(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))));
    sqlite3_finalize(s);
    for (const auto& [name, type] : columns)
        if (!Register(table, name, type))
            return m_run.FailConversion("Unable to create table " + table + ": " + sqlite3_errmsg(m_db));
    return true;
}

// Makes sure that Version has a row for this version, with the zero date and edition 0. An
// existing row is reset to these values; otherwise one is inserted. For a file stored as 4.1, step
// 4.0 may thus meet its old row and rewrite it.
bool COldSchemaUpgrade::WriteVersionRow(OldVersion version) {
    const std::string zeroDate = platform::DateTime(0.0).ToDBString();
    std::string error;
    char sql[512];
    std::snprintf(
        sql, sizeof sql,
        "UPDATE Version SET VersionDate = '%s', EditionNumber = 0 WHERE rowid = (SELECT MIN(rowid) FROM "
        "Version WHERE MajorVersionNumber = %d AND MinorVersionNumber = %d)",
        zeroDate.c_str(), version.major, version.minor);
    // MIN(rowid) picks a single row if a version is listed more than once. With no match it is
    // NULL, the comparison holds for no row, and the count of 0 changes leads to the INSERT. The
    // count has to be read directly after the UPDATE, since the next statement replaces it.
    if (Exec(sql, error) && sqlite3_changes(m_db) == 0) {
        std::snprintf(
            sql, sizeof sql,
            "INSERT INTO Version (MajorVersionNumber, MinorVersionNumber, VersionDate, EditionNumber) "
            "VALUES (%d, %d, '%s', 0)",
            version.major, version.minor, zeroDate.c_str());
        Exec(sql, error);
    }
    // One test covers both statements: whichever of them failed has left its message in `error`.
    if (!error.empty())
        return m_run.FailConversion("Unable to update version table\n");
    return true;
}

// Adds a top-level group and returns its new id, or -1 after showing the error. The id is one
// above the highest in the table, so 31 leads to 32 and an empty table to 1. Each call adds a row,
// whether or not the name is in use; the step's transaction takes it back if a later part of the
// step fails.
int COldSchemaUpgrade::AddGroup(const std::string& name, int category, bool canDelete) {
    sqlite3_stmt* s = nullptr;
    int id = -1;
    if (sqlite3_prepare_v2(
            m_db,
            "INSERT INTO [Group] (GroupID, GroupName, GroupTypeID, CanDelete, ParentGroupID) SELECT "
            "COALESCE(MAX(GroupID), 0) + 1, ?, ?, ?, -1 FROM [Group] RETURNING GroupID",
            -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, category);
        sqlite3_bind_int(s, 3, canDelete ? 1 : 0);
        if (sqlite3_step(s) == SQLITE_ROW)
            id = sqlite3_column_int(s, 0);
        // The first sqlite3_step delivers the id from RETURNING; the statement is complete only
        // when the second gives SQLITE_DONE. If it doesn't, the id must not be used.
        if (sqlite3_step(s) != SQLITE_DONE)
            id = -1;
    }
    // The message is read before sqlite3_finalize and the calls that follow can replace it. It is
    // shown only if no id came back.
    const std::string error = sqlite3_errmsg(m_db);
    sqlite3_finalize(s);
    if (id < 0)
        ReportDaoException("Error adding group", error);
    return id;
}

// Chooses the group of type 4 that takes the embryo transfer event. Group 24 wins wherever it
// stands, otherwise the first by rowid: ids 7, 24 give 24, and ids 7, 9 give 7. With no group of
// that type the result is -1.
int COldSchemaUpgrade::FindEventGroupId() {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT GroupID FROM [Group] WHERE GroupTypeID = 4 ORDER BY rowid", -1, &s,
                           nullptr) != SQLITE_OK) {
        ReportDaoException("Can't compute group ID for reproductive events", sqlite3_errmsg(m_db));
        // A query that can't be prepared is shown to the user, but the step goes on with the
        // preferred group.
        return 24;
    }
    int found = -1;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const int id = sqlite3_column_int(s, 0);
        if (id == 24) {
            found = 24;
            break;
        }
        // Keeps the first id only, while the loop goes on looking for 24.
        if (found == -1)
            found = id;
    }
    sqlite3_finalize(s);
    return found;
}

// Takes the embryo transfer event out of every group it is in, so that AddObjectToGroup can then
// put it into just one. Finding no membership counts as success.
bool COldSchemaUpgrade::RemoveObjectFromGroups() {
    std::string error;
    if (Exec("DELETE FROM GroupMembership WHERE ObjectID = " + std::to_string(kEmbryoTransfer), error))
        return true;
    ReportDaoException("Error removing objects from group(s)", error);
    return false;
}

// The NOT EXISTS test keeps a membership that is already there from being added twice.
bool COldSchemaUpgrade::AddObjectToGroup(int group) {
    std::string error;
    const std::string object = std::to_string(kEmbryoTransfer), id = std::to_string(group);
    if (Exec("INSERT INTO GroupMembership (GroupID, ObjectID) SELECT " + id + ", " + object +
                 " WHERE NOT EXISTS (SELECT 1 FROM GroupMembership WHERE ObjectID = " + object +
                 " AND GroupID = " + id + ")",
             error))
        return true;
    ReportDaoException("Error adding object to group", error);
    return false;
}

// Writes the event type, its four arguments and its group membership, for a file that may already
// have any of them. Each row is written by an UPDATE followed by an INSERT guarded by NOT EXISTS,
// so exactly one of the two takes effect. The columns used here come from earlier steps: EventCost
// and AutoMoveToGroup from 1.211, the abbreviations from 2.0 and CutoffEventTypeID from 3.205.
bool COldSchemaUpgrade::AddEmbryoTransferEventType() {
    const std::string id = std::to_string(kEmbryoTransfer);
    const std::string name = Literal(LocalizeGroupName("Embryo Transfer"));
    const std::string abbreviation = Literal(LocalizeGroupName("ET"));
    // A new row takes the initial values of the rest: no cost, no cut-off event.
    if (!Statement("UPDATE EventType SET EventName = " + name +
                   ", CanDelete = FALSE, DeleteRemindersWithin = -1, "
                   "AutoMoveToGroup = -1, AbbreviatedEventName = " +
                   abbreviation + " WHERE EventTypeID = " + id) ||
        !Statement(
            "INSERT INTO EventType (EventTypeID, EventName, CanDelete, DeleteRemindersWithin, EventCost, "
            "AutoMoveToGroup, AbbreviatedEventName, CutoffEventTypeID) SELECT " +
            id + ", " + name + ", FALSE, -1, '0', -1, " + abbreviation +
            ", -1 WHERE NOT EXISTS (SELECT 1 FROM EventType WHERE "
            "EventTypeID = " +
            id + ")") ||
        !Statement("DELETE FROM ResultingExpectedEvent WHERE EventTypeID = " + id))
        return false;
    int seq = 0;
    for (const EmbryoArgument& a : kEmbryoArguments) {
        const std::string argId = std::to_string(a.id);
        // This assignment list serves the UPDATE; the INSERT below repeats the same values in the
        // order of its column list, so a change to one has to be made in both. The UPDATE also
        // sets EventTypeID, which moves an existing argument to this event.
        const std::string values =
            "EventTypeID = " + id + ", ArgPrompt = " + Literal(LocalizeGroupName(a.prompt)) +
            ", ArgType = " + std::to_string(a.type) + ", Required = FALSE, SeqNbr = " + std::to_string(seq) +
            ", CanDelete = FALSE, MinVal = 0, MaxVal = " + std::to_string(a.maxVal) +
            ", AbbreviatedArgPrompt = " + Literal(LocalizeGroupName(a.abbreviation));
        if (!Statement("UPDATE EventTypeArg SET " + values + " WHERE EventTypeArgID = " + argId) ||
            !Statement(
                "INSERT INTO EventTypeArg (EventTypeArgID, EventTypeID, ArgPrompt, ArgType, ArgChoices, "
                "Required, SeqNbr, MaxVal, MinVal, MaxValFloat, MinValFloat, CanDelete, "
                "AbbreviatedArgPrompt) "
                "SELECT " +
                argId + ", " + id + ", " + Literal(LocalizeGroupName(a.prompt)) + ", " +
                std::to_string(a.type) + ", NULL, FALSE, " + std::to_string(seq) + ", " +
                std::to_string(a.maxVal) + ", 0, 0, 0, FALSE, " + Literal(LocalizeGroupName(a.abbreviation)) +
                " WHERE NOT EXISTS (SELECT 1 FROM EventTypeArg WHERE EventTypeArgID = " + argId + ")"))
            return false;
        ++seq;
    }
    // The results of the two calls that follow are not used: a failure there shows a notice and
    // the step still goes on. Removing must come before adding, or the new membership would be
    // deleted again.
    const int group = FindEventGroupId();
    RemoveObjectFromGroups();
    AddObjectToGroup(group);
    // This has to follow the INSERT, which gives a new row -1 here. Step 3.205 sets the same
    // cut-off event for five other types, but runs before this event type is added.
    return Statement("UPDATE EventType SET CutoffEventTypeID = 3000006 WHERE EventTypeID = " + id);
}

// Reads the stored version and runs the steps that are due, stopping at the first one that fails.
// Steps completed before it stay committed, with their version rows. Returns true at once, without
// a message, if the copy is up to date.
bool COldSchemaUpgrade::Run() {
    sqlite3_stmt* s = nullptr;
    // Version gains a row for each completed step, so the highest pair is the version reached.
    // Sorting by major and then minor as integers puts 1.211 above 1.7, which a comparison as text
    // or as decimal numbers would not.
    if (sqlite3_prepare_v2(
            m_db,
            "SELECT MajorVersionNumber, MinorVersionNumber FROM Version ORDER BY MajorVersionNumber "
            "DESC, MinorVersionNumber DESC LIMIT 1",
            -1, &s, nullptr) != SQLITE_OK) {
        ReportDaoException("Unable to read version number from database", sqlite3_errmsg(m_db));
        return false;
    }
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    if (found)
        m_stored = {sqlite3_column_int(s, 0), sqlite3_column_int(s, 1)};
    sqlite3_finalize(s);
    // An empty Version table gives no basis for choosing steps, so the upgrade ends here instead
    // of assuming a version.
    if (!found) {
        m_run.ShowNotice("Unable to verify herd database version.");
        return false;
    }
    if (m_stored == kCurrent)
        return true;
    // A file of a later version than the last of the old format would pass as a newer herd.
    if (kCurrent < m_stored)
        return m_run.FailConversion("The herd database has the version " + std::to_string(m_stored.major) +
                                    "." + std::to_string(m_stored.minor) +
                                    ", which is newer than the conversion program can convert.");
    m_run.AddMessage(CConversion::msgInformation, "Updating schema in previous database...");
    // The list is complete before the first step runs, so neither the rows written to Version nor
    // the change to m_stored below alters it.
    for (const OldVersion& target : StepsFor(m_stored)) {
        if (!RunStep(target))
            return false;
        // Apart from this, m_stored keeps the version that the file came with and does not follow
        // the steps. Step 2.0 depends on that when it compares it with 1.300.
        if (m_stored.major == 0)
            m_stored = {1, 0};
    }
    return true;
}

// Carries out one step and writes its version row. The helpers called here show their own errors,
// so a failed step only has to be rolled back and reported as false.
bool COldSchemaUpgrade::RunStep(OldVersion target) {
    // Makes one number for the switch: 1.4 gives 1004, 1.100 gives 1100 and 4.100 gives 4100. The
    // codes stay distinct as long as minor numbers are below 1000.
    const int code = target.major * 1000 + target.minor;
    // These four have no case in the switch and fall to the default. A step that is given work
    // must be taken off this list, or it would run without a transaction.
    const bool versionOnly = code == 3000 || code == 3100 || code == 3210 || code == 4000;
    // Step 1.7 is a single UPDATE, which SQLite commits or undoes as a whole by itself.
    const bool transaction = !versionOnly && code != 1007;
    std::string error;
    if (transaction && !Exec("BEGIN", error)) {
        ReportDaoException("Unable to update herd database schema", error);
        return false;
    }
    bool ok = true;
    switch (code) {
    case 1000:
        // In this and the following cases && ends the step at the first failure, and later parts
        // may rely on earlier ones.
        ok = AddLongColumn("Settings", "PreferredDryTime", 60) &&
             AddLongColumn("ResultingExpectedEvent", "ComputeFromLastEventID", -1);
        break;
    case 1004:
        // The old engine's primary key of Lactation is rebuilt here; the working copy has no
        // indexes, and the new herd file's table brings its own.
        ok =
            Statement("UPDATE EventTypeArg SET ArgPrompt = 'Sire Registration ID', ArgType = 1, MaxVal = 15, "
                      "CanDelete = TRUE, EventTypeID = 3000002 WHERE EventTypeArgID = 3");
        break;
    case 1006:
        ok = AddTextColumn("HerdInfo", "HerdID", 255) && AddLongColumn("Settings", "NumMilkingsPerDay", 2) &&
             AddBoolColumn("Settings", "UseAnimalNumbers", false) &&
             AddBoolColumn("Settings", "UseMetricMeasurements", false) &&
             AddLongColumn("Test", "TestType", 0) && AddBoolColumn("Test", "UseIndividualMilkings", false);
        if (ok) {
            // The old engine refused a breed whose key was taken, which ended the list.
            static const char* const breeds[] = {
                "(10, 1, 'Dutch Belt', 11)", "(11, 1, 'Milking Shorthorn', 12)", "(12, 1, 'Pinzgauer', 13)",
                "(13, 1, 'Experimental', 14)", "(14, 2, 'Experimental', 15)"};
            // Each INSERT tests whether its breed id is free, so a taken id shows up as 0 changed
            // rows and not as an error.
            std::vector<std::string> inserts;
            for (const char* values : breeds) {
                // The id is cut out of the text as the two characters after the bracket: "(10, 1,
                // ..." gives "10". An entry with an id of one or three digits would need a
                // different cut.
                const std::string id = std::string(values).substr(1, 2);
                inserts.push_back(
                    "INSERT INTO Breed (BreedID, SpeciesID, BreedName, IconIndex) SELECT * FROM (VALUES " +
                    std::string(values) + ") WHERE NOT EXISTS (SELECT 1 FROM Breed WHERE BreedID = " + id +
                    ")");
            }
            for (const std::string& sql : inserts) {
                std::string error;
                // With breed 12 already present, 10 and 11 are added, and 13 and 14 are not.
                // Leaving the loop early, even because of an error, doesn't fail the step.
                if (!Exec(sql, error) || sqlite3_changes(m_db) == 0)
                    break;
            }
            // Parlor must exist from here on, since step 4.1 adds columns to it and AddColumn
            // fails for a missing table.
            ok = CreateTableIfMissing(
                "Parlor",
                "CREATE TABLE Parlor (AnimalID INTEGER NOT NULL, TestID INTEGER NOT NULL, Milking INTEGER "
                "NOT NULL, MilkQuantity DOUBLE, FatQuantity DOUBLE, ProteinQuantity DOUBLE, SCC INTEGER, "
                "MUN DOUBLE, MilkingTime INTEGER, CONSTRAINT MyPrimaryIndex PRIMARY KEY (AnimalID, TestID, "
                "Milking))");
        }
        break;
    case 1007:
        ok = Statement("UPDATE EventType SET CanDelete = FALSE WHERE EventTypeID = 3000012");
        break;
    case 1100:
        ok = CreateTableIfMissing(
                 "CustomImport",
                 "CREATE TABLE CustomImport (CustomImportID INTEGER NOT NULL, Name VARCHAR(255), "
                 "FileNamePattern VARCHAR(255), NumSkipLines INTEGER NOT NULL, NumPasses INTEGER NOT "
                 "NULL, DateFormat INTEGER NOT NULL, CONSTRAINT MyPrimaryIndex PRIMARY KEY "
                 "(CustomImportID))") &&
             CreateTableIfMissing(
                 "CustomImportField",
                 "CREATE TABLE CustomImportField (CustomImportID INTEGER NOT NULL CONSTRAINT Ref "
                 "REFERENCES CustomImport, FieldType INTEGER NOT NULL, BeginColumn INTEGER NOT NULL, "
                 "EndColumn INTEGER NOT NULL, Flags INTEGER NOT NULL, CONSTRAINT MyPrimaryIndex "
                 "PRIMARY KEY (CustomImportID, FieldType))") &&
             AddLongColumn("ReportDataDescription", "SummaryFlags", 0) &&
             AddLongColumn("Report", "QueryID", -1);
        // The renames are run only after the required changes have succeeded, and they can't turn
        // the result into a failure.
        if (ok)
            Ignorable(
                {"UPDATE QueryField SET FieldName = 'DIM at Last Conception' WHERE FieldName = 'Days Open'",
                 "UPDATE ReportDataDescription SET AnimalPropertyName = 'DIM at Last Conception' WHERE "
                 "AnimalPropertyName = 'Days Open'",
                 "UPDATE [Group] SET GroupName = 'Technicians' WHERE GroupTypeID = 3 AND ParentGroupID = "
                 "-1"});
        break;
    case 1201:
        // Report2 is created here because later steps depend on it: 2.202 adds ChartID to it, and
        // 1.401 renames properties in ReportItemDescription.
        ok = AddLongColumn("Settings", "VoluntaryWaitingPeriod", 45) &&
             CreateTableIfMissing(
                 "Report2",
                 "CREATE TABLE Report2 (ReportID INTEGER NOT NULL, ReportDescription VARCHAR(100), "
                 "ReportOrganization INTEGER NOT NULL, ReportStyle INTEGER NOT NULL, ReportDateRange "
                 "INTEGER NOT NULL, ScatterGraphDateType INTEGER NOT NULL, GroupBy INTEGER NOT NULL, "
                 "QueryID INTEGER, XAxisPropertyName VARCHAR(50), YAxisPropertyName VARCHAR(50), "
                 "BeginDate DATETIME NOT NULL, EndDate DATETIME NOT NULL, AutoRefresh BIT NOT NULL, "
                 "CONSTRAINT MyPrimaryIndex PRIMARY KEY (ReportID))") &&
             CreateTableIfMissing(
                 "ReportItemDescription",
                 "CREATE TABLE ReportItemDescription (ReportID INTEGER NOT NULL CONSTRAINT "
                 "RefReportItemReport2 "
                 "REFERENCES Report2, SequenceNumber INTEGER NOT NULL, QueryID INTEGER NOT NULL, ItemType "
                 "INTEGER NOT "
                 "NULL, EventTypeID INTEGER NOT NULL, PropertyName VARCHAR(50), Formula VARCHAR(255), Label "
                 "VARCHAR(30), CONSTRAINT MyPrimaryIndex PRIMARY KEY (ReportID, SequenceNumber))") &&
             Statement("DELETE FROM GroupMembership WHERE ObjectID >= 4000001 AND ObjectID <= 5000000",
                       "Unable to remove old reports from groups");
        break;
    case 1210:
        // The two relations this step declares are not kept: the new herd file has its own keys.
        ok = CreateTableIfMissing(
                 "BillingProfile",
                 "CREATE TABLE BillingProfile (BillingProfileID INTEGER NOT NULL, ProfileName "
                 "VARCHAR(25), WeightGainCharge CURRENCY, ChargeForEventCosts BIT, CONSTRAINT "
                 "MyPrimaryIndex PRIMARY KEY (BillingProfileID))") &&
             CreateTableIfMissing(
                 "PeriodicCharge",
                 "CREATE TABLE PeriodicCharge (BillingProfileID INTEGER NOT NULL CONSTRAINT PCBPRef "
                 "REFERENCES BillingProfile, SeqNbr INTEGER NOT NULL, Description VARCHAR(25), Period "
                 "INTEGER, Charge CURRENCY, FromAge INTEGER, ToAge INTEGER, CONSTRAINT MyPrimaryIndex "
                 "PRIMARY KEY (BillingProfileID, SeqNbr))") &&
             CreateTableIfMissing(
                 "Growth",
                 "CREATE TABLE Growth (AnimalID INTEGER NOT NULL CONSTRAINT GARef REFERENCES Animal, "
                 "[Date] DATETIME NOT NULL, Weight INTEGER, Height INTEGER, BCS DOUBLE, Notes "
                 "VARCHAR(100), ToAge INTEGER, CONSTRAINT MyPrimaryIndex PRIMARY KEY (AnimalID, "
                 "[Date]))") &&
             CreateTableIfMissing(
                 "Customer",
                 "CREATE TABLE Customer (CustomerID INTEGER NOT NULL, AcctNumber VARCHAR(50), "
                 "CustomerName VARCHAR(100), Address1 VARCHAR(100), Address2 VARCHAR(100), City "
                 "VARCHAR(30), State VARCHAR(2), Zip VARCHAR(10), Phone VARCHAR(20), FAX VARCHAR(20), "
                 "EMail VARCHAR(50), CONSTRAINT MyPrimaryIndex PRIMARY KEY (CustomerID))") &&
             CreateTableIfMissing(
                 "Invoice",
                 "CREATE TABLE Invoice (InvoiceID INTEGER NOT NULL, InvoiceDate DATETIME NOT NULL, "
                 "CustomerID INTEGER NOT NULL CONSTRAINT ICRef REFERENCES Customer, Total CURRENCY, "
                 "CONSTRAINT MyPrimaryIndex PRIMARY KEY (InvoiceID))") &&
             AddLongColumn("Animal", "BillingProfileID", -1) && AddLongColumn("Animal", "CustomerID", -1);
        break;
    case 1211:
        // BirthHeight stays NULL in existing rows. EventCost is filled with the text '0', the form
        // in which the working copy holds amounts.
        ok = AddLongColumn("Animal", "BirthHeight", std::nullopt) && AddCurrencyColumn("EventType", 0) &&
             AddLongColumn("EventType", "AutoMoveToGroup", -1) && AddCurrencyColumn("Event", 0);
        break;
    case 1401: {
        // The name is held in FieldName in one table and in PropertyName in the other, hence the
        // choice in the statement. The two tables and six pairs make 12 updates; after a failure
        // the loops run on without issuing any more.
        for (const char* table : {"QueryField", "ReportItemDescription"})
            for (const auto& pair : kPropertyRenames)
                if (ok)
                    ok = Statement(
                        std::string("UPDATE ") + table + " SET " +
                            (std::string(table) == "QueryField" ? "FieldName" : "PropertyName") + " = " +
                            Literal(pair[1]) + " WHERE " +
                            (std::string(table) == "QueryField" ? "FieldName" : "PropertyName") + " = " +
                            Literal(pair[0]),
                        "Unable to update property names in QueryField and/or ReportItemDescription table");
        ok = ok && AddLongColumn("Event", "ParentEventID", -1);
        break;
    }
    case 2000: {
        const char* fields = "Unable to update fields in Query and/or QueryField table";
        // The two UPDATE statements are not covered by the fill of AddBoolColumn: a column that
        // was already there keeps its values in that call, and is set to FALSE only by them.
        ok = AddTextColumn("HerdInfo", "AbbreviatedHerdName", 8) &&
             AddTextColumn("Query", "AbbreviatedQueryName", 24) &&
             AddTextColumn("EventType", "AbbreviatedEventName", 5) &&
             AddTextColumn("EventTypeArg", "AbbreviatedArgPrompt", 5) &&
             AddBoolColumn("QueryField", "IncludeInHotSynch", false) &&
             AddBoolColumn("Query", "IncludeInHotSynch", false) &&
             Statement("UPDATE Query SET IncludeInHotSynch = FALSE", fields) &&
             Statement("UPDATE QueryField SET IncludeInHotSynch = FALSE", fields);
        // Names are compared as they are stored, and an event type that isn't in the list gets no
        // abbreviation. After a failure, ok keeps the remaining statements of the step from
        // running.
        for (const auto& pair : kEventAbbreviations)
            ok = ok && Statement("UPDATE EventType SET AbbreviatedEventName = " + Literal(pair[1]) +
                                     " WHERE EventName = " + Literal(pair[0]),
                                 fields);
        for (const auto& pair : kArgumentAbbreviations)
            ok = ok && Statement("UPDATE EventTypeArg SET AbbreviatedArgPrompt = " + Literal(pair[1]) +
                                     " WHERE ArgPrompt = " + Literal(pair[0]),
                                 fields);
        // Only a file that came in as version 1.300 gets 3. That number is not a step of its own,
        // so it can only come from the file, which is why m_stored is tested and not the target.
        const int purpose = m_stored == OldVersion{1, 300} ? 3 : 1;
        // The column is created with -1, and the UPDATE right after it replaces that in every row
        // with the purpose chosen above.
        ok = ok && AddLongColumn("Animal", "PurposeCode", -1) &&
             Statement("UPDATE Animal SET PurposeCode = " + std::to_string(purpose),
                       "Unable to update Animal table in database") &&
             CreateTableIfMissing(
                 "ErrorLog",
                 "CREATE TABLE ErrorLog (EntryID INTEGER NOT NULL, Source VARCHAR(50), Severity "
                 "INTEGER NOT NULL, EntryDate DATE, Message VARCHAR(255), CONSTRAINT MyPrimaryIndex "
                 "PRIMARY KEY (EntryID))") &&
             Statement("UPDATE [Group] SET GroupName = " + Literal(LocalizeGroupName("Not in Herd")) +
                           " WHERE GroupName = " + Literal(LocalizeGroupName("Culled Animals")),
                       "Unable to update group information in herd database") &&
             AddGroup(LocalizeGroupName("Billing Profiles"), 7, false) != -1;
        // These two renames concern QueryField only and come last, so that a failure in them
        // leaves everything before them in place.
        if (ok)
            Ignorable(
                {"UPDATE QueryField SET FieldName = 'Date Left Herd' WHERE FieldName = 'Date Culled'",
                 "UPDATE QueryField SET FieldName = 'Reason Left Herd' WHERE FieldName = 'Reason Culled'"});
        break;
    }
    case 2200:
        ok = AddLongColumn("Query", "AdditionalData", 0) &&
             AddLongColumn("Query", "AdditionalDataMonths", 12) && AddLongColumn("Query", "SummaryData", 0);
        // Brings the three columns to their initial values even where they existed before and
        // AddLongColumn left them alone.
        if (ok)
            Ignorable({"UPDATE Query SET AdditionalData = 0, AdditionalDataMonths = 12, SummaryData = 0"});
        break;
    case 2201:
        // The other sire and dam are texts: "none" is an empty text, not "-1".
        ok = AddLongColumn("Semen", "SireID", -1) && AddLongColumn("Semen", "DamID", -1) &&
             AddTextColumn("Semen", "OtherSireID", 50) && AddTextColumn("Semen", "OtherDamID", 50) &&
             Statement("UPDATE Semen SET SireID = -1, DamID = -1, OtherSireID = '', OtherDamID = ''");
        break;
    case 2202:
        // The group is added first, so a failure in any of the tables below has to undo it as
        // well, which the rollback does.
        ok =
            AddGroup(LocalizeGroupName("Standard Charts"), 9, false) != -1 &&
            AddLongColumn("Report2", "ChartID", -1) &&
            CreateTableIfMissing(
                "StandardChart",
                "CREATE TABLE StandardChart (ChartID INTEGER NOT NULL, ChartName VARCHAR(100) NOT NULL, "
                "XAxisProperty "
                "VARCHAR(50), XAxisLabel VARCHAR(50), XAxisMinValue DOUBLE, XAxisMaxValue DOUBLE, "
                "YAxisProperty "
                "VARCHAR(50), YAxisLabel VARCHAR(50), YAxisMinValue DOUBLE, YAxisMaxValue DOUBLE, QueryID "
                "INTEGER NOT "
                "NULL, AutoRefresh BIT NOT NULL, CONSTRAINT StandardChartIndex PRIMARY KEY (ChartID))") &&
            CreateTableIfMissing(
                "StandardChartLine",
                "CREATE TABLE StandardChartLine (ChartID INTEGER NOT NULL CONSTRAINT StdChartLineRefStdChart "
                "REFERENCES StandardChart, LineIndex INTEGER NOT NULL, LineLabel VARCHAR(50), LineColor "
                "INTEGER, "
                "CONSTRAINT StandardChartLineIndex PRIMARY KEY (ChartID, LineIndex))") &&
            CreateTableIfMissing("StandardChartData", "CREATE TABLE StandardChartData (ChartID INTEGER NOT "
                                                      "NULL, LineIndex INTEGER NOT NULL, SeqNbr INTEGER "
                                                      "NOT NULL, XValue DOUBLE, YValue DOUBLE, CONSTRAINT "
                                                      "StandardChartDataIndex PRIMARY KEY (ChartID, "
                                                      "LineIndex, SeqNbr), CONSTRAINT StandardChartDataFK "
                                                      "FOREIGN KEY (ChartID, LineIndex) REFERENCES "
                                                      "StandardChartLine)");
        break;
    case 2203:
        // The fill covers a new column and the UPDATE one that was already there, so afterwards no
        // semen row is inactive in either case.
        ok = AddBoolColumn("Semen", "Inactive", false) && Statement("UPDATE Semen SET Inactive = FALSE");
        break;
    case 2204:
        ok = AddTextColumn("Misc", "BackupSecurityCode", 50);
        break;
    case 3200:
        // "[Group]" is passed in Jet brackets; the helpers take them off, and _JetColumns gets the
        // plain name Group.
        ok = AddTextColumn("[Group]", "PremiseID", 50) && AddTextColumn("Animal", "USAIN", 50) &&
             AddTextColumn("HerdInfo", "ReportingSystemSubscriptionNumber", 50);
        break;
    case 3201:
        ok = CreateTableIfMissing(
                 "ProtocolType",
                 "CREATE TABLE ProtocolType (ProtocolTypeID INTEGER NOT NULL, Description "
                 "VARCHAR(100) NOT NULL, CONSTRAINT ProtocotTypeIndex PRIMARY KEY (ProtocolTypeID))") &&
             CreateTableIfMissing(
                 "ProtocolTypeEventType",
                 "CREATE TABLE ProtocolTypeEventType (ProtocolTypeID INTEGER NOT NULL, EventTypeID "
                 "INTEGER NOT NULL, AtDay INTEGER NOT NULL, CONSTRAINT ProtocolTypeIDFK FOREIGN KEY "
                 "(ProtocolTypeID) REFERENCES ProtocolType, CONSTRAINT EventTypeIDFK FOREIGN KEY "
                 "(EventTypeID) REFERENCES EventType)") &&
             CreateTableIfMissing(
                 "Protocol",
                 "CREATE TABLE Protocol (ProtocolID INTEGER NOT NULL, ProtocolTypeID INTEGER NOT NULL, "
                 "AnimalID INTEGER NOT NULL, StartDate DATE, EndDate DATE, Notes VARCHAR(100), "
                 "CONSTRAINT ProtocolIDIndex PRIMARY KEY (ProtocolID), CONSTRAINT ProtocolTypeIDFKey "
                 "FOREIGN KEY (ProtocolTypeID) REFERENCES ProtocolType)") &&
             AddLongColumn("Event", "ProtocolID", -1) &&
             AddGroup(LocalizeGroupName("Protocols"), 10, false) != -1;
        break;
    case 3205:
        // All event types start with -1, and then the five listed ones get 3000006. Step 3.206
        // needs this column for the embryo transfer event, so it has to come later.
        ok = AddLongColumn("EventType", "CutoffEventTypeID", -1);
        for (int type : {3000001, 3000002, 3000004, 3000005, 3000007})
            ok = ok && Statement("UPDATE EventType SET CutoffEventTypeID = 3000006 WHERE EventTypeID = " +
                                 std::to_string(type));
        break;
    case 3206:
        ok = AddEmbryoTransferEventType();
        break;
    case 3211:
        ok = AddTextColumn("Query", "RFIDNote", 8);
        break;
    case 3212:
        ok = AddLongColumn("Query", "DefaultEventTypeID", -1);
        break;
    case 4001:
        // The columns go into the Parlor table of step 1.6. The four number columns are filled
        // with 0, while SCCIndication stays NULL.
        ok = AddDoubleColumn(0) && AddLongColumn("Parlor", "TemperatureFlag", 0) &&
             AddLongColumn("Parlor", "PeakFlowRate", 0) && AddTextColumn("Parlor", "SCCIndication", 16) &&
             AddLongColumn("Parlor", "Conductivity", 0);
        break;
    // Values are multiplied in place: the 12 that step 2.200 fills in becomes 360, and NULL stays
    // NULL. Unlike adding a column, this has no test for having been done, so a second run would
    // multiply again.
    case 4002:
        // The step's stored query ParlorQuery serves only the old program.
        ok = Statement("UPDATE Query SET AdditionalDataMonths = AdditionalDataMonths * 30");
        break;
    case 4003:
        ok = AddLongColumn("QueryField", "SortCode", 0);
        break;
    case 4100:
        // The UPDATE also resets the numbers of a column that was there before, which
        // AddLongColumn alone would keep.
        ok = AddLongColumn("[Group]", "GroupNumber", -1) && Statement("UPDATE [Group] SET GroupNumber = -1");
        break;
    default:
        break; // a version row only
    }
    // In SQLite a rollback also undoes CREATE TABLE and ALTER TABLE, so new tables, new columns
    // and their rows in _JetColumns disappear together. The result of the ROLLBACK itself is not
    // used, as the step has failed anyway.
    if (!ok) {
        if (transaction)
            Exec("ROLLBACK", error);
        return false;
    }
    // A COMMIT that fails can leave the transaction open, and a BEGIN inside it would be refused,
    // so it is closed with ROLLBACK.
    if (transaction && !Exec("COMMIT", error)) {
        ReportDaoException("Unable to update herd database schema", error);
        Exec("ROLLBACK", error);
        return false;
    }
    // The row is written only after the changes are committed, so Version never names a step whose
    // changes were rolled back. Steps without a case do nothing but this.
    return WriteVersionRow(target);
}
