/*
 * Gives animals their computer numbers and takes them back when the run that drew them is not
 * kept. AssignComputerNumber draws and stores a number in one transaction, then reports it to the
 * innermost live CGivenComputerNumbers, whose destructor withdraws what it collected unless m_keep
 * is set. Database and cached property are changed together, the database first, so that the cache
 * follows only a successful commit.
 */
#include "export/ComputerNumbers.h"

#include "database/AnimalSummaryQueryRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "reports/Query.h"

#include <climits>
#include <cstdio>
#include <memory>

namespace {
constexpr const char* kDrawFailure = "Unable to generate new computer number (index)";
CGivenComputerNumbers* s_current = nullptr;
} // namespace

// Objects nest: each remembers the one before it and puts it back on destruction, so they must be
// destroyed in reverse order of creation. A number is recorded only with the innermost object and
// is not passed outward.
CGivenComputerNumbers::CGivenComputerNumbers(CHerdDocument* document)
    : m_document(document), m_outer(s_current) {
    s_current = this;
}

CGivenComputerNumbers::~CGivenComputerNumbers() {
    s_current = m_outer;
    if (!m_keep)
        TakeBack();
}

// With no collecting object alive nothing is recorded, and the number simply stays with the
// animal.
void CGivenComputerNumbers::Given(int animalID, int number) {
    if (s_current)
        s_current->m_given.emplace_back(animalID, number);
}

void CGivenComputerNumbers::TakeBack() {
    if (m_given.empty())
        return;
    try {
        CVTTransactionGuard guard(*m_document->GetDatabase());
        // Only a number the animal still has: another copy of the program may have changed it.
        for (const auto& [animalID, number] : m_given)
            m_document->GetDatabase()->ExecuteSQL(FormatText(
                "UPDATE Animal SET ComputerNumber = NULL WHERE AnimalID = %d AND ComputerNumber = %d",
                animalID, number));
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Cannot update animal's computer number", e);
        // The withdrawal was not completed, so the cached numbers are left as they are.
        return;
    }
    for (const auto& given : m_given)
        if (auto* animal = m_document->GetObjectList().FindByID<CAnimal>(given.first)) {
            animal->InvalidatePropertyValue("Computer Number");
            animal->CachePropertyValue("Computer Number", kNoWhole);
        }
    m_document->GetObjectList().InvalidateIndexes();
}

// The descending sort puts the largest number in the first row. A largest of 57 gives 58, even if
// lower numbers are free; no numbers at all, or a largest below 1, gives 1.
int GetNextComputerNumber(CHerdDocument* document) {
    try {
        CAnimalSummaryQueryRS rs(document->GetDatabase());
        rs.m_strFilter = "ComputerNumber IS NOT NULL";
        rs.m_strSort = "ComputerNumber DESC";
        rs.Open();
        const bool any = !rs.IsEOF();
        const int largest = any ? rs.m_ComputerNumber : 0;
        rs.Close();
        // Adding 1 to INT_MAX would overflow. The exception is caught below, so the caller gets
        // the message and -1 as for a database error.
        if (largest == INT_MAX)
            throw CVTDBException("Every computer number is in use");
        return largest < 1 ? 1 : largest + 1;
    } catch (CVTDBException& e) {
        ReportDBException(kDrawFailure, e);
        return -1;
    }
}

int AssignComputerNumber(CHerdDocument* document, CAnimal& animal) {
    CVTDatabase& db = *document->GetDatabase();
    std::unique_ptr<CVTTransactionGuard> guard;
    try {
        // The transaction opens before the largest number is read, so that reading it and storing
        // its successor belong together. It is held by pointer so the error path can end it early.
        guard = std::make_unique<CVTTransactionGuard>(db);
    } catch (CVTDBException& e) {
        ReportDBException(kDrawFailure, e);
        return -1;
    }
    const int number = GetNextComputerNumber(document);
    // GetNextComputerNumber has already reported the failure; returning drops the guard without a
    // commit.
    if (number == -1)
        return -1;
    try {
        db.ExecuteSQL(
            FormatText("UPDATE Animal SET ComputerNumber = %d WHERE AnimalID = %d", number, animal.GetID()));
        guard->Commit();
        // Reported only after the commit, so a number that was never stored does not enter the
        // list to take back.
        CGivenComputerNumbers::Given(animal.GetID(), number);
    } catch (CVTDBException& e) {
        // Ends the transaction before the barn name is read and the error is reported.
        guard.reset();
        ReportDBException("Cannot update animal's computer number for " +
                              animal.GetPropertyValue("Barn Name", GetToday()),
                          e);
        return -1;
    }
    // The animal's value is set rather than read again: a whole-herd read in progress would
    // still serve the old row.
    animal.InvalidatePropertyValue("Computer Number");
    animal.CachePropertyValue("Computer Number", std::to_string(number));
    document->GetObjectList().InvalidateIndexes();
    return number;
}

// Without assign this only looks: an animal that has no number gives -1 and nothing is drawn or
// stored.
int GetComputerNumber(CAnimal& animal, bool assign) {
    const std::string stored = animal.GetPropertyValue("Computer Number", GetToday());
    if (stored != kNoWhole)
        return ReadLeadingInteger(stored);
    return assign ? AssignComputerNumber(animal.GetDocument(), animal) : -1;
}

// Pads with leading zeros to the width: 42 in width 5 becomes "00042". A value that needs more
// room, such as 123456, gives no result instead of a cut number, since extra digits would shift
// the columns after it.
std::optional<std::string> FitNumber(long long value, int width) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%0*lld", width, value);
    if (length < 0 || length > width)
        return std::nullopt;
    return std::string(text, static_cast<size_t>(length));
}
