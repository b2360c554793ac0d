#pragma once
// The client of the on-line companion service. Every operation is one XML request document posted
// over HTTPS to the service address, answered by one XML reply; the result is the reply's
// ResponseCode (0 success) or one of the client's own codes, with an error text the caller shows.
// The account password travels in every request, so the client posts only to https addresses.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "online/HttpSession.h"
#include "platform/core/DateTime.h"

class CAnimal;
class CEventType;
class CQuery;
class CSemen;
class CVantoraDoc;
class QDomElement;
struct CGroupInfo;

class CVTUbiqoSynch : public CHttpSession {
public:
    // The client's own result codes; every other nonzero code is the service's.
    enum Result {
        resultSuccess = 0,
        resultPostFailed = 4,
        resultMissingAnimal = 6,
        resultBadReply = 7,
    };

    struct CDownloadedAnimal {
        std::string DamBarnName;
        std::string BarnName;
        platform::DateTime Birthday{0.0};
        std::string Gender;
        int Purpose = 0;
    };
    struct CDownloadedEventArg {
        int EventTypeArgID = -1;
        std::string ArgValue;
    };
    struct CDownloadedEvent {
        int AnimalID = -1;
        platform::DateTime EventDate{0.0};
        std::string EventNotes;
        int EventTypeID = -1;
        int EventID = -1;
        int OperatorID = -1; // not sent by the service
        std::vector<std::unique_ptr<CDownloadedEventArg>> Args;
    };
    struct CPropertyInfo {
        std::string Name;
        short Type = -1;
        std::string Units;
    };

    // Reads the options from the "VTUbiqo" section of the profile.
    CVTUbiqoSynch();
    ~CVTUbiqoSynch() override;

    void SaveOptions() const;
    std::string GetErrorText() const { return m_strError; }

    // Request 1. The dates are null when the reply leaves them out; the herd name is emptied first.
    int Login(platform::DateTime& expiration, platform::DateTime& lastSynch, std::string& herdName);
    int ClearRemoteData();
    int DownloadNewAnimals(std::vector<std::unique_ptr<CDownloadedAnimal>>& animals);
    int UploadGroup(const CGroupInfo& group);
    int UploadCheckList(CVantoraDoc* document, CQuery* list, int groupID);
    int DownloadNewEvents(std::vector<std::unique_ptr<CDownloadedEvent>>& events);
    int UploadEventType(CVantoraDoc* document, CEventType* eventType);
    int UploadFavoriteProperties(const std::vector<std::string>& names);
    int FinishSynch();
    int UploadSemen(CSemen* semen);
    // The animals' records are read in one pass over the herd.
    int UploadAnimals(CVantoraDoc* document, const std::vector<CAnimal*>& animals);

    // The animal properties whose values go with every uploaded animal.
    void ComputePropertyList(CVantoraDoc* document);
    void AddPropertyInfo(CVantoraDoc* document, const std::string& name);
    const std::vector<std::unique_ptr<CPropertyInfo>>& GetPropertyList() const { return m_properties; }
    // One Animal element, each element on a line of its own.
    std::string BuildAnimalXml(CAnimal* animal, int groupID);

    bool OnTransferProgress(bool sending, uint32_t done, uint32_t total) override;
    // Told of the transfer's percentage; false cancels it.
    virtual bool OnProgress(int percent, const std::string& text);

    std::string URL;
    std::string UserName;
    std::string Password;
    bool DownloadNewEventsOption = true; // profile value "DownloadNewEvents"
    bool UseAbbreviatedNames = false;
    int UploadEventsOption = 1;    // 0 all events, 1 recent events, 2 none
    int UploadRemindersOption = 1; // 0 all reminders, 3 none, else those of the next 30 days
    bool UploadCulledAnimals = false;

    // The request document of an operation, with the login and the payload in place.
    std::string BuildRequest(int code, std::string_view payload) const;
    // The element writers of the request documents.
    static void OpenXmlElement(std::string& xml, std::string_view name);
    static void CloseXmlElement(std::string& xml, std::string_view name);
    static void AddXmlText(std::string& xml, std::string_view name, std::string_view text);
    static void AddXmlInt(std::string& xml, std::string_view name, int value);
    static void AddXmlDate(std::string& xml, std::string_view name, const platform::DateTime& date);

private:
    // Posts the request and reads the reply's code and message; `read` reads the rest of the reply.
    // Throws nothing: a reply that cannot be used gives resultBadReply.
    template <class Read> int Exchange(int code, std::string_view payload, Read read);
    int Exchange(int code, std::string_view payload);

    std::string m_strError;
    std::vector<std::unique_ptr<CPropertyInfo>> m_properties;
    std::unordered_set<std::string> m_propertyNames;
};
