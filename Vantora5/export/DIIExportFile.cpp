/*
 * Writes the herd's records of a date range as a fixed-column text file in one of two layouts, or
 * as HTML tables on a page. Write and WriteReport set up the target, m_file or m_page, and run the
 * sections; WriteSection selects the rows, and a record method per section builds each line or
 * table row. Layout follows m_nKind while the target follows the two pointers, so Write needs a
 * file kind and WriteReport the printed kind. Values too wide for their columns gather in
 * m_refused, and a file with such entries is not committed.
 */
#include "export/DIIExportFile.h"

#include "database/AnimalRS.h"
#include "database/EventArgRS.h"
#include "database/EventRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "document/VantoraDoc.h"
#include "export/ComputerNumbers.h"
#include "export/ExportSummary.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/Semen.h"
#include "platform/core/ExportFile.h"
#include "platform/core/FileException.h"
#include "platform/core/Text.h"
#include "platform/core/Version.h"
#include "reports/HtmlText.h"
#include "reports/Query.h"
#include "reports/VTWebPage.h"

#include <cctype>
#include <cstdio>

using platform::DateTime;

namespace {

// Arguments of the breeding and calving event types.
constexpr int kSireBarnNameArg = 1;
constexpr int kSireRegistrationArg = 3;
constexpr int kDifficultyArg = 59;

// What each section shows and writes, in the order of the section codes.
struct SectionText {
    // Passed to m_status through Translate before the section's selection runs.
    const char* status;
    const char* failure; // the context of a failed selection
    const char* diiTitle;
    // Names each column with its width after the backslash, so ccn\5 is the five digits of the
    // computer number. The record methods put their lines together by hand in this order, so a
    // change here needs the same change there.
    const char* diiFields;
    const char* provoTitle; // null: the Provo file has no such section
    const char* provoFields;
    const char* reportTitle;
};

// Indexed directly with the section code, so a row's place is its meaning. The counters array at
// the end of WriteSection relies on the same order. The field lists are raw string literals
// because an ordinary literal would read the backslash before a width as an escape.
const SectionText kSections[] = {
    {"Writing new cow records...", "Unable to make list of new cows", "C:New Cows",
     R"(D:ccn\5,PSTR\2,tag\9,BIRDAT\8,SIRE\10,sireid\10,sirebrd\1,DAM\10,damid\10,dambrd\1,LACTNO\2,breed\1,listnum\5,twin\1,barnname\7,registr\12,visid\4;6)",
     "C:10Inventory and Identification;",
     R"(D:ctlh\1,COW\5,BIRDAT\8,cowidc\1,NAME\7,REGIS\9,bd\1,sirebn\8,SIRE\9,sirebrd\1,dambn\7,DAM\9,dambrd\1,sex\1,damctl\5,LACTNO\2,CLVDAT\8,pcar\1,tcar\1,nct\1,oldctl\5,pstrng\2,tstrng\2;)",
     "Animals Acquired"},
    {"Writing calving records...", "Unable to make list of animals with calving events",
     "C:Fresh cows.  Status Code",
     R"(D:ccn\5,CLVDAT\8,cf1sex\1,cf1ccn\5,cf1name\8,cf1tag\9,cf1vid\4,cf1ease\1,cf2sex\1,cf2ccn\5,cf2name\8,cf2tag\9,cf2vid\4,cf2ease\1,cfsire\10;3)",
     "C:05Calving dates;",
     R"(D:ctlh\1,COW\5,status\1,CLVDAT\8,calfid\9,calfsex\1,calfsre\9,calfsrbd\1,cpcar\1,LACTNO\2;)",
     "Freshenings"},
    {"Writing dry-off records...", "Unable to make list of animals with dry-off events", "C:Dry Cows",
     R"(D:ccn\5,DRYDAT\8;6)", "C:04Dry Dates;", R"(D:COW\5,DRYDAT\8;)", "Dried Off"},
    {"Writing abortion records...", "Unable to make list of animals with abortion events", "C:Abort",
     R"(D:ccn\5,abrtdt\8;1)", nullptr, nullptr, "Abortions"},
    {"Writing breeding records...", "Unable to make list of animals with breeding events",
     "C:Breeding info block", R"(D:ccn\5,SRVDAT\8,SRVSIRE\10,SRVTECH\4,tbrd\2;4)", "C:02Breeding Records;",
     R"(D:ctlh\1,COW\5,SRVSIRE\9,SRVDAT\8,SRVTECH\1;)", "Breedings"},
    {"Writing preg check records...", "Unable to make list of animals with PG results",
     "C:Verified 1: Pregnant, 0: Open", R"(D:ccn\5,PRGDAT\8,PRGDIAG\1;5)", "C:03Pregnancy Exam Results;",
     R"(D:ctlh\1,COW\5,PRGDAT\8,PRGDIAG\1,vckokb\1,vckokdt\8,BDWT\5,bodyc\5;)", "Preg Checks"},
    {"Writing left herd records...", "Unable to make list of culled animals", "C:Left herd cows",
     R"(D:ccn\5,LHDAT\8,lhreason\2;1)", "C:06Cows leaving the herd;",
     R"(D:ctlh\1,COW\5,LHDAT\8,lfthsts\1,lfthrsn\1;)", "Cullings/Deaths"},
};

// The text in exactly `width` characters: cut, or filled with blanks on the right.
std::string Fit(std::string_view text, size_t width) {
    // Width is counted in characters, not bytes, so an accented letter takes one column however
    // many bytes it has in memory. The cut comes first, which keeps the subtraction below from
    // going under zero. "Bessie" at width 8 gets two blanks; at width 4 it becomes "Bess".
    std::string fitted = platform::TruncateChars(text, width);
    fitted.append(width - platform::CharCount(fitted), ' ');
    return fitted;
}

std::string Blanks(size_t width) {
    return std::string(width, ' ');
}

std::string Left(std::string_view text, size_t width) {
    return platform::TruncateChars(text, width);
}

std::string Html(std::string_view text) {
    return EscapeHTML(text);
}

std::string FirstNonEmpty(CVantoraObject& object, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // kNoWhole is a text that stands for a missing value, so it has to be passed over like an
        // empty one; otherwise it would be taken for an identification.
        const std::string value = object.GetPropertyValue(name, GetToday());
        if (!value.empty() && value != kNoWhole)
            return value;
    }
    return {};
}

} // namespace

// The number is already column text from Number, padded with zeros or blank, so CalvingRecord
// appends it as it is. The other fields hold the values as stored and still need Fit for a file or
// Html for a page.
struct CDIIExportFile::Calf {
    std::string sex, number, barnName, registration, tag;
};

CDIIExportFile::CDIIExportFile(CVantoraDoc* document, int kind, const std::string& name, const DateTime& from,
                               const DateTime& to)
    : m_pDoc(document), m_nKind(kind), m_strName(name), m_dtFrom(from), m_dtTo(to) {}

CDIIExportFile::~CDIIExportFile() = default;

int CDIIExportFile::GetCheckDigit(std::string_view line) {
    // Sums the Windows-1252 byte values, one per character, and keeps the last decimal digit. For
    // "E:0012" that is 69 + 58 + 48 + 48 + 49 + 50 = 322, so the digit is 2. The unsigned cast
    // matters: with a signed char, letters above 127 would count as negative.
    unsigned sum = 0;
    for (const char c : platform::ToWindows1252(line))
        sum += static_cast<unsigned char>(c);
    return static_cast<int>(sum % 10);
}

std::string CDIIExportFile::HeaderLine() {
    std::string herdID = m_pDoc->GetHerdID();
    // Works on a local copy, so a cut ID changes the header alone. After the cut at most eight
    // characters remain, which the padding below needs to get a count of zero or more: "12345"
    // becomes "00012345".
    if (platform::CharCount(herdID) > 8) {
        TranslatedMessageBox(
            "The herd ID should be only eight characters long.  Extra characters will be truncated.");
        herdID = platform::TruncateChars(herdID, 8);
    }
    herdID.insert(0, 8 - platform::CharCount(herdID), '0');
    const DateTime today = GetToday();
    return FormatText("H:TRNWSW%01d%02d%s%04d%02d%02dlb0000", platform::kVersionMajor,
                      platform::kVersionMinor / 10, herdID.c_str(), today.GetYear(), today.GetMonth(),
                      today.GetDay());
}

void CDIIExportFile::Line(const std::string& text, bool checkDigit) {
    // The digit covers the whole text and follows its last column, so nothing may be added to a
    // line after this call. The method needs m_file, which is set only while Write runs.
    m_file->WriteLine(checkDigit ? text + std::to_string(GetCheckDigit(text)) : text);
}

std::string CDIIExportFile::Number(long long value, int width, const std::string& owner, const char* what) {
    // A negative value means none. A file still needs the full width in blanks, or each later
    // column of the line would move left; a table cell can simply stay empty.
    if (value < 0)
        return m_page ? std::string() : Blanks(static_cast<size_t>(width));
    if (const auto fitted = FitNumber(value, width))
        return *fitted;
    // A table has no fixed columns, so a number that is too long is shown in full. With width 2, 7
    // gives "07" in both outputs, while 123 is shown as "123" on a page and refused for a file.
    if (m_page)
        return std::to_string(value);
    // A refusal does not stop the run. The column is filled with blanks and the section goes on,
    // so that the error text of Write can list all refused values at once.
    m_refused.push_back(FormatTranslated("%s: %s %lld does not fit the %d characters of its column.",
                                         owner.c_str(), Translate(what).c_str(), value, width));
    return Blanks(static_cast<size_t>(width));
}

std::string CDIIExportFile::Value(CAnimal& animal, const char* name) {
    return animal.GetPropertyValue(name, m_today);
}

int CDIIExportFile::WholeValue(CAnimal& animal, const char* name, int none, const DateTime& asOf) {
    // The value is read as of a given date because some properties change over time: a breeding
    // asks for the times bred on its own day, not today. kNoWhole has to be tested before the text
    // is read as a number.
    const std::string value = animal.GetPropertyValue(name, asOf);
    return value == kNoWhole ? none : ReadLeadingInteger(value);
}

std::string CDIIExportFile::ComputerNumber(CAnimal& animal) {
    // May store a new number in the herd when m_generateNumbers is set, so a call is more than a
    // lookup. An animal left without a number gives -1, which Number turns into blanks or an empty
    // cell.
    return Number(GetComputerNumber(animal, m_generateNumbers), 5, Value(animal, "Barn Name"),
                  "Computer Number");
}

std::string CDIIExportFile::DateField(const DateTime& date) const {
    // An invalid date still fills its eight columns, so the rest of the line keeps its place. A
    // valid one is written as year, month and day: 5 March 2024 becomes 20240305.
    if (!date.IsValid())
        return Blanks(8);
    return FormatText("%04d%02d%02d", date.GetYear(), date.GetMonth(), date.GetDay());
}

std::string CDIIExportFile::CellDate(const DateTime& date) const {
    return Html(FormatDisplayDate(date));
}

void CDIIExportFile::BeginTable(const char* title, std::initializer_list<const char*> columns) {
    // The centered block and the table stay open on return. The Row calls fill the table, and
    // WriteSection closes both after the last record.
    m_page->BeginCenteredDiv(2);
    m_page->BeginHeading(3, 2);
    m_page->WriteString(Html(Translate(title)));
    m_page->EndHeading();
    m_page->BeginTable(1, 0, 0, 90, "#888888");
    m_page->BeginRow();
    for (const char* column : columns) {
        m_page->BeginCell(0, 0, -1, 1, 1);
        m_page->BeginBold();
        m_page->WriteCellText(Html(Translate(column)));
        m_page->EndBold();
        m_page->EndCell();
    }
    m_page->EndRow();
}

void CDIIExportFile::Row(std::initializer_list<std::string> cells) {
    m_page->BeginRow();
    // Cells are written without escaping here, so a caller must pass herd text through Html first.
    // Numbers and fixed texts need no escaping.
    for (const std::string& cell : cells) {
        m_page->BeginCell(0, 0, -1, 1, 1);
        m_page->WriteCellText(cell);
        m_page->EndCell();
    }
    m_page->EndRow();
}

// --- Sections ---

bool CDIIExportFile::WriteSection(int section) {
    // This check also guards the two array accesses by section code, in kSections and in the
    // counters below. An unknown code counts as done, so the run goes on with the next section.
    if (section < kNewCows || section > kLeftHerd)
        return true;
    const SectionText& text = kSections[section];
    // Abortions have no Provo titles. Leaving here keeps the null pointers away from Line, and the
    // section's count stays at the zero set when the run began.
    if (m_nKind == kProvoLayout && !text.provoTitle)
        return true;
    m_status(Translate(text.status));

    struct Selected {
        int animalID;
        DateTime date;
        int eventID;
        int eventTypeID;
    };
    // The selection is read to its end before the first record is written. The recordset is then
    // out of scope when the record methods open their own queries and perhaps store new computer
    // numbers.
    std::vector<Selected> rows;
    const std::string from = "'" + m_dtFrom.ToDBString() + "'";
    const std::string to = "'" + m_dtTo.ToDBString() + "'";
    try {
        if (section == kNewCows || section == kLeftHerd) {
            CAnimalRS rs(m_pDoc->GetDatabase());
            const char* column = section == kNewCows ? "DateAcquired" : "ExitDate";
            // Both ends of the range are included. The test for null in the extra condition is
            // needed because in SQL a null HowAcquired compared with <> 2 is not true, and such
            // animals would drop out.
            rs.m_strFilter = std::string(column) + " >= " + from + " AND " + column + " <= " + to;
            // Animals born into the herd were never acquired.
            if (section == kNewCows)
                rs.m_strFilter += " AND (HowAcquired IS NULL OR HowAcquired <> 2)";
            rs.m_strSort = "AnimalID";
            // The exit date is stored for new cows as well, but it has no effect there: only the
            // left-herd record receives the date from these rows.
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
                rows.push_back({rs.m_AnimalID, rs.m_ExitDate, -1, 0});
        } else {
            std::string types;
            switch (section) {
            case kCalvings:
                types = "EventTypeID = " + std::to_string(kCalving);
                break;
            case kDryOffs:
                types = "EventTypeID = " + std::to_string(kDryOff);
                break;
            case kAbortions:
                types = "(EventTypeID = " + std::to_string(kAbortionOpen) +
                        " OR EventTypeID = " + std::to_string(kAbortionNewLactation) + ")";
                break;
            case kBreedings:
                types = "EventTypeID = " + std::to_string(kBreeding);
                break;
            default:
                types = "(EventTypeID = " + std::to_string(kConfirmedPregnant) +
                        " OR EventTypeID = " + std::to_string(kNegativePregnancy) + ")";
                break;
            }
            CEventRS rs(m_pDoc->GetDatabase());
            rs.m_strFilter =
                "IsFutureEvent = 0 AND " + types + " AND EventDate >= " + from + " AND EventDate <= " + to;
            // The event ID settles the order of events on the same day, so repeated exports of the
            // same data list them alike.
            rs.m_strSort = "EventDate, EventID";
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
                rows.push_back({rs.m_AnimalID, rs.m_EventDate, rs.m_EventID, rs.m_EventTypeID});
        }
    } catch (const CVTDBException& e) {
        // Returning false ends the whole run as failed, not just this section. Write leaves its
        // error text empty in this case, as the failure is reported here.
        ReportDBException(text.failure, e);
        return false;
    }
    // An empty selection leaves no trace in the output: no title, no table and no end line.
    if (rows.empty())
        return true;

    switch (m_nKind) {
    case kDIILayout:
        Line(text.diiTitle, false);
        Line(text.diiFields, false);
        break;
    case kProvoLayout:
        Line(text.provoTitle, false);
        Line(text.provoFields, false);
        break;
    default:
        // The columns named here must match in number and order the cells that the record method
        // passes to Row. A calving has 15: name and date, six for each of two calves, and the
        // sire.
        switch (section) {
        case kNewCows:
            BeginTable(text.reportTitle, {"Barn Name", "Computer #", "Reg #", "Birthday", "Date Acquired",
                                          "Breed", "Sire Reg #", "Sire Barn Name", "Dam Reg #",
                                          "Dam Barn Name", "Lact #", "Visible ID"});
            break;
        case kLeftHerd:
            BeginTable(text.reportTitle, {"Barn Name", "Date", "Reason"});
            break;
        case kCalvings:
            BeginTable(text.reportTitle,
                       {"Barn Name", "Calving Date", "Calf #1 Sex", "Calf #1 Comp #", "Calf #1 Barn Name",
                        "Calf #1 Tag", "Calf #1 Vis ID", "Calf #1 Ease", "Calf #2 Sex", "Calf #2 Comp #",
                        "Calf #2 Barn Name", "Calf #2 Tag", "Calf #2 Vis ID", "Calf #2 Ease", "Sire ID"});
            break;
        case kDryOffs:
            BeginTable(text.reportTitle, {"Barn Name", "Dry Date"});
            break;
        case kAbortions:
            BeginTable(text.reportTitle, {"Barn Name", "Abortion Date"});
            break;
        case kBreedings:
            BeginTable(text.reportTitle, {"Barn Name", "Service Date", "Service Sire", "Times Bred"});
            break;
        default:
            BeginTable(text.reportTitle, {"Barn Name", "Check Date", "Diagnosis"});
            break;
        }
        break;
    }

    int count = 0;
    for (const Selected& row : rows) {
        // An animal the herd no longer holds in memory is left out.
        CAnimal* animal = m_pDoc->GetObjectList().FindByID<CAnimal>(row.animalID);
        if (!animal)
            continue;
        switch (section) {
        case kNewCows:
            NewCowRecord(*animal);
            break;
        case kLeftHerd:
            LeftHerdRecord(*animal, row.date);
            break;
        case kCalvings:
            CalvingRecord(*animal, row.date, row.eventID);
            break;
        case kBreedings:
            BreedingRecord(*animal, row.eventID, row.date);
            break;
        case kPregnancies:
            PregnancyRecord(*animal, row.date, row.eventTypeID == kConfirmedPregnant);
            break;
        // Dry-offs and abortions both end here, since their records consist of nothing but the
        // animal and the date.
        default:
            DateRecord(*animal, row.date);
            break;
        }
        // Counts the records written, not the rows selected, so animals skipped above are missing
        // from the end line and the summary too.
        ++count;
    }

    if (m_page) {
        m_page->EndTable();
        m_page->EndCenteredDiv();
    } else {
        // The end line holds four digits, at most 9999. With a larger count the "9999" only fills
        // the place: the entry in m_refused makes Write fail before the file is committed. Twelve
        // records give "E:0012" and the check digit 2, and the Provo layout gets this digit as
        // well although its records carry none.
        const auto fitted = FitNumber(count, 4);
        if (!fitted)
            m_refused.push_back(
                FormatTranslated("The section %s has more records than its end line can count.",
                                 Translate(text.reportTitle).c_str()));
        Line("E:" + fitted.value_or("9999"), true);
    }
    // Stands in the order of the section codes, like kSections. The count is stored after the last
    // record, so a section whose selection failed keeps zero.
    int* counters[] = {&m_counts.newCows,   &m_counts.calvings,    &m_counts.dryOffs, &m_counts.abortions,
                       &m_counts.breedings, &m_counts.pregnancies, &m_counts.culls};
    *counters[section] = count;
    return true;
}

// --- Records ---

void CDIIExportFile::NewCowRecord(CAnimal& animal) {
    const std::string ccn = ComputerNumber(animal);
    const std::string barnName = Value(animal, "Barn Name");
    const std::string tag = Value(animal, "Tag");
    const std::string registration = Value(animal, "Registration Number");
    DateTime birthday;
    // Falls back to an empty date, so that nothing a failed parse may have left in the variable
    // reaches the output.
    if (!ParseDisplayDate(Value(animal, "Birthday"), birthday))
        birthday = DateTime();
    // A parent is the herd's animal (or semen item) the animal names; its registration falls back
    // to the other identification recorded for the animal.
    auto parent = [&](const char* idName, const char* otherName, std::string& reg, std::string& name) {
        // Fills the registration and the name as a side effect and returns the object found.
        // Without an object the name stays empty, and the registration can still come from the
        // other identification.
        const std::string id = Value(animal, idName);
        CVantoraObject* object =
            id == kNoWhole ? nullptr : m_pDoc->GetObjectList().FindByID(ReadLeadingInteger(id));
        if (object) {
            reg = object->GetPropertyValue("Registration Number", m_today);
            name = object->GetPropertyValue("Barn Name", m_today);
        }
        if (reg.empty())
            reg = Value(animal, otherName);
        return object;
    };
    std::string sireReg, sireName, damReg, damName;
    parent("Sire ID", "Sire Other ID", sireReg, sireName);
    // The cast gives null when the dam is not in the object list or is not an animal. Her number
    // column in the Provo layout then stays blank.
    CAnimal* dam = dynamic_cast<CAnimal*>(parent("Dam ID", "Dam Other ID", damReg, damName));
    const int lactation = WholeValue(animal, "Lactation", 0, m_today);

    if (m_nKind == kPrintedReport) {
        Row({Html(Left(barnName, 7)), ccn, Html(Left(registration, 12)), CellDate(birthday), "--", "",
             Html(Left(sireReg, 10)), Html(Left(sireName, 10)), Html(Left(damReg, 10)),
             Html(Left(damName, 10)), std::to_string(lactation), Html(Left(tag, 4))});
        return;
    }
    // Checked after the printed report has returned, so the two-digit limit applies to files only.
    // A lactation of 3 gives "03".
    const std::string lactNo = Number(lactation, 2, barnName, "Lactation");
    if (m_nKind == kDIILayout) {
        // Adds up to 98 characters before the check digit, as the section's field list asks. The
        // blanks and the fixed "0" hold the places of columns that are not filled from the herd,
        // so none of them can be dropped.
        Line(ccn + Blanks(2) + Fit(tag, 9) + DateField(birthday) + Fit(sireReg, 10) + Fit(sireName, 10) +
                 " " + Fit(damReg, 10) + Fit(damName, 10) + " " + lactNo + " " + Blanks(5) + "0" +
                 Fit(barnName, 7) + Fit(registration, 12) + Fit(tag, 4),
             true);
        return;
    }
    std::string damNumber = Blanks(5);
    if (dam) {
        // The dam's number is read, not assigned: an export gives her no new number merely because
        // her daughter is listed. Without one the five columns stay blank.
        const int number = WholeValue(*dam, "Computer Number", -1, m_today);
        damNumber = Number(number, 5, damName, "Computer Number");
    }
    DateTime fresh;
    if (!ParseDisplayDate(Value(animal, "Fresh Date"), fresh))
        fresh = DateTime();
    // A group named "String <n>" is the animal's milking string, wherever it stands in the tree.
    std::string milkingString = Blanks(2);
    // The name is put in upper case so that "String 3" and "string 3" both match, and each gives
    // "03". Six letters without anything after them do not count as a string, and a number above
    // 99 is refused like any other value that is too wide.
    const std::string group = platform::ToUpper(Value(animal, "Simple Group Name"));
    if (group.size() > 6 && group.compare(0, 6, "STRING") == 0)
        milkingString = Number(ReadLeadingInteger(group.substr(6)), 2, barnName, "Group");
    Line("H" + ccn + DateField(birthday) + " " + Fit(barnName, 7) + Fit(registration, 9) +
             Fit(Value(animal, "Breed"), 1) + Fit(sireName, 8) + Fit(sireReg, 9) + " " + Fit(damName, 7) +
             Fit(damReg, 9) + " " + Fit(Value(animal, "Gender"), 1) + damNumber + lactNo + DateField(fresh) +
             "  N" + Blanks(5) + Blanks(2) + milkingString,
         false);
}

void CDIIExportFile::LeftHerdRecord(CAnimal& animal, const DateTime& exitDate) {
    const std::string ccn = ComputerNumber(animal);
    switch (m_nKind) {
    case kDIILayout:
        Line(ccn + DateField(exitDate) + Blanks(2), true);
        break;
    case kProvoLayout: {
        // The two characters fill two columns of width one, lfthsts and lfthrsn. Reason 5 thus
        // gives status 9 and reason 5, reasons 6 and 7 give status 7 and reason 5, and all others
        // leave both blank.
        const int reason = WholeValue(animal, "Reason Culled ID", 0, m_today);
        // Died; sold at auction or to a third party.
        const char* status = reason == 5 ? "95" : (reason == 6 || reason == 7) ? "75" : "  ";
        Line(" " + ccn + DateField(exitDate) + status, false);
        break;
    }
    default:
        Row({Html(Value(animal, "Barn Name")), CellDate(exitDate), Html(Value(animal, "Reason Left Herd"))});
        break;
    }
}

std::vector<CDIIExportFile::Calf> CDIIExportFile::ReadCalves(CAnimal& cow, const DateTime& date, int& sireID,
                                                             std::string& otherSireID) {
    std::vector<Calf> calves;
    try {
        CAnimalRS rs(m_pDoc->GetDatabase());
        // Calves are not linked to the calving event. They are found as animals that name this cow
        // as dam and were born on the calving date, so a calf with another birthday is not listed.
        rs.m_strFilter =
            "DamID = " + std::to_string(cow.GetID()) + " AND Birthday = '" + date.ToDBString() + "'";
        rs.m_strSort = "AnimalID";
        // The layouts have room for two calves. Of a larger litter, the two with the lowest animal
        // IDs are taken.
        for (rs.Open(); !rs.IsEOF() && calves.size() < 2; rs.MoveNext()) {
            Calf calf;
            calf.sex = rs.m_Sex;
            calf.barnName = rs.m_BarnName;
            calf.registration = rs.m_RegistrationNumber;
            calf.tag = rs.m_Tag;
            // The stored number serves for a calf that is not in the object list. For one that is,
            // GetComputerNumber takes over, since it can also assign a number when the run allows
            // it.
            int number = rs.IsFieldNull(&rs.m_ComputerNumber) ? -1 : rs.m_ComputerNumber;
            if (CAnimal* object = m_pDoc->GetObjectList().FindByID<CAnimal>(rs.m_AnimalID))
                number = GetComputerNumber(*object, m_generateNumbers);
            calf.number = Number(number, 5, calf.barnName, "Computer Number");
            // A calf without a sire reference does not clear the sire found on its sibling. The
            // caller starts with -1, which therefore remains when neither calf has one.
            if (!IsNoReference(rs.m_SireID))
                sireID = rs.m_SireID;
            otherSireID = rs.m_OtherSireID;
            calves.push_back(std::move(calf));
        }
    } catch (const CVTDBException& e) {
        // The calving is still written after a failure, with the calves read so far.
        ReportDBException("Can't get calf information", e);
    }
    return calves;
}

std::string CDIIExportFile::SireIdentification(int sireID, const std::string& otherSireID) {
    // The other identification is used when there is no sire reference, when the sire is not in
    // the object list, and when none of its four properties has a value. The order of the names is
    // the order of preference.
    std::string id;
    if (sireID != -1)
        if (CVantoraObject* sire = m_pDoc->GetObjectList().FindByID(sireID))
            id = FirstNonEmpty(*sire, {"NAAB Code", "Registration Number", "Registered Name", "Barn Name"});
    return id.empty() ? otherSireID : id;
}

int CDIIExportFile::GetCalvingEase(int eventID) {
    const std::string prompt = Translate("Difficulty Level");
    try {
        CEventArgRS rs(m_pDoc->GetDatabase());
        rs.m_strFilter = "EventID = " + std::to_string(eventID);
        // The first argument that counts as the difficulty decides. A value outside the three
        // levels ends the search with -1, and so do a calving without such an argument and a
        // failed query; the caller then leaves the ease blank.
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            // The calving's difficulty: its prompt as the herd recorded it, or its fixed argument.
            if (rs.m_EventTypeArgID != kDifficultyArg &&
                !platform::EqualsNoCase(rs.m_ArgPromptDuplicate, prompt))
                continue;
            // The value in the interface language, or in English (a herd made in English).
            const std::pair<const char*, int> levels[] = {{"Easy", 1}, {"Moderate", 3}, {"Difficult", 5}};
            for (const auto& [level, ease] : levels)
                if (platform::EqualsNoCase(rs.m_ArgValue, Translate(level)) ||
                    platform::EqualsNoCase(rs.m_ArgValue, level))
                    return ease;
            return -1;
        }
    } catch (const CVTDBException& e) {
        ReportDBException("Unable to read the calving ease", e);
    }
    return -1;
}

void CDIIExportFile::CalvingRecord(CAnimal& cow, const DateTime& date, int eventID) {
    const std::string ccn = ComputerNumber(cow);
    int sireID = -1;
    std::string otherSireID;
    const std::vector<Calf> calves = ReadCalves(cow, date, sireID, otherSireID);
    const std::string sire = SireIdentification(sireID, otherSireID);
    const int easeCode = GetCalvingEase(eventID);
    // The ease belongs to the calving, so both calves of a pair show the same one. Empty text
    // instead of -1 lets Fit produce a blank column.
    const std::string ease = easeCode == -1 ? std::string() : std::to_string(easeCode);

    if (m_nKind == kPrintedReport) {
        // Twelve cells, six for each calf: the first fills 0 to 5, the second 6 to 11. They exist
        // from the start, so a calving with one calf or none still gives a row of full length.
        std::vector<std::string> cells(6 * 2);
        for (size_t i = 0; i < calves.size(); ++i) {
            const Calf& calf = calves[i];
            const std::string calfCells[] = {Html(calf.sex),
                                             calf.number,
                                             Html(Left(calf.barnName, 8)),
                                             Html(Left(calf.registration, 9)),
                                             Html(Left(calf.tag, 4)),
                                             ease};
            std::copy(std::begin(calfCells), std::end(calfCells), cells.begin() + static_cast<long>(i * 6));
        }
        Row({Html(Value(cow, "Barn Name")), CellDate(date), cells[0], cells[1], cells[2], cells[3], cells[4],
             cells[5], cells[6], cells[7], cells[8], cells[9], cells[10], cells[11], Html(Left(sire, 10))});
        return;
    }
    if (m_nKind == kDIILayout) {
        // The line has 79 characters before the check digit: 13 for cow and date, 28 for each of
        // two calves and 10 for the sire.
        std::string line = ccn + DateField(date);
        for (size_t i = 0; i < 2; ++i) {
            if (i < calves.size()) {
                const Calf& calf = calves[i];
                line += Fit(calf.sex, 1) + calf.number + Fit(calf.barnName, 8) + Fit(calf.registration, 9) +
                        Fit(calf.tag, 4) + Fit(ease, 1);
            } else {
                // The width of one calf's block: 1 + 5 + 8 + 9 + 4 + 1. It must change along with
                // the fields above, or the sire would move out of its column when a calf is
                // missing.
                line += Blanks(28);
            }
        }
        Line(line + Fit(sire, 10), true);
        return;
    }
    const std::string barnName = Value(cow, "Barn Name");
    // Looks at the lactation on the calving date, while the lactation column below takes today's.
    // A cow now in her third lactation gets status 2 for the calving that began her first, with
    // "03" in the column.
    const std::string status = WholeValue(cow, "Lactation", 0, date) == 1 ? "2" : "1";
    const std::string rest = Fit(sire, 9) + Fit(Value(cow, "Breed"), 1) + " " +
                             Number(WholeValue(cow, "Lactation", 0, m_today), 2, barnName, "Lactation");
    // Every calving gives a line, the first calf's even without a name.
    for (size_t i = 0; i < std::max<size_t>(calves.size(), 1); ++i) {
        const std::string name = i < calves.size() ? Left(calves[i].barnName, 8) : std::string();
        if (i > 0 && name.empty())
            continue;
        const std::string sex = i < calves.size() ? calves[i].sex : std::string();
        Line(" " + ccn + status + DateField(date) + Fit(name.empty() ? "UNKNOWN" : name, 9) + Fit(sex, 1) +
                 rest,
             false);
    }
}

void CDIIExportFile::DateRecord(CAnimal& animal, const DateTime& date) {
    const std::string ccn = ComputerNumber(animal);
    if (m_nKind == kPrintedReport)
        Row({Html(Value(animal, "Barn Name")), CellDate(date)});
    else
        Line(ccn + DateField(date), m_nKind == kDIILayout);
}

std::string CDIIExportFile::GetSireRegistrationID(int eventID) {
    std::string result;
    try {
        CEventArgRS rs(m_pDoc->GetDatabase());
        // A breeding may name its sire by registration, by barn name or by both. The rows come in
        // no set order, and the first one that yields a text ends the loop.
        rs.m_strFilter = "EventID = " + std::to_string(eventID) +
                         " AND (EventTypeArgID = " + std::to_string(kSireBarnNameArg) +
                         " OR EventTypeArgID = " + std::to_string(kSireRegistrationArg) + ")";
        CVantoraObjectList& objects = m_pDoc->GetObjectList();
        for (rs.Open(); !rs.IsEOF() && result.empty(); rs.MoveNext()) {
            if (rs.m_EventTypeArgID == kSireRegistrationArg) {
                result = rs.m_ArgValue;
            } else if (CAnimal* sire =
                           objects.FindByIndexedProperty<CAnimal>("Barn Name", rs.m_ArgValue, m_today)) {
                result = sire->GetPropertyValue("Registration Number", m_today);
            } else if (CSemen* semen =
                           objects.FindByIndexedProperty<CSemen>("Barn Name", rs.m_ArgValue, m_today)) {
                result = FirstNonEmpty(*semen,
                                       {"NAAB Code", "Registration Number", "Registered Name", "Barn Name"});
            }
        }
    } catch (const CVTDBException& e) {
        ReportDBException("Cannot get sire registration ID", e);
    }
    // Nine characters are the width of the Provo column. The DII column has ten, so its last
    // character is always blank.
    return Left(result, 9);
}

void CDIIExportFile::BreedingRecord(CAnimal& animal, int eventID, const DateTime& date) {
    const std::string ccn = ComputerNumber(animal);
    const std::string sire = GetSireRegistrationID(eventID);
    // Counted as of the service date, so an earlier breeding keeps the count it had then. Without
    // a value the breeding counts as the first.
    const int timesBred = WholeValue(animal, "Times Bred", 1, date);
    switch (m_nKind) {
    case kDIILayout:
        Line(ccn + DateField(date) + Fit(sire, 10) + Blanks(4) +
                 Number(timesBred, 2, Value(animal, "Barn Name"), "Times Bred"),
             true);
        break;
    case kProvoLayout:
        Line(" " + ccn + Fit(sire, 9) + DateField(date) + " ", false);
        break;
    default:
        Row({Html(Value(animal, "Barn Name")), CellDate(date), Html(sire), std::to_string(timesBred)});
        break;
    }
}

void CDIIExportFile::PregnancyRecord(CAnimal& animal, const DateTime& date, bool pregnant) {
    const std::string ccn = ComputerNumber(animal);
    switch (m_nKind) {
    case kDIILayout:
        // The two layouts code the same result differently: 1 and 0 here, P and O in the Provo
        // file. WriteSection derives the flag from the event type, so a negative check arrives as
        // false.
        Line(ccn + DateField(date) + (pregnant ? "1" : "0"), true);
        break;
    case kProvoLayout:
        Line(" " + ccn + DateField(date) + (pregnant ? "P" : "O") + " " + Blanks(8) + Blanks(5) + Blanks(5),
             false);
        break;
    default:
        Row({Html(Value(animal, "Barn Name")), CellDate(date),
             Html(Translate(pregnant ? "Pregnant" : "Open"))});
        break;
    }
}

// --- Runs ---

CDIIExportFile::Result CDIIExportFile::Write(const std::string& path, const std::vector<int>& sections,
                                             std::string& error) {
    // Counts and refusals are cleared so that the object can run again without carrying over an
    // earlier run. The date is fixed once, so properties read through m_today refer to the same
    // day throughout the run.
    m_counts = {};
    m_refused.clear();
    m_today = GetToday();
    error.clear();
    // Created before the file is opened and before any section can draw a number. A return or
    // exception that does not pass a Keep call takes the numbers back.
    CGivenComputerNumbers given(m_pDoc);
    platform::ExportFile out(path);
    if (!out.Open()) {
        error = platform::WithReason(
            FormatTranslated("Vantora is unable to create the file %s", path.c_str()), out.ErrorString());
        return Result::Failed;
    }
    m_file = &out;
    // m_file points to a local object, so it must be cleared on each way out, exceptions included.
    // It is declared after the file and is therefore destroyed before it, which leaves no moment
    // with a dangling pointer.
    struct Release {
        platform::ExportFile*& file;
        ~Release() { file = nullptr; }
    } release{m_file};
    try {
        m_status(Translate("Writing header..."));
        Line("C:Version 1.02 of the Vantora to DII data Export", false);
        Line(HeaderLine(), false);
        for (int section : sections) {
            // Asked between sections only, so a section that has begun runs to its end. A stop
            // returns without Commit.
            if (!m_keepGoing()) {
                given.Keep(); // a stop keeps the numbers drawn so far
                return Result::Stopped;
            }
            if (!WriteSection(section))
                return Result::Failed;
        }
        // Has to stand before Commit: the lines written so far contain blanks in place of the
        // refused values.
        if (!m_refused.empty()) {
            error = Translate("The file was not written: these values do not fit the file's columns.");
            for (const std::string& line : m_refused)
                error += "\n" + line;
            return Result::Failed;
        }
        // The order matters. If Commit throws, Keep is not reached and the numbers are taken back,
        // so the herd keeps no numbers from a file that was not completed.
        out.Commit();
        given.Keep();
    } catch (const platform::FileException& e) {
        error = FormatTranslated("Unable to write to file %s: %s", path.c_str(),
                                 e.GetErrorMessage().substr(0, 1024).c_str());
        return Result::Failed;
    }
    return Result::Done;
}

CDIIExportFile::Result CDIIExportFile::WriteReport(CVTWebPage& page, const std::vector<int>& sections) {
    m_counts = {};
    m_refused.clear();
    m_today = GetToday();
    m_page = &page;
    // Number and WriteSection take a set m_page as the sign of a printed report. Left set, it
    // would send a later Write down the wrong path and point to a page that may be gone.
    struct Release {
        CVTWebPage*& page;
        ~Release() { page = nullptr; }
    } release{m_page};

    const std::string title = FormatTranslated("%s Report", m_strName.c_str());
    for (const char* element : {"body", "td", "h3"}) {
        page.BeginStyle(element, true);
        page.AddStyleProperty("font-family", "verdana, arial");
        page.AddStyleProperty("font-size", std::string_view(element) == "h3" ? "large" : "small");
        page.AddStyleProperty("color", "#000000");
        page.EndStyle();
    }
    page.BeginDocument(title, 0xFFFFFF, 0x000000);
    page.WriteString(m_pDoc->FormatReportHeader(m_today));
    page.BeginHeading(1, 2);
    page.WriteString(Html(title));
    page.EndHeading();
    page.BeginParagraph(2);
    // The text is written as markup because of its line breaks, so the herd's name and ID are
    // escaped one by one before they are added.
    std::string range =
        "<br>" + FormatTranslated("%d/%d/%d to %d/%d/%d", m_dtFrom.GetMonth(), m_dtFrom.GetDay(),
                                  m_dtFrom.GetYear(), m_dtTo.GetMonth(), m_dtTo.GetDay(), m_dtTo.GetYear());
    const std::string farm = m_pDoc->GetHerdName();
    if (!farm.empty())
        range += "<br>" + Html(farm);
    const std::string herdID = m_pDoc->GetHerdID();
    if (!herdID.empty())
        range += "<br>" + Html(herdID);
    page.WriteString(range);
    page.EndParagraph();

    m_status(Translate("Writing header..."));
    page.WriteString("<br><br>");
    // The result is kept instead of returned from within the loop, so that the page is closed in
    // every case.
    Result result = Result::Done;
    for (int section : sections) {
        if (!m_keepGoing()) {
            result = Result::Stopped;
            break;
        }
        if (!WriteSection(section)) {
            result = Result::Failed;
            break;
        }
    }
    // The page shows what was written, also after a stop or a failed section.
    page.EndDocument();
    return result;
}

std::string CDIIExportFile::Summary(const std::string& path, bool english) const {
    std::string text = m_nKind == kPrintedReport ? Translate("To show the report, click 'Show Rpt'.")
                                                 : FormatTranslated("Data exported to %s", path.c_str());
    text += "\r\n";
    // The count lines are built from English words, so in another language the summary ends after
    // the first line.
    if (!english)
        return text;
    // Each count stands beside its own word, so this order is free and need not follow the section
    // codes.
    text += RecordCountLines({
        {m_counts.newCows, "new cow"},
        {m_counts.calvings, "calving"},
        {m_counts.abortions, "abortion"},
        {m_counts.dryOffs, "dry-off"},
        {m_counts.breedings, "breeding"},
        {m_counts.pregnancies, "pregnancy diagnosis"},
        {m_counts.culls, "cull"},
    });
    return text;
}
