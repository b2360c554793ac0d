#pragma once
// What the program's views ask of the herd document that they show: its herd file and the windows
// of one animal. The herd document implements it; tests implement it over a fixture herd.
#include <string>

class CBaseView;
class CVTDatabase;

class IHerdWindowServices {
public:
    enum class Result { Done, Cancelled, NotAvailable };

    virtual ~IHerdWindowServices() = default;
    // The herd file the document has open (borrowed), or null.
    virtual CVTDatabase* GetHerdDatabase() = 0;
    // Activates an open details view of the animal or opens a new one.
    virtual Result OpenAnimalDetails(int animalId) = 0;
    // Lets the user enter a new animal that carries the tag (the new-animal dialog with the tag
    // filled in), writes it to the herd, tells the other views (not `sender`) with hint 0 and opens
    // its details.
    virtual Result AddAnimalWithTag(const std::string& tag, CBaseView* sender) = 0;
};
