#pragma once
// The dialog that exports the herd's changes of a date range to a milk-recording system (the DII
// file for SPEAR and Dairyplan, the Provo file for DHIA Provo), or prints them as the test-day
// report for the field technician. The report's page is kept after the run for its command to
// show once the dialog has closed.
#include "export/ui/DatedExportDlg.h"
#include "platform/core/TempFiles.h"

#include <string>

class CExportToDIIDlg : public CDatedExportDlg {
    Q_OBJECT
public:
    // kind: 0 DII layout, 1 Provo layout, 2 printed report; name: the receiving system, or the
    // report's name.
    CExportToDIIDlg(CVantoraDoc* document, const std::string& name, int kind, QWidget* parent = nullptr);

    void OnExport() override;
    // The printed report of the last run that wrote its page; invalid when there is none.
    platform::TemporaryFile TakeReport() { return std::move(m_report); }

protected:
    bool OnInitDialog() override;

private:
    std::string m_strName;
    int m_nKind;
    platform::TemporaryFile m_report;
};
