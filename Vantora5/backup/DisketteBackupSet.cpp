/*
 * Rebuilds one herd file from numbered volume files by stripping each volume's header and joining
 * the rest into a temporary copy. A caller checks the first volume with CheckVolume, opens the
 * copy with Begin and then calls RestoreVolumes; when that returns NextVolumeNeeded, CheckVolume
 * on the next folder and RestoreVolumes again carry on. m_nExpectedDisk, m_nBytesRestored and the
 * open m_copy hold the position between those calls. Once whole, the copy goes to
 * PutRestoredHerdInPlace, which puts it at the target.
 */
#include "backup/DisketteBackupSet.h"

#include "backup/TWSBackup.h"
#include "database/Messages.h"
#include "platform/core/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Decimal digits after leading blanks, up to the first other character.
int64_t ReadNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    int64_t value = 0;
    // The bound stops reading before the value can reach 10^12, well inside int64_t, while a
    // ten-digit field is still read whole. Text without digits gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100'000'000'000; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

std::string Field(const std::string& text, size_t offset, size_t length) {
    // substr throws when the offset lies past the end, which can happen when a zero byte cuts the
    // header short; such fields come out empty.
    return offset < text.size() ? text.substr(offset, length) : std::string();
}

enum class Read { Ok, Missing, Unreadable, Short };

Read ReadHeader(const std::string& path, CVolumeHeader& header, std::string& reason) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Read::Missing;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        reason = std::strerror(errno);
        return Read::Unreadable;
    }
    char bytes[CDisketteBackupSet::kHeaderSize];
    file.read(bytes, sizeof bytes);
    if (static_cast<size_t>(file.gcount()) < sizeof bytes)
        return Read::Short;
    header = CVolumeHeader::Parse(bytes, sizeof bytes);
    return Read::Ok;
}

} // namespace

// The disk number is left out because it differs from volume to volume.
bool CVolumeHeader::SameSet(const CVolumeHeader& other) const {
    return m_strSignature == other.m_strSignature && m_strStamp == other.m_strStamp &&
           m_nTotalSize == other.m_nTotalSize && m_strHerdName == other.m_strHerdName;
}

CVolumeHeader CVolumeHeader::Parse(const char* bytes, size_t length) {
    // Fields sit at fixed columns: 5 + 4 + 14 + 10 + 51 characters fill the 84 bytes. strnlen
    // stops at the given length, since a full header need not hold a zero byte.
    const std::string text(bytes, strnlen(bytes, length));
    CVolumeHeader header;
    header.m_strSignature = Field(text, 0, 5);
    header.m_nDisk = static_cast<int>(ReadNumber(Field(text, 5, 4)));
    header.m_strStamp = Field(text, 9, 14);
    header.m_nTotalSize = ReadNumber(Field(text, 23, 10));
    std::string name = Field(text, 33, 51);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    header.m_strHerdName = name;
    return header;
}

std::string CDisketteBackupSet::VolumePath(const std::string& folder, int disk) {
    char name[32];
    std::snprintf(name, sizeof name, "VTBU%04d.DAT", disk);
    return (std::filesystem::path(folder) / name).string();
}

bool CDisketteBackupSet::CheckVolume(const std::string& folder, std::string& message) {
    const std::string path = VolumePath(folder, m_nExpectedDisk);
    const bool first = m_nExpectedDisk == 1;
    CVolumeHeader header;
    std::string reason;
    switch (ReadHeader(path, header, reason)) {
    case Read::Missing:
        message =
            first ? FormatTranslated("Unable to find the first backup file in %s.  To change the location of "
                                     "the backup file, click 'Change Location'.",
                                     folder.c_str())
                  : FormatTranslated("Unable to find the next backup file in %s.  To change the location of "
                                     "the backup file, click 'Change Location'.",
                                     folder.c_str());
        return false;
    case Read::Unreadable:
        message = first ? FormatTranslated("Unable to open the first backup file in %s.  (%s)  To change the "
                                           "location of the backup file, click 'Change Location'.",
                                           folder.c_str(), reason.c_str())
                        : FormatTranslated("Unable to open the next backup file in %s.  (%s)  To change the "
                                           "location of the backup file, click 'Change Location'.",
                                           folder.c_str(), reason.c_str());
        return false;
    case Read::Short:
        message = Translate("Backup file appears to be incomplete.");
        return false;
    case Read::Ok:
        break;
    }
    m_header = header;
    if (header.m_nDisk != m_nExpectedDisk) {
        message = Translate("Backup file does not contain the correct disk number.");
        return false;
    }
    // Set only for an accepted volume; RestoreVolumes reads its files from this folder.
    m_strFolder = folder;
    return true;
}

std::string CDisketteBackupSet::HerdFileName() const {
    const std::string name = CTWSBackup::SafeBackupFileName(m_header.m_strHerdName);
    return name.empty() ? std::string() : name + ".hrdx";
}

bool CDisketteBackupSet::Begin(const std::string& target, std::string& message) {
    Abandon();
    std::string reason;
    m_copy = StartHerdCopy(target, reason);
    if (!m_copy) {
        message =
            FormatTranslated("Unable to create temporary file %s", target.c_str()) + " (" + reason + ")";
        return false;
    }
    m_strTarget = target;
    m_nBytesRestored = 0;
    return true;
}

void CDisketteBackupSet::Abandon() {
    // Destroying the replacer ends the restore; with no copy open this does nothing.
    // RestoreVolumes then fails until Begin is called again.
    m_copy.reset();
}

// The text is a finished string by the time Abandon destroys m_copy, so callers may build it from
// m_copy's own error.
CDisketteBackupSet::Outcome CDisketteBackupSet::Fail(std::string& message, std::string text) {
    Abandon();
    message = std::move(text);
    return Outcome::Failed;
}

CDisketteBackupSet::Outcome CDisketteBackupSet::RestoreVolumes(const BackupProgress& progress,
                                                               std::string& message) {
    if (!m_copy)
        return Fail(message, Translate("Backup file appears to be incomplete."));

    // Every volume at hand is checked before any of them is joined.
    std::vector<std::pair<std::string, int64_t>> volumes;
    // Counts on from earlier calls. With a total of 2500, files of 1084, 1084 and 584 bytes give
    // 1000, 2000 and 2500 once their 84-byte headers are taken off, and the last one completes the
    // set.
    int64_t joined = m_nBytesRestored;
    for (int disk = m_nExpectedDisk;; ++disk) {
        const std::string path = VolumePath(m_strFolder, disk);
        CVolumeHeader header;
        std::string reason;
        const Read read = ReadHeader(path, header, reason);
        // The expected volume must be there; a missing file after at least one volume just ends
        // what this folder holds.
        if (read == Read::Missing && !volumes.empty())
            break;
        if (read == Read::Missing || read == Read::Unreadable)
            return Fail(message,
                        FormatTranslated("Unable to find the next backup file in %s.", m_strFolder.c_str()));
        if (read == Read::Short)
            return Fail(message, Translate("Backup file appears to be incomplete."));
        std::error_code ec;
        const int64_t data =
            static_cast<int64_t>(std::filesystem::file_size(path, ec)) - static_cast<int64_t>(kHeaderSize);
        joined += data;
        // The number inside the file must match the one in its name, and the data may not run past
        // the total.
        if (header.m_nDisk != disk || !header.SameSet(m_header) ||
            (m_header.m_nTotalSize > 0 && joined > m_header.m_nTotalSize))
            return Fail(message,
                        FormatTranslated("The file %s does not belong to this backup set.", path.c_str()));
        volumes.emplace_back(path, data);
        // At the exact total the search ends, so files with later numbers are not opened. With no
        // total, the list is complete only when a file is missing.
        if (m_header.m_nTotalSize > 0 && joined == m_header.m_nTotalSize)
            break;
    }

    std::vector<char> block(65536);
    for (const auto& [path, size] : volumes) {
        std::ifstream in(path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(kHeaderSize));
        bool written = true;
        while (in && written) {
            in.read(block.data(), static_cast<std::streamsize>(block.size()));
            const auto got = in.gcount();
            if (got > 0)
                written = m_copy->Write(block.data(), static_cast<size_t>(got));
            // The percentage multiplies before it divides, as integer division would otherwise
            // give 0: 1000 of 2500 bytes is 100000 / 2500 = 40.
            m_nBytesRestored += got;
            // Without a total size the progress has no percentage.
            const int percent = m_header.m_nTotalSize > 0
                                    ? static_cast<int>(m_nBytesRestored * 100 / m_header.m_nTotalSize)
                                    : -1;
            if (written && progress && !progress(percent)) {
                Abandon();
                message = Translate("Restore operation cancelled.");
                return Outcome::Cancelled;
            }
        }
        if (!written)
            return Fail(message, FormatTranslated("File error: %s", m_copy->ErrorString().c_str()));
        // A short last read sets both the end and the fail flag, so only a stop without end of
        // file counts as a read error.
        if (!in && !in.eof())
            return Fail(message, FormatTranslated("File error: %s", std::strerror(errno)));
        // Advances with each joined volume, so a later call starts at the first disk not yet
        // joined.
        ++m_nExpectedDisk;
    }

    // The copy stays open here, waiting for more volumes. A set without a total is taken as whole
    // with what this folder held.
    if (m_header.m_nTotalSize > 0 && m_nBytesRestored < m_header.m_nTotalSize)
        return Outcome::NextVolumeNeeded;
    std::string reason;
    // Moved to a local so that the replacer is gone after either outcome and m_copy is empty for
    // the next Begin.
    const std::unique_ptr<platform::FileReplacer> copy = std::move(m_copy);
    if (!PutRestoredHerdInPlace(*copy, reason)) {
        message = reason;
        return Outcome::Failed;
    }
    message = Translate("Restore successful.");
    return Outcome::Done;
}
