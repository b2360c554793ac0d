/*
 * Builds backup files for tests and turns files back into text or bytes for comparison.
 * WriteVolumeSet cuts its data into slices, puts a VolumeHeader before each and hands the result
 * to WriteFileBytes; data meant to be compressed goes through CompressSZDD beforehand. DumpHerd
 * reads through ReadRows, so it shows the stored values. Nothing is remembered between calls.
 */
#include "support/BackupFixtures.h"

#include "support/DatabaseFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vttest {

std::string CompressSZDD(std::string_view data) {
    std::string out("SZDD\x88\xF0\x27\x33", 8);
    out += 'A';
    out += '\0';
    const auto length = static_cast<uint32_t>(data.size());
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((length >> (8 * i)) & 0xFF);
    // The window starts filled with blanks; writing begins 16 bytes before its end.
    unsigned position = 4096 - 16;
    size_t at = 0;
    while (at < data.size()) {
        // The flag byte stands before its items but is known only after them; an index to its
        // place stays valid while the string grows.
        const size_t flagAt = out.size();
        out += '\0';
        unsigned char flags = 0;
        for (int item = 0; item < 8 && at < data.size(); ++item) {
            size_t run = 0;
            if (at > 0)
                while (at + run < data.size() && run < 18 && data[at + run] == data[at - 1])
                    ++run;
            // A back-reference takes two bytes and keeps the length less 3 in four bits, hence
            // runs of 3 to 18. For "aaaaa" the first letter is a literal at 4080; the other four
            // give from = 0xFF0, written as 0xF0 0xF1, under flag byte 0x01.
            if (run >= 3) {
                const unsigned from = (position - 1) & 0xFFF;
                out += static_cast<char>(from & 0xFF);
                out += static_cast<char>(((from >> 4) & 0xF0) | (run - 3));
                position = (position + static_cast<unsigned>(run)) & 0xFFF;
                at += run;
            } else {
                flags |= static_cast<unsigned char>(1u << item);
                out += data[at++];
                position = (position + 1) & 0xFFF;
            }
        }
        out[flagAt] = static_cast<char>(flags);
    }
    return out;
}

std::string VolumeHeader(const VolumeSpec& spec, int disk) {
    // The columns 5 + 4 + 14 + 10 + 51 make 84, plus the terminator. The precisions cut long texts
    // so that later fields keep their place.
    char header[85];
    std::snprintf(header, sizeof header, "%-5.5s%04d%-14.14s%10lld%-51.51s", spec.signature.c_str(), disk,
                  spec.stamp.c_str(), static_cast<long long>(spec.totalSize), spec.herdName.c_str());
    return std::string(header, 84);
}

std::vector<std::string> WriteVolumeSet(const std::string& folder, std::string_view data, size_t perVolume,
                                        const VolumeSpec& spec) {
    VolumeSpec s = spec;
    if (s.totalSize < 0)
        s.totalSize = static_cast<int64_t>(data.size());
    std::vector<std::string> paths;
    // perVolume must be above zero, or the loop never advances. 250 bytes at 100 each give volumes
    // of 100, 100 and 50; empty data gives no volume.
    for (size_t at = 0, disk = 1; at < data.size(); at += perVolume, ++disk) {
        char name[32];
        std::snprintf(name, sizeof name, "/VTBU%04zu.DAT", disk);
        paths.push_back(folder + name);
        WriteFileBytes(paths.back(),
                       VolumeHeader(s, static_cast<int>(disk)) + std::string(data.substr(at, perVolume)));
    }
    return paths;
}

std::string DumpHerd(const std::string& path) {
    std::string text;
    for (const auto& table :
         ReadRows(path, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        text += "[" + table[0] + "]\n";
        for (const auto& row : ReadRows(path, "SELECT * FROM \"" + table[0] + "\"")) {
            for (const auto& value : row)
                text += value + "|";
            text += "\n";
        }
    }
    return text;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace vttest
