#include "animaldetails/AnimalDetailsRecord.h"

#include "database/AnimalRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "model/VantoraObject.h"

#include <charconv>
#include <vector>

namespace {

int NumberOrNone(int stored) {
    return stored == kNullLong ? -1 : stored;
}

// "None" (-1) is stored as NULL, which every reference of the file reads as no reference.
int StoredReference(int id) {
    return id == -1 ? kNullLong : id;
}

// A date without a value is stored as NULL.
platform::DateTime StoredDate(const platform::DateTime& date) {
    return date.IsValid() ? date : platform::DateTime::Null();
}

// The barn name of the first other animal the filter finds; nothing when there is none.
std::optional<std::string> FindOther(CVTDatabase& database, const std::string& filter) {
    CAnimalRS rs(&database);
    rs.m_strFilter = filter;
    rs.Open();
    if (rs.IsEOF())
        return std::nullopt;
    return rs.m_BarnName;
}

void ReadRow(const CAnimalRS& rs, AnimalDetailsRecord& record) {
    record.animalID = rs.m_AnimalID;
    record.barnName = rs.m_BarnName;
    record.registeredName = rs.m_RegisteredName;
    record.visibleTag = rs.m_Tag;
    record.registrationID = rs.m_RegistrationNumber;
    record.otherID = rs.m_OtherID;
    record.monitorTag = rs.m_MonitorTag;
    record.notes = rs.m_Notes;
    record.rfid = rs.m_USAIN;
    record.female = rs.m_Sex != "M";
    record.breedID = NumberOrNone(rs.m_BreedID);
    record.doNotBreed = rs.m_DoNotBreed == 1;
    record.computerNumber = NumberOrNone(rs.m_ComputerNumber);
    record.parlorNumber = NumberOrNone(rs.m_ParlorNumber);
    record.birthday = rs.m_Birthday;
    record.weaningDate = rs.m_WeaningDate;
    record.neuteringDate = rs.m_NeuteringDate;
    record.sireID = NumberOrNone(rs.m_SireID);
    record.damID = NumberOrNone(rs.m_DamID);
    record.purposeCode = NumberOrNone(rs.m_PurposeCode);
    record.otherSireID = rs.m_OtherSireID;
    record.otherDamID = rs.m_OtherDamID;
    record.color = rs.m_Color;
    record.leftTatoo = rs.m_LeftTatoo;
    record.rightTatoo = rs.m_RightTatoo;
    record.markings = rs.m_Markings;
    record.pictureFileName = rs.m_PictureFileName;
    record.dateAcquired = rs.m_DateAcquired;
    record.exitDate = rs.m_ExitDate;
    record.howAcquired = NumberOrNone(rs.m_HowAcquired);
    record.exitReason = NumberOrNone(rs.m_ExitReason);
    record.exitNotes = rs.m_ExitNotes;
    record.previousLactations = rs.m_PreviousLactations == kNullLong ? 0 : rs.m_PreviousLactations;
    record.customerID = NumberOrNone(rs.m_CustomerID);
    record.billingProfileID = NumberOrNone(rs.m_BillingProfileID);
}

template <typename T> bool Same(const T& a, const T& b) {
    return a == b;
}
// A date box left empty gives no date, whichever way the row held none.
bool Same(const platform::DateTime& a, const platform::DateTime& b) {
    return a == b || (!a.IsValid() && !b.IsValid());
}

// The values the user changed since the window read them, put over the row as it is now, so that
// a change made meanwhile by another window stays.
template <typename... Member>
void KeepEdits(AnimalDetailsRecord& stored, const AnimalDetailsRecord& edited,
               const AnimalDetailsRecord& loaded, Member... members) {
    ((Same(edited.*members, loaded.*members) ? void() : void(stored.*members = edited.*members)), ...);
}

AnimalDetailsRecord Merged(const AnimalDetailsRecord& stored, const AnimalDetailsRecord& edited,
                           const AnimalDetailsRecord& loaded) {
    using R = AnimalDetailsRecord;
    AnimalDetailsRecord merged = stored;
    KeepEdits(merged, edited, loaded, &R::barnName, &R::registeredName, &R::visibleTag, &R::registrationID,
              &R::otherID, &R::monitorTag, &R::notes, &R::rfid, &R::female, &R::breedID, &R::doNotBreed,
              &R::computerNumber, &R::parlorNumber, &R::birthday, &R::weaningDate, &R::neuteringDate,
              &R::sireID, &R::damID, &R::purposeCode, &R::otherSireID, &R::otherDamID, &R::color,
              &R::leftTatoo, &R::rightTatoo, &R::markings, &R::pictureFileName, &R::dateAcquired,
              &R::exitDate, &R::howAcquired, &R::exitReason, &R::exitNotes, &R::previousLactations,
              &R::customerID, &R::billingProfileID);
    return merged;
}

} // namespace

bool ReadAnimalDetails(CVTDatabase& database, int animalID, AnimalDetailsRecord& record) {
    CAnimalRS rs(&database);
    rs.m_strFilter = FormatText("AnimalID = %d", animalID);
    rs.Open();
    if (rs.IsEOF())
        return false;
    ReadRow(rs, record);
    record.animalID = animalID;
    return true;
}

std::optional<int> ParseDetailsNumber(const std::string& text) {
    if (text.empty())
        return -1;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == kNullLong)
        return std::nullopt;
    return value;
}

DetailsConflictFound FindDetailsConflict(CVTDatabase& database, const AnimalDetailsRecord& record,
                                         bool culled) {
    const std::string self = FormatText(" AND AnimalID <> %d", record.animalID);
    if (!culled && !record.barnName.empty() &&
        FindOther(database,
                  "BarnName = " + QuoteForSQL(record.barnName, true) + self + " AND ExitDate IS NULL"))
        return {DetailsConflict::BarnName, record.barnName, {}};
    if (!record.rfid.empty())
        if (auto other = FindOther(database, "USAIN = " + QuoteForSQL(record.rfid, true) + self))
            return {DetailsConflict::RFID, record.rfid, *other};
    if (record.parlorNumber != -1)
        if (auto other = FindOther(database, FormatText("ParlorNumber = %d", record.parlorNumber) + self))
            return {DetailsConflict::ParlorNumber,
                    record.parlorNumberTyped.empty() ? std::to_string(record.parlorNumber)
                                                     : record.parlorNumberTyped,
                    *other};
    return {};
}

std::string DetailsConflictMessage(const DetailsConflictFound& conflict) {
    switch (conflict.kind) {
    case DetailsConflict::BarnName:
        return FormatTranslated("The barn name/number '%s' is already in use. Please choose another name or "
                                "number. Press Cancel to abandon all of your changes.",
                                conflict.value.c_str());
    case DetailsConflict::RFID:
        return FormatTranslated(
            "The RFID number '%s' is already in use by '%s'. Please choose another value. "
            "Press Cancel to abandon all of your changes.",
            conflict.value.c_str(), conflict.otherBarnName.c_str());
    case DetailsConflict::ParlorNumber:
        return FormatTranslated(
            "The parlor number '%s' is already in use by '%s'. Please choose another value. "
            "Press Cancel to abandon all of your changes.",
            conflict.value.c_str(), conflict.otherBarnName.c_str());
    case DetailsConflict::None:
        break;
    }
    return {};
}

bool WriteAnimalDetails(CHerdDocument& document, const AnimalDetailsRecord& edited,
                        const AnimalDetailsRecord& loaded) {
    CVTDatabase* database = document.GetDatabase();
    if (!database)
        return false;
    CVTTransactionGuard guard(*database);
    CAnimalRS rs(database);
    rs.m_strFilter = FormatText("AnimalID = %d", edited.animalID);
    rs.Open();
    if (rs.IsEOF())
        return false;
    AnimalDetailsRecord stored;
    ReadRow(rs, stored);
    const AnimalDetailsRecord record = Merged(stored, edited, loaded);
    if (record.exitDate.IsValid() && !rs.m_ExitDate.IsValid()) {
        // Culled now. The move writes its own exit data, which the row update below replaces with
        // the user's.
        rs.Close();
        CVantoraObject* animal = document.GetObjectList().FindByID(record.animalID);
        const int notInHerd = document.GetNotInHerdGroupID();
        if (animal) {
            const std::string group = animal->GetPropertyValue("Group ID", platform::DateTime::Today());
            int from = -1;
            std::from_chars(group.data(), group.data() + group.size(), from);
            LogGroupMove(animal, from, notInHerd, Translate("Animal culled"), platform::DateTime::Today());
        }
        document.RemoveFromAllGroups(record.animalID);
        document.AddObjectToGroup(record.animalID, notInHerd);
        rs.Open();
        if (rs.IsEOF())
            return false;
    }
    rs.Edit();
    rs.m_BarnName = record.barnName;
    rs.m_RegisteredName = record.registeredName;
    rs.m_Tag = record.visibleTag;
    rs.m_RegistrationNumber = record.registrationID;
    rs.m_OtherID = record.otherID;
    rs.m_MonitorTag = record.monitorTag;
    rs.m_Notes = record.notes;
    rs.m_USAIN = record.rfid;
    rs.m_Sex = record.female ? "F" : "M";
    rs.m_DoNotBreed = record.doNotBreed ? 1 : 0;
    rs.m_BreedID = StoredReference(record.breedID);
    rs.m_ComputerNumber = StoredReference(record.computerNumber);
    rs.m_ParlorNumber = StoredReference(record.parlorNumber);
    rs.m_Birthday = StoredDate(record.birthday);
    rs.m_WeaningDate = StoredDate(record.weaningDate);
    rs.m_NeuteringDate = StoredDate(record.neuteringDate);
    rs.m_SireID = StoredReference(record.sireID);
    rs.m_DamID = StoredReference(record.damID);
    rs.m_PurposeCode = StoredReference(record.purposeCode);
    rs.m_OtherSireID = record.otherSireID;
    rs.m_OtherDamID = record.otherDamID;
    rs.m_Color = record.color;
    rs.m_LeftTatoo = record.leftTatoo;
    rs.m_RightTatoo = record.rightTatoo;
    rs.m_Markings = record.markings;
    rs.m_PictureFileName = record.pictureFileName;
    rs.m_DateAcquired = StoredDate(record.dateAcquired);
    rs.m_ExitDate = StoredDate(record.exitDate);
    rs.m_HowAcquired = StoredReference(record.howAcquired);
    rs.m_ExitReason = StoredReference(record.exitReason);
    rs.m_ExitNotes = record.exitNotes;
    rs.m_PreviousLactations = record.previousLactations;
    rs.m_CustomerID = StoredReference(record.customerID);
    rs.m_BillingProfileID = StoredReference(record.billingProfileID);
    rs.Update();
    rs.Close();
    std::vector<int> calves;
    CAnimalRS children(database);
    children.m_strFilter = FormatText("DamID = %d", record.animalID);
    for (children.Open(); !children.IsEOF(); children.MoveNext())
        calves.push_back(children.m_AnimalID);
    children.Close();
    guard.Commit();

    // Memory follows the file only after the commit.
    CVantoraObjectList& objects = document.GetObjectList();
    objects.InvalidateIndexes();
    if (CVantoraObject* animal = objects.FindByID(record.animalID))
        animal->ClearPropertyCache();
    for (int calf : calves)
        if (CAnimal* child = objects.FindByID<CAnimal>(calf))
            for (const char* name : {"Maternal Granddam Other ID", "Maternal Grandsire Other ID",
                                     "Maternal Granddam Barn Name", "Maternal Grandsire Barn Name"})
                child->InvalidatePropertyValue(name);
    return true;
}
