// The herd document: new herds, closing and the backup reminder, herd information, name lists,
// the other small services and the window services.
#include "document/VantoraDoc.h"

#include "billing/BillingProfile.h"
#include "database/Globals.h"
#include "database/HerdInfoRS.h"
#include "database/Messages.h"
#include "database/MiscRS.h"
#include "database/StandardChartRS.h"
#include "database/TestRS.h"
#include "database/TranslationMap.h"
#include "database/VTDatabase.h"
#include "database/VTRecordSet.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/Semen.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/Profile.h"
#include "platform/core/Protect.h"
#include "platform/core/Text.h"
#include "platform/core/Version.h"
#include "reports/HtmlText.h"
#include "testday/TestDates.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

// Picks the number of the embedded template file by species and interface language. 0 means there
// is no template: species 2 with kPortuguese gives 0, while species 1 with kPortuguese gives 396.
int TemplateResourceFor(int species, int language) {
    if (species == 1) {
        switch (language) {
        case kEnglish:
            return 388;
        case kSpanish:
            return 390;
        case kPortuguese:
            return 396;
        default:
            return 0;
        }
    }
    if (species == 2) {
        switch (language) {
        case kEnglish:
            return 389;
        case kSpanish:
            return 391;
        default:
            return 0;
        }
    }
    return 0;
}

// Writes the template to `path` as a new herd file. The steps run from harmless to final: the
// template choice, the checks on an existing file and the loading of the resource all come before
// the single write, so a failure in any of them leaves the file at `path` untouched.
bool CreateHerdFileFromTemplate(const std::string& path, int species, int language, bool replaceExisting) {
    const int resource = TemplateResourceFor(species, language);
    if (resource == 0) {
        TranslatedMessageBox(
            "Vantora does not yet support creating a new database in your current language.");
        return false;
    }
    const QString qpath = QString::fromStdString(path);
    const QFileInfo existing(qpath);
    if (existing.exists()) {
        if (!replaceExisting) {
            // No system call has failed at this point, so the standard text for EEXIST is asked
            // for explicitly to fill in the reason.
            ShowMessageText(
                FormatTranslated("Cannot create new herd file %s: %s", path.c_str(), std::strerror(EEXIST)));
            return false;
        }
        // A folder of the same name exists too, but is not a file and must not be replaced.
        if (!existing.isFile() || !existing.isWritable()) {
            ShowMessageText(FormatTranslated("Unable to delete previous file %s", path.c_str()),
                            platform::MsgButtons::Ok, platform::MsgIcon::Error);
            return false;
        }
    }
    std::vector<unsigned char> bytes;
    if (!LoadResourceData(resource, "HRDX", bytes)) {
        TranslatedMessageBox("The database schema resource was not found");
        return false;
    }
    // Through the file replacer: an existing herd is either replaced whole or left as it was.
    std::string reason;
    // The view carries an explicit length because the template is binary data and may contain zero
    // bytes. It points into `bytes`, which must stay alive until the call returns.
    if (!platform::ReplaceFileContents(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &reason)) {
        ShowMessageText(FormatTranslated("Cannot create new herd file %s: %s", path.c_str(), reason.c_str()));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// New herd and closing

bool CVantoraDoc::OnNewDocument() {
    // Runs the wizard, creates the file, fills it if sample data was chosen, and only then loads
    // it as the current herd. Each step needs the result of the one before, and the first failure
    // ends the method with false.
    NewHerdRequest request;
    // FirstDB counts as 1 until a herd has been created, so a first run presets choice 0 (sample
    // data) and later runs preset choice 3 (empty herd).
    const int preset = platform::Profile::GetInt("Startup", "FirstDB", 1) != 0 ? 0 : 3;
    request.dataChoice = preset;
    if (!Host().RunNewHerdWizard(preset, request))
        return false;
    Host().SetHerdFolder(request.folder);
    // Any value other than 2 becomes 1, so the template lookup and LoadHerd get only these two
    // species.
    const int species = request.species == 2 ? 2 : 1;
    // The wizard has asked whether an existing file may be overwritten.
    if (!CreateHerdFileFromTemplate(request.herdFilePath, species, GetInterfaceLanguage(), true))
        return false;
    if (request.dataChoice == 0) {
        // The sample animals are written through a plain connection, before the herd is loaded, so
        // that LoadHerd finds them already in the file.
        if (!OpenDatabase(request.herdFilePath))
            return false;
        std::string error;
        const bool generated = Host().GenerateSampleHerd(*m_pDatabase, error);
        // The connection is closed whether or not the generator succeeded; `error` is a local copy
        // of the reason and can still be shown afterwards.
        CloseDatabase();
        if (!generated) {
            ShowMessageText(error);
            return false;
        }
    }
    if (!LoadHerd(false, species, request.herdFilePath))
        return false;
    try {
        // The delete and the insert belong together: Misc ends up with exactly one row, dated
        // today, so the reminder counts its days from the creation of the herd. Without the commit
        // neither change is kept.
        CVTTransactionGuard guard(*Db());
        Db()->ExecuteSQL("DELETE FROM Misc");
        CMiscRS rs(Db());
        rs.Open();
        rs.AddNew();
        rs.m_ID = 0;
        rs.m_LastBackupDate = GetToday();
        rs.Update();
        rs.Close();
        guard.Commit();
    } catch (CVTDBException&) {
        // A herd without the row simply has no backup reminder.
    }
    // The document takes over the new path and title only here, after the herd has been loaded.
    m_speciesID = species;
    m_pathName = request.herdFilePath;
    m_title = platform::FileNamePart(m_pathName);
    Host().AddToRecentFileList(m_pathName);
    // Reached only after success, so a cancelled or failed first attempt offers the sample data
    // again next time.
    platform::Profile::WriteInt("Startup", "FirstDB", 0);
    // Import (1) and enrolment (2) are posted rather than called, because they must run after this
    // command has returned and the document is complete. Choices 0 and 3 need no further step.
    if (request.dataChoice == 1)
        Host().PostCommand(32882);
    else if (request.dataChoice == 2)
        Host().PostCommand(32911);
    return true;
}

// Opens the herd named in the settings for an automation client, without a wizard or message box
// of its own. In a program the user started, it refuses and tells both sides: the client through
// m_lastError, the user through a message.
bool CVantoraDoc::OnNewAutomationDocument() {
    // The last error tells the client why nothing was created.
    if (Host().IsAutomationStart()) {
        const std::string path = platform::Profile::GetString("Settings", "PalmHerdDB", "");
        if (path.empty()) {
            m_lastError =
                Translate("No herd file is set for the handheld conduit (the setting PalmHerdDB is empty).");
            return false;
        }
        // Marks the document as opened for a client, so that OnCloseDocument does not record this
        // herd as the last one the user worked with.
        m_embedded = true;
        if (!LoadHerd(false, -1, path)) {
            m_lastError = FormatTranslated("Vantora cannot open the herd file %s.", path.c_str());
            return false;
        }
        m_pathName = path;
        m_title = platform::FileNamePart(path);
        return true;
    }
    // The user works in the running program: a handheld must not change the herd under it.
    Host().BringMainWindowForward();
    m_lastError = Translate("Please exit Vantora before performing a HotSync operation.");
    TranslatedMessageBox("Please exit Vantora before performing a HotSync operation.");
    return false;
}

// Drops everything that was built on the herd before the connection itself is closed. The object
// list is replaced by an empty one instead of being reset, because other methods here use
// m_pObjects without checking for null.
void CVantoraDoc::OnCloseDocument() {
    m_pDefaultBillingProfile.reset();
    m_pObjects = std::make_unique<CVantoraObjectList>(this);
    if (!m_embedded) {
        platform::Profile::WriteString("Startup", "LastHerdFile", m_pathName);
        platform::Profile::WriteInt("Startup", "LastSpeciesID", m_speciesID);
    }
    CloseDatabase();
}

// Decides whether a window may close. The backup question comes up only for the last window of the
// document, and a Cancel there ends the matter before the view is asked. An empty function counts
// as the view's consent.
bool CVantoraDoc::CanCloseFrame(bool lastFrameOfDocument, const std::function<bool()>& activeViewCanClose) {
    if (lastFrameOfDocument && !SaveModified())
        return false;
    return activeViewCanClose ? activeViewCanClose() : true;
}

// Asks about a backup when the last one is too old, and returns false only when the user cancels
// the closing. There is nothing to save here: the name comes from the place the method has in the
// closing sequence.
bool CVantoraDoc::SaveModified() {
    if (platform::Profile::GetInt("Settings", "BackupReminder", 1) == 0)
        return true;
    const platform::DateTime today = GetToday();
    // Starting with today makes a missing row or a failed read count as 0 days, so with the
    // default limit a database problem does not hold up closing.
    platform::DateTime lastBackup = today;
    try {
        CMiscRS rs(Db());
        rs.Open();
        if (!rs.IsEOF())
            lastBackup = rs.m_LastBackupDate;
    } catch (CVTDBException&) {
        lastBackup = today;
    }
    // An invalid stored date counts as 0 days as well.
    const int days = lastBackup.IsValid() ? platform::DateTime::WholeDaysBetween(lastBackup, today) : 0;
    // With the default limit of 7, a backup 6 days old passes silently and one 7 days old brings
    // up the question, since 7 is not below 7.
    if (days < platform::Profile::GetInt("Settings", "BackupDays", 7))
        return true;
    const int answer =
        ShowMessageText(FormatTranslated("It has been %d days since you last backed up your herd database.  "
                                         "Do you want to back it up now?",
                                         days),
                        platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question);
    if (answer == platform::IDYES)
        return RunBackupWizard();
    // No lets the closing go on without a backup; Cancel stops it.
    return answer != platform::IDCANCEL;
}

// Runs the wizard and then makes sure that the document has an open database again. The result is
// true on every path, so a closing that led here continues even if the wizard was cancelled.
bool CVantoraDoc::RunBackupWizard() {
    const bool backupMade = Host().RunBackupWizard(*this);
    // The wizard may have closed the connection to copy the file. OpenDatabase is called only in
    // that case, and the backup date can be stored only once a connection exists.
    if ((m_pDatabase && m_pDatabase->IsOpen()) || OpenDatabase(m_pathName)) {
        Host().SetStatusText("");
        if (backupMade)
            SetLastBackupDate();
    } else {
        TranslatedMessageBox("Unable to re-open herd database after backup. Please re-start Vantora.");
        // Without a database the document cannot go on working, so the program is asked to end
        // after the current command.
        Host().PostQuit();
    }
    return true;
}

// Compacts the open herd file and hands back its size in bytes before and after. If compacting
// fails, `sizeAfter` keeps the value the caller gave it.
bool CVantoraDoc::CompactDatabase(long long& sizeBefore, long long& sizeAfter) {
    try {
        const std::string path = Db()->GetPath();
        std::error_code ec;
        // With the error code overload a size that cannot be read gives -1 instead of an
        // exception, which the handler below would not catch.
        sizeBefore = static_cast<long long>(std::filesystem::file_size(path, ec));
        Host().SetStatusText(Translate("Compacting herd database..."));
        Db()->Compact();
        Host().SetStatusText("");
        sizeAfter = static_cast<long long>(std::filesystem::file_size(path, ec));
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Unable to compact herd database", e);
        // The status text is cleared on this path too, or the window would go on announcing the
        // compacting.
        Host().SetStatusText("");
        return false;
    }
}

// Stores today as the backup date in the first Misc row and adds that row, with ID 0, if the table
// is empty. The other columns of an existing row are not assigned here, among them the backup
// security code.
bool CVantoraDoc::SetLastBackupDate() {
    try {
        CMiscRS rs(Db());
        rs.Open();
        if (rs.IsEOF()) {
            rs.AddNew();
            rs.m_ID = 0;
        } else {
            rs.Edit();
        }
        rs.m_LastBackupDate = GetToday();
        rs.Update();
    } catch (CVTDBException&) {
        // The reminder then simply comes again.
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Herd information

std::string CVantoraDoc::GetHerdName() {
    // An empty result can mean no herd row, an empty name or a failed read; only the failure is
    // reported to the user. GetHerdID follows the same pattern.
    try {
        CHerdInfoRS rs(Db());
        rs.Open();
        return rs.IsEOF() ? std::string() : rs.m_FarmName;
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get herd name from database", e);
        return {};
    }
}

std::string CVantoraDoc::GetHerdID() {
    try {
        CHerdInfoRS rs(Db());
        rs.Open();
        return rs.IsEOF() ? std::string() : rs.m_HerdID;
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get herd ID from database", e);
        return {};
    }
}

// ---------------------------------------------------------------------------------------------
// Name and identifier lists

void CVantoraDoc::GetFemaleAnimalIDs(std::vector<int>& ids) {
    // Collects the animals whose gender today is the translated "F". The comparison is with the
    // translated text, so it depends on the interface language, as do the other gender tests here.
    ids.clear();
    const platform::DateTime today = GetToday();
    const std::string female = Translate("F");
    // The search keeps its place in `cursor`: -1 starts before the first object, and both find
    // calls must share the same variable.
    int cursor = -1;
    for (auto* animal = m_pObjects->FindFirstOfKind<CAnimal>(cursor); animal;
         animal = m_pObjects->FindNextOfKind<CAnimal>(cursor))
        if (animal->GetPropertyValue("Gender", today) == female)
            ids.push_back(animal->GetID());
}

// Lists possible sires by ID: male animals and all semen objects, in the order of the object list.
// Semen is taken without a gender test, and the caller cannot tell from an ID which kind it
// belongs to.
void CVantoraDoc::GetMaleAnimalAndSemenIDs(std::vector<int>& ids) {
    ids.clear();
    const platform::DateTime today = GetToday();
    const std::string male = Translate("M");
    for (int i = 0; i < m_pObjects->GetCount(); ++i) {
        CVantoraObject* object = m_pObjects->GetAt(i);
        if (auto* animal = dynamic_cast<CAnimal*>(object)) {
            if (animal->GetPropertyValue("Gender", today) == male)
                ids.push_back(animal->GetID());
        } else if (dynamic_cast<CSemen*>(object)) {
            ids.push_back(object->GetID());
        }
    }
}

namespace {

// Everything but the translated "No" counts as being in the herd, so an animal with an empty value
// stays in the name lists.
bool InHerd(CAnimal& animal, const platform::DateTime& today) {
    return animal.GetPropertyValue("In Herd", today) != Translate("No");
}

// Tells whether an animal is too young to be offered as a parent. An age that is missing or is not
// a number counts as not young, so such an animal is still offered.
bool IsYoung(CAnimal& animal, int species, const platform::DateTime& today) {
    const std::string age = animal.GetPropertyValue("Age", today);
    if (age == kNoWhole)
        return false;
    const auto value = platform::ParseDouble(age);
    if (!value)
        return false;
    // The limits differ in kind: for species 1 an age of 9.5 is young and 10 is not, while for
    // species 2 an age of 3 is still young and 3.5 is not.
    if (species == 1)
        return *value < 10;
    if (species == 2)
        return *value <= 3;
    return false;
}

// The sort is stable, so names that differ only in case keep the order in which they were
// collected.
void SortNoCase(std::vector<std::string>& names) {
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return platform::CompareNoCase(a, b) < 0;
    });
}

} // namespace

// Offers the names of females that are in the herd and old enough. Names are not made unique, so
// two animals with the same barn name give two entries.
void CVantoraDoc::GetDamNames(std::vector<std::string>& names) {
    names.clear();
    const platform::DateTime today = GetToday();
    std::vector<int> females;
    GetFemaleAnimalIDs(females);
    for (int id : females) {
        auto* animal = m_pObjects->FindByID<CAnimal>(id);
        // The lookup by ID can give null, so this is tested before the animal is used.
        if (animal && InHerd(*animal, today) && !IsYoung(*animal, m_speciesID, today))
            names.push_back(animal->GetPropertyValue("Barn Name", today));
    }
    SortNoCase(names);
}

void CVantoraDoc::GetSireNames(std::vector<std::string>& names) {
    names.clear();
    const platform::DateTime today = GetToday();
    const std::string male = Translate("M");
    const std::string yes = Translate("Yes");
    for (int i = 0; i < m_pObjects->GetCount(); ++i) {
        CVantoraObject* object = m_pObjects->GetAt(i);
        if (auto* animal = dynamic_cast<CAnimal*>(object)) {
            // An animal must pass all five tests to be listed, purpose code "4" included; a male
            // of any other code is left out.
            if (animal->GetPropertyValue("Gender", today) == male && InHerd(*animal, today) &&
                animal->GetPropertyValue("Neutered", today) != yes && !IsYoung(*animal, m_speciesID, today) &&
                animal->GetPropertyValue("Purpose Code", today) == "4")
                names.push_back(animal->GetPropertyValue("Barn Name", today));
        } else if (auto* semen = dynamic_cast<CSemen*>(object)) {
            // Semen has no age or herd test; it is listed unless it is marked inactive, and this
            // "Yes" is compared without regard to case.
            if (!platform::EqualsNoCase(semen->GetPropertyValue("Inactive", today), yes))
                names.push_back(semen->GetPropertyValue("Barn Name", today));
        }
    }
    SortNoCase(names);
}

// ---------------------------------------------------------------------------------------------
// Other herd services

int CVantoraDoc::FindOrAddTestDate(const platform::DateTime& date, int testType, const std::string& notes) {
    try {
        // The leading :: selects the free function; without it the name would refer to this method
        // itself. A database failure becomes -1 after it has been reported.
        return ::FindOrAddTestDate(*Db(), date, testType, notes);
    } catch (CVTDBException& e) {
        ReportDBException("Can't look up or create test date", e);
        return -1;
    }
}

void CVantoraDoc::GetQuickSearchFields(std::vector<std::string>& names) {
    names.clear();
    const int count = platform::Profile::GetInt("QuickSearch", "NumSearchFields", 0);
    // The entries are numbered from 1, so a count of 2 reads SearchField1 and SearchField2.
    for (int i = 1; i <= count; ++i) {
        const std::string name =
            platform::Profile::GetString("QuickSearch", FormatText("SearchField%d", i), "");
        // A stored name that CAnimal does not know as a property is dropped, so callers do not
        // receive a field that cannot be looked up.
        if (!name.empty() && CAnimal::FindPropertyIndex(name) >= 0)
            names.push_back(name);
    }
    if (names.empty() || names.size() > 3)
        names.push_back(m_settings.UseAnimalNumbers ? "Number" : "Barn Name");
}

void CVantoraDoc::SetQuickSearchFields(const std::vector<std::string>& names) {
    // The count decides how many entries are read back. Going from three fields to one leaves
    // SearchField2 and SearchField3 in the profile, but GetQuickSearchFields no longer reaches
    // them.
    platform::Profile::WriteInt("QuickSearch", "NumSearchFields", static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        platform::Profile::WriteString("QuickSearch", FormatText("SearchField%d", static_cast<int>(i + 1)),
                                       names[i]);
}

std::string CVantoraDoc::GetCurrencySymbol() {
    return platform::Profile::GetString("Settings", "CurrencySymbol", "$");
}

void CVantoraDoc::SetCurrencySymbol(const std::string& symbol) {
    platform::Profile::WriteString("Settings", "CurrencySymbol", symbol);
}

// Gives the key, or an empty string for no row, an unreadable key or a database failure. A caller
// that must tell these cases apart needs ReadBackupSecurityKey.
std::string CVantoraDoc::GetBackupSecurityKey() {
    try {
        CMiscRS rs(Db());
        rs.Open();
        if (rs.IsEOF())
            return {};
        // A key protected by another user or on another computer reads as no key.
        return platform::UnprotectForUser(rs.m_BackupSecurityCode).value_or(std::string());
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get security key from database", e);
        return {};
    }
}

// Separates "no key" from "key not readable": true with an empty `key` means that none is stored,
// false means that a stored key could not be unprotected or that the database failed.
bool CVantoraDoc::ReadBackupSecurityKey(std::string& key) {
    key.clear();
    try {
        CMiscRS rs(Db());
        rs.Open();
        if (rs.IsEOF() || rs.m_BackupSecurityCode.empty())
            return true;
        const auto readable = platform::UnprotectForUser(rs.m_BackupSecurityCode);
        if (readable)
            key = *readable;
        return readable.has_value();
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get security key from database", e);
        return false;
    }
}

// Protects the key and stores only the protected form. Protection comes first, so a failure there
// never touches the database.
bool CVantoraDoc::SetBackupSecurityKey(const std::string& key) {
    // A key that cannot be protected is not stored: the old one stays.
    const std::optional<std::string> stored = platform::ProtectForUser(key);
    if (!stored)
        return false;
    try {
        CMiscRS rs(Db());
        rs.Open();
        if (rs.IsEOF()) {
            rs.AddNew();
            rs.m_ID = 0;
            // A row created only to hold the key still needs a backup date, because SaveModified
            // reads it; with today's date the reminder starts counting at 0 days.
            rs.m_LastBackupDate = GetToday();
        } else {
            rs.Edit();
        }
        rs.m_BackupSecurityCode = *stored;
        rs.Update();
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Unable to save security key to database", e);
        return false;
    }
}

// Loads the default profile on first use and keeps it. The document owns the result, and the
// pointer is valid only until ReleaseDefaultBillingProfile or OnCloseDocument is called.
CBillingProfile* CVantoraDoc::GetDefaultBillingProfile() {
    if (!m_pDefaultBillingProfile) {
        m_pDefaultBillingProfile = std::make_unique<CBillingProfile>(0, this, true);
        // If profile 0 cannot be loaded, a new one takes its place, so callers do not get null.
        // The substitute is kept as well: loading is not tried again until the profile is
        // released.
        if (!m_pDefaultBillingProfile->Load())
            m_pDefaultBillingProfile = std::make_unique<CBillingProfile>(this, true);
    }
    return m_pDefaultBillingProfile.get();
}

// Makes the next GetDefaultBillingProfile read the profile from the database again.
void CVantoraDoc::ReleaseDefaultBillingProfile() {
    m_pDefaultBillingProfile.reset();
}

std::string CVantoraDoc::FormatReportHeader(const platform::DateTime& date) {
    std::string html;
    html += "<div>\n";
    html += "<table border=\"0\" width=\"100%\">\n";
    html += "<tr>\n";
    // This string is a format, so a percent sign is written twice; the next piece is joined as
    // plain text and needs only one. The minor number is padded to three digits: 5, 7 and 'a'
    // would give "5.007a".
    html += FormatText("<td valign=\"top\" width=\"50%%\"><font face=\"Arial\" size=\"1\">Vantora %d.%03d%c "
                       "</font></td>\n",
                       platform::kVersionMajor, platform::kVersionMinor, platform::kVersionLetter);
    html += "<td valign=\"top\" width=\"50%\"><p align=\"right\"><font face=\"Arial\" size=\"1\">" +
            EscapeHTML(m_title) + "<br>" + EscapeHTML(FormatDisplayDate(date)) + "</font></p></td>\n";
    html += "</tr>\n";
    html += "</table>\n";
    html += "</div>\n";
    return html;
}

// Takes a weight in the unit the user has set: kilograms are converted, so 100 becomes about
// 220.5, and pounds pass through unchanged.
double CVantoraDoc::WeightToPounds(double weight) {
    return m_settings.UseMetricMeasurements ? KilogramsToPounds(weight) : weight;
}

// ---------------------------------------------------------------------------------------------
// Standard chart tables

bool CVantoraDoc::DeleteStandardChart(int chartID) {
    try {
        // The rows that refer to the chart go before the chart itself, and all three deletes share
        // one transaction, so a failure cannot leave a chart without its lines or data. An ID with
        // no rows deletes nothing and still returns true.
        CVTTransactionGuard guard(*Db());
        Db()->ExecuteSQL(FormatText("DELETE FROM StandardChartData WHERE ChartID = %d", chartID));
        Db()->ExecuteSQL(FormatText("DELETE FROM StandardChartLine WHERE ChartID = %d", chartID));
        Db()->ExecuteSQL(FormatText("DELETE FROM StandardChart WHERE ChartID = %d", chartID));
        guard.Commit();
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Unable to delete standard chart", e);
        return false;
    }
}

// Fills two parallel lists: ids[i] belongs to names[i]. After a failure they may hold the rows
// read so far, so the result must be checked before they are used.
bool CVantoraDoc::GetStandardChartList(std::vector<int>& ids, std::vector<std::string>& names) {
    ids.clear();
    names.clear();
    try {
        CStandardChartRS rs(Db());
        // The sort order has to be set before Open, which runs the query.
        rs.m_strSort = "ChartName";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            ids.push_back(rs.m_ChartID);
            names.push_back(rs.m_ChartName);
        }
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get list of standard charts", e);
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Window services

bool CVantoraDoc::OpenAnimalDetails(int animalID, const std::vector<int>* navigation) {
    // Brings an open details view of this animal forward or else opens a new one. -1 stands for no
    // animal, and without a frame there is nowhere to show a view.
    if (animalID == -1 || !m_viewFrame)
        return false;
    if (m_viewFrame->ActivateView(HerdViewKind::AnimalDetails, animalID, false))
        return true;
    HerdViewRequest request;
    request.objectID = animalID;
    // The navigation list reaches only a newly opened view; a view that was merely activated above
    // does not receive it.
    if (navigation)
        request.animalIDs = *navigation;
    return m_viewFrame->OpenView(HerdViewKind::AnimalDetails, request);
}

// Asks for a view on every call, without looking for an open one first, because the request is a
// list of animals and not a single ID.
bool CVantoraDoc::ShowEventsView(const std::vector<int>& animalIDs) {
    if (!m_viewFrame)
        return false;
    HerdViewRequest request;
    request.animalIDs = animalIDs;
    return m_viewFrame->OpenView(HerdViewKind::Events, request);
}

bool CVantoraDoc::ShowRemindersView(const std::vector<int>& animalIDs, bool wholeHerd) {
    if (!m_viewFrame)
        return false;
    HerdViewRequest request;
    request.animalIDs = animalIDs;
    // Reminders use the same kind of view as events; this flag is what tells them apart.
    request.reminders = true;
    request.wholeHerd = wholeHerd;
    return m_viewFrame->OpenView(HerdViewKind::Events, request);
}

bool CVantoraDoc::ShowPedigreeView(int objectID, bool progeny) {
    if (objectID == -1 || !m_viewFrame)
        return false;
    // `progeny` is part of the search, so the pedigree and the progeny of one animal are looked
    // for as separate views.
    if (m_viewFrame->ActivateView(HerdViewKind::Pedigree, objectID, progeny))
        return true;
    HerdViewRequest request;
    request.objectID = objectID;
    request.progeny = progeny;
    return m_viewFrame->OpenView(HerdViewKind::Pedigree, request);
}

// Follows the activate-or-open pattern of the details view, with the chart ID as the object; the
// check list, report and protocol methods below do the same with their own IDs.
bool CVantoraDoc::ShowChartView(int chartID) {
    if (chartID == -1 || !m_viewFrame)
        return false;
    if (m_viewFrame->ActivateView(HerdViewKind::Chart, chartID, false))
        return true;
    HerdViewRequest request;
    request.objectID = chartID;
    return m_viewFrame->OpenView(HerdViewKind::Chart, request);
}

bool CVantoraDoc::ShowCheckListView(int queryID) {
    if (queryID == -1 || !m_viewFrame)
        return false;
    if (m_viewFrame->ActivateView(HerdViewKind::CheckList, queryID, false))
        return true;
    HerdViewRequest request;
    request.objectID = queryID;
    return m_viewFrame->OpenView(HerdViewKind::CheckList, request);
}

bool CVantoraDoc::ShowReportView(int reportID) {
    if (reportID == -1 || !m_viewFrame)
        return false;
    if (m_viewFrame->ActivateView(HerdViewKind::Report, reportID, false))
        return true;
    HerdViewRequest request;
    request.objectID = reportID;
    return m_viewFrame->OpenView(HerdViewKind::Report, request);
}

bool CVantoraDoc::ShowProtocolView(int protocolTypeID) {
    if (protocolTypeID == -1 || !m_viewFrame)
        return false;
    if (m_viewFrame->ActivateView(HerdViewKind::Protocol, protocolTypeID, false))
        return true;
    HerdViewRequest request;
    request.objectID = protocolTypeID;
    return m_viewFrame->OpenView(HerdViewKind::Protocol, request);
}

bool CVantoraDoc::ShowLogView() {
    if (!m_viewFrame)
        return false;
    // The log belongs to no object, hence -1. An open log is refreshed after it comes forward, and
    // the result is then that of the refresh.
    if (m_viewFrame->ActivateView(HerdViewKind::Log, -1, false))
        return m_viewFrame->RefreshView(HerdViewKind::Log);
    return m_viewFrame->OpenView(HerdViewKind::Log, HerdViewRequest{});
}

bool CVantoraDoc::ShowQuickSearchView() {
    // The frame is tested first, so without one the result is false and OpenView is not called.
    return m_viewFrame && m_viewFrame->OpenView(HerdViewKind::QuickSearch, HerdViewRequest{});
}
