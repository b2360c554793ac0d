/*
 * Binds the columns of one query field to its members, the query's ID and a sequence number among
 * them.
 */
#include "database/QueryFieldRS.h"

void CQueryFieldRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[QueryID]", &m_QueryID);
    CVTDBFieldExchange::BindLong(fields, "[SeqNbr]", &m_SeqNbr);
    CVTDBFieldExchange::BindText(fields, "[FieldName]", &m_FieldName);
    CVTDBFieldExchange::BindLong(fields, "[OperatorCode]", &m_OperatorCode);
    CVTDBFieldExchange::BindText(fields, "[Value]", &m_Value);
    // The three yes/no columns are bound to int members, since a bool would have no room for
    // kNullBool.
    CVTDBFieldExchange::BindBool(fields, "[Show]", &m_Show);
    CVTDBFieldExchange::BindBool(fields, "[ORInd]", &m_ORInd);
    CVTDBFieldExchange::BindBool(fields, "[IncludeInHotSynch]", &m_IncludeInHotSynch);
    CVTDBFieldExchange::BindLong(fields, "[SortCode]", &m_SortCode);
}
