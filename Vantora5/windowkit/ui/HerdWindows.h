#pragma once
// What the views of a herd ask of the windows' side of their herd (the application's document of
// the herd's windows): the herd document, printed pages, the export of animals and the event
// dialog. A view finds it through its document.
#include "platform/core/TempFiles.h"
#include "windowkit/ui/HerdWindowServices.h"

#include <functional>
#include <string_view>
#include <vector>

class CVantoraDoc;
class CVTWebPage;
class QWidget;
namespace platform {
class Document;
}

class IHerdWindows {
public:
    virtual ~IHerdWindows() = default;

    virtual CVantoraDoc& GetHerd() = 0;

    // Shows a printed page in a new page window, which removes the file when it closes; false after
    // the failure was shown.
    virtual bool ShowPage(platform::TemporaryFile page) = 0;
    // A printed page: a new temporary file that `write` fills (it throws platform::FileException on a
    // failed write), shown in a page window; false after the failure was shown.
    virtual bool ShowPrintedPage(std::string_view prefix, const std::function<void(CVTWebPage&)>& write) = 0;
    // The details report of each animal, one after the other on one page; false after the failure
    // was shown.
    virtual bool PrintAnimalDetails(const std::vector<int>& animalIDs) = 0;

    // Export Selected Animals: asks for a transfer file and writes the animals into it (ids that
    // are no animal are passed over); shows the outcome. The explorer names the file in its
    // message, a list view the count as well. False when nothing was written.
    enum class ExportedMessage { Path, CountAndPath };
    virtual bool ExportAnimals(const std::vector<int>& animalIDs, ExportedMessage message) = 0;

    // The add and edit event dialog for a new event (or reminder) of the animals, the event type
    // preselected (-1 none). The program's own dialog updates the windows itself and answers
    // Cancelled; a runner a test installs answers Done when the caller should update them.
    virtual IHerdWindowServices::Result RunAddEventDialog(const std::vector<int>& animalIDs, int eventTypeID,
                                                          bool reminder, QWidget* parent) = 0;

    // Tells every view of the herd that its data changed.
    virtual void UpdateAllViews(int hint) = 0;
};

// The herd windows of a document, or null for any other document.
IHerdWindows* GetHerdWindows(platform::Document* document);
// The herd that a herd windows document shows, or null for any other document.
CVantoraDoc* GetHerdOfDocument(platform::Document* document);
