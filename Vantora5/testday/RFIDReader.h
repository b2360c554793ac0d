#pragma once
// The base of the RFID reader drivers: the last tag read, the windows that want tags (the most
// recently registered one first; only it receives them) and the text of the last failure.
//
// A driver's reading thread hands each tag to PostTag, which posts a CRFIDTagEvent to the front
// window; that window, on the user-interface thread, calls TakeTagRead, which looks the tag up as
// an animal's national identification number (USAIN) in that window's herd file. Posting never
// waits for the window; a window that is deleted before the event arrives never sees it.
#include <QEvent>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CVTDatabase;
class QObject;

// Reader type codes, as stored in the settings and carried by the tag event.
enum RFIDReaderType { kNoReader = 0, kTrovanGR251 = 1, kTrovanLID572 = 2, kIDologyReader = 3 };

// One read as handed to a window.
struct RFID_TAG_INFO {
    std::string tag;
    std::string barnName; // of the matching animal; empty when no animal carries the tag
    int animalId = -1;    // of the matching animal; -1 when none
};

// The event a reader posts to its front window for each tag ("a tag is waiting").
class CRFIDTagEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 555);
    explicit CRFIDTagEvent(int readerType) : QEvent(kType), m_readerType(readerType) {}
    int GetReaderType() const { return m_readerType; }

private:
    int m_readerType;
};

class CRFIDReader {
public:
    CRFIDReader() = default;
    virtual ~CRFIDReader() = default;
    CRFIDReader(const CRFIDReader&) = delete;
    CRFIDReader& operator=(const CRFIDReader&) = delete;

    // Opens and prepares the serial port.
    virtual bool Initialize(int port, int baudRate, bool convertHexToDecimal, bool removeCountryCodes) = 0;
    // Stops reading and closes the port.
    virtual bool Shutdown() = 0;
    virtual bool IsInitialized() = 0;
    virtual bool IsRunning() = 0;
    virtual bool Start() = 0;
    // Asks the reading thread to end and waits for it.
    virtual bool StopThread() = 0;
    virtual bool Resume() = 0;
    virtual bool Stop() = 0;
    virtual int GetReaderType() = 0;

    std::string GetErrorText() const;
    // True when the last Initialize failed because the user cancelled it; nothing more to say then.
    bool WasCancelled() const { return m_cancelled; }

    // `window` becomes the front target; tags are looked up in `herd` (borrowed; the window
    // unregisters before its herd closes). A window may be listed more than once. Drops a pending
    // tag.
    void AddTargetWindow(QObject* window, CVTDatabase* herd);
    // Removes the oldest entry of the window; drops a pending tag when one was removed.
    void RemoveTargetWindow(QObject* window);
    // Removes the front entry and drops a pending tag.
    void RemoveFrontWindow();
    // True when the window is listed.
    bool IsTargetWindow(QObject* window) const;
    size_t GetTargetCount() const;

    // From the reading thread: keeps the tag and posts CRFIDTagEvent to the front window; without a
    // target the tag is dropped.
    void PostTag(const std::string& tag);
    // From the window that received the event: the pending tag with the animal that carries it;
    // empty texts when none is pending. A database failure is reported ("Error looking up RFID
    // tag") and leaves `info` as the caller filled it.
    void TakeTagRead(RFID_TAG_INFO& info);

protected:
    void SetErrorText(std::string text);
    void SetCancelled(bool cancelled) { m_cancelled = cancelled; }

private:
    struct NotificationWindowInfo {
        QObject* window;
        CVTDatabase* herd;
    };

    mutable std::mutex m_lock;
    RFID_TAG_INFO m_lastRead;
    bool m_tagPending = false;
    std::string m_errorText;
    bool m_cancelled = false;
    std::vector<NotificationWindowInfo> m_targets; // [0] is the front target
};

// The animal whose USAIN is the tag (letter case ignored): its barn name and identifier; an empty
// barn name and -1 when none. Throws CVTDBException.
void LookUpRFIDTag(CVTDatabase& herd, const std::string& tag, std::string& barnName, int& animalId);

// The reader the program uses now: the one set last, or the global reader of type 0 that does
// nothing; never null.
CRFIDReader* GetCurrentRFIDReader();
// Replaces the current reader (null: none). The replaced reader is shut down before it is deleted,
// so that no reading thread outlives its reader.
void SetCurrentRFIDReader(std::unique_ptr<CRFIDReader> reader);

// Profile section "RFIDReader".
struct RFIDReaderSettings {
    int readerType = kNoReader;
    int port = -1;
    int baudRate = -1;
    bool convertHexToDecimal = true;
    bool removeCountryCodes = false;
};
void GetRFIDReaderSettings(RFIDReaderSettings& settings);
void SaveRFIDReaderSettings(const RFIDReaderSettings& settings);
