#pragma once
// Export Designs: whether the selected designs go into a design file that exists already or into a
// new one.
#include "windowkit/ui/BaseDialog.h"

class CHelpButton;
class QRadioButton;

class CExportDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 229 };
    enum FileChoice { kExisting = 0, kNew = 1 };
    explicit CExportDlg(QWidget* parent = nullptr);

    // The radio choice: set before DoModal, read after OK.
    int m_nFileChoice = kNew;

    QRadioButton* GetExistingButton() const { return m_existing; }
    QRadioButton* GetNewButton() const { return m_new; }

    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    QRadioButton* m_existing = nullptr;
    QRadioButton* m_new = nullptr;
    CHelpButton* m_help = nullptr;
};
