#pragma once
// Import Designs: every design of a design file with a check box; Import brings the checked ones
// into the herd in one transaction and sums up what was created and replaced.
#include "export/ObjectImportExport.h"
#include "windowkit/ui/BaseDialog.h"

#include <string>

class CHelpButton;
class CMyCheckListBox;
class CVTStatic;
class CVantoraDoc;
class QPushButton;

class CImportDesignsDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 230 };
    CImportDesignsDlg(const std::string& designFilePath, CVantoraDoc* doc, QWidget* parent = nullptr);

    void OnImport();
    // The translated suffix that follows a design's name in the list.
    static std::string KindSuffix(CObjectImportExport::Kind kind);
    // The summary of a run from its counters; empty when every counter is 0.
    static std::string Summary(const CObjectImportExport& run);

    int GetDesignsDone() const { return m_designsDone; }
    CMyCheckListBox* GetDesignList() const { return m_list; }
    CVTStatic* GetPrompt() const { return m_prompt; }
    QPushButton* GetImportButton() const { return m_import; }

    // Close: the herd's windows are told of the designs a run brought in.
    void reject() override;

protected:
    bool OnInitDialog() override;

private:
    CVTStatic* m_prompt = nullptr;
    CMyCheckListBox* m_list = nullptr;
    QPushButton* m_import = nullptr;
    CHelpButton* m_help = nullptr;
    std::string m_path;
    CVantoraDoc* m_doc;
    int m_designsDone = 0;
};
