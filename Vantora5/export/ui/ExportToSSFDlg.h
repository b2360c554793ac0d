#pragma once
// The dialog that writes the standard send file of a date range.
#include "export/ui/DatedExportDlg.h"

class CExportToSSFDlg : public CDatedExportDlg {
    Q_OBJECT
public:
    CExportToSSFDlg(CVantoraDoc* document, QWidget* parent = nullptr);

    void OnExport() override;

protected:
    bool OnInitDialog() override;
};
