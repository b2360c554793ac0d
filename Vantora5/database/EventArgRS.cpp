/*
 * Ties the four EventArg columns to the record's members by name, each through the Bind call for
 * its type.
 */
#include "database/EventArgRS.h"

void CEventArgRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[EventID]", &m_EventID);
    CVTDBFieldExchange::BindLong(fields, "[EventTypeArgID]", &m_EventTypeArgID);
    CVTDBFieldExchange::BindText(fields, "[ArgValue]", &m_ArgValue);
    CVTDBFieldExchange::BindText(fields, "[ArgPromptDuplicate]", &m_ArgPromptDuplicate);
}
