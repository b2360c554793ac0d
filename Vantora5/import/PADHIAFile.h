#pragma once
// The fixed-column record files of the Pennsylvania DHIA: animals (".TMB"), lactations (".LDP") and
// tests (".LDT", ".LDR"); the file's kind comes from its name. Every line is one record; dates are
// MMDDYY. 8-bit text, lines ended by LF or CR LF.
#include "import/ImportFile.h"

class CPADHIAFile : public CImportFile {
public:
    enum FileKind { kAnimals = 0, kLactations = 1, kTests = 2, kUnknown = 3 };

    CPADHIAFile();

    bool ReadNextRecord() override;
    // From the import path, without regard to letter case; kUnknown yields empty records.
    int GetFileKind() const;

protected:
    // A line is a record when its first five columns are the computer number and its dates read.
    bool HoldsRecordAtStart(const std::vector<std::string>& lines) const override;

private:
    void ReadAnimal(const std::string& line);
    void ReadLactation(const std::string& line);
    void ReadTest(const std::string& line);
};
