/*
 * Imports files one after another, each in its own transaction: ImportFile picks a reader, and
 * ApplyRecord takes a record with an identity through finding or creating its animal, then writing
 * its row, group, events, lactation summary and test day. The key index and the prepared
 * statements live for one file. The record count, the imported animals and the last test carry
 * over to the next file, and are wound back by hand when a file fails. PostProcess runs last, over
 * the animals of all files, because its reminders need the breedings to be stored.
 */
#include "import/ImportData.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "database/VTRecordSet.h"
#include "database/VTTransactionGuard.h"
#include "events/EventRecorder.h"
#include "import/310File.h"
#include "import/AICSessionFile.h"
#include "import/AgriTechReceiveFile.h"
#include "import/CanadaDHIFile.h"
#include "import/CustomImportFile.h"
#include "import/GreenoakFile.h"
#include "import/ImportFormats.h"
#include "import/MilkWeightReportFiles.h"
#include "import/PADHIAFile.h"
#include "import/RaleighDNLFile.h"
#include "import/StdTransferFile.h"
#include "import/VantoraTransferFile.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>
#include <unordered_map>

namespace {

using platform::DateTime;

// The most milk a cow gives in a day, in kilograms.
constexpr double kMostMilkADay = 150.0;

// A cull date of 1 January 1900 is how the files say "none".
bool IsCullDate(const CImportValue<DateTime>& d) {
    return d.present && d.value.IsValid() && !(d.value == DateTime(1900, 1, 1));
}

// to_chars gives the shortest digits that read back as the same double and ignores the locale, so
// the SQL text gets a decimal point whatever the user's settings: 25.3 stays 25.3. The buffer is
// larger than the longest such text.
std::string SqlNumber(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string SqlDate(const DateTime& d) {
    return QuoteForSQL(d.ToDBString());
}

// The statement must name its column Value. Answers none when there is no row and also when the
// value is NULL: MAX over an empty table gives one row holding NULL, and it is this second test
// that gives the next-id queries their starting number.
int ReadInt(CVTDatabase* db, const std::string& sql, int none, const VTSqlValues& values = {}) {
    CVTRecordSet rs(db);
    rs.Open(sql, values);
    const int value = rs.IsEOF() || rs.IsColumnNull("Value") ? none : rs.GetLongValue("Value");
    rs.Close();
    return value;
}

// The last characters of a text, counted in characters rather than bytes.
std::string LastCharacters(const std::string& text, size_t count) {
    std::vector<size_t> starts;
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so a byte of another form starts
    // one. For "café" and a count of 2 the starts are 0, 1, 2 and 3, and the text from byte 2 on
    // is "fé".
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    return starts.size() <= count ? text : text.substr(starts[starts.size() - count]);
}

std::string FirstCharacters(const std::string& text, size_t count) {
    size_t seen = 0;
    // seen goes up only on a byte that starts a character, so the cut falls between two
    // characters. For "café" and a count of 3 the loop reaches the fourth start with seen at 3 and
    // returns "caf"; with a count of 4 no cut is found and the whole text comes back.
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count)
            return text.substr(0, i);
    return text;
}

} // namespace

// The identifying columns of every animal, read once per file and kept up to date as the file
// changes them, so that finding a record's animal costs no table scan. Texts compare as the
// file's NOCASE collation does.
class CImportAnimalKeys {
public:
    // The has flags keep a number that is NULL apart from a stored 0. The texts need no such flag,
    // since an empty text is treated as no key.
    struct Row {
        int id = 0;
        std::string barnName;
        std::string usain;
        std::string registration;
        int computerNumber = 0;
        bool hasComputerNumber = false;
        int parlorNumber = 0;
        bool hasParlorNumber = false;
        bool left = false; // has an exit date
        std::string exitDate;
    };

    explicit CImportAnimalKeys(CVTDatabase* db) : m_db(db) {
        Read("SELECT AnimalID, BarnName, USAIN, RegistrationNumber, ComputerNumber, ParlorNumber, ExitDate "
             "FROM "
             "Animal");
    }
    // The keys of an animal the file has just made, as its row holds them.
    void Add(const Row& row) {
        // Taking out an earlier entry first keeps the AnimalID once under each key; the multimaps
        // would accept a second pair without complaint, and look-ups would then report the animal
        // twice.
        Forget(row.id);
        Remember(row);
    }
    // Reads the animal's row again (after the file changed it).
    void Refresh(int animalID) {
        // The old keys must go before the row is read again, because Forget finds them through the
        // remembered row. If the query returns nothing, the animal stays forgotten.
        Forget(animalID);
        Read("SELECT AnimalID, BarnName, USAIN, RegistrationNumber, ComputerNumber, ParlorNumber, ExitDate "
             "FROM Animal WHERE AnimalID = ?",
             {animalID});
    }
    // The pointer holds until this same animal is added or refreshed again. Changes to other
    // animals do not disturb it, since an unordered_map leaves its elements where they are when it
    // grows.
    const Row* Find(int animalID) const {
        const auto it = m_rows.find(animalID);
        return it == m_rows.end() ? nullptr : &it->second;
    }
    std::vector<const Row*> ByRFID(const std::string& rfid) const {
        return Sorted(m_byRFID, NoCaseKey(rfid), false);
    }
    std::vector<const Row*> ByBarnName(const std::string& name) const {
        return Sorted(m_byName, NoCaseKey(name), false);
    }
    std::vector<const Row*> ByComputerNumber(int number) const { return Sorted(m_byComputer, number, false); }
    // Animals in the herd only.
    std::vector<const Row*> ByParlorNumber(int number) const { return Sorted(m_byParlor, number, true); }
    // The lowest AnimalID of the animals with the key, -1 when none: how a pedigree names its dam
    // or sire.
    int FirstByComputerNumber(int number) const { return Lowest(m_byComputer, number); }
    int FirstByBarnName(const std::string& name) const { return Lowest(m_byName, NoCaseKey(name)); }
    int FirstByRegistration(const std::string& registration) const {
        return Lowest(m_byRegistration, registration);
    }

private:
    // Texts that the file's NOCASE collation finds equal have one key: their folded form.
    static std::string NoCaseKey(const std::string& text) {
        return platform::FoldCase(platform::DecodeStoredText(text));
    }

    void Read(const std::string& sql, const VTSqlValues& values = {}) {
        CVTRecordSet rs(m_db);
        for (rs.Open(sql, values); !rs.IsEOF(); rs.MoveNext()) {
            Row row;
            row.id = rs.GetLongValue("AnimalID");
            row.barnName = rs.GetTextValue("BarnName");
            row.usain = rs.GetTextValue("USAIN");
            row.registration = rs.GetTextValue("RegistrationNumber");
            row.hasComputerNumber = !rs.IsColumnNull("ComputerNumber");
            row.computerNumber = row.hasComputerNumber ? rs.GetLongValue("ComputerNumber") : 0;
            row.hasParlorNumber = !rs.IsColumnNull("ParlorNumber");
            row.parlorNumber = row.hasParlorNumber ? rs.GetLongValue("ParlorNumber") : 0;
            row.left = !rs.IsColumnNull("ExitDate");
            row.exitDate = rs.GetTextValue("ExitDate");
            Remember(row);
        }
        rs.Close();
    }
    void Remember(const Row& row) {
        m_rows[row.id] = row;
        // Empty texts get no key. Otherwise the animals without an RFID would all match one
        // another, and a search for an empty text would find them.
        if (!row.usain.empty())
            m_byRFID.emplace(NoCaseKey(row.usain), row.id);
        if (!row.barnName.empty())
            m_byName.emplace(NoCaseKey(row.barnName), row.id);
        if (!row.registration.empty())
            m_byRegistration.emplace(row.registration, row.id);
        if (row.hasComputerNumber)
            m_byComputer.emplace(row.computerNumber, row.id);
        if (row.hasParlorNumber)
            m_byParlor.emplace(row.parlorNumber, row.id);
    }
    // Several animals can share a key, so the pair is picked by AnimalID and the others stay. The
    // return right after the erase is needed: the iterator is no longer valid and must not be
    // advanced.
    template <class Map, class Key> static void Erase(Map& map, const Key& key, int id) {
        for (auto [it, end] = map.equal_range(key); it != end; ++it)
            if (it->second == id) {
                map.erase(it);
                return;
            }
    }
    void Forget(int animalID) {
        const auto it = m_rows.find(animalID);
        if (it == m_rows.end())
            return;
        // The remembered row, not the new values, says which keys to take out. It is a reference
        // into m_rows, so the row itself is erased last. A key that Remember left out, such as an
        // empty text or a missing number held as 0, finds no pair of this animal and changes
        // nothing.
        const Row& row = it->second;
        Erase(m_byRFID, NoCaseKey(row.usain), animalID);
        Erase(m_byName, NoCaseKey(row.barnName), animalID);
        Erase(m_byRegistration, row.registration, animalID);
        Erase(m_byComputer, row.computerNumber, animalID);
        Erase(m_byParlor, row.parlorNumber, animalID);
        m_rows.erase(it);
    }
    // The matches in the herd first, then by exit date, then by AnimalID.
    template <class Map, class Key>
    std::vector<const Row*> Sorted(const Map& map, const Key& key, bool inHerdOnly) const {
        std::vector<const Row*> rows;
        for (auto [it, end] = map.equal_range(key); it != end; ++it) {
            const Row* row = Find(it->second);
            if (row && !(inHerdOnly && row->left))
                rows.push_back(row);
        }
        // Where several animals share a key, callers fall back on the first one, so this order
        // picks the animal. False sorts before true, which puts an animal in the herd ahead of one
        // that left, even if its AnimalID is higher. The AnimalID as the last term makes the
        // result independent of the hash order.
        std::sort(rows.begin(), rows.end(), [](const Row* a, const Row* b) {
            return std::tie(a->left, a->exitDate, a->id) < std::tie(b->left, b->exitDate, b->id);
        });
        return rows;
    }

    // Looks at all matches because a multimap gives equal keys in no promised order. Animals that
    // left the herd count too, since a dam or sire may be long gone.
    template <class Map, class Key> static int Lowest(const Map& map, const Key& key) {
        int lowest = -1;
        for (auto [it, end] = map.equal_range(key); it != end; ++it)
            if (lowest == -1 || it->second < lowest)
                lowest = it->second;
        return lowest;
    }

    CVTDatabase* m_db;
    // Holds the rows themselves; the maps below carry only AnimalIDs and are resolved through this
    // one.
    std::unordered_map<int, Row> m_rows;
    std::unordered_multimap<std::string, int> m_byRFID;         // by NoCaseKey
    std::unordered_multimap<std::string, int> m_byName;         // by NoCaseKey
    std::unordered_multimap<std::string, int> m_byRegistration; // compared as stored
    std::unordered_multimap<int, int> m_byComputer;
    std::unordered_multimap<int, int> m_byParlor;
};

namespace {

// The keys UpdateAnimal writes for a new animal, as its row then holds them (an empty text is
// stored as NULL, which reads as "").
CImportAnimalKeys::Row NewAnimalKeys(int animalID, const CImportRecord& record) {
    // Must mirror what UpdateAnimal stores, down to the same NormalizeName, or later records would
    // miss the animal. left stays false, which is right because ApplyRecord comes here only for
    // KeysAfter::AsWritten, the answer for a new animal without a cull date that was not placed in
    // the Not in Herd group.
    CImportAnimalKeys::Row row;
    row.id = animalID;
    if (record.BarnName.present)
        row.barnName = CImportData::NormalizeName(record.BarnName.value);
    if (record.RFID.present)
        row.usain = record.RFID.value;
    if (record.RegistrationNumber.present)
        row.registration = record.RegistrationNumber.value;
    row.hasComputerNumber = record.ComputerNumber.present;
    row.computerNumber = record.ComputerNumber.present ? record.ComputerNumber.value : 0;
    row.hasParlorNumber = record.ParlorNumber.present;
    row.parlorNumber = record.ParlorNumber.present ? record.ParlorNumber.value : 0;
    return row;
}

} // namespace

// Group memberships are found by the animal (placing a new animal, moving one, a calving's move to
// its group), and the herd file has no index for that: each look-up would read every membership
// of the herd. The file's transaction gets one, dropped again before it commits, so the stored
// file never holds it; a failed file's rollback removes it with everything else.
class CFileMembershipIndex {
public:
    // Needs the file's transaction to be open already. If something of that name exists in the
    // herd file it is left alone: m_created stays false and Drop then does nothing.
    explicit CFileMembershipIndex(CVTDatabase* db) : m_db(db) {
        if (ReadInt(db, "SELECT COUNT(*) AS Value FROM sqlite_master WHERE name = 'Inx_ImportMembership'", 0))
            return;
        db->ExecuteSQL("CREATE INDEX Inx_ImportMembership ON GroupMembership (ObjectID)");
        m_created = true;
    }
    // Has to be called before the commit. Clearing m_created makes a second call harmless.
    void Drop() {
        if (m_created)
            m_db->ExecuteSQL("DROP INDEX Inx_ImportMembership");
        m_created = false;
    }

private:
    CVTDatabase* m_db;
    bool m_created = false;
};

// The recorder is handed a reference to the answers object, so that object has to exist first and
// stay alive as long as the recorder does. MetricUnits starts from the herd's own setting and is
// used for records that do not state their unit.
CImportData::CImportData(CHerdDocument& document)
    : MetricUnits(document.GetHerdSettings().UseMetricMeasurements), m_document(document),
      m_answers(std::make_unique<CDecidedEventAnswers>()),
      m_recorder(std::make_unique<CEventRecorder>(document, *m_answers)) {
    // The file says the events happened: the checks that would ask whether to record one anyway
    // record it.
    m_answers->recordAnyway = platform::IDYES;
}

// Defined in this file because unique_ptr needs the complete type to destroy what it holds, and
// CImportAnimalKeys is complete only here.
CImportData::~CImportData() = default;

// position is the file's place among the chosen files, 1 to 3, or 0 for later ones. Only code 14
// uses it, as the kind of file; code 13 is kind 0 wherever it stands. Codes 8 and 12 take
// m_readerTestDate, so the user must have been asked for it before this call. A null answer makes
// ImportFile refuse the format.
std::unique_ptr<CImportFile> CImportData::CreateReader(int code, int position) {
    switch (code) {
    case 1:
        return std::make_unique<C310File>();
    case 4:
        return std::make_unique<CStdTransferFile>();
    case 5:
        return std::make_unique<CAgriTechReceiveFile>();
    case 6:
        return std::make_unique<CRaleighDNLFile>();
    case 9:
    case 10:
        return std::make_unique<CPADHIAFile>();
    case 13:
    case 14: {
        auto reader = std::make_unique<CCanadaDHIFile>();
        reader->SetFileKind(code == 13 ? 0 : position);
        return reader;
    }
    case 8:
        return std::make_unique<CBoumatic18101File>(m_readerTestDate);
    case 11:
        return std::make_unique<CGermainiaFile>();
    case 12:
        return std::make_unique<CDairyPlanFile>(m_readerTestDate);
    case 15:
        return std::make_unique<CAICSessionFile>(&m_document);
    case 18:
        return std::make_unique<CGallenbergerPRTFile>();
    case 19:
        return std::make_unique<CVantoraTransferFile>(&m_document);
    case 20:
    case 21:
        return std::make_unique<CGreenoakFile>(&m_document, code);
    default:
        return nullptr;
    }
}

// A false answer from the user interface becomes a UserCancelled exception, which ImportFile
// catches and answers by undoing the file. Use it only below ImportFile's try block; steps outside
// it call OnImportMessage directly, because nobody there catches the exception.
void CImportData::Message(int severity, const std::string& text) {
    if (!OnImportMessage(severity, text))
        throw UserCancelled{};
}

// Called before each record is applied, so a stop takes effect between two records. It throws as
// Message does.
void CImportData::Progress(int percent) {
    if (!OnImportProgress(percent, m_recordCount))
        throw UserCancelled{};
}

// Hands the answer back to the reader instead of throwing, so no exception has to pass through a
// reader in the middle of a line.
bool CImportData::ReaderMessage(int severity, const std::string& text) {
    // A stop asked for here reaches the run at its next progress report.
    return OnImportMessage(severity, text);
}

// Lets a failing step end with a single return. The text is kept for the caller as well as shown,
// and the user's answer to the message is ignored, since the run is stopping anyway.
bool CImportData::Fail(const std::string& text) {
    m_errorText = text;
    OnImportMessage(CImportFile::kError, m_errorText);
    return false;
}

// The lists and the count cover the whole run, so they are emptied here and not per file. A file
// that fails ends the run, but the files before it are already committed and stay in the herd.
// PostProcess is then not reached, so their animals get no calving or dry-off reminders from this
// run.
bool CImportData::ImportFiles(const std::vector<std::string>& files, int code) {
    m_importedAnimals.clear();
    m_imported.clear();
    m_recordCount = 0;
    m_keptNames.clear();
    for (size_t i = 0; i < files.size(); ++i) {
        if (!OnImportMessage(CImportFile::kInformation,
                             FormatTranslated("Importing file %d of %d", static_cast<int>(i + 1),
                                              static_cast<int>(files.size()))))
            return false;
        if (!ImportFile(files[i], code, i < 3 ? static_cast<int>(i + 1) : 0))
            return false;
    }
    if (!PostProcess())
        return false;
    // The count is the run's last word; a stop asked for now has nothing left to stop.
    OnImportMessage(CImportFile::kInformation,
                    FormatTranslated("%d record(s) were imported.", m_recordCount));
    return true;
}

bool CImportData::ImportFile(const std::string& path, int code, int position) {
    // Code 1005, for example, names the definition with CustomImportID 5.
    const bool custom = code >= CCustomImportFile::kFirstCustomCode;
    bool needsTestDate = false;
    if (custom) {
        // Loaded first only to see whether it has fields and whether it needs a test date. The
        // reader itself is built further down, because its constructor takes the date the user may
        // still have to give.
        CCustomImportFile definition(&m_document, GetToday());
        if (!definition.LoadDefinition(m_document.GetDatabase(), code - CCustomImportFile::kFirstCustomCode))
            return Fail(Translate("Unable to load the custom import definitions."));
        if (definition.GetFieldCount() == 0)
            return Fail(Translate("Please configure this custom import before using it."));
        needsTestDate = definition.NeedsTestDate();
    }
    // The choice is switched off for a format that does not offer it, so that a setting left from
    // elsewhere does not keep its events out.
    if (!ImportFormatOffersProdDataOnly(code))
        ProdDataOnly = false;
    // For format 14 the place in the list has a meaning, so a place may be left empty; it counts
    // as done and the next file keeps its position.
    if (code == 14 && path.empty())
        return true;
    std::unique_ptr<CImportFile> reader;
    std::string formatName; // as the format list shows it
    if (custom) {
        // The test date of the file's milk weights, asked once before anything is written.
        DateTime testDate = GetToday();
        int milking = -1;
        if (needsTestDate && !QueryImportParameter(true, false, testDate, milking))
            return Fail(Translate("User cancelled operation."));
        auto customReader = std::make_unique<CCustomImportFile>(&m_document, testDate);
        if (!customReader->LoadDefinition(m_document.GetDatabase(),
                                          code - CCustomImportFile::kFirstCustomCode))
            return Fail(Translate("Unable to load the custom import definitions."));
        formatName = customReader->GetName();
        reader = std::move(customReader);
    } else {
        if (code == 8 || code == 12) {
            // These reports carry no date: the user gives it before anything is read.
            DateTime testDate;
            int milking = -1;
            if (!QueryImportParameter(true, false, testDate, milking))
                return Fail(Translate("User cancelled operation."));
            m_readerTestDate = testDate;
        }
        reader = CreateReader(code, position);
        if (const ImportFormat* format = FindImportFormat(code))
            formatName = Translate(format->name);
    }
    if (!reader)
        return Fail(Translate("This file format is not available."));
    // Greenoak weights are kilograms whatever the herd uses. InKilograms falls back on this flag
    // for records that do not state a unit.
    if (code == 20 || code == 21)
        MetricUnits = true;

    CVTDatabase* db = m_document.GetDatabase();
    // Collects what the file makes or touches in memory, where no rollback reaches. m_file points
    // to this local variable, so ForgetFile has to clear the pointer before the function returns.
    FileState state;
    m_file = &state;
    const int countBefore = m_recordCount;
    const size_t importedBefore = m_importedAnimals.size();
    const int lastTestID = m_lastTestID;
    const DateTime lastTestDate = m_lastTestDate;
    // Brings back the values in memory that the database rollback does not cover. Only animals
    // that this file was the first to import sit behind importedBefore, so those of earlier files
    // stay listed. The last test must go back too: if this file created it, its TestID no longer
    // exists after the rollback, and a later record of the same date would be stored under it.
    auto undo = [&] {
        m_recordCount = countBefore;
        for (size_t i = importedBefore; i < m_importedAnimals.size(); ++i)
            m_imported.erase(m_importedAnimals[i]);
        m_importedAnimals.resize(importedBefore);
        m_lastTestID = lastTestID;
        m_lastTestDate = lastTestDate;
        ForgetFile(state, true);
    };
    try {
        if (ProdDataOnly)
            Message(
                CImportFile::kWarning,
                Translate("Only production data and new animals will be imported.  Events will be ignored."));
        // Leaving this block without Commit, by a return or by an exception, undoes all the file
        // wrote. The membership index is made after the guard so that it belongs to the same
        // transaction.
        CVTTransactionGuard guard(*db);
        CFileMembershipIndex membershipIndex(db);
        Message(CImportFile::kInformation, FormatTranslated("Importing %s...", path.c_str()));
        // Built afresh for each file, inside the transaction, so it starts from what earlier files
        // have committed.
        m_keys = std::make_unique<CImportAnimalKeys>(db);
        m_breeds.clear();
        {
            CVTRecordSet rs(db);
            for (rs.Open("SELECT BreedID FROM Breed"); !rs.IsEOF(); rs.MoveNext())
                m_breeds.insert(rs.GetLongValue("BreedID"));
        }
        reader->SetMessageCallback(
            [this](int severity, const std::string& text) { return ReaderMessage(severity, text); });
        reader->SetImportPath(path);
        if (!reader->Open(path)) {
            undo();
            std::string text = FormatTranslated("Unable to open file %s", path.c_str());
            if (!reader->GetOpenReason().empty())
                text += ": " + reader->GetOpenReason();
            return Fail(text);
        }
        if (!reader->CheckFormat(formatName)) {
            // The text is taken before the reader is closed and the state forgotten, so that the
            // message does not depend on either.
            const std::string error = reader->GetErrorText();
            reader->Close();
            undo();
            return Fail(error);
        }
        // From here on AboutRecord can ask the reader to name the record in its warnings.
        m_reader = reader.get();
        while (reader->ReadNextRecord()) {
            Progress(reader->GetPercentDone());
            CImportRecord& record = reader->GetRecord();
            if (record.HasIdentity())
                ApplyRecord(record, state);
        }
        m_reader = nullptr;
        // ReadNextRecord answers false both at the end of the data and on a failure, and the error
        // text tells them apart. Without this test a file that broke off halfway would be
        // committed as if complete.
        if (!reader->GetErrorText().empty()) {
            const std::string error = reader->GetErrorText();
            reader->Close();
            undo();
            return Fail(error);
        }
        reader->Close();
        // The last point at which a stop still undoes this file: the report can throw while the
        // transaction is open, and after the commit there is nothing to take back.
        Progress(0);
        membershipIndex.Drop();
        guard.Commit();
    } catch (UserCancelled&) {
        reader->Close();
        undo();
        return Fail(Translate("User cancelled operation."));
    } catch (CVTDBException& e) {
        reader->Close();
        undo();
        return Fail(FormatTranslated("Error importing file %s", path.c_str()) + ":\n" + e.GetMessage());
    }
    ForgetFile(state, false);
    return true;
}

// Ends a file either way. For an undone file the animals and groups it made leave the document's
// memory first; the loop over touched then finds just those that remain and makes them drop cached
// events and properties, which would otherwise show the state before the import, or values that
// were rolled back.
void CImportData::ForgetFile(FileState& state, bool undone) {
    m_reader = nullptr;
    m_keys.reset();
    // Makes the next file read the highest AnimalID again, since a rollback frees the numbers
    // handed out here.
    m_nextAnimalID = -1;
    m_lactationRows.reset();
    m_file = nullptr;
    CVantoraObjectList& objects = m_document.GetObjectList();
    if (undone) {
        for (int id : state.newAnimals)
            objects.DeleteObject(id);
        // The rows went with the file's transaction; the herd's list of groups forgets them too.
        for (int id : state.newGroups)
            m_document.ForgetGroup(id);
    }
    for (int id : state.touched)
        if (auto* animal = objects.FindByID<CAnimal>(id)) {
            animal->ResetEvents();
            animal->ClearPropertyCache();
        }
    state = FileState();
}

std::string CImportData::AboutRecord(const std::string& text) const {
    return m_reader ? m_reader->RecordMessage(text) : text;
}

void CImportData::DropImpossibleValues(CImportRecord& record) {
    // The most a cow gives: 150 kg of milk a day (a lactation at most a year of such days), 40 % of
    // fat or protein. Each limit is compared in the unit of the file, so the value is named as the
    // file gives it, and a value the program's own windows take is never refused.
    const double dayMilk = InKilograms(record) ? kMostMilkADay : KilogramsToPounds(kMostMilkADay);
    // 366 days also cover a leap year. In kilograms that is 150 * 366 = 54900 for the milk of a
    // lactation, and 40 % of it, 21960, is the limit for its fat and for its protein.
    const double lactationMilk = dayMilk * 366;
    const double percent = 40.0;
    // value refers to the field in the record itself, so clearing present in the loop below takes
    // it away from the steps that follow.
    struct Limit {
        CImportValue<double>& value;
        double largest;
        std::string name;
    };
    const Limit limits[] = {
        {record.MilkWeight, dayMilk, Translate("milk weight")},
        {record.FatPercent, percent, Translate("fat percentage")},
        {record.ProteinPercent, percent, Translate("protein percentage")},
        {record.LactationMilk, lactationMilk, Translate("lactation milk")},
        {record.LactationFat, lactationMilk * percent / 100, Translate("lactation fat")},
        {record.LactationProtein, lactationMilk * percent / 100, Translate("lactation protein")},
    };
    for (const Limit& limit : limits) {
        CImportValue<double>& v = limit.value;
        // A value exactly at its limit is kept. Infinity and NaN fail the isfinite test and are
        // dropped.
        if (!v.present || (std::isfinite(v.value) && v.value >= 0 && v.value <= limit.largest))
            continue;
        // Only this value is left out. The rest of the record, including its other weights, is
        // still imported.
        v.present = false;
        // Two decimals, as the entry windows show weights; a number no file writes in full stays
        // short.
        const std::string shown =
            std::abs(v.value) < 1e15 ? platform::FormatFixed(v.value, 2) : SqlNumber(v.value);
        Message(CImportFile::kWarning,
                AboutRecord(FormatTranslated("The %s %s is more than a cow can give; it was not imported.",
                                             limit.name.c_str(), shown.c_str())));
    }
}

// The order of the steps carries meaning. The animal is found or numbered first, its row is
// written before its events so that they have an animal to belong to, and the key index follows
// the row so that the next record finds the animal under its new keys. The lactation and test day
// come last and use the values that DropImpossibleValues has left. An exception from any step
// undoes the whole file, not just the record.
void CImportData::ApplyRecord(CImportRecord& record, FileState& state) {
    int animalID = FindAnimal(record);
    // Done after the search, so a name made up here is not used to find an animal. An RFID lends
    // its last 20 characters, where tags of one herd are more likely to differ than at the start.
    if (!record.BarnName.present) {
        if (record.RFID.present)
            record.BarnName.Set(LastCharacters(record.RFID.value, 20));
        else if (record.ParlorNumber.present)
            record.BarnName.Set(std::to_string(record.ParlorNumber.value));
    }
    const bool isNew = animalID == -1;
    if (isNew) {
        animalID = CreateAnimal(record);
        // Noted at once, before the object joins the list, so that ForgetFile can remove the
        // animal again if a later step throws. Its row does not exist yet; UpdateAnimal inserts
        // it.
        state.newAnimals.push_back(animalID);
        m_document.GetObjectList().AddObject(std::make_unique<CAnimal>(animalID, &m_document));
    }
    state.touched.insert(animalID);
    // Named by the animal now found, where the reader has no lines to name.
    DropImpossibleValues(record);
    const KeysAfter keys = UpdateAnimal(animalID, isNew, record);

    // insert reports true only the first time, so an animal with many records is listed once, in
    // the order in which the files first name it.
    if (m_imported.insert(animalID).second)
        m_importedAnimals.push_back(animalID);
    if (!ProdDataOnly)
        AddEvents(animalID, isNew, record);
    // For a new animal written from the record alone the keys are known without a query; after
    // another change the row is read again. With KeysAfter::Same nothing was written that the
    // index holds, and both branches are skipped.
    if (keys == KeysAfter::AsWritten)
        m_keys->Add(NewAnimalKeys(animalID, record));
    else if (keys == KeysAfter::Changed)
        m_keys->Refresh(animalID);
    ++m_recordCount;
    WriteLactationSummary(animalID, record);
    WriteTestDay(animalID, record);
}

// Searches by the first key the record has, in the order RFID, parlour number, computer number,
// barn name, and answers -1 when the animal is new. A miss by RFID or computer number falls back
// on the barn name; a miss by parlour number does not. The record is changed too: a missing barn
// name is filled in from the animals found.
int CImportData::FindAnimal(CImportRecord& record) {
    // A name the reader made up ("Unknown") labels a new animal but never finds one.
    const bool byName =
        record.BarnName.present && !record.BarnNameIsPlaceholder && !record.BarnName.value.empty();
    CImportAnimalKeys& keys = *m_keys;
    std::vector<const CImportAnimalKeys::Row*> matches;
    enum class Found { ByRFID, ByParlorNumber, ByComputerNumber, ByBarnName } found;
    bool retryByName = false;
    if (record.RFID.present) {
        matches = keys.ByRFID(record.RFID.value);
        found = Found::ByRFID;
        retryByName = byName;
    } else if (record.ParlorNumber.present) {
        matches = keys.ByParlorNumber(record.ParlorNumber.value);
        found = Found::ByParlorNumber;
    } else if (record.ComputerNumber.present) {
        matches = keys.ByComputerNumber(record.ComputerNumber.value);
        found = Found::ByComputerNumber;
        retryByName = byName;
    } else if (byName) {
        matches = keys.ByBarnName(record.BarnName.value);
        found = Found::ByBarnName;
    } else {
        return -1;
    }
    // Serves an animal whose number is new to the herd file. A cow stored by name only is found
    // here by her name, and UpdateAnimal then adds the RFID, so the next record finds her by it
    // directly.
    if (matches.empty() && retryByName) {
        matches = keys.ByBarnName(record.BarnName.value);
        found = Found::ByBarnName;
    }
    if (matches.empty())
        return -1;
    if (matches.size() == 1) {
        // Keeps ApplyRecord from making up a name out of the RFID or parlour number for an animal
        // that has one already.
        if (!record.BarnName.present)
            record.BarnName.Set(matches[0]->barnName);
        return matches[0]->id;
    }
    // Worded only now that there is something to say.
    std::string warning;
    switch (found) {
    case Found::ByRFID:
        warning =
            FormatTranslated("More than one animal was found for RFID (UIAIN) %s", record.RFID.value.c_str());
        break;
    case Found::ByParlorNumber:
        warning = FormatTranslated("More than one animal was found for parlor number %d",
                                   record.ParlorNumber.value);
        break;
    case Found::ByComputerNumber:
        warning = FormatTranslated("More than one animal was found for computer number %d",
                                   record.ComputerNumber.value);
        break;
    case Found::ByBarnName:
        warning = FormatTranslated("More than one animal was found for barn name %s",
                                   record.BarnName.value.c_str());
        break;
    }
    Message(CImportFile::kWarning, warning);
    // Among several matches the first whose DIM on the last test date is something other than
    // "xxx" is taken. If none qualifies, or the run has no test date yet, the first match in the
    // order set by Sorted is used.
    if (m_lastTestDate.IsValid()) {
        for (const auto* m : matches) {
            auto* animal = m_document.GetObjectList().FindByID<CAnimal>(m->id);
            if (animal && animal->GetPropertyValue("DIM", m_lastTestDate) != "xxx") {
                if (!record.BarnName.present)
                    record.BarnName.Set(m->barnName);
                return m->id;
            }
        }
    }
    if (!record.BarnName.present)
        for (const auto* m : matches)
            if (!m->barnName.empty()) {
                record.BarnName.Set(m->barnName);
                break;
            }
    return matches[0]->id;
}

bool CImportData::BreedExists(int breedID) {
    return breedID != -1 && m_breeds.count(breedID) > 0;
}

// Writes no row. It fills the gaps a new animal may not have (breed, birthday, name) in the record
// itself, so that UpdateAnimal stores them as if the file had given them, and hands out the
// AnimalID.
int CImportData::CreateAnimal(CImportRecord& record) {
    CVTDatabase* db = m_document.GetDatabase();
    // Tries the file's breed, then the herd's default, then one the herd has. -1 remains only when
    // the herd has no breeds at all.
    int breedID = BreedExists(record.BreedID.value) ? record.BreedID.value : GetDefaultBreedID();
    // Every animal needs a breed of the herd.
    if (!BreedExists(breedID))
        breedID = m_breeds.empty() ? -1 : *m_breeds.begin();
    record.BreedID.Set(breedID);
    if (!record.Birthday.present || !record.Birthday.value.IsValid()) {
        // 1 January two years back: an import in 2024 gives 1 January 2022. The warning below asks
        // the user to correct it.
        const int year = GetToday().GetYear() - 2;
        record.Birthday.Set(DateTime(year, 1, 1));
        if (record.BarnName.present)
            Message(CImportFile::kWarning,
                    FormatTranslated(
                        "Animal with barn name %s was assigned a birthday of 1/1/%d. Correct this in "
                        "Animal Details after Import.",
                        record.BarnName.value.c_str(), year));
        else
            Message(
                CImportFile::kWarning,
                FormatTranslated("Animal with computer number %d was assigned a birthday of 1/1/%d. Correct "
                                 "this in Animal Details after Import.",
                                 record.ComputerNumber.value, year));
    }
    // Read once per file, inside its transaction: nothing else adds animals while a file imports.
    // The row itself is written by UpdateAnimal.
    if (m_nextAnimalID == -1)
        m_nextAnimalID = ReadInt(db, "SELECT MAX(AnimalID) + 1 AS Value FROM Animal", 1);
    // Counted on in memory: with 57 as the highest stored id, the new animals of the file become
    // 58, 59 and so on, without another query.
    const int animalID = m_nextAnimalID++;
    // Reached when the record has neither name, RFID nor parlour number, since ApplyRecord has
    // already made a name from those. It stands after the birthday warning, which chooses its
    // wording by whether there was a name.
    if (!record.BarnName.present) {
        record.BarnName.Set(std::to_string(record.ComputerNumber.value));
        Message(CImportFile::kWarning,
                FormatTranslated("No barn name was found for animal with computer number %d. Using computer "
                                 "number as the barn name.",
                                 record.ComputerNumber.value));
    }
    if (record.ComputerNumber.present)
        Message(CImportFile::kInformation,
                FormatTranslated("New animal added to herd DB. Barn name: %s, Computer number: %d",
                                 record.BarnName.value.c_str(), record.ComputerNumber.value));
    else if (record.RFID.present)
        Message(CImportFile::kInformation,
                FormatTranslated("New animal added to herd DB. RFID: %s", record.RFID.value.c_str()));
    else
        Message(CImportFile::kInformation, FormatTranslated("New animal added to herd DB. Barn name: %s",
                                                            record.BarnName.value.c_str()));
    return animalID;
}

// Turns a name in capitals into one with capital initials: "BIG RED" becomes "Big Red". A digit
// after the first character means the name is a number or code, and it is kept as given, so "COW
// 12B" stays. Only the letters A to Z are changed, which leaves the bytes of other UTF-8
// characters alone.
std::string CImportData::NormalizeName(std::string_view name) {
    // The tab is the one control character a field keeps; a name holds a space instead.
    std::string plain(name);
    std::replace(plain.begin(), plain.end(), '\t', ' ');
    std::string result = plain;
    for (size_t i = 1; i < result.size(); ++i) {
        // Gives back plain and not result, because letters in front of the digit may have been
        // lowered already.
        if (result[i] >= '0' && result[i] <= '9')
            return plain;
        if (result[i - 1] != ' ' && result[i] >= 'A' && result[i] <= 'Z')
            result[i] = static_cast<char>(result[i] - 'A' + 'a');
    }
    return result;
}

// columns and values run side by side: the SQL text is built from the one and bound from the other
// in the same order, so they may only grow together. Column names go into the statement as text,
// values as parameters.
void CImportData::ColumnValues::Set(const char* column, VTSqlValue value) {
    columns.emplace_back(column);
    values.push_back(std::move(value));
}

bool CImportData::ColumnValues::Has(std::string_view column) const {
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

void CImportData::ColumnValues::SetText(const char* column, const std::string& text) {
    // An empty text is written as NULL.
    Set(column, text.empty() ? VTSqlValue(nullptr) : VTSqlValue(text));
}

// Collects the columns to write in sets and then stores them: one INSERT for a new animal in the
// herd, a bare INSERT and a later UPDATE for a new one with a cull date, a move and an UPDATE for
// an existing one. The answer tells ApplyRecord what to do with the key index: AsWritten when the
// record alone describes the row, Same when nothing was written, Changed otherwise.
CImportData::KeysAfter CImportData::UpdateAnimal(int animalID, bool isNew, const CImportRecord& record) {
    CVTDatabase* db = m_document.GetDatabase();
    // What the row already holds of the identity is not written again.
    const CImportAnimalKeys::Row* stored = isNew ? nullptr : m_keys->Find(animalID);
    ColumnValues sets;
    auto text = [&](const char* column, const CImportValue<std::string>& v) {
        if (v.present)
            sets.SetText(column, v.value);
    };
    auto number = [&](const char* column, const CImportValue<int>& v) {
        if (v.present)
            sets.Set(column, v.value);
    };

    if (record.BarnName.present) {
        const std::string name = NormalizeName(record.BarnName.value);
        const std::string storedName = stored ? stored->barnName : std::string();
        // Names are compared without case first, so that only a different name counts as a
        // renaming and is held back by DoNotChangeBarnNames. A difference of case alone is written
        // even then: with BESSY stored and BESSY in the file, the normalized Bessy replaces it.
        if (isNew) {
            sets.SetText("BarnName", name);
        } else if (!platform::EqualsNoCase(storedName, record.BarnName.value)) {
            if (!DoNotChangeBarnNames) {
                Message(CImportFile::kWarning,
                        FormatTranslated("The name of the animal %s is being changed to %s",
                                         storedName.c_str(), name.c_str()));
                sets.SetText("BarnName", name);
            } else if (m_keptNames.insert(storedName).second) {
                // The insert succeeds once per stored name, so an animal with a record for every
                // milking gets this warning once in the run.
                Message(CImportFile::kWarning,
                        FormatTranslated("%s's barn name/number is '%s' in the import file.  Leaving as %s.",
                                         storedName.c_str(), record.BarnName.value.c_str(),
                                         storedName.c_str()));
            }
        } else if (name != storedName) {
            sets.SetText("BarnName", name);
        }
    }
    // When the record has no number, the comparison may go either way without harm: the lambda
    // writes nothing for a value that is not present. The same holds for the RFID and the parlour
    // number below.
    if (!(stored && stored->hasComputerNumber && stored->computerNumber == record.ComputerNumber.value))
        number("ComputerNumber", record.ComputerNumber);
    text("RegistrationNumber", record.RegistrationNumber);
    text("Tag", record.StringNumber);
    if (!(stored && stored->usain == record.RFID.value))
        text("USAIN", record.RFID);
    text("MonitorTag", record.MonitorTag);
    if (!(stored && stored->hasParlorNumber && stored->parlorNumber == record.ParlorNumber.value))
        number("ParlorNumber", record.ParlorNumber);
    // A date the file did not state as a day of the calendar is never written.
    if (record.Birthday.present && record.Birthday.value.IsValid())
        sets.Set("Birthday", record.Birthday.value.ToDBString());
    // A breed the herd lacks (or none) leaves the stored one.
    if (record.BreedID.present && !isNew && BreedExists(record.BreedID.value))
        number("BreedID", record.BreedID);
    // The sex only as the file states it, so a bull's events never make him a cow.
    if (record.Gender.present)
        sets.SetText("Sex", std::string(1, record.Gender.value));
    if (IsCullDate(record.CullDate) && !ProdDataOnly) {
        sets.Set("ExitDate", record.CullDate.value.ToDBString());
        number("ExitReason", record.CullReason);
        if (record.CullNotes.present)
            sets.SetText("ExitNotes", FirstCharacters(record.CullNotes.value, 50));
    }
    WritePedigree(record, sets);
    // The groups change first: entering or leaving "Not in Herd" sets the exit, and the file's own
    // exit then has the last word.
    KeysAfter keys = KeysAfter::Changed;
    if (isNew) {
        // A new animal that has not left is written whole at once; one that left is written bare,
        // placed among the animals that left (which sets an exit) and then given the file's values.
        const bool left = IsCullDate(record.CullDate);
        InsertAnimal(animalID, record, left ? ColumnValues() : sets);
        const int groupID = PlaceNewAnimal(animalID, record);
        if (!left)
            // Placed among the animals that left the herd, the animal's exit is set by the place.
            return groupID == m_document.GetNotInHerdGroupID() ? KeysAfter::Changed : KeysAfter::AsWritten;
    } else if (!MoveAnimal(animalID, record)) {
        // Only provisional: if sets holds a column, the UPDATE below still runs and the answer
        // becomes Changed.
        keys = KeysAfter::Same;
    }
    if (sets.values.empty())
        return keys;
    std::string assignments;
    for (const std::string& column : sets.columns)
        assignments += (assignments.empty() ? "" : ", ") + column + " = ?";
    // The AnimalID is added last because its placeholder stands last, after those of the columns.
    // Added earlier, it would shift each value to the wrong column.
    sets.values.push_back(animalID);
    db->ExecuteSQL("UPDATE Animal SET " + assignments + " WHERE AnimalID = ?", sets.values);
    return KeysAfter::Changed;
}

// Joins the fixed columns of a new row with the given ones. A default for the name or the sex goes
// in only where given has none, so that no column is named twice. The breed is taken from the
// record here, because UpdateAnimal keeps it out of sets for a new animal.
void CImportData::InsertAnimal(int animalID, const CImportRecord& record, const ColumnValues& given) {
    ColumnValues row;
    row.Set("AnimalID", animalID);
    row.Set("BreedID", record.BreedID.value);
    row.Set("PurposeCode", 1);
    row.Set("DoNotBreed", 0);
    if (!given.Has("BarnName"))
        row.SetText("BarnName", "New Animal");
    // Gender's value is used even when the file did not give it, so the row has a sex from the
    // start.
    if (!given.Has("Sex"))
        row.SetText("Sex", std::string(1, record.Gender.value));
    row.columns.insert(row.columns.end(), given.columns.begin(), given.columns.end());
    row.values.insert(row.values.end(), given.values.begin(), given.values.end());
    std::string columns, places;
    for (const std::string& column : row.columns) {
        columns += (columns.empty() ? "" : ", ") + column;
        // One question mark for each column, in the order in which row.values is bound.
        places += places.empty() ? "?" : ", ?";
    }
    m_document.GetDatabase()->ExecuteSQL("INSERT INTO Animal (" + columns + ") VALUES (" + places + ")",
                                         row.values);
}

// Links a parent by id where it can and adds the parent's text otherwise; for the sire the text is
// written in both cases. The search uses the key index, so a parent that an earlier record of the
// same file created is found, while one that comes later in the file is not.
void CImportData::WritePedigree(const CImportRecord& record, ColumnValues& sets) {
    CVTDatabase* db = m_document.GetDatabase();
    const CImportAnimalKeys& keys = *m_keys;
    auto given = [](const CImportValue<std::string>& v) { return v.present && !v.value.empty(); };

    // The dam: by computer number alone when the file gives one, else by barn name, then by
    // registration number.
    const bool damGiven =
        record.DamComputerNumber.present || given(record.DamBarnName) || given(record.DamRegistrationNumber);
    if (damGiven) {
        int damID = -1;
        if (record.DamComputerNumber.present)
            damID = keys.FirstByComputerNumber(record.DamComputerNumber.value);
        else {
            if (given(record.DamBarnName))
                damID = keys.FirstByBarnName(record.DamBarnName.value);
            if (damID == -1 && given(record.DamRegistrationNumber))
                damID = keys.FirstByRegistration(record.DamRegistrationNumber.value);
        }
        if (damID != -1)
            sets.Set("DamID", damID);
        else {
            // The text for a dam that was not found: her registration number, else her barn name,
            // else her computer number written as #412. OtherDamID takes the first 50 characters.
            const std::string other = given(record.DamRegistrationNumber) ? record.DamRegistrationNumber.value
                                      : given(record.DamBarnName)
                                          ? record.DamBarnName.value
                                          : FormatText("#%d", record.DamComputerNumber.value);
            sets.SetText("OtherDamID", FirstCharacters(other, 50));
        }
    }

    // The sire: an animal by registration number or barn name, else a semen item by its NAAB code.
    int sireID = -1;
    // Only the first kind of reference the file gives is tried: a registration number that finds
    // no animal is not followed by a search for the name. With a NAAB code alone, SireID receives
    // a SemenID instead of an AnimalID.
    if (given(record.SireRegistrationNumber))
        sireID = keys.FirstByRegistration(record.SireRegistrationNumber.value);
    else if (given(record.SireBarnName))
        sireID = keys.FirstByBarnName(record.SireBarnName.value);
    else if (given(record.SireNAABCode))
        sireID =
            ReadInt(db, "SELECT SemenID AS Value FROM Semen WHERE RegistrationNumber = ? ORDER BY SemenID",
                    -1, {record.SireNAABCode.value});
    if (sireID != -1)
        sets.Set("SireID", sireID);
    // Built up in steps: the name first, a registration number in its place if given, then the
    // NAAB code. Registration 12345 with code 7HO1 gives "12345 (NAAB # 7HO1)", the code alone
    // "NAAB # 7HO1". A text that mentions NAAB already does not get the code a second time.
    std::string otherSire;
    bool otherSireGiven = false;
    if (given(record.SireBarnName)) {
        otherSire = NormalizeName(record.SireBarnName.value);
        otherSireGiven = true;
    }
    if (given(record.SireRegistrationNumber)) {
        otherSire = record.SireRegistrationNumber.value;
        otherSireGiven = true;
    }
    if (given(record.SireNAABCode)) {
        const std::string naab = FormatText("NAAB # %s", record.SireNAABCode.value.c_str());
        if (otherSire.empty())
            otherSire = naab;
        else if (otherSire.find("NAAB") == std::string::npos)
            otherSire += " (" + naab + ")";
        otherSireGiven = true;
    }
    if (otherSireGiven)
        sets.SetText("OtherSireID", FirstCharacters(otherSire, 50));
}

// Decides on one target group, or none, and answers whether the animal was placed. A cull date
// comes first and is not held back by DoNotMoveAnimals, though ProdDataOnly ignores it. Next come
// the string and then the group number; of these, only the group number makes a group that is
// missing.
bool CImportData::MoveAnimal(int animalID, const CImportRecord& record) {
    int groupID = -1;
    if (IsCullDate(record.CullDate) && !ProdDataOnly) {
        groupID = m_document.GetNotInHerdGroupID();
        // The log needs the group the animal is leaving, so it is written before the memberships
        // are removed below.
        if (auto* animal = m_document.GetObjectList().FindByID<CAnimal>(animalID))
            LogGroupMove(animal, std::atoi(animal->GetPropertyValue("Group ID", GetToday()).c_str()), groupID,
                         Translate("Imported culling event"), record.CullDate.value);
    } else if (record.StringNumber.present && !record.StringNumber.value.empty() && !DoNotMoveAnimals) {
        // An existing animal only moves to a string group that is there already.
        int number = -1;
        // For string 5 the group named "String 5" is tried first, then the group with number 5. A
        // string that is not a whole number is looked for by name only.
        groupID = FindGroupByName("String " + record.StringNumber.value, false);
        if (groupID == -1 && CImportFile::ParseWholeNumber(record.StringNumber.value, number))
            groupID = FindGroupByNumber(number, false);
    } else if (record.GroupNumber.present && !DoNotMoveAnimals)
        groupID = FindGroupByNumber(record.GroupNumber.value, true);
    if (groupID == -1)
        return false;
    // All memberships go before the new one is added, so the animal ends up in one group. If
    // either half fails, the exception undoes the file, and no animal is left without a group.
    if (!(m_document.RemoveFromAllGroups(animalID) && m_document.AddObjectToGroup(animalID, groupID)))
        throw CVTDBException(Translate("Error adding object to group"));
    return true;
}

int CImportData::FindGroupByName(const std::string& name, bool create) {
    return FindGroup(&name, -1, create);
}

int CImportData::FindGroupByNumber(int number, bool create) {
    return FindGroup(nullptr, number, create);
}

// Searches by name when there is one, otherwise by number, and only among the direct children of
// the animals group. A group it makes by name gets the number -1; one made by number has that
// number as its name, so group 3 is called "3".
int CImportData::FindGroup(const std::string* name, int number, bool create) {
    const int root = m_document.GetAnimalsGroupID();
    if (root == -1)
        return -1;
    for (const auto& group : m_document.GetGroups())
        if (group->ParentGroupID == root &&
            (name ? platform::EqualsNoCase(group->GroupName, *name) : group->GroupNumber == number))
            return group->GroupID;
    if (!create)
        return -1;
    // Inside the file's transaction a failure throws to the file, which is then undone whole.
    const int groupID =
        m_document.AddGroup(root, name ? *name : std::to_string(number), 1, true, true, name ? -1 : number);
    // The document keeps its own list of groups, which a rollback does not touch. With the id
    // noted here, ForgetFile can take the group out again.
    if (groupID != -1 && m_file)
        m_file->newGroups.push_back(groupID);
    return groupID;
}

// Finds a new animal a place, trying in turn: Not in Herd for a cull date, the group of its
// string, its numbered group, a group called Imported, and at last the animals group itself.
// String and numbered groups are made when missing. DoNotMoveAnimals plays no part, since it
// concerns animals that have a place already.
int CImportData::PlaceNewAnimal(int animalID, const CImportRecord& record) {
    int groupID = -1;
    if (IsCullDate(record.CullDate))
        groupID = m_document.GetNotInHerdGroupID();
    else if (record.StringNumber.present)
        groupID = FindGroupByName("String " + record.StringNumber.value, true);
    else if (record.GroupNumber.present)
        groupID = FindGroupByNumber(record.GroupNumber.value, true);
    // Accepts the English name as well as the translated one, so a group made under another
    // language setting can still be found. The loop runs to the end, so the last match is the one
    // used.
    if (groupID == -1)
        for (const auto& group : m_document.GetGroups())
            if (group->GroupTypeID == 1 &&
                (group->GroupName == "Imported" || group->GroupName == Translate("Imported")))
                groupID = group->GroupID;
    if (groupID == -1)
        groupID = m_document.GetAnimalsGroupID();
    if (groupID != -1 && !m_document.AddObjectToGroup(animalID, groupID))
        throw CVTDBException(Translate("Error adding object to group"));
    return groupID;
}

// The unit a record states for itself wins; the run's setting fills in for records that state
// none.
bool CImportData::InKilograms(const CImportRecord& record) const {
    return record.WeightsInKilograms.value_or(MetricUnits);
}

// Weights are stored in pounds, so each weight passes through here once on its way to the
// database: 10 kg become about 22.05, and a weight given in pounds is not changed. Percentages
// must first be turned into weights.
double CImportData::ConvertWeight(const CImportRecord& record, double weight) const {
    return InKilograms(record) ? KilogramsToPounds(weight) : weight;
}

// The totals of a whole lactation are kept in the same table as the test days and told apart by
// TestID -1. The old row is deleted first, so importing a file again replaces the totals instead
// of adding a second set. Missing fat or protein is written as NULL, which differs from a measured
// 0. Without milk nothing is touched, and the stored totals stay.
void CImportData::WriteLactationSummary(int animalID, const CImportRecord& record) {
    if (!record.LactationNumber.present || !record.LactationMilk.present || record.LactationMilk.value <= 0)
        return;
    CVTDatabase* db = m_document.GetDatabase();
    auto weight = [&](const CImportValue<double>& v) {
        return v.present ? SqlNumber(ConvertWeight(record, v.value)) : std::string("NULL");
    };
    db->ExecuteSQL(FormatText("DELETE FROM Lactation WHERE AnimalID = %d AND TestID = -1 AND Lactation = %d",
                              animalID, record.LactationNumber.value));
    db->ExecuteSQL(
        FormatText("INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity, FatQuantity, "
                   "ProteinQuantity, SCC) VALUES (%d, -1, %d, %s, %s, %s, NULL)",
                   animalID, record.LactationNumber.value, weight(record.LactationMilk).c_str(),
                   weight(record.LactationFat).c_str(), weight(record.LactationProtein).c_str()));
}

// There is one test for a date, shared by the animals of the file and found again by later files.
// The last one is remembered, so a run of records with the same date queries the table once.
// ImportFile winds the memory back together with the transaction.
int CImportData::GetTestID(const CImportRecord& record, const DateTime& date) {
    if (m_lastTestDate.IsValid() && m_lastTestDate == date)
        return m_lastTestID;
    CVTDatabase* db = m_document.GetDatabase();
    int testID = ReadInt(db, "SELECT TestID AS Value FROM Test WHERE TestDate = " + SqlDate(date), -1);
    if (testID == -1) {
        testID = ReadInt(db, "SELECT MAX(TestID) + 1 AS Value FROM Test", 1);
        // UseIndividualMilkings is set by the record that happens to create the test: 1 if it
        // names a milking, 0 if not. A test that was found keeps what it has.
        db->ExecuteSQL(FormatText(
            "INSERT INTO Test (TestID, TestDate, TestNotes, TestType, UseIndividualMilkings) "
            "VALUES (%d, %s, %s, 0, %d)",
            testID, SqlDate(date).c_str(), QuoteForSQL(Translate("Created from external file")).c_str(),
            record.MilkingNumber.value != -1 ? 1 : 0));
    }
    m_lastTestID = testID;
    m_lastTestDate = date;
    return testID;
}

// Stores one test day. With a milking number, the milking gets its own row in Parlor and its share
// goes into the animal's totals for the test; without one, the record is the whole test and
// replaces those totals. A record without a date, without milk and cell count, or with an
// impossible date writes nothing.
void CImportData::WriteTestDay(int animalID, CImportRecord& record) {
    // A weight of zero counts as no weight, so it neither asks for a test date nor makes a test
    // day.
    if (record.MilkWeight.present && !(record.MilkWeight.value > 0))
        record.MilkWeight.present = false;
    if (!record.TestDate.present && record.MilkWeight.present) {
        DateTime date = GetToday();
        int milking = -1;
        // Asked while the file's transaction is open. If the user declines, the exception undoes
        // the file, including the records already applied.
        if (!QueryImportParameter(true, false, date, milking))
            throw UserCancelled{};
        record.TestDate.Set(date);
    }
    if (!record.TestDate.present || !record.TestDate.value.IsValid())
        return;
    const auto& milk = record.MilkWeight;
    const auto& fat = record.FatPercent;
    const auto& protein = record.ProteinPercent;
    const auto& scc = record.SCC;
    // Fat and protein are shares of the milk: without a milk weight (none given, or one left out as
    // impossible) only a cell count makes a test day of the record.
    if (!milk.present && !(scc.present && scc.value != 0))
        return;
    const int testID = GetTestID(record, record.TestDate.value);
    CVTDatabase* db = m_document.GetDatabase();

    // One milking of the test: its share of the test's totals replaces what an earlier import of
    // the same milking gave.
    double oldMilk = 0, oldFat = 0, oldProtein = 0;
    // -1 is the value of a milking number that was not given.
    const bool milking = record.MilkingNumber.value != -1;
    if (milking) {
        const std::string where = FormatText("AnimalID = %d AND TestID = %d AND Milking = %d", animalID,
                                             testID, record.MilkingNumber.value);
        CVTRecordSet rs(db);
        rs.Open("SELECT MilkQuantity, FatQuantity, ProteinQuantity FROM Parlor WHERE " + where);
        if (!rs.IsEOF()) {
            oldMilk = rs.IsColumnNull("MilkQuantity") ? 0 : rs.GetDoubleValue("MilkQuantity");
            oldFat = rs.IsColumnNull("FatQuantity") ? 0 : rs.GetDoubleValue("FatQuantity");
            oldProtein = rs.IsColumnNull("ProteinQuantity") ? 0 : rs.GetDoubleValue("ProteinQuantity");
        }
        rs.Close();
        auto value = [](auto& v, auto convert) { return v.present ? convert(v.value) : std::string("NULL"); };
        auto plain = [](auto x) { return SqlNumber(static_cast<double>(x)); };
        // Fat and protein arrive as percentages and are stored as weights: 25 kg of milk with 4 %
        // fat hold 25 * 4 / 100 = 1 kg of fat, stored as about 2.2 pounds. With a cell count but
        // no milk, m is 0 and so are these weights.
        const double m = milk.present ? milk.value : 0;
        // The former shares were read just above, because this removes them. Without the delete a
        // repeated import would leave the same milking in the table twice.
        db->ExecuteSQL("DELETE FROM Parlor WHERE " + where);
        db->ExecuteSQL(FormatText(
            "INSERT INTO Parlor (AnimalID, TestID, Milking, MilkQuantity, FatQuantity, ProteinQuantity, SCC, "
            "MilkingTime, PeakTemperature, TemperatureFlag, PeakFlowRate, SCCIndication, Conductivity) "
            "VALUES "
            "(%d, %d, %d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s)",
            animalID, testID, record.MilkingNumber.value, SqlNumber(ConvertWeight(record, m)).c_str(),
            fat.present ? SqlNumber(ConvertWeight(record, fat.value * m / 100)).c_str() : "NULL",
            protein.present ? SqlNumber(ConvertWeight(record, protein.value * m / 100)).c_str() : "NULL",
            value(scc, plain).c_str(), value(record.MilkingTime, plain).c_str(),
            value(record.PeakTemperature, plain).c_str(), value(record.TemperatureFlag, plain).c_str(),
            value(record.PeakFlowRate, plain).c_str(),
            record.SCCIndication.present ? QuoteForSQL(record.SCCIndication.value).c_str() : "NULL",
            value(record.Conductivity, plain).c_str()));
    }

    // The test's row of the animal: thousands per file, so its three statements are compiled once
    // per file.
    if (!m_lactationRows)
        m_lactationRows = std::make_unique<LactationStatements>(db);
    LactationStatements& rows = *m_lactationRows;
    double storedMilk = 0, storedFat = 0, storedProtein = 0;
    // Reads the totals stored so far. They are in pounds, as are the former shares from Parlor, so
    // the two can be subtracted from each other without conversion.
    rows.find.Bind(1, animalID).Bind(2, testID);
    const bool exists = rows.find.Step();
    if (exists) {
        storedMilk = rows.find.IsNull(0) ? 0 : rows.find.GetDouble(0);
        storedFat = rows.find.IsNull(1) ? 0 : rows.find.GetDouble(1);
        storedProtein = rows.find.IsNull(2) ? 0 : rows.find.GetDouble(2);
    }
    // Ends the read before the same row is written, and makes the statement ready for the next
    // record.
    rows.find.Reset();
    // Exchanges one milking's share in the total. If 50 pounds are stored, 20 of them from an
    // earlier import of this milking, and the file now says 22, the result is 50 - 20 + 22 = 52. A
    // milking imported for the first time has a former share of 0 and is simply added. Without a
    // milking number the new value stands alone.
    auto total = [&](bool present, double share, double stored, double old) -> std::optional<double> {
        if (!present)
            return std::nullopt;
        const double converted = ConvertWeight(record, share);
        return milking ? stored - old + converted : converted;
    };
    const double m = milk.present ? milk.value : 0;
    // Both statements number their parameters alike, with AnimalID and TestID last, so one chain
    // of Bind calls serves either. A column added to one must be added to the other at the same
    // place.
    CVTStatement& write = exists ? rows.update : rows.insert;
    // A record that does not name the lactation of the test stores 0 for it. This happens on an
    // update as well.
    write.Bind(1, record.TestLactation.present ? record.TestLactation.value : 0)
        .Bind(2, total(milk.present, m, storedMilk, oldMilk))
        .Bind(3, total(milk.present && fat.present, m * fat.value / 100, storedFat, oldFat))
        .Bind(4, total(milk.present && protein.present, m * protein.value / 100, storedProtein, oldProtein));
    if (scc.present)
        write.Bind(5, scc.value);
    else
        write.BindNull(5);
    write.Bind(6, animalID).Bind(7, testID).Execute();
}

// Compiled once and used again with new values. The positions of the columns in find are those
// WriteTestDay reads by index, 0 for milk, 1 for fat and 2 for protein.
CImportData::LactationStatements::LactationStatements(CVTDatabase* db)
    : find(db, "SELECT MilkQuantity, FatQuantity, ProteinQuantity FROM Lactation WHERE AnimalID = ? AND "
               "TestID = ?"),
      update(db,
             "UPDATE Lactation SET Lactation = ?, MilkQuantity = ?, FatQuantity = ?, ProteinQuantity = ?, "
             "SCC = ? WHERE AnimalID = ? AND TestID = ?"),
      insert(db,
             "INSERT INTO Lactation (Lactation, MilkQuantity, FatQuantity, ProteinQuantity, SCC, AnimalID, "
             "TestID) VALUES (?, ?, ?, ?, ?, ?, ?)") {}

// Offers the record's dates to AddEvent one by one; dates that are missing are dropped there. For
// a new animal, written remembers the events and reminders saved so far, which spares a query for
// each date. The file's notes go with the pregnancy checks, the abortion and the heat, not with
// calvings, breedings or dry-offs.
void CImportData::AddEvents(int animalID, bool isNew, const CImportRecord& record) {
    const std::string* notes = record.EventNotes.present ? &record.EventNotes.value : nullptr;
    const std::string noSire;
    NewAnimalEvents written;
    NewAnimalEvents* fresh = isNew ? &written : nullptr;
    AddEvent(animalID, fresh, kCalving, record.CalvingDate, nullptr);
    AddEvent(animalID, fresh, kBreeding, record.BreedingDate, nullptr,
             record.BreedingSireID.present ? &record.BreedingSireID.value : &noSire);
    AddEvent(animalID, fresh, kDryOff, record.DryDate, nullptr);
    AddEvent(animalID, fresh, kConfirmedPregnant, record.ConfirmedPregnantDate, notes);
    AddEvent(animalID, fresh, kNegativePregnancy, record.NegativePregnancyDate, notes);
    AddEvent(animalID, fresh, kAbortionOpen, record.AbortionDate, notes);
    AddEvent(animalID, fresh, kHeat, record.HeatDate, notes);
    // Only switches the mark on. A record that says no leaves a mark set in the herd file as it
    // is.
    if (record.DoNotBreed.present && record.DoNotBreed.value)
        m_document.GetDatabase()->ExecuteSQL("UPDATE Animal SET DoNotBreed = 1 WHERE AnimalID = ?",
                                             {animalID});
    // A second breeding in the same record. If it has the date of the first, AddEvent finds it
    // recorded already and adds nothing.
    AddEvent(animalID, fresh, kBreeding, record.OtherBreedingDate, nullptr);
}

// Takes one event from the file to the herd: tests the date, skips an event already there,
// collects reminders and saves through the recorder. Importing the same file again therefore adds
// no second copy. fresh is null for an animal that was in the herd before.
void CImportData::AddEvent(int animalID, NewAnimalEvents* fresh, int eventTypeID,
                           const CImportValue<DateTime>& date, const std::string* notes,
                           const std::string* sire) {
    if (!date.present || !date.value.IsValid())
        return;
    CVTDatabase* db = m_document.GetDatabase();
    // The time of day is dropped, since events are compared and stored by day.
    const DateTime day = date.value.DateOnly();
    // The zero date (30 December 1899) and the days before it are no dates of a herd's events.
    if (day.Days() <= 0) {
        auto* type = m_document.GetObjectList().FindByID<CEventType>(eventTypeID);
        Message(CImportFile::kWarning,
                AboutRecord(
                    FormatTranslated("The date %s is not possible; the %s event was not added.",
                                     FormatDisplayDate(day).c_str(),
                                     type ? type->GetPropertyValue("Event Name", GetToday()).c_str() : "")));
        return;
    }
    // Found through the animal's index: the index by date and type would walk every calving of a
    // day on which a whole herd calved. The same holds for the reminders below. (The cast gives the
    // date the column's numeric affinity, which the unary plus takes away.)
    const bool recorded =
        fresh ? std::find(fresh->events.begin(), fresh->events.end(), std::pair(eventTypeID, day.Days())) !=
                    fresh->events.end()
              : ReadInt(db,
                        "SELECT EventID AS Value FROM Event WHERE AnimalID = ? AND +EventTypeID = ? AND "
                        "+EventDate = CAST(? AS NUMERIC) AND IsFutureEvent = 0",
                        -1, {animalID, eventTypeID, day.ToDBString()}) != -1;
    // A new animal can have no events but those just saved, so its list answers without a query.
    // For others the table is asked, and reminders do not count: a planned calving on the same day
    // does not keep the real one out.
    if (recorded)
        return;

    CEventRecordRequest request;
    request.AnimalIDs = {animalID};
    request.FromOutside = true;
    // Tells the recorder that a new animal has no reminders waiting, which is true until one of
    // its own events brings some.
    request.NoPendingReminders = fresh && fresh->reminderTypes.empty();
    request.EventTypeID = eventTypeID;
    request.Date = day;
    request.Notes = notes && eventTypeID != kBreeding ? *notes : Translate("Imported event");
    // Cut to 15 characters. An empty sire, as AddEvents passes for a breeding without one, leaves
    // the argument out.
    if (sire && !sire->empty())
        request.Arguments[3] = FirstCharacters(*sire, 15);
    // The reminders the event's type expects; the calving and dry-off of a pregnancy come at the end
    // of the run, when every breeding of the files is known.
    auto typeName = [&](int id) {
        auto* type = m_document.GetObjectList().FindByID<CEventType>(id);
        return type ? type->GetPropertyValue("Event Name", GetToday()) : std::string();
    };
    // Only a confirmed pregnancy has reminders held back. For other events the rows proposed are
    // taken over as they are. The comparison goes by the event type's name, because that is what a
    // row carries.
    for (CReminderRow& row : m_recorder->ProposeReminders(request).Rows)
        if (!(eventTypeID == kConfirmedPregnant &&
              (row.EventTypeName == typeName(kCalving) || row.EventTypeName == typeName(kDryOff))))
            request.Reminders.push_back(row);
    const CEventRecordResult result = m_recorder->Save(request);
    std::vector<std::string> messages;
    // Empties the shared list before showing the texts. Message can throw, and texts left behind
    // would turn up with the next event.
    messages.swap(m_answers->messages);
    for (const std::string& text : messages)
        Message(CImportFile::kWarning, text);
    // A refused or failed event is undone by the service and costs that event only.
    if (!result.Saved) {
        Message(CImportFile::kWarning, FormatTranslated("Unable to add event for animal %d", animalID));
        return;
    }
    if (fresh) {
        // Noted only after a successful save, so an event that was refused does not count as
        // recorded if the record brings the same type and date again.
        fresh->events.emplace_back(eventTypeID, day.Days());
        for (const CReminderRow& row : request.Reminders)
            fresh->reminderTypes.push_back(row.EventTypeName);
    }
    // Saves the two deletes below for a new animal that has no reminder of this kind. For an
    // animal that was in the herd before, they are run without asking.
    const bool reminded = !fresh || std::find(fresh->reminderTypes.begin(), fresh->reminderTypes.end(),
                                              typeName(eventTypeID)) != fresh->reminderTypes.end();
    if ((eventTypeID == kCalving || eventTypeID == kDryOff) && reminded) {
        const std::string reminders = "AnimalID = ? AND +EventTypeID = ? AND IsFutureEvent = 1";
        // A calving or dry-off that took place settles the reminders of its type. Their arguments
        // go first, since they are found through the Event rows that the second statement removes.
        db->ExecuteSQL("DELETE FROM EventArg WHERE EventID IN (SELECT EventID FROM Event WHERE " + reminders +
                           ")",
                       {animalID, eventTypeID});
        db->ExecuteSQL("DELETE FROM Event WHERE " + reminders, {animalID, eventTypeID});
    }
}

// Plans a calving and a dry-off for imported animals that are confirmed pregnant and have neither
// a calving nor a calving reminder after their last breeding. It has a transaction of its own: if
// it fails, the run reports an error, but the files stay imported. It calls OnImportMessage and
// not Message, because a UserCancelled exception would not be caught here.
bool CImportData::PostProcess() {
    OnImportMessage(CImportFile::kInformation, Translate("Post-processing..."));
    if (ProdDataOnly)
        return true;
    CVTDatabase* db = m_document.GetDatabase();
    const CHerdSettings& settings = m_document.GetHerdSettings();
    std::vector<int> reminded;
    try {
        CVTTransactionGuard guard(*db);
        // Read once and counted on in memory, so that several reminders get successive ids without
        // a query for each.
        int nextEventID = ReadInt(db, "SELECT MAX(EventID) + 1 AS Value FROM Event", 1);
        const std::string notes = QuoteForSQL(Translate("Imported reminder"));
        auto add = [&](int animalID, int type, const DateTime& date, int parent) {
            db->ExecuteSQL(
                FormatText("INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, "
                           "EventNotes, ParentEventID) VALUES (%d, %d, %s, 1, %d, %s, %d)",
                           nextEventID++, animalID, SqlDate(date).c_str(), type, notes.c_str(), parent));
        };
        // The latest pregnancy check and breeding (events) and the latest calving and dry-off (events
        // or reminders) of every animal, read in one pass through the table.
        struct Latest {
            // -1 until a confirmed pregnancy is met; the loop over the imported animals below
            // leaves out those still at -1.
            int pregnancyID = -1;
            DateTime pregnancy, bred, calving, dryOff;
        };
        std::map<int, Latest> latest;
        {
            CVTRecordSet rs(db);
            for (rs.Open(
                     FormatText("SELECT AnimalID, EventTypeID, EventID, EventDate, IsFutureEvent FROM Event "
                                "WHERE +EventTypeID IN (%d, %d, %d, %d)",
                                kConfirmedPregnant, kBreeding, kCalving, kDryOff));
                 !rs.IsEOF(); rs.MoveNext()) {
                const int type = rs.GetLongValue("EventTypeID");
                const bool reminder = rs.GetLongValue("IsFutureEvent") != 0;
                const DateTime date = rs.GetDateValue("EventDate");
                if (!date.IsValid())
                    continue;
                Latest& l = latest[rs.GetLongValue("AnimalID")];
                // A date not set yet gives way to the first one read. An equal date does not
                // replace the one held.
                auto later = [&](const DateTime& than) { return !than.IsValid() || than < date; };
                if (type == kConfirmedPregnant && !reminder) {
                    const int id = rs.GetLongValue("EventID");
                    // With two checks on the same day the higher EventID wins, so the parent of
                    // the reminders does not depend on the order in which the rows are read.
                    if (later(l.pregnancy) || (l.pregnancy == date && id > l.pregnancyID)) {
                        l.pregnancy = date;
                        l.pregnancyID = id;
                    }
                } else if (type == kBreeding && !reminder) {
                    if (later(l.bred))
                        l.bred = date;
                } else if (type == kCalving) {
                    // Reminders count here as well as events. A calving planned by an earlier
                    // import is thereby seen, and no second one is added for the same breeding.
                    if (later(l.calving))
                        l.calving = date;
                } else if (type == kDryOff && later(l.dryOff)) {
                    l.dryOff = date;
                }
            }
        }
        // Dated after the breeding's day.
        auto after = [](const DateTime& date, const DateTime& day) {
            // Compares by whole days: for a breeding on 10 March a date counts from 11 March,
            // midnight, onwards, and a time later on 10 March does not.
            return date.IsValid() && !(date < day.AddDays(1));
        };
        for (int animalID : m_importedAnimals) {
            const auto it = latest.find(animalID);
            // Both a confirmed pregnancy and a breeding are needed: the one shows that there will
            // be a calving, the other gives the day to count from.
            if (it == latest.end() || it->second.pregnancyID == -1 || !it->second.bred.IsValid())
                continue;
            const Latest& l = it->second;
            const DateTime day = l.bred.DateOnly();
            // Either the animal has calved since that breeding, or the calving is planned already.
            // In both cases the dry-off is left alone too.
            if (after(l.calving, day))
                continue;
            // If the settings say 280 days of gestation and 60 days dry, a breeding on 1 January
            // 2023 gives a calving on 8 October 2023 and a dry-off on 9 August 2023. Both
            // reminders hang on the pregnancy check as their parent.
            const DateTime calving = day.AddDays(settings.GestationDuration);
            add(animalID, kCalving, calving, l.pregnancyID);
            if (!after(l.dryOff, day))
                add(animalID, kDryOff, calving.AddDays(-settings.PreferredDryTime), l.pregnancyID);
            reminded.push_back(animalID);
        }
        guard.Commit();
    } catch (CVTDBException& e) {
        return Fail(Translate("Error adding calving/dry-off reminders") + ":\n" + e.GetMessage());
    }
    // Done after the commit, so that the animals read their events again with the reminders in
    // place. After a failure this is not reached, and nothing has changed that they would need to
    // read.
    for (int id : reminded)
        if (auto* animal = m_document.GetObjectList().FindByID<CAnimal>(id))
            animal->ResetEvents();
    return true;
}
