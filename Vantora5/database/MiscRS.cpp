/*
 * Binds the ID, backup date and backup code columns to the members of one Misc row.
 */
#include "database/MiscRS.h"

void CMiscRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[ID]", &m_ID);
    CVTDBFieldExchange::BindDate(fields, "[LastBackupDate]", &m_LastBackupDate);
    CVTDBFieldExchange::BindText(fields, "[BackupSecurityCode]", &m_BackupSecurityCode);
}
