/*
 * Asks for one day and returns it in m_date, which the caller may also set beforehand to choose
 * the day first shown.
 */
#include "testday/ui/TestDateDlg.h"

#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTDateCtrl.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CTestDateDlg::CTestDateDlg(QWidget* parent) : CBaseDialog(IDD, parent) {
    setWindowTitle("Enter Test Date");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Enter the test day date for this import file:", this);
    label->setObjectName("1524");
    layout->addWidget(label);
    m_picker = new CVTDateCtrl(this);
    m_picker->setObjectName("1165");
    layout->addWidget(m_picker);
    layout->addLayout(MakeButtonRow(m_help, "3"));
}

bool CTestDateDlg::OnInitDialog() {
    m_help->SetHelpTopic("TestDateDlg");
    // A valid date from the caller is offered again; otherwise the picker starts at today.
    if (m_date.IsValid())
        m_picker->SetDate(m_date);
    else
        m_picker->SetDate(platform::DateTime::Today());
    return CBaseDialog::OnInitDialog();
}

void CTestDateDlg::accept() {
    // The time is dropped, so m_date holds a plain day.
    m_date = m_picker->GetDate().DateOnly();
    CBaseDialog::accept();
}
