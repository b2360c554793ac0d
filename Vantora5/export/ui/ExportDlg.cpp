/*
 * Asks with two radio buttons whether the designs go into an existing or a new file, checking the
 * button for m_nFileChoice on opening and storing the answer only on OK, so that cancelling leaves
 * the caller's value unchanged.
 */
#include "export/ui/ExportDlg.h"

#include "windowkit/ui/HelpButton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CExportDlg::CExportDlg(QWidget* parent) : CBaseDialog(IDD, parent) {
    setWindowTitle("Export Designs");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("The selected items will be added to a(n):", this));
    auto* choices = new QHBoxLayout;
    m_existing = new QRadioButton("Existing", this);
    m_existing->setObjectName("1490");
    m_new = new QRadioButton("New", this);
    m_new->setObjectName("1348");
    auto* group = new QButtonGroup(this);
    group->addButton(m_existing, kExisting);
    group->addButton(m_new, kNew);
    choices->addWidget(m_existing);
    choices->addWidget(m_new);
    choices->addStretch();
    layout->addLayout(choices);
    layout->addWidget(new QLabel("design export file.  Press OK to continue.", this));
    layout->addLayout(MakeButtonRow(m_help, "1368"));
}

// Any value other than kExisting checks New, so one button is checked from the start and accept
// can test just the other.
bool CExportDlg::OnInitDialog() {
    (m_nFileChoice == kExisting ? m_existing : m_new)->setChecked(true);
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("ExportDlg");
    return true;
}

void CExportDlg::accept() {
    m_nFileChoice = m_existing->isChecked() ? kExisting : kNew;
    CBaseDialog::accept();
}
