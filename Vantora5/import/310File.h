#pragma once
// The AgSource 310 file ("*.310"): one line per animal of 34 comma-separated fields in the order of
// the import record, from the barn name to the last spare text. No heading, no quoting; dates are
// YYYYMMDD. 8-bit text, lines ended by LF or CR LF.
#include "import/ImportFile.h"

#include <string>
#include <string_view>

class C310File : public CImportFile {
public:
    C310File();

    bool ReadNextRecord() override;

    // The characters from pos to the next comma (pos then moves past it) or to the end of the line.
    static std::string GetNextField(std::string_view line, size_t& pos);
    // Each returns whether the field gives the value.
    static bool ParseText(std::string_view field, std::string& out);
    static bool ParseInt(std::string_view field, int& out);
    static bool ParseDouble(std::string_view field, double& out);
    static bool ParseDate(std::string_view field, platform::DateTime& out);

protected:
    // A line is a record when it names an animal by its barn name or computer number and more of
    // its numbers and dates read than do not.
    bool HoldsRecordAtStart(const std::vector<std::string>& lines) const override;
};
