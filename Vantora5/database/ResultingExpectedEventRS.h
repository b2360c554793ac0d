/*
 * Declares a record set that reads ResultingExpectedEvent by default; a row names one event type,
 * a second one expected from it and a number of days, all as integers.
 */
#pragma once
// The rows of the ResultingExpectedEvent table of the herd file.

#include "database/VTRecordSet.h"

class CResultingExpectedEventRS : public CVTRecordSet {
public:
    explicit CResultingExpectedEventRS(CVTDatabase* database) : CVTRecordSet(database) {}

    int m_EventTypeID = 0;
    int m_ResultingExpectedEventTypeID = 0;
    int m_ResultingExpectedEventDays = 0;
    int m_ComputeFromLastEventID = 0;

protected:
    std::string GetDefaultSQL() const override { return "[ResultingExpectedEvent]"; }
    void DoFieldExchange(CVTDBFieldExchange::Fields& fields) override;
};
