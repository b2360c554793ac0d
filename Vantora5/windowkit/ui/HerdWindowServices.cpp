/*
 * Asks for a new animal's details with the tag filled in, writes the record and hands its id to
 * the herd window. Returns the id, or -1 when a step fails or the user does not finish.
 */
#include "windowkit/ui/HerdWindowServices.h"

#include "database/Messages.h"
#include "database/VTDBException.h"
#include "model/NewAnimalRecord.h"
#include "windowkit/ui/BaseView.h"

int AddAnimalWithTag(IHerdWindowServices* services, const std::string& tag) {
    using Result = IHerdWindowServices::Result;
    CVTDatabase* herd = services ? services->GetHerdDatabase() : nullptr;
    CNewAnimalRecord animal;
    animal.rfid = tag;
    const Result asked = herd ? services->AskNewAnimal(tag, animal) : Result::NotAvailable;
    if (asked == Result::NotAvailable)
        ShowNotAvailable();
    if (asked != Result::Done)
        return -1;
    int id = -1;
    try {
        id = animal.Write(*herd);
    } catch (CVTDBException& e) {
        ReportDBException("Error creating new animal record", e);
        return -1;
    }
    // services can't be null here: Done is only reached with a herd database.
    if (services->AddAnimalToHerd(id) == Result::NotAvailable) {
        ShowNotAvailable();
        return -1;
    }
    return id;
}
