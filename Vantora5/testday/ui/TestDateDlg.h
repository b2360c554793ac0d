#pragma once
// Asks the test day of a test-day file being imported.
#include "platform/core/DateTime.h"
#include "windowkit/ui/BaseDialog.h"

class CHelpButton;
class CVTDateCtrl;

class CTestDateDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 245 };
    explicit CTestDateDlg(QWidget* parent = nullptr);

    // Valid after OK: the day picked, without time.
    platform::DateTime m_date;

    CVTDateCtrl* GetDateCtrl() const { return m_picker; }

public:
    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    CVTDateCtrl* m_picker;
    CHelpButton* m_help;
};
