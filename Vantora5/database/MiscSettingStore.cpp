/*
 * Reads and replaces whole-number settings that are stored as text under a name. Both methods
 * catch database exceptions themselves and pass them to ReportDBException, so a caller sees only
 * the default or an unchanged setting.
 */
#include "database/MiscSettingStore.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTRecordSet.h"
#include "database/VTTransactionGuard.h"

#include <cstdlib>

int CMiscSettingStore::GetInt(const std::string& name, int defaultValue) {
    try {
        CVTRecordSet rs(&m_database);
        rs.Open("SELECT * FROM MiscSetting WHERE SettingName = " + QuoteForSQL(name));
        if (rs.IsEOF())
            return defaultValue;
        // Leading blanks, a sign and digits; a text without digits reads as 0.
        return std::atoi(rs.GetTextValue("SettingValue").c_str());
    } catch (CVTDBException& e) {
        ReportDBException(FormatText("Unable to get setting %s", name.c_str()), e);
        return defaultValue;
    }
}

void CMiscSettingStore::SetInt(const std::string& name, int value) {
    try {
        // Delete and insert form one change, which serves a new name and an existing one alike. If
        // the insert throws, Commit is not reached and the old row stays.
        CVTTransactionGuard guard(m_database);
        m_database.ExecuteSQL("DELETE FROM MiscSetting WHERE SettingName = " + QuoteForSQL(name));
        m_database.ExecuteSQL("INSERT INTO MiscSetting (SettingName, SettingValue) VALUES (" + QuoteForSQL(name) +
                              ", '" + std::to_string(value) + "')");
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException(FormatText("Unable to set setting %s", name.c_str()), e);
    }
}
