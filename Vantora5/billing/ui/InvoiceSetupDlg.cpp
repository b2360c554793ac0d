/*
 * Lets the user edit a block of HTML as plain text, copying m_html into the editor at the start
 * and back only on OK, so after Cancel the caller's text is unchanged.
 */
#include "billing/ui/InvoiceSetupDlg.h"

#include "windowkit/ui/HelpButton.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CInvoiceSetupDlg::CInvoiceSetupDlg(QWidget* parent) : CBaseDialog(IDD, parent) {
    setWindowTitle("Invoice Setup");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("HTML to insert at top of invoice:", this));
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName("1901");
    layout->addWidget(m_edit, 1);
    layout->addLayout(MakeButtonRow(m_help, "1902"));
    resize(520, 360);
}

bool CInvoiceSetupDlg::OnInitDialog() {
    m_edit->setPlainText(QString::fromStdString(m_html));
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("InvoiceSetupDlg");
    // HTML is easier to read in a fixed-width face.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Families are tried in order, so the system's fixed-width face serves where Courier New is
    // not installed.
    font.setFamilies({"Courier New", font.family()});
    m_edit->setFont(font);
    return true;
}

void CInvoiceSetupDlg::accept() {
    m_html = m_edit->toPlainText().toStdString();
    CBaseDialog::accept();
}
