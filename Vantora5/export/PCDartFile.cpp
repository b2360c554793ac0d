/*
 * Writes herd records as fixed-width text lines for PC-DART, for the animals on a status list and
 * for females the list lacks. Write opens the output, loads the listed animals' events and runs
 * one block writer after another. The identity block has to come before the other record blocks,
 * because it appends the animals it identifies to m_statusList, which those blocks walk through
 * ForEachKnownAnimal. Blocks built on events share WriteEventRecords, where a tail function adds
 * the columns of its own record. A block returns false when m_keepGoing asks for a stop, while a
 * value too wide for its columns drops the record and leaves a warning for Summary.
 */
#include "export/PCDartFile.h"

#include "database/EventArgRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "export/ComputerNumbers.h"
#include "export/ExportSummary.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdReadPass.h"
#include "model/HerdSettings.h"
#include "model/Semen.h"
#include "platform/core/ExportFile.h"
#include "platform/core/FileException.h"
#include "platform/core/Text.h"
#include "reports/Query.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

using platform::DateTime;

namespace {

// Whether a number fits in `digits` columns without a sign.
bool Fits(long long value, int digits) {
    // The limit is 10 to the power of digits: for 5 digits it is 100000, so 99999 fits while
    // 100000 and -1 do not.
    long long limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    return value >= 0 && value < limit;
}

// Right-aligned, padded with blanks or zeros.
std::string Number(int value, int width, bool zeros) {
    char text[32];
    // The width is a minimum, so a longer number is written whole and pushes the later columns to
    // the right. Callers check with Fits or NumbersFit first. Number(7, 5, false) gives four
    // blanks and 7, Number(7, 2, true) gives 07.
    std::snprintf(text, sizeof text, zeros ? "%0*d" : "%*d", width, value);
    return text;
}

// Cut to its width in characters and padded with blanks; a line break or other control character
// inside would break the line for the reader, so each becomes a blank.
std::string Text(std::string_view value, size_t width) {
    std::string text = platform::TruncateChars(value, width);
    // The cast matters where char is signed: bytes above 0x7F would otherwise compare as negative
    // and be blanked along with the control characters.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    // The text has at most width characters after the cut, so this unsigned subtraction cannot
    // wrap round to a huge count.
    text.append(width - platform::CharCount(text), ' ');
    return text;
}

// YYYYMMDD
std::string Date(const DateTime& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.GetYear(), date.GetMonth(), date.GetDay());
    return text;
}

} // namespace

// Calls work for each status record whose computer number belongs to an animal of the herd; a
// record without one is passed over silently. The stop request is checked before each animal, and
// work itself has no way to end the loop.
bool CPCDartFile::ForEachKnownAnimal(const std::function<void(const CAnimalStatusRecord&, CAnimal&)>& work) {
    // By index: the identity records append to the list.
    for (size_t i = 0; i < m_statusList.size(); ++i) {
        if (!m_keepGoing())
            return false;
        if (CAnimal* animal = FindAnimal(m_statusList[i]->ComputerNumber))
            work(*m_statusList[i], *animal);
    }
    return true;
}

// The lookup is made as of m_today, which Write sets before anything else searches for animals.
CAnimal* CPCDartFile::FindAnimal(int computerNumber) {
    return m_pDoc->GetObjectList().FindByIndexedProperty<CAnimal>("Computer Number",
                                                                  std::to_string(computerNumber), m_today);
}

std::string CPCDartFile::Value(CAnimal& animal, const char* name) {
    return animal.GetPropertyValue(name, m_today);
}

// A missing value is lost in the conversion to a number, so callers that must tell it apart
// compare the text with kNoWhole before converting.
int CPCDartFile::Whole(CAnimal& animal, const char* name) {
    return ReadLeadingInteger(Value(animal, name));
}

// Keeps each text once, in the order first met. A cow whose number is too wide and who has three
// new calvings fails the check three times but gives one warning.
void CPCDartFile::Warn(const std::string& text) {
    if (std::find(m_warnings.begin(), m_warnings.end(), text) == m_warnings.end())
        m_warnings.push_back(text);
}

// A lactation of -1 means that the record has no lactation column and skips that check, as the
// milk weight block does. Otherwise lactation 99 passes and 100 is refused.
bool CPCDartFile::NumbersFit(CAnimal& animal, int number, int lactation) {
    const std::string barnName = Value(animal, "Barn Name");
    if (!Fits(number, 5)) {
        Warn(FormatTranslated(
            "Animal %s: records were left out because its computer number %d does not fit in "
            "the 5 digits of the file.",
            barnName.c_str(), number));
        return false;
    }
    if (lactation != -1 && !Fits(lactation, 2)) {
        Warn(FormatTranslated(
            "Animal %s: records were left out because its lactation number %d does not fit in "
            "the 2 digits of the file.",
            barnName.c_str(), lactation));
        return false;
    }
    return true;
}

std::string CPCDartFile::GetSireRegistrationID(CVTEvent& breeding) {
    // The sire barn name (argument 1) before the typed registration (argument 3).
    std::vector<std::pair<int, std::string>> args;
    // Arguments already in memory are used as they are; otherwise the two that matter are read
    // from the database for this breeding alone.
    if (breeding.AreArgsLoaded()) {
        for (const auto& arg : breeding.GetArgList())
            if (arg->EventTypeArgID == 1 || arg->EventTypeArgID == 3)
                args.emplace_back(arg->EventTypeArgID, arg->ArgValue);
    } else {
        try {
            CEventArgRS rs(m_pDoc->GetDatabase());
            rs.m_strFilter =
                FormatText("EventID = %d AND (EventTypeArgID = 1 OR EventTypeArgID = 3)", breeding.EventID);
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
                args.emplace_back(rs.m_EventTypeArgID, rs.m_ArgValue);
            rs.Close();
        } catch (CVTDBException& e) {
            // A database failure here is reported but does not end the export: the identifier is
            // worked out from the arguments read so far, and is blank if there are none.
            ReportDBException("Cannot get sire registration ID", e);
        }
    }
    // Neither source is asked for an order, so sorting by argument number is what puts the barn
    // name ahead of the typed registration.
    std::stable_sort(args.begin(), args.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    CVantoraObjectList& objects = m_pDoc->GetObjectList();
    std::string id;
    for (const auto& [argID, value] : args) {
        // The first argument that yields an identifier wins. If argument 1 names a bull without a
        // registration number, id is still empty and the typed text of argument 3 is used.
        if (!id.empty())
            break;
        if (argID == 3) {
            id = value;
        } else if (!value.empty()) {
            // An animal of the herd takes precedence over semen of the same barn name. Once an
            // animal is found the semen is not consulted, even when the animal has no registration
            // number.
            if (auto* sire = objects.FindByIndexedProperty<CAnimal>("Barn Name", value, m_today)) {
                id = sire->GetPropertyValue("Registration Number", m_today);
            } else if (auto* semen = objects.FindByIndexedProperty<CSemen>("Barn Name", value, m_today)) {
                id = semen->GetPropertyValue("Registration Number", m_today);
                // The NAAB code stands in only for semen that has no registration number.
                if (id.empty())
                    id = semen->GetPropertyValue("NAAB Code", m_today);
            }
        }
    }
    return platform::TruncateChars(id, 9);
}

bool CPCDartFile::WriteHeader(platform::ExportFile& out) {
    // The line has 56 columns: 10 for the code, 6 blanks, 9 for the program name, 23 blanks and 8
    // for the date.
    out.WriteLine("VH000000DD" + std::string(6, ' ') + Text("Vantora", 9) + std::string(23, ' ') +
                  Date(m_today));
    return true;
}

bool CPCDartFile::WriteIdentityRecords(platform::ExportFile& out) {
    // Numbers already on the status list, so that an animal listed there gets no identity record.
    std::unordered_set<int> known;
    for (const auto& record : m_statusList)
        known.insert(record->ComputerNumber);
    // Property values come back as display text, so they are compared with the translated words
    // and not with fixed English ones.
    const std::string no = Translate("No");
    const std::string female = Translate("F");
    CVantoraObjectList& objects = m_pDoc->GetObjectList();
    int cursor = -1;
    for (CAnimal* animal = objects.FindFirstOfKind<CAnimal>(cursor); animal;
         animal = objects.FindNextOfKind<CAnimal>(cursor)) {
        if (!m_keepGoing())
            return false;
        // Every animal gets a number, so that PC-DART can know it by one from now on.
        const int number = GetComputerNumber(*animal, true);
        // Without a number she could not be matched to any later record, so she is left out.
        if (number == -1)
            continue;
        if (known.count(number) || Value(*animal, "In Herd") == no || Value(*animal, "Gender") != female)
            continue;
        // Write loaded events only for animals that were on the status list at the start. This one
        // may join the list below, and the event blocks then walk her events.
        animal->LoadEvents();
        const int lactation = Whole(*animal, "Lactation");
        const std::string registration = Value(*animal, "Registration Number");
        const char breed = BreedNameToCode(Value(*animal, "Breed"), m_pDoc->GetSpeciesID());
        const std::string barnName = Value(*animal, "Barn Name");
        DateTime birthday;
        // An animal without a readable birthday is skipped without a warning. She does not join
        // the status list either, so the later blocks send nothing for her.
        if (!ParseDisplayDate(Value(*animal, "Birthday"), birthday))
            continue;
        // Gives an empty text when the parent is not recorded or not found in the document; Text
        // later turns that into nine blanks, which keeps the columns in place.
        auto parentRegistration = [&](const char* idName) {
            const std::string id = Value(*animal, idName);
            CVantoraObject* parent = id == kNoWhole ? nullptr : objects.FindByID(ReadLeadingInteger(id));
            return parent ? parent->GetPropertyValue("Registration Number", m_today) : std::string();
        };
        const std::string dam = platform::TruncateChars(parentRegistration("Dam ID"), 9);
        const std::string sire = platform::TruncateChars(parentRegistration("Sire ID"), 9);
        // A number wider than its columns would shift the rest of the line for PC-DART.
        if (!Fits(number, 5)) {
            Warn(
                FormatTranslated("Animal %s was not identified: its computer number %d does not fit in the 5 "
                                 "digits of the file.",
                                 barnName.c_str(), number));
            continue;
        }
        // The computer number has passed its own check above, so only the lactation can be refused
        // here.
        if (!NumbersFit(*animal, number, lactation))
            continue;
        // The line has 58 columns: 8 for the code, then 5, 2, 9, 1, 7, 8, 9 and 9. The lactation
        // is padded with a blank here and with a zero in the event records: lactation 3 is " 3"
        // here and "03" there.
        out.WriteLine("VN060023" + Number(number, 5, false) + Number(lactation, 2, false) +
                      Text(registration, 9) + std::string(1, breed) + Text(barnName, 7) + Date(birthday) +
                      Text(dam, 9) + Text(sire, 9));
        ++m_counts.identity;

        // The later blocks send all of her events, and her milk weight when it is new.
        auto record = std::make_unique<CAnimalStatusRecord>();
        record->ComputerNumber = number;
        record->CurrentLactation = lactation;
        // WriteEventRecords takes events later than the status date, so this early date lets
        // through everything after 1 January 1970.
        record->StatusDate = DateTime(1970, 1, 1);
        record->BarnName = platform::TruncateChars(barnName, 7);
        record->Birthday = birthday;
        record->DamRegistrationNumber = dam;
        record->SireRegistrationNumber = sire;
        // Keeps her out of the culling block, which reports departures only for animals that came
        // from the status file.
        record->FromStatusFile = false;
        m_statusList.push_back(std::move(record));
        // A second animal with the same computer number is then not identified again in this run.
        known.insert(number);
    }
    return true;
}

// Writes one line for each past event of the given types that is later than the animal's status
// date; an event dated exactly on it is not sent. The counter goes up only after the line is
// written.
bool CPCDartFile::WriteEventRecords(platform::ExportFile& out, const char* code, std::initializer_list<int> types,
                                    int& counter, const Tail& tail) {
    return ForEachKnownAnimal([&](const CAnimalStatusRecord& record, CAnimal& animal) {
        for (const auto& event : animal.GetEvents()) {
            if (!(event->EventDate > record.StatusDate) || event->IsFutureEvent ||
                std::find(types.begin(), types.end(), event->EventTypeID) == types.end())
                continue;
            const std::string numberText = Value(animal, "Computer Number");
            if (numberText == kNoWhole)
                continue;
            const int number = ReadLeadingInteger(numberText);
            const int lactation = Whole(animal, "Lactation");
            if (!NumbersFit(animal, number, lactation))
                continue;
            // These common columns take 23 places: 8 for the code, 5 for the number, 2 for the
            // lactation and 8 for the date. The tail appends after them.
            std::string line =
                code + Number(number, 5, false) + Number(lactation, 2, true) + Date(event->EventDate);
            // A tail that returns false drops this one record; the animal's other events are still
            // tried.
            if (!tail(animal, *event, line))
                continue;
            out.WriteLine(line);
            ++counter;
        }
    });
}

bool CPCDartFile::WriteCalvingRecords(platform::ExportFile& out) {
    return WriteEventRecords(
        out, "VN060001", {kCalving, kAbortionNewLactation}, m_counts.calving,
        [this](CAnimal& animal, CVTEvent& calving, std::string& line) {
            // The breeding that led to the calving: the last one on or before the calving day. A
            // planned breeding (a reminder) never happened, so it is not one.
            CVTEvent* breeding = nullptr;
            // Starting at the last event on or before the calving day, the loop walks back and
            // ends at the first breeding that took place. This relies on the event list being in
            // date order.
            const CEventList& events = animal.GetEvents();
            for (int i = animal.FindLastEventOnOrBefore(calving.EventDate); i >= 0 && !breeding; --i) {
                CVTEvent& e = *events[static_cast<size_t>(i)];
                if (e.EventTypeID == kBreeding && !e.IsFutureEvent)
                    breeding = &e;
            }
            // These parts are the same in every calving record and fill 21 columns: 5 zeros, 15
            // blanks and the final digit.
            line += "00000" + std::string(15, ' ') + "3";
            // Without a breeding, 17 blanks replace the 8 columns of the date and the 9 of the
            // sire, so the line is 61 columns long either way.
            line += breeding ? Date(breeding->EventDate) + Text(GetSireRegistrationID(*breeding), 9)
                             : std::string(17, ' ');
            return true;
        });
}

// The tail adds nothing, so the record consists of the 23 common columns; the dry-off and heat
// records are built the same way.
bool CPCDartFile::WriteAbortionRecords(platform::ExportFile& out) {
    return WriteEventRecords(out, "VN060008", {kAbortionOpen}, m_counts.abortion,
                             [](CAnimal&, CVTEvent&, std::string&) { return true; });
}

bool CPCDartFile::WriteDryOffRecords(platform::ExportFile& out) {
    return WriteEventRecords(out, "VN060002", {kDryOff}, m_counts.dryOff,
                             [](CAnimal&, CVTEvent&, std::string&) { return true; });
}

bool CPCDartFile::WriteBreedingRecords(platform::ExportFile& out) {
    return WriteEventRecords(
        out, "VN060004", {kBreeding}, m_counts.breeding,
        [this](CAnimal& animal, CVTEvent& breeding, std::string& line) {
            const int timesBred = Whole(animal, "Times Bred");
            // The count has two columns: 7 is written as 07, while 100 would lengthen the line, so
            // that record is dropped with a warning.
            if (!Fits(timesBred, 2)) {
                Warn(FormatTranslated("Animal %s: breeding records were left out because its "
                                      "times bred %d does not fit in the 2 digits of the file.",
                                      Value(animal, "Barn Name").c_str(), timesBred));
                return false;
            }
            line += Text(GetSireRegistrationID(breeding), 9) + Number(timesBred, 2, true);
            return true;
        });
}

bool CPCDartFile::WriteHeatRecords(platform::ExportFile& out) {
    return WriteEventRecords(out, "VN060005", {kHeat}, m_counts.heat,
                             [](CAnimal&, CVTEvent&, std::string&) { return true; });
}

bool CPCDartFile::WritePregnancyRecords(platform::ExportFile& out) {
    return WriteEventRecords(out, "VN060007", {kConfirmedPregnant, kNegativePregnancy}, m_counts.pregnancy,
                             [](CAnimal&, CVTEvent& diagnosis, std::string& line) {
                                 // The type list above admits only these two diagnoses, so the
                                 // other branch is always the negative one.
                                 line += diagnosis.EventTypeID == kConfirmedPregnant ? "1" : "0";
                                 return true;
                             });
}

// Works from the date the animal left, not from her events, and writes at most one line per status
// record. Unlike the event blocks, which need a date after the status date, it also accepts the
// status date itself.
bool CPCDartFile::WriteCullingRecords(platform::ExportFile& out) {
    return ForEachKnownAnimal([&](const CAnimalStatusRecord& record, CAnimal& animal) {
        const std::string numberText = Value(animal, "Computer Number");
        DateTime left;
        if (numberText == kNoWhole || !ParseDisplayDate(Value(animal, "Date Left Herd"), left))
            return;
        // A departure on the status date itself is still new.
        if (left < record.StatusDate || !record.FromStatusFile)
            return;
        const int reason = Whole(animal, "Reason Culled ID");
        const int lactation = Whole(animal, "Lactation");
        const int number = ReadLeadingInteger(numberText);
        if (!NumbersFit(animal, number, lactation))
            return;
        // The code depends on both reason and lactation. Reason 5 gives 40 in lactation 0 and 60
        // in later ones; reasons 6 and 7 give 70 in lactation 0 only. All else stays X0, for
        // example reason 6 in lactation 2.
        const char* termination = "X0";
        if (reason == 5)
            termination = lactation == 0 ? "40" : "60";
        else if ((reason == 6 || reason == 7) && lactation == 0)
            termination = "70";
        out.WriteLine("VN060003" + Number(number, 5, false) + Number(lactation, 2, true) + Date(left) +
                      termination);
        ++m_counts.culling;
    });
}

bool CPCDartFile::WriteMilkWeightRecords(platform::ExportFile& out) {
    // The line has room for three milkings. A setting below 1 counts as 2, and one above 3 counts
    // as 3, which also keeps the division below away from zero.
    int milkings = m_pDoc->GetHerdSettings().NumMilkingsPerDay;
    if (milkings < 1)
        milkings = 2;
    else if (milkings > 3)
        milkings = 3;
    // The test date is compared with the date of the whole status file, not with the animal's own
    // status date, so animals added by the identity block are held to the same limit as the
    // others.
    return ForEachKnownAnimal([&](const CAnimalStatusRecord&, CAnimal& animal) {
        const std::string numberText = Value(animal, "Computer Number");
        DateTime lastTest;
        if (numberText == kNoWhole || !ParseDisplayDate(Value(animal, "Last Test Date"), lastTest) ||
            !(lastTest > m_statusFileDate))
            return;
        const std::string weightText = Value(animal, "Last Milk Wt");
        if (weightText == kNoDecimal)
            return;
        const int number = ReadLeadingInteger(numberText);
        // This record has no lactation column, so only the computer number is checked.
        if (!NumbersFit(animal, number, -1))
            return;
        // Tenths of the herd's weight unit; the margin keeps a weight such as 32.7, which the
        // binary form holds as 32.6999..., at 327.
        const double tenths = std::floor(ReadLeadingDecimal(weightText) * 10.0 + 1e-6);
        // The weight is split evenly and the remainder dropped: 32.7 gives 327 tenths, which at
        // two milkings is 163 each.
        const double perMilking = std::floor(tenths / milkings);
        // Written as a negated range so that a value that is not a number is refused too. The
        // check must come before the conversion to int below, which is undefined for values int
        // cannot hold; 9999 is the most that four columns take.
        if (!(perMilking >= 0 && perMilking <= 9999)) {
            Warn(FormatTranslated(
                "Animal %s: its milk weight record was left out because its milk weight %s does "
                "not fit in the file.",
                Value(animal, "Barn Name").c_str(), weightText.c_str()));
            return;
        }
        std::string line = "VN030002" + Number(number, 5, false);
        // Milkings the herd does not have are filled with zeros: 163 at two milkings gives
        // 016301630000.
        for (int m = 1; m <= 3; ++m)
            line += Number(m <= milkings ? static_cast<int>(perMilking) : 0, 4, true);
        out.WriteLine(line + "00" + "  ");
        ++m_counts.milkWeight;
    });
}

// The status list and the status file date must be in place before the call. Counts and warnings
// start afresh on each call, but the status list is not cleared here.
CPCDartFile::Result CPCDartFile::Write(const std::string& path, std::string& error) {
    m_counts = {};
    m_warnings.clear();
    // Taken once, so that a run that passes midnight reads every property as of the same day.
    m_today = GetToday();
    CGivenComputerNumbers given(m_pDoc);
    platform::ExportFile out(path);
    if (!out.Open()) {
        error = platform::WithReason(
            FormatTranslated("Vantora is unable to create the file %s", path.c_str()), out.ErrorString());
        return Result::Failed;
    }
    try {
        // Every table once for the whole herd. The computer numbers stored during the run are read
        // back from their own rows.
        CHerdReadPass pass(m_pDoc, m_today, CHerdReadPass::Reading::OnDemand);
        m_status(Translate("Loading events..."));
        // Events must be in memory before the blocks run, because WriteEventRecords and the
        // calving tail walk the animals' event lists without loading them.
        if (!ForEachKnownAnimal([](const CAnimalStatusRecord&, CAnimal& animal) { animal.LoadEvents(); })) {
            given.Keep(); // a stop keeps the numbers drawn so far
            return Result::Stopped;
        }
        using Writer = bool (CPCDartFile::*)(platform::ExportFile&);
        // The order of this table is the order of the records in the file. Identity records must
        // stay ahead of the blocks below them, which also cover the animals identified there.
        const std::pair<const char*, Writer> writers[] = {
            {"Writing header...", &CPCDartFile::WriteHeader},
            {"Writing identity records...", &CPCDartFile::WriteIdentityRecords},
            {"Writing calving records...", &CPCDartFile::WriteCalvingRecords},
            {"Writing abortion records...", &CPCDartFile::WriteAbortionRecords},
            {"Writing dry-off records...", &CPCDartFile::WriteDryOffRecords},
            {"Writing culling records...", &CPCDartFile::WriteCullingRecords},
            {"Writing breeding records...", &CPCDartFile::WriteBreedingRecords},
            {"Writing heat records...", &CPCDartFile::WriteHeatRecords},
            {"Writing pregnancy diagnosis records...", &CPCDartFile::WritePregnancyRecords},
            {"Writing milk weight records...", &CPCDartFile::WriteMilkWeightRecords},
        };
        for (const auto& [status, writer] : writers) {
            m_status(Translate(status));
            if (!(this->*writer)(out)) {
                given.Keep(); // a stop keeps the numbers drawn so far
                return Result::Stopped;
            }
        }
        // Done inside the try block, so a file error raised at this last step also ends as Failed.
        // The numbers are kept only after it has succeeded; a stop returns earlier and never gets
        // here.
        out.Commit();
        given.Keep();
    } catch (const platform::FileException& e) {
        error = FormatTranslated("Unable to write to file %s: %s", path.c_str(),
                                 e.GetErrorMessage().substr(0, 1024).c_str());
        return Result::Failed;
    } catch (const CVTDBException& e) {
        // A database failure in any block ends the whole export, and like a file error it returns
        // without calling Keep on the drawn numbers.
        error =
            FormatTranslated("The animals could not be read from the herd file: %s", e.GetMessage().c_str());
        return Result::Failed;
    }
    return Result::Done;
}

// Reports on the latest Write, since the counts and warnings are reset at its start. Warnings come
// first and are left out, heading included, when there are none.
std::string CPCDartFile::Summary(const std::string& path, bool english) const {
    std::string text;
    if (!m_warnings.empty()) {
        text += Translate("The following warnings were generated:") + "\r\n";
        for (const std::string& warning : m_warnings)
            text += "  " + warning + "\r\n";
    }
    text += FormatTranslated("Data exported to %s", path.c_str()) + "\r\n";
    // The record counts are added only for the English text; otherwise the summary ends with the
    // file path.
    if (!english)
        return text;
    text += RecordCountLines({
        {m_counts.identity, "identify"},
        {m_counts.calving, "calving"},
        {m_counts.abortion, "abortion"},
        {m_counts.dryOff, "dry-off"},
        {m_counts.culling, "culling"},
        {m_counts.breeding, "breeding"},
        {m_counts.heat, "heat"},
        {m_counts.pregnancy, "pregnancy diagnosis"},
        {m_counts.milkWeight, "milk weight"},
    });
    return text;
}
