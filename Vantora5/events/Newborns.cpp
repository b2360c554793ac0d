// The newborns of a calving: their parentage and the rows each one gets.
#include "database/AnimalRS.h"
#include "database/EventArgRS.h"
#include "database/EventRS.h"
#include "database/Globals.h"
#include "database/GroupMembershipRS.h"
#include "database/GrowthRS.h"
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "database/VTTransactionGuard.h"
#include "events/EventRecorder.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "model/Semen.h"
#include "platform/core/Text.h"

using platform::DateTime;

namespace {

// Stored in HowAcquired for an animal added by WriteNewborn.
constexpr int kHowAcquiredBorn = 2;

// Property values arrive as text; one that does not parse as a whole number gives the fallback.
int ReadWhole(const std::string& text, int fallback) {
    const auto value = platform::ParseInt(text);
    return value ? static_cast<int>(*value) : fallback;
}

// An animal of the herd by its barn name as of the date, else a semen item by its barn name; -1.
int FindSireID(CHerdDocument& document, const std::string& barnName, const DateTime& date) {
    // Animals are searched first, so an animal wins over a semen item of the same name. The ID
    // returned can belong to either kind, and the caller puts it in SireID without noting which.
    CVantoraObjectList& objects = document.GetObjectList();
    if (auto* sire = objects.FindByProperty<CAnimal>("Barn Name", barnName, date))
        return sire->GetID();
    if (auto* semen = objects.FindByProperty<CSemen>("Barn Name", barnName, date))
        return semen->GetID();
    return -1;
}

} // namespace

// Fills in the parentage of an ordinary breeding first, then replaces dam and sire if the
// pregnancy came from an embryo transfer. The early returns after the dam is found therefore hand
// back the ordinary parentage. If the dam is not in the list, the result has just her ID and the
// birth date.
CNewbornParentage CEventRecorder::GetNewbornParentage(int damID, const DateTime& calvingDate) {
    CNewbornParentage parentage;
    parentage.CalvingAnimalID = damID;
    parentage.DamID = damID;
    parentage.BirthDate = calvingDate;
    auto* dam = m_document.GetObjectList().FindByID<CAnimal>(damID);
    if (!dam)
        return parentage;
    // Breed and barn name are read as of today, but the last breeding as of the calving date, so
    // that a later breeding of the dam is not taken for the sire of this calf.
    const DateTime today = GetToday();
    parentage.BreedID = ReadWhole(dam->GetPropertyValue("Breed ID", today), -1);
    parentage.DamBarnName = dam->GetPropertyValue("Barn Name", today);
    const std::string sire = dam->GetPropertyValue("Last Bred To ID", calvingDate);
    // A sire with an ID goes into SireID; otherwise the text of the breeding is kept in
    // OtherSireID.
    if (sire != kNoWhole)
        parentage.SireID = ReadWhole(sire, -1);
    else
        parentage.OtherSireID = dam->GetPropertyValue("Last Bred To", calvingDate);

    // A pregnancy from an embryo transfer: the donor and the sire come from the transfer.
    const DateTime dayBefore = calvingDate.AddDays(-1);
    // Asked as of the day before, so that events dated on the calving day do not affect the
    // answer.
    if (dam->GetPropertyValue("Embryo Transfer Date", dayBefore) == kNoDate)
        return parentage;
    std::string sireBarnName, sireRegistration, donorBarnName, donorRegistration;
    try {
        CEventRS rs(m_document.GetDatabase());
        rs.m_strFilter =
            FormatText("AnimalID = %d AND EventTypeID = %d AND IsFutureEvent = 0 AND EventDate < '%s'", damID,
                       kEmbryoTransfer, dayBefore.ToDBString().c_str());
        // Newest first, and just the first row is used. Of two transfers on the same date, the one
        // with the higher EventID counts.
        rs.m_strSort = "EventDate DESC, EventID DESC";
        rs.Open();
        if (rs.IsEOF())
            return parentage;
        CEventArgRS args(m_document.GetDatabase());
        args.m_strFilter = FormatText("EventID = %d", rs.m_EventID);
        // The arguments come as separate rows in no set order, so they are gathered by their type
        // number. One that is absent leaves its string empty, which the code below takes as not
        // given.
        for (args.Open(); !args.IsEOF(); args.MoveNext()) {
            switch (args.m_EventTypeArgID) {
            case 6:
                sireBarnName = args.m_ArgValue;
                break;
            case 7:
                sireRegistration = args.m_ArgValue;
                break;
            case 8:
                donorBarnName = args.m_ArgValue;
                break;
            case 9:
                donorRegistration = args.m_ArgValue;
                break;
            default:
                break;
            }
        }
    } catch (CVTDBException& e) {
        // Nothing read from the transfer has been put into the parentage yet, so a failure here
        // still returns the ordinary breeding whole.
        ReportDBException("Unable to begin/end transaction", e);
        return parentage;
    }
    CAnimal* donor =
        donorBarnName.empty()
            ? nullptr
            : m_document.GetObjectList().FindByProperty<CAnimal>("Barn Name", donorBarnName, calvingDate);
    // The donor becomes the dam, while CalvingAnimalID, BreedID and DamBarnName stay those of the
    // animal that calved.
    if (donor) {
        parentage.DamID = donor->GetID();
        parentage.DonorName = donorBarnName;
    } else {
        parentage.OtherDamID = donorRegistration;
    }
    const int sireID = sireBarnName.empty() ? -1 : FindSireID(m_document, sireBarnName, calvingDate);
    if (sireID != -1)
        parentage.SireID = sireID;
    else
        parentage.OtherSireID = sireRegistration;
    return parentage;
}

// Checks the entry first, then writes all its rows in one transaction, and adds the animal to the
// object list last. Returns the new AnimalID, or -1 after the user was told why. The focus pointer
// may be null; otherwise it receives 1 to 6 for the field to correct, or 0 when the write itself
// failed.
int CEventRecorder::WriteNewborn(const CNewbornParentage& parentage, const CNewbornEntry& entry, int* focus) {
    auto refuse = [&](const std::string& message, int field) {
        m_answerer.ShowMessage(message);
        if (focus)
            *focus = field;
        return -1;
    };
    // Cut before the checks, so the name tested for duplicates is the one stored: a name of 25
    // characters is compared by its first 20.
    const std::string barnName = platform::TruncateChars(entry.BarnName, 20);
    if (barnName.empty())
        return refuse(Translate("Please enter a barn name or number."), 1);
    // 0 is stored as "F" and 1 as "M"; other values count as no choice.
    if (entry.Sex != 0 && entry.Sex != 1)
        return refuse(Translate("Please select a sex."), 2);
    if (!m_document.FindGroupInfo(entry.GroupID))
        return refuse(Translate("Please select a group."), 3);
    if (entry.PurposeCode <= 0)
        return refuse(Translate("Please select a purpose."), 4);

    CVTDatabase* db = m_document.GetDatabase();
    try {
        CAnimalRS rs(db);
        // Only animals without an exit date block a name, so the name of one that has left can be
        // used again.
        rs.m_strFilter = "BarnName = " + QuoteForSQL(barnName, true) + " AND ExitDate IS NULL";
        rs.Open();
        if (!rs.IsEOF())
            return refuse(FormatTranslated("The name/number '%s' is already in use.", barnName.c_str()), 1);
    } catch (CVTDBException& e) {
        ReportDBException("Error checking for duplicate barn name/number", e);
        if (focus)
            *focus = 1;
        return -1;
    }

    const platform::NumberMarks marks = platform::InterfaceNumberMarks();
    // A blank field stays without a value and is accepted. Text that is no number is refused, as
    // is a weight of 0; for the BCS both limits are allowed, so 1 and 5 pass and 5.5 does not.
    std::optional<double> weight, bcs;
    if (!platform::Trim(entry.Weight).empty()) {
        weight = platform::ParseTypedNumber(entry.Weight, marks);
        if (!weight || *weight <= 0)
            return refuse(Translate("If you provide a weight, it must be a positive number."), 5);
    }
    if (!platform::Trim(entry.BCS).empty()) {
        bcs = platform::ParseTypedNumber(entry.BCS, marks);
        if (!bcs || *bcs < 1 || *bcs > 5)
            return refuse(
                Translate("If you provide a BCS, it must be a positive number between 1.0 and 5.0."), 6);
    }

    // The animal, its group and its birth measurement are one newborn: all of them or none.
    int animalID = -1;
    try {
        CVTTransactionGuard guard(*db);
        {
            // MAX gives NULL on an empty table, so the first animal gets 1; with 41 as the
            // largest, the next gets 42. Reading it inside the transaction keeps the number and
            // the insert that uses it together.
            CVTRecordSet largest(db);
            largest.Open("SELECT MAX(AnimalID) AS Largest FROM Animal");
            animalID = largest.IsColumnNull("Largest") ? 1 : largest.GetLongValue("Largest") + 1;
        }
        CAnimalRS rs(db);
        // Matches no row: the record set is opened just to add one.
        rs.m_strFilter = "1 = 0";
        rs.Open();
        rs.AddNew();
        rs.m_AnimalID = animalID;
        rs.m_BarnName = barnName;
        rs.m_Birthday = parentage.BirthDate;
        rs.m_BreedID = parentage.BreedID;
        rs.m_SireID = parentage.SireID;
        rs.m_OtherSireID = parentage.OtherSireID;
        rs.m_DamID = parentage.DamID;
        rs.m_OtherDamID = parentage.OtherDamID;
        rs.m_DateAcquired = parentage.BirthDate;
        rs.m_HowAcquired = kHowAcquiredBorn;
        rs.m_PurposeCode = entry.PurposeCode;
        rs.m_Sex = entry.Sex == 1 ? "M" : "F";
        rs.m_DoNotBreed = 0;
        rs.Update();
        rs.Close();

        CGroupMembershipRS member(db);
        member.m_strFilter = "1 = 0";
        member.Open();
        member.AddNew();
        member.m_ObjectID = animalID;
        member.m_GroupID = entry.GroupID;
        member.Update();
        member.Close();

        // Without a weight or BCS there is no growth row at all. With just one of them, the other
        // field is left unset. A metric weight is turned into pounds, so 40 kg is stored as about
        // 88.2.
        if (weight || bcs) {
            CGrowthRS growth(db);
            growth.m_strFilter = "1 = 0";
            growth.Open();
            growth.AddNew();
            growth.m_AnimalID = animalID;
            growth.m_Date = parentage.BirthDate;
            if (weight)
                growth.m_Weight =
                    m_document.GetHerdSettings().UseMetricMeasurements ? KilogramsToPounds(*weight) : *weight;
            if (bcs)
                growth.m_BCS = *bcs;
            growth.Update();
            growth.Close();
        }
        // An exception before this point leaves the guard uncommitted, and the rows written so far
        // are undone.
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Cannot add new animal to database", e);
        if (focus)
            *focus = 0;
        return -1;
    }
    // Done after the commit, so the list does not gain an animal whose rows were rolled back.
    m_document.GetObjectList().AddObject(std::make_unique<CAnimal>(animalID, &m_document));
    return animalID;
}
