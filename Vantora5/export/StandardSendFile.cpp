/*
 * Exports herd events over a date range as comma-separated lines: a header, then for each chosen
 * animal its events, departure and new-animal record. Write drives the run and calls HeaderRecord
 * first, because that sets m_today, the date as of which the later steps read property values. One
 * pass over the herd loads events and picks animals with Chosen; a second hands them to
 * WriteAnimal, and m_keepGoing can end either one. Commit is reached only after the last animal,
 * so a stopped or failed run returns without it. m_counts is raised beside the lines written and
 * read afterwards by Summary.
 */
#include "export/StandardSendFile.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/TestRS.h"
#include "database/VTDBException.h"
#include "document/VantoraDoc.h"
#include "export/ExportData.h"
#include "export/ExportSummary.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdReadPass.h"
#include "platform/core/ExportFile.h"
#include "platform/core/FileException.h"
#include "platform/core/Text.h"
#include "reports/Query.h"

#include <cstdio>
#include <vector>

namespace {

// MMDDYY
std::string SendDate(const platform::DateTime& date) {
    char text[16];
    // Each part is padded to two digits and the century is dropped, so 7 March 2024 becomes
    // 030724.
    std::snprintf(text, sizeof text, "%02d%02d%02d", date.GetMonth(), date.GetDay(), date.GetYear() % 100);
    return text;
}

// Fields are told apart by position alone, so callers pass "0" or an empty string for a missing
// value instead of leaving it out.
std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + CExportData::CleanValue(fields[i]);
    return line;
}

// Gives the first argument with this ID, or null when the event has none. The pointer leads into
// the event's own argument list, so it must not outlive that list.
const std::string* FindArg(CVTEvent& event, int argID) {
    for (const auto& arg : event.GetArgList())
        if (arg->EventTypeArgID == argID)
            return &arg->ArgValue;
    return nullptr;
}

} // namespace

// Both ends count as inside: a date equal to m_dtFrom or m_dtTo passes.
bool CStandardSendFile::InRange(const platform::DateTime& date) const {
    return !(date < m_dtFrom) && !(m_dtTo < date);
}

std::string CStandardSendFile::HeaderRecord() {
    m_today = GetToday();
    platform::DateTime lastTest = m_today;
    CTestRS tests(m_pDoc->GetDatabase());
    // Newest test first, so reading one row is enough. With no tests, or no valid date in that
    // row, today stands in as the last test date.
    tests.m_strSort = "TestDate DESC";
    tests.Open();
    if (!tests.IsEOF() && tests.m_TestDate.IsValid())
        lastTest = tests.m_TestDate;
    tests.Close();
    std::string herdID = m_pDoc->GetHerdID();
    // Length is counted in characters, not bytes, so a multi-byte character is not cut in half.
    // The ID always leaves here eight characters long: longer ones are cut after a message, and
    // "1234" is padded in front to "00001234".
    if (platform::CharCount(herdID) > 8) {
        TranslatedMessageBox(
            "The herd ID should be only eight characters long.  Extra characters will be truncated.");
        herdID = platform::TruncateChars(herdID, 8);
    }
    while (platform::CharCount(herdID) < 8)
        herdID.insert(0, "0");
    return Join({"I", "0", "INFO", "1", SendDate(m_today), SendDate(lastTest), herdID, m_pDoc->GetHerdName(),
                 "030818"});
}

// A readable departure date decides alone: the animal is chosen when it left within the range,
// whatever its lactation. Without one, it must be in the herd and have a lactation above 0.
bool CStandardSendFile::Chosen(CAnimal& animal) {
    const int lactation = ReadLeadingInteger(animal.GetPropertyValue("Lactation", m_today));
    const std::string inHerd = animal.GetPropertyValue("In Herd", m_today);
    const std::string left = animal.GetPropertyValue("Date Left Herd", m_today);
    platform::DateTime leftDate;
    const bool hasLeft = !platform::EqualsNoCase(left, kNoDate) && ParseDisplayDate(left, leftDate);
    if (hasLeft)
        return InRange(leftDate);
    // The property arrives as display text, so it is compared with the translated word; a plain
    // "Yes" would fail in other languages.
    return lactation > 0 && platform::EqualsNoCase(inHerd, Translate("Yes"));
}

// Picks the first identifier present: NAAB code, then barn name, then registration. "0" fills the
// column when the lookup fails or all three are empty.
std::string CStandardSendFile::Sire(CAnimal& animal, const CVTEvent& event) {
    std::string barnName, registration, naab;
    if (!animal.GetBreedingSireInfo(event.EventID, barnName, registration, naab))
        return "0";
    if (!naab.empty())
        return naab;
    if (!barnName.empty())
        return barnName;
    return registration.empty() ? "0" : registration;
}

std::string CStandardSendFile::NewAnimalRecord(CAnimal& animal) {
    auto value = [&](CAnimal& a, const char* name) { return a.GetPropertyValue(name, m_today); };
    auto related = [&](const char* idName) -> CAnimal* {
        const std::string id = value(animal, idName);
        // kNoWhole is the text of an absent number, so it is tested before the ID is read as an
        // integer. Callers must also expect null here.
        if (id == kNoWhole)
            return nullptr;
        return m_pDoc->GetObjectList().FindByID<CAnimal>(ReadLeadingInteger(id));
    };
    auto breedCode = [&](CAnimal& a) { return platform::TruncateChars(value(a, "Breed"), 2); };
    const std::string lactation = value(animal, "Lactation");
    platform::DateTime birthday;
    const bool hasBirthday = ParseDisplayDate(value(animal, "Birthday"), birthday);
    CAnimal* dam = related("Dam ID");
    CAnimal* sire = related("Sire ID");
    const std::string ownBreed = breedCode(animal);
    std::string damRegistration = dam ? value(*dam, "Registration Number") : std::string();
    // Covers both a dam that is not among the herd's objects and one found without a registration
    // number.
    if (damRegistration.empty())
        damRegistration = value(animal, "Dam Other ID");
    const std::string damName = dam ? value(*dam, "Barn Name") : std::string();
    // A parent that was not found takes the animal's own breed code, while its name is left empty.
    return Join({"N", value(animal, "Barn Name"), "NEW", "0", "0", lactation == kNoWhole ? "0" : lactation,
                 hasBirthday ? SendDate(birthday) : std::string(), value(animal, "Registration Number"),
                 ownBreed, damName, dam ? breedCode(*dam) : ownBreed, damRegistration,
                 sire ? platform::TruncateChars(value(*sire, "Barn Name"), 10) : std::string(),
                 value(animal, "Barn Name"), "", damName, sire ? breedCode(*sire) : ownBreed});
}

void CStandardSendFile::WriteAnimal(platform::ExportFile& out, CAnimal& animal) {
    auto value = [&](const char* name) { return animal.GetPropertyValue(name, m_today); };
    std::string id = value("Computer Number");
    if (id == kNoWhole)
        id = value("Barn Name");
    // Events are not loaded here; the list is the one Write filled during its first pass. Lines
    // come out as calvings, dry-offs, sale, new-animal record, other events in list order, then
    // death.
    const CEventList& events = animal.GetEvents();
    auto eventRecord = [&](const char* kind, const CVTEvent& event, std::vector<std::string> more) {
        std::vector<std::string> fields = {"E", id, kind, SendDate(event.EventDate)};
        fields.insert(fields.end(), more.begin(), more.end());
        out.WriteLine(Join(fields));
    };
    // An event marked as future is left out even when its date lies in the range.
    auto inRange = [&](const CVTEvent& event) { return !event.IsFutureEvent && InRange(event.EventDate); };

    for (const auto& event : events)
        if (inRange(*event) && event->EventTypeID == kCalving) {
            // Ease stays 1 when the argument is missing or matches none of the translated levels;
            // "Difficult", at index 2, gives 3.
            int ease = 1;
            if (const std::string* level = FindArg(*event, 59)) {
                const char* levels[3] = {"Easy", "Moderate", "Difficult"};
                for (int i = 0; i < 3; ++i)
                    if (platform::EqualsNoCase(*level, Translate(levels[i])))
                        ease = i + 1;
            }
            const std::string* young = FindArg(*event, 2);
            // A value of 2 or more counts as twins and fills both the "T" and the final "L"; a
            // missing argument counts as a single calf.
            const bool twins = young && ReadLeadingInteger(*young) > 1;
            eventRecord(
                "FRESH", *event,
                {std::to_string(ease), twins ? "T" : "N", "0", "0", "L", "0", "0", twins ? "L" : "0"});
            ++m_counts.calvings;
        }
    for (const auto& event : events)
        if (inRange(*event) && event->EventTypeID == kDryOff) {
            eventRecord("DRY", *event, {});
            ++m_counts.dryOffs;
        }

    const int reason = ReadLeadingInteger(value("Reason Culled ID"));
    platform::DateTime leftDate;
    // A departure date that cannot be parsed gives false, which suppresses both the SOLD and the
    // DIED line.
    const bool leftInRange = ParseDisplayDate(value("Date Left Herd"), leftDate) && InRange(leftDate);
    if (leftInRange && (reason == 6 || reason == 7)) {
        out.WriteLine(Join({"E", id, "SOLD", SendDate(leftDate), "3"}));
        ++m_counts.sold;
    }
    platform::DateTime entered;
    if (ParseDisplayDate(value("Date Entered Herd"), entered) && !(entered < m_dtFrom)) {
        out.WriteLine(NewAnimalRecord(animal));
        ++m_counts.newAnimals;
    }

    const std::string timesBred = value("Times Bred");
    for (const auto& event : events) {
        if (!inRange(*event))
            continue;
        switch (event->EventTypeID) {
        case kHeat:
            eventRecord("HEAT", *event, {});
            ++m_counts.heats;
            break;
        case kBreeding:
            eventRecord("BRED", *event, {Sire(animal, *event), "0", timesBred == kNoWhole ? "1" : timesBred});
            ++m_counts.breedings;
            break;
        case kAbortionOpen:
        case kAbortionNewLactation: {
            platform::DateTime fresh;
            // The fresh date is read as of one day after the abortion rather than today, so a
            // later calving does not replace it. The abortion's own date is used when no date can
            // be parsed.
            if (!ParseDisplayDate(
                    animal.GetPropertyValue("Fresh Date", AddDateInterval(event->EventDate, 1, 'D', true)),
                    fresh))
                fresh = event->EventDate;
            const std::string lactation = value("Lactation");
            eventRecord("ABORT", *event, {SendDate(fresh), lactation == kNoWhole ? "0" : lactation});
            ++m_counts.abortions;
            break;
        }
        case kConfirmedPregnant: {
            platform::DateTime bred;
            // Without a readable breeding date the diagnosis is neither written nor counted.
            if (ParseDisplayDate(value("Breeding Date"), bred)) {
                eventRecord("PREG", *event, {SendDate(bred), Sire(animal, *event), "N", "N"});
                ++m_counts.pregnancies;
            }
            break;
        }
        case kNegativePregnancy:
            eventRecord("OPEN", *event, {});
            ++m_counts.opens;
            break;
        // Calvings and dry-offs also land here; the earlier loops have already written them.
        default:
            break;
        }
    }
    if (leftInRange && reason == 5) {
        out.WriteLine(Join({"E", id, "DIED", SendDate(leftDate), "6"}));
        ++m_counts.died;
    }
}

CStandardSendFile::Result CStandardSendFile::Write(const std::string& path, std::string& error) {
    m_counts = {};
    platform::ExportFile out(path);
    if (!out.Open()) {
        error = platform::WithReason(
            FormatTranslated("Vantora is unable to create the file %s", path.c_str()), out.ErrorString());
        return Result::Failed;
    }
    try {
        out.WriteLine(HeaderRecord());
        if (!m_keepGoing())
            return Result::Stopped;
        m_status(Translate("Making list of animals..."));
        std::vector<CAnimal*> chosen;
        // Stays in scope until the try block ends, so it spans both the choosing and the writing
        // loop.
        CHerdReadPass pass(m_pDoc, m_today);
        CVantoraObjectList& objects = m_pDoc->GetObjectList();
        int cursor = -1;
        for (CAnimal* animal = objects.FindFirstOfKind<CAnimal>(cursor); animal;
             animal = objects.FindNextOfKind<CAnimal>(cursor)) {
            if (!m_keepGoing())
                return Result::Stopped;
            // The reset must come before the load, since WriteAnimal later works from the list
            // built here.
            animal->ResetEvents();
            animal->LoadEvents(true);
            if (Chosen(*animal))
                chosen.push_back(animal);
        }
        m_status(Translate("Generating report..."));
        for (CAnimal* animal : chosen) {
            if (!m_keepGoing())
                return Result::Stopped;
            WriteAnimal(out, *animal);
        }
        // Kept inside the try so that a FileException raised here is also reported as a failed
        // write.
        out.Commit();
    } catch (const platform::FileException& e) {
        error = FormatTranslated("Unable to write to file %s: %s", path.c_str(),
                                 e.GetErrorMessage().substr(0, 1024).c_str());
        return Result::Failed;
    } catch (const CVTDBException& e) {
        error =
            FormatTranslated("The animals could not be read from the herd file: %s", e.GetMessage().c_str());
        return Result::Failed;
    }
    return Result::Done;
}

std::string CStandardSendFile::Summary(const std::string& path, bool english) const {
    std::string text = FormatTranslated("Data exported to %s", path.c_str()) + "\r\n";
    // The record names below are English words, so other languages get only the path line.
    if (!english)
        return text;
    text += RecordCountLines({
        {m_counts.newAnimals, "new cow"},
        {m_counts.calvings, "calving"},
        {m_counts.abortions, "abortion"},
        {m_counts.dryOffs, "dry-off"},
        {m_counts.breedings, "breeding"},
        {m_counts.pregnancies, "pregnancy diagnosis"},
        {m_counts.heats, "heat"},
        {m_counts.opens, "open"},
        {m_counts.sold, "sold"},
        {m_counts.died, "died"},
    });
    return text;
}
