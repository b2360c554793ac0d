/*
 * Ties the thirteen EventTypeArg columns to the members of CEventTypeArgRS, giving BindLong,
 * BindDouble, BindBool or BindText the address of a member of the matching type.
 */
#include "database/EventTypeArgRS.h"

void CEventTypeArgRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[EventTypeArgID]", &m_EventTypeArgID);
    CVTDBFieldExchange::BindLong(fields, "[EventTypeID]", &m_EventTypeID);
    CVTDBFieldExchange::BindText(fields, "[ArgPrompt]", &m_ArgPrompt);
    CVTDBFieldExchange::BindLong(fields, "[ArgType]", &m_ArgType);
    CVTDBFieldExchange::BindText(fields, "[ArgChoices]", &m_ArgChoices);
    CVTDBFieldExchange::BindBool(fields, "[Required]", &m_Required);
    CVTDBFieldExchange::BindLong(fields, "[SeqNbr]", &m_SeqNbr);
    // The limits exist twice, as whole numbers here and as doubles below. Both pairs are bound for
    // each row, whatever m_ArgType holds.
    CVTDBFieldExchange::BindLong(fields, "[MaxVal]", &m_MaxVal);
    CVTDBFieldExchange::BindLong(fields, "[MinVal]", &m_MinVal);
    CVTDBFieldExchange::BindDouble(fields, "[MaxValFloat]", &m_MaxValFloat);
    CVTDBFieldExchange::BindDouble(fields, "[MinValFloat]", &m_MinValFloat);
    CVTDBFieldExchange::BindBool(fields, "[CanDelete]", &m_CanDelete);
    CVTDBFieldExchange::BindText(fields, "[AbbreviatedArgPrompt]", &m_AbbreviatedArgPrompt);
}
