// Makes the sample herd that scripts/run opens and scripts/screenshots draws:
//     MakeSampleHerd [--seed N] [--goats] PATH
// A herd already at PATH is kept, unless it holds no animals (a bare copy of a template).
//     MakeSampleHerd --herd-folder
// prints the program's herd folder, where its Open dialog starts, and makes it when missing.
#include "setup/HerdFolder.h"
#include "setup/SampleHerdGenerator.h"

#include "database/VTDatabase.h"
#include "database/VTRecordSet.h"

#include <QCoreApplication>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

bool HoldsAnimals(const std::string& path) {
    try {
        CVTDatabase database;
        database.Open(path, true);
        CVTRecordSet rs(&database);
        rs.Open("SELECT COUNT(*) AS n FROM Animal");
        const bool any = rs.GetLongValue("n") > 0;
        rs.Close();
        database.Close();
        return any;
    } catch (CVTDBException&) {
        return true; // not a herd file this tool may replace
    }
}

int PrintHerdFolder() {
    const std::string folder = ProgramHerdFolder(StartLanguage());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "MakeSampleHerd: %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    std::printf("%s\n", folder.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    std::optional<unsigned> seed;
    int species = 1;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc)
            seed = static_cast<unsigned>(std::stoul(argv[++i]));
        else if (arg == "--goats")
            species = 2;
        else if (arg == "--herd-folder")
            return PrintHerdFolder();
        else
            path = arg;
    }
    if (path.empty()) {
        std::fprintf(stderr, "usage: MakeSampleHerd [--seed N] [--goats] PATH | --herd-folder\n");
        return 2;
    }
    if (std::filesystem::exists(path) && HoldsAnimals(path))
        return 0;
    std::string error;
    if (!CreateSampleHerdFile(path, species, seed, error)) {
        std::fprintf(stderr, "MakeSampleHerd: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::printf("Made the sample herd %s\n", path.c_str());
    return 0;
}
