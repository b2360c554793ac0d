#pragma once
// Computer numbers for the files of milk-recording systems, which know an animal by its number:
// an export may give an animal without one the next free number, stored at once so that every
// later file carries the same number and the receiving system keeps knowing the animal by it; and a
// number is written only when it fits its column.
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CAnimal;
class CHerdDocument;

// One more than the largest computer number of the herd file, 1 when no animal has one; -1 after a
// database failure, which is shown.
int GetNextComputerNumber(CHerdDocument* document);

// The numbers an export run gives while this object lives. A run that failed sends no number, so
// the numbers are taken back when the object ends, unless Keep was called: once the file was in
// place, or when the user stopped the run (the numbers drawn until then stay the animals').
class CGivenComputerNumbers {
public:
    explicit CGivenComputerNumbers(CHerdDocument* document);
    ~CGivenComputerNumbers();
    CGivenComputerNumbers(const CGivenComputerNumbers&) = delete;
    CGivenComputerNumbers& operator=(const CGivenComputerNumbers&) = delete;
    void Keep() { m_keep = true; }
    // Called by AssignComputerNumber.
    static void Given(int animalID, int number);

private:
    void TakeBack();
    CHerdDocument* m_document;
    CGivenComputerNumbers* m_outer;
    std::vector<std::pair<int, int>> m_given; // animal, number
    bool m_keep = false;
};

// Draws the next number and stores it as the animal's, in one transaction (another copy of the
// program working on the same file cannot draw the same number meanwhile). The number, or -1 when
// none could be drawn or stored (the failure is shown); the animal then keeps having none.
int AssignComputerNumber(CHerdDocument* document, CAnimal& animal);

// The animal's computer number, -1 for none. When it has none and `assign` is set, a number is
// assigned as above; when that fails the animal keeps none and -1 is returned, so no file carries
// a number the herd does not know.
int GetComputerNumber(CAnimal& animal, bool assign);

// The number with leading zeros to `width` characters ("%0*d"); nothing when it needs more, since
// the receiving system reads fixed columns and a longer number would shift every column after it.
std::optional<std::string> FitNumber(long long value, int width);
