#pragma once
// Files the backup and restore tests feed the program: compressed backups of the old kind (SZDD),
// diskette volume sets, and a whole-herd reading to compare two herd files row by row.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vttest {

// The SZDD form ("SZDD" signature, mode 'A', the expanded length, then LZSS blocks of eight items
// under a flag byte) of `data`: literals, with runs of one byte written as back-references.
std::string CompressSZDD(std::string_view data);

struct VolumeSpec {
    std::string signature = "VTBU1";
    std::string stamp = "20011231235959";
    std::string herdName = "North Farm";
    int64_t totalSize = -1; // -1: the data's own size
};
// The 84-byte header text of a volume.
std::string VolumeHeader(const VolumeSpec& spec, int disk);
// Writes `data` as volumes VTBU0001.DAT ... of at most `perVolume` data bytes into the folder;
// returns their paths.
std::vector<std::string> WriteVolumeSet(const std::string& folder, std::string_view data, size_t perVolume,
                                        const VolumeSpec& spec = {});

// Every row of every table of a herd file, table by table, as text.
std::string DumpHerd(const std::string& path);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);

} // namespace vttest
