/*
 * Reads a fixed-column file in which the first letter of a line tells what the line holds, and
 * hands out one record per call of ReadNextRecord. The latest A line sets the layout, and with it
 * the offsets for the lines that follow. Where a lactation or test line holds more than one
 * record, the line's own record is returned at once and the others wait in m_events, m_calves or
 * m_tests, which are emptied before another line is read. The computer numbers and barn names
 * collected in the first pass serve later to name the dams of calves.
 */
#include "import/StdTransferFile.h"

#include "database/Messages.h"
#include "model/EventType.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr int kBreedings = 10;
constexpr int kCalves = 3;
constexpr int kTests = 24;

// The comparison is exact, so a lower-case letter is unknown and gives -1.
int BreedFromLetter(std::string_view letter) {
    static const struct {
        const char* code;
        int breedID;
    } kLetters[] = {{"A", 9}, {"B", 8}, {"G", 7}, {"H", 4}, {"J", 5}};
    for (const auto& b : kLetters)
        if (letter == b.code)
            return b.breedID;
    return -1;
}

// 0 is a real breed ID here ("EN"), so an unknown code needs -1, and callers must test for >= 0
// rather than for non-zero.
int BreedFromCode(std::string_view code) {
    static const struct {
        const char* code;
        int breedID;
    } kCodes[] = {{"AY", 9},  {"BS", 8}, {"GU", 7}, {"HO", 4},  {"JE", 5}, {"AI", 2},  {"EN", 0},
                  {"EX", 14}, {"LN", 6}, {"NU", 1}, {"OH", 15}, {"TO", 3}, {"DL", 10}, {"MS", 11}};
    for (const auto& b : kCodes)
        if (code == b.code)
            return b.breedID;
    return -1;
}

} // namespace

CStdTransferFile::CStdTransferFile() : CImportFile(nullptr) {}

int CStdTransferFile::GetPercentDone() {
    // A base value of 60 in the second pass gives 20 + 33 = 53. The whole-number division makes
    // the last pass end at 33 + 66 = 99, not 100.
    return CImportFile::GetPercentDone() / 3 + 33 * m_pass;
}

bool CStdTransferFile::ReadNextRecord() {
    if (Ended())
        return false;
    // Events must go out before calves: DeliverEvent works on the lactation line's record still
    // held in m_record, and DeliverCalf clears that record.
    if (m_nextEvent < m_events.size()) {
        DeliverEvent(m_events[m_nextEvent++]);
        return true;
    }
    if (m_nextCalf < m_calves.size()) {
        DeliverCalf(m_calves[m_nextCalf++]);
        return true;
    }
    if (m_nextTest < m_tests.size()) {
        DeliverTest(m_tests[m_nextTest++]);
        return true;
    }
    // Cleared only once the queues are empty, because DeliverEvent and DeliverTest build on what
    // the last line left in the record.
    ClearRecord();
    std::string line;
    // A line cut short (only carriage returns, or a heading without its layout) can only be the
    // last one: the data end there, and every pass reads up to it.
    const std::string* cutShort = nullptr;
    const std::string emptyLine = Translate("Unrecognized file format: Empty line encountered");
    const std::string shortHeading = Translate("The standard transfer file appears to be corrupt.");
    for (;;) {
        const bool read = ReadLine(line);
        if (read && !line.empty() && !(line[0] == 'A' && line.size() < 2))
            break;
        // Noted but not reported yet, so a line cut short ends the current pass just as the end of
        // the file does. The message comes after the last pass, when the records before that line
        // have been delivered.
        if (read)
            cutShort = line.empty() ? &emptyLine : &shortHeading;
        // Tells a read that failed from the plain end of the data; only the latter may start
        // another pass.
        if (!GetErrorText().empty())
            return false;
        if (m_pass >= 2)
            return cutShort ? EndOfData(*cutShort) : false;
        if (!SeekToBegin())
            return Fail(FormatTranslated("The file %s could not be read again.", GetImportPath().c_str()));
        ++m_pass;
        // Each pass names the unnamed animals alike, so that the second pass finds the animals
        // the first one created.
        m_nameCounter = 0;
    }
    switch (line[0]) {
    case 'A':
        // Only "A1" chooses the narrow layout. Before any A line m_version is -1, which the
        // readers' tests for 1 treat like the wide layout.
        m_version = line[1] == '1' ? 1 : 2;
        break;
    case 'B':
        // Animal lines are read in both of the first passes, and by the third they have nothing
        // more to give.
        if (m_pass < 2)
            ReadAnimalLine(line);
        break;
    case 'C':
        if (m_pass == 2)
            ReadLactationLine(line);
        break;
    case 'D':
        if (m_pass == 2)
            ReadTestLine(line);
        break;
    default:
        break;
    }
    // Headings, lines with other letters and lines not due in this pass also return true, with the
    // record left cleared. The result says that reading can go on, not that the record holds data.
    return true;
}

bool CStdTransferFile::HoldsRecordAtStart(const std::vector<std::string>& lines) const {
    // Lives outside the lambda and is captured by reference, so that an A line changes the layout
    // for the lines tried after it. It starts with the wide layout, as a file without an A line
    // needs.
    bool v1 = false;
    return AnyRecordAmong(lines, 0, [&v1](std::string_view line) {
        const char* const layout = v1 ? "YYMMDD" : "YYYYMMDD";
        const int dateWidth = v1 ? 6 : 8;
        const int number = v1 ? 10 : 15;
        std::string text;
        bool named = NumberInColumns(line, number, 7);
        bool dates = true;
        switch (line[0]) {
        case 'A':
            v1 = line.size() >= 2 && line[1] == '1';
            return LineFit::PassedOver;
        case 'B':
            // Only an animal line can do without a computer number; its barn name or visible ID
            // names it as well. The offsets are those of ReadAnimalLine.
            named = named || GetStringField(line, v1 ? 42 : 58, 9, text, true) ||
                    GetStringField(line, v1 ? 35 : 51, 7, text, true);
            dates = BlankOrDate(line, v1 ? 18 : 68, dateWidth, layout) &&
                    BlankOrDate(line, v1 ? 171 : 22, dateWidth, layout);
            break;
        case 'C':
            dates = BlankOrDate(line, v1 ? 25 : 22, dateWidth, layout);
            break;
        case 'D':
            // The narrow test line has only its calving date to check, since its tests are given
            // as days in milk. The wide one has a test date too.
            dates = BlankOrDate(line, v1 ? 17 : 22, dateWidth, layout) &&
                    (v1 || BlankOrDate(line, 32, 8, layout));
            break;
        default:
            return LineFit::NotRecord;
        }
        return named && dates ? LineFit::Record : LineFit::NotRecord;
    });
}

void CStdTransferFile::ReadAnimalLine(const std::string& line) {
    const bool v1 = m_version == 1;
    CImportRecord& r = m_record;
    ReadInt(line, v1 ? 10 : 15, 7, r.ComputerNumber);
    ReadString(line, v1 ? 42 : 58, 9, r.BarnName, true);
    ReadString(line, v1 ? 26 : 37, v1 ? 9 : 12, r.RegistrationNumber, true);
    ReadString(line, v1 ? 35 : 51, 7, r.VisibleID, true);
    // An animal needs a barn name for its calves to refer to. The visible ID stands in for a
    // missing one, and failing that a running number: the first animal without either becomes
    // "0001", the next "0002".
    if (!r.BarnName.present) {
        if (r.VisibleID.present) {
            r.BarnName.Set(r.VisibleID.value);
        } else {
            char name[16];
            std::snprintf(name, sizeof name, "%04d", ++m_nameCounter);
            r.BarnName.Set(name);
        }
    }
    std::string breed;
    if (v1) {
        // An unknown letter leaves the breed unset instead of storing -1 as a breed.
        if (GetStringField(line, 25, 1, breed, true) && BreedFromLetter(breed) >= 0)
            r.BreedID.Set(BreedFromLetter(breed));
    } else {
        r.BreedID.value = -1;
        if (GetStringField(line, 32, 2, breed, true) && BreedFromCode(breed) >= 0)
            r.BreedID.Set(BreedFromCode(breed));
    }
    ReadDate(line, v1 ? 171 : 22, v1 ? 6 : 8, r.Birthday, v1 ? "YYMMDD" : "YYYYMMDD");
    ReadString(line, v1 ? 89 : 148, v1 ? 9 : 12, r.SireRegistrationNumber, true);
    ReadString(line, v1 ? 98 : 162, v1 ? 9 : 10, r.SireNAABCode, true);
    ReadInt(line, v1 ? 117 : 201, 7, r.DamComputerNumber);
    ReadString(line, v1 ? 108 : 187, v1 ? 9 : 12, r.DamRegistrationNumber, true);
    ReadString(line, v1 ? 131 : 215, 9, r.DamBarnName, true);
    ReadDate(line, v1 ? 18 : 68, v1 ? 6 : 8, r.CullDate, v1 ? "YYMMDD" : "YYYYMMDD");
    if (r.CullDate.present) {
        r.CullReason.Set(8); // other
        int exitCode = 0;
        // Only the wide layout has an exit code. Codes 1 to 5 and 7 become reason 7 and code 6
        // becomes reason 5; another code, or none, leaves the 8 set above.
        if (!v1 && GetIntField(line, 77, 1, exitCode)) {
            if ((exitCode >= 1 && exitCode <= 5) || exitCode == 7)
                r.CullReason.value = 7; // sold
            else if (exitCode == 6)
                r.CullReason.value = 5; // died
        }
    }
    // "000" means no string; the first field then falls back to the second.
    ReadString(line, v1 ? 54 : 82, 3, r.StringNumber, true);
    if (!r.StringNumber.present || r.StringNumber.value == "000")
        ReadString(line, v1 ? 51 : 79, 3, r.StringNumber, true);
    // The second field can hold "000" as well, so the test is repeated on whichever was read last.
    // Assigning a fresh value clears the present flag along with the text.
    if (r.StringNumber.value == "000")
        r.StringNumber = CImportValue<std::string>();
    // Collected in the first pass only, or the second would list the animals again. This comes
    // after the barn name is settled, so a name made up above is found later too.
    if (m_pass == 0 && r.ComputerNumber.present)
        m_animals.push_back({r.ComputerNumber.value, r.BarnName.value});
}

std::string CStdTransferFile::FindDamBarnName(int computerNumber) const {
    // If a computer number was listed twice, the first entry wins.
    for (const KnownAnimal& a : m_animals)
        if (a.computerNumber == computerNumber)
            return a.barnName;
    return {};
}

// Fills the record with the lactation itself and queues the breedings, status events and calves of
// the line, which ReadNextRecord hands out on the calls that follow.
void CStdTransferFile::ReadLactationLine(const std::string& line) {
    const bool v1 = m_version == 1;
    const char* layout = v1 ? "YYMMDD" : "YYYYMMDD";
    const int dateWidth = v1 ? 6 : 8;
    CImportRecord& r = m_record;
    ReadInt(line, v1 ? 10 : 15, 7, r.ComputerNumber);
    if (!r.ComputerNumber.present)
        WarnLine(Translate("The line names no animal."));
    ReadDate(line, v1 ? 25 : 22, dateWidth, r.CalvingDate, layout);
    ReadInt(line, v1 ? 34 : 32, 2, r.LactationNumber);
    ReadIntAsDouble(line, v1 ? 52 : 50, 6, r.LactationMilk);
    ReadIntAsDouble(line, v1 ? 58 : 56, 4, r.LactationFat);
    ReadIntAsDouble(line, v1 ? 62 : 60, 4, r.LactationProtein);

    // The queue and its index are reset together; an index left over from the last line would skip
    // events of this one.
    m_events.clear();
    m_nextEvent = 0;
    for (int k = 0; k < kBreedings; ++k) {
        PendingEvent e;
        // The slots lie 15 columns apart in the narrow layout and 48 in the wide: the narrow
        // layout's third date is at 186 + 30 = 216, with its sire at 222. A slot without a date is
        // passed over, and the slots after it are still read.
        if (!GetDateField(line, v1 ? 186 + 15 * k : 293 + 48 * k, dateWidth, e.date, layout))
            continue;
        GetStringField(line, v1 ? 192 + 15 * k : 306 + 48 * k, v1 ? 9 : 12, e.sire, false);
        e.eventTypeID = kBreeding;
        m_events.push_back(std::move(e));
    }
    std::string status;
    const bool statusRead = GetStringField(line, v1 ? 344 : 279, 1, status, true);
    if (statusRead && status == "C")
        r.DoNotBreed.Set(true);
    if (v1) {
        // The narrow layout dates the check 45 days after the first breeding slot that had a date:
        // 1 June gives 16 July. The estimate goes into the line's own record and is not queued.
        if (statusRead && !m_events.empty()) {
            const platform::DateTime estimated = m_events.front().date.AddDays(45);
            if (status == "P")
                r.ConfirmedPregnantDate.Set(estimated);
            else if (status == "N")
                r.NegativePregnancyDate.Set(estimated);
        }
    } else {
        // The status date is written with a six-digit year here, unlike the rest of the layout.
        platform::DateTime statusDate;
        const bool dateRead = GetDateField(line, 336, 6, statusDate, "YYMMDD");
        std::string statusSire;
        GetStringField(line, 345, 9, statusSire, false);
        if (statusRead && dateRead) {
            if (status == "H") {
                m_events.push_back({statusDate, kHeat, statusSire});
            } else if (status == "N" || status == "P") {
                // A result also implies the breeding it belongs to, so two events are queued in
                // that order. A status date of 1 March gives a breeding on 1 March and a check on
                // 5 April.
                m_events.push_back({statusDate, kBreeding, statusSire});
                m_events.push_back({statusDate.AddDays(35),
                                    status == "N" ? kNegativePregnancy : kConfirmedPregnant, statusSire});
            }
        }
    }

    m_calves.clear();
    m_nextCalf = 0;
    ReadDate(line, v1 ? 535 : 226, dateWidth, r.DryDate, layout);
    // The line's animal is the dam of the calves below. Her name stays empty when the line has no
    // number or no animal line gave it.
    const std::string damName =
        r.ComputerNumber.present ? FindDamBarnName(r.ComputerNumber.value) : std::string();
    for (int i = 0; i < kCalves; ++i) {
        // Start of calf slot i; the other calf offsets count from here. The second slot begins at
        // 366 + 56 = 422 in the narrow layout and at 822 + 86 = 908 in the wide.
        const int b = v1 ? 366 + 56 * i : 822 + 86 * i;
        PendingCalf c;
        bool sexValid = false;
        if (v1) {
            int code = 0;
            // Codes 1, 3, 5 and 7 give a female and the other accepted ones a male. With 6, 9 or
            // an unreadable code the slot yields no calf.
            if (GetIntField(line, b, 1, code) && code != 6 && code != 9) {
                sexValid = true;
                c.sex = (code == 1 || code == 3 || code == 5 || code == 7) ? 'F' : 'M';
            }
        } else {
            std::string sex;
            if (GetStringField(line, b, 1, sex, false) && (sex == "F" || sex == "M")) {
                sexValid = true;
                c.sex = sex[0];
            }
        }
        GetStringField(line, v1 ? b + 1 : b + 6, v1 ? 9 : 12, c.registrationNumber, true);
        GetStringField(line, v1 ? b + 10 : b + 25, 7, c.visibleID, true);
        // Seven columns in both layouts: in the wide one the sire's registration number follows at
        // b + 39.
        GetStringField(line, v1 ? b + 17 : b + 32, 7, c.barnName, true);
        // -1 marks a calf without a number, and DeliverCalf tests for it.
        if (!GetIntField(line, v1 ? b + 24 : b + 18, 7, c.computerNumber))
            c.computerNumber = -1;
        GetStringField(line, v1 ? b + 31 : b + 39, v1 ? 9 : 12, c.sireRegistrationNumber, true);
        GetStringField(line, v1 ? b + 40 : b + 51, v1 ? 9 : 10, c.sireNAABCode, true);
        // The calving date becomes the calf's birth date and the sex tells whether the slot is in
        // use, so without either of them whatever was read from the slot is dropped.
        if (!r.CalvingDate.present || !sexValid)
            continue;
        const platform::DateTime& calved = r.CalvingDate.value;
        // An unnamed calf is called after its dam, the calving date and its slot: the first calf
        // of "Bella" born on 5 March 2004 becomes "Bella-20040305-1". The last number is the slot,
        // not a count, so a calf in the second slot gets 2 even when the first is empty.
        if (c.barnName.empty()) {
            char name[64];
            std::snprintf(name, sizeof name, "-%04d%02d%02d-%d", calved.GetYear(), calved.GetMonth(),
                          calved.GetDay(), i + 1);
            c.barnName = damName + name;
        }
        c.damBarnName = damName;
        c.birthDate = calved;
        c.breedID = r.BreedID.value;
        m_calves.push_back(std::move(c));
    }

    if (v1) {
        ReadDate(line, 569, 6, r.TestDate, "YYMMDD");
        // The narrow lactation line carries a test as well; its figures are taken only when there
        // is a date to put them on.
        if (r.TestDate.present) {
            ReadIntAsDouble(line, 541, 4, r.MilkWeight, 10);
            ReadIntAsDouble(line, 545, 3, r.FatPercent, 10);
            ReadIntAsDouble(line, 548, 3, r.ProteinPercent, 10);
        }
    }
}

// A wide line is one test, stored straight in the record. A narrow line has up to 24 tests, which
// are queued for DeliverTest after the line's own record has been returned.
void CStdTransferFile::ReadTestLine(const std::string& line) {
    const bool v1 = m_version == 1;
    CImportRecord& r = m_record;
    ReadInt(line, v1 ? 10 : 15, 7, r.ComputerNumber);
    if (!r.ComputerNumber.present)
        WarnLine(Translate("The line names no animal."));
    ReadDate(line, v1 ? 17 : 22, v1 ? 6 : 8, r.CalvingDate, v1 ? "YYMMDD" : "YYYYMMDD");
    m_tests.clear();
    m_nextTest = 0;
    if (!v1) {
        ReadInt(line, 30, 2, r.TestLactation);
        ReadDate(line, 32, 8, r.TestDate, "YYYYMMDD");
        ReadIntAsDouble(line, 47, 4, r.MilkWeight, 10);
        ReadIntAsDouble(line, 51, 3, r.FatPercent, 10);
        ReadIntAsDouble(line, 54, 3, r.ProteinPercent, 10);
        ReadInt(line, 71, 4, r.SCC);
        return;
    }
    // The narrow tests are dated by counting from the calving and are tied to the animal by its
    // number, so both are needed.
    if (!r.ComputerNumber.present || !r.CalvingDate.present)
        return;
    for (int j = 0; j < kTests; ++j) {
        // Test blocks are 24 columns wide: the third starts at 23 + 48 = 71.
        const int c = 23 + 24 * j;
        int daysInMilk = 0;
        if (!GetIntField(line, c, 3, daysInMilk))
            continue;
        PendingTest t;
        t.computerNumber = r.ComputerNumber.value;
        // The calving day counts as day 1, so 10 days in milk after a calving on 1 May is 10 May.
        t.date = r.CalvingDate.value.AddDays(daysInMilk - 1);
        ReadIntAsDouble(line, c + 3, 4, t.milk, 10);
        ReadIntAsDouble(line, c + 7, 3, t.fat, 10);
        ReadIntAsDouble(line, c + 10, 3, t.protein, 10);
        ReadInt(line, c + 19, 4, t.scc);
        m_tests.push_back(std::move(t));
    }
}

void CStdTransferFile::DeliverEvent(const PendingEvent& e) {
    // The record still holds the lactation line's values; only the event's own ones change.
    CImportRecord& r = m_record;
    // Lowering the flags keeps the calving, or a breeding delivered just before, from being
    // repeated with this event. HeatDate needs no reset, because a heat is the last event queued
    // for a line.
    r.CalvingDate.present = false;
    r.TestLactation.present = false;
    r.BreedingDate.present = false;
    r.ConfirmedPregnantDate.present = false;
    r.NegativePregnancyDate.present = false;
    r.EventNotes.present = false;
    switch (e.eventTypeID) {
    case kHeat:
        r.HeatDate.Set(e.date);
        break;
    case kBreeding:
        r.BreedingDate.Set(e.date);
        r.BreedingSireID.Set(e.sire);
        break;
    case kConfirmedPregnant:
        // The date was reckoned from the status date in ReadLactationLine, hence the note.
        r.ConfirmedPregnantDate.Set(e.date);
        r.EventNotes.Set("Date is estimated");
        break;
    case kNegativePregnancy:
        r.NegativePregnancyDate.Set(e.date);
        r.EventNotes.Set("Date is estimated");
        break;
    default:
        break;
    }
}

void CStdTransferFile::DeliverCalf(const PendingCalf& c) {
    // The record still describes the dam, so none of it may pass to the calf.
    ClearRecord();
    CImportRecord& r = m_record;
    r.Birthday.Set(c.birthDate);
    r.Gender.Set(c.sex);
    // Texts that were blank in the file stay unset here and below, rather than being handed over
    // as empty values.
    if (!c.registrationNumber.empty())
        r.RegistrationNumber.Set(c.registrationNumber);
    if (!c.visibleID.empty())
        r.VisibleID.Set(c.visibleID);
    r.BarnName.Set(c.barnName);
    if (c.computerNumber != -1)
        r.ComputerNumber.Set(c.computerNumber);
    if (!c.sireRegistrationNumber.empty())
        r.SireRegistrationNumber.Set(c.sireRegistrationNumber);
    if (!c.sireNAABCode.empty())
        r.SireNAABCode.Set(c.sireNAABCode);
    if (!c.damBarnName.empty())
        r.DamBarnName.Set(c.damBarnName);
    // A calf whose line names no breed gets the herd's default breed from the engine.
    if (c.breedID != -1)
        r.BreedID.Set(c.breedID);
}

void CStdTransferFile::DeliverTest(const PendingTest& t) {
    CImportRecord& r = m_record;
    // Only the value is written: ReadTestLine queues tests only when the line's number was
    // present, so the flag is already up.
    r.ComputerNumber.value = t.computerNumber;
    r.TestDate.Set(t.date);
    // Copying value and flag together lets a figure missing from this test clear the one the
    // previous test left in the record.
    r.MilkWeight = t.milk;
    r.FatPercent = t.fat;
    r.ProteinPercent = t.protein;
    r.SCC = t.scc;
}
