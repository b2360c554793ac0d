#pragma once
// Enrolling one new animal, without windows: an animal that joins the herd with its reproductive
// history (last calving, last breeding, confirmed pregnancy, dry-off), or a heifer received for
// raising with her owner, billing profile and first measurement. The Animal row, its group, its
// measurement and its events with their reminders are written in one transaction: all of them or
// none. The events go through the event service as the event dialog records them, except that the
// pending reminders an enrolment event settles are those of its own kind (and heats), and that a
// heifer's reminders name no parent event.
#include "platform/core/DateTime.h"

#include <string>

class CHerdDocument;

struct CEnrolmentEntry {
    bool Heifer = false; // a heifer received for raising
    int GroupID = -1;
    std::string BarnName; // a heifer's may be longer: its first 20 characters are kept
    platform::DateTime Birthday;
    int BreedID = -1;
    int PurposeCode = -1; // heifers: always 3
    bool Female = true;   // heifers: always
    int ComputerNumber = -1;
    int PreviousCalvings = 0;
    // Heifers: the day she arrived (also the day of her measurement), her owner and billing profile
    // (-1 none), and her measurement in the herd's units (-1 for a value not given).
    platform::DateTime DateAcquired;
    int CustomerID = -1;
    int BillingProfileID = -1;
    double Weight = -1;
    double Height = -1;
    double BCS = -1;
    // The events to record; an invalid date records none.
    platform::DateTime LastCalving;
    platform::DateTime LastBreeding;
    platform::DateTime ConfirmedPregnant;
    platform::DateTime DriedOff;
    std::string SireRegistrationID; // of the last breeding
};

enum class EnrolmentField { None, BarnName, ComputerNumber };

struct CEnrolmentConflict {
    EnrolmentField Field = EnrolmentField::None;
    std::string Message; // translated
};

// The barn name as it is stored: at most 20 characters.
std::string EnrolmentBarnName(const CEnrolmentEntry& entry);

// The animal of the herd (no exit date) that already has the barn name, as stored, or the computer
// number. Throws CVTDBException.
CEnrolmentConflict FindEnrolmentConflict(CHerdDocument& document, const CEnrolmentEntry& entry);

struct CEnrolmentResult {
    int AnimalID = -1; // -1: nothing was written
    CEnrolmentConflict Conflict;
};

// Writes the animal and its records; the new animal is then in the document. A conflict writes
// nothing; a database failure is reported ("Unable to add new animal to herd database") and
// leaves the file and the document as they were.
CEnrolmentResult EnrollAnimal(CHerdDocument& document, const CEnrolmentEntry& entry);
