#pragma once
// The engine that writes the files two parlour systems read: the SCR Dataflow II status file and the
// Greenoak Parlour Server animal file. It has no window: its owner shows the messages and the
// progress through the two callbacks, and stops a run by answering false from either.
//
// A file is written under a temporary name beside its place and takes that place only once it is
// complete, so a stopped or failed run leaves the previous file as it was (or none).
#include "platform/core/DateTime.h"

#include <string>

class CVantoraDoc;

class CExportData {
public:
    enum ExportType { kDataflowFile = 1, kParlourServerFile = 2 };
    enum MessageType { kInformation = 0, kWarning = 1, kError = 2 };

    explicit CExportData(CVantoraDoc* document) : m_pDoc(document) {}
    virtual ~CExportData() = default;
    CExportData(const CExportData&) = delete;
    CExportData& operator=(const CExportData&) = delete;

    // True when the run ended without failure; else GetErrorText says why.
    bool Export(const std::string& path, int type);
    std::string GetErrorText() const { return m_strErrorText; }

    // The check lists whose animals get the sort flags of the Parlour Server file (-1 none) and the
    // number of sorts written for an animal on them; set by the owner before Export.
    int m_nSortLeftCheckListID = -1;
    int m_nSortLeftCount = 0;
    int m_nSortRightCheckListID = -1;
    int m_nSortRightCount = 0;

    // A value as the file carries it: these formats know no quoting, so a comma or a line break
    // inside a value would split the line for the parlour; each becomes a blank.
    static std::string CleanValue(const std::string& value, bool* changed = nullptr);

protected:
    // False asks the engine to stop.
    virtual bool OnExportMessage(int type, const std::string& text) = 0;
    virtual bool OnExportProgress(int percent, int count) = 0;

    bool ExportDataflowFile(const std::string& path);
    bool ExportParlourServerFile(const std::string& path);

    CVantoraDoc* m_pDoc;
    std::string m_strErrorText;

private:
    bool Fail(const std::string& text);
    bool Cancelled();
    // Reports a value whose comma was replaced, once per animal.
    void ReportCleaned(const std::string& barnName);
};
