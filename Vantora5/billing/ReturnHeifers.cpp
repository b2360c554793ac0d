/*
 * Looks the identifiers up first, then writes the group moves and exit fields of the found animals
 * under one transaction guard, and last clears those animals' cached values. An exception at any
 * animal skips the commit, so the animals handled before it are not returned either.
 */
#include "billing/ReturnHeifers.h"

#include "database/AnimalRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "platform/core/Text.h"

bool ReturnHeifersToCustomer(CHerdDocument& document, const std::vector<int>& animalIDs,
                             const platform::DateTime& exitDate, const std::string& notes) {
    std::vector<CAnimal*> animals;
    for (int id : animalIDs)
        if (auto* animal = document.GetObjectList().FindByID<CAnimal>(id))
            animals.push_back(animal);
    // Nothing to return counts as success, and no transaction is opened for it.
    if (animals.empty())
        return true;
    const platform::DateTime date = exitDate.IsValid() ? exitDate.DateOnly() : GetToday();
    // At -1 the moves below are skipped and only the exit data is written.
    const int notInHerd = document.GetNotInHerdGroupID();
    bool returned = false;
    try {
        CVTDatabase* db = document.GetDatabase();
        CVTTransactionGuard guard(*db);
        for (CAnimal* animal : animals) {
            // The moves first: entering Not in Herd would otherwise overwrite the exit with its own.
            if (notInHerd != -1 && (!document.RemoveFromAllGroups(animal->GetID()) ||
                                    !document.AddObjectToGroup(animal->GetID(), notInHerd)))
                throw CVTDBException("Error adding object to group");
            CAnimalRS rs(db);
            rs.m_strFilter = FormatText("AnimalID = %d", animal->GetID());
            rs.Open();
            if (rs.IsEOF())
                continue;
            rs.Edit();
            rs.m_ExitDate = date;
            rs.m_ExitNotes = platform::TruncateChars(notes, kExitNotesLength);
            rs.m_ExitReason = kExitReturnedToCustomer;
            rs.Update();
        }
        // Reached only when the loop ran through without an exception; the result turns true after
        // the commit, not before.
        guard.Commit();
        returned = true;
    } catch (CVTDBException& e) {
        // The transaction has ended: the message box no longer holds the file.
        ReportDBException("Cannot update animal", e);
    }
    // Runs after a failure too, so values cached during the abandoned transaction do not linger.
    for (CAnimal* animal : animals)
        animal->ClearPropertyCache();
    return returned;
}
