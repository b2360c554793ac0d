#pragma once
// The export files of the Greenoak Parlour Server, in two formats chosen by the import format
// code. The old format (20) has one line per animal and day with up to four milkings and names the
// animal by its number (delivered as the computer number). The current format (21) has one keyed
// attribute per line, "Animal#,<parlour number>,<key>,<values>", the line syntax of the file this
// program writes for the Parlour Server. Both begin with five heading lines; weights are kilograms.
#include "import/ImportFile.h"

#include <map>
#include <string>

class CGreenoakFile : public CImportFile {
public:
    static constexpr int kOldFormat = 20;
    static constexpr int kCurrentFormat = 21;

    CGreenoakFile(CHerdDocument* document, int formatCode);

    bool ReadNextRecord() override;
    // Old format: forgets the line being delivered.
    void ResetMilkings();

protected:
    // After the five heading lines, a line is a record when it begins with its date (old format) or
    // with "Animal#" and the parlour number.
    bool HoldsRecordAtStart(const std::vector<std::string>& lines) const override;

private:
    bool ReadOldFormat();
    bool ReadCurrentFormat();

    struct Milking {
        CImportValue<double> milk;
        CImportValue<int> time;
        bool HasMilk() const { return milk.present && milk.value > 0; }
    };

    int m_format;
    bool m_headingSkipped = false;
    // The old format's line being delivered, one milking at a time.
    int m_milkingIndex = 0;
    Milking m_milkings[5]; // the fifth is never filled: it ends every line
    CImportValue<platform::DateTime> m_date;
    CImportValue<int> m_number;
    std::string m_rfid, m_barnName, m_registration, m_stringNumber;
    // The current format's milkings so far per "<parlour number>_<date>".
    std::map<std::string, int> m_milkingCounts;
    int m_animalLines = 0; // of the current format read so far
};
