/*
 * Adds a new animal to the herd with its group, a first measurement and the past events given in
 * the entry, all within one database transaction. EnrollAnimal looks for a conflict, writes the
 * record, puts a matching object into the herd's list and then has the events recorded one by one.
 * The later steps need the animal's ID and its object, so they cannot move ahead of these.
 * Failures travel as exceptions to EnrollAnimal, which takes the object out of the list again,
 * while the uncommitted transaction is rolled back.
 */
#include "events/Enrolment.h"

#include "animaldetails/GrowthPage.h"
#include "database/AnimalRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTTransactionGuard.h"
#include "events/EventRecorder.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/HerdDocument.h"
#include "model/NewAnimalRecord.h"
#include "platform/core/Text.h"

#include <memory>

namespace {

constexpr int kHowAcquiredFromCustomer = 9;
constexpr int kHeiferPurpose = 3;
// Not related to the equal purpose value above: this one is a position in the request's Arguments.
constexpr int kSireRegistrationArg = 3;

// A failure the event service or the group move has already reported: only the roll-back is left.
struct AlreadyReported {};

// Does nothing when the date is not valid or the herd lacks the event type, so callers may pass
// dates that were left blank. A save that fails is thrown, which ends the whole enrolment.
void RecordEvent(CHerdDocument& document, int animalID, int eventTypeID, const platform::DateTime& date,
                 const CEnrolmentEntry& entry, std::vector<int> settled) {
    if (!date.IsValid() || !document.GetObjectList().FindByID<CEventType>(eventTypeID))
        return;
    // The history is what the user says it is: no question whether the animal may have the event.
    CDecidedEventAnswers answers;
    answers.recordAnyway = platform::IDYES;
    CEventRecorder recorder(document, answers);
    CEventRecordRequest request;
    request.AnimalIDs = {animalID};
    request.EventTypeID = eventTypeID;
    request.Date = date;
    // The form asks for none of the type's arguments but the sire: required ones may stay empty.
    request.FromOutside = true;
    if (eventTypeID == kBreeding && !entry.SireRegistrationID.empty())
        request.Arguments[kSireRegistrationArg] = entry.SireRegistrationID;
    request.RemindersWithoutParent = entry.Heifer;
    request.SettledReminderTypes = std::move(settled);
    // The proposal is made from the request itself, so type, date, arguments and settled reminder
    // types must be filled in before this line, and Save comes after it.
    request.Reminders = recorder.ProposeReminders(request).Rows;
    if (!recorder.Save(request).Saved)
        throw AlreadyReported();
}

} // namespace

// Trimming comes first so that leading blanks do not use up the 20 characters. Both the conflict
// check and the new record take the name from here, which keeps the compared and the stored name
// the same.
std::string EnrolmentBarnName(const CEnrolmentEntry& entry) {
    return platform::TruncateChars(platform::Trim(entry.BarnName), 20);
}

// Reports one conflict at most, the name before the number. Only animals without an exit date
// count, so the name of one that has left can be used again. Database errors are left to the
// caller.
CEnrolmentConflict FindEnrolmentConflict(CHerdDocument& document, const CEnrolmentEntry& entry) {
    CEnrolmentConflict conflict;
    const std::string barnName = EnrolmentBarnName(entry);
    {
        // Compared as stored: two long names that share their first 20 characters are one name.
        CAnimalRS rs(document.GetDatabase());
        rs.m_strFilter = "BarnName = " + QuoteForSQL(barnName, true) + " AND ExitDate IS NULL";
        rs.Open();
        if (!rs.IsEOF()) {
            conflict.Field = EnrolmentField::BarnName;
            conflict.Message =
                entry.Heifer
                    ? FormatTranslated("The name/number '%s' is already in use. Please choose another.",
                                       barnName.c_str())
                    : FormatTranslated("The name '%s' is already in use. Please choose another.",
                                       barnName.c_str());
            return conflict;
        }
    }
    // -1 stands for no computer number, which any number of animals may share.
    if (entry.ComputerNumber != -1) {
        CAnimalRS rs(document.GetDatabase());
        rs.m_strFilter = FormatText("ComputerNumber = %d AND ExitDate IS NULL", entry.ComputerNumber);
        rs.Open();
        if (!rs.IsEOF()) {
            conflict.Field = EnrolmentField::ComputerNumber;
            conflict.Message = FormatTranslated(
                "The computer number %s is already in use by '%s'.  Computer numbers must be unique.",
                std::to_string(entry.ComputerNumber).c_str(), rs.m_BarnName.c_str());
        }
    }
    return conflict;
}

CEnrolmentResult EnrollAnimal(CHerdDocument& document, const CEnrolmentEntry& entry) {
    CEnrolmentResult result;
    CVTDatabase* db = document.GetDatabase();
    CVantoraObjectList& objects = document.GetObjectList();
    int animalID = -1;
    try {
        CVTTransactionGuard guard(*db);
        result.Conflict = FindEnrolmentConflict(document, entry);
        // Leaves without a commit and before anything has been written; the caller reads the
        // reason from Conflict.
        if (result.Conflict.Field != EnrolmentField::None)
            return result;

        CNewAnimalRecord record;
        record.barnName = EnrolmentBarnName(entry);
        record.birthday = entry.Birthday.DateOnly();
        record.breedId = entry.BreedID;
        // A heifer's values are fixed here whatever the entry says: an entry with two previous
        // calvings is still stored with 0. She also gets no computer number, and her barn name
        // doubles as her tag.
        record.purposeCode = entry.Heifer ? kHeiferPurpose : entry.PurposeCode;
        record.female = entry.Heifer || entry.Female;
        record.previousLactations = entry.Heifer ? 0 : entry.PreviousCalvings;
        record.computerNumber = entry.Heifer ? -1 : entry.ComputerNumber;
        if (entry.Heifer) {
            record.tag = record.barnName;
            record.dateAcquired = entry.DateAcquired.DateOnly();
            record.howAcquired = kHowAcquiredFromCustomer;
            record.customerID = entry.CustomerID;
            record.billingProfileID = entry.BillingProfileID;
        }
        animalID = record.Write(*db);

        auto animal = std::make_unique<CAnimal>(animalID, &document);
        animal->SetSummaryValues(record.barnName, record.computerNumber, record.tag, record.birthday,
                                 record.female ? "F" : "M", record.previousLactations, record.dateAcquired,
                                 platform::DateTime(), record.breedId, std::string(), false, std::string());
        // The pointer is taken before the move, because the list owns the object afterwards and
        // the unique_ptr is empty.
        CAnimal* added = animal.get();
        objects.AddObject(std::move(animal));
        if (!document.AddObjectToGroup(animalID, entry.GroupID))
            throw AlreadyReported();

        // A negative value means not measured, and one real value is enough: weight 85 with height
        // and BCS at -1 still leads to a measurement.
        if (entry.Heifer && (entry.Weight >= 0 || entry.Height >= 0 || entry.BCS >= 0)) {
            std::unique_ptr<CMeasurement> measurement = MakeMeasurement(
                document, *added, entry.DateAcquired.DateOnly(), entry.Weight, entry.Height, entry.BCS);
            if (measurement && !added->AddMeasurement(std::move(measurement)))
                throw AlreadyReported();
        }

        if (!entry.Heifer)
            RecordEvent(document, animalID, kCalving, entry.LastCalving, entry, {kCalving});
        // A breeding settles heat reminders as well as breeding ones; the pregnancy check below
        // does the same for heat.
        RecordEvent(document, animalID, kBreeding, entry.LastBreeding, entry, {kBreeding, kHeat});
        RecordEvent(document, animalID, kConfirmedPregnant, entry.ConfirmedPregnant, entry,
                    {kConfirmedPregnant, kHeat});
        if (!entry.Heifer)
            RecordEvent(document, animalID, kDryOff, entry.DriedOff, entry, {kDryOff});
        guard.Commit();
    } catch (CVTDBException& e) {
        // The guard is destroyed before this handler runs, but it covers only the database. The
        // object in memory has to be removed by hand, and an ID of -1 shows that no record was
        // written.
        if (animalID != -1)
            objects.DeleteObject(animalID);
        ReportDBException("Unable to add new animal to herd database", e);
        return result;
    } catch (const AlreadyReported&) {
        if (animalID != -1)
            objects.DeleteObject(animalID);
        return result;
    }
    if (CAnimal* animal = objects.FindByID<CAnimal>(animalID))
        animal->ResetEvents();
    // Set only after the commit, so the failure paths above return without the new ID.
    result.AnimalID = animalID;
    return result;
}
