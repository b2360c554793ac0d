#pragma once
// What the protocol windows do to a design and its enrolments without windows: the check and the
// rebuild of a design from the rows the user entered, and stopping and deleting enrolments.
#include "platform/core/DateTime.h"

#include <optional>
#include <string>
#include <vector>

class CProtocolType;
class CVantoraObjectList;
class CVTDatabase;

// One row of the design grid: an event type by its name, and the days after the step before it
// (nothing when the cell is empty).
struct CProtocolDesignRow {
    std::string EventTypeName;
    std::optional<int> Due;
};

// Why a design was refused: the message (untranslated), and where the user's attention goes.
struct CProtocolDesignCheck {
    enum Focus { None, Name, Row };
    std::string Message; // empty: accepted
    Focus Where = None;
    int RowIndex = -1;
    bool Accepted() const { return Message.empty(); }
};

// Checks the name and the rows and, when every row holds, gives the design the name and one step
// per row, each due the running sum of the days so far. A refused design keeps its name and steps:
// the new steps are built apart and put in place only once every row found its event type.
CProtocolDesignCheck ApplyProtocolDesign(CProtocolType& design, const CVantoraObjectList& objects,
                                         const std::string& name,
                                         const std::vector<CProtocolDesignRow>& rows);

// The grid rows of a design: the days between each step and the one before it. A step whose event
// type is no longer in the herd is left out, and the next shown row counts from the last shown one.
std::vector<CProtocolDesignRow> ProtocolDesignRows(const CProtocolType& design,
                                                   const CVantoraObjectList& objects);

// The names the design grid offers: every event type of the herd but the reserved one, in list order.
std::vector<std::string> ProtocolEventTypeNames(const CVantoraObjectList& objects);

// Ends the enrolments on the date, all or none. Throws CVTDBException.
void StopProtocolEnrolments(CVTDatabase& db, const std::vector<int>& protocolIDs,
                            const platform::DateTime& endDate);
// Deletes the enrolments; their events stay, without a protocol. All or none. Throws CVTDBException.
void DeleteProtocolEnrolments(CVTDatabase& db, const std::vector<int>& protocolIDs);
