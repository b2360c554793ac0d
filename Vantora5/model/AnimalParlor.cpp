// Parlour session properties: the last and previous milking sessions of the current lactation.
#include "model/Animal.h"
#include "model/HerdReadPass.h"

#include "database/Messages.h"
#include "database/ParlorQueryRS.h"
#include "database/VTDBException.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "platform/core/Text.h"

#include <array>
#include <vector>

namespace {

// The nine members of one session, in the order of kLastSession and kPreviousSession.
enum SessionMember {
    // These values index the two name tables below, so a new or moved member needs the same change
    // in both tables, and SessionNames needs a matching size.
    kMilkWt,
    kNumber,
    kMilkingTime,
    kPeakTemperature,
    kTempFlag,
    kPeakFlow,
    kSCC,
    kConductivity,
    kDate
};
using SessionNames = std::array<const char*, 9>;

const SessionNames kLastSession = {
    "Last Session Milk Wt",          "Last Session Number",       "Last Session Milking Time",
    "Last Session Peak Temperature", "Last Session Temp Flag",    "Last Session Peak Flow",
    "Last Session SCC Indicator",    "Last Session Conductivity", "Last Session Date"};
const SessionNames kPreviousSession = {
    "Previous Session Milk Wt",          "Previous Session Number",       "Previous Session Milking Time",
    "Previous Session Peak Temperature", "Previous Session Temp Flag",    "Previous Session Peak Flow",
    "Previous Session SCC Indicator",    "Previous Session Conductivity", "Previous Session Date"};

// Looked up by table index: every request of a name of another family passes here.
bool IsSessionMember(std::string_view name) {
    static const std::vector<bool> members = [] {
        std::vector<bool> m;
        for (const SessionNames* names : {&kLastSession, &kPreviousSession})
            for (const char* member : *names) {
                const int index = CAnimal::FindPropertyIndex(member);
                // The vector grows only as far as the highest index met: index 40 with 12 entries
                // makes it 41 long, the new ones false. Both tables must hold names whose property
                // index is 0 or more.
                if (index >= static_cast<int>(m.size()))
                    m.resize(static_cast<size_t>(index) + 1);
                m[static_cast<size_t>(index)] = true;
            }
        return m;
    }();
    const int index = CAnimal::FindPropertyIndex(name);
    // A negative index and one past the highest session member have no entry; both mean the name
    // is no session member.
    return index >= 0 && index < static_cast<int>(members.size()) && members[static_cast<size_t>(index)];
}

} // namespace

// One request fills both sessions, since they come from the same read. The result is nothing for a
// name of another family and false when the read fails; otherwise the requested text comes back
// through ReadBack from what was just stored.
CAnimal::FamilyResult CAnimal::EvaluateParlorFamilies(std::string_view name, std::string& value,
                                                      const platform::DateTime& asOf) {
    if (!IsSessionMember(name))
        return std::nullopt;
    for (const SessionNames* names : {&kLastSession, &kPreviousSession}) {
        const SessionNames& n = *names;
        PreStore({n[kMilkWt], n[kNumber], n[kMilkingTime], n[kPeakTemperature], n[kPeakFlow],
                  n[kConductivity], n[kDate]});
        // The flag and the SCC indication have no value as the empty text, not "xxx".
        CachePropertyValue(n[kTempFlag], "");
        CachePropertyValue(n[kSCC], "");
    }

    // Sessions later on the as-of day itself count.
    const platform::DateTime day = asOf.DateOnly();
    // The query compares with the last second of the day: asked at 08:00, it still finds a milking
    // dated 17:30 that day.
    const platform::DateTime endOfDay(day.GetYear(), day.GetMonth(), day.GetDay(), 23, 59, 59);
    // Sessions read for the whole herd serve this one evaluation; later ones read the file again.
    CLactationDataList sessions;
    CHerdReadPass::Provide(m_document, CHerdReadPass::kSessions, m_id);
    // A preloaded set holds for one day only. If it was read for another day it is not used, and
    // the query below runs instead.
    const bool preloaded = m_lastSessionsLoaded && m_lastSessionsDay == day;
    if (preloaded)
        sessions = std::move(m_lastSessions);
    // The set is dropped whether it was used or not, so a later evaluation cannot take it for
    // fresh data.
    m_lastSessions.clear();
    m_lastSessionsLoaded = false;

    const std::string lactationText = GetPropertyValue("Lactation", asOf);
    if (lactationText == kNoWhole)
        return ReadBack(name, value, asOf);
    const int lactation = platform::ParseInt(lactationText).value_or(0);
    if (!preloaded) {
        try {
            CParlorQueryRS rs(m_document->GetDatabase());
            rs.m_strFilter =
                "TestDate <= '" + endOfDay.ToDBString() + "' AND AnimalID = " + std::to_string(m_id);
            // Newest first, so the first row is the last session and the second the previous one.
            // Milking and then TestID decide between rows with the same TestDate.
            rs.m_strSort = "TestDate DESC, Milking DESC, TestID DESC";
            for (rs.Open(); !rs.IsEOF() && sessions.size() < 2; rs.MoveNext())
                sessions.push_back(ReadParlorSession(rs));
            rs.Close();
        } catch (CVTDBException& e) {
            ReportDBException("Unable to read parlor data", e);
            // The other members keep what they hold; the requested one is read again next time.
            InvalidateCachedValue(name);
            value.clear();
            return false;
        }
    }
    for (size_t i = 0; i < sessions.size() && i < 2; ++i) {
        const CLactationData& s = *sessions[i];
        // The first session of another lactation ends the loop. For an animal in lactation 3 with
        // sessions from lactations 3 and 2, only the last session is filled; if the newest is
        // already from lactation 2, both keep their no-value texts.
        if (GetLactationNumber(s.TestDate) != lactation)
            break;
        const SessionNames& n = i == 0 ? kLastSession : kPreviousSession;
        // A null marker in the row is skipped here and below, so that member keeps the text stored
        // before the read.
        if (s.Milk != kNullDouble)
            CachePropertyValue(n[kMilkWt], FormatWeight(s.Milk));
        if (s.Milking != kNullLong)
            CachePropertyValue(n[kNumber], std::to_string(s.Milking));
        if (s.MilkingTime != kNullLong)
            CachePropertyValue(n[kMilkingTime], std::to_string(s.MilkingTime));
        if (s.PeakTemperature != kNullDouble)
            CachePropertyValue(n[kPeakTemperature], FormatDecimal(s.PeakTemperature, 1));
        if (s.TemperatureFlag != kNullLong)
            CachePropertyValue(n[kTempFlag], Translate(s.TemperatureFlag == 0 ? "OK" : "Alarm"));
        if (s.PeakFlowRate != kNullLong)
            CachePropertyValue(n[kPeakFlow], std::to_string(s.PeakFlowRate));
        if (!s.SCCIndication.empty())
            CachePropertyValue(n[kSCC], Translate(s.SCCIndication));
        if (s.Conductivity != kNullLong)
            CachePropertyValue(n[kConductivity], std::to_string(s.Conductivity));
        CachePropertyValue(n[kDate], FormatDisplayDate(s.TestDate));
    }
    return ReadBack(name, value, asOf);
}

// Copies the row the record set stands on into a new object owned by the caller. It neither moves
// nor tests the record set, so the caller checks IsEOF first. Null markers are copied as they are
// and sorted out when the values are stored.
std::unique_ptr<CLactationData> ReadParlorSession(const CParlorQueryRS& rs) {
    auto s = std::make_unique<CLactationData>();
    s->AnimalID = rs.m_AnimalID;
    s->TestID = rs.m_TestID;
    s->TestDate = rs.m_TestDate;
    s->Milking = rs.m_Milking;
    s->Milk = rs.m_MilkQuantity;
    s->MilkingTime = rs.m_MilkingTime;
    s->PeakTemperature = rs.m_PeakTemperature;
    s->TemperatureFlag = rs.m_TemperatureFlag;
    s->PeakFlowRate = rs.m_PeakFlowRate;
    s->SCCIndication = rs.m_SCCIndication;
    s->Conductivity = rs.m_Conductivity;
    return s;
}
