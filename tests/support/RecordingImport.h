#pragma once
// An import engine for tests: it records the messages, answers the test date question with a
// date the test sets (none: the user cancels) and gives new animals breed 4. And the import of a
// herd transfer file into a fresh herd of its own, answering the barn names it then holds, so a
// test of a command that writes the file can show that the file imports.
#include "import/ImportData.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/TestHerdDocument.h"

#include <string>
#include <vector>

namespace vttest {

class RecordingImport : public CImportData {
public:
    using CImportData::CImportData;
    bool OnImportMessage(int severity, const std::string& text) override {
        messages.push_back(std::to_string(severity) + " " + text);
        return true;
    }
    bool OnImportProgress(int, int) override { return true; }
    bool QueryImportParameter(bool wantDate, bool, platform::DateTime& date, int&) override {
        questions += wantDate ? 1 : 0;
        if (!answer.IsValid())
            return false;
        date = answer;
        return true;
    }
    int GetDefaultBreedID() override { return 4; }

    std::vector<std::string> messages;
    int questions = 0;
    platform::DateTime answer;
};

inline std::vector<std::string> ImportTransferFile(const TempFolder& folder, const std::string& file,
                                                   std::string* error = nullptr) {
    const std::string herd = MakeHerdFile(folder, "imported.hrdx");
    std::vector<std::string> names;
    {
        TestHerdDocument document(herd);
        CEventType::LoadAll(&document, document.GetObjectList());
        document.LoadAnimals();
        RecordingImport engine(document);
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
