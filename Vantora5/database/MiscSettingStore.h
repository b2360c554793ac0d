#pragma once
// Whole-number settings of one herd kept by name in the herd file's MiscSetting table. Failures
// are reported to the user; a read then gives the default and a write leaves the old value.
#include "database/VTDatabase.h"

#include <string>

class CMiscSettingStore {
public:
    explicit CMiscSettingStore(CVTDatabase& database) : m_database(database) {}

    int GetInt(const std::string& name, int defaultValue);
    void SetInt(const std::string& name, int value);

private:
    CVTDatabase& m_database;
};
