#pragma once
// The import engine: imports one or more files of one format into the open herd. Each file is read
// by the reader of its format code; every record that names an animal finds (or makes) the animal,
// updates its Animal row and writes the record's test-day data. A file is one transaction: a
// reader's error, a database failure or the user's stop leaves the herd as it was before that file.
//
// The engine talks to the user only through its four callbacks, which the Import Data window
// implements and a test scripts.
#include "database/VTStatement.h"
#include "import/ImportFile.h"
#include "platform/core/DateTime.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

class CAnimal;
class CDecidedEventAnswers;
class CEventRecorder;
class CHerdDocument;
class CImportAnimalKeys;
class CVTDBException;

class CImportData {
public:
    explicit CImportData(CHerdDocument& document);
    virtual ~CImportData();
    CImportData(const CImportData&) = delete;
    CImportData& operator=(const CImportData&) = delete;

    // Shows a message (CImportFile's severities); false asks the engine to stop.
    virtual bool OnImportMessage(int severity, const std::string& text) = 0;
    // How far the current file is read and how many records were imported; false asks to stop.
    virtual bool OnImportProgress(int percent, int recordCount) = 0;
    // Asks for the test date (or the milking number) a file needs; false when the user cancelled.
    virtual bool QueryImportParameter(bool wantTestDate, bool wantMilkingNumber, platform::DateTime& date,
                                      int& milkingNumber) = 0;
    // The BreedID new animals without a breed get.
    virtual int GetDefaultBreedID() = 0;

    // The reader of a format code; null when this program cannot read the format. position is the
    // file's place in the run (1, 2, 3; 0 from the fourth on).
    virtual std::unique_ptr<CImportFile> CreateReader(int code, int position);

    // The run: every file in order, then the final count. False when a file failed or the user
    // stopped; the files imported before stay in the herd.
    bool ImportFiles(const std::vector<std::string>& files, int code);
    // One file in one transaction; false (with GetErrorText) when it was not imported.
    bool ImportFile(const std::string& path, int code, int position);

    // "HOLLY ANN" becomes "Holly Ann"; a name with a digit after its first character stays as it is.
    // A tab becomes a space.
    static std::string NormalizeName(std::string_view name);

    std::string GetErrorText() const { return m_errorText; }
    int GetRecordCount() const { return m_recordCount; }
    const std::vector<int>& GetImportedAnimals() const { return m_importedAnimals; }

    bool ProdDataOnly = false;         // only production data and new animals
    bool MetricUnits = false;          // weights in the files are kilograms
    bool DoNotChangeBarnNames = false; // existing animals keep their barn names
    bool DoNotMoveAnimals = false;     // existing animals keep their groups

private:
    struct UserCancelled {};
    // The file's work is undone; what memory holds of it must go too.
    struct FileState {
        std::set<int> touched;       // animals whose rows changed
        std::vector<int> newAnimals; // animals made by this file
        std::vector<int> importedAt; // size of m_importedAnimals at the start
        std::vector<int> newGroups;  // groups made by this file
    };

    void Message(int severity, const std::string& text);
    void Progress(int percent);
    bool ReaderMessage(int severity, const std::string& text);
    bool Fail(const std::string& text);
    // The text about the record being applied, with the file and line it came from.
    std::string AboutRecord(const std::string& text) const;
    // Milk, fat and protein beyond what any cow gives are dropped from the record, each named.
    void DropImpossibleValues(CImportRecord& record);
    void ApplyRecord(CImportRecord& record, FileState& state);
    int FindAnimal(CImportRecord& record);
    int CreateAnimal(CImportRecord& record);
    // What the file's keys of the animal need after UpdateAnimal: nothing, a new animal's keys as
    // its record wrote them, or a read of its row (its identity, exit or group may have changed).
    enum class KeysAfter { Same, AsWritten, Changed };
    KeysAfter UpdateAnimal(int animalID, bool isNew, const CImportRecord& record);
    // The group the new animal is placed in (-1 none).
    int PlaceNewAnimal(int animalID, const CImportRecord& record);
    bool MoveAnimal(int animalID, const CImportRecord& record);
    // A group directly below the animal root, by name (without letter case) or by number; with
    // create, one is made when none matches. -1 when none.
    int FindGroupByName(const std::string& name, bool create);
    int FindGroupByNumber(int number, bool create);
    // The columns of the animal's row a record writes, and their values in the same order.
    struct ColumnValues {
        std::vector<std::string> columns;
        VTSqlValues values;
        void Set(const char* column, VTSqlValue value);
        void SetText(const char* column, const std::string& text); // empty: NULL
        bool Has(std::string_view column) const;
    };
    // The new animal's row: what every animal needs (its breed, sex and a name) and the given columns.
    void InsertAnimal(int animalID, const CImportRecord& record, const ColumnValues& given);
    // The dam and sire columns the record's pedigree gives.
    void WritePedigree(const CImportRecord& record, ColumnValues& sets);
    int FindGroup(const std::string* name, int number, bool create);
    bool BreedExists(int breedID);
    void WriteTestDay(int animalID, CImportRecord& record);
    void WriteLactationSummary(int animalID, const CImportRecord& record);
    int GetTestID(const CImportRecord& record, const platform::DateTime& date);
    // Whether the record's weights are kilograms: as its file says, else as the metric option says.
    bool InKilograms(const CImportRecord& record) const;
    // A weight of the record in pounds, as the herd file stores them.
    double ConvertWeight(const CImportRecord& record, double weight) const;
    void ForgetFile(FileState& state, bool undone);
    // The record's events through the event service, each once: an event the herd already holds
    // (same type, animal and day) is not written again.
    void AddEvents(int animalID, bool isNew, const CImportRecord& record);
    // What a record has written for the animal it has just made: such an animal holds no other
    // events or reminders, so none needs looking for in the herd file.
    struct NewAnimalEvents {
        std::vector<std::pair<int, double>> events; // type and day
        std::vector<std::string> reminderTypes;     // by name
    };
    // fresh: the record's animal is new (null for an animal of the herd).
    void AddEvent(int animalID, NewAnimalEvents* fresh, int eventTypeID,
                  const CImportValue<platform::DateTime>& date, const std::string* notes,
                  const std::string* sire = nullptr);
    // Calving and dry-off reminders for the animals found pregnant, in one transaction.
    bool PostProcess();

    CHerdDocument& m_document;
    std::unique_ptr<CDecidedEventAnswers> m_answers;
    std::unique_ptr<CEventRecorder> m_recorder;
    std::unique_ptr<CImportAnimalKeys> m_keys; // of the file being imported
    int m_nextAnimalID = -1;                   // in the file being imported; -1 until read
    FileState* m_file = nullptr;               // the state of the file being imported
    const CImportFile* m_reader = nullptr;     // the reader of that file while its records are read
    struct LactationStatements {
        explicit LactationStatements(CVTDatabase* db);
        CVTStatement find, update, insert;
    };
    std::unique_ptr<LactationStatements> m_lactationRows; // of the file being imported
    std::set<int> m_breeds;                               // the herd's BreedIDs
    std::string m_errorText;
    std::vector<int> m_importedAnimals;
    std::unordered_set<int> m_imported;  // the same animals, to find one at once
    std::set<std::string> m_keptNames;   // stored names already warned about
    platform::DateTime m_readerTestDate; // the test date the user gave for a report without one
    int m_lastTestID = -1;
    platform::DateTime m_lastTestDate;
    int m_recordCount = 0;
};
