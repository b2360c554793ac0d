#pragma once
// One synchronisation of the open herd with the companion service, without windows: it downloads
// the animals and events entered on the companion side and adds them to the herd, then replaces
// the herd's data on the service (groups, favourite properties, event types, animals, semen, check
// lists) and finishes. The page that shows the run implements ISynchRunView; the run tests for a
// cancel between requests and between records, never inside a request.
//
// Downloaded records are added in batches, each batch one transaction: a cancel takes effect when
// the current batch is written, so the herd always holds whole batches.
#include "online/VTUbiqoSynch.h"

#include <set>
#include <string>
#include <vector>

class CVantoraDoc;
struct CGroupInfo;

class ISynchRunView {
public:
    virtual ~ISynchRunView() = default;
    // Severity 0 information, 1 warning, 2 error.
    virtual void AddMessage(int severity, const std::string& text) = 0;
    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetProgress(int percent) = 0;
    // Lets the user reach the window (and its Cancel button) between steps.
    virtual void PumpMessages() = 0;
    virtual bool CancelRequested() = 0;
};

// The service address: the profile's VantoraUbiqo\URL, else the maker's synchronisation page over
// https, or over http when secure connections are turned off (the client refuses to send a login
// there).
std::string CompanionServiceURL();
// The account page, the password recovery and account request pages of the service.
std::string CompanionServicePage(const char* path);

// The names of the animal properties the companion shows first: the explorer's columns (or its
// default), "Last Calving Date" read as "Fresh Date", "Barn Name" always first, at most five.
std::vector<std::string> FavoritePropertyNames(bool useAnimalNumbers);

class CVTUbiqoSynchRun {
public:
    enum class Outcome { Complete, Cancelled, Stopped };
    static constexpr size_t kDownloadBatch = 25;
    static constexpr size_t kUploadBatch = 25;

    CVTUbiqoSynchRun(CVantoraDoc& document, CVTUbiqoSynch& client, ISynchRunView& view);

    Outcome Run();
    // Why a stopped run stopped (already added as an error message).
    const std::string& GetStopText() const { return m_stopText; }
    int GetWarnings() const { return m_warnings; }
    int GetErrors() const { return m_errors; }
    // The status line after a complete run: which messages to review, or empty.
    std::string ReviewHint() const;

private:
    void AddMessage(int severity, const std::string& text);
    void Status(const std::string& text);
    void Progress(size_t done, size_t total);
    bool Cancelled() { return m_view.CancelRequested(); }
    Outcome Stop(const std::string& text);
    // Adds the records in batches; false when a cancel stopped it or a batch could not be written.
    template <class Record, class Add>
    bool ApplyInBatches(std::vector<std::unique_ptr<Record>>& records, Add add);
    void UploadGroupTree(const CGroupInfo& group);
    void UploadEventTypes();
    void UploadAnimals();
    void UploadSemen();
    void UploadCheckLists();

    CVantoraDoc& m_document;
    CVTUbiqoSynch& m_client;
    ISynchRunView& m_view;
    std::string m_stopText;
    int m_warnings = 0;
    int m_errors = 0;
    size_t m_groupsSent = 0;
    std::set<int> m_groupsVisited;
};
