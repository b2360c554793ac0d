#pragma once
// Animals born and events recorded on the companion side, added to the herd during a
// synchronisation: a new animal gets the next identifier, a barn name no animal in the herd has,
// its dam, sire and breed and a place in the top-level animals group; an event is recorded by the
// event service with the herd's own rules (items, settled and expected reminders, calving and
// dry-off dates, protocols, straws). Every addition is reported as a message and kept in the
// herd's log. Each record is written all or nothing; the caller groups records in batches.
#include "online/VTUbiqoSynch.h"

#include <functional>
#include <string>

class CVantoraDoc;

class CSynchDownloads {
public:
    enum Severity { Information = 0, Warning = 1, Error = 2 };
    using MessageSink = std::function<void(int severity, const std::string& text)>;

    CSynchDownloads(CVantoraDoc& document, MessageSink addMessage);

    // The new AnimalID, or -1 when the animal was not added.
    int AddDownloadedAnimal(const CVTUbiqoSynch::CDownloadedAnimal& animal);
    // The new EventID, or -1 when the event was not recorded.
    int AddDownloadedEvent(const CVTUbiqoSynch::CDownloadedEvent& event);
    // One row of the herd's log (source "VTASynch"); a failure loses the entry without a message.
    void WriteLogEntry(int animalID, int severity, const std::string& text);

private:
    // The name itself when no animal in the herd has it, else the first of name_X, name_X2 ...
    // that none has. Throws CVTDBException.
    std::string UnusedBarnName(const std::string& name);
    bool BarnNameInUse(const std::string& name);

    CVantoraDoc& m_document;
    MessageSink m_addMessage;
};
