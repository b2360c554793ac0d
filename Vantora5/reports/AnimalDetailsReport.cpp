// The printed details page of one animal.
//
// Every text that comes from the herd (names, notes, reasons, event information, the picture's file
// name) is escaped before it meets the page's markup: herds are filled from imports, transfer files
// and other farms, and the page is shown in an embedded browser.
#include "model/Animal.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "reports/HtmlText.h"
#include "reports/VTWebPage.h"

#include <QString>
#include <QUrl>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

// Unscoped, so the values convert to int by themselves, as Column::align needs.
enum Align { kLeft = 0, kRight = 1, kCenter = 2 };
enum VAlign { kTop = 0 };

bool Shown(const char* setting) {
    // The last argument is the default: a section nobody has configured is printed, and a stored 0
    // hides it.
    return platform::Profile::GetInt("Settings", setting, 1) != 0;
}

// The no-value markers show as nothing; texts and choices as they are.
std::string ShownValue(const std::string& value) {
    // The markers are compared as whole texts, so a value that merely contains one is still shown.
    if (value == kNoWhole || value == kNoDecimal || value == kNoDate)
        return {};
    return value;
}

// A reason: "(none)" is no reason either.
std::string ShownReason(const std::string& value) {
    // Compared in the current language, so the property must deliver its text translated the same
    // way; otherwise "(none)" would be printed as a reason.
    return value == Translate("(none)") ? std::string() : ShownValue(value);
}

std::string Fixed(double value, int decimals) {
    return platform::FormatFixed(value, decimals);
}

struct LabelValue {
    std::string label; // translated, with its ": "
    std::string value; // as shown, not yet escaped
};
using LabelRow = std::vector<LabelValue>;

// Takes the English title and translates it here, so callers pass the untranslated text.
void WritePartHeading(CVTWebPage& page, const char* title) {
    page.BeginHeading(3, kLeft);
    page.BeginUnderline();
    page.WriteString(EscapeHTML(Translate(title)));
    page.EndUnderline();
    page.EndHeading();
}

// A centred borderless table of label and value pairs, up to two pairs a row.
void WriteLabelValueTable(CVTWebPage& page, const std::vector<LabelRow>& rows) {
    page.BeginCenteredDiv(kCenter);
    page.BeginTable(0, 0, 0, 90);
    for (const LabelRow& row : rows) {
        page.BeginRow();
        // A row with one pair gets only two cells; no filler is written for the missing pair.
        for (const LabelValue& pair : row) {
            page.BeginCell(kRight, kTop, 25, 1, 1);
            page.BeginBold();
            // Label and value are escaped here and nowhere earlier. Callers hand over raw text,
            // since escaping twice would show the entities themselves on the page.
            page.WriteString(EscapeHTML(pair.label));
            page.EndBold();
            page.EndCell();
            page.BeginCell(kLeft, kTop, 25, 1, 1);
            // Separates the value from its label and also keeps the cell from being empty when
            // there is no value.
            page.WriteNonBreakingSpace();
            page.WriteString(EscapeHTML(pair.value));
            page.EndCell();
        }
        page.EndRow();
    }
    page.EndTable();
    page.EndCenteredDiv();
}

// Pairs of label (English) and property, two a row.
std::vector<LabelRow> PairRows(CAnimal& animal, const std::vector<std::pair<const char*, const char*>>& pairs,
                               const platform::DateTime& today) {
    std::vector<LabelRow> rows;
    for (size_t i = 0; i < pairs.size(); ++i) {
        // An even index opens a new row and the odd one after it joins that row. With 15 pairs the
        // indexes 0 to 14 give eight rows, the last holding a single pair. The first index is
        // even, so rows.back() always has a row to refer to.
        if (i % 2 == 0)
            rows.emplace_back();
        rows.back().push_back(
            {Translate(pairs[i].first) + ": ", ShownValue(animal.GetPropertyValue(pairs[i].second, today))});
    }
    return rows;
}

struct Column {
    std::string heading; // translated, with its unit
    int align;           // of the data cells
};

// Leaves the table and its centred block open for WriteDataRow. Every call needs a matching
// EndDataTable, even when no data row follows.
void BeginDataTable(CVTWebPage& page, const std::vector<Column>& columns) {
    page.BeginCenteredDiv(kCenter);
    page.BeginTable(1, 1, 1, 90);
    page.BeginRow();
    for (const Column& c : columns) {
        // Headings are centred whatever the column's own alignment, which applies to the data
        // cells only.
        page.BeginHeaderCell(kCenter, kTop, -1, 1, 1);
        page.BeginBold();
        page.WriteString(EscapeHTML(c.heading));
        page.EndBold();
        page.EndHeaderCell();
    }
    page.EndRow();
}

// One data row; each text is escaped here, an empty one becomes a non-breaking space.
void WriteDataRow(CVTWebPage& page, const std::vector<Column>& columns,
                  const std::vector<std::string>& cells) {
    page.BeginRow();
    for (size_t i = 0; i < cells.size(); ++i) {
        // The cells decide how many are written, not the columns. A cell beyond the last column is
        // aligned left instead of reading past the vector, while too few cells leave the row
        // short, so callers pass empty texts to fill it.
        page.BeginCell(i < columns.size() ? columns[i].align : kLeft, kTop, -1, 1, 1);
        page.WriteCellText(EscapeHTML(cells[i]));
        page.EndCell();
    }
    page.EndRow();
}

void EndDataTable(CVTWebPage& page) {
    page.EndTable();
    page.EndCenteredDiv();
}

// The picture as a file: URL of a local absolute path; nothing for a remote address, a relative path
// or a path from another system, so a page never fetches from the network.
std::string LocalPictureUrl(const std::string& fileName) {
    // The stored name is decoded before any test, so the checks below see the text that is finally
    // used as a path.
    const QString text = QString::fromStdString(platform::DecodeStoredText(fileName));
    // "//host/share" and "\\host\share" name other machines.
    if (text.startsWith("//") || text.startsWith("\\\\"))
        return {};
    std::filesystem::path path;
    const QUrl asUrl(text);
    // A drive path such as C:/pics/a.jpg also parses as a URL, with the one-letter scheme "c".
    // Asking for more than one letter sends it to the plain path branch, while "http" or "file" is
    // handled as a real URL.
    if (asUrl.isValid() && asUrl.scheme().size() > 1) {
        if (!asUrl.isLocalFile())
            return {};
        path = asUrl.toLocalFile().toStdString();
    } else {
        path = text.toStdString();
    }
    // What counts as absolute depends on the system running this: a drive path is relative on
    // Linux, and a path without a drive is not absolute on Windows. Such names give no picture.
    if (!path.is_absolute())
        return {};
    // Normalising works on the text alone: it folds "." and ".." without looking at the disk.
    // Whether the file exists is not checked, so a URL may still point to a missing picture.
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path.lexically_normal().string()));
    // A file URL that names a server gets past the tests above. Its host becomes a leading double
    // slash in the local path, and where normalising keeps that, fromLocalFile turns it back into
    // a host, which is refused here.
    if (!url.host().isEmpty())
        return {};
    // Full encoding turns a space into %20 and writes letters outside ASCII as percent codes, so
    // the result is plain ASCII.
    return url.toString(QUrl::FullyEncoded).toStdString();
}

} // namespace

// Writes the sections in a fixed order, each behind its own setting, and returns false only when
// the page throws a FileException. Any other exception passes through to the caller. Each section
// closes what it opens before the next begins, so one can be switched off without disturbing the
// markup of the others.
bool CAnimal::WriteDetailsReport(CVTWebPage& page) {
    // Taken once and used for every property and total, so a report written around midnight does
    // not mix two days.
    const platform::DateTime today = GetToday();
    auto value = [&](const char* name) { return GetPropertyValue(name, today); };
    // Without a document the unit labels fall back to pounds and inches.
    const bool metric = m_document && m_document->GetHerdSettings().UseMetricMeasurements;
    try {
        page.BeginParagraph(kCenter);
        page.BeginFont({}, 6);
        page.BeginBold();
        // The temporary string behind c_str() lives until the whole expression ends, so the
        // pointer stays good during formatting. Escaping comes last and so covers both the
        // translated text and the name.
        page.WriteString(EscapeHTML(FormatTranslated("Details for %s", value("Barn Name").c_str())));
        page.EndBold();
        page.EndFont();
        page.EndParagraph();

        // The property comes back as display text, so it is compared with the translated "Yes",
        // not with a flag.
        if (value("Do Not Breed") == Translate("Yes")) {
            page.BeginParagraph(kCenter);
            page.BeginBold();
            page.WriteString(EscapeHTML(Translate("*** DO NOT BREED ***")));
            page.EndBold();
            page.EndParagraph();
        }

        if (Shown("IncludeAnimalDetailBasicData")) {
            WritePartHeading(page, "Basic Data");
            // These 21 pairs fill ten full rows and leave "Maternal Grandsire" alone in the
            // eleventh. The rows pushed further down start below it and do not fill the gap.
            std::vector<LabelRow> rows = PairRows(*this,
                                                  {{"Barn Name/Number", "Barn Name"},
                                                   {"Tag", "Tag"},
                                                   {"Registered Name", "Registered Name"},
                                                   {"Registration ID", "Registration Number"},
                                                   {"Repro Status", "Repro Status"},
                                                   {"Due Date", "Due Date"},
                                                   {"Gender", "Gender"},
                                                   {"Other ID", "Other ID"},
                                                   {"Breed", "Breed"},
                                                   {"Group", "Group"},
                                                   {"Date of Birth", "Birthday"},
                                                   {"Computer/DHIA Nbr", "Computer Number"},
                                                   {"Average Daily Gain", "Avg Daily Gain"},
                                                   {"Customer", "Customer"},
                                                   {"Billing Profile", "Billing Profile"},
                                                   {"Sire", "Sire Barn Name"},
                                                   {"Sire (other ID)", "Sire Other ID"},
                                                   {"Dam", "Dam Barn Name"},
                                                   {"Dam (other ID)", "Dam Other ID"},
                                                   {"Maternal Granddam", "Maternal Granddam Barn Name"},
                                                   {"Maternal Grandsire", "Maternal Grandsire Barn Name"}},
                                                  today);

            // A date followed by its reason in parentheses; nothing without a date.
            auto dateWithReason = [](const std::string& date, const std::string& reason) -> std::string {
                if (date == kNoDate)
                    return {};
                // With the reason "Sold" the date is followed by " (Sold)"; an empty reason leaves
                // the bare date, without empty parentheses.
                return reason.empty() ? date : date + " (" + reason + ")";
            };
            const std::string entered =
                dateWithReason(value("Date Entered Herd"), ShownReason(value("Reason Entered Herd")));
            std::string leftReason = ShownReason(value("Reason Left Herd"));
            // The notes join the reason inside the same parentheses: "Sold" and "lame" become
            // "Sold - lame", and without a reason the notes stand alone with no dash. If there is
            // no leaving date, dateWithReason drops both.
            if (const std::string notes = value("Cull Notes"); !notes.empty())
                leftReason += (leftReason.empty() ? "" : " - ") + notes;
            const std::string left = dateWithReason(value("Date Left Herd"), leftReason);
            // Here the colon and space belong to the text being translated, whereas PairRows adds
            // them after translating. Moving a label from one form to the other changes its
            // translation key.
            rows.push_back({{Translate("Entered Herd On: "), entered}, {Translate("Left Herd On: "), left}});

            std::string brand;
            if (const std::string l = value("Left Tatoo/Brand"); !l.empty())
                brand = Translate("Left: ") + l;
            // The comma is written only after a left mark: "12" and "34" give "Left: 12, Right:
            // 34", the right one alone gives "Right: 34".
            if (const std::string r = value("Right Tatoo/Brand"); !r.empty())
                brand += (brand.empty() ? "" : ", ") + Translate("Right: ") + r;
            rows.push_back(
                {{Translate("Brand/Tatoo Info: "), brand}, {Translate("Color: "), value("Color")}});
            rows.push_back({{Translate("Distinguishing Marks: "), value("Distinguishing Marks")}});
            WriteLabelValueTable(page, rows);
        }

        if (Shown("IncludeAnimalDetailLactationSummary")) {
            WritePartHeading(page, "Current Reproduction and Lactation Summary");
            WriteLabelValueTable(page, PairRows(*this,
                                                {{"Lactation Status", "Lactation Status"},
                                                 {"Repro Status", "Repro Status"},
                                                 {"DIM", "DIM"},
                                                 {"Last Breeding Date", "Breeding Date"},
                                                 {"Lactation", "Lactation"},
                                                 {"Due Date", "Due Date"},
                                                 {"BST Status", "BST Status"},
                                                 {"Next BST Date", "Next BST Treatment Date"},
                                                 {"Last Test Date", "Last Test Date"},
                                                 {"Last Milk Weight", "Last Milk Wt"},
                                                 {"Last Fat (%)", "Last Fat %"},
                                                 {"Last Protein (%)", "Last Pro %"},
                                                 {"Last SCC", "Last SCC"},
                                                 {"Lactation Total", "305 Milk (Actual)"},
                                                 {"Lactation Value", "305 Value (Actual)"}},
                                                today));
        }

        // The leading space lets the unit be appended directly to a heading, as in "Weight (kg)".
        // The unit is only a label: ToHerdWeight and ToHerdLength convert the figures, so both
        // have to follow the same herd setting.
        const std::string weightUnit = " (" + Translate(metric ? "kg" : "lbs") + ")";
        const std::string lengthUnit = " (" + Translate(metric ? "cm" : "inches") + ")";
        // A heifer, a male or an animal whose lactation is not known has no lactation tables.
        const int lactation = static_cast<int>(platform::ParseInt(value("Lactation")).value_or(0));

        // A lactation text that does not parse as a number has become 0, so this test drops the
        // table for it as well.
        if (lactation > 0 && Shown("IncludeAnimalDetailLactationDetails")) {
            WritePartHeading(page, "Current Lactation Details");
            // The order and number of columns must match the cells passed to WriteDataRow below,
            // because alignment is looked up by position.
            const std::vector<Column> columns = {{Translate("Test Date"), kLeft},
                                                 {Translate("DIM"), kRight},
                                                 {Translate("Milk Wt") + weightUnit, kRight},
                                                 {Translate("% Fat"), kRight},
                                                 {Translate("% Pro"), kRight},
                                                 {Translate("SCC"), kRight},
                                                 {Translate("ML Milk") + weightUnit, kRight}};
            BeginDataTable(page, columns);
            CLactationDataList tests;
            LoadLactationTestData(lactation, tests);
            for (const auto& t : tests) {
                // Every weight is converted before use, so the ratios and the table share one
                // unit.
                const double milk = ToHerdWeight(t->Milk);
                // A test without milk is left out altogether; its weight is the divisor of the
                // percentages below.
                if (milk == 0)
                    continue;
                const double fat = ToHerdWeight(t->Fat);
                const double protein = ToHerdWeight(t->Protein);
                // Fat and protein are weights, not percentages. With 80 of milk and 3 of fat the
                // cell reads 3 / 80 * 100 = "3.75%". A part of zero or less shows as "-".
                auto percent = [milk](double part) {
                    return part > 0 ? Fixed(part / milk * 100, 2) + "%" : "-";
                };
                // ComputeMngtLevelMilk receives the converted weights together with the metric
                // flag, so the two must be changed together.
                WriteDataRow(page, columns,
                             {FormatDisplayDate(t->TestDate), std::to_string(t->DIM), Fixed(milk, 2),
                              percent(fat), percent(protein), t->SCC < 1 ? "-" : std::to_string(t->SCC),
                              Fixed(ComputeMngtLevelMilk(milk, fat, protein, t->DIM, metric), 2)});
            }
            EndDataTable(page);
        }

        if (lactation > 0 && Shown("IncludeAnimalDetailLifetimeLactation")) {
            WritePartHeading(page, "Lifetime Lactation Summary");
            const std::vector<Column> columns = {{Translate("Lactation"), kRight},
                                                 {Translate("305 Milk") + weightUnit, kRight},
                                                 {Translate("305 Fat") + weightUnit, kRight},
                                                 {Translate("305 Protein") + weightUnit, kRight}};
            BeginDataTable(page, columns);
            bool estimated = false;
            // The cast cuts off the fraction after conversion instead of rounding: 20123.9 is
            // printed as 20123.
            auto whole = [this](double pounds) {
                return std::to_string(static_cast<int>(ToHerdWeight(pounds)));
            };
            // Runs through the current lactation inclusive, and each number gets a row even
            // without data, so gaps in the records stay visible.
            for (int i = 1; i <= lactation; ++i) {
                double milk = 0, fat = 0, protein = 0;
                if (GetLactationTotals(i, milk, fat, protein, today)) {
                    WriteDataRow(page, columns,
                                 {std::to_string(i), whole(milk), fat > 0 ? whole(fat) : "-",
                                  protein > 0 ? whole(protein) : "-"});
                } else {
                    // One lactation without totals is enough to label the lifetime row as
                    // estimated.
                    estimated = true;
                    // The two empty texts keep the row at four cells; WriteDataRow turns them into
                    // non-breaking spaces.
                    WriteDataRow(page, columns, {std::to_string(i), Translate("No data found"), "", ""});
                }
            }
            std::string label = Translate("Lifetime Total");
            if (estimated)
                label += " (" + Translate("Estimated") + ")";
            // The lifetime figures are properties of their own, not sums of the rows above, so
            // they can differ slightly from adding up the truncated numbers.
            auto total = [&](const char* name) {
                const std::string v = value(name);
                return v == kNoDecimal ? std::string("-") : v;
            };
            WriteDataRow(page, columns,
                         {label, total("Lifetime Milk"), total("Lifetime Fat"), total("Lifetime Protein")});
            EndDataTable(page);
        }

        if (Shown("IncludeAnimalDetailGrowthSummary")) {
            WritePartHeading(page, "Growth Summary");
            const std::vector<Column> columns = {{Translate("Date"), kCenter},
                                                 {Translate("Age (Days)"), kRight},
                                                 {Translate("Weight") + weightUnit, kRight},
                                                 {Translate("Height") + lengthUnit, kRight},
                                                 {Translate("BCS"), kRight}};
            BeginDataTable(page, columns);
            if (LoadMeasurements()) {
                // Zero means different things here: a weight or height of 0 shows as "-", but for
                // BCS only a negative value does, so a score of 0 is printed as "0.00".
                for (const auto& m : m_measurements)
                    WriteDataRow(page, columns,
                                 {FormatDisplayDate(m->Date), std::to_string(m->AgeInDays),
                                  m->Weight > 0 ? Fixed(ToHerdWeight(m->Weight), 1) : "-",
                                  m->Height > 0 ? Fixed(ToHerdLength(m->Height), 1) : "-",
                                  m->BCS < 0 ? "-" : Fixed(m->BCS, 2)});
            }
            // Outside the test on loading, so the table is closed even when only its heading row
            // was written. Otherwise the next section would end up inside it.
            EndDataTable(page);
        }

        // One body writes both sections, history first and reminders second.
        for (const bool reminders : {false, true}) {
            if (!Shown(reminders ? "IncludeAnimalDetailReminders" : "IncludeAnimalDetailHistory"))
                continue;
            WritePartHeading(page, reminders ? "Reminders" : "History");
            const std::vector<Column> columns = {{Translate("Date"), kLeft},
                                                 {Translate("Event"), kLeft},
                                                 {Translate("Notes"), kLeft},
                                                 {Translate("Event Info"), kLeft}};
            BeginDataTable(page, columns);
            // Requested in each pass, because either section can be switched off and neither may
            // count on the other having loaded the events.
            if (LoadEvents(false)) {
                for (const auto& e : m_events) {
                    // Past events are skipped in the reminders pass and future ones in the history
                    // pass, so no event appears in both.
                    if (e->IsFutureEvent != reminders)
                        continue;
                    // The lookup can come back null when the event's type is not found. The row is
                    // still printed then, with date, notes and info but a blank event name.
                    const auto* type = m_document->GetObjectList().FindByID<CEventType>(e->EventTypeID);
                    WriteDataRow(page, columns,
                                 {FormatDisplayDate(e->EventDate), type ? type->EventName : std::string(),
                                  e->GetNotes(), e->GetArgumentText()});
                }
            }
            EndDataTable(page);
        }

        if (Shown("IncludeAnimalDetailPictures")) {
            const std::string url = LocalPictureUrl(value("Picture File Name"));
            // An unusable picture name leaves the section out without a trace; no heading has been
            // written for it.
            if (!url.empty()) {
                page.BeginParagraph(kCenter);
                page.BeginFont("Arial", 4);
                page.BeginBold();
                // URL encoding leaves an ampersand as it is, so the address still needs escaping
                // before it goes into markup.
                page.WriteImage(EscapeHTML(url));
                page.EndBold();
                page.EndFont();
                page.EndParagraph();
                page.WriteString("\n");
            }
        }
    } catch (const platform::FileException&) {
        // What was written stays in the file; the caller reports the page it could not write.
        return false;
    }
    return true;
}
