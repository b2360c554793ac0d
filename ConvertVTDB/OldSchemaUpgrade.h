#pragma once
// The version steps of the old herd format, run on the working copy of an old herd: each brings
// the copy from its stored version to the next one, up to 4.100, the last version of the old
// format, so that the copy always holds the same tables and columns, whatever the age of the file.
#include <compare>
#include <optional>
#include <string>
#include <vector>

class CConversion;
struct sqlite3;

struct OldVersion {
    int major = 0;
    int minor = 0;
    auto operator<=>(const OldVersion&) const = default;
};

class COldSchemaUpgrade {
public:
    // language: 1 names what the steps create in English, any other value in Spanish.
    COldSchemaUpgrade(sqlite3* db, CConversion& run, int language);

    // Reads the stored version and runs the steps it needs; false after a failure, which has been
    // reported to the user.
    bool Run();

    // The version steps that run on a file of this stored version, by their target versions;
    // none for a current file.
    static std::vector<OldVersion> StepsFor(OldVersion stored);
    static constexpr OldVersion kCurrent{4, 100};

    // The name given to what the steps create, in the run's language.
    std::string LocalizeGroupName(const std::string& english) const;

private:
    bool RunStep(OldVersion target);
    bool Exec(const std::string& sql, std::string& error);
    // A statement whose failure ends the upgrade with the named message.
    bool Statement(const std::string& sql, const char* failure = nullptr);
    // Statements whose failure is of no account: the first that fails ends the list.
    void Ignorable(const std::vector<std::string>& statements);
    bool TableExists(const std::string& table);
    bool ColumnExists(const std::string& table, const std::string& column);
    bool Register(const std::string& table, const std::string& column, int jetType);
    bool AddColumn(const std::string& table, const std::string& column, int jetType, const std::string& fill);
    bool AddLongColumn(const std::string& table, const std::string& column, std::optional<int> fill);
    bool AddBoolColumn(const std::string& table, const std::string& column, std::optional<bool> fill);
    bool AddTextColumn(const std::string& table, const std::string& column, int size);
    bool AddDoubleColumn(double fill);
    bool AddCurrencyColumn(const std::string& table, int fill);
    bool CreateTableIfMissing(const std::string& table, const std::string& statement);
    bool WriteVersionRow(OldVersion version);
    int AddGroup(const std::string& name, int category, bool canDelete);
    int FindEventGroupId();
    bool RemoveObjectFromGroups();
    bool AddObjectToGroup(int group);
    void ReportDaoException(const std::string& operation, const std::string& error);
    bool AddEmbryoTransferEventType();

    sqlite3* m_db;
    CConversion& m_run;
    int m_language;
    OldVersion m_stored;
};
