#pragma once
// The milk weight reports that parlour and herd systems print to text files: per animal its
// number (sometimes its barn name) and the milk of one test day, some with fat, protein and cell
// count. They differ in their columns, in where the test date comes from (the file or the user)
// and in how the data lines are found. Columns count from 0.
#include "import/ImportFile.h"

// Boumatic 18*101# report (format 8): a heading line, then one line per animal with three
// milkings; the test date is the user's.
class CBoumatic18101File : public CImportFile {
public:
    explicit CBoumatic18101File(const platform::DateTime& testDate);
    bool ReadNextRecord() override;

protected:
    // After the heading, a line is a record when it gives the computer number, or a name with milk.
    bool HoldsRecordAtStart(const std::vector<std::string>& lines) const override;

private:
    platform::DateTime m_testDate;
    bool m_headingRead = false;
};

// Germainia daily milk file (format 11): the first line holds the date (MM/DD/YY), then one line
// per animal with three milkings.
class CGermainiaFile : public CImportFile {
public:
    CGermainiaFile();
    bool ReadNextRecord() override;

protected:
    // After the date line, a line is a record when it begins with the computer number.
    bool HoldsRecordAtStart(const std::vector<std::string>& lines) const override;

private:
    platform::DateTime m_testDate;
    bool m_dateRead = false;
};

// Dairyplan milk weight report (format 12): the lines that begin with a six-column number are the
// animals; the test date is the user's.
class CDairyPlanFile : public CImportFile {
public:
    explicit CDairyPlanFile(const platform::DateTime& testDate);
    bool ReadNextRecord() override;

private:
    platform::DateTime m_testDate;
};

// Gallenberger PRT file (format 18): line 7 holds the date (MM/DD/YY), line 14 on the animals with
// milk, fat, protein and cell count.
class CGallenbergerPRTFile : public CImportFile {
public:
    CGallenbergerPRTFile();
    bool ReadNextRecord() override;
    static bool GetDateMMDDYYSlash(std::string_view line, int first, int width, platform::DateTime& date);

protected:
    // After the thirteen heading lines, a line is a record when it gives the computer number, or a
    // name with milk.
    bool HoldsRecordAtStart(const std::vector<std::string>& lines) const override;

private:
    CImportValue<platform::DateTime> m_testDate;
    int m_lineCount = 0;
};
