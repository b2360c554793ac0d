/*
 * Moves one animal's values between its Animal row and the details window's record, driven by a
 * table that ties each column to a record member, a label and a storage kind. Reading fills a
 * record from the row. Writing reads the row again inside a transaction, compares four versions of
 * each value through that table, and builds one UPDATE from the fields that survive. Conflict and
 * uniqueness checks come before the first write, and the cached objects are refreshed after the
 * commit. A field missing from the table is neither compared nor written.
 */
#include "animaldetails/AnimalDetailsRecord.h"

#include "database/AnimalRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/VantoraObject.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// The database marks a missing number with kNullLong, the record with -1. Every optional number
// passes through here, so the rest of the code tests for -1 alone.
int NumberOrNone(int stored) {
    return stored == kNullLong ? -1 : stored;
}

// The barn name of the first other animal the filter finds; nothing when there is none.
std::optional<std::string> FindOther(CVTDatabase& database, const std::string& filter) {
    // The filter must exclude the animal being edited, or its own row would count as the other
    // one. Only the first row is looked at, since one match is enough to refuse a value.
    CAnimalRS rs(&database);
    rs.m_strFilter = filter;
    rs.Open();
    if (rs.IsEOF())
        return std::nullopt;
    return rs.m_BarnName;
}

// Leaves parlorNumberTyped alone, because the row keeps only the number and not the way it was
// typed.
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
    // Anything but "M" reads as female, an empty column included.
    record.female = rs.m_Sex != "M";
    record.breedID = NumberOrNone(rs.m_BreedID);
    // Only a stored 1 sets the flag, so a row without a value reads as false.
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
    // This count has no "none" state: a missing value becomes 0 here, not -1 as for the other
    // numbers.
    record.previousLactations = rs.m_PreviousLactations == kNullLong ? 0 : rs.m_PreviousLactations;
    record.customerID = NumberOrNone(rs.m_CustomerID);
    record.billingProfileID = NumberOrNone(rs.m_BillingProfileID);
}

using R = AnimalDetailsRecord;

// How a value of the record is stored in its column and named in messages.
enum class Kind {
    Text,      // a text, stored as it is
    Reference, // another object (a choice on the page), -1 stored as NULL
    Number,    // a number the user types, -1 (empty) stored as NULL
    Whole,     // a number stored as it is
    Sex,       // the female flag, stored as "F" or "M"
    Flag,      // a check box, stored as 0 or 1
    Date       // a date, none stored as NULL
};

// One editable value: its column, its label and the record member that holds it. Exactly one of
// the four member pointers is set, and it must suit the kind: Same, StoredValue and ShownValue
// choose the pointer by kind without testing it, while Copy goes by whichever pointer is set.
struct Field {
    const char* column;
    const char* group; // the page's group the label sits in, or null
    const char* label;
    Kind kind;
    std::string R::*text = nullptr;
    int R::*number = nullptr;
    bool R::*flag = nullptr;
    platform::DateTime R::*date = nullptr;
};

// These four helpers fill the one member pointer that belongs to the kind and leave the others
// null, so a table entry cannot pair a kind such as Date with a text member.
Field TextField(const char* column, const char* label, std::string R::*member, const char* group = nullptr) {
    return {.column = column, .group = group, .label = label, .kind = Kind::Text, .text = member};
}
// The kind is passed in because Reference, Number and Whole all live in an int and differ only in
// how they are stored and shown.
Field NumberField(Kind kind, const char* column, const char* label, int R::*member,
                  const char* group = nullptr) {
    return {.column = column, .group = group, .label = label, .kind = kind, .number = member};
}
// Serves both Sex and Flag, which share a bool member but are stored as letters and as 0 or 1.
Field FlagField(Kind kind, const char* column, const char* label, bool R::*member) {
    return {.column = column, .group = nullptr, .label = label, .kind = kind, .flag = member};
}
Field DateField(const char* column, const char* label, platform::DateTime R::*member) {
    return {.column = column, .group = nullptr, .label = label, .kind = Kind::Date, .date = member};
}

// The values of the window, with the labels of their pages.
const Field kFields[] = {
    TextField("BarnName", "Barn Name or Number:", &R::barnName),
    TextField("RegisteredName", "Registered Name:", &R::registeredName),
    TextField("Tag", "Visible Tag:", &R::visibleTag),
    TextField("RegistrationNumber", "Registration ID:", &R::registrationID),
    TextField("OtherID", "Other ID:", &R::otherID),
    TextField("MonitorTag", "Monitor Tag:", &R::monitorTag),
    TextField("Notes", "Notes:", &R::notes),
    TextField("USAIN", "RFID:", &R::rfid),
    FlagField(Kind::Sex, "Sex", "Gender", &R::female),
    NumberField(Kind::Reference, "BreedID", "Breed:", &R::breedID),
    FlagField(Kind::Flag, "DoNotBreed", "Do Not Breed", &R::doNotBreed),
    NumberField(Kind::Number, "ComputerNumber", "Computer/DHI Number:", &R::computerNumber),
    NumberField(Kind::Number, "ParlorNumber", "Parlor Number:", &R::parlorNumber),
    DateField("Birthday", "Date of Birth:", &R::birthday),
    DateField("WeaningDate", "Weaning Date:", &R::weaningDate),
    DateField("NeuteringDate", "Neutering Date:", &R::neuteringDate),
    NumberField(Kind::Reference, "SireID", "Sire", &R::sireID),
    NumberField(Kind::Reference, "DamID", "Dam", &R::damID),
    NumberField(Kind::Reference, "PurposeCode", "Purpose:", &R::purposeCode),
    TextField("OtherSireID", "Other ID:", &R::otherSireID, "Sire"),
    TextField("OtherDamID", "Other ID:", &R::otherDamID, "Dam"),
    TextField("Color", "Color:", &R::color),
    TextField("LeftTatoo", "Left:", &R::leftTatoo, "Brand/Tatoo:"),
    TextField("RightTatoo", "Right:", &R::rightTatoo, "Brand/Tatoo:"),
    TextField("Markings", "Distinguishing Marks:", &R::markings),
    TextField("PictureFileName", "Picture:", &R::pictureFileName),
    DateField("DateAcquired", "Date Entered Herd", &R::dateAcquired),
    DateField("ExitDate", "Date Left Herd", &R::exitDate),
    NumberField(Kind::Reference, "HowAcquired", "How?", &R::howAcquired, "Date Entered Herd"),
    NumberField(Kind::Reference, "ExitReason", "Why?", &R::exitReason, "Date Left Herd"),
    TextField("ExitNotes", "Notes:", &R::exitNotes, "Date Left Herd"),
    NumberField(Kind::Whole, "PreviousLactations", "Number of Previous Lactations:", &R::previousLactations),
    NumberField(Kind::Reference, "CustomerID", "Customer:", &R::customerID),
    NumberField(Kind::Reference, "BillingProfileID", "Billing Profile:", &R::billingProfileID),
};

// Compares the record's own form of a value, not the stored one. A NULL count of previous
// lactations and a 0 are therefore equal, and such a row is not rewritten for that difference.
bool Same(const Field& f, const R& a, const R& b) {
    switch (f.kind) {
    case Kind::Text:
        return a.*f.text == b.*f.text;
    case Kind::Reference:
    case Kind::Number:
    case Kind::Whole:
        return a.*f.number == b.*f.number;
    case Kind::Sex:
    case Kind::Flag:
        return a.*f.flag == b.*f.flag;
    case Kind::Date:
        // A date box left empty gives no date, whichever way the row held none.
        return a.*f.date == b.*f.date || (!(a.*f.date).IsValid() && !(b.*f.date).IsValid());
    }
    return true;
}

// Goes by the pointer that is set, not by kind. Dates are the last branch, so a new member type
// needs its own test before it.
void Copy(const Field& f, R& to, const R& from) {
    if (f.text)
        to.*f.text = from.*f.text;
    else if (f.number)
        to.*f.number = from.*f.number;
    else if (f.flag)
        to.*f.flag = from.*f.flag;
    else
        to.*f.date = from.*f.date;
}

// Turns the value into what the UPDATE binds. The -1 of a Reference or Number must not reach the
// file, where it would look like a real ID or number; a Whole is bound even when it is 0.
VTSqlValue StoredValue(const Field& f, const R& r) {
    switch (f.kind) {
    case Kind::Text:
        return r.*f.text;
    case Kind::Reference:
    case Kind::Number:
        // "None" is stored as NULL, which every reference of the file reads as no reference.
        return r.*f.number == -1 ? VTSqlValue(nullptr) : VTSqlValue(r.*f.number);
    case Kind::Whole:
        return r.*f.number;
    case Kind::Sex:
        return r.*f.flag ? "F" : "M";
    case Kind::Flag:
        return r.*f.flag ? 1 : 0;
    case Kind::Date:
        return (r.*f.date).IsValid() ? VTSqlValue((r.*f.date).ToDBString()) : VTSqlValue(nullptr);
    }
    return nullptr;
}

// The value as a message names it; a choice among the herd's objects is named by its label alone.
std::string ShownValue(const Field& f, const R& r) {
    switch (f.kind) {
    case Kind::Text:
        return "'" + r.*f.text + "'";
    case Kind::Number:
        return r.*f.number == -1 ? std::string("''") : std::to_string(r.*f.number);
    case Kind::Whole:
        return std::to_string(r.*f.number);
    case Kind::Sex:
        return Translate(r.*f.flag ? "Female" : "Male");
    case Kind::Flag:
        return Translate(r.*f.flag ? "Yes" : "No");
    case Kind::Date:
        return (r.*f.date).IsValid() ? FormatDisplayDate(r.*f.date) : std::string("''");
    // The record holds only the ID of a reference, which would mean nothing to the user, so the
    // text stays empty.
    case Kind::Reference:
        break;
    }
    return {};
}

// The group tells apart fields with the same label: "Other ID:" alone is the animal's own, while
// "Sire" in front gives "Sire Other ID:". Both parts are translated separately.
std::string Label(const Field& f) {
    std::string label = Translate(f.label);
    return f.group ? Translate(f.group) + " " + label : label;
}

// The first changed value another animal already holds. Barn names belong only to animals in the
// herd (no exit date), and a culled animal may share one; RFID and parlour numbers belong to every
// animal. Names and numbers are compared without regard to letter case.
DetailsConflictFound FindUniqueConflict(CVTDatabase& database, const R& record, bool culled, bool barnName,
                                        bool rfid, bool parlorNumber) {
    // Added to each filter so that the animal's own row is not reported as a duplicate of itself.
    const std::string self = FormatText(" AND AnimalID <> %d", record.animalID);
    // An empty name is not checked, so several animals may go without one. The message for this
    // conflict does not name the holder, so otherBarnName stays empty.
    if (barnName && !culled && !record.barnName.empty() &&
        FindOther(database,
                  "BarnName = " + QuoteForSQL(record.barnName, true) + self + " AND ExitDate IS NULL"))
        return {DetailsConflict::BarnName, record.barnName, {}};
    if (rfid && !record.rfid.empty())
        if (auto other = FindOther(database, "USAIN = " + QuoteForSQL(record.rfid, true) + self))
            return {DetailsConflict::RFID, record.rfid, *other};
    // The search uses the number but the message uses the typed text: "007" is looked up as 7 and
    // still reported as "007". Without typed text the plain number is shown.
    if (parlorNumber && record.parlorNumber != -1)
        if (auto other = FindOther(database, FormatText("ParlorNumber = %d", record.parlorNumber) + self))
            return {DetailsConflict::ParlorNumber,
                    record.parlorNumberTyped.empty() ? std::to_string(record.parlorNumber)
                                                     : record.parlorNumberTyped,
                    *other};
    return {};
}

} // namespace

// When no row is found the record is left untouched, so a caller must test the result before using
// it.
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
    // Signs, spaces and decimal points are refused here, so "-1" cannot slip through as the value
    // for "none". Leading zeros are accepted: "007" gives 7.
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still overflow an int, as "99999999999" does, and from_chars then reports
    // an error. The value kNullLong is refused as well, because it would read back from the row as
    // no number.
    if (error != std::errc() || end != text.data() + text.size() || value == kNullLong)
        return std::nullopt;
    return value;
}

// Gives an empty string when there is no conflict.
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

// Each early return comes before the first change to the file, so a caller can put the question to
// the user and call again with another choice. The order matters: fields are chosen first, then
// checked for uniqueness as they would be written, then the cull and the row update run, and
// memory is refreshed last.
DetailsWrite WriteAnimalDetails(CHerdDocument& document, const AnimalDetailsRecord& edited,
                                const AnimalDetailsRecord& shown, const AnimalDetailsRecord& loaded,
                                bool culled, DetailsConflictChoice choice) {
    DetailsWrite outcome;
    CVTDatabase* database = document.GetDatabase();
    if (!database) {
        outcome.result = DetailsWrite::Gone;
        return outcome;
    }
    CVTTransactionGuard guard(*database);
    AnimalDetailsRecord stored;
    if (!ReadAnimalDetails(*database, edited.animalID, stored)) {
        outcome.result = DetailsWrite::Gone;
        return outcome;
    }
    // The row as it will be written: what the file holds, with the values the user changed.
    AnimalDetailsRecord record = stored;
    // The typed text has no column and so no entry in the field table; the loop below would not
    // carry it over for the uniqueness message.
    record.parlorNumberTyped = edited.parlorNumberTyped;
    std::vector<const Field*> written;
    for (const Field& f : kFields) {
        // Skips what the user left alone, and also what the file already holds. If notes were read
        // as "A", changed here to "B" and saved elsewhere as "B" too, there is nothing to write
        // and nothing to ask.
        if (Same(f, edited, shown) || Same(f, stored, edited))
            continue;
        // Say the parlor number was loaded as 5, is now 6 in the file and was edited to 7. Ask
        // lists the field with 6 and 7, KeepTheirs skips it and leaves 6, and KeepMine goes on to
        // write 7.
        if (!Same(f, stored, loaded)) {
            // Changed here and elsewhere since the window read the row.
            if (choice == DetailsConflictChoice::Ask)
                outcome.conflicts.push_back({Label(f), ShownValue(f, stored), ShownValue(f, edited)});
            if (choice != DetailsConflictChoice::KeepMine)
                continue;
        }
        Copy(f, record, edited);
        written.push_back(&f);
    }
    // Tested after the loop rather than inside it, so that all the conflicting values are returned
    // together.
    if (!outcome.conflicts.empty()) {
        outcome.result = DetailsWrite::Conflicts;
        return outcome;
    }
    // Tells whether a text field is among those to be written. Only changed values are checked for
    // uniqueness, so a duplicate already in the file does not block an edit to some other field.
    auto writes = [&written](std::string R::*member) {
        return std::any_of(written.begin(), written.end(),
                           [member](const Field* f) { return f->text == member; });
    };
    const bool parlorWritten = std::any_of(written.begin(), written.end(),
                                           [](const Field* f) { return f->number == &R::parlorNumber; });
    outcome.unique =
        FindUniqueConflict(*database, record, culled, writes(&R::barnName), writes(&R::rfid), parlorWritten);
    if (outcome.unique.kind != DetailsConflict::None) {
        outcome.result = DetailsWrite::Unique;
        return outcome;
    }
    // True only when the exit date goes from none to a date. Correcting the date of an animal that
    // has already left does not move it between groups again.
    const bool culledNow = record.exitDate.IsValid() && !stored.exitDate.IsValid();
    if (culledNow) {
        // The move writes its own exit data, which the row update below replaces with the pages'.
        CVantoraObject* animal = document.GetObjectList().FindByID(record.animalID);
        const int notInHerd = document.GetNotInHerdGroupID();
        if (animal) {
            // The present group has to be read and logged before RemoveFromAllGroups takes the
            // animal out of it. If the text is not a number, from_chars leaves the -1 in place.
            const std::string group = animal->GetPropertyValue("Group ID", platform::DateTime::Today());
            int from = -1;
            std::from_chars(group.data(), group.data() + group.size(), from);
            LogGroupMove(animal, from, notInHerd, Translate("Animal culled"), platform::DateTime::Today());
        }
        // Runs even when the animal has no object in memory; only the log entry above needs one.
        document.RemoveFromAllGroups(record.animalID);
        document.AddObjectToGroup(record.animalID, notInHerd);
        // Adds whichever exit fields the loop above did not choose. If the user gave only an exit
        // date, reason and notes are written too, so that they replace what the move stored.
        // Fields already chosen are left out, so no column appears twice in the UPDATE.
        for (const Field& f : kFields)
            if ((f.date == &R::exitDate || f.number == &R::exitReason || f.text == &R::exitNotes) &&
                std::find(written.begin(), written.end(), &f) == written.end()) {
                Copy(f, record, edited);
                written.push_back(&f);
            }
    }
    // With no field chosen the SET list would be empty and the statement invalid, so it is
    // skipped.
    if (!written.empty()) {
        std::string sql = "UPDATE Animal SET ";
        VTSqlValues values;
        // Placeholders and values must grow in step, with the ID last. Changing the name and the
        // notes gives "UPDATE Animal SET [BarnName] = ?, [Notes] = ? WHERE AnimalID = ?" with
        // three values.
        for (const Field* f : written) {
            sql += std::string(values.empty() ? "" : ", ") + "[" + f->column + "] = ?";
            values.push_back(StoredValue(*f, record));
        }
        sql += " WHERE AnimalID = ?";
        values.push_back(record.animalID);
        database->ExecuteSQL(sql, values);
    }
    // The animals that have this one as dam are collected while the transaction is open, for the
    // cache step at the end.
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
    // This animal's parents are the maternal grandparents of its calves, so the calves' cached
    // names and IDs may be out of date. Calves not found in the object list are passed over.
    for (int calf : calves)
        if (CAnimal* child = objects.FindByID<CAnimal>(calf))
            for (const char* name : {"Maternal Granddam Other ID", "Maternal Grandsire Other ID",
                                     "Maternal Granddam Barn Name", "Maternal Grandsire Barn Name"})
                child->InvalidatePropertyValue(name);
    // The result is still Written here, also when no field needed writing.
    return outcome;
}
