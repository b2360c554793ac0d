#pragma once
// A protocol design: a prescribed series of events for an animal, an initial event and further
// events expected a fixed number of days after it. An animal's enrolment is a row of the Protocol
// table, and the events recorded under it carry its ProtocolID.
#include "model/VantoraObject.h"

#include <memory>
#include <string>
#include <vector>

// One step: an event type expected AtDay days after the initial event (step 0, at day 0).
struct CProtocolEventDef {
    int EventTypeID = -1;
    int AtDay = 0;
};
using CProtocolEventDefList = std::vector<std::unique_ptr<CProtocolEventDef>>;

// One step of one enrolment: occurred on its date, or due on its date (no date when the initial
// event was never recorded). The step is borrowed from the design: discard the schedule before the
// design's steps change.
struct CProtocolSubItem {
    const CProtocolEventDef* step = nullptr;
    bool occurred = false;
    platform::DateTime date;
};

// One enrolment as scheduled: one sub-item per step of the design, in step order.
struct CProtocolItem {
    int AnimalID = -1;
    int ProtocolID = -1;
    platform::DateTime StartDate;
    platform::DateTime EndDate; // no date while the enrolment runs
    std::vector<CProtocolSubItem> subItems;
};
using CProtocolItemList = std::vector<std::unique_ptr<CProtocolItem>>;

// How a step of an enrolment stands today.
enum class ProtocolStepStatus { Occurred, NoDueDate, Overdue, Future, DueNow };
ProtocolStepStatus GetProtocolStepStatus(const CProtocolSubItem& subItem, const platform::DateTime& today);

class CProtocolType : public CVantoraObject {
public:
    CProtocolType(int id, CHerdDocument* document) : CVantoraObject(id, document) {}

    std::string GetName() const { return Name; }
    bool IsLoaded() const { return m_loaded; }
    int GetStepCount() const { return static_cast<int>(Steps.size()); }
    const CProtocolEventDef* GetStep(int index) const { return Steps[static_cast<size_t>(index)].get(); }
    CProtocolEventDef* AddStep(int eventTypeID, int atDay);
    void RemoveAllSteps() { Steps.clear(); }
    // Drops the steps of an event type deleted from the herd, as its deletion dropped their rows;
    // the design's other unsaved changes stay. Discard any schedule made from the design first.
    void RemoveStepsOfType(int eventTypeID);
    // Reads the stored design again, dropping the changes made in memory since.
    bool Reload() {
        m_loaded = false;
        return Load();
    }

    // Reads the name and the steps once; a failure is reported and the next call reads again.
    bool Load();
    // Forgets what was read, so that the next Load reads the design again.
    void Unload() { m_loaded = false; }
    // Writes the name and replaces every step row, all or nothing (inside a caller's transaction,
    // as part of it); a failure is reported and the object keeps its unsaved state.
    bool Save();
    // The enrolments started on or after `since` (only the running ones with activeOnly), by
    // animal, each with the schedule of its steps; null after a database failure (reported).
    std::unique_ptr<CProtocolItemList> LoadEnrolments(const platform::DateTime& since, bool activeOnly) const;

    // The protocol's name whatever is asked: it is the one property.
    std::string GetPropertyValue(std::string_view name, const platform::DateTime& asOf) override;
    int GetPropertyCount() const override { return 1; }
    std::string GetPropertyName(int index) const override;
    int GetPropertyType(int index) const override;

    // Adds one design per ProtocolType row and loads its steps (a design whose steps cannot be read
    // stays unloaded). Throws CVTDBException when the table itself cannot be read.
    static void LoadAll(CHerdDocument* document, CVantoraObjectList& objects);

    std::string Name;            // at most 100 characters, unique in the herd without regard to case
    CProtocolEventDefList Steps; // ascending AtDay

private:
    bool m_loaded = false;
};
