/*
 * Writes the two parlour files from the animals' property values as of today. Export picks the
 * writer by type; each writer announces the run, opens the temporary file, asks the progress
 * callback before each animal and commits at the end. Property values arrive as display text, so
 * they are compared with the "no value" constants, and dates are parsed back and written again in
 * the layout's own form. Every path that returns false has set m_strErrorText first and ends
 * without a completed Commit.
 */
#include "export/ExportData.h"

#include "platform/core/ExportFile.h"

#include "database/AnimalRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdReadPass.h"
#include "platform/core/FileException.h"
#include "platform/core/Text.h"
#include "reports/Query.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Keeps the last two digits, padded with a zero: 7 gives "07" and the year 2024 gives "24", so the
// century is lost.
std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

// dd/mm/yy
std::string StatusDate(const platform::DateTime& date) {
    return TwoDigits(date.GetDay()) + "/" + TwoDigits(date.GetMonth()) + "/" + TwoDigits(date.GetYear());
}

// yyyy/mm/dd
std::string ParlourDate(const platform::DateTime& date) {
    // The month and day are padded, so 5 March 2024 becomes "2024/03/05".
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", date.GetYear(), date.GetMonth(), date.GetDay());
    return text;
}

// For failures while writing or committing; a file that cannot be opened at all is reported with
// its path through WithReason instead.
std::string ErrorWithReason(const std::string& reason) {
    // The system's reason is cut as the message always was.
    return FormatTranslated("There was an error creating the export file: %s",
                            reason.substr(0, 1024).c_str());
}

} // namespace

// Works on a copy and swaps byte for byte, so the length stays the same: "A,B" gives "A B", and a
// CR LF pair gives two blanks.
std::string CExportData::CleanValue(const std::string& value, bool* changed) {
    std::string clean = value;
    bool replaced = false;
    for (char& c : clean)
        if (c == ',' || c == '\r' || c == '\n') {
            c = ' ';
            replaced = true;
        }
    // The flag is only ever raised here, never lowered, so one flag can gather the result over all
    // the values of an animal. The caller sets it to false before the first value.
    if (changed)
        *changed = *changed || replaced;
    return clean;
}

bool CExportData::Export(const std::string& path, int type) {
    switch (type) {
    case kDataflowFile:
        return ExportDataflowFile(path);
    case kParlourServerFile:
        return ExportParlourServerFile(path);
    default:
        // Only the text is set: unlike Fail, this branch sends the owner no message.
        m_strErrorText = "No such export type";
        return false;
    }
}

// Returns false so that a caller can leave with "return Fail(...)". The callback's answer is not
// looked at, since the run ends here either way.
bool CExportData::Fail(const std::string& text) {
    m_strErrorText = text;
    OnExportMessage(kError, text);
    return false;
}

bool CExportData::Cancelled() {
    m_strErrorText = Translate("Export cancelled by user.");
    OnExportMessage(kWarning, m_strErrorText);
    return false;
}

void CExportData::ReportCleaned(const std::string& barnName) {
    OnExportMessage(kWarning,
                    FormatTranslated("A comma in the data of %s was written as a blank.", barnName.c_str()));
}

// Works in two passes: a record set gathers the identifiers and is closed, then each animal is
// looked up and written as one line of fourteen fields. The order of the add calls is the order of
// the columns in the heading, so both must change together.
bool CExportData::ExportDataflowFile(const std::string& path) {
    // Asked before the file is opened, so a refusal here creates nothing.
    if (!OnExportMessage(kInformation, FormatTranslated("Exporting data to %s...", path.c_str())))
        return Cancelled();
    platform::ExportFile file(path);
    if (!file.Open())
        return Fail(platform::WithReason(FormatTranslated("The file %s could not be created.", path.c_str()),
                                         file.ErrorString()));
    const platform::DateTime today = GetToday();
    CVantoraObjectList& objects = m_pDoc->GetObjectList();
    // Each name is kept once. A single entry withholds the file, but the loop still goes through
    // the other animals so that the message can name all the groups at once.
    std::vector<std::string> groupsWithoutNumbers;
    int written = 0;
    try {
        // The animals still in the herd that carry a monitor tag.
        std::vector<int> ids;
        CAnimalRS rs(m_pDoc->GetDatabase());
        rs.m_strFilter = "(NOT MonitorTag IS NULL) AND ExitDate IS NULL";
        rs.m_strSort = "AnimalID";
        rs.Open();
        // The filter only drops null tags; a tag stored as empty text is dropped here.
        for (; !rs.IsEOF(); rs.MoveNext())
            if (!rs.m_MonitorTag.empty())
                ids.push_back(rs.m_AnimalID);
        rs.Close();

        file.WriteLine("Cow,Tag,EID,Group,Lactation,BirthDate,CalvingDate,HeatBredDate,MilkEffect,SortArea, "
                       "Insemination #, PregTestResult, PregTestDate, DryDate");
        CHerdReadPass pass(m_pDoc, today);
        for (const int id : ids) {
            // With 30 of 120 animals written this reports 25. Inside the loop the list has at
            // least one entry, so the divisor is never zero. Animals passed over are not counted,
            // so the figure can stay below 100 until the closing call.
            if (!OnExportProgress(written * 100 / static_cast<int>(ids.size()), written))
                return Cancelled();
            CAnimal* animal = objects.FindByID<CAnimal>(id);
            if (!animal)
                continue;
            auto value = [&](const char* name) { return animal->GetPropertyValue(name, today); };
            // The tag is asked for again as a property, and an animal whose property is empty gets
            // no line even though the query found one.
            const std::string tag = value("Monitor Tag");
            if (tag.empty())
                continue;
            bool cleaned = false;
            std::vector<std::string> fields;
            auto add = [&](const std::string& text) { fields.push_back(CleanValue(text, &cleaned)); };
            // True only when the text parses and the date is valid. Each caller chooses what to
            // write otherwise.
            auto readDate = [](const std::string& text, platform::DateTime& date) {
                return ParseDisplayDate(text, date) && date.IsValid();
            };
            add(value("Barn Name"));
            add(tag);
            add(value("RFID"));
            std::string group = value("Group Number");
            if (group == kNoWhole) {
                group.clear();
                const std::string name = value("Simple Group Name");
                if (std::find(groupsWithoutNumbers.begin(), groupsWithoutNumbers.end(), name) ==
                    groupsWithoutNumbers.end())
                    groupsWithoutNumbers.push_back(name);
            }
            add(group);
            const std::string lactation = value("Lactation");
            add(lactation == kNoWhole ? "0" : lactation);
            platform::DateTime date;
            const std::string birthday = value("Birthday");
            // A birth date that is not recorded and one that cannot be read both give "-".
            add(birthday != kNoDate && readDate(birthday, date) ? StatusDate(date) : "-");
            const std::string calving = value("Calving Date Internal");
            // Here the two cases differ: no calving gives an empty field, while a date that cannot
            // be read gives "-".
            add(calving == kNoDate ? "" : readDate(calving, date) ? StatusDate(date) : "-");

            // The later of the last heat and the last breeding, only for an animal that was bred.
            const std::string heat = value("Heat Date");
            const std::string breeding = value("Breeding Date");
            std::string heatBred = "-";
            platform::DateTime heatDate, breedingDate;
            // With both dates recorded, both must be readable or the field keeps "-". A heat on 3
            // May and a breeding on 1 May give the heat date.
            if (heat != kNoDate && breeding != kNoDate) {
                if (readDate(heat, heatDate) && readDate(breeding, breedingDate))
                    heatBred = StatusDate(breedingDate > heatDate ? breedingDate : heatDate);
            } else if (heat != kNoDate) {
                if (readDate(heat, heatDate))
                    heatBred = StatusDate(heatDate);
            } else if (breeding != kNoDate && readDate(breeding, breedingDate)) {
                heatBred = StatusDate(breedingDate);
            }
            // A heat alone is not enough: with no breedings counted, the date found above is
            // replaced by "-". This must be settled before the insemination count is added,
            // because that column tests heatBred.
            const std::string timesBred = value("Times Bred");
            const std::optional<long long> bred = platform::ParseInt(timesBred);
            if (timesBred == kNoWhole || !bred || *bred == 0)
                heatBred = "-";
            add(heatBred);
            // MilkEffect and SortArea stay empty; the two fields keep the later columns in place.
            add("");
            add("");
            // The count goes with the date: an animal bred 3 times whose dates could not be read
            // is written with 0, not 3.
            add(timesBred == kNoWhole || heatBred == "-" ? "0" : timesBred);

            // The last pregnancy check, unless a calving or an abortion came after it.
            std::string result;
            std::string checkDate = "-";
            animal->LoadEvents();
            const CEventList& events = animal->GetEvents();
            // Walks back from the last event up to today, so the first check met is the latest one
            // and later-dated events play no part. A negative start index skips the loop.
            for (int i = animal->FindLastEventOnOrBefore(today); i >= 0; --i) {
                const CVTEvent& event = *events[static_cast<size_t>(i)];
                if (event.EventTypeID == kConfirmedPregnant || event.EventTypeID == kNegativePregnancy) {
                    result = event.EventTypeID == kConfirmedPregnant ? "+" : "-";
                    checkDate = StatusDate(event.EventDate);
                    break;
                }
                // Reached before any check, one of these leaves the result empty and the date "-":
                // a positive check in January followed by a calving in June writes no pregnancy.
                if (event.EventTypeID == kCalving || event.EventTypeID == kAbortionOpen ||
                    event.EventTypeID == kAbortionNewLactation)
                    break;
            }
            add(result);
            add(checkDate);
            const std::string dry = value("Dry Date");
            // The dry date is written only beside a "+" result. Text that does not read as a date
            // goes out as it stands, not as "-".
            add(result == "+" && dry != kNoDate ? (readDate(dry, date) ? StatusDate(date) : dry) : "-");

            std::string line;
            // The comma goes before each field except the first. CleanValue has removed the commas
            // inside values, so the line splits back into exactly these fields.
            for (size_t i = 0; i < fields.size(); ++i)
                line += (i ? "," : "") + fields[i];
            file.WriteLine(line);
            if (cleaned)
                ReportCleaned(value("Barn Name"));
            ++written;
        }
        // Without the commit the temporary file is dropped and the path keeps what it had; the
        // groups are reported after the try block.
        if (groupsWithoutNumbers.empty())
            file.Commit();
    } catch (const platform::FileException& e) {
        return Fail(ErrorWithReason(e.GetErrorMessage()));
    } catch (const CVTDBException& e) {
        return Fail(
            FormatTranslated("The animals could not be read from the herd file: %s", e.GetMessage().c_str()));
    }
    if (!groupsWithoutNumbers.empty()) {
        // The parlour cannot sort by a group it does not know; no file is better than a wrong one.
        std::string text =
            Translate(
                "The following groups do not have numbers assigned to them.  Please assign numbers first:") +
            "\r\n";
        for (size_t i = 0; i < groupsWithoutNumbers.size(); ++i)
            text += (i ? "\r\n    " : "    ") + groupsWithoutNumbers[i];
        return Fail(text);
    }
    // The file is already in place here, so the answers of these last two callbacks change
    // nothing.
    OnExportProgress(100, written);
    OnExportMessage(kInformation, FormatTranslated("%d record(s) were exported.", written));
    return true;
}

// Writes five heading lines, then for each animal a run of "Animal#,number,key,value" lines, then
// a closing blank line. The sort lists are run before the file is opened, so a list that fails
// creates no file.
bool CExportData::ExportParlourServerFile(const std::string& path) {
    if (!OnExportMessage(kInformation, FormatTranslated("Exporting data to %s...", path.c_str())))
        return Cancelled();
    const platform::DateTime today = GetToday();
    CVantoraObjectList& objects = m_pDoc->GetObjectList();

    // The animals of each sort list as of today; a side without a list (or whose list is gone) is
    // not in use.
    struct SortSide {
        bool inUse = false;
        int count = 0;
        std::vector<int> animals;
    };
    SortSide sides[2];
    const int listIDs[2] = {m_nSortLeftCheckListID, m_nSortRightCheckListID};
    const int counts[2] = {m_nSortLeftCount, m_nSortRightCount};
    for (int side = 0; side < 2; ++side) {
        if (listIDs[side] == -1)
            continue;
        CQuery* list = objects.FindByID<CQuery>(listIDs[side]);
        if (!list)
            continue;
        if (!list->Load() || !list->Run(sides[side].animals, today))
            return Fail(FormatTranslated("Cannot generate list %s", list->GetName().c_str()));
        // The order is needed by the binary_search made for each animal below.
        std::sort(sides[side].animals.begin(), sides[side].animals.end());
        // Set only after the list has run. A side in use with no animals on its list still writes
        // a flag of 0 for each animal, while a side not in use writes no flag lines at all.
        sides[side].inUse = true;
        sides[side].count = counts[side];
    }

    platform::ExportFile file(path);
    if (!file.Open())
        return Fail(platform::WithReason(FormatTranslated("The file %s could not be created.", path.c_str()),
                                         file.ErrorString()));
    int written = 0;
    try {
        file.WriteLine("Export from Vantora to Parlour Server");
        file.WriteLine(ParlourDate(today));
        file.WriteLine(CleanValue(m_pDoc->GetHerdName()));
        file.WriteLine("");
        file.WriteLine("");

        const std::string yes = Translate("Yes");
        // At least 1, so that the percentage below never divides by zero.
        const int objectCount = std::max(1, objects.GetCount());
        CHerdReadPass pass(m_pDoc, today);
        int cursor = -1;
        for (CAnimal* animal = objects.FindFirstOfKind<CAnimal>(cursor); animal;
             animal = objects.FindNextOfKind<CAnimal>(cursor)) {
            if (!OnExportProgress(written * 100 / objectCount, written))
                return Cancelled();
            auto value = [&](const char* name) { return animal->GetPropertyValue(name, today); };
            // The property is display text, so it is compared with the translated word for yes.
            if (platform::EqualsNoCase(value("Culled"), yes))
                continue;
            const std::string parlorNumber = value("Parlor Number");
            // The parlour number identifies the animal in each of its lines; without one the
            // animal is left out and not counted.
            if (parlorNumber == kNoWhole)
                continue;
            const std::optional<long long> number = platform::ParseInt(parlorNumber);
            // For number 57 the name line reads "Animal#,57,Name,Bella".
            const std::string prefix = "Animal#," + std::to_string(number ? *number : 0) + ",";
            bool cleaned = false;
            auto line = [&](const char* key, const std::string& text) {
                file.WriteLine(prefix + key + "," + CleanValue(text, &cleaned));
            };
            // No date writes the key with an empty value; text that cannot be parsed writes no
            // line for that key.
            auto dateLine = [&](const char* key, const char* property) {
                const std::string text = value(property);
                platform::DateTime date;
                if (text == kNoDate)
                    line(key, "");
                else if (ParseDisplayDate(text, date))
                    line(key, ParlourDate(date));
            };

            if (const std::string usain = value("USAIN"); !usain.empty())
                line("RFIDTag1", usain);
            line("Name", value("Barn Name"));
            if (const std::string passport = value("Computer Number"); passport != kNoWhole)
                line("Passport", passport);
            const std::string right = value("Right Tatoo/Brand");
            const std::string left = value("Left Tatoo/Brand");
            // Written only when both sides are marked, right side first: "12" and "A7" give
            // "12-A7".
            if (!right.empty() && !left.empty())
                line("Earmark", right + "-" + left);
            if (const std::string group = value("Group Number"); group != kNoWhole)
                line("Group", group);
            if (const std::string lactation = value("Lactation"); lactation != kNoWhole)
                line("Lactation", lactation);
            if (const std::string bcs = value("Last BCS"); !bcs.empty() && bcs != kNoDecimal)
                line("BCS", bcs);
            dateLine("BreedDate", "Breeding Date");
            dateLine("CalvedDate", "Fresh Date");
            dateLine("NextCalvingDate", "Due Date");
            dateLine("DryDate", "Dry Date");
            const char* flagKeys[2] = {"FlagSORTLeft", "FlagSORTRight"};
            for (int side = 0; side < 2; ++side) {
                if (!sides[side].inUse)
                    continue;
                const bool onList = std::binary_search(sides[side].animals.begin(), sides[side].animals.end(),
                                                       animal->GetID());
                // An animal on the left list with a count of 2 gets "FlagSORTLeft,2,0", one not on
                // it "FlagSORTLeft,0,0". The text holds only fixed keys and digits, so it skips
                // CleanValue.
                file.WriteLine(prefix + flagKeys[side] + "," +
                               std::to_string(onList ? sides[side].count : 0) + ",0");
            }
            // After the animal's last line, so several replaced commas give one message.
            if (cleaned)
                ReportCleaned(value("Barn Name"));
            ++written;
        }
        file.WriteLine("");
        file.Commit();
    } catch (const platform::FileException& e) {
        return Fail(ErrorWithReason(e.GetErrorMessage()));
    } catch (const CVTDBException& e) {
        return Fail(
            FormatTranslated("The animals could not be read from the herd file: %s", e.GetMessage().c_str()));
    }
    OnExportProgress(100, written);
    OnExportMessage(kInformation, FormatTranslated("%d record(s) were exported.", written));
    return true;
}
