/*
 * Binds the columns of one report item to its members by name. The report, query and event type
 * appear as whole-number IDs, while the property name, formula and label are separate texts.
 */
#include "database/ReportItemDescriptionRS.h"

void CReportItemDescriptionRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[ReportID]", &m_ReportID);
    CVTDBFieldExchange::BindLong(fields, "[SequenceNumber]", &m_SequenceNumber);
    CVTDBFieldExchange::BindLong(fields, "[QueryID]", &m_QueryID);
    CVTDBFieldExchange::BindLong(fields, "[ItemType]", &m_ItemType);
    CVTDBFieldExchange::BindLong(fields, "[EventTypeID]", &m_EventTypeID);
    CVTDBFieldExchange::BindText(fields, "[PropertyName]", &m_PropertyName);
    CVTDBFieldExchange::BindText(fields, "[Formula]", &m_Formula);
    CVTDBFieldExchange::BindText(fields, "[Label]", &m_Label);
}
