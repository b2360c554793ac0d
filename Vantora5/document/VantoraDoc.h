#pragma once
// The herd document: one per open herd file. It owns the connection, every herd object held in
// memory, the plain lists of breeds, groups and technicians, and the settings of the herd's
// species; it opens (and upgrades), loads, reloads and closes a herd and offers the services the
// views, dialogs and herd objects share. Questions go through the message sink; what it needs of
// the application goes through IVantoraDocHost, and the windows it opens through IHerdViewFrame.
#include "database/VTDBException.h"
#include "document/HerdViewFrame.h"
#include "document/VantoraDocHost.h"
#include "model/DerivedAnimalProperty.h"
#include "model/GroupInfo.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "model/QueryFieldDef.h"
#include "model/VantoraObject.h"
#include "platform/core/DateTime.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CVTDatabase;
class CEventType;
class CBillingProfile;

// File probes of an open: whether the file can be read (the system's reason when not), whether it
// is an SQLite file, whether it is a herd file of the old Access format.
bool CanReadFile(const std::string& path, std::string& error);
bool IsSQLiteFile(const std::string& path);
bool IsOldHerdFile(const std::string& path);

// The template herd file of a species (1 cows, 2 goats) in an interface language; 0 when there is
// none.
int TemplateResourceFor(int species, int language);

// Writes a new herd file from the template of the species and language: to a temporary name in the
// target folder, then renamed into place. An existing file is replaced only when asked. False with
// the message shown.
bool CreateHerdFileFromTemplate(const std::string& path, int species, int language, bool replaceExisting);

// Brings an open herd file to the program's schema: the upgrade steps it lacks and the program's
// version row, in one transaction (inside the caller's, a savepoint) that takes the write lock first
// and reads the file's version again under it, since another copy may have upgraded the file a
// moment before. A file as new as the program, or newer, is left as it is. Throws CVTDBException;
// the file is then unchanged.
void UpgradeHerdSchema(CVTDatabase& database);

class CVantoraDoc : public CHerdDocument {
public:
    // The host is borrowed and must outlive the document; without one the document runs standalone.
    explicit CVantoraDoc(IVantoraDocHost* host = nullptr);
    ~CVantoraDoc() override;
    CVantoraDoc(const CVantoraDoc&) = delete;
    CVantoraDoc& operator=(const CVantoraDoc&) = delete;

    // The window frame that shows this document's views; null while there is none.
    void SetViewFrame(IHerdViewFrame* frame) { m_viewFrame = frame; }
    IHerdViewFrame* GetViewFrame() const { return m_viewFrame; }
    void UpdateAllViews(int hint);
    // Tells every view that only these animals' records changed (hint kHintAnimals): a view that
    // shows many animals reads again what it shows of these alone; any other view re-reads what it
    // shows, as for a change of the herd's data.
    void UpdateAnimalViews(const std::vector<int>& animalIDs);
    // The animals of the update under way that UpdateAnimalViews began; empty during any other.
    const std::vector<int>& GetChangedAnimals() const { return m_changedAnimals; }

    // --- Opening and schema upgrade ---
    // Opens an existing herd file (the whole sequence: checks, conversion offer, upgrade, load).
    bool OnOpenDocument(const std::string& path);
    // Opens the connection, upgrades, reads or writes the HerdInfo row (species -1 for an existing
    // herd, 1 or 2 for a file just made) and loads the herd.
    bool LoadHerd(bool askBeforeUpgrade, int species, const std::string& path);
    bool OpenDatabase(const std::string& path);
    void CloseDatabase();
    // False means the open must be abandoned.
    bool UpgradeSchema(bool askBeforeUpgrade, const std::string& path);
    // Throws CVTDBException.
    const std::string& GetHerdFilePath() const { return m_herdFilePath; }
    const std::string& GetHerdFileName() const { return m_herdFileName; }
    // The name, without folder, of the herd file as it was opened or created.
    const std::string& GetHerdFileTitle() const { return m_title; }
    // The document's path name (also for a new herd, whose file path stays empty).
    const std::string& GetPathName() const { return m_pathName; }
    const std::string& GetLastError() const { return m_lastError; }
    const std::string& GetTitle() const { return m_title; }

    // --- Loading ---
    // Replaces the whole herd in memory; false after a reported failure.
    bool LoadObjects();
    bool SaveSettings();
    CHerdSettings& Settings() { return m_settings; }
    // The settings as the file holds them now; false when it has no row for the herd's species.
    // Database failures throw CVTDBException.
    bool ReadStoredSettings(CHerdSettings& stored);
    // The settings as they were read when memory last followed the file: a save keeps every value
    // that still equals its value here.
    const CHerdSettings& GetSettingsAsRead() const { return m_settingsAsRead; }

    // --- Field catalogue and derived properties ---
    CDerivedAnimalPropertyList& GetDerivedProperties() override;
    void AddDerivedProperties(CEventType& eventType);
    void RemoveDerivedProperties(int eventTypeID);
    // The field catalogue: the selectable animal properties, then every derived property; built on
    // the first request after it was marked stale.
    CQueryFieldDefList& GetQueryFieldDefs() override;
    void InvalidateQueryFieldDefs();
    static int ArgTypeToPropertyType(int argType);

    // --- Groups, breeds, technicians ---
    int AddGroup(int parentGroupID, const std::string& name, int groupTypeID, bool canDelete, bool addToList,
                 int groupNumber) override;
    void ForgetGroup(int groupID) override;
    bool DeleteGroup(int groupID);
    bool RenameGroup(int groupID, const std::string& name);
    CGroupInfo* FindGroupInfo(int groupID) override;
    // Every group below one, at any depth, parents before children.
    void GetChildGroupIDs(int groupID, std::vector<int>& ids) override;
    void GetChildGroupIDs(int groupID, std::vector<int>& ids, bool recursive);
    void GetGroupMembers(int groupID, std::vector<int>& ids, bool includeSubgroups);
    bool IsNotInHerdGroup(int groupID);
    std::string GetGroupPremiseID(int groupID, std::string* holdingGroupName = nullptr);
    bool AddObjectToGroup(int objectID, int groupID);
    bool SetObjectGroup(int objectID, int groupID);
    bool RemoveFromAllGroups(int objectID);
    bool ApplyAutoMoveToGroup(int animalID, int eventTypeID, const platform::DateTime& eventDate);
    int GetAnimalsGroupID() override { return m_animalRootGroupID; }
    int GetNotInHerdGroupID() override { return m_notInHerdGroupID; }
    int GetImportedGroupID() const { return m_importedGroupID; }
    const CGroupInfoList& GetGroups() const { return m_groups; }

    int AddBreed(const std::string& name, int iconIndex);
    bool DeleteBreed(int breedID);
    CBreedInfo* FindBreedInfo(int breedID);
    const CBreedInfoList& GetBreeds() const { return m_breeds; }

    void AddOperatorInfo(int operatorID, const std::string& name, const std::string& notes);
    void RenameOperatorInfo(int operatorID, const std::string& name);
    void SetOperatorInfo(int operatorID, const std::string& name, const std::string& notes);
    void UpdateOperatorInfo(int operatorID, const std::string& name, const std::string& notes) {
        SetOperatorInfo(operatorID, name, notes);
    }
    bool DeleteOperatorInfo(int operatorID);
    std::string GetOperatorName(int operatorID);
    const COperatorInfoList& GetOperators() const { return m_operators; }

    // --- New herd, closing, backup reminder ---
    // The new herd the user asked for (the new herd wizard and the template).
    bool OnNewDocument();
    // The document an automation client asked for. Started for automation: the herd the handheld
    // conduit's setting names, without a window. Run by the user: the main window comes forward with
    // the request to leave the program first. False when nothing was opened, the reason in the last
    // error.
    bool OnNewAutomationDocument();
    // Deletes the herd in memory, remembers the herd for the next start and closes the file.
    void OnCloseDocument();
    // Whether a frame may close: the backup reminder when it is the document's last frame, then the
    // active view's vote.
    bool CanCloseFrame(bool lastFrameOfDocument, const std::function<bool()>& activeViewCanClose);
    // The backup reminder; true lets the close go on.
    bool SaveModified();
    bool RunBackupWizard();
    bool CompactDatabase(long long& sizeBefore, long long& sizeAfter);
    bool SetLastBackupDate();
    bool RecordBackupDate() { return SetLastBackupDate(); }
    void SetEmbedded(bool embedded) { m_embedded = embedded; }

    // --- Herd information, name lists, other services ---
    std::string GetHerdName();
    std::string GetHerdID();
    void GetFemaleAnimalIDs(std::vector<int>& ids);
    void GetMaleAnimalAndSemenIDs(std::vector<int>& ids);
    void GetDamNames(std::vector<std::string>& names);
    void GetSireNames(std::vector<std::string>& names);
    int FindOrAddTestDate(const platform::DateTime& date, int testType, const std::string& notes);
    void GetQuickSearchFields(std::vector<std::string>& names);
    void SetQuickSearchFields(const std::vector<std::string>& names);
    std::string GetCurrencySymbol() override;
    void SetCurrencySymbol(const std::string& symbol);
    std::string GetBackupSecurityKey();
    // The herd's key; false when a key is stored but cannot be read here (protected by another
    // user or on another computer) or the file cannot be read, so that nothing goes on with an
    // empty key by mistake.
    bool ReadBackupSecurityKey(std::string& key);
    bool SetBackupSecurityKey(const std::string& key);
    CBillingProfile* GetDefaultBillingProfile();
    void ReleaseDefaultBillingProfile();
    std::string FormatReportHeader(const platform::DateTime& date);
    double WeightToPounds(double weight);

    // --- Standard chart tables ---
    // Deletes a chart's rows (points, lines, chart) all or nothing; the object list is not touched.
    bool DeleteStandardChart(int chartID);
    // The identifiers and names of every stored chart, by name.
    bool GetStandardChartList(std::vector<int>& ids, std::vector<std::string>& names);

    // --- Window services ---
    bool OpenAnimalDetails(int animalID, const std::vector<int>* navigation);
    bool ShowEventsView(const std::vector<int>& animalIDs);
    bool ShowRemindersView(const std::vector<int>& animalIDs, bool wholeHerd);
    bool ShowPedigreeView(int objectID, bool progeny);
    bool ShowLogView();
    // Activates the open view of the chart or opens one.
    bool ShowChartView(int chartID);
    // Activates the open view of the check list or opens one.
    bool ShowCheckListView(int queryID);
    // Activates the open view of the report or opens one.
    bool ShowReportView(int reportID);
    // Activates the open view of the protocol design or opens one.
    bool ShowProtocolView(int protocolTypeID);
    bool ShowQuickSearchView();

    // --- CHerdDocument ---
    CVTDatabase* GetDatabase() override { return m_pDatabase.get(); }
    CVantoraObjectList& GetObjectList() override { return *m_pObjects; }
    const CHerdSettings& GetHerdSettings() override { return m_settings; }
    int GetSpeciesID() override { return m_speciesID; }

    std::string m_lastError; // what the automation interface reports as its last error

private:
    bool OpenDocumentChecked(const std::string& path);
    void ReadHerdInfo(int species);
    void FindSpecialGroup(const CGroupInfo& group);
    void WarnMissingGroups();
    void LoadSettingsRow();
    void ClearExitData(int animalID);
    IVantoraDocHost& Host();
    // The connection; throws CVTDBException while the herd file is closed.
    CVTDatabase* Db();

    IVantoraDocHost* m_host;
    IHerdViewFrame* m_viewFrame = nullptr;
    std::vector<int> m_changedAnimals;
    std::unique_ptr<CVTDatabase> m_pDatabase;
    std::unique_ptr<CVantoraObjectList> m_pObjects;
    CBreedInfoList m_breeds;
    CGroupInfoList m_groups;
    COperatorInfoList m_operators;
    int m_animalRootGroupID = -1;
    int m_notInHerdGroupID = -1;
    int m_importedGroupID = -1;
    CDerivedAnimalPropertyList m_derivedProperties;
    bool m_derivedPropertiesBuilt = false;
    CQueryFieldDefList m_queryFieldDefs;
    bool m_queryFieldDefsBuilt = false;
    CHerdSettings m_settings;
    // The settings as last read from or written to the file: a save writes what differs from them.
    CHerdSettings m_settingsAsRead;
    int m_speciesID = 1;
    std::unique_ptr<CBillingProfile> m_pDefaultBillingProfile;
    std::string m_herdFilePath;
    std::string m_herdFileName;
    std::string m_pathName;
    std::string m_title;
    bool m_embedded = false;
};
