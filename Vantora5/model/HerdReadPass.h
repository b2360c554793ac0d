#pragma once
// Whole-herd reading. An animal reads its records and the few rows its properties look up (its
// group, its sire's and dam's names, a breed, a reason, a customer) on first demand, one query
// each; that is right for one animal. A list, report or chart over much of the herd opens a read
// pass instead: it reads each table once for every animal, with the same results, so the cost of
// the evaluation grows with the herd and not with the herd times the tables.
//
//     CHerdReadPass pass(document, asOf);
//     for (CAnimal* animal : animals) {
//         ... animal->GetPropertyValue(name, asOf) ...
//         pass.Release(animal); // a list that has shown the animal's values
//     }
//
// The records read (events with their arguments, measurements, test days, lactation summaries,
// the identity values) stay with the animals as their own reads would. The looked-up rows serve
// only while the pass lasts: nothing may write to the herd file meanwhile. A table that cannot be
// read is simply not served, and the animals read their rows themselves as before.
//
// A pass reads every table at once, or, made to read on demand, each kind of record for the whole
// herd when the first animal needs it: a check list whose conditions only look at events then
// reads the events and nothing else. Made to read in slices, it reads on demand too, but the events,
// test days, stored summaries and parlour sessions (most of an animal's records) for a slice of the
// herd's animals at a time, the slice of the animal that first needs them: a list that goes through the animals in turn and lets
// go of each one's records holds no more than a slice's at any time. While the list works through a
// slice, the next slice's records are read on a connection of their own, on a second thread, unless
// this connection holds uncommitted work; they go to the animals when the list reaches that slice,
// exactly as if read then.
#include "model/VTEvent.h"
#include "platform/core/DateTime.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class CAnimal;
class CHerdDocument;
class CParlorQueryRS;
class CVTDatabase;

// The lookup rows, as the single-row reads of the properties give them.
struct CAnimalDetailsRow {
    std::string BarnName;
    std::string BreedName;
    int CustomerID = -1;
    int BillingProfileID = -1;
    double BirthWeight = -1; // -1 when not recorded
    double BirthHeight = -1;
};
struct CAnimalGroupRow {
    int GroupID = -1;
    std::string GroupName;
};
struct CSemenRow {
    std::string BarnName;
    std::string NAABCode;
    int BreedID = -1; // -1 when not recorded
};

class CHerdReadPass {
public:
    // The kinds of records a pass reads for the whole herd.
    enum Records : unsigned {
        kIdentity = 0x1,     // the animal rows: identity values and details
        kEvents = 0x2,       // with their arguments
        kMeasurements = 0x4, // growth rows and the birth measures
        kTestDays = 0x8,
        kSummaries = 0x10, // stored lactation summaries
        kSessions = 0x20,  // the newest two parlour sessions up to the as-of day
        kLookups = 0x40,   // groups, semen, breeds, reasons, customers, billing profiles
        kAllRecords = 0x7F,
        // Read a slice at a time by a pass that reads in slices.
        kSliced = kEvents | kTestDays | kSummaries | kSessions,
    };
    enum class Reading { AllAtOnce, OnDemand, InSlices };
    // The animals of a slice: a few MB of records. Tests make it smaller.
    static constexpr size_t kSliceAnimals = 1024;
    static void SetSliceSizeForTesting(size_t animals);

    // Moves every animal of the document to the as-of date and reads the tables (at once, or each
    // kind when first needed).
    CHerdReadPass(CHerdDocument* document, const platform::DateTime& asOf,
                  Reading reading = Reading::AllAtOnce);
    // A pass for a few animals of the herd (those a change touched): each kind of record is read for
    // them alone, when one of them first needs it, in one read instead of one for each animal; other
    // animals read their own.
    CHerdReadPass(CHerdDocument* document, const platform::DateTime& asOf, const std::vector<int>& animalIDs);
    ~CHerdReadPass();
    CHerdReadPass(const CHerdReadPass&) = delete;
    CHerdReadPass& operator=(const CHerdReadPass&) = delete;

    // False when a table could not be read (its rows are then read one at a time).
    bool IsComplete() const { return m_complete; }
    // Reads the records for the whole herd unless they were read (or tried) before; read in slices,
    // the events and test days of the animal's slice instead (none without an animal).
    void Provide(unsigned records, int animalID = 0);
    // The same on the document's open pass, if any; an animal calls it before reading records of
    // its own.
    static void Provide(CHerdDocument* document, unsigned records, int animalID = 0);
    // Lets go of the records the pass gave the animal (events, measurements, test days,
    // summaries): a list calls it once the animal's row is filled, so that a whole herd's records do
    // not stay beside its values. Records the animal held before the pass stay. Should the animal
    // need them again, it reads them from the herd file as before.
    void Release(CAnimal* animal);

private:
    friend std::optional<CAnimalDetailsRow> ReadAnimalDetails(CHerdDocument* document, int animalID);
    friend std::optional<CAnimalGroupRow> ReadAnimalGroup(CHerdDocument* document, int animalID);
    friend std::optional<CSemenRow> ReadSemenRow(CHerdDocument* document, int semenID);
    friend std::optional<std::string> ReadBreedName(CHerdDocument* document, int breedID);
    friend std::optional<std::string> ReadReasonName(CHerdDocument* document, int codeID);
    friend std::optional<std::string> ReadCustomerName(CHerdDocument* document, int customerID);
    friend std::optional<std::string> ReadBillingProfileName(CHerdDocument* document, int profileID);

    // A slice's records as read, by animal, before they go to the animals.
    struct SliceRecords;
    // The records of the animals numbered first to last; the sliced records of `readAhead` where
    // it holds them.
    void ReadRecords(unsigned records, int first, int last, SliceRecords* readAhead = nullptr);
    // The events' arguments in event order, read once when events are first read, and kept for the
    // slices to come.
    struct EventArgument {
        int eventID;
        int typeArgID;
        std::string value;
    };
    std::vector<EventArgument> m_arguments;
    bool m_argumentsRead = false;
    bool m_argumentsComplete = false;
    void ReadArguments(CVTDatabase* db);
    // The sliced records (of `records`) of the animals the filter names (all for none), on any
    // connection and any thread: of the animals `wanted` that do not hold them yet, or of every
    // animal without.
    // With the events' arguments when `arguments` is given.
    static SliceRecords ReadSlice(CVTDatabase* db, CHerdDocument* document,
                                  const std::vector<EventArgument>* arguments, const platform::DateTime& asOf,
                                  unsigned records, const std::string& inSlice,
                                  const std::unordered_map<int, CAnimal*>* wanted);
    // The few animals a pass is for, in order, and as an SQL list; none for a whole-herd pass.
    std::vector<int> m_onlyIDs;
    std::string m_onlyList;
    bool IsForFewAnimals() const { return !m_onlyList.empty(); }
    // Read in slices, the document's animals when the pass began, by number.
    std::vector<std::pair<int, CAnimal*>> m_animals;
    // The slices' first animal numbers, and the records read (or tried) for each.
    std::vector<int> m_sliceFirst;
    std::vector<unsigned> m_sliceRead;
    void ReadSliceRecords(unsigned records, size_t slice);
    // The pass's second thread, which reads slices ahead in turn on a connection of its own; made
    // when first needed.
    class Reader;
    std::unique_ptr<Reader> m_reader;
    bool m_readerTried = false;
    // A slice's records being read (or read) there.
    struct SliceReading;
    std::vector<std::unique_ptr<SliceReading>> m_readingAhead; // for one slice at a time
    void ReadAhead(size_t slice);
    void ReadLookups();

    // A table's rows by key; `read` false when the table could not be read.
    template <class Row> struct Table {
        bool read = false;
        std::unordered_map<int, Row> rows;
    };
    // The row of `key` from the document's open pass when it read the table, else the first row of
    // `filter` that a recordset of type RS reads from the herd file, made by `makeRow`.
    template <class RS, class Row, class MakeRow>
    static std::optional<Row> ReadRow(CHerdDocument* document, Table<Row> CHerdReadPass::*table,
                                      unsigned records, int key, const std::string& filter, const char* sort,
                                      MakeRow makeRow);

    CHerdDocument* m_document;
    platform::DateTime m_asOf;
    unsigned m_provided = 0; // the records read or tried
    CHerdReadPass* m_outer;  // a pass already open on the document (kept for its end)
    bool m_complete = true;
    Table<CAnimalDetailsRow> m_details;
    Table<CAnimalGroupRow> m_groups;
    Table<CSemenRow> m_semen;
    Table<std::string> m_breeds;
    Table<std::string> m_reasons;
    Table<std::string> m_customers;
    Table<std::string> m_profiles;
    // The kinds of records the pass gave each animal.
    std::unordered_map<CAnimal*, unsigned> m_given;
};

// The single-row reads of the properties: from the document's open read pass when there is one,
// else from the herd file. Nothing when there is no such row; CVTDBException when the file cannot
// be read.
std::optional<CAnimalDetailsRow> ReadAnimalDetails(CHerdDocument* document, int animalID);
// The first group (by identifier) the animal belongs to.
std::optional<CAnimalGroupRow> ReadAnimalGroup(CHerdDocument* document, int animalID);
std::optional<CSemenRow> ReadSemenRow(CHerdDocument* document, int semenID);
std::optional<std::string> ReadBreedName(CHerdDocument* document, int breedID);
// A reason code's name; the reserved entries are no reasons.
std::optional<std::string> ReadReasonName(CHerdDocument* document, int codeID);
std::optional<std::string> ReadCustomerName(CHerdDocument* document, int customerID);
std::optional<std::string> ReadBillingProfileName(CHerdDocument* document, int profileID);

// One parlour session as read, its NULL columns kept as the recordset's markers.
std::unique_ptr<CLactationData> ReadParlorSession(const CParlorQueryRS& rs);
