// The herd document: opening and schema upgrade, loading the herd, the herd settings, the derived
// properties and the field catalogue.
#include "document/VantoraDoc.h"

#include "billing/BillingProfile.h"
#include "billing/Customer.h"
#include "database/AnimalSummaryQueryRS.h"
#include "database/BillingProfileRS.h"
#include "database/BreedRS.h"
#include "database/CustomerRS.h"
#include "database/Globals.h"
#include "database/GroupRS.h"
#include "database/HerdInfoRS.h"
#include "database/Messages.h"
#include "database/OperatorRS.h"
#include "database/ProtocolTypeRS.h"
#include "database/QueryRS.h"
#include "database/Report2RS.h"
#include "database/SemenRS.h"
#include "database/SettingsRS.h"
#include "database/StandardChartRS.h"
#include "database/VTDatabase.h"
#include "database/VTRecordSet.h"
#include "database/VTTransactionGuard.h"
#include "database/VersionRS.h"
#include "events/ProtocolType.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Semen.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/core/Version.h"
#include "reports/Query.h"
#include "reports/Report2.h"
#include "reports/StandardChart.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Schema changes of the herd file since version 5.000, in the order they run. A file runs every
// step newer than its own version, together with its new Version row, in one transaction.
struct UpgradeStep {
    // The version that brings the change in. A step runs when this pair is above the file's own
    // version, so several steps may share one version and then run in table order.
    int major;
    int minor;
    const char* sql;
};

// Order matters: ScheduleParam and ScheduleLog refer to Schedule, and the ParlorNumber update
// needs the column added just before it. Add new steps at the end with the version of the program
// that brings them. A file already at 5.005 never runs a further step marked 5.005, and a step
// marked above the program's version would run now and again at the next upgrade, because only the
// program's version is recorded.
const UpgradeStep kUpgradeSteps[] = {
    {5, 0,
     "CREATE TABLE Activity (\nActivityID int NOT NULL,\nActivityType int,\nAnimalID int NOT NULL,\n"
     "ActivityDate DateTime,\nActivityValue int,\nNotes varchar(100),\n"
     "CONSTRAINT PK_Activity PRIMARY KEY (ActivityID ASC),\nCONSTRAINT FK_Activity_Animal FOREIGN KEY "
     "(AnimalID)\n"
     "REFERENCES Animal(AnimalID) ON DELETE CASCADE)\n"},
    {5, 2, "ALTER TABLE Animal ADD MonitorTag VARCHAR(32) NULL"},
    {5, 4,
     "CREATE TABLE Schedule (\nScheduleID int NOT NULL,\nTaskTypeID int NOT NULL,\nTaskDescription "
     "varchar(128),\n"
     "Frequency int,\nFlags int,\nEnabled bit,\nNextScheduledRunDateTime DateTime,\n"
     "CONSTRAINT PK_Schedule PRIMARY KEY (ScheduleID))\n"},
    {5, 4,
     "CREATE TABLE ScheduleParam (\nScheduleID int NOT NULL,\nParamName varchar(128),\nParamValue "
     "varchar(128),\n"
     "CONSTRAINT FK_ScheduleParam_Schedule FOREIGN KEY (ScheduleID)\n"
     "REFERENCES Schedule(ScheduleID) ON DELETE CASCADE)\n"},
    {5, 4,
     "CREATE TABLE ScheduleLog (\nScheduleID int NOT NULL,\nBeginRunDateTime DateTime,\nEndRunDateTime "
     "DateTime,\n"
     "ResultCode int,\nResultMsg varchar(255),\nCONSTRAINT FK_ScheduleLog_Schedule FOREIGN KEY (ScheduleID)\n"
     "REFERENCES Schedule(ScheduleID) ON DELETE CASCADE)\n"},
    {5, 5, "ALTER TABLE Animal ADD COLUMN ParlorNumber int\n"},
    {5, 5, "UPDATE Animal SET ParlorNumber = NULL\n"},
};

// Compares major first and minor only on a tie: 6.0 is newer than 5.5, 5.4 is newer than 5.2, and
// equal versions are not newer.
bool IsNewer(int major, int minor, int thanMajor, int thanMinor) {
    return major > thanMajor || (major == thanMajor && minor > thanMinor);
}

// Succeeds only when the file holds at least count bytes; a shorter or empty file gives false, so
// the format checks below treat it as not theirs.
bool ReadFirstBytes(const std::string& path, size_t count, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(count, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(count));
    return static_cast<size_t>(file.gcount()) == count;
}

// The text after the last '.' of the file name; empty when it has none.
std::string Extension(const std::string& path) {
    // Only the file name is searched, so a dot in a folder name is not taken for an extension.
    // "herd.old.hrd" gives "hrd".
    const std::string name = platform::FileNamePart(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The same bytes in both files.
bool SameContents(const std::string& a, const std::string& b) {
    // The paths are the file system's bytes, which need not be UTF-8.
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb)
        return false;
    // One megabyte of each file at a time, so that a large herd file is never held in memory
    // whole.
    std::vector<char> bufferA(1 << 20), bufferB(1 << 20);
    for (;;) {
        fa.read(bufferA.data(), static_cast<std::streamsize>(bufferA.size()));
        fb.read(bufferB.data(), static_cast<std::streamsize>(bufferB.size()));
        const std::streamsize n = fa.gcount();
        // Only the n bytes just read are compared, since the rest of the buffers still holds the
        // block before. A file of exactly 1 MiB takes a second round, in which both reads give 0
        // bytes and the loop ends with true.
        if (n != fb.gcount() || !std::equal(bufferA.begin(), bufferA.begin() + n, bufferB.begin()))
            return false;
        if (!fa) // both ended after the same number of bytes
            return true;
    }
}

// Database nulls arrive as the marker kNullLong; this turns the marker into the value the caller
// uses for "none", such as -1 for a missing parent group or 0 for a missing count.
int ValueOr(int value, int none) {
    return value == kNullLong ? none : value;
}

// The file's version: its greatest Version row; false when there is none. Throws CVTDBException.
bool ReadSchemaVersion(CVTDatabase* database, int& major, int& minor) {
    CVersionRS rs(database);
    // Sorted downwards by both numbers, so the first row is the greatest version. Earlier rows may
    // stay in the table: with 5.002 and 5.005 present the file counts as 5.005.
    rs.m_strSort = "MajorVersionNumber DESC, MinorVersionNumber DESC";
    rs.Open();
    if (rs.IsEOF())
        return false;
    major = ValueOr(rs.m_MajorVersionNumber, 0);
    minor = ValueOr(rs.m_MinorVersionNumber, 0);
    rs.Close();
    return true;
}

// The longest full path, in bytes, the database library opens.
size_t MaxDatabasePathLength() {
    // A null name asks SQLite for its default file system layer, whose mxPathname is the limit.
    // The 512 serves only when no such layer is registered.
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return vfs ? static_cast<size_t>(vfs->mxPathname) : 512;
}

bool EqualsAny(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (platform::EqualsNoCase(name, n))
            return true;
    return false;
}

} // namespace

bool CanReadFile(const std::string& path, std::string& error) {
    // Opened without waiting: a named pipe or a device given as a herd must not hang the program
    // before it is found to be no file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat status {};
    const bool statusRead = ::fstat(fd, &status) == 0;
    // Kept before the descriptor is closed, because close may itself change errno and the message
    // would then name the wrong error.
    const int statusError = errno;
    ::close(fd);
    if (!statusRead) {
        error = std::strerror(statusError);
        return false;
    }
    // Opening a folder for reading succeeds on Unix, so folders are turned away here, with the
    // system's own wording for that error.
    if (S_ISDIR(status.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = Translate("This is not a regular file.");
        return false;
    }
    return true;
}

bool IsSQLiteFile(const std::string& path) {
    std::string bytes;
    // An SQLite 3 file opens with these 15 characters and a zero byte. The test goes by content,
    // so the file name plays no part, and a file under 16 bytes is refused.
    if (!ReadFirstBytes(path, 16, bytes))
        return false;
    return bytes.compare(0, 15, "SQLite format 3") == 0;
}

bool IsOldHerdFile(const std::string& path) {
    std::string bytes;
    if (!ReadFirstBytes(path, 64, bytes))
        return false;
    // The length is given because the marker ends in a zero byte, at which a plain C string would
    // stop. The marker is searched for within the first 64 bytes instead of being expected at one
    // fixed place.
    static const std::string kMarker("Standard Jet DB\0", 16);
    const auto at = bytes.find(kMarker);
    return at != std::string::npos && at <= 47;
}

CVantoraDoc::CVantoraDoc(IVantoraDocHost* host)
    : m_host(host), m_pObjects(std::make_unique<CVantoraObjectList>(this)) {
    // Starting values for a document whose settings row has not been read. ReadSettingsRow
    // overwrites both as soon as a row is found.
    m_settings.MaxAgeOfYoungMale = 6;
    m_settings.MaxAgeOfYoungFemale = 6;
}

CVantoraDoc::~CVantoraDoc() {
    // The objects go before the connection they may still read through.
    m_pDefaultBillingProfile.reset();
    m_pObjects.reset();
    CloseDatabase();
}

// Gives callers a host in every case, so they need no null test. Documents made without a host
// share the one standalone object, which lives until the program ends.
IVantoraDocHost& CVantoraDoc::Host() {
    static CStandaloneDocHost standalone;
    return m_host ? *m_host : standalone;
}

// Throws instead of returning null, so that code run without an open herd ends in the same
// CVTDBException handling as a failed query. Call it inside a try block or let the exception
// through on purpose.
CVTDatabase* CVantoraDoc::Db() {
    if (!m_pDatabase)
        throw CVTDBException("Database not open");
    return m_pDatabase.get();
}

// Without a view frame the call does nothing, so data code can announce changes whether or not
// windows exist.
void CVantoraDoc::UpdateAllViews(int hint) {
    if (m_viewFrame)
        m_viewFrame->UpdateAllViews(hint);
}

// The hint is only a number, so the animal IDs travel through m_changedAnimals. They are there
// only while UpdateAllViews runs: the local object's destructor clears them on return and also
// when a view throws, so a later update cannot pick up an old list.
void CVantoraDoc::UpdateAnimalViews(const std::vector<int>& animalIDs) {
    m_changedAnimals = animalIDs;
    struct Forget {
        std::vector<int>& ids;
        ~Forget() { ids.clear(); }
    } forget{m_changedAnimals};
    UpdateAllViews(kHintAnimals);
}

// ---------------------------------------------------------------------------------------------
// Opening

bool CVantoraDoc::OnOpenDocument(const std::string& path) {
    // Stays 0 until this open has finished: a crash during it is noticed at the next start.
    platform::Profile::WriteInt("Settings", "StartupLastFileOK", 0);
    // A refused or failed open leaves the 0 as well, since 1 is written only at the successful end
    // of OpenDocumentChecked.
    return OpenDocumentChecked(path);
}

// Runs the checks from cheap to costly: readable, known format, converted if old, then loaded.
// Each refusal returns false before the recent file list or the document's path and names are
// touched.
bool CVantoraDoc::OpenDocumentChecked(const std::string& requestedPath) {
    std::string path = requestedPath;
    std::string error;
    if (!CanReadFile(path, error)) {
        ShowMessageText(FormatTranslated("Vantora cannot open the file %s: %s", path.c_str(), error.c_str()),
                        platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }

    const std::string extension = Extension(path);
    const bool sqlite = IsSQLiteFile(path);
    bool ask = true;
    // The name and the content both count. A file named .hrd, or any file that is not SQLite, must
    // carry the old format's marker to go on; an SQLite file with another extension skips the
    // conversion and is loaded directly.
    if (platform::EqualsNoCase(extension, "hrd") || !sqlite) {
        if (!IsOldHerdFile(path)) {
            ShowMessageText(
                FormatTranslated("Vantora does not recognize the format of file %s.", path.c_str()),
                platform::MsgButtons::Ok, platform::MsgIcon::Warning);
            return false;
        }
        const int answer =
            ShowMessageText(FormatTranslated("The herd database file %s needs to be converted to a new "
                                             "format.  Would you like to convert it now?",
                                             path.c_str()),
                            platform::MsgButtons::YesNo, platform::MsgIcon::Question);
        if (answer != platform::IDYES)
            return false;
        // Only the extension is replaced: "farm.hrd" has 8 characters and an extension of 3, so
        // the first 5, "farm.", are kept and the target is "farm.hrdx". A name without an
        // extension gets ".hrdx" added.
        const std::string target =
            extension.empty() ? path + ".hrdx" : path.substr(0, path.size() - extension.size()) + "hrdx";
        if (!Host().RunConverter(path, target))
            return false;
        TranslatedMessageBox("Vantora has successfully converted your herd database!",
                             platform::MsgButtons::Ok, platform::MsgIcon::Information);
        // From here on the converted file is the herd: it is the one loaded, listed as recent and
        // kept as the document's path. The backup question is dropped for it.
        path = target;
        ask = false;
    }

    // A species of -1 means the herd's own stored species is read and its information row is left
    // as it is.
    if (!LoadHerd(ask, -1, path))
        return false;

    Host().AddToRecentFileList(path);
    if (platform::Profile::GetInt("Settings", "ShowRemindersOnOpen", 0) != 0)
        Host().PostCommand(32941);
    // Written only now that the herd has loaded, which undoes the 0 that OnOpenDocument wrote.
    platform::Profile::WriteInt("Settings", "StartupLastFileOK", 1);

    m_pathName = path;
    m_herdFilePath = path;
    m_herdFileName = platform::FileNamePart(path);
    m_title = m_herdFileName;
    return true;
}

// Gets a herd from file to memory in a fixed order: connection, schema, species, objects. The
// upgrade comes before the herd's tables are read, and the species comes before LoadObjects, whose
// breed and settings queries filter by it. Pass -1 to use the stored species, or a species ID to
// write a new herd information row.
bool CVantoraDoc::LoadHerd(bool askBeforeUpgrade, int species, const std::string& path) {
    // FindSpecialGroup sets these only on a match, so without the reset the IDs of the herd loaded
    // before would hide a group that is missing in this one.
    m_animalRootGroupID = m_notInHerdGroupID = m_importedGroupID = -1;
    // The old objects go before OpenDatabase replaces the connection they may still read through,
    // the same order the destructor keeps.
    m_pObjects = std::make_unique<CVantoraObjectList>(this);
    if (!OpenDatabase(path))
        return false;
    if (!UpgradeSchema(askBeforeUpgrade, path)) {
        CloseDatabase();
        return false;
    }
    ReadHerdInfo(species);
    return LoadObjects();
}

// Has two modes. With -1 it reads the species from the herd information row; with any other value
// it replaces that row by a new one for the given species. A database error is reported but not
// returned, so LoadHerd goes on with the species the document already holds.
void CVantoraDoc::ReadHerdInfo(int species) {
    if (species == -1) {
        try {
            CHerdInfoRS rs(Db());
            rs.Open();
            // With no row, or a row whose species is null, m_speciesID keeps its present value.
            if (!rs.IsEOF() && rs.m_SpeciesID != kNullLong)
                m_speciesID = rs.m_SpeciesID;
        } catch (CVTDBException& e) {
            ReportDBException("Unable to get herd information record", e);
        }
        return;
    }
    try {
        // The old row goes only when the new one is written.
        CVTTransactionGuard guard(*Db());
        CHerdInfoRS rs(Db());
        rs.Open();
        if (!rs.IsEOF())
            rs.Delete();
        rs.AddNew();
        rs.m_FarmName = Translate("{Your Farm Name Here}");
        rs.m_SpeciesID = species;
        rs.Update();
        rs.Close();
        guard.Commit();
        // Set after the commit, so memory takes the new species only when the file has it.
        m_speciesID = species;
    } catch (CVTDBException& e) {
        ReportDBException("Unable to create herd information record", e);
    }
}

// Opens the connection into m_pDatabase and tells the user about any failure. After a false from
// the path checks the former connection, if there was one, is untouched; after a failed open there
// is none.
bool CVantoraDoc::OpenDatabase(const std::string& path) {
    std::error_code ec;
    // The error_code form reports trouble through ec instead of throwing, so a path that cannot be
    // examined ends in the message below.
    if (!std::filesystem::exists(path, ec)) {
        ShowMessageText(
            FormatTranslated("Vantora cannot find the file %s. Please restart Vantora.", path.c_str()));
        return false;
    }
    // The library refuses longer paths with a bare "unable to open": say what is wrong.
    const std::string fullPath = std::filesystem::absolute(path, ec).string();
    if (fullPath.size() > MaxDatabasePathLength()) {
        ShowMessageText(
            FormatTranslated("The path of the herd file %s is too long for the database library (at most %d "
                             "bytes).",
                             path.c_str(), static_cast<int>(MaxDatabasePathLength())));
        return false;
    }
    try {
        m_pDatabase = std::make_unique<CVTDatabase>();
        m_pDatabase->Open(path, !Host().IsMultiUserMode());
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Unable to open herd database", e);
        // An object that failed to open must not stay, because Db() takes any non-null m_pDatabase
        // for an open herd.
        m_pDatabase.reset();
        return false;
    }
}

// May be called at any time and more than once: without a connection it returns at once.
// UpgradeSchema closes the database for the backup, and LoadHerd may close it again after a
// refusal.
void CVantoraDoc::CloseDatabase() {
    if (!m_pDatabase)
        return;
    // Work not yet committed is dropped, not saved, and this happens before the connection closes.
    if (m_pDatabase->IsInTransaction())
        m_pDatabase->Rollback(true);
    try {
        if (m_pDatabase->IsOpen())
            m_pDatabase->Close();
    } catch (CVTDBException&) {
        // The handle goes with the object in any case.
    }
    m_pDatabase.reset();
}

// Settles everything that needs the user (backup, warnings, refusal) and leaves the change itself
// to UpgradeHerdSchema. True means the herd may be loaded, which includes a file newer than the
// program. After false the connection may be open or already closed, and LoadHerd copes with both.
bool CVantoraDoc::UpgradeSchema(bool askBeforeUpgrade, const std::string& path) {
    const int programMajor = platform::kVersionMajor;
    const int programMinor = platform::kVersionMinor;
    int fileMajor = 0, fileMinor = 0;
    try {
        if (!ReadSchemaVersion(Db(), fileMajor, fileMinor)) {
            ShowMessageText("Unable to verify herd database version.");
            return false;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to read version number from database", e);
        return false;
    }

    if (fileMajor == programMajor && fileMinor == programMinor)
        return true;

    // Only decides whether a backup is offered. A file older than the program with no step to run
    // gets no question, but it still goes through UpgradeHerdSchema to receive its new Version
    // row.
    bool anyStep = false;
    for (const UpgradeStep& step : kUpgradeSteps)
        anyStep = anyStep || IsNewer(step.major, step.minor, fileMajor, fileMinor);

    if (anyStep && askBeforeUpgrade && !Host().IsJustConverted()) {
        const int answer = ShowMessageText(
            FormatTranslated("Vantora must update your herd database from version %d.%03d "
                             "to %d.%03d.  Would you like to backup your herd database first?",
                             fileMajor, fileMinor, programMajor, programMinor),
            platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question);
        // Cancel gives up opening the herd; No goes on with the update without a copy.
        if (answer == platform::IDCANCEL)
            return false;
        if (answer == platform::IDYES) {
            // The document's own connection is closed before the file is locked and copied. From
            // here on m_pDatabase is null, so each way forward must pass the OpenDatabase call
            // below before Db() is used again.
            CloseDatabase();
            // The file's old version becomes part of the name: farm.hrdx at version 5.2 is copied
            // to farm.hrdx_5_002, so backups from different versions do not replace one another.
            const std::string copyPath = FormatText("%s_%d_%03d", path.c_str(), fileMajor, fileMinor);
            bool copied = false;
            {
                // Other users' writes wait while the copy is made, so it holds one state of the herd;
                // through the file replacer, a copy that fails half-way leaves an older copy there whole.
                const CHerdFileRead read(path);
                // The tests run from left to right and stop at the first failure: without the read
                // lock no copy is made, and without a finished copy nothing is compared.
                copied = read.IsReady() && platform::ReplaceFileByCopy(copyPath, path) &&
                         SameContents(path, copyPath);
            }
            // The copy is the user's way back: it counts only when it holds the same bytes.
            if (copied) {
                ShowMessageText(FormatTranslated("Your database was backed up to %s", copyPath.c_str()),
                                platform::MsgButtons::Ok, platform::MsgIcon::Information);
            } else {
                const int go =
                    ShowMessageText(FormatTranslated("Vantora is unable to copy %s to %s.  Do you want to "
                                                     "continue with the update anyway?",
                                                     path.c_str(), copyPath.c_str()),
                                    platform::MsgButtons::YesNo, platform::MsgIcon::Question);
                if (go != platform::IDYES)
                    return false;
            }
            // Needed whether the copy succeeded or the user chose to go on without one, because
            // the connection was closed for both.
            if (!OpenDatabase(path))
                return false;
        }
    }

    // A file from a later program is opened as it is, with a warning; neither its tables nor its
    // Version row are changed.
    if (IsNewer(fileMajor, fileMinor, programMajor, programMinor)) {
        TranslatedMessageBox(
            "WARNING: This herd database requires a later version of Vantora.  If you experience "
            "any problems, call Tarnwell Software for an update.");
        return true;
    }

    try {
        // Takes its own lock and reads the version again, so the numbers read above serve only for
        // the questions and messages.
        UpgradeHerdSchema(*Db());
        return true;
    } catch (CVTDBException& e) {
        ReportDBException("Unable to update herd database schema", e);
        return false;
    }
}

// Needs no document and shows no messages; failures leave as CVTDBException. Steps and Version row
// are committed together, so a file is either wholly at the old version or wholly at the new one.
void UpgradeHerdSchema(CVTDatabase& database) {
    const int programMajor = platform::kVersionMajor;
    const int programMinor = platform::kVersionMinor;
    // The write lock comes first and the version is read again under it: another copy that opened
    // the same file a moment earlier may have upgraded it meanwhile, and its steps must not run twice.
    CVTTransactionGuard guard(database);
    int fileMajor = 0, fileMinor = 0;
    if (!ReadSchemaVersion(&database, fileMajor, fileMinor))
        throw CVTDBException("Unable to verify herd database version.");
    // Returns without a commit when the file has reached the program's version or passed it, as
    // after another copy's upgrade. Nothing has been written at this point.
    if (!IsNewer(programMajor, programMinor, fileMajor, fileMinor))
        return;
    // With a file at 5.2 and a program at 5.5, the three steps of 5.4 and then the two of 5.5 run;
    // those of 5.0 and 5.2 are passed over because an equal version is not newer.
    for (const UpgradeStep& step : kUpgradeSteps) {
        if (IsNewer(step.major, step.minor, fileMajor, fileMinor) && step.sql)
            database.ExecuteSQL(step.sql);
    }
    CVersionRS rs(&database);
    // Looks for the program's own version row, to be edited if present and added if not. Rows of
    // earlier versions stay, which ReadSchemaVersion allows for by taking the greatest.
    rs.m_strFilter =
        FormatText("MajorVersionNumber = %d AND MinorVersionNumber = %d", programMajor, programMinor);
    rs.Open();
    if (rs.IsEOF())
        rs.AddNew();
    else
        rs.Edit();
    rs.m_MajorVersionNumber = programMajor;
    rs.m_MinorVersionNumber = programMinor;
    rs.m_VersionDate = GetToday();
    rs.m_EditionNumber = 0;
    rs.Update();
    rs.Close();
    guard.Commit();
}

// ---------------------------------------------------------------------------------------------
// Loading

bool CVantoraDoc::LoadObjects() {
    // Everything loaded before is dropped first, so a repeated load cannot double the entries.
    // Pointers to objects, groups, breeds or technicians taken before this call are invalid after
    // it.
    m_pDefaultBillingProfile.reset();
    m_pObjects = std::make_unique<CVantoraObjectList>(this);
    m_operators.clear();
    m_breeds.clear();
    m_groups.clear();
    CVTDatabase* db = m_pDatabase.get();
    if (!db)
        return false;
    CVantoraObjectList& objects = *m_pObjects;

    // Names the section being read. It is changed before each one, so the single catch at the end
    // can say which table failed; a new section must set it too.
    const char* context = "Error reading animal summary info";
    try {
        {
            CAnimalSummaryQueryRS rs(db);
            rs.m_strSort = "BarnName";
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                auto animal = std::make_unique<CAnimal>(rs.m_AnimalID, this);
                // Nulls are turned into the model's own values here: no computer number becomes -1
                // and no previous lactations become 0. "Do not breed" is true only for a stored 1,
                // so a null reads as false.
                animal->SetSummaryValues(rs.m_BarnName, ValueOr(rs.m_ComputerNumber, -1), rs.m_Tag,
                                         rs.m_Birthday, rs.m_Sex, ValueOr(rs.m_PreviousLactations, 0),
                                         rs.m_DateAcquired, rs.m_ExitDate, rs.m_BreedID, rs.m_USAIN,
                                         rs.m_DoNotBreed == 1, rs.m_RegistrationNumber);
                objects.AddObject(std::move(animal));
            }
        }

        context = "Error reading breed info";
        {
            CBreedRS rs(db);
            // Breeds are limited to the herd's species, which is why ReadHerdInfo must have run
            // before.
            rs.m_strFilter = FormatText("SpeciesID = %d", m_speciesID);
            rs.m_strSort = "BreedName";
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                auto breed = std::make_unique<CBreedInfo>();
                breed->BreedID = rs.m_BreedID;
                breed->BreedName = rs.m_BreedName;
                breed->IconIndex = ValueOr(rs.m_IconIndex, 0);
                breed->SpeciesID = ValueOr(rs.m_SpeciesID, m_speciesID);
                m_breeds.push_back(std::move(breed));
            }
        }

        context = "Error reading event types";
        CEventType::LoadAll(this, objects);

        context = "Error reading list names";
        CQuery::LoadAll(this, objects);

        context = "Error reading protocol names";
        {
            // The designs wait in a local list until the recordset is closed, because each Load
            // reads from the database itself. Ownership passes to the object list only after that.
            std::vector<std::unique_ptr<CProtocolType>> designs;
            CProtocolTypeRS rs(db);
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                auto design = std::make_unique<CProtocolType>(rs.m_ProtocolTypeID, this);
                design->Name = rs.m_Description;
                designs.push_back(std::move(design));
            }
            rs.Close();
            // Each design reads its steps once the names are read (its own reading reports a
            // failure itself).
            for (auto& design : designs) {
                design->Load();
                objects.AddObject(std::move(design));
            }
        }

        context = "Error reading report objects";
        {
            CReport2RS rs(db);
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                auto report = std::make_unique<CReport2>(rs.m_ReportID, this);
                // Only the ID and the description are filled in here; the rest of the report is
                // not read by this loop.
                report->ReportDescription = rs.m_ReportDescription;
                objects.AddObject(std::move(report));
            }
        }

        context = "Error reading chart objects";
        {
            CStandardChartRS rs(db);
            rs.m_strSort = "ChartName";
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                auto chart = std::make_unique<CStandardChart>(rs.m_ChartID, this);
                chart->ChartName = rs.m_ChartName;
                objects.AddObject(std::move(chart));
            }
        }

        context = "Error reading technician info";
        {
            COperatorRS rs(db);
            rs.m_strSort = "OperatorName";
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                // Technicians, like breeds and groups, are plain records in lists of the document
                // and not members of the object list, so a search of that list by kind does not
                // find them.
                auto op = std::make_unique<COperatorInfo>();
                op->OperatorID = rs.m_OperatorID;
                op->OperatorName = rs.m_OperatorName;
                op->OperatorNotes = rs.m_OperatorNotes;
                m_operators.push_back(std::move(op));
            }
        }

        context = "Error reading semen inventory objects";
        {
            CSemenRS rs(db);
            rs.m_strSort = "RegisteredName";
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                auto semen = std::make_unique<CSemen>(rs.m_SemenID, this);
                // A null cost per straw or straw count is taken as 0, so sums over the stock never
                // meet the null markers.
                semen->SetSummaryValues(rs.m_RegisteredName, rs.m_BreedID, ValueOr(rs.m_StrawsAvailable, 0),
                                        rs.m_CostPerStraw == kNullDouble ? 0.0 : rs.m_CostPerStraw,
                                        rs.m_Inactive == 1);
                objects.AddObject(std::move(semen));
            }
        }

        context = "Error reading billing profile objects";
        {
            // The IDs are gathered first and the recordset closed, so that no query is open on
            // this table while each profile loads itself. Customers are read the same way.
            std::vector<int> ids;
            CBillingProfileRS rs(db);
            rs.m_strFilter = "BillingProfileID <> 0";
            rs.m_strSort = "ProfileName";
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
                ids.push_back(rs.m_BillingProfileID);
            rs.Close();
            for (int id : ids) {
                auto profile = std::make_unique<CBillingProfile>(id, this, false);
                // A profile whose Load returns false is left out and destroyed at the end of this
                // round; the others still load.
                if (profile->Load())
                    objects.AddObject(std::move(profile));
            }
        }

        context = "Error reading customer objects";
        {
            std::vector<int> ids;
            CCustomerRS rs(db);
            rs.m_strSort = "CustomerName";
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
                ids.push_back(rs.m_CustomerID);
            rs.Close();
            for (int id : ids) {
                auto customer = std::make_unique<CCustomer>(id, this);
                if (customer->Load())
                    objects.AddObject(std::move(customer));
            }
        }

        context = "Error reading group info";
        {
            CGroupRS rs(db);
            rs.m_strSort = "ParentGroupID, GroupName";
            for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
                auto group = std::make_unique<CGroupInfo>();
                group->GroupID = rs.m_GroupID;
                group->GroupTypeID = ValueOr(rs.m_GroupTypeID, 0);
                group->GroupName = rs.m_GroupName;
                group->ParentGroupID = ValueOr(rs.m_ParentGroupID, -1);
                group->CanDelete = rs.m_CanDelete == 1;
                group->PremiseID = rs.m_PremiseID;
                group->GroupNumber = ValueOr(rs.m_GroupNumber, -1);
                // Must come before the move on the next line, after which group no longer points
                // to the record.
                FindSpecialGroup(*group);
                m_groups.push_back(std::move(group));
            }
        }
    } catch (CVTDBException& e) {
        // What was read before the error stays in the lists, so after false they may be partly
        // filled and should not be taken for the whole herd.
        ReportDBException(context, e);
        return false;
    }

    // Missing groups or settings only bring a warning. The herd still counts as loaded, so code
    // that uses the special group IDs must expect -1.
    WarnMissingGroups();
    LoadSettingsRow();
    return true;
}

// Called once for each group while they load. A later match replaces an earlier one, so with two
// fitting groups the last in the ParentGroupID, GroupName order is kept.
void CVantoraDoc::FindSpecialGroup(const CGroupInfo& group) {
    // Herds are made from templates in several languages: the built-in groups carry the names of
    // their template's language, whatever the interface language is now.
    const std::string& name = group.GroupName;
    if (platform::EqualsNoCase(name, Translate("Animals")) ||
        EqualsAny(name, {"Animals", "Animales", "Animais"}))
        m_animalRootGroupID = group.GroupID;
    // A group the user may delete is taken only under the English name, while a built-in one also
    // matches the current language and the Spanish and Portuguese names. A deletable group named
    // "Fuera del Hato" is therefore not taken for the built-in one when the program runs in
    // English.
    if (group.CanDelete) {
        if (platform::EqualsNoCase(name, "Not in Herd"))
            m_notInHerdGroupID = group.GroupID;
    } else if (platform::EqualsNoCase(name, Translate("Not in Herd")) ||
               EqualsAny(name, {"Not in Herd", "Fuera del Hato", "Fora do Rebanho"})) {
        m_notInHerdGroupID = group.GroupID;
    }
    if (platform::EqualsNoCase(name, Translate("Imported From DHI")) ||
        platform::EqualsNoCase(name, Translate("Imported")) ||
        EqualsAny(name, {"Imported From DHI", "Imported", "Importados"}))
        m_importedGroupID = group.GroupID;
}

// Relies on the -1 that LoadHerd sets before the groups are read. The user sees one message that
// lists just the missing names, in the interface language.
void CVantoraDoc::WarnMissingGroups() {
    if (m_animalRootGroupID != -1 && m_notInHerdGroupID != -1 && m_importedGroupID != -1)
        return;
    std::string text =
        Translate("Warning: One or more of the pre-defined animal groups is missing.  Make sure there "
                  "are animal groups by these names:");
    text += "\r\n";
    if (m_animalRootGroupID == -1)
        text += Translate("Animals") + "\r\n";
    if (m_notInHerdGroupID == -1)
        text += Translate("Not in Herd") + "\r\n";
    if (m_importedGroupID == -1)
        text += Translate("Imported") + "\r\n";
    ShowMessageText(text);
}

namespace {

// The settings a Settings row holds; values the row leaves unset keep what s holds.
void ReadSettingsRow(const CSettingsRS& rs, CHerdSettings& s) {
    // Copies from the current row without moving or checking the recordset, so the caller must
    // have found a row first.
    s.SettingID = ValueOr(rs.m_SettingID, 0);
    s.AdultFemaleTitle = rs.m_AdultFemaleTitle;
    s.AdultFemaleTitlePlural = rs.m_AdultFemaleTitlePlural;
    s.YearlingFemaleTitle = rs.m_YearlingFemaleTitle;
    s.YearlingFemaleTitlePlural = rs.m_YearlingFemaleTitlePlural;
    s.YoungAnimalTitle = rs.m_YoungAnimalTitle;
    s.YoungAnimalTitlePlural = rs.m_YoungAnimalTitlePlural;
    s.AdultMaleTitle = rs.m_AdultMaleTitle;
    s.AdultMaleTitlePlural = rs.m_AdultMaleTitlePlural;
    s.NeuteredMaleTitle = rs.m_NeuteredMaleTitle;
    s.NeuteredMaleTitlePlural = rs.m_NeuteredMaleTitlePlural;
    s.MaxAgeOfYoungMale = rs.m_MaxAgeOfYoungMale;
    s.MaxAgeOfYoungFemale = rs.m_MaxAgeOfYoungFemale;
    s.NormalLactationDuration = rs.m_NormalLactationDuration;
    s.GestationDuration = rs.m_GestationDuration;
    // A null price becomes 0, so the null marker never enters a calculation as a huge or odd
    // number.
    s.MilkPrice = rs.m_MilkPrice == kNullDouble ? 0.0 : rs.m_MilkPrice;
    s.AvgPeakLactationDIMForFirstLactation = rs.m_AvgPeakLactationDIMForFirstLactation;
    s.AvgPeakLactationDIMForLaterLactations = rs.m_AvgPeakLactationDIMForLaterLactations;
    s.AvgProductionDecreaseAfterPeakPerMonthForFirstLactation =
        rs.m_AvgProductionDecreaseAfterPeakPerMonthForFirstLactation;
    s.AvgProductionDecreaseAfterPeakPerMonthForLaterLactations =
        rs.m_AvgProductionDecreaseAfterPeakPerMonthForLaterLactations;
    // From here on a null leaves the value in s alone, which is why callers pass settings that
    // already hold sensible values. The fields above are copied as they come, apart from SettingID
    // and MilkPrice, whose nulls become 0.
    if (rs.m_PreferredDryTime != kNullLong)
        s.PreferredDryTime = rs.m_PreferredDryTime;
    if (rs.m_UseAnimalNumbers != kNullBool)
        s.UseAnimalNumbers = rs.m_UseAnimalNumbers == 1;
    if (rs.m_NumMilkingsPerDay != kNullLong)
        s.NumMilkingsPerDay = rs.m_NumMilkingsPerDay;
    if (rs.m_UseMetricMeasurements != kNullBool)
        s.UseMetricMeasurements = rs.m_UseMetricMeasurements == 1;
    if (rs.m_VoluntaryWaitingPeriod != kNullLong)
        s.VoluntaryWaitingPeriod = rs.m_VoluntaryWaitingPeriod;
}

// The reverse of ReadSettingsRow, for a recordset already in Edit. SettingID and SpeciesID are
// left out, since they say which row this is. A new setting has to be added here, in
// ReadSettingsRow and in the KeepChanged call of SaveSettings, or it will not be saved.
void WriteSettingsRow(CSettingsRS& rs, const CHerdSettings& s) {
    rs.m_AdultFemaleTitle = s.AdultFemaleTitle;
    rs.m_AdultFemaleTitlePlural = s.AdultFemaleTitlePlural;
    rs.m_YearlingFemaleTitle = s.YearlingFemaleTitle;
    rs.m_YearlingFemaleTitlePlural = s.YearlingFemaleTitlePlural;
    rs.m_YoungAnimalTitle = s.YoungAnimalTitle;
    rs.m_YoungAnimalTitlePlural = s.YoungAnimalTitlePlural;
    rs.m_AdultMaleTitle = s.AdultMaleTitle;
    rs.m_AdultMaleTitlePlural = s.AdultMaleTitlePlural;
    rs.m_NeuteredMaleTitle = s.NeuteredMaleTitle;
    rs.m_NeuteredMaleTitlePlural = s.NeuteredMaleTitlePlural;
    rs.m_MaxAgeOfYoungMale = s.MaxAgeOfYoungMale;
    rs.m_MaxAgeOfYoungFemale = s.MaxAgeOfYoungFemale;
    rs.m_NormalLactationDuration = s.NormalLactationDuration;
    rs.m_GestationDuration = s.GestationDuration;
    rs.m_MilkPrice = s.MilkPrice;
    rs.m_AvgPeakLactationDIMForFirstLactation = s.AvgPeakLactationDIMForFirstLactation;
    rs.m_AvgPeakLactationDIMForLaterLactations = s.AvgPeakLactationDIMForLaterLactations;
    rs.m_AvgProductionDecreaseAfterPeakPerMonthForFirstLactation =
        s.AvgProductionDecreaseAfterPeakPerMonthForFirstLactation;
    rs.m_AvgProductionDecreaseAfterPeakPerMonthForLaterLactations =
        s.AvgProductionDecreaseAfterPeakPerMonthForLaterLactations;
    rs.m_PreferredDryTime = s.PreferredDryTime;
    // Stored as 1 or 0, never as null, so after the first save the row decides these switches on
    // every later read.
    rs.m_UseAnimalNumbers = s.UseAnimalNumbers ? 1 : 0;
    rs.m_NumMilkingsPerDay = s.NumMilkingsPerDay;
    rs.m_UseMetricMeasurements = s.UseMetricMeasurements ? 1 : 0;
    rs.m_VoluntaryWaitingPeriod = s.VoluntaryWaitingPeriod;
}

// The settings changed in memory since they were read, put over the row as it is now: what
// another user of the herd saved meanwhile stays.
template <typename... Member>
void KeepChanged(CHerdSettings& stored, const CHerdSettings& changed, const CHerdSettings& read,
                 Member... members) {
    ((changed.*members == read.*members ? void() : void(stored.*members = changed.*members)), ...);
}

} // namespace

// Fills the settings in memory from the row of the herd's species and keeps a second copy as the
// mark against which SaveSettings finds what changed. Without a row both copies stay as they were.
void CVantoraDoc::LoadSettingsRow() {
    try {
        CSettingsRS rs(Db());
        rs.m_strFilter = FormatText("SpeciesID = %d", m_speciesID);
        rs.Open();
        if (rs.IsEOF()) {
            TranslatedMessageBox("Warning: No settings found in DB.");
            return;
        }
        m_settings.SpeciesID = m_speciesID;
        ReadSettingsRow(rs, m_settings);
        // Taken right after the read and before anyone can edit m_settings. A later copy would
        // contain the user's edits, and SaveSettings would then see no change.
        m_settingsAsRead = m_settings;
    } catch (CVTDBException&) {
        // The settings in memory stay as they were.
    }
}

// Reads the row as it is in the file now, without touching the settings in memory. False means
// there is no row, and stored is then unchanged; a database error leaves as CVTDBException.
bool CVantoraDoc::ReadStoredSettings(CHerdSettings& stored) {
    CSettingsRS rs(Db());
    rs.m_strFilter = FormatText("SpeciesID = %d", m_speciesID);
    rs.Open();
    if (rs.IsEOF())
        return false;
    // Gives the fields that may be null in the row a value to fall back on.
    stored = m_settingsAsRead;
    ReadSettingsRow(rs, stored);
    return true;
}

// Merges instead of overwriting: the row is read again, the settings changed in this document are
// laid over it, and the result goes back to the file and to memory. True means it was stored.
bool CVantoraDoc::SaveSettings() {
    CHerdSettings saved = m_settingsAsRead;
    bool found = false;
    try {
        // The transaction starts before the row is read, so that reading, merging and writing
        // belong together and another user's save cannot fall in between.
        CVTTransactionGuard guard(*Db());
        CSettingsRS rs(Db());
        rs.m_strFilter = FormatText("SpeciesID = %d", m_speciesID);
        rs.Open();
        found = !rs.IsEOF();
        if (found) {
            ReadSettingsRow(rs, saved);
            using S = CHerdSettings;
            // Compares each listed setting with its value when read. If the gestation was read as
            // 280 and is now 283, 283 is stored; if the milk price is unchanged here but another
            // user has saved a new one, theirs stays. Where both changed the same setting, this
            // save wins.
            KeepChanged(saved, m_settings, m_settingsAsRead, &S::AdultFemaleTitle, &S::AdultFemaleTitlePlural,
                        &S::YearlingFemaleTitle, &S::YearlingFemaleTitlePlural, &S::YoungAnimalTitle,
                        &S::YoungAnimalTitlePlural, &S::AdultMaleTitle, &S::AdultMaleTitlePlural,
                        &S::NeuteredMaleTitle, &S::NeuteredMaleTitlePlural, &S::MaxAgeOfYoungMale,
                        &S::MaxAgeOfYoungFemale, &S::NormalLactationDuration, &S::GestationDuration,
                        &S::MilkPrice, &S::AvgPeakLactationDIMForFirstLactation,
                        &S::AvgPeakLactationDIMForLaterLactations,
                        &S::AvgProductionDecreaseAfterPeakPerMonthForFirstLactation,
                        &S::AvgProductionDecreaseAfterPeakPerMonthForLaterLactations, &S::PreferredDryTime,
                        &S::NumMilkingsPerDay, &S::UseAnimalNumbers, &S::UseMetricMeasurements,
                        &S::VoluntaryWaitingPeriod);
            rs.Edit();
            WriteSettingsRow(rs, saved);
            rs.Update();
            rs.Close();
            guard.Commit();
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to save settings", e);
        // Memory is left alone: the edits are still in m_settings and still differ from
        // m_settingsAsRead, so another call tries to store them again.
        return false;
    }
    if (!found) {
        ShowMessageText("Warning: No settings found in DB.");
        // Nothing was stored: the caller must not take the settings as saved.
        return false;
    }
    // Memory follows the file, with what others saved meanwhile.
    m_settings = saved;
    // The two copies must match after a save, or settings already stored would count as changed
    // next time and overwrite what others save later.
    m_settingsAsRead = saved;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Derived properties and the field catalogue

int CVantoraDoc::ArgTypeToPropertyType(int argType) {
    return DerivedValueTypeOfArgument(argType);
}

// Built on the first request from the event types in the object list, so the objects must be
// loaded before anything asks for it. Later changes come in through AddDerivedProperties and
// RemoveDerivedProperties.
CDerivedAnimalPropertyList& CVantoraDoc::GetDerivedProperties() {
    if (!m_derivedPropertiesBuilt) {
        // Set before the loop, because AddDerivedProperties calls this method again. With the flag
        // still false the two would call each other without end.
        m_derivedPropertiesBuilt = true;
        int cursor = -1;
        for (auto* type = m_pObjects->FindFirstOfKind<CEventType>(cursor); type;
             type = m_pObjects->FindNextOfKind<CEventType>(cursor))
            AddDerivedProperties(*type);
    }
    return m_derivedProperties;
}

// Serves both for a new event type and for one that was edited: its old entries are removed and
// its present ones added. It also makes the field catalogue out of date, so definitions taken from
// there should be fetched again.
void CVantoraDoc::AddDerivedProperties(CEventType& type) {
    // The list is built first (a type saved before anything read it would otherwise be added twice:
    // now and by the build), and the type's old entries go, so each property stands once.
    GetDerivedProperties();
    m_derivedProperties.RemoveEventType(type.GetID());
    AddEventTypeDerivedProperties(type, m_derivedProperties);
    InvalidateQueryFieldDefs();
}

// Takes out what one event type contributed. If the list has not been built yet there is nothing
// to remove, and the later build includes whichever types are then in the object list.
void CVantoraDoc::RemoveDerivedProperties(int eventTypeID) {
    m_derivedProperties.RemoveEventType(eventTypeID);
    InvalidateQueryFieldDefs();
}

// Only marks the catalogue as old; the definitions are deleted and made anew at the next
// GetQueryFieldDefs.
void CVantoraDoc::InvalidateQueryFieldDefs() {
    m_queryFieldDefsBuilt = false;
    // Loaded conditions point into the catalogue: every check list drops them and reads them again.
    int cursor = -1;
    for (auto* query = m_pObjects->FindFirstOfKind<CQuery>(cursor); query;
         query = m_pObjects->FindNextOfKind<CQuery>(cursor))
        query->ClearPropertyCache();
}

// Lists the fields a query can use: first the animal's own selectable properties, then those
// derived from event types. The result is kept until InvalidateQueryFieldDefs, and pointers into
// it hold only until the rebuild after that, which deletes the old definitions.
CQueryFieldDefList& CVantoraDoc::GetQueryFieldDefs() {
    if (m_queryFieldDefsBuilt)
        return m_queryFieldDefs;
    m_queryFieldDefs.DeleteAll();
    int order = 0;
    // An animal with ID -1 stands for no record; it is made only to ask for the names, types and
    // units that the class defines for its properties.
    const CAnimal table(-1, this);
    for (int i = 0; i < table.GetPropertyCount(); ++i) {
        // Skipped properties use up no order number: if the second of three is not selectable, the
        // first and third get 0 and 1.
        if (!table.IsPropertySelectable(i))
            continue;
        const std::string name = table.GetPropertyName(i);
        const int type = table.GetPropertyType(i);
        // One parameter serves two purposes: for a choice property it carries the list of choices,
        // for the others the unit.
        const std::string units =
            type == kPropChoice ? table.GetPropertyChoices(i) : table.GetPropertyUnits(i);
        CQueryFieldDef* def = m_queryFieldDefs.Add(std::make_unique<CQueryFieldDef>(
            name, Translate(name), GetPropertyAbbreviation(name), order++, static_cast<short>(type), units,
            table.IsPropertyDateDependent(i) ? 1 : 0));
        def->SetChoiceKeys(table.GetPropertyChoiceKeys(i));
    }
    // A first call here builds the derived list, and that build calls InvalidateQueryFieldDefs.
    // This is harmless to the entries added above, because it clears the flag and deletes nothing.
    CDerivedAnimalPropertyList& derived = GetDerivedProperties();
    for (int i = 0; i < derived.GetCount(); ++i) {
        const CDerivedAnimalProperty& p = *derived.GetAt(i);
        // Derived names are used as they stand for both the key and the shown name, without
        // Translate. They are all marked as depending on the date, and their numbers follow on
        // from the fixed properties.
        CQueryFieldDef* def = m_queryFieldDefs.Add(std::make_unique<CQueryFieldDef>(
            p.Name, p.Name, p.Abbreviation, order++, static_cast<short>(p.ValueType),
            p.ValueType == kPropChoice ? p.Choices : std::string(), 1));
        // Carries the property's names in other languages along with the definition.
        def->OtherNames = p.NamesInLanguages;
    }
    // Set last, because building the derived list clears it. Set any earlier, it would be lost and
    // the catalogue rebuilt at the next call.
    m_queryFieldDefsBuilt = true;
    return m_queryFieldDefs;
}
