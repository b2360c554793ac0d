#pragma once
// Heifers going back to their owner: each leaves the herd on the chosen date with the exit reason
// "Returned to Customer" and the raiser's notes, and moves into the herd's "Not in Herd" group.
#include "platform/core/DateTime.h"

#include <string>
#include <vector>

class CHerdDocument;

// The exit reason (code 10 of the herd's exit reasons) of a heifer returned to her owner.
inline constexpr int kExitReturnedToCustomer = 10;
// Exit notes are stored up to this many characters.
inline constexpr int kExitNotesLength = 50;

// Returns the animals of the document that the list names (identifiers without an animal are left
// alone): their group moves and exit data are written in one transaction, the exit data last so an
// animal already in Not in Herd keeps the date, notes and reason given here. A null date is taken
// as today. False after a failure was reported ("Cannot update animal"); nothing was then written.
// The animals' values are read again from the file either way.
bool ReturnHeifersToCustomer(CHerdDocument& document, const std::vector<int>& animalIDs,
                             const platform::DateTime& exitDate, const std::string& notes);
