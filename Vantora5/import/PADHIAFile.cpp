/*
 * Reads fixed-column herd files in which each line gives one record, with the column layout chosen
 * by the import path. ReadNextRecord and HoldsRecordAtStart both ask GetFileKind, so the path must
 * be set before either runs. The start check tests many of the columns that the matching Read
 * method takes later, so a change of layout concerns both. The class keeps no state between lines;
 * what ties animals, lactations and tests together is the computer number in the first five
 * columns.
 */
#include "import/PADHIAFile.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "platform/core/Text.h"

#include <algorithm>

CPADHIAFile::CPADHIAFile() : CImportFile(nullptr) {}

int CPADHIAFile::GetFileKind() const {
    // The search is case-sensitive, so the path is raised first: "herd.tmb" becomes "HERD.TMB" and
    // gives kAnimals. The first match in the order below decides.
    const std::string path = platform::ToUpper(GetImportPath());
    if (path.find(".TMB") != std::string::npos)
        return kAnimals;
    if (path.find(".LDP") != std::string::npos)
        return kLactations;
    if (path.find(".LDT") != std::string::npos || path.find(".LDR") != std::string::npos)
        return kTests;
    return kUnknown;
}

bool CPADHIAFile::ReadNextRecord() {
    ClearRecord();
    std::string line;
    if (!ReadLine(line))
        return false;
    switch (GetFileKind()) {
    case kAnimals:
        ReadAnimal(line);
        break;
    case kLactations:
        ReadLactation(line);
        break;
    case kTests:
        ReadTest(line);
        break;
    default:
        // Leaves before the identity check, so a file of unknown kind does not give a warning for
        // every line.
        return true;
    }
    // Only a warning: the record is still delivered and reading goes on. An animal line can also
    // be identified by its barn name, the other two kinds by the computer number alone.
    if (!m_record.HasIdentity())
        WarnLine(Translate("The line names no animal."));
    return true;
}

bool CPADHIAFile::HoldsRecordAtStart(const std::vector<std::string>& lines) const {
    const int kind = GetFileKind();
    // Without a kind there are no columns to test, so the file is let through.
    if (kind == kUnknown)
        return true;
    return AnyRecordAmong(lines, 0, [kind](std::string_view line) {
        bool fields = false;
        switch (kind) {
        case kAnimals: {
            // The breeding columns come last and are left off for an animal not bred; the
            // pregnancy column holds a letter.
            auto bred = [&](int first) { return BlankColumns(line, first, 6) || FitsDate(line, first, 6, "MMDDYY"); };
            std::string letter;
            fields = BlankOrDate(line, 44, 6, "MMDDYY") && BlankOrDate(line, 50, 6, "MMDDYY") &&
                     BlankOrNumber(line, 56, 2) && BlankOrNumber(line, 59, 2) && bred(61) && bred(76) &&
                     !(GetStringField(line, 58, 1, letter, true) && letter[0] >= '0' && letter[0] <= '9');
            break;
        }
        case kLactations:
            fields = BlankOrDate(line, 5, 6, "MMDDYY") && BlankOrNumber(line, 11, 2) && BlankOrNumber(line, 13, 5) &&
                     BlankOrNumber(line, 18, 4) && BlankOrNumber(line, 22, 4) && BlankOrNumber(line, 26, 4);
            break;
        default: {
            // A test line is known by its test date; its figures fill their columns with digits.
            auto figure = [&](int first, int width) {
                return BlankColumns(line, first, width) || NumberInColumns(line, first, width);
            };
            // The date must be there, while a lactation line may leave its date blank.
            fields = FitsDate(line, 5, 6, "MMDDYY") && figure(11, 4) && figure(15, 3) && figure(18, 3) &&
                     figure(21, 5);
            break;
        }
        }
        return NumberInColumns(line, 0, 5) && fields ? LineFit::Record : LineFit::NotRecord;
    });
}

void CPADHIAFile::ReadAnimal(const std::string& line) {
    CImportRecord& r = m_record;
    ReadInt(line, 0, 5, r.ComputerNumber);
    // A blank text says nothing: it never erases what the herd holds.
    ReadString(line, 5, 7, r.BarnName, true);
    ReadString(line, 12, 5, r.VisibleID, true);
    ReadString(line, 17, 9, r.RegistrationNumber, true);
    ReadString(line, 26, 9, r.SireRegistrationNumber, true);
    ReadString(line, 35, 9, r.DamRegistrationNumber, true);
    ReadDate(line, 44, 6, r.Birthday, "MMDDYY");
    ReadDate(line, 50, 6, r.CalvingDate, "MMDDYY");
    ReadInt(line, 56, 2, r.TestLactation);
    // Only the flag is cleared and the value stays 99, so users of the record must look at present
    // first.
    if (r.TestLactation.value == 99) // not known
        r.TestLactation.present = false;
    ReadInt(line, 59, 2, r.SpareInt1);
    ReadDate(line, 61, 6, r.BreedingDate, "MMDDYY");
    ReadString(line, 67, 9, r.BreedingSireID, true);
    ReadDate(line, 76, 6, r.OtherBreedingDate, "MMDDYY");
    std::string pregnant;
    // The estimate counts from the breeding date, so a "Y" without one sets nothing.
    if (GetStringField(line, 58, 1, pregnant, true) && pregnant == "Y" && r.BreedingDate.present) {
        // Bred on 1 March, the animal is confirmed on 31 March; if today is 20 March, the date is
        // 20 March, so it never lies in the future.
        r.ConfirmedPregnantDate.Set(std::min(r.BreedingDate.value.AddDays(30), GetToday()));
        r.EventNotes.Set(Translate("Confirmed pregnant date is estimated."));
    }
}

void CPADHIAFile::ReadLactation(const std::string& line) {
    CImportRecord& r = m_record;
    ReadInt(line, 0, 5, r.ComputerNumber);
    ReadDate(line, 5, 6, r.CalvingDate, "MMDDYY");
    ReadInt(line, 11, 2, r.LactationNumber);
    if (r.LactationNumber.value == 99) // not known
        r.LactationNumber.present = false;
    ReadDouble(line, 13, 5, r.LactationMilk);
    ReadDouble(line, 18, 4, r.LactationFat);
    ReadDouble(line, 22, 4, r.LactationProtein);
    int daysInMilk = 0;
    // Both parts are needed: calving on 1 March with 300 days in milk gives 26 December as the dry
    // date.
    if (GetIntField(line, 26, 4, daysInMilk) && r.CalvingDate.present) {
        // A lactation still running has no dry date yet.
        const platform::DateTime dry = r.CalvingDate.value.AddDays(daysInMilk);
        r.DryDate.value = dry;
        // The flag alone decides; a future date stays in value but does not count.
        r.DryDate.present = dry <= GetToday();
    }
}

void CPADHIAFile::ReadTest(const std::string& line) {
    CImportRecord& r = m_record;
    ReadInt(line, 0, 5, r.ComputerNumber);
    ReadDate(line, 5, 6, r.TestDate, "MMDDYY");
    // The figures follow each other without gaps: 11-14, 15-17, 18-20 and 21-25. Changing one
    // width shifts every start after it, here and in the start check.
    ReadDouble(line, 11, 4, r.MilkWeight, 10);
    ReadDouble(line, 15, 3, r.FatPercent, 10);
    ReadDouble(line, 18, 3, r.ProteinPercent, 10);
    ReadInt(line, 21, 5, r.SCC);
}
