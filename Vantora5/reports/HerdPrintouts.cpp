/*
 * Fills two printed tables, one row per semen item or technician. Each page opens its table with
 * BeginPrintoutPage, adds rows and closes it with EndPrintoutPage, in that order. Headings carry
 * their own "<br/>" markup, while herd texts are escaped here before they go into a cell.
 * Technician figures combine a database query for the breedings with the event list of each
 * animal, which decides whether a pregnancy followed.
 */
#include "reports/HerdPrintouts.h"

#include "database/Messages.h"
#include "database/VTDBException.h"
#include "database/VTRecordSet.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/HerdDocument.h"
#include "model/Semen.h"
#include "platform/core/Text.h"
#include "reports/HtmlText.h"
#include "reports/ListPage.h"
#include "reports/VTWebPage.h"

#include <string>

namespace {

std::string Ratio(int pregnancies, int breedings) {
    return std::to_string(pregnancies) + "/" + std::to_string(breedings);
}

} // namespace

std::string FormatSuccessRate(int pregnancies, int breedings) {
    if (breedings < 1)
        return {};
    // Widened before multiplying so that a large count times 100 cannot overflow an int. The
    // division drops the fraction: 2 of 3 is 200 / 3, shown as "66%".
    return std::to_string(static_cast<long long>(pregnancies) * 100 / breedings) + "%";
}

void WriteSemenInventoryPage(CVTWebPage& page, CHerdDocument* document, const std::string& reportHeader,
                             const platform::DateTime& today, bool gridLines) {
    BeginPrintoutPage(page, Translate("Semen Inventory Summary"), reportHeader, today,
                      {Translate("Name"), Translate("Registration"), Translate("Breed"),
                       Translate("Available<br/>Straws"), Translate("Cost/Straw"),
                       Translate("Pregnancies/<br/>Breedings"), Translate("Success Rate"),
                       Translate("Pregnancies/<br/>Breedings<br/>Last 12 Months"),
                       Translate("Success Rate<br/>Last 12 Months"), Translate("Notes")},
                      gridLines);
    // Inactive is compared as display text, so it has to match the translated word and not a fixed
    // "Yes".
    const std::string yes = Translate("Yes");
    bool even = true;
    int cursor = 0;
    for (CSemen* semen = document->GetObjectList().FindFirstOfKind<CSemen>(cursor); semen;
         semen = document->GetObjectList().FindNextOfKind<CSemen>(cursor)) {
        auto value = [semen, &today](const char* name) { return semen->GetPropertyValue(name, today); };
        if (platform::EqualsNoCase(value("Inactive"), yes))
            continue;
        // The first text that is not empty wins: registered name, then registration number, then
        // the other ID.
        std::string registration = value("Registered Name");
        if (registration.empty())
            registration = value("Registration Number");
        if (registration.empty())
            registration = value("Other ID");
        std::string straws = value("Straws Available");
        // The marker for a missing number is printed as an empty cell; the same goes for the cost
        // below.
        if (straws == kNoWhole)
            straws.clear();
        std::string cost = value("Cost/straw");
        if (cost == kNoDecimal)
            cost.clear();
        const std::string pregnancies = value("Total Pregnancies");
        const std::string breedings = value("Total Inseminations");
        const std::string recentPregnancies = value("Num Pregnancies Last 12 Months");
        const std::string recentBreedings = value("Num Inseminations Last 12 Months");
        auto count = [](const std::string& text) { return static_cast<int>(platform::LeadingWhole(text)); };
        WritePrintoutRow(
            page,
            {EscapeHTML(value("Barn Name")), EscapeHTML(registration), EscapeHTML(value("Breed")),
             EscapeHTML(straws), EscapeHTML(cost), EscapeHTML(pregnancies + "/" + breedings),
             FormatSuccessRate(count(pregnancies), count(breedings)),
             EscapeHTML(recentPregnancies + "/" + recentBreedings),
             FormatSuccessRate(count(recentPregnancies), count(recentBreedings)), EscapeHTML(value("Notes"))},
            even);
        // Flipped just for rows written, so skipped inactive items do not disturb the striping.
        even = !even;
    }
    EndPrintoutPage(page);
}

CTechnicianCounts CountTechnicianBreedings(CHerdDocument* document, int operatorID,
                                           const platform::DateTime& today) {
    CTechnicianCounts counts;
    const platform::DateTime start = today.AddDays(-365);
    struct Breeding {
        platform::DateTime date;
        int animalID;
    };
    // The breedings are copied out first, so the recordset is closed before LoadEvents is called
    // for the animals.
    std::vector<Breeding> breedings;
    {
        CVTRecordSet rs(document->GetDatabase());
        rs.Open(
            "SELECT Event.EventDate AS EventDate, Event.AnimalID AS AnimalID FROM Event INNER JOIN EventArg "
            "ON Event.EventID = EventArg.EventID WHERE EventArg.EventTypeArgID = 1 AND Event.EventTypeID = " +
            std::to_string(kBreeding) + " AND Event.OperatorID = " + std::to_string(operatorID) +
            " AND Event.IsFutureEvent = 0 ORDER BY Event.EventDate");
        for (; !rs.IsEOF(); rs.MoveNext())
            breedings.push_back({rs.GetDateValue("EventDate"), rs.GetLongValue("AnimalID")});
        rs.Close();
    }
    for (const Breeding& breeding : breedings) {
        // Counted before the animal is looked up: a breeding whose animal or events cannot be
        // loaded still adds to the breedings, without a pregnancy.
        ++counts.breedings;
        if (breeding.date.IsValid() && breeding.date >= start)
            ++counts.breedingsLast12Months;
        auto* animal = document->GetObjectList().FindByID<CAnimal>(breeding.animalID);
        if (!animal || !animal->LoadEvents())
            continue;
        // Starting a day later keeps the breeding's own event from ending the scan at once. A
        // negative index skips the loop.
        const int first = animal->FindFirstEventAfter(breeding.date.AddDays(1), false);
        const CEventList& events = animal->GetEvents();
        // The first deciding event settles the outcome, which relies on the list being in date
        // order. With breeding A, breeding B on a later day and then a confirmation, A stops at B
        // and the pregnancy goes to B; who performed B does not matter.
        for (int i = first; i >= 0 && i < static_cast<int>(events.size()); ++i) {
            const CVTEvent& event = *events[static_cast<size_t>(i)];
            // A planned check or heat is not an outcome of the breeding.
            if (event.IsFutureEvent)
                continue;
            if (event.EventTypeID == kConfirmedPregnant) {
                ++counts.pregnancies;
                // Judged by the date of the confirmation, not of the breeding. A cow bred 370 days
                // ago and confirmed 340 days ago adds a recent pregnancy but no recent breeding,
                // so this ratio can read "1/0" with an empty rate.
                if (event.EventDate.IsValid() && event.EventDate >= start)
                    ++counts.pregnanciesLast12Months;
                break;
            }
            if (event.EventTypeID == kHeat || event.EventTypeID == kBreeding ||
                event.EventTypeID == kNegativePregnancy || event.EventTypeID == kCalving)
                break;
        }
    }
    return counts;
}

void WriteTechnicianPage(CVTWebPage& page, CHerdDocument* document,
                         const std::vector<CTechnician>& technicians, const std::string& reportHeader,
                         const platform::DateTime& today, bool gridLines) {
    BeginPrintoutPage(page, Translate("Technician AI Breeding Performance Report"), reportHeader, today,
                      {Translate("Technician"), Translate("Pregnancies/<br/>Breedings"),
                       Translate("Success Rate"), Translate("Pregnancies/<br/>Breedings<br/>Last 12 Months"),
                       Translate("Success Rate<br/>Last 12 Months")},
                      gridLines);
    for (size_t k = 0; k < technicians.size(); ++k) {
        CTechnicianCounts counts;
        // Just the counting is guarded; a file error from writing a row passes to the caller.
        try {
            counts = CountTechnicianBreedings(document, technicians[k].operatorID, today);
        } catch (const CVTDBException& e) {
            ReportDBException("", e);
            // Leaving the loop still reaches EndPrintoutPage, so the table and document are
            // closed.
            break;
        }
        WritePrintoutRow(page,
                         {EscapeHTML(technicians[k].name), Ratio(counts.pregnancies, counts.breedings),
                          FormatSuccessRate(counts.pregnancies, counts.breedings),
                          Ratio(counts.pregnanciesLast12Months, counts.breedingsLast12Months),
                          FormatSuccessRate(counts.pregnanciesLast12Months, counts.breedingsLast12Months)},
                         k % 2 == 0);
    }
    EndPrintoutPage(page);
}
