// Parlour session properties: the last and previous milking sessions of the current lactation.
#include "model/Animal.h"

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
                if (index >= static_cast<int>(m.size()))
                    m.resize(static_cast<size_t>(index) + 1);
                m[static_cast<size_t>(index)] = true;
            }
        return m;
    }();
    const int index = CAnimal::FindPropertyIndex(name);
    return index >= 0 && index < static_cast<int>(members.size()) && members[static_cast<size_t>(index)];
}

} // namespace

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
    const platform::DateTime endOfDay(day.GetYear(), day.GetMonth(), day.GetDay(), 23, 59, 59);
    const std::string lactationText = GetPropertyValue("Lactation", asOf);
    if (lactationText != kNoWhole) {
        const int lactation = platform::ParseInt(lactationText).value_or(0);
        try {
            CParlorQueryRS rs(m_document->GetDatabase());
            rs.m_strFilter =
                "TestDate <= '" + endOfDay.ToDBString() + "' AND AnimalID = " + std::to_string(m_id);
            rs.m_strSort = "TestDate DESC, Milking DESC";
            rs.Open();
            for (const SessionNames* names : {&kLastSession, &kPreviousSession}) {
                if (rs.IsEOF() || GetLactationNumber(rs.m_TestDate) != lactation)
                    break;
                const SessionNames& n = *names;
                if (rs.m_MilkQuantity != kNullDouble)
                    CachePropertyValue(n[kMilkWt], FormatWeight(rs.m_MilkQuantity));
                if (rs.m_Milking != kNullLong)
                    CachePropertyValue(n[kNumber], std::to_string(rs.m_Milking));
                if (rs.m_MilkingTime != kNullLong)
                    CachePropertyValue(n[kMilkingTime], std::to_string(rs.m_MilkingTime));
                if (rs.m_PeakTemperature != kNullDouble)
                    CachePropertyValue(n[kPeakTemperature], FormatDecimal(rs.m_PeakTemperature, 1));
                if (rs.m_TemperatureFlag != kNullLong)
                    CachePropertyValue(n[kTempFlag], Translate(rs.m_TemperatureFlag == 0 ? "OK" : "Alarm"));
                if (rs.m_PeakFlowRate != kNullLong)
                    CachePropertyValue(n[kPeakFlow], std::to_string(rs.m_PeakFlowRate));
                if (!rs.m_SCCIndication.empty())
                    CachePropertyValue(n[kSCC], Translate(rs.m_SCCIndication));
                if (rs.m_Conductivity != kNullLong)
                    CachePropertyValue(n[kConductivity], std::to_string(rs.m_Conductivity));
                CachePropertyValue(n[kDate], FormatDisplayDate(rs.m_TestDate));
                rs.MoveNext();
            }
            rs.Close();
        } catch (CVTDBException& e) {
            ReportDBException("Unable to read parlor data", e);
            // The other members keep what they hold; the requested one is read again next time.
            InvalidateCachedValue(name);
            value.clear();
            return false;
        }
    }
    return ReadBack(name, value, asOf);
}
