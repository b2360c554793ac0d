// The animal's protocol enrolments.
#include "database/Messages.h"
#include "database/ProtocolRS.h"
#include "database/VTTransactionGuard.h"
#include "events/ProtocolType.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"

#include <algorithm>

namespace {

constexpr const char* kProtocolFailure = "Can't lookup animal in protocol";
// What GetOpenProtocolID answers when the herd file cannot be read: neither enrolled nor free.
constexpr int kLookupFailed = 0;

void AppendOnce(std::vector<CProtocolType*>& protocols, CProtocolType* protocol) {
    const bool present = std::any_of(protocols.begin(), protocols.end(),
                                     [&](const CProtocolType* p) { return p->GetID() == protocol->GetID(); });
    if (!present)
        protocols.push_back(protocol);
}

} // namespace

int CAnimal::GetOpenProtocolID(const CProtocolType* protocol) {
    if (!protocol)
        return -1;
    try {
        CProtocolRS rs(m_document->GetDatabase());
        rs.m_strFilter = "ProtocolTypeID = " + std::to_string(protocol->GetID()) +
                         " AND AnimalID = " + std::to_string(m_id) + " AND EndDate IS NULL";
        // Of two open enrolments the later one counts.
        rs.m_strSort = "StartDate DESC, ProtocolID DESC";
        rs.Open();
        return rs.IsEOF() ? -1 : rs.m_ProtocolID;
    } catch (CVTDBException& e) {
        ReportDBException(kProtocolFailure, e);
        return kLookupFailed;
    }
}

// A lookup that failed does not count as an enrolment.
bool CAnimal::IsEnrolledInProtocol(const CProtocolType* protocol) {
    return GetOpenProtocolID(protocol) > 0;
}

bool CAnimal::IsProtocolComplete(const CProtocolType* protocol) {
    const int id = GetOpenProtocolID(protocol);
    if (id <= 0)
        return false;
    std::vector<int> open;
    for (int i = 0; i < protocol->GetStepCount(); ++i)
        open.push_back(protocol->GetStep(i)->EventTypeID);
    if (open.empty())
        return true;
    if (!LoadEvents())
        return false;
    // Each event of the enrolment (reminders too) settles one step of its type.
    for (const auto& event : m_events) {
        if (event->ProtocolID != id)
            continue;
        if (auto it = std::find(open.begin(), open.end(), event->EventTypeID); it != open.end())
            open.erase(it);
    }
    return open.empty();
}

int CAnimal::EnrollInProtocol(const CProtocolType* protocol, const platform::DateTime& start) {
    if (!protocol)
        return 0;
    CVTDatabase* db = m_document->GetDatabase();
    try {
        // The new identifier is read inside the transaction that writes it.
        CVTTransactionGuard guard(*db);
        CProtocolRS rs(db);
        rs.m_strSort = "ProtocolID DESC";
        rs.Open();
        const int id = rs.IsEOF() ? 1 : rs.m_ProtocolID + 1;
        rs.Close();
        // Written directly so that EndDate and Notes stay NULL (the recordset writes texts as '').
        const std::string startDate = start.IsValid() ? "'" + start.ToDBString() + "'" : std::string("NULL");
        db->ExecuteSQL("INSERT INTO Protocol (ProtocolID, ProtocolTypeID, AnimalID, StartDate) VALUES (" +
                       std::to_string(id) + ", " + std::to_string(protocol->GetID()) + ", " + std::to_string(m_id) +
                       ", " + startDate + ")");
        guard.Commit();
        return id;
    } catch (CVTDBException& e) {
        ReportDBException(kProtocolFailure, e);
        return 0;
    }
}

void CAnimal::GetEnrolledProtocolsWithEvent(int eventTypeID, std::vector<CProtocolType*>& protocols) {
    const CVantoraObjectList& objects = m_document->GetObjectList();
    int cursor = -1;
    for (auto* protocol = objects.FindFirstOfKind<CProtocolType>(cursor); protocol;
         protocol = objects.FindNextOfKind<CProtocolType>(cursor)) {
        bool continues = false;
        for (int i = 1; i < protocol->GetStepCount() && !continues; ++i)
            continues = protocol->GetStep(i)->EventTypeID == eventTypeID;
        if (continues && IsEnrolledInProtocol(protocol))
            AppendOnce(protocols, protocol);
    }
}

void CAnimal::GetProtocolsStartingWithEvent(int eventTypeID, std::vector<CProtocolType*>& protocols) {
    const CVantoraObjectList& objects = m_document->GetObjectList();
    int cursor = -1;
    for (auto* protocol = objects.FindFirstOfKind<CProtocolType>(cursor); protocol;
         protocol = objects.FindNextOfKind<CProtocolType>(cursor)) {
        if (protocol->GetStepCount() == 0 || protocol->GetStep(0)->EventTypeID != eventTypeID)
            continue;
        // Offered only when the animal is known not to be enrolled.
        if (GetOpenProtocolID(protocol) == -1)
            AppendOnce(protocols, protocol);
    }
}
