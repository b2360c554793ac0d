#pragma once
// The herd's printed summaries: the semen inventory with its breeding results, and the breeding
// performance of each technician. Both are written into a page with the printout frame of
// ListPage.h.
#include "platform/core/DateTime.h"

#include <string>
#include <vector>

class CHerdDocument;
class CVTWebPage;

// "33%" for 3 of 9; empty when there were no breedings.
std::string FormatSuccessRate(int pregnancies, int breedings);

// Writes the whole semen inventory page: every semen item not marked inactive, in identifier order.
// Throws platform::FileException.
void WriteSemenInventoryPage(CVTWebPage& page, CHerdDocument* document, const std::string& reportHeader,
                             const platform::DateTime& today, bool gridLines);

// A technician's recorded breedings (those with a stored sire) and the ones that a confirmed
// pregnancy followed before any heat, breeding, negative check or calving; the last twelve months
// count breedings (and confirmations) dated on or after today less 365 days. Only what happened
// counts: reminders are passed over.
struct CTechnicianCounts {
    int breedings = 0;
    int breedingsLast12Months = 0;
    int pregnancies = 0;
    int pregnanciesLast12Months = 0;
};
// Throws CVTDBException.
CTechnicianCounts CountTechnicianBreedings(CHerdDocument* document, int operatorID,
                                           const platform::DateTime& today);

struct CTechnician {
    int operatorID = -1;
    std::string name;
};
// Writes the whole technician page, one row per technician in the order given. A database error
// is reported; the page then ends with the technicians counted before it. Throws
// platform::FileException.
void WriteTechnicianPage(CVTWebPage& page, CHerdDocument* document,
                         const std::vector<CTechnician>& technicians, const std::string& reportHeader,
                         const platform::DateTime& today, bool gridLines);
