#pragma once
// What the program's views ask of the herd document that they show: its herd file and the windows
// of one animal. The herd document implements it; tests implement it over a fixture herd.
#include <string>

class CNewAnimalRecord;
class CVTDatabase;

class IHerdWindowServices {
public:
    enum class Result { Done, Cancelled, NotAvailable };

    virtual ~IHerdWindowServices() = default;
    // The herd file the document has open (borrowed), or null.
    virtual CVTDatabase* GetHerdDatabase() = 0;
    // Activates an open details view of the animal or opens a new one.
    virtual Result OpenAnimalDetails(int animalId) = 0;
    // Asks the user for a new animal that carries the tag (the new-animal dialog with the tag in its
    // RFID field); Cancelled when the user cancels.
    virtual Result AskNewAnimal(const std::string& tag, CNewAnimalRecord& animal) = 0;
    // Takes the animal whose row was just written into the herd in memory and into the herd's
    // "Animals" group.
    virtual Result AddAnimalToHerd(int animalId) = 0;
};

// Adds the animal that carries an unknown tag as the user describes it in the new-animal dialog:
// its row, then the herd in memory. The new AnimalID, or -1 when the user cancelled or after the
// failure was shown ("not available" when the herd cannot ask).
int AddAnimalWithTag(IHerdWindowServices* services, const std::string& tag);
