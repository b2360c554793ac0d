/*
 * Shows one technician's name and notes and stores them on OK. OnInitDialog loads the record by
 * its ID into the public texts and the edits. accept() checks the length of the notes and then the
 * name, writes the record, and copies the new texts into the public members only when the write
 * succeeded. After a cancel those members therefore still hold what was loaded.
 */
#include "setup/ui/OperatorDlg.h"

#include "database/Messages.h"
#include "database/OperatorRS.h"
#include "document/VantoraDoc.h"
#include "platform/core/Text.h"
#include "setup/HerdSetup.h"
#include "windowkit/ui/HelpButton.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kMaxName = 50;
// A QPlainTextEdit has no maximum length of its own, so accept() enforces this limit, while the
// name's limit is set on its edit.
constexpr int kMaxNotes = 255;
} // namespace

COperatorDlg::COperatorDlg(CVantoraDoc* document, int operatorID, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_operatorID(operatorID) {
    setWindowTitle("Technician");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName("name");
    m_name->setMaxLength(kMaxName);
    form->addRow(new QLabel("Name:", this), m_name);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName("notes");
    // Tab moves on to the next control instead of being typed into the notes.
    m_notes->setTabChangesFocus(true);
    form->addRow(new QLabel("Notes:", this), m_notes);
    layout->addLayout(form);

    layout->addLayout(MakeButtonRow(m_help, "3"));
}

// If the record is missing or cannot be read, the user is told and the dialog still opens, with
// both edits empty.
bool COperatorDlg::OnInitDialog() {
    try {
        COperatorRS rs(m_document->GetDatabase());
        rs.m_strFilter = FormatText("OperatorID = %d", m_operatorID);
        rs.Open();
        if (rs.IsEOF()) {
            TranslatedMessageBox("Unable to find technician in database.");
        } else {
            m_strName = rs.m_OperatorName;
            m_strNotes = rs.m_OperatorNotes;
            m_name->setText(QString::fromStdString(m_strName));
            m_notes->setPlainText(QString::fromStdString(m_strNotes));
        }
    } catch (CVTDBException& e) {
        ReportDBException("Error looking up technician in database", e);
    }
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("OperatorDlg");
    return true;
}

void COperatorDlg::accept() {
    const std::string name = m_name->text().toStdString();
    const std::string notes = m_notes->toPlainText().toStdString();
    // toStdString() gives UTF-8, where a letter such as é takes two bytes, so notes.size() would
    // not count characters. Exactly 255 passes.
    if (platform::CharCount(notes) > kMaxNotes) {
        ShowMessageText(FormatTranslated("Please enter no more than %d characters.", kMaxNotes));
        m_notes->setFocus();
        return;
    }
    // A refused name and a database error both leave the dialog open with the typed text, so the
    // user can correct it or try again.
    try {
        CVTDatabase& database = *m_document->GetDatabase();
        switch (CheckOperatorName(database, m_operatorID, name)) {
        case OperatorNameCheck::Empty:
            TranslatedMessageBox("Please provide a technician name.");
            m_name->setFocus();
            return;
        case OperatorNameCheck::InUse:
            TranslatedMessageBox("Technician name is already is use.  Please choose a different one.");
            m_name->setFocus();
            return;
        case OperatorNameCheck::Ok:
            break;
        }
        if (!WriteOperator(database, m_operatorID, name, notes)) {
            // Nothing was stored: the caller must not show the new name.
            TranslatedMessageBox("Unable to find technician record.");
            // Closing through reject() makes the dialog report a cancel, although the user pressed
            // OK.
            reject();
            return;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Error looking up or modifying technician in database", e);
        return;
    }
    m_strName = name;
    m_strNotes = notes;
    CBaseDialog::accept();
}
