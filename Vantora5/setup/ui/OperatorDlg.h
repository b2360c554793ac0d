#pragma once
// The technician dialog: the name and notes of one technician of the herd.
#include "windowkit/ui/BaseDialog.h"

#include <string>

class CHelpButton;
class CVantoraDoc;
class QLineEdit;
class QPlainTextEdit;

class COperatorDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 182 };
    COperatorDlg(CVantoraDoc* document, int operatorID, QWidget* parent = nullptr);

    // The stored texts after OK.
    std::string m_strName;
    std::string m_strNotes;

public slots:
    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    CVantoraDoc* m_document;
    int m_operatorID;
    QLineEdit* m_name;
    QPlainTextEdit* m_notes;
    CHelpButton* m_help;
};
