#pragma once
// Old diskette backup sets: one herd file spread over the numbered volume files "VTBU0001.DAT",
// "VTBU0002.DAT" ..., each starting with an 84-byte text header (set signature, disk number, set
// stamp, total size, herd name). The program writes none; it reads them back. Every volume is checked
// against the set before its data is joined, the data go to a temporary file beside the target, and
// only a whole, checked herd replaces the target.
#include "backup/HerdBackupFile.h"

#include <cstdint>
#include <string>

struct CVolumeHeader {
    std::string m_strSignature;
    int m_nDisk = 0;
    std::string m_strStamp;
    int64_t m_nTotalSize = 0; // 0: the set does not say
    std::string m_strHerdName;

    bool SameSet(const CVolumeHeader& other) const;
    // Reads the header from its 84 bytes (text up to the first zero byte).
    static CVolumeHeader Parse(const char* bytes, size_t length);
};

class CDisketteBackupSet {
public:
    enum class Outcome { Done, NextVolumeNeeded, Failed, Cancelled };
    static constexpr size_t kHeaderSize = 84;

    // The volume file of disk `disk` in the folder.
    static std::string VolumePath(const std::string& folder, int disk);

    // Checks the volume of the expected disk in the folder and takes its header as the set's; false
    // with the message to show.
    bool CheckVolume(const std::string& folder, std::string& message);

    // The herd file's name from the set's herd name, made safe as a file name ("" when nothing usable
    // is left).
    std::string HerdFileName() const;
    const CVolumeHeader& GetHeader() const { return m_header; }
    int GetExpectedDisk() const { return m_nExpectedDisk; }
    const std::string& GetFolder() const { return m_strFolder; }

    // Starts joining into a temporary file beside the target; false with the message.
    bool Begin(const std::string& target, std::string& message);
    // Joins the expected volume and every following one the folder holds, each checked first. Done
    // when the herd is whole and in place; NextVolumeNeeded when the folder holds no more volumes
    // before the total size was reached (another medium must be put in); Failed and Cancelled remove
    // the temporary file and leave the target as it was.
    Outcome RestoreVolumes(const BackupProgress& progress, std::string& message);
    // Stops a restore that waits for its next volume: the temporary file goes.
    void Abandon();
    int64_t GetBytesRestored() const { return m_nBytesRestored; }

private:
    Outcome Fail(std::string& message, std::string text);

    CVolumeHeader m_header;
    int m_nExpectedDisk = 1;
    std::string m_strFolder;
    std::string m_strTarget;
    std::unique_ptr<platform::FileReplacer> m_copy; // the joined data, while a restore runs
    int64_t m_nBytesRestored = 0;
};
