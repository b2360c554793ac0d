/*
 * Reads four kinds of fixed-column line through one class. ReadNextRecord takes the animal's
 * numbers, barn name and birthday from columns that the kinds share, then hands the line to the
 * reader for m_fileKind, which adds its own fields to the same m_record. The kind must therefore
 * be set before the first read. A reader that finds no barn name puts in a placeholder, and the
 * check after the switch uses that to warn about a line without an animal. HoldsRecordAtStart
 * applies the same column positions to judge whether a file fits the kind.
 */
#include "import/CanadaDHIFile.h"

#include "database/Messages.h"

#include <iterator>

CCanadaDHIFile::CCanadaDHIFile() : CImportFile(nullptr) {}

std::string CCanadaDHIFile::GetCullReasonText(int code) {
    static const char* const kReasons[] = {
        "Exported",        "Dairy production", "Rented out",    "Low milk",      "Low fat",
        "Bad temperament", "Slow milker",      "Mastistis/SCC", "Rented out",    "Udder breakdown",
        "Feet & legs",     "Sickness",         "Injury",        "Old age",       "Other",
        "Milk fever",      "Displ. abomasum",  "Bloat",         "Poison",        "Electrocution",
        "Low protein",     "Unknown",          "Transfer",      "Herd off test", "Reproductive"};
    // Codes count from 1 while the table counts from 0: 1 gives "Exported" and 25 gives
    // "Reproductive". The bound follows the table's size, so a reason added at the end needs no
    // other change here.
    if (code < 1 || code > static_cast<int>(std::size(kReasons)))
        return {};
    return kReasons[code - 1];
}

bool CCanadaDHIFile::ReadNextRecord() {
    ClearRecord();
    std::string line;
    if (!ReadLine(line))
        return false;
    CImportRecord& r = m_record;
    ReadInt(line, 7, 5, r.ComputerNumber);
    ReadString(line, 12, 18, r.RegistrationNumber, true);
    // The last argument differs for the Daisy kind, and so does the later test: ReadDaisy looks at
    // whether the value is empty, the other readers at whether it is present.
    ReadString(line, 34, 10, r.BarnName, m_fileKind != kDaisy);
    ReadDate(line, 44, 8, r.Birthday, "YYYYMMDD");
    switch (m_fileKind) {
    case kDaisy:
        ReadDaisy(line);
        break;
    case kCowIdentification:
        ReadCowIdentification(line);
        break;
    case kTerminatedLactation:
        ReadTerminatedLactation(line);
        break;
    case kTestDetail:
        ReadTestDetail(line);
        break;
    default:
        // An unlisted kind keeps just the shared fields and skips the warning below.
        return true;
    }
    // Has to follow the switch, because the readers decide whether the barn name is a placeholder.
    // The record is delivered even when the warning is given.
    if (!r.ComputerNumber.present && r.BarnNameIsPlaceholder)
        WarnLine(Translate("The line names no animal."));
    return true;
}

bool CCanadaDHIFile::HoldsRecordAtStart(const std::vector<std::string>& lines) const {
    const int kind = m_fileKind;
    return AnyRecordAmong(lines, 0, [kind](std::string_view line) {
        const char* const layout = "YYYYMMDD";
        std::string text;
        // A computer number is enough by itself. A registration number or barn name counts only
        // beside a birth date that fits, since almost any text would pass as a name.
        const bool named = NumberInColumns(line, 7, 5) ||
                           (FitsDate(line, 44, 8, layout) && (GetStringField(line, 12, 18, text, true) ||
                                                              GetStringField(line, 34, 10, text, true)));
        // A blank date passes, but one that does not fit the layout rules the line out. Each kind
        // then adds dates from its own columns.
        bool dates = BlankOrDate(line, 44, 8, layout);
        switch (kind) {
        case kDaisy:
            dates = dates && BlankOrDate(line, 54, 8, layout) && BlankOrDate(line, 93, 8, layout);
            break;
        case kCowIdentification:
            dates = dates && BlankOrDate(line, 192, 8, layout) && BlankOrDate(line, 200, 8, layout);
            break;
        case kTerminatedLactation:
            dates = dates && BlankOrDate(line, 54, 8, layout);
            break;
        default:
            dates = dates && BlankOrDate(line, 54, 8, layout) && BlankOrDate(line, 62, 8, layout);
            break;
        }
        return named && dates ? LineFit::Record : LineFit::NotRecord;
    });
}

void CCanadaDHIFile::SetPlaceholderBarnName(const char* name) {
    m_record.BarnName.Set(name);
    // Tells a made-up name from one read in the file; the value alone would not show the
    // difference.
    m_record.BarnNameIsPlaceholder = true;
}

void CCanadaDHIFile::ReadCullNotes(const std::string& line, int first) {
    int code = 0;
    // A blank or unknown code leaves the cull notes unset.
    if (!GetIntField(line, first, 2, code))
        return;
    const std::string text = GetCullReasonText(code);
    if (!text.empty())
        m_record.CullNotes.Set(text);
}

void CCanadaDHIFile::ReadDaisy(const std::string& line) {
    CImportRecord& r = m_record;
    if (r.BarnName.value.empty())
        SetPlaceholderBarnName("Unknown");
    ReadDate(line, 54, 8, r.TestDate, "YYYYMMDD");
    ReadDouble(line, 71, 4, r.MilkWeight, 10);
    ReadDouble(line, 75, 4, r.FatPercent, 100);
    ReadDouble(line, 79, 4, r.ProteinPercent, 100);
    ReadInt(line, 83, 5, r.SCC);
    ReadInt(line, 91, 2, r.TestLactation);
    ReadDate(line, 93, 8, r.CalvingDate, "YYYYMMDD");
    ReadDate(line, 103, 8, r.DryDate, "YYYYMMDD");
    ReadDate(line, 113, 8, r.CullDate, "YYYYMMDD");
    ReadCullNotes(line, 121);
    // Two breedings; the later one is delivered. A sire of kind 2 is named, not registered.
    auto readSire = [&](int first, int kindColumn) {
        std::string sire;
        const bool sireRead = GetStringField(line, first, 18, sire, true);
        int sireKind = 0;
        if (GetIntField(line, kindColumn, 1, sireKind) && sireKind == 2) {
            // Each branch clears the field it does not fill. Without that, a first breeding with a
            // registered sire and a second with a named one would leave both sires in the record.
            // A blank kind counts as registered.
            r.BreedingSireID = CImportValue<std::string>();
            r.BreedingSire.value = sire;
            r.BreedingSire.present = sireRead;
        } else {
            r.BreedingSire = CImportValue<std::string>();
            r.BreedingSireID.value = sire;
            r.BreedingSireID.present = sireRead;
        }
    };
    ReadDate(line, 221, 8, r.BreedingDate, "YYYYMMDD");
    readSire(229, 247);
    platform::DateTime second;
    // The second breeding wins only if it is strictly later or the first has no date. With
    // 20110301 and 20110322 the record gets the second date and the sire from column 256; with
    // equal dates the first sire stays.
    if (GetDateField(line, 248, 8, second, "YYYYMMDD") &&
        (!r.BreedingDate.present || second > r.BreedingDate.value)) {
        r.BreedingDate.Set(second);
        readSire(256, 274);
    }
    int doNotBreed = 0;
    if (GetIntField(line, 275, 1, doNotBreed) && doNotBreed != 0)
        r.DoNotBreed.Set(true);
    ReadInt(line, 297, 2, r.SpareInt1);
}

void CCanadaDHIFile::ReadCowIdentification(const std::string& line) {
    CImportRecord& r = m_record;
    ReadString(line, 56, 10, r.VisibleID, true);
    ReadString(line, 96, 18, r.SireRegistrationNumber, true);
    ReadString(line, 114, 30, r.SireBarnName, true);
    ReadString(line, 144, 18, r.DamRegistrationNumber, true);
    ReadString(line, 162, 30, r.DamBarnName, true);
    ReadDate(line, 192, 8, r.DateEnteredHerd, "YYYYMMDD");
    ReadDate(line, 200, 8, r.CullDate, "YYYYMMDD");
    ReadCullNotes(line, 208);
    // The name in columns 34 to 43 comes first, then the longer one at 66, and the placeholder
    // only when both are missing.
    if (!r.BarnName.present) {
        ReadString(line, 66, 30, r.BarnName, true);
        if (!r.BarnName.present)
            SetPlaceholderBarnName("Unknown Name");
    }
}

void CCanadaDHIFile::ReadTerminatedLactation(const std::string& line) {
    CImportRecord& r = m_record;
    ReadInt(line, 52, 2, r.LactationNumber);
    ReadDate(line, 54, 8, r.CalvingDate, "YYYYMMDD");
    ReadDouble(line, 92, 5, r.LactationMilk);
    ReadDouble(line, 97, 4, r.LactationFat);
    ReadDouble(line, 101, 4, r.LactationProtein);
    int daysInMilk = 0;
    // The calving day counts as day 1: calving on 1 March with 10 days in milk gives a dry date of
    // 10 March. The calving date must already have been read, and without it no dry date is set.
    if (GetIntField(line, 66, 4, daysInMilk) && r.CalvingDate.present)
        r.DryDate.Set(r.CalvingDate.value.AddDays(daysInMilk - 1));
    if (!r.BarnName.present)
        SetPlaceholderBarnName("Unknown Name");
    ReadDate(line, 136, 8, r.CullDate, "YYYYMMDD");
}

void CCanadaDHIFile::ReadTestDetail(const std::string& line) {
    CImportRecord& r = m_record;
    ReadDate(line, 54, 8, r.CalvingDate, "YYYYMMDD");
    ReadDate(line, 62, 8, r.TestDate, "YYYYMMDD");
    ReadDouble(line, 70, 4, r.MilkWeight, 10);
    ReadDouble(line, 74, 4, r.FatPercent, 100);
    ReadDouble(line, 78, 4, r.ProteinPercent, 100);
    ReadInt(line, 82, 5, r.SCC);
    if (!r.BarnName.present)
        SetPlaceholderBarnName("Unknown Name");
}
