// The program's current RFID reader, as the views see it.
#include "windowkit/ui/ViewTagReader.h"
#include "testday/RFIDReader.h"

namespace {

class CCurrentReaderTags final : public IViewTagReader {
public:
    bool IsReaderChosen() override {
        RFIDReaderSettings settings;
        GetRFIDReaderSettings(settings);
        return settings.readerType != kNoReader;
    }
    void AddTarget(QObject* view, CVTDatabase* herd) override { GetCurrentRFIDReader()->AddTargetWindow(view, herd); }
    void RemoveTarget(QObject* view) override { GetCurrentRFIDReader()->RemoveTargetWindow(view); }
    bool IsTarget(QObject* view) override { return GetCurrentRFIDReader()->IsTargetWindow(view); }
    int TagEventReaderType(const QEvent* event) override {
        return event->type() == CRFIDTagEvent::kType ? static_cast<const CRFIDTagEvent*>(event)->GetReaderType()
                                                     : -1;
    }
    void TakeTag(std::string& tag, int& animalId) override {
        RFID_TAG_INFO info;
        GetCurrentRFIDReader()->TakeTagRead(info);
        tag = info.tag;
        animalId = info.animalId;
    }
};

CCurrentReaderTags g_currentReaderTags;
// Every view of the program listens to the current reader from the moment its windows are loaded.
[[maybe_unused]] const bool g_installed = (SetViewTagReader(&g_currentReaderTags), true);

} // namespace
