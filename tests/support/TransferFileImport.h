#pragma once
// Imports a herd transfer file into a fresh herd of its own and answers the barn names of the
// animals it now holds, so a test of a command that writes the file can show that it imports.
#include "import/ImportData.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <string>
#include <vector>

namespace vttest {

inline std::vector<std::string> ImportTransferFile(const TempFolder& folder, const std::string& file,
                                                   std::string* error = nullptr) {
    class Import : public CImportData {
    public:
        using CImportData::CImportData;
        bool OnImportMessage(int, const std::string&) override { return true; }
        bool OnImportProgress(int, int) override { return true; }
        bool QueryImportParameter(bool, bool, platform::DateTime&, int&) override { return false; }
        int GetDefaultBreedID() override { return 4; }
    };
    const std::string herd = MakeHerdFile(folder, "imported.hrdx");
    std::vector<std::string> names;
    {
        TestHerdDocument document(herd);
        CEventType::LoadAll(&document, document.GetObjectList());
        document.LoadAnimals();
        Import engine(document);
        if (!engine.ImportFiles({file}, 19)) {
            if (error)
                *error = engine.GetErrorText();
            return names;
        }
    }
    for (const auto& row : ReadRows(herd, "SELECT BarnName FROM Animal ORDER BY AnimalID"))
        names.push_back(row.at(0));
    return names;
}

} // namespace vttest
