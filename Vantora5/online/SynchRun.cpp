/*
 * Runs a synchronisation from start to end: downloaded animals and events go into the herd through
 * CSynchDownloads, then the remote data is cleared and the herd is sent again piece by piece. Run
 * fixes the order and hands each upload to a method that reports to the view and tests for a
 * cancel. A failed download, clearing, favourites upload or finish stops the run, while a failed
 * group, event type, animal batch, semen item or check list becomes an error message and the run
 * goes on. Free functions supply the service addresses and the favourite property names.
 */
#include "online/SynchRun.h"

#include "database/AnimalDetailsQueryRS.h"
#include "database/Globals.h"
#include "database/GroupMembershipRS.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "database/VTTransactionGuard.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/GroupInfo.h"
#include "model/Semen.h"
#include "online/SynchDownloads.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "reports/Query.h"

#include <algorithm>

namespace {

constexpr const char* kServiceHost = "www.tarnwellsoftware.com";

// Sorting by ID makes the upload order independent of the order in the object list. The pointers
// are borrowed; the list keeps its objects.
template <class T> std::vector<T*> ObjectsByID(CVantoraObjectList& objects) {
    std::vector<T*> found;
    int cursor = -1;
    for (T* object = objects.FindFirstOfKind<T>(cursor); object; object = objects.FindNextOfKind<T>(cursor))
        found.push_back(object);
    std::sort(found.begin(), found.end(), [](T* a, T* b) { return a->GetID() < b->GetID(); });
    return found;
}

} // namespace

// The path is appended as it is, so it has to begin with a slash. The scheme is https here
// whatever the UseSecureConnection setting says.
std::string CompanionServicePage(const char* path) {
    return std::string("https://") + kServiceHost + path;
}

std::string CompanionServiceURL() {
    // A missing entry means secure. The flag shapes just the built-in address: a URL set in the
    // profile is returned unchanged, with its own scheme.
    const bool secure = platform::Profile::GetInt("VTUbiqo", "UseSecureConnection", 1) != 0;
    const std::string fallback =
        std::string(secure ? "https://" : "http://") + kServiceHost + "/Ubiqo/DoSynch.aspx";
    const std::string url = platform::Profile::GetString("VantoraUbiqo", "URL", "");
    return url.empty() ? fallback : url;
}

// With no explorer setting and useAnimalNumbers on, the default gives Number, Repro Status, Fresh
// Date and Due Date; Barn Name goes in front and makes five. Five columns without Barn Name become
// six, and the last is dropped.
std::vector<std::string> FavoritePropertyNames(bool useAnimalNumbers) {
    const std::string fallback =
        std::string(useAnimalNumbers ? "Number" : "Barn Name") + "|Repro Status|Fresh Date|Due Date";
    const std::string spec = platform::Profile::GetString("Explorer", "Animal Properties", fallback);
    std::vector<std::string> names;
    size_t start = 0;
    // A bar at the end adds no empty name, because start then equals the length and the loop ends.
    // Two bars in a row do give an empty name.
    while (names.size() < 5 && start < spec.size()) {
        const size_t bar = spec.find('|', start);
        std::string name = spec.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        start = bar == std::string::npos ? spec.size() : bar + 1;
        names.push_back(name == "Last Calving Date" ? "Fresh Date" : name);
    }
    if (std::find(names.begin(), names.end(), "Barn Name") == names.end())
        names.insert(names.begin(), "Barn Name");
    if (names.size() > 5)
        names.resize(5);
    return names;
}

CVTUbiqoSynchRun::CVTUbiqoSynchRun(CVantoraDoc& document, CVTUbiqoSynch& client, ISynchRunView& view)
    : m_document(document), m_client(client), m_view(view) {}

// The numbers match CSynchDownloads::Severity, so its messages pass straight through. Severities
// other than 1 and 2 are shown as 0 and not counted. ReviewHint is built from these counts.
void CVTUbiqoSynchRun::AddMessage(int severity, const std::string& text) {
    if (severity == 1)
        ++m_warnings;
    else if (severity == 2)
        ++m_errors;
    m_view.AddMessage(severity == 1 || severity == 2 ? severity : 0, text);
}

void CVTUbiqoSynchRun::Status(const std::string& text) {
    m_view.SetStatus(text);
}

// Multiplying before dividing keeps the fraction: 3 of 8 gives 300 / 8 = 37, where 3 / 8 would be
// 0. An empty total gives 0 and avoids a division by zero.
void CVTUbiqoSynchRun::Progress(size_t done, size_t total) {
    m_view.SetProgress(total == 0 ? 0 : static_cast<int>(100 * done / total));
}

CVTUbiqoSynchRun::Outcome CVTUbiqoSynchRun::Stop(const std::string& text) {
    m_stopText = text;
    AddMessage(2, text);
    return Outcome::Stopped;
}

std::string CVTUbiqoSynchRun::ReviewHint() const {
    if (m_warnings && m_errors)
        return Translate("Please review your error and warning messages.");
    if (m_errors)
        return Translate("Please review your error messages.");
    if (m_warnings)
        return Translate("Please review your warning messages.");
    return {};
}

// Sixty records make batches of 25, 25 and 10. The result of add is ignored, so a record refused
// with -1 leaves the rest of its batch untouched; a database exception that reaches this method
// ends the run. The cancel test stands outside the transaction so that a batch is never left half
// written.
template <class Record, class Add>
bool CVTUbiqoSynchRun::ApplyInBatches(std::vector<std::unique_ptr<Record>>& records, Add add) {
    CVTDatabase* db = m_document.GetDatabase();
    size_t done = 0;
    while (done < records.size()) {
        if (Cancelled())
            return false;
        try {
            CVTTransactionGuard batch(*db);
            const size_t end = std::min(records.size(), done + kDownloadBatch);
            for (; done < end; ++done) {
                add(*records[done]);
                Progress(done + 1, records.size());
                m_view.PumpMessages();
            }
            batch.Commit();
        } catch (CVTDBException& e) {
            // The batch was rolled back: memory is read again so that it matches the file.
            m_document.LoadObjects();
            m_stopText = FormatTranslated("Unable to add the downloaded records to the herd: %s", e.what());
            AddMessage(2, m_stopText);
            return false;
        }
    }
    records.clear();
    // A cancel made during the last batch is caught here, after its records were committed.
    return !Cancelled();
}

CVTUbiqoSynchRun::Outcome CVTUbiqoSynchRun::Run() {
    m_warnings = m_errors = 0;
    m_stopText.clear();
    const std::string cancelled = Translate("Synchronization cancelled");

    if (m_client.DownloadNewEventsOption) {
        CSynchDownloads downloads(
            m_document, [this](int severity, const std::string& text) { AddMessage(severity, text); });
        Status(Translate("Downloading new animals..."));
        Progress(0, 1);
        m_view.PumpMessages();
        // Animals go before events, so that events are looked up in a herd that already holds the
        // newborns.
        std::vector<std::unique_ptr<CVTUbiqoSynch::CDownloadedAnimal>> animals;
        if (m_client.DownloadNewAnimals(animals) != 0)
            return Stop(m_client.GetErrorText());
        // An empty m_stopText tells a cancel from a failed batch, which has already reported
        // itself. A cancel in this phase ends as Stopped with an error; once uploading has begun
        // it ends as Cancelled with a warning.
        if (!ApplyInBatches(animals, [&](const auto& a) { downloads.AddDownloadedAnimal(a); }))
            return m_stopText.empty() ? Stop(cancelled) : Outcome::Stopped;

        Status(Translate("Downloading new events..."));
        Progress(0, 1);
        m_view.PumpMessages();
        std::vector<std::unique_ptr<CVTUbiqoSynch::CDownloadedEvent>> events;
        if (m_client.DownloadNewEvents(events) != 0)
            return Stop(m_client.GetErrorText());
        if (!ApplyInBatches(events, [&](const auto& e) { downloads.AddDownloadedEvent(e); }))
            return m_stopText.empty() ? Stop(cancelled) : Outcome::Stopped;
    }
    // This is the last cancel test in Run before the remote data is cleared.
    if (Cancelled())
        return Stop(cancelled);

    Status(Translate("Computing list of animal properties..."));
    Progress(0, 1);
    m_view.PumpMessages();
    m_client.ComputePropertyList(&m_document);

    Status(Translate("Removing old data from remote database..."));
    m_view.PumpMessages();
    if (m_client.ClearRemoteData() != 0)
        return Stop(m_client.GetErrorText());

    Status(Translate("Uploading groups..."));
    m_view.PumpMessages();
    m_groupsSent = 0;
    m_groupsVisited.clear();
    for (const auto& group : m_document.GetGroups()) {
        if (Cancelled())
            break;
        // The type is tested on top-level groups alone; their descendants are sent whatever their
        // type.
        if (group->ParentGroupID == -1 && (group->GroupTypeID == 1 || group->GroupTypeID == 2))
            UploadGroupTree(*group);
    }

    const std::vector<std::string> favorites =
        FavoritePropertyNames(m_document.GetHerdSettings().UseAnimalNumbers);
    if (!Cancelled()) {
        Status(Translate("Uploading favorite properties..."));
        m_view.PumpMessages();
        if (m_client.UploadFavoriteProperties(favorites) != 0)
            return Stop(m_client.GetErrorText());
    }

    UploadEventTypes();
    UploadAnimals();
    UploadSemen();
    UploadCheckLists();

    if (Cancelled()) {
        AddMessage(1, cancelled);
        return Outcome::Cancelled;
    }
    // The service keeps what was sent only once the run is finished: a failed finish is a failed run.
    if (m_client.FinishSynch() != 0)
        return Stop(FormatTranslated("The synchronization could not be finished: %s",
                                     m_client.GetErrorText().c_str()));
    if (Cancelled()) {
        AddMessage(1, cancelled);
        return Outcome::Cancelled;
    }
    AddMessage(0, Translate("Synchronization complete!"));
    return Outcome::Complete;
}

// A group is sent before its children, and they are still sent when its own upload fails. Progress
// is measured against the whole group list, so with 8 of 10 groups under the chosen roots the bar
// ends at 80.
void CVTUbiqoSynchRun::UploadGroupTree(const CGroupInfo& group) {
    // A parent chain that loops is walked once.
    if (!m_groupsVisited.insert(group.GroupID).second)
        return;
    const int result = m_client.UploadGroup(group);
    ++m_groupsSent;
    Progress(m_groupsSent, m_document.GetGroups().size());
    if (result == 0)
        AddMessage(0, FormatTranslated("Uploaded group %s", group.GroupName.c_str()));
    else
        AddMessage(2, group.GroupName + ": " + m_client.GetErrorText());
    m_view.PumpMessages();
    for (const auto& child : m_document.GetGroups()) {
        if (Cancelled())
            return;
        if (child->ParentGroupID == group.GroupID)
            UploadGroupTree(*child);
    }
}

void CVTUbiqoSynchRun::UploadEventTypes() {
    Status(Translate("Uploading event types..."));
    const std::vector<CEventType*> types = ObjectsByID<CEventType>(m_document.GetObjectList());
    const platform::DateTime today = GetToday();
    for (size_t i = 0; i < types.size() && !Cancelled(); ++i) {
        const std::string name = types[i]->GetPropertyValue("Event Name", today);
        if (m_client.UploadEventType(&m_document, types[i]) != 0)
            AddMessage(2, name + ": " + m_client.GetErrorText());
        else
            AddMessage(0, FormatTranslated("Uploaded event type %s", name.c_str()));
        Progress(i + 1, types.size());
        m_view.PumpMessages();
    }
}

void CVTUbiqoSynchRun::UploadAnimals() {
    if (Cancelled())
        return;
    Status(Translate("Uploading animals..."));
    std::vector<CAnimal*> animals;
    // The database decides which animals are sent, the object list supplies the objects. A row
    // without an object throws into the catch below, so one mismatch means that no animals are
    // sent, though the run continues with the semen.
    try {
        CAnimalDetailsQueryRS rs(m_document.GetDatabase());
        if (!m_client.UploadCulledAnimals)
            rs.m_strFilter = "ExitDate IS NULL";
        for (rs.Open(); !rs.IsEOF() && !Cancelled(); rs.MoveNext()) {
            CAnimal* animal = m_document.GetObjectList().FindByID<CAnimal>(rs.m_AnimalID);
            if (!animal)
                throw CVTDBException(FormatText("Cannot find animal with ID %d", rs.m_AnimalID));
            animals.push_back(animal);
        }
    } catch (CVTDBException& e) {
        AddMessage(2, FormatTranslated("Unable to get list of animals or lookup animal: %s", e.what()));
        return;
    }
    const platform::DateTime today = GetToday();
    size_t done = 0;
    while (done < animals.size() && !Cancelled()) {
        const size_t end = std::min(animals.size(), done + kUploadBatch);
        const std::vector<CAnimal*> batch(animals.begin() + static_cast<std::ptrdiff_t>(done),
                                          animals.begin() + static_cast<std::ptrdiff_t>(end));
        // A batch is one request, so a failure gives one message for up to 25 animals and is not
        // tried again. done has to reach end on both paths, or the same batch would be sent
        // forever.
        if (m_client.UploadAnimals(&m_document, batch) != 0) {
            AddMessage(2, FormatTranslated("Error uploading animals: %s", m_client.GetErrorText().c_str()));
            done = end;
            Progress(done, animals.size());
        } else {
            for (CAnimal* animal : batch) {
                AddMessage(0, FormatTranslated("Uploaded animal %s",
                                               animal->GetPropertyValue("Barn Name", today).c_str()));
                Progress(++done, animals.size());
            }
        }
        m_view.PumpMessages();
    }
}

void CVTUbiqoSynchRun::UploadSemen() {
    if (Cancelled())
        return;
    Status(Translate("Uploading semen inventory..."));
    const platform::DateTime today = GetToday();
    std::vector<CSemen*> items;
    // Items without straws are sorted out first, so the progress total counts just what will be
    // sent.
    for (CSemen* semen : ObjectsByID<CSemen>(m_document.GetObjectList()))
        if (ReadLeadingInteger(semen->GetPropertyValue("Straws Available", today)) > 0)
            items.push_back(semen);
    for (size_t i = 0; i < items.size() && !Cancelled(); ++i) {
        const std::string name = items[i]->GetPropertyValue("Barn Name", today);
        if (m_client.UploadSemen(items[i]) != 0)
            AddMessage(2, name + ": " + m_client.GetErrorText());
        else
            AddMessage(0, FormatTranslated("Uploaded semen inventory %s", name.c_str()));
        Progress(i + 1, items.size());
        m_view.PumpMessages();
    }
}

void CVTUbiqoSynchRun::UploadCheckLists() {
    if (Cancelled())
        return;
    Status(Translate("Uploading check lists..."));
    const std::vector<CQuery*> lists = ObjectsByID<CQuery>(m_document.GetObjectList());
    // A first pass counts the lists to send: with 3 marked out of 7 the bar shows 33, 66 and 100.
    // Load comes before the flag in the test, so the flag is read only from a list that loaded.
    size_t total = 0;
    for (CQuery* list : lists)
        if (list->Load() && list->IncludeInHotSynch)
            ++total;
    size_t done = 0;
    for (CQuery* list : lists) {
        if (Cancelled())
            return;
        if (!list->Load() || !list->IncludeInHotSynch) {
            m_view.PumpMessages();
            continue;
        }
        // -1 means no group was found, either because there is no membership row or because the
        // lookup failed. Such a list is not uploaded but still counts as done in the progress.
        // With several rows the first one is used.
        int groupID = -1;
        try {
            CGroupMembershipRS rs(m_document.GetDatabase());
            rs.m_strFilter = FormatText("ObjectID = %d", list->GetID());
            rs.Open();
            if (!rs.IsEOF())
                groupID = rs.m_GroupID;
        } catch (CVTDBException& e) {
            AddMessage(2, list->Description + ": " + e.what());
        }
        if (groupID != -1) {
            if (m_client.UploadCheckList(&m_document, list, groupID) != 0)
                AddMessage(2, list->Description + ": " + m_client.GetErrorText());
            else
                AddMessage(0, FormatTranslated("Uploaded check list %s", list->Description.c_str()));
        }
        Progress(++done, total);
        m_view.PumpMessages();
    }
}
