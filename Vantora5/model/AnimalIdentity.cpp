// Identity and record properties: the animal's row, breed, purpose, reasons, neutered, culled, in
// herd, ages.
#include "model/Animal.h"
#include "model/FamilyTable.h"
#include "model/HerdReadPass.h"

#include "database/AnimalRS.h"
#include "database/BreedRS.h"
#include "database/CodeRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "platform/core/Text.h"

#include <charconv>
#include <initializer_list>

namespace {

// The groups of names that are worked out together, each by a branch of EvaluateIdentityFamilies.
// A new value needs its names in FindFamily and a branch there; without the branch the request
// ends in the same answer as an unknown name.
enum class Family {
    Identity,
    Breed,
    Neutered,
    Culled,
    AgeLeftHerd,
    InHerd,
    Age,
    ReasonLeft,
    ReasonEntered,
    SireProduct
};

// The family of a member name (any letter case); nothing for a name of another file's families.
std::optional<Family> FindFamily(std::string_view name) {
    // Filled on the first call and kept for later ones.
    static const CPropertyNameMap<Family> byName = [] {
        CPropertyNameMap<Family> map;
        auto add = [&](Family family, std::initializer_list<const char*> names) {
            for (const char* n : names)
                map.emplace(n, family);
        };
        // These are the names StoreIdentity fills from the animal's row. A name added here must be
        // stored there too, or its read-back finds nothing even after the row has been read.
        add(Family::Identity, {"Barn Name",
                               "USAIN",
                               "RFID",
                               "Number",
                               "Computer Number",
                               "Parlor Number",
                               "Registered Name",
                               "Tag",
                               "Monitor Tag",
                               "Registration Number",
                               "Other ID",
                               "Dam Other ID",
                               "Sire Other ID",
                               "Notes",
                               "Birthday",
                               "Do Not Breed",
                               "Gender",
                               "Previous Lactations",
                               "Breed ID",
                               "Sire ID",
                               "Dam ID",
                               "Date Neutered",
                               "Date Culled Internal",
                               "Reason Culled ID",
                               "Purpose",
                               "Purpose Code",
                               "Reason Entered Herd ID",
                               "Date Entered Herd",
                               "Cull Notes",
                               "Left Tatoo/Brand",
                               "Right Tatoo/Brand",
                               "Color",
                               "Distinguishing Marks",
                               "Picture File Name",
                               "Weaning Date"});
        add(Family::Breed, {"Breed"});
        add(Family::Neutered, {"Neutered"});
        // "Date Left Herd" depends on the as-of date and stays empty of a date until the exit has
        // happened, while "Date Culled Internal" above is the recorded exit date whatever the
        // as-of date.
        add(Family::Culled, {"Culled", "Date Left Herd"});
        add(Family::AgeLeftHerd, {"Age Left Herd"});
        add(Family::InHerd, {"In Herd"});
        add(Family::Age, {"Age", "Age (Yrs/Mos)", "Age (Days)"});
        add(Family::ReasonLeft, {"Reason Left Herd"});
        add(Family::ReasonEntered, {"Reason Entered Herd"});
        add(Family::SireProduct, {"Stud Number", "NAAB Code"});
        return map;
    }();
    const auto* it = byName.find(name);
    return it == byName.end() ? std::nullopt : std::optional<Family>(it->second);
}

// A whole number written by the program ("%d"); nothing for "xxx", "" or any other text.
std::optional<int> ReadWhole(const std::string& text) {
    int n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // The number must take up the whole text: "12" gives 12, but "12a" stops at the letter and
    // gives nothing. Empty text and numbers too large for an int set the error code.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return n;
}

// A date property's text as a date; nothing for "zzz" or a text that does not read.
std::optional<platform::DateTime> ReadDate(const std::string& text) {
    platform::DateTime date;
    if (text == kNoDate || !ParseDisplayDate(text, date))
        return std::nullopt;
    return date;
}

// Gives the untranslated English name, or null for a code not listed; the caller must check for
// null before translating.
const char* PurposeName(int code) {
    switch (code) {
    case 1:
        return "Milk Production";
    case 2:
        return "Meat";
    case 3:
        return "Heifer for Customer";
    case 4:
        return "Reproduction";
    case 99:
        return "Other";
    default:
        return nullptr;
    }
}

} // namespace

// Caches every Identity member from the record the set stands on, so the caller must have checked
// that there is one. Missing numbers and dates become the placeholder texts that ReadWhole and
// ReadDate later take as no value.
void CAnimal::StoreIdentity(CAnimalRS& rs) {
    const std::string yes = Translate("Yes");
    const std::string no = Translate("No");
    // The parameter must stay a reference: IsFieldNull recognizes the field by the address of the
    // record set's own member, and a copy would have another address. The same holds for the date
    // helper below.
    auto whole = [&](const int& member) {
        return rs.IsFieldNull(&member) ? std::string(kNoWhole) : std::to_string(member);
    };
    auto date = [&](const platform::DateTime& member) {
        return rs.IsFieldNull(&member) || !member.IsValid() ? std::string(kNoDate)
                                                            : FormatDisplayDate(member);
    };
    // Barn name and number are two names for one field, as are USAIN and RFID below, so each pair
    // has to be stored together.
    CachePropertyValue("Barn Name", rs.m_BarnName);
    CachePropertyValue("Number", rs.m_BarnName);
    CachePropertyValue("USAIN", rs.m_USAIN);
    CachePropertyValue("RFID", rs.m_USAIN);
    // -1 is the stored form of no number, as the herd's load reads it.
    CachePropertyValue("Computer Number",
                       rs.m_ComputerNumber == -1 ? std::string(kNoWhole) : whole(rs.m_ComputerNumber));
    CachePropertyValue("Parlor Number", whole(rs.m_ParlorNumber));
    CachePropertyValue("Registered Name", rs.m_RegisteredName);
    CachePropertyValue("Tag", rs.m_Tag);
    CachePropertyValue("Monitor Tag", rs.m_MonitorTag);
    CachePropertyValue("Registration Number", rs.m_RegistrationNumber);
    CachePropertyValue("Other ID", rs.m_OtherID);
    CachePropertyValue("Dam Other ID", rs.m_OtherDamID);
    CachePropertyValue("Sire Other ID", rs.m_OtherSireID);
    CachePropertyValue("Notes", rs.m_Notes);
    CachePropertyValue("Birthday", date(rs.m_Birthday));
    // Anything other than 1 reads as no.
    CachePropertyValue("Do Not Breed", rs.m_DoNotBreed == 1 ? yes : no);
    CachePropertyValue("Gender", Translate(rs.m_Sex));
    // The herd's load reads an unrecorded count as 0; so does this, so that the value
    // does not change when the cache is refilled.
    CachePropertyValue("Previous Lactations", rs.IsFieldNull(&rs.m_PreviousLactations)
                                                  ? std::string("0")
                                                  : std::to_string(rs.m_PreviousLactations));
    CachePropertyValue("Breed ID", std::to_string(rs.m_BreedID));
    CachePropertyValue("Sire ID", whole(rs.m_SireID));
    CachePropertyValue("Dam ID", whole(rs.m_DamID));
    CachePropertyValue("Cull Notes", rs.m_ExitNotes);
    CachePropertyValue("Left Tatoo/Brand", rs.m_LeftTatoo);
    CachePropertyValue("Right Tatoo/Brand", rs.m_RightTatoo);
    CachePropertyValue("Color", rs.m_Color);
    CachePropertyValue("Distinguishing Marks", rs.m_Markings);
    CachePropertyValue("Picture File Name", rs.m_PictureFileName);
    CachePropertyValue("Weaning Date", date(rs.m_WeaningDate));
    CachePropertyValue("Date Entered Herd", date(rs.m_DateAcquired));
    CachePropertyValue("Date Neutered", date(rs.m_NeuteringDate));
    CachePropertyValue("Date Culled Internal", date(rs.m_ExitDate));
    CachePropertyValue("Reason Culled ID", whole(rs.m_ExitReason));
    CachePropertyValue("Reason Entered Herd ID", whole(rs.m_HowAcquired));
    CachePropertyValue("Purpose Code", whole(rs.m_PurposeCode));
    // The null check comes first so that the field's content is not used when no purpose is
    // recorded. Code 2 gives the translation of "Meat"; an unlisted code such as 5 gives an empty
    // purpose, while "Purpose Code" still shows 5.
    const char* purpose =
        rs.IsFieldNull(&rs.m_PurposeCode) ? nullptr : PurposeName(rs.m_PurposeCode);
    CachePropertyValue("Purpose", purpose ? Translate(purpose) : std::string());
}

// Gives nothing for a name outside these families, false when a value cannot be had, and true with
// the text in value otherwise. The derived families fetch their inputs through Value, and those
// inputs are Identity members, so the row is read in one place.
CAnimal::FamilyResult CAnimal::EvaluateIdentityFamilies(std::string_view name, std::string& value,
                                                        const platform::DateTime& asOf) {
    const std::optional<Family> family = FindFamily(name);
    if (!family)
        return std::nullopt;
    const std::string yes = Translate("Yes");
    const std::string no = Translate("No");

    if (*family == Family::Identity) {
        // The herd's rows, when a read pass is open, give this animal's values too.
        CHerdReadPass::Provide(m_document, CHerdReadPass::kIdentity);
        // The cache is tried before the database: if the read pass has just supplied this animal,
        // the query for its single row is not needed.
        if (ReadBack(name, value, asOf))
            return true;
        try {
            CAnimalRS rs(m_document->GetDatabase());
            rs.m_strFilter = "AnimalID = ?";
            rs.m_filterValues = {m_id};
            rs.Open();
            if (!rs.IsEOF())
                StoreIdentity(rs);
            rs.Close();
        } catch (CVTDBException& e) {
            ReportFamilyFailure(name, e);
            return false;
        }
        // An animal without a row has nothing stored: the read-back answers false.
        return ReadBack(name, value, asOf);
    }

    if (*family == Family::Breed) {
        const std::optional<int> breedID = ReadWhole(Value("Breed ID", asOf));
        if (!breedID)
            return true; // no breed known: the empty text
        try {
            // The breed is cached only when a name is found for the ID; otherwise value is left as
            // it came in.
            if (const std::optional<std::string> breed = ReadBreedName(m_document, *breedID)) {
                value = *breed;
                CachePropertyValue("Breed", value);
            }
        } catch (CVTDBException& e) {
            ReportFamilyFailure(name, e);
            value.clear();
            return false;
        }
        return true;
    }

    if (*family == Family::Neutered) {
        const auto neutered = ReadDate(Value("Date Neutered", asOf));
        // The day of neutering itself counts. For a date of 10 May, the answer is no as of 9 May
        // and yes as of 10 May; a missing date gives no.
        value = neutered && *neutered <= asOf ? yes : no;
        CachePropertyValue("Neutered", value);
        return true;
    }

    if (*family == Family::Culled) {
        const std::string culledText = Value("Date Culled Internal", asOf);
        const auto culled = ReadDate(culledText);
        // An exit date after asOf does not count yet, so both members are decided by this one test
        // and cannot disagree: "Culled" is yes exactly when "Date Left Herd" shows a date.
        const bool left = culled && *culled <= asOf;
        CachePropertyValue("Culled", left ? yes : no);
        CachePropertyValue("Date Left Herd", left ? culledText : std::string(kNoDate));
        return ReadBack(name, value, asOf);
    }

    if (*family == Family::AgeLeftHerd) {
        // The placeholder stands unless both dates are known and the months can be counted. The
        // age runs from birth to the recorded exit and is not cut at asOf, so an exit still to
        // come gives an age as well.
        value = kNoWhole;
        const auto culled = ReadDate(Value("Date Culled Internal", asOf));
        const auto birthday = ReadDate(Value("Birthday", asOf));
        if (culled && birthday) {
            const int months = MonthsBetween(*birthday, *culled);
            if (months != -1)
                value = std::to_string(months);
        }
        CachePropertyValue("Age Left Herd", value);
        return true;
    }

    if (*family == Family::InHerd) {
        // An animal without an entry date is taken to have entered at birth. Born 1 March with an
        // exit on 1 June, it is out of the herd in February, in it in April, and out again from 1
        // June itself.
        std::string enteredText = Value("Date Entered Herd", asOf);
        if (enteredText == kNoDate)
            enteredText = Value("Birthday", asOf);
        const auto entered = ReadDate(enteredText);
        // An exit date puts the animal out of the herd, whether or not it has an entry date.
        const auto culled = ReadDate(Value("Date Culled Internal", asOf));
        // With neither an entry date nor a birthday, only the exit date can put the animal out, so
        // an animal with no dates counts as in the herd.
        if (entered && asOf < *entered)
            value = no;
        else
            value = culled && *culled <= asOf ? no : yes;
        CachePropertyValue("In Herd", value);
        return true;
    }

    if (*family == Family::Age) {
        // Without a birthday this family fails and caches nothing, unlike the families above,
        // which answer with a placeholder or a plain no.
        const auto birthday = ReadDate(Value("Birthday", asOf));
        if (!birthday)
            return false;
        // A birthday after asOf gives negative days, which are shown as no number rather than as a
        // negative age.
        const int days = WholeDays(*birthday, asOf);
        CachePropertyValue("Age (Days)", days >= 0 ? std::to_string(days) : std::string(kNoWhole));
        const int months = MonthsBetween(*birthday, asOf);
        CachePropertyValue("Age", months == -1 ? std::string(kNoWhole) : std::to_string(months));
        std::string yearsAndMonths;
        if (months != -1) {
            // These are long to match the %ld in the formats. 30 months give 2 years and 6 months,
            // 13 give the two singular texts, and 5 give 0 years and 5 months. When the months
            // cannot be counted the text stays empty.
            const long years = months / 12, rest = months % 12;
            yearsAndMonths = (years == 1 ? Translate("1 yr") : FormatTranslated("%ld yrs", years)) + "/" +
                             (rest == 1 ? Translate("1 mo") : FormatTranslated("%ld mos", rest));
        }
        CachePropertyValue("Age (Yrs/Mos)", yearsAndMonths);
        return ReadBack(name, value, asOf);
    }

    // Both reason families share one path and differ only in which ID they look up.
    const bool left = *family == Family::ReasonLeft;
    if (left || *family == Family::ReasonEntered) {
        // The caller caches the reason under the name asked for.
        value = Translate("(none)");
        // A missing ID, or an ID for which no reason is found, keeps the "(none)" text and still
        // counts as success. Only a database error clears the value and answers false.
        const std::optional<int> codeID =
            ReadWhole(Value(left ? "Reason Culled ID" : "Reason Entered Herd ID", asOf));
        if (!codeID)
            return true;
        try {
            if (const std::optional<std::string> reason = ReadReasonName(m_document, *codeID))
                value = *reason;
        } catch (CVTDBException& e) {
            ReportDBException("Error looking up reason information", e);
            value.clear();
            return false;
        }
        return true;
    }

    if (*family == Family::SireProduct) {
        // Values of semen items; an animal has none.
        CachePropertyValue("Stud Number", "");
        CachePropertyValue("NAAB Code", "");
        value.clear();
        return true;
    }

    return std::nullopt;
}
