#pragma once
// The HTML put at the top of every invoice. The caller sets m_html before DoModal and reads it
// after OK.
#include "windowkit/ui/BaseDialog.h"

#include <string>

class CHelpButton;
class QPlainTextEdit;

class CInvoiceSetupDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 304 };
    explicit CInvoiceSetupDlg(QWidget* parent = nullptr);

    QPlainTextEdit* GetEdit() const { return m_edit; }

    std::string m_html;

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    QPlainTextEdit* m_edit = nullptr;
    CHelpButton* m_help = nullptr;
};
