/*
 * Works out what a customer owes for the animals assigned to them, stores the total and writes the
 * invoice as an HTML page. Create, Load or LoadForCustomer sets the identifier, date and customer;
 * ComputeCharges then bills the days since that customer's previous invoice, and WriteHTML prints
 * the lines it left in m_charges. The lines exist only in memory, so a loaded invoice has its
 * total but no lines until they are computed again. Because a span starts where the previous
 * invoice ended, MayCreate and MayDelete refuse changes that would make a later, already computed
 * invoice overlap.
 */
#include "billing/Invoice.h"

#include "billing/BillingProfile.h"
#include "billing/Customer.h"
#include "database/Globals.h"
#include "database/InvoiceRS.h"
#include "database/Messages.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "reports/HtmlText.h"
#include "reports/VTWebPage.h"

#include <algorithm>

namespace {

using platform::Currency;
using platform::DateTime;

DateTime LastDayOfMonth(int year, int month) {
    return DateTime(year, month, platform::DaysInMonth(year, month), 0, 0, 0);
}

// The first due date of a charge's period within a span starting on `from`; an invalid date for
// a charge without periods.
DateTime FirstDueDate(int period, const DateTime& from) {
    switch (period) {
    case kChargeDaily:
        return from;
    case kChargeWeekly: {
        // Moves forward to the first day numbered 7, at most six steps; a span that starts on such
        // a day is due at once.
        DateTime d = from;
        while (d.GetDayOfWeek() != 7)
            d = d.AddDays(1);
        return d;
    }
    case kChargeMonthly:
        return LastDayOfMonth(from.GetYear(), from.GetMonth());
    case kChargeQuarterly:
        // Integer division finds the quarter's last month: for May, (5 - 1) / 3 * 3 + 3 is 6, so
        // the date is 30 June.
        return LastDayOfMonth(from.GetYear(), (from.GetMonth() - 1) / 3 * 3 + 3);
    case kChargeYearly:
        return DateTime(from.GetYear(), 12, 31, 0, 0, 0);
    default:
        // One-time charges and the class codes of cost items end here, which makes
        // AddPeriodicCharges bill nothing for them.
        return DateTime::Invalid();
    }
}

// Steps from one due date to the next. It expects a date that FirstDueDate returned or that an
// earlier step produced, because the month and quarter jumps start from a period's last day.
DateTime NextDueDate(int period, const DateTime& d) {
    switch (period) {
    case kChargeDaily:
        return d.AddDays(1);
    case kChargeWeekly:
        return d.AddDays(7);
    case kChargeMonthly: {
        // Seven days after a month's last day is always inside the next month: 31 January leads to
        // 7 February and so to the end of February. Adding a whole month's days could skip a short
        // month.
        const DateTime later = d.AddDays(7);
        return LastDayOfMonth(later.GetYear(), later.GetMonth());
    }
    case kChargeQuarterly: {
        // Eighty days after a quarter's end falls in the last month of the next quarter: 31 March
        // leads to 19 June, which becomes 30 June.
        const DateTime later = d.AddDays(80);
        return LastDayOfMonth(later.GetYear(), later.GetMonth());
    }
    default:
        // Only yearly charges get this far, since other codes have no first due date.
        return DateTime(d.GetYear() + 1, 12, 31, 0, 0, 0);
    }
}

// Reads a date property through its display text as of today. Use the date only when the result is
// true; "zzz", unreadable text and invalid dates all count as no date.
bool ReadDate(CAnimal& animal, const char* property, DateTime& date) {
    const std::string text = animal.GetPropertyValue(property, GetToday());
    return text != "zzz" && ParseDisplayDate(text, date) && date.IsValid();
}

} // namespace

bool CInvoice::Create(const DateTime& date, int customerID) {
    try {
        CInvoiceRS rs(m_document->GetDatabase());
        rs.m_strSort = "InvoiceID DESC";
        rs.Open();
        // The first invoice gets 0, and later ones get one more than the highest identifier, so 41
        // leads to 42.
        const int id = rs.IsEOF() ? 0 : rs.m_InvoiceID + 1;
        rs.AddNew();
        rs.m_InvoiceID = id;
        rs.m_InvoiceDate = date.DateOnly();
        rs.m_CustomerID = customerID;
        // A null total marks an invoice that has not been worked out. LaterWorkedOut skips such
        // rows, so they do not block creating or deleting earlier invoices.
        rs.m_Total = Currency::Null();
        rs.Update();
        rs.Close();
        // The members change only after the row is stored, so a failed Create leaves the object as
        // it was.
        m_customerID = customerID;
        m_invoiceID = id;
        m_invoiceDate = date.DateOnly();
        m_total = Currency();
        m_hasTotal = false;
        m_charges.clear();
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Can't create invoice", e);
        return false;
    }
}

bool CInvoice::ReadRow(const std::string& filter, const char* failure) {
    try {
        CInvoiceRS rs(m_document->GetDatabase());
        rs.m_strFilter = filter;
        // If several rows match, as with two invoices for one customer and day, the one with the
        // lowest identifier is taken.
        rs.m_strSort = "InvoiceID";
        rs.Open();
        if (rs.IsEOF())
            return false;
        m_invoiceID = rs.m_InvoiceID;
        // An invoice bills whole days: a time of day stored with its date (older files, other
        // programs) plays no part.
        m_invoiceDate = rs.m_InvoiceDate.DateOnly();
        m_customerID = rs.m_CustomerID;
        // The flag keeps a null total apart from a computed total of zero; m_total alone reads 0
        // in both cases.
        m_hasTotal = !rs.m_Total.IsNull();
        m_total = m_hasTotal ? rs.m_Total : Currency();
        return true;
    } catch (CVTDBException& e) {
        ReportDBException(failure, e);
        return false;
    }
}

bool CInvoice::Load(int invoiceID) {
    return ReadRow("InvoiceID = " + std::to_string(invoiceID), "Can't load invoice");
}

bool CInvoice::LoadForCustomer(const DateTime& date, int customerID) {
    // The range runs from the start of the day up to, but not including, the next day, so a row
    // stored with a time of day is found too.
    return ReadRow("CustomerID = " + std::to_string(customerID) + " AND InvoiceDate >= '" +
                       date.DateOnly().ToDBString() + "' AND InvoiceDate < '" +
                       date.DateOnly().AddDays(1).ToDBString() + "'",
                   "Can't load invoice");
}

namespace {

std::string CustomerName(CHerdDocument* document, int customerID) {
    const CCustomer* customer = document->GetObjectList().FindByID<CCustomer>(customerID);
    // A customer who is not in the object list is shown by number, so the message can still say
    // whose invoice it means.
    return customer ? customer->CustomerName : std::to_string(customerID);
}

// The latest invoice of the customer dated after `date` whose total has been worked out, leaving
// out the given ones; false when there is none. Throws CVTDBException.
bool LaterWorkedOut(CHerdDocument* document, int customerID, const DateTime& date,
                    const std::vector<int>& leaveOut, DateTime& later) {
    CInvoiceRS rs(document->GetDatabase());
    // Starting at the next day keeps invoices of the same day out of the result.
    rs.m_strFilter = "CustomerID = " + std::to_string(customerID) +
                     " AND Total IS NOT NULL AND InvoiceDate >= '" + date.DateOnly().AddDays(1).ToDBString() +
                     "'";
    rs.m_strSort = "InvoiceDate DESC";
    for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
        // Rows come latest first, so the first one not left out is the answer.
        if (std::find(leaveOut.begin(), leaveOut.end(), rs.m_InvoiceID) != leaveOut.end())
            continue;
        later = rs.m_InvoiceDate;
        return true;
    }
    return false;
}

} // namespace

bool CInvoice::MayCreate(CHerdDocument* document, const DateTime& date, int customerID, std::string& reason) {
    try {
        // Made again for the same day, an invoice keeps its span.
        CInvoice same(document);
        // An existing invoice for that day settles the question before later invoices are looked
        // at.
        if (same.LoadForCustomer(date, customerID))
            return true;
        DateTime later;
        if (!LaterWorkedOut(document, customerID, date, {}, later))
            return true;
        // The reason is filled in only for this refusal. After a database error the result is also
        // false, but the error has been reported and the reason is unchanged.
        reason =
            FormatTranslated("The invoice of %s dated %s already bills the days before it.  A new invoice "
                             "for this customer must be dated after it.",
                             CustomerName(document, customerID).c_str(), FormatDisplayDate(later).c_str());
    } catch (CVTDBException& e) {
        ReportDBException("Can't load invoice", e);
    }
    return false;
}

bool CInvoice::MayDelete(CHerdDocument* document, const std::vector<int>& invoiceIDs, std::string& reason) {
    try {
        for (int id : invoiceIDs) {
            CInvoice invoice(document);
            // An identifier that cannot be loaded does not block the others.
            if (!invoice.Load(id))
                continue;
            DateTime later;
            // The whole list is left out of the search, so invoices deleted together do not block
            // each other. With computed invoices on the 1st, 10th and 20th, deleting the first two
            // is refused because of the 20th, while deleting all three is allowed.
            if (!LaterWorkedOut(document, invoice.m_customerID, invoice.m_invoiceDate, invoiceIDs, later))
                continue;
            reason = FormatTranslated(
                "The invoice of %s dated %s cannot be deleted: the invoice dated %s, which has been worked "
                "out, "
                "would then bill its days again.  Delete that invoice with it, or first.",
                CustomerName(document, invoice.m_customerID).c_str(),
                FormatDisplayDate(invoice.m_invoiceDate).c_str(), FormatDisplayDate(later).c_str());
            return false;
        }
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Can't load invoice", e);
        return false;
    }
}

bool CInvoice::SaveTotal() {
    try {
        // The row is this invoice's own: another invoice of the same customer and day is left alone,
        // and the row keeps its date and customer as stored.
        CInvoiceRS rs(m_document->GetDatabase());
        rs.m_strFilter = "InvoiceID = " + std::to_string(m_invoiceID);
        rs.Open();
        if (rs.IsEOF())
            return false;
        rs.Edit();
        // Without a computed total the row gets null, not zero, so it keeps counting as not worked
        // out.
        rs.m_Total = m_hasTotal ? m_total : Currency::Null();
        rs.Update();
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Can't save invoice", e);
        return false;
    }
}

// Puts the line before the first one with a later date, whichever animal that belongs to. Lines of
// equal date keep their order of arrival: a line for the 12th goes between the 5th and the 31st,
// and after another for the 12th.
void CInvoice::InsertByDate(std::unique_ptr<CCharge> line) {
    auto at = std::find_if(m_charges.begin(), m_charges.end(),
                           [&](const std::unique_ptr<CCharge>& c) { return c->Date > line->Date; });
    m_charges.insert(at, std::move(line));
}

// Bills one charge for one animal as a single line that gathers all due dates from `from` to `to`,
// both included. A daily charge up to age 690 for an animal aged 688 on the first day of a longer
// span gives ages 688, 689 and 690, so a quantity of 3.
void CInvoice::AddPeriodicCharges(const std::string& animal, const DateTime& from, const DateTime& to,
                                  const DateTime& birth, const CPeriodicCharge& charge) {
    DateTime d = FirstDueDate(charge.Period, from);
    if (!d.IsValid())
        return;
    std::unique_ptr<CCharge> line;
    while (d <= to) {
        // The age is taken anew on each due date, so a charge can begin or end in the middle of a
        // span.
        const int age = DateTime::WholeDaysBetween(birth, d);
        if (age >= charge.FromAge) {
            // Later due dates only make the animal older, so nothing after this one can qualify.
            if (age > charge.ToAge)
                break;
            // The line is created at the first due date that counts, so a charge that never falls
            // due leaves no empty line.
            if (!line) {
                line = std::make_unique<CCharge>();
                line->Date = to;
                line->Animal = animal;
                line->Description = charge.Description;
                line->UnitPrice = charge.Amount;
            }
            line->Quantity += 1;
            line->Amount += charge.Amount;
            // The running sum grows with each line amount; ComputeCharges resets it before the
            // first animal and takes it as the invoice total.
            m_linesTotal += charge.Amount;
        }
        d = NextDueDate(charge.Period, d);
    }
    if (line)
        m_charges.push_back(std::move(line));
}

bool CInvoice::ComputeCharges() {
    m_charges.clear();
    // Start of the span for a customer without an earlier invoice.
    DateTime spanStart(1990, 1, 1, 0, 0, 0);
    try {
        CInvoiceRS rs(m_document->GetDatabase());
        // Only invoices before this one's day are considered, so computing the same invoice again
        // finds the same start and does not shorten its own span.
        rs.m_strFilter = "InvoiceDate < '" + m_invoiceDate.DateOnly().ToDBString() +
                         "' AND CustomerID = " + std::to_string(m_customerID);
        rs.m_strSort = "InvoiceDate DESC";
        rs.Open();
        // The day after the previous invoice, because that invoice billed its own date: one dated
        // 31 March makes this span start on 1 April.
        if (!rs.IsEOF())
            spanStart = rs.m_InvoiceDate.DateOnly().AddDays(1);
    } catch (CVTDBException& e) {
        ReportDBException("Can't get date of last invoice", e);
        return false;
    }

    m_linesTotal = Currency();
    // Customer, profile and dates are read as of today and not as of the invoice date, so
    // computing an old invoice again uses the present assignments.
    const DateTime today = GetToday();
    CVantoraObjectList& objects = m_document->GetObjectList();
    const bool metric = m_document->GetHerdSettings().UseMetricMeasurements;
    const std::string customer = std::to_string(m_customerID);
    int cursor = 0;
    for (CAnimal* animal = objects.FindFirstByProperty<CAnimal>(cursor, "Customer ID", customer, today);
         animal; animal = objects.FindNextByProperty<CAnimal>(cursor, "Customer ID", customer, today)) {
        DateTime birth;
        // Charges depend on age, so an animal without a readable birthday is left out entirely.
        if (!ReadDate(*animal, "Birthday", birth))
            continue;
        const std::string text =
            animal->GetPropertyValue("Barn Name", today) + " (" + FormatDisplayDate(birth) + ")";

        // Each animal is billed for its own part of the span, which ends at the invoice date or on
        // the day it left, if earlier. In a span from the 1st to the 30th, an animal that entered
        // on the 10th and left on the 20th is billed from the 10th to the 20th.
        DateTime end = m_invoiceDate;
        DateTime left;
        if (ReadDate(*animal, "Date Left Herd", left) && left < end)
            end = left;
        // The animal left before the span began, so its days belong to earlier invoices.
        if (end < spanStart)
            continue;
        DateTime start = spanStart;
        DateTime entered;
        const bool hasEntry = ReadDate(*animal, "Date Entered Herd", entered);
        if (hasEntry && entered > start)
            start = entered;

        const std::string profileID = animal->GetPropertyValue("Billing Profile ID", today);
        auto parsed = platform::ParseInt(profileID);
        CBillingProfile* profile = profileID == "xxx" || !parsed
                                       ? nullptr
                                       : objects.FindByID<CBillingProfile>(static_cast<int>(*parsed));
        // Without a profile there are no rates, so not even event costs are billed.
        if (!profile)
            continue;

        for (const auto& charge : profile->Charges) {
            if (charge->Period != kChargeOneTime) {
                AddPeriodicCharges(text, start, end, birth, *charge);
                continue;
            }
            // A one-time charge is due when the animal enters the herd, so it needs an entry date
            // inside this span. An animal that entered before the span or has no entry date gets
            // no such line.
            if (hasEntry && entered >= spanStart && entered <= m_invoiceDate) {
                auto line = std::make_unique<CCharge>();
                line->Date = entered;
                line->Animal = text;
                line->Description = charge->Description;
                line->UnitPrice = line->Amount = charge->Amount;
                line->Quantity = 1.0;
                if (!charge->Amount.IsNull())
                    m_linesTotal += charge->Amount;
                m_charges.push_back(std::move(line));
            }
        }

        if (profile->ChargeForEventCosts && animal->LoadEvents()) {
            // A negative index means that no event was found, and the loop then starts at the end
            // and does nothing.
            const int first = animal->FindFirstEventAfter(start, false);
            const auto& events = animal->GetEvents();
            for (size_t i = first < 0 ? events.size() : static_cast<size_t>(first); i < events.size(); ++i) {
                const CVTEvent& e = *events[i];
                // Stopping here relies on the events being in date order.
                if (e.EventDate > end)
                    break;
                // Only what happened is billed: a reminder is a plan, not a cost.
                if (e.IsFutureEvent || e.EventCost.IsNull() || e.EventCost == Currency())
                    continue;
                auto line = std::make_unique<CCharge>();
                line->Date = e.EventDate;
                line->Animal = text;
                const CEventType* type = objects.FindByID<CEventType>(e.EventTypeID);
                // An event whose type is not in the object list is still billed, under a
                // placeholder name.
                line->Description = type ? type->EventName : "???";
                line->UnitPrice = line->Amount = e.EventCost;
                line->Quantity = 1.0;
                m_linesTotal += e.EventCost;
                InsertByDate(std::move(line));
            }
        }

        // A gain needs a weight before and after, so fewer than two measurements, or a zero or
        // null rate, skip this step.
        if (!(profile->WeightGainCharge == Currency()) && !profile->WeightGainCharge.IsNull() &&
            animal->LoadMeasurements() && animal->GetMeasurements().size() >= 2) {
            const CMeasurementList& m = animal->GetMeasurements();
            // The starting weight is the last one taken before the start, or the very first
            // measurement if none is earlier. With 400 before the start and 450 and 480 within the
            // span, the gain is 480 - 400 = 80.
            double startWeight = m[0]->Weight;
            size_t i = 1;
            for (; i < m.size() && m[i]->Date < start; ++i)
                startWeight = m[i]->Weight;
            // If nothing was measured between start and end this stays 0, the gain is not
            // positive, and no line is made.
            double endWeight = 0.0;
            for (; i < m.size() && m[i]->Date <= end; ++i)
                endWeight = m[i]->Weight;
            double gain = endWeight - startWeight;
            // Converting before the line is built makes the rate count per kilogram in a metric
            // herd and per pound otherwise.
            if (metric)
                gain = PoundsToKilograms(gain);
            if (gain > 0) {
                auto line = std::make_unique<CCharge>();
                line->Date = end;
                line->Animal = text;
                line->Description =
                    FormatTranslated(metric ? "Weight Gain (%.1f kgs)" : "Weight Gain (%.1f lbs)", gain);
                line->UnitPrice = profile->WeightGainCharge;
                line->Quantity = gain;
                // The amount uses the gain rounded to whole units, while Quantity keeps the
                // fraction: a gain of 80.6 at 0.50 bills 81 units, or 40.50, and the page shows
                // 80.60 as the quantity.
                line->Amount =
                    Currency::FromRaw(profile->WeightGainCharge.Raw() * static_cast<int64_t>(gain + 0.5));
                m_linesTotal += line->Amount;
                m_charges.push_back(std::move(line));
            }
        }
    }

    // The total is always the sum of the lines shown: what the page lists is what the invoice bills.
    m_total = m_linesTotal;
    // Must be set before SaveTotal, which would otherwise store null.
    m_hasTotal = true;
    return SaveTotal();
}

bool CInvoice::WriteHTML(const std::string& path, const std::string& headerHTML, bool compute) {
    // Computing and finding the customer come before the file is opened, so a failure in either
    // leaves no half-written page. Without `compute`, the page shows the lines and total the
    // object already holds.
    if (compute && !ComputeCharges())
        return false;
    auto* customer = m_document->GetObjectList().FindByID<CCustomer>(m_customerID);
    if (!customer)
        return false;
    CVTWebPage page;
    std::string error;
    if (!page.Open(path, &error)) {
        TranslatedMessageBox(
            FormatTranslated("Unable to create HTML file %s: %s", path.c_str(), error.c_str()));
        return false;
    }
    const std::string symbol = m_document->GetCurrencySymbol();
    auto money = [&](const Currency& value, bool withSymbol) {
        return FormatCurrency(value, symbol.c_str(), withSymbol);
    };
    try {
        page.BeginDocument(Translate("Invoice"), 0xFFFFFF, 0x000000);
        if (!headerHTML.empty()) {
            // The header is written as it stands, so it must already be HTML; the other texts are
            // escaped here.
            page.WriteString(headerHTML);
        } else {
            page.BeginHeading(1, 2);
            page.BeginFont({}, 6);
            page.WriteString(EscapeHTML(Translate("Invoice")));
            page.EndFont();
            page.EndHeading();
        }
        page.BeginTable(0, 0, 0, 100);
        page.BeginRow();
        page.BeginCell(0, 0, -1, 1, 1);
        page.BeginDefinitionList();
        // Writes its text without escaping it, so callers pass escaped text.
        auto term = [&](const std::string& text) {
            page.BeginDefinitionTerm();
            page.WriteString(text);
            page.EndDefinitionTerm();
        };
        term(EscapeHTML(Translate("TO:")));
        for (const std::string* field : {&customer->CustomerName, &customer->Address1, &customer->Address2})
            if (!field->empty())
                term(EscapeHTML(*field));
        // State and zip are printed only along with a city.
        if (!customer->City.empty())
            term(EscapeHTML(customer->City + ", " + customer->State + " " + customer->Zip));
        page.EndDefinitionList();
        page.EndCell();
        page.BeginCell(0, 0, -1, 1, 1);
        page.BeginDefinitionList();
        if (!customer->AcctNumber.empty())
            term(EscapeHTML(Translate("Acct Number:") + " " + customer->AcctNumber));
        term(EscapeHTML(FormatTranslated("Date: %s", FormatDisplayDate(m_invoiceDate).c_str())));
        page.EndDefinitionList();
        page.EndCell();
        page.EndRow();
        page.EndTable();
        page.WriteString("<br>");

        struct Column {
            const char* heading;
            int align;
            int width;
        };
        // The heading row and the charge lines share these settings. The cells built for each line
        // must keep the same order and number, six.
        const Column columns[] = {{"Date", 0, 10}, {"Barn Name/Nbr (DOB)", 0, 10},
                                  {"Item", 0, 30}, {"Price/Unit", 1, -1},
                                  {"Qty", 1, -1},  {"Item Total", 1, -1}};
        page.BeginTable(1, 3, 0, 100);
        page.BeginRow();
        for (const Column& c : columns) {
            page.BeginCell(c.align, 0, c.width, 1, 1);
            page.BeginBold();
            page.WriteString(EscapeHTML(Translate(c.heading)));
            page.EndBold();
            page.EndCell();
        }
        page.EndRow();
        bool first = true;
        for (const auto& line : m_charges) {
            // The currency symbol appears only in the first line and in the total, through the
            // `first` flag.
            const std::string cells[] = {EscapeHTML(FormatDisplayDate(line->Date)),
                                         "<div nowrap=true>" + EscapeHTML(line->Animal) + "</div>",
                                         EscapeHTML(line->Description),
                                         EscapeHTML(money(line->UnitPrice, first)),
                                         FormatDecimal(line->Quantity, 2),
                                         EscapeHTML(money(line->Amount, first))};
            page.BeginRow();
            for (size_t i = 0; i < 6; ++i) {
                page.BeginCell(columns[i].align, 0, columns[i].width, 1, 1);
                page.WriteCellText(cells[i]);
                page.EndCell();
            }
            page.EndRow();
            first = false;
        }
        // Fills the six columns as two blanks, the label, two blanks and the amount, so the label
        // stands under "Item" and the amount under "Item Total".
        auto totalRow = [&](const std::string& label, const Currency& amount) {
            page.BeginRow();
            for (int i = 0; i < 2; ++i) {
                page.BeginCell(0, 0, -1, 1, 1);
                page.WriteNonBreakingSpace();
                page.EndCell();
            }
            page.BeginCell(0, 0, -1, 1, 1);
            page.BeginBold();
            page.WriteString(EscapeHTML(label));
            page.EndBold();
            page.EndCell();
            for (int i = 0; i < 2; ++i) {
                page.BeginCell(1, 0, -1, 1, 1);
                page.WriteNonBreakingSpace();
                page.EndCell();
            }
            page.BeginCell(1, 0, -1, 1, 1);
            page.BeginBold();
            page.WriteString(EscapeHTML(money(amount, true)));
            page.EndBold();
            page.EndCell();
            page.EndRow();
        };
        totalRow(Translate("Total"), m_total);
        page.EndTable();
        page.EndDocument();
        page.Close();
    } catch (const platform::FileException&) {
        // A write error ends in false without a message, unlike a failure to open the file, so the
        // caller has to tell the user.
        return false;
    }
    return true;
}
