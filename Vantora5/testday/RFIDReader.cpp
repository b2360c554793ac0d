/*
 * Passes tags from a reader's thread to the front window and finds the matching animal. PostTag
 * keeps the tag and posts an event; the window answers with TakeTagRead, which looks the tag up in
 * that window's herd. m_lock guards the target list, the last read and the pending flag, since
 * both threads use them. The program's current reader and its stored settings are handled here
 * too.
 */
#include "testday/RFIDReader.h"

#include "database/AnimalRS.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "platform/core/Profile.h"
#include "testday/NullReader.h"

#include <QCoreApplication>
#include <QObject>

std::string CRFIDReader::GetErrorText() const {
    std::lock_guard guard(m_lock);
    return m_errorText;
}

void CRFIDReader::SetErrorText(std::string text) {
    std::lock_guard guard(m_lock);
    m_errorText = std::move(text);
}

void CRFIDReader::AddTargetWindow(QObject* window, CVTDatabase* herd) {
    std::lock_guard guard(m_lock);
    m_targets.insert(m_targets.begin(), NotificationWindowInfo{window, herd});
    // A tag still pending was meant for the former front window, and the new one must not receive
    // it.
    m_tagPending = false;
}

void CRFIDReader::RemoveTargetWindow(QObject* window) {
    std::lock_guard guard(m_lock);
    // Searches from the back, where the oldest entries are. From [A, B, A], removing A leaves [A,
    // B], so A stays in front.
    for (auto it = m_targets.rbegin(); it != m_targets.rend(); ++it) {
        if (it->window == window) {
            // The base of a reverse iterator lies one element further on, so the next one's base
            // is the very entry that was found.
            m_targets.erase(std::next(it).base());
            m_tagPending = false;
            return;
        }
    }
}

void CRFIDReader::RemoveFrontWindow() {
    std::lock_guard guard(m_lock);
    if (!m_targets.empty()) {
        m_targets.erase(m_targets.begin());
        m_tagPending = false;
    }
}

bool CRFIDReader::IsTargetWindow(QObject* window) const {
    std::lock_guard guard(m_lock);
    for (const auto& t : m_targets)
        if (t.window == window)
            return true;
    return false;
}

size_t CRFIDReader::GetTargetCount() const {
    std::lock_guard guard(m_lock);
    return m_targets.size();
}

void CRFIDReader::PostTag(const std::string& tag) {
    const int type = GetReaderType();
    std::lock_guard guard(m_lock);
    if (m_targets.empty())
        return;
    // There is room for one tag only. If a second arrives before the first is taken, the first
    // event fetches the second tag and the second event finds nothing pending.
    m_lastRead.tag = tag;
    m_tagPending = true;
    // Held under the lock: a window unregisters (under the same lock) before it is deleted.
    QCoreApplication::postEvent(m_targets.front().window, new CRFIDTagEvent(type));
}

void CRFIDReader::TakeTagRead(RFID_TAG_INFO& info) {
    std::string tag;
    CVTDatabase* herd = nullptr;
    {
        std::lock_guard guard(m_lock);
        if (!m_tagPending || m_targets.empty()) {
            info = RFID_TAG_INFO{};
            return;
        }
        // Copied under the lock so that the lookup can run without it. Otherwise a slow query or
        // an open error message would hold up PostTag on the reading thread.
        tag = m_lastRead.tag;
        herd = m_targets.front().herd;
        m_tagPending = false;
    }
    std::string barnName;
    int animalId = -1;
    if (herd) {
        try {
            LookUpRFIDTag(*herd, tag, barnName, animalId);
        } catch (CVTDBException& e) {
            // The tag is no longer pending at this point, so a failed lookup is not repeated.
            ReportDBException("Error looking up RFID tag", e);
            return;
        }
    }
    {
        std::lock_guard guard(m_lock);
        m_lastRead.barnName = barnName;
        m_lastRead.animalId = animalId;
    }
    info.tag = tag;
    info.barnName = barnName;
    info.animalId = animalId;
}

void LookUpRFIDTag(CVTDatabase& herd, const std::string& tag, std::string& barnName, int& animalId) {
    barnName.clear();
    // Both results are reset first, so a tag without a match gives an empty name and -1.
    animalId = -1;
    CAnimalRS rs(&herd);
    // An empty tag becomes NULL and matches no animal.
    rs.m_strFilter = "USAIN = " + QuoteForSQL(tag, true);
    rs.Open();
    // If several animals carry the tag, the first record counts.
    if (!rs.IsEOF()) {
        barnName = rs.m_BarnName;
        animalId = rs.m_AnimalID;
    }
    rs.Close();
}

namespace {
std::unique_ptr<CRFIDReader>& CurrentReader() {
    static std::unique_ptr<CRFIDReader> reader;
    return reader;
}
} // namespace

CRFIDReader* GetCurrentRFIDReader() {
    if (CRFIDReader* r = CurrentReader().get())
        return r;
    // The null reader stands in, so callers need no null check.
    return GetNullReader();
}

void SetCurrentRFIDReader(std::unique_ptr<CRFIDReader> reader) {
    // The old reader is taken out before it is shut down, so GetCurrentRFIDReader returns the null
    // reader meanwhile. It is deleted when this function ends.
    std::unique_ptr<CRFIDReader> old = std::move(CurrentReader());
    if (old && old.get() != reader.get())
        old->Shutdown();
    CurrentReader() = std::move(reader);
}

void GetRFIDReaderSettings(RFIDReaderSettings& s) {
    using platform::Profile;
    // The last argument is used when nothing is stored: no reader, and -1 for a port and baud rate
    // that were not chosen.
    s.readerType = Profile::GetInt("RFIDReader", "ReaderType", 0);
    s.port = Profile::GetInt("RFIDReader", "COMPort", -1);
    s.baudRate = Profile::GetInt("RFIDReader", "BaudRate", -1);
    s.convertHexToDecimal = Profile::GetInt("RFIDReader", "ConvertHexToDecimal", 1) != 0;
    s.removeCountryCodes = Profile::GetInt("RFIDReader", "RemoveCountryCodes", 0) != 0;
}

void SaveRFIDReaderSettings(const RFIDReaderSettings& s) {
    using platform::Profile;
    Profile::WriteInt("RFIDReader", "ReaderType", s.readerType);
    Profile::WriteInt("RFIDReader", "COMPort", s.port);
    Profile::WriteInt("RFIDReader", "BaudRate", s.baudRate);
    Profile::WriteInt("RFIDReader", "ConvertHexToDecimal", s.convertHexToDecimal ? 1 : 0);
    Profile::WriteInt("RFIDReader", "RemoveCountryCodes", s.removeCountryCodes ? 1 : 0);
}
