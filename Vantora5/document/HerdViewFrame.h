#pragma once
// The window services a herd document asks of the window frame: finding and activating the open
// view of an object, opening new frames of a kind, and telling every view of the document that the
// herd changed. The frame implements it; a document without one opens no window.
#include <vector>

enum class HerdViewKind {
    Explorer,
    AnimalDetails,
    Events, // events and reminders
    Pedigree,
    Log,
    QuickSearch,
    Calendar,
    CheckList,
    MergedList,
    Report,
    Chart,
    Protocol,
};

// What a new frame's view is given before it is shown.
struct HerdViewRequest {
    int objectID = -1;
    std::vector<int> animalIDs; // details: the animals stepped through; events: the animals listed
    bool reminders = false;     // events view in reminders mode
    bool wholeHerd = false;     // reminders of the whole herd
    bool allDates = false;      // events view over every date, without its range panel
    bool progeny = false;       // pedigree view in progeny mode
    std::vector<int> listIDs;   // merged list: the check lists it merges
};

// The hint of an update after which only some animals' records differ (CVantoraDoc names them);
// the hints' other bits are 1 groups, 2 options, 4 a multi-user reload.
inline constexpr int kHintAnimals = 8;

class IHerdViewFrame {
public:
    virtual ~IHerdViewFrame() = default;
    // Activates the frame of the document's first view of the kind that shows the object (any
    // object for -1); for pedigree views `progeny` must match too. False when there is none.
    virtual bool ActivateView(HerdViewKind kind, int objectID, bool progeny) = 0;
    // A new frame of the kind on the document, given its initial update and the request; false
    // when no frame or no view could be made.
    virtual bool OpenView(HerdViewKind kind, const HerdViewRequest& request) = 0;
    // Re-reads what the document's open view of the kind shows (the message log); false when none.
    virtual bool RefreshView(HerdViewKind kind) = 0;
    // Every view of the document re-reads what the hint names (0 data, 1 groups, 2 options, 8 the
    // animals the document names).
    virtual void UpdateAllViews(int hint) = 0;
};
