#pragma once
// One conversion of an old herd database into a new herd file: the six steps in their fixed order,
// the message area, the fatal-failure routine and cancelling. The window that shows it implements
// CConversionUI; tests script one.
//
// The old herd is only read: its tables are copied into a private working copy first, and the
// old format's version steps change that copy.
//
// The new file is made under a temporary name beside the destination and put in its place only
// when every step has succeeded, so a failed or cancelled run never touches a file that stood at
// the destination.
#include "OldHerdSource.h"
#include "platform/core/FileReplacer.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class COldHerdStaging;
class CStagedSource;
struct sqlite3;

class CConversionUI {
public:
    virtual ~CConversionUI() = default;
    virtual void ShowActivity(const std::string&) {}
    virtual void ShowProgress(int /*percent*/) {}
    // The whole text of the message area after a line was added.
    virtual void ShowMessages(const std::string&) {}
    // The fatal failure: shown with the error icon.
    virtual void ShowFailure(const std::string&) {}
    // A message with an OK button and no icon.
    virtual void ShowNotice(const std::string&) {}
    // Keeps the window alive between rows; a cancel asked for there is seen at the next check.
    virtual void Pump() {}
};

class CConversion {
public:
    enum MessageType { msgError = 0, msgWarning = 1, msgInformation = 2 };

    CConversion(std::string sourcePath, std::string destinationPath, IOldHerdSource& source, CConversionUI& ui);
    ~CConversion();

    // Runs the six steps; true when every one succeeded.
    bool Run();
    void RequestCancel() { m_cancel = true; }
    bool IsCancelRequested() const { return m_cancel; }

    bool OpenSourceDatabase();
    bool UpgradeOldSchema();
    bool CreateDestination();
    bool PrepareDestination();
    bool ConvertData();
    bool FinalizeDestination();
    bool CopyTable(const std::string& table);

    void AddMessage(int type, const std::string& text);
    bool FailConversion(const std::string& text);
    void ShowNotice(const std::string& text) { m_ui.ShowNotice(text); }

    int GetErrorCount() const { return m_errors; }
    int GetWarningCount() const { return m_warnings; }
    const std::string& GetMessages() const { return m_messages; }
    // The language of the names the upgrade gives to what it creates: 1 English, else Spanish.
    void SetLanguage(int language) { m_language = language; }

    // The SQL literal of a text: NULL for an empty one, else quoted with inner quotes doubled,
    // carriage returns dropped and line feeds written as "|".
    static std::string QuoteSqlText(std::string_view text);
    // The SQL literal of one value of a column of that type and name; none for a type the
    // conversion does not know.
    static std::optional<std::string> FormatValue(const CSourceValue& value, int type, std::string_view column);
    // Runs SQL on a connection; false with the reason.
    static bool ExecuteSql(sqlite3* db, const std::string& sql, std::string& error);
    // The tables copied, in copy order.
    static const std::vector<std::string>& TableList();

private:
    bool Begin(const char* activity, const char* information);
    bool Exec(const std::string& sql, std::string& error);

    std::string m_sourcePath;
    std::string m_destinationPath;
    std::string m_workPath; // the new file while it is made
    std::unique_ptr<platform::FileReplacer> m_output;
    IOldHerdSource& m_source;
    // The old herd's tables are read into a working copy, where the old version steps run; the
    // new herd file is filled from that copy.
    std::unique_ptr<COldHerdStaging> m_staging;
    std::unique_ptr<CStagedSource> m_staged;
    std::map<std::string, std::string> m_loadErrors; // why a table of the old herd could not be read
    CConversionUI& m_ui;
    sqlite3* m_destination = nullptr;
    bool m_cancel = false;
    int m_language = 1;
    int m_errors = 0;
    int m_warnings = 0;
    std::string m_messages;
    int m_major = 4, m_minor = 100, m_edition = 69;
    std::string m_versionDate;
};
