/*
 * Collects a day, notes and a milking mode for a new test date, and adds it to the database. The
 * dialog checks that the day is free but writes nothing there; AskAndAddTestDate runs the dialog
 * and stores the result after OK. The milking mode is remembered in the profile, so the last
 * accepted choice is the next default.
 */
#include "testday/ui/NewTestDateDlg.h"

#include "database/Messages.h"
#include "database/VTDBException.h"
#include "model/HerdDocument.h"
#include "platform/core/Profile.h"
#include "testday/TestDates.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTDateCtrl.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CNewTestDateDlg::CNewTestDateDlg(CHerdDocument* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document) {
    setWindowTitle("New Test Date");
    auto* layout = new QVBoxLayout(this);
    m_picker = new CVTDateCtrl(this);
    m_picker->setObjectName("2077");
    layout->addWidget(m_picker);
    auto* group = new QGroupBox("Milk Weights Will be Entered as", this);
    auto* groupLayout = new QVBoxLayout(group);
    m_combined = new QRadioButton("All Milkings Combined", group);
    m_combined->setObjectName("1491");
    m_individual = new QRadioButton("Individual Milkings", group);
    m_individual->setObjectName("1501");
    groupLayout->addWidget(m_combined);
    groupLayout->addWidget(m_individual);
    layout->addWidget(group);
    auto* notesLabel = new QLabel("&Test Notes:", this);
    m_notesEdit = new QLineEdit(this);
    m_notesEdit->setObjectName("1012");
    m_notesEdit->setMaxLength(50);
    notesLabel->setBuddy(m_notesEdit);
    layout->addWidget(notesLabel);
    layout->addWidget(m_notesEdit);
    layout->addLayout(MakeButtonRow(m_help, "1368"));
}

bool CNewTestDateDlg::OnInitDialog() {
    m_help->SetHelpTopic("NewTestDateDlg");
    // A stored value other than 1, or none at all, counts as combined milkings.
    m_mode = platform::Profile::GetInt("Settings", "IndividualMilkingWeights", 0) == 1 ? 1 : 0;
    (m_mode == 1 ? m_individual : m_combined)->setChecked(true);
    m_picker->SetDate(platform::DateTime::Today());
    CBaseDialog::OnInitDialog();
    m_picker->setFocus();
    return true;
}

void CNewTestDateDlg::accept() {
    // The time is cut off so that the check and the stored date work with whole days. m_date
    // changes even if the day is then refused, so it may be read only after OK.
    m_date = m_picker->GetDate().DateOnly();
    try {
        if (TestDateExists(*m_document->GetDatabase(), m_date)) {
            TranslatedMessageBox("This test date already exists.");
            m_picker->setFocus();
            return;
        }
    } catch (CVTDBException& e) {
        // Without the check a second test date of the day could be made: nothing is added.
        ReportDBException("Error checking date", e);
        m_picker->setFocus();
        return;
    }
    m_notes = m_notesEdit->text().toStdString();
    m_mode = m_individual->isChecked() ? 1 : 0;
    // Reached only when the day is free, so a cancelled or refused entry leaves the remembered
    // mode alone.
    platform::Profile::WriteInt("Settings", "IndividualMilkingWeights", m_mode);
    CBaseDialog::accept();
}

// Both a cancel and a failed insert return -1; the failure has been reported by then, so the
// caller need not show another message.
int AskAndAddTestDate(CHerdDocument* document, QWidget* parent) {
    CNewTestDateDlg dialog(document, parent);
    if (dialog.DoModal() != QDialog::Accepted)
        return -1;
    try {
        // The insert can still fail although the dialog found the day free, hence its own handler.
        return AddTestDate(*document->GetDatabase(), dialog.m_date, dialog.m_notes, dialog.m_mode == 1);
    } catch (CVTDBException& e) {
        ReportDBException("Error adding new test date to database", e);
        return -1;
    }
}
