// The animal's records: its events, measurements, test days and parlour sessions.
#include "database/AnimalDetailsQueryRS.h"
#include "database/EventArgRS.h"
#include "database/EventRS.h"
#include "database/Globals.h"
#include "database/GrowthRS.h"
#include "database/LactationQueryRS.h"
#include "database/Messages.h"
#include "database/ParlorQueryRS.h"
#include "model/Animal.h"
#include "model/DerivedAnimalProperty.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdReadPass.h"
#include "model/Semen.h"

namespace {
// The two overloads exist because doubles and whole numbers have different null markers; the
// argument's type picks the right one. Once converted, an unrecorded quantity and a recorded 0
// look the same in the record.
double OrZero(double v) {
    return v == kNullDouble ? 0.0 : v;
}
int OrZero(int v) {
    return v == kNullLong ? 0 : v;
}
// -1 marks a value that was not taken, so a stored 0 stays distinct from a missing one.
double Measured(double v) {
    return v == kNullDouble ? -1.0 : v;
}

// One test day (or parlour session) as read; null quantities read as 0.
template <class Row> std::unique_ptr<CLactationData> TestRecord(const Row& rs, int dim, int lactation) {
    // Works on any row type with these fields. Lactation and days in milk come from the caller,
    // who computes them for the test date, as they are not taken from the row.
    auto d = std::make_unique<CLactationData>();
    d->TestID = rs.m_TestID;
    d->TestDate = rs.m_TestDate;
    d->Milk = OrZero(rs.m_MilkQuantity);
    d->Fat = OrZero(rs.m_FatQuantity);
    d->Protein = OrZero(rs.m_ProteinQuantity);
    d->SCC = OrZero(rs.m_SCC);
    d->DIM = dim;
    d->Lactation = lactation;
    d->Measured = 1;
    return d;
}
} // namespace

// Fills m_events in date order and reuses the list while m_eventsLoaded is set. withArguments
// counts only for the read that fills the list here: a list already loaded comes back as it is. A
// database failure gives false, an empty list and an unset flag; an animal without events gives
// true.
bool CAnimal::LoadEvents(bool withArguments) {
    if (m_eventsLoaded)
        return true;
    // The herd pass may fill this list and set the flag, hence the second test before the animal's
    // own query runs.
    CHerdReadPass::Provide(m_document, CHerdReadPass::kEvents, m_id);
    if (m_eventsLoaded)
        return true;
    m_events.clear();
    try {
        // The animal's arguments in one read rather than one per event, by event and type as each
        // event's own read would give them.
        std::unordered_map<int, std::vector<std::pair<int, std::string>>> arguments;
        if (withArguments) {
            CVTRecordSet args(m_document->GetDatabase());
            args.Open("SELECT a.EventID, a.EventTypeArgID, a.ArgValue FROM [EventArg] a JOIN [Event] e ON "
                      "e.EventID = a.EventID WHERE e.AnimalID = ? ORDER BY a.EventID, a.EventTypeArgID",
                      {m_id});
            // The sort keeps each event's arguments in type order: rows (7, 1), (7, 3) and (9, 1)
            // give event 7 two arguments and event 9 one.
            for (; !args.IsEOF(); args.MoveNext())
                arguments[args.GetLongAt(0)].emplace_back(args.GetLongAt(1), args.GetTextAt(2));
            args.Close();
        }
        CEventRS rs(m_document->GetDatabase());
        rs.m_strFilter = "AnimalID = ?";
        rs.m_filterValues = {m_id};
        rs.m_strSort = "EventDate, EventTypeID, EventID"; // one order for rows of one day
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            // Events without a usable date are left out, so the date searches over m_events can
            // compare dates without checking them first.
            if (!rs.m_EventDate.IsValid() || rs.m_EventDate.Days() <= 0)
                continue;
            auto event = std::make_unique<CVTEvent>(m_document, m_id, rs.m_EventID);
            event->EventDate = rs.m_EventDate;
            event->EventNotes = rs.m_EventNotes;
            event->EventTypeID = OrMinusOne(rs.m_EventTypeID);
            event->IsFutureEvent = rs.m_IsFutureEvent != 0; // a null flag counts as set
            event->OperatorID = OrMinusOne(rs.m_OperatorID);
            event->EventCost = rs.m_EventCost.IsNull() ? platform::Currency() : rs.m_EventCost;
            event->ProtocolID = OrMinusOne(rs.m_ProtocolID);
            if (withArguments) {
                CEventArgList& list = event->GetArgList(); // loaded, none yet
                if (auto found = arguments.find(rs.m_EventID); found != arguments.end())
                    for (auto& [typeArgID, value] : found->second) {
                        auto arg = std::make_unique<CEventArg>();
                        arg->EventTypeArgID = typeArgID;
                        arg->ArgValue = std::move(value);
                        list.push_back(std::move(arg));
                    }
            }
            m_events.push_back(std::move(event));
        }
    } catch (CVTDBException& e) {
        // Half a list is no list: the next load starts again.
        m_events.clear();
        ReportDBException("Error loading events", e);
        return false;
    }
    // Set last, so the list counts as loaded only once every row has been read.
    m_eventsLoaded = true;
    return true;
}

// Drops the list together with the values worked out from it; clearing the list alone would leave
// those stale. Indices from the Find methods and pointers to events are invalid after this call.
void CAnimal::ResetEvents() {
    m_eventsLoaded = false;
    m_events.clear();
    InvalidateDateDependentValues();
    DropEventAges();
}

// Walks back from the newest event, which needs m_events in ascending date order. With events on
// days 3, 8 and 12, a date of day 10 gives index 1. A date before day 3, an empty list or a failed
// load gives -1.
int CAnimal::FindLastEventOnOrBefore(const platform::DateTime& date) {
    if (!LoadEvents())
        return -1;
    for (int i = static_cast<int>(m_events.size()) - 1; i >= 0; --i)
        if (m_events[static_cast<size_t>(i)]->EventDate <= date)
            return i;
    return -1;
}

// strict leaves out events at exactly the given moment: with events on days 3, 8 and 12, day 8
// gives index 2 when strict and index 1 otherwise. Returns -1 when nothing follows or the load
// fails.
int CAnimal::FindFirstEventAfter(const platform::DateTime& date, bool strict) {
    if (!LoadEvents())
        return -1;
    for (size_t i = 0; i < m_events.size(); ++i) {
        const platform::DateTime& d = m_events[i]->EventDate;
        if (strict ? d > date : d >= date)
            return static_cast<int>(i);
    }
    return -1;
}

// Type and date are tested together on the way back, so the first hit is the latest event of that
// type, and events of other types are passed over.
int CAnimal::FindLastEventOfTypeOnOrBefore(const platform::DateTime& date, int eventTypeID) {
    if (!LoadEvents())
        return -1;
    for (int i = static_cast<int>(m_events.size()) - 1; i >= 0; --i) {
        const CVTEvent& e = *m_events[static_cast<size_t>(i)];
        if (e.EventTypeID == eventTypeID && e.EventDate <= date)
            return i;
    }
    return -1;
}

// Walks back from asOf until it meets the property's own event type or that type's cutoff type;
// the one met first decides. With an own event on day 5 and a cutoff on day 9, day 10 gives true
// and day 7 gives false. An unknown type, a type without a cutoff, or neither event found gives
// false.
bool CAnimal::IsCutOffAfterLastEvent(const CDerivedAnimalProperty* derived, const platform::DateTime& asOf) {
    auto* type = m_document->GetObjectList().FindByID<CEventType>(derived->EventTypeID);
    if (!type || type->CutoffEventTypeID == -1)
        return false;
    for (int i = FindLastEventOnOrBefore(asOf); i >= 0; --i) {
        const CVTEvent& e = *m_events[static_cast<size_t>(i)];
        // An event flagged as future decides nothing, even when it is dated on or before asOf.
        if (e.IsFutureEvent)
            continue;
        if (e.EventTypeID == type->CutoffEventTypeID)
            return true;
        if (e.EventTypeID == derived->EventTypeID)
            return false;
    }
    return false;
}

// Puts the birth measurement first and the growth rows after it by date. It needs both a readable
// birthday, from which ages are counted, and a details row. If either is missing it returns false
// with the flag unset, so a later call tries again.
bool CAnimal::LoadMeasurements() {
    if (m_measurementsLoaded)
        return true;
    CHerdReadPass::Provide(m_document, CHerdReadPass::kMeasurements);
    if (m_measurementsLoaded)
        return true;
    m_measurements.clear();
    platform::DateTime birthday;
    const std::string text = GetPropertyValue("Birthday", GetToday());
    if (text == kNoDate || !ParseDisplayDate(text, birthday))
        return false;
    try {
        const std::optional<CAnimalDetailsRow> details = ReadAnimalDetails(m_document, m_id);
        if (!details)
            return false;
        const double weight = details->BirthWeight;
        const double height = details->BirthHeight;
        // One positive value is enough for a birth entry, and the other is kept as read. With
        // neither, the list starts at the first growth row.
        if (weight > 0 || height > 0) {
            auto birth = std::make_unique<CMeasurement>();
            birth->Weight = weight;
            birth->Height = height;
            birth->BCS = -1.0;
            birth->Date = birthday;
            birth->AgeInDays = 0;
            birth->AtBirth = true;
            m_measurements.push_back(std::move(birth));
        }
    } catch (CVTDBException& e) {
        m_measurements.clear();
        ReportDBException("Can't get birth height or weight", e);
        return false;
    }
    try {
        CGrowthRS rs(m_document->GetDatabase());
        rs.m_strFilter = "AnimalID = ?";
        rs.m_filterValues = {m_id};
        // rowid settles the order of rows with the same date, so an index means the same entry
        // after a reload of unchanged data.
        rs.m_strSort = "Date, rowid";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            auto m = std::make_unique<CMeasurement>();
            m->Weight = Measured(rs.m_Weight);
            m->Height = Measured(rs.m_Height);
            m->BCS = Measured(rs.m_BCS);
            m->Date = rs.m_Date;
            m->AgeInDays = WholeDays(birthday, rs.m_Date);
            m_measurements.push_back(std::move(m));
        }
    } catch (CVTDBException& e) {
        m_measurements.clear();
        ReportDBException("Unable to read growth data", e);
        return false;
    }
    m_measurementsLoaded = true;
    return true;
}

namespace {
// The first and last moment of a date's calendar day in the stored form.
std::pair<std::string, std::string> DayBounds(const platform::DateTime& d) {
    // A date of 5 March 14:30 gives 5 March 00:00:00 and 5 March 23:59:59. Both ends belong to the
    // day, so compare with >= and <=.
    const platform::DateTime start = d.DateOnly();
    const platform::DateTime end(start.GetYear(), start.GetMonth(), start.GetDay(), 23, 59, 59);
    return {start.ToDBString(), end.ToDBString()};
}
} // namespace

bool CAnimal::DeleteMeasurement(int index) {
    // The index refers to the list as it is now loaded; nothing is loaded here, so on an empty
    // list every index is refused.
    if (index < 0 || index >= static_cast<int>(m_measurements.size()))
        return false;
    const CMeasurement& measurement = *m_measurements[static_cast<size_t>(index)];
    const auto [from, to] = DayBounds(measurement.Date);
    try {
        if (measurement.AtBirth) {
            // The birth measurement lives in the Animal row: clearing it never touches a weighing
            // of the birthday.
            m_document->GetDatabase()->ExecuteSQL(
                "UPDATE Animal SET BirthWeight = NULL, BirthHeight = NULL WHERE AnimalID = " +
                std::to_string(m_id));
        } else {
            CGrowthRS rs(m_document->GetDatabase());
            rs.m_strFilter =
                "AnimalID = " + std::to_string(m_id) + " AND Date >= '" + from + "' AND Date <= '" + to + "'";
            rs.Open();
            if (!rs.IsEOF())
                rs.Delete();
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to add growth data", e);
        return false;
    }
    // Reached only when the database calls did not throw, so a failed delete leaves the list as it
    // was. The reference `measurement` dies with this element, and the indices of later entries
    // drop by one.
    m_measurements.erase(m_measurements.begin() + index);
    InvalidateDateDependentValues();
    return true;
}

// The cached rows keep nulls as read; they become 0 only here, on the way out. DIM and Lactation
// mean something only once ResolveTestDays has set them.
CLactationData CAnimal::TestDayRow::ToRecord() const {
    CLactationData d;
    d.TestID = TestID;
    d.TestDate = TestDate;
    d.Milk = OrZero(Milk);
    d.Fat = OrZero(Fat);
    d.Protein = OrZero(Protein);
    d.SCC = OrZero(SCC);
    d.DIM = DIM;
    d.Lactation = Lactation;
    d.Measured = 1;
    return d;
}

bool CAnimal::ResolveTestDays() {
    // Must come before the load, which sets m_testDaysLoaded. Afterwards fresh rows could not be
    // told from resolved ones, and a flag left true from earlier rows would leave the new ones
    // without lactation and days in milk.
    if (!m_testDaysLoaded)
        m_testDaysResolved = false;
    if (!LoadTestDays())
        return false;
    if (m_testDaysResolved)
        return true;
    // Neither reading moves the as-of date (they read no date-dependent value), so the rows stay.
    // The rows come in date order: one walk along the events serves them all.
    EventWalk walk(*this);
    for (TestDayRow& row : m_testDays) {
        const EventWalk::State state = walk.At(row.TestDate, true);
        row.Lactation = state.lactation;
        row.DIM = state.daysInMilk;
    }
    m_testDaysResolved = true;
    return true;
}

// Caches the rows without lactation or days in milk, which ResolveTestDays adds. The caller
// supplies the text reported if the read fails; a failure leaves no rows and the flag unset.
bool CAnimal::LoadTestDays(const char* failureText) {
    if (m_testDaysLoaded)
        return true;
    CHerdReadPass::Provide(m_document, CHerdReadPass::kTestDays, m_id);
    if (m_testDaysLoaded)
        return true;
    m_testDays.clear();
    try {
        CLactationQueryRS rs(m_document->GetDatabase());
        // Besides TestID -1 this leaves out rows with a null TestID, since in SQL a comparison
        // with null is not true.
        rs.m_strFilter = "AnimalID = ? AND TestID <> -1";
        rs.m_filterValues = {m_id};
        rs.m_strSort = "TestDate, TestID";
        // The braces fill TestDayRow by position, so their order must follow the struct's fields.
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
            m_testDays.push_back({rs.m_TestDate, rs.m_MilkQuantity, rs.m_FatQuantity, rs.m_ProteinQuantity,
                                  rs.m_TestID, rs.m_SCC});
    } catch (CVTDBException& e) {
        m_testDays.clear();
        ReportDBException(failureText, e);
        return false;
    }
    m_testDaysLoaded = true;
    return true;
}

namespace {

// Calls `take` with each of the resolved test days (in date order) that belongs to the lactation,
// up to the first of a later lactation.
template <class Rows, class Take> void ForEachTestOfLactation(const Rows& rows, int lactation, Take take) {
    // Relies on lactation numbers never falling as the dates rise. For lactations 1, 1, 2, 2, 3
    // and a wanted 2, it skips two rows, takes two and stops at the 3.
    for (const auto& row : rows) {
        if (row.Lactation < lactation)
            continue;
        if (row.Lactation > lactation)
            break;
        take(row);
    }
}

} // namespace

// Replaces the contents of out with new records that the caller owns. False means either that the
// test days could not be read or that the lactation has none.
bool CAnimal::LoadLactationTestData(int lactation, CLactationDataList& out) {
    out.clear();
    if (!ResolveTestDays())
        return false;
    ForEachTestOfLactation(m_testDays, lactation, [&out](const TestDayRow& row) {
        out.push_back(std::make_unique<CLactationData>(row.ToRecord()));
    });
    return !out.empty();
}

bool CAnimal::LoadLactationTests(int lactation, std::vector<LactationTest>& out) {
    out.clear();
    if (!ResolveTestDays())
        return false;
    // The count of all test days is an upper bound for one lactation, so the vector does not grow
    // while it is filled.
    out.reserve(m_testDays.size());
    ForEachTestOfLactation(m_testDays, lactation, [&out](const TestDayRow& row) {
        out.push_back({row.TestDate, OrZero(row.Milk), OrZero(row.Fat), OrZero(row.Protein), row.DIM});
    });
    return !out.empty();
}

// Selects by date alone, across lactations, with both ends included. For a range of days 10 to 20
// and tests on days 5, 10, 20 and 25, it skips 5, keeps 10 and 20, and stops at 25; the stop
// depends on the date order of m_testDays.
bool CAnimal::LoadLactationTestDataBetween(const platform::DateTime& from, const platform::DateTime& to,
                                           CLactationDataList& out) {
    out.clear();
    if (!ResolveTestDays())
        return false;
    for (const TestDayRow& row : m_testDays) {
        if (row.TestDate < from)
            continue;
        if (row.TestDate > to)
            break;
        out.push_back(std::make_unique<CLactationData>(row.ToRecord()));
    }
    return !out.empty();
}

// Queries the database on every call, unlike the test days, which are cached.
bool CAnimal::LoadLactationParlorData(int lactation, CLactationDataList& out) {
    out.clear();
    try {
        CParlorQueryRS rs(m_document->GetDatabase());
        rs.m_strFilter = "AnimalID = ? AND TestID <> -1";
        rs.m_filterValues = {m_id};
        rs.m_strSort = "TestDate, Milking, TestID";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            // Each session's lactation comes from its date. As the rows are sorted by date, the
            // first session of a later lactation can end the read.
            const int n = GetLactationNumber(rs.m_TestDate);
            const int dim = GetDaysInMilk(rs.m_TestDate, false);
            if (n < lactation)
                continue;
            if (n > lactation)
                break;
            auto d = TestRecord(rs, dim, lactation);
            d->Milking = rs.m_Milking;
            d->MUN = OrZero(rs.m_MUN);
            d->MilkingTime = OrZero(rs.m_MilkingTime);
            d->PeakTemperature = OrZero(rs.m_PeakTemperature);
            d->TemperatureFlag = OrZero(rs.m_TemperatureFlag);
            d->PeakFlowRate = OrZero(rs.m_PeakFlowRate);
            d->SCCIndication = rs.m_SCCIndication;
            d->Conductivity = OrZero(rs.m_Conductivity);
            out.push_back(std::move(d));
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get parlor data", e);
        return false;
    }
    return !out.empty();
}

// The outputs are cleared first, so an empty string means nothing was found. Finding no sire still
// returns true; false is kept for a database failure.
bool CAnimal::GetBreedingSireInfo(int eventID, std::string& sireBarnName, std::string& sireRegistration,
                                  std::string& naabCode) {
    sireBarnName.clear();
    sireRegistration.clear();
    naabCode.clear();
    // The barn name (argument 1) and registration (argument 3) recorded with the breeding: from the
    // event's own arguments when they are loaded, else from the herd file.
    bool haveBarnName = false;
    // Searches only the events already in memory and does not load the list. An event that is
    // missing there, or whose arguments are not loaded, sends the lookup to the database.
    CVTEvent* event = nullptr;
    for (const auto& e : m_events)
        if (e->EventID == eventID)
            event = e.get();
    if (event && event->AreArgsLoaded()) {
        for (const auto& arg : event->GetArgList()) {
            if (arg->EventTypeArgID == 3)
                sireRegistration = arg->ArgValue;
            else if (arg->EventTypeArgID == 1) {
                sireBarnName = arg->ArgValue;
                haveBarnName = true;
            }
        }
    } else {
        try {
            CEventArgRS rs(m_document->GetDatabase());
            rs.m_strFilter =
                "EventID = " + std::to_string(eventID) + " AND (EventTypeArgID = 1 OR EventTypeArgID = 3)";
            // The registration first: the barn name ends the reading.
            rs.m_strSort = "EventTypeArgID DESC";
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                if (rs.m_EventTypeArgID == 3) {
                    sireRegistration = rs.m_ArgValue;
                    continue;
                }
                sireBarnName = rs.m_ArgValue;
                haveBarnName = true;
                break;
            }
        } catch (CVTDBException& e) {
            ReportDBException("Cannot get breeding sire info", e);
            return false;
        }
    }
    // A sire of the herd's semen or animals gives its own registration and code.
    if (haveBarnName && !sireBarnName.empty()) {
        const platform::DateTime today = GetToday();
        CVantoraObjectList& objects = m_document->GetObjectList();
        // Semen is tried before animals, so a barn name found in both resolves to the semen. A
        // match replaces the recorded registration; with no match the recorded one stands. An
        // animal sire leaves naabCode empty.
        if (auto* semen = objects.FindByIndexedProperty<CSemen>("Barn Name", sireBarnName, today)) {
            naabCode = semen->GetPropertyValue("NAAB Code", today);
            sireRegistration = semen->GetPropertyValue("Registration Number", today);
        } else if (auto* sire = objects.FindByIndexedProperty<CAnimal>("Barn Name", sireBarnName, today)) {
            sireRegistration = sire->GetPropertyValue("Registration Number", today);
        }
    }
    return true;
}
