/*
 * Lets the user pick one date and a note for several test dates and then replaces those dates with
 * a combined one. Opening the dialog reads the dates behind m_testIDs, so the caller has to fill
 * that list beforehand. Accepting runs in fixed steps: read the notes, check the date, collect the
 * averages, write them. A failing step returns without closing the dialog, so the user can change
 * the input or try again.
 */
#include "testday/ui/CombineTestDatesDlg.h"

#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "database/VTDBException.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "testday/TestDates.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/WaitCursor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The full name of a month in the interface language.
std::string FullMonthName(int month) {
    // English stands for interface languages not listed below, so a newly added language needs its
    // own case to get its month names.
    QLocale::Language language = QLocale::English;
    switch (GetInterfaceLanguage()) {
    case kSpanish:
        language = QLocale::Spanish;
        break;
    case kTurkish:
        language = QLocale::Turkish;
        break;
    case kPortuguese:
        language = QLocale::Portuguese;
        break;
    default:
        break;
    }
    return QLocale(language).standaloneMonthName(month, QLocale::LongFormat).toStdString();
}

} // namespace

// Builds the controls and leaves them empty; OnInitDialog supplies the dates, the proposed day and
// the note text. The object names are numbers, and 1807 in the translation exclusion is the one
// given to m_progress.
CCombineTestDatesDlg::CCombineTestDatesDlg(CHerdDocument* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document) {
    setWindowTitle("Combine Test Dates");
    auto* layout = new QVBoxLayout(this);
    m_dates = new QPlainTextEdit(this);
    m_dates->setObjectName("1486");
    m_dates->setReadOnly(true);
    m_dates->setMaximumHeight(100);
    layout->addWidget(m_dates);
    layout->addWidget(new QLabel("Date to be assigned to the new combined tests:", this));
    m_picker = new CVTDateCtrl(this);
    m_picker->setObjectName("1166");
    layout->addWidget(m_picker);
    layout->addWidget(new QLabel("Notes:", this));
    m_notesEdit = new QLineEdit(this);
    m_notesEdit->setObjectName("1012");
    layout->addWidget(m_notesEdit);
    m_progress = new QLabel(this);
    m_progress->setObjectName("1807");
    layout->addWidget(m_progress);
    auto* note =
        new QLabel("Note: If an animal was not in milk on this date, the test date will be adjusted to the "
                   "animal's dry-off date.",
                   this);
    note->setObjectName("1809");
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addLayout(MakeButtonRow(m_help, "1368"));
    // The progress line names the animal being read.
    ExcludeFromTranslation(1807);
}

bool CCombineTestDatesDlg::OnInitDialog() {
    m_help->SetHelpTopic("CombineTestDatesDlg");
    m_progress->clear();
    {
        CWaitCursor wait;
        try {
            QStringList lines;
            for (size_t i = 0; i < m_testIDs.size(); ++i) {
                TestDateInfo info;
                // An id whose date is not found is left out of the list. If it is the first or the
                // last id, m_first or m_last stays unset, which the validity test below allows
                // for.
                if (!ReadTestDate(*m_document->GetDatabase(), m_testIDs[i], info))
                    continue;
                lines << QString::fromStdString(FormatDisplayDate(info.TestDate));
                if (i == 0)
                    m_first = info.TestDate;
                // The latest date is proposed as the combined one. With a single id, this step and
                // the one above both apply, and the first and last date are the same.
                if (i + 1 == m_testIDs.size()) {
                    m_last = info.TestDate;
                    m_picker->SetDate(m_last);
                }
            }
            m_dates->setPlainText(lines.join("\n"));
            // Comparing the two ends is enough because the ids run from the earliest date to the
            // latest. Tests on 3 and 28 May get a note naming May and its year; tests on 28 April
            // and 3 May get the general text.
            if (m_first.IsValid() && m_last.IsValid() && m_first.GetYear() == m_last.GetYear() &&
                m_first.GetMonth() == m_last.GetMonth())
                m_notesEdit->setText(QString::fromStdString(FormatTranslated(
                    "Summary for %s, %d", FullMonthName(m_last.GetMonth()).c_str(), m_last.GetYear())));
            else
                m_notesEdit->setText(QString::fromStdString(Translate("Summary test data")));
        } catch (CVTDBException& e) {
            // The dialog still opens after a failed read, but with an empty date list, since the
            // text is set after the loop.
            ReportDBException("Cannot look up test date", e);
        }
    }
    CBaseDialog::OnInitDialog();
    m_picker->setFocus();
    return true;
}

void CCombineTestDatesDlg::accept() {
    std::string notes;
    if (!ReadText(m_notesEdit, notes, 50))
        return;
    CWaitCursor wait;
    // The time of day is cut off, so that the check and the combined rows work with the plain day.
    const platform::DateTime date = m_picker->GetDate().DateOnly();
    try {
        // The ids being combined are passed along because the proposed date is itself one of
        // theirs.
        if (TestDateExists(*m_document->GetDatabase(), date, m_testIDs)) {
            TranslatedMessageBox("This date is already in use by another test. Please select another.");
            m_picker->setFocus();
            return;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to check for duplicate test date.", e);
        return;
    }
    // One combiner serves both steps: Collect gathers what Write later stores, so the order cannot
    // be swapped.
    CTestDateCombiner combiner(m_document);
    try {
        combiner.Collect(m_testIDs, date, notes, Translate("Combined test data"),
                         [this](const std::string& name) {
                             m_progress->setText(QString::fromStdString(name));
                             // The reading blocks the event loop, so without an immediate repaint
                             // the label would not show the names as they pass.
                             m_progress->repaint();
                         });
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get test data", e);
        return;
    }
    m_progress->setText(QString::fromStdString(Translate("Updating DB...")));
    m_progress->repaint();
    // Write reports through this how far it got, and the value picks the error text: 1 gives
    // "Unable to remove old test data". A further step in Write needs a further entry in the
    // array, or the index runs past its end.
    int step = 0;
    try {
        combiner.Write(step);
    } catch (CVTDBException& e) {
        static const char* const contexts[] = {
            "Unable to begin transaction", "Unable to remove old test data", "Unable to commit transaction"};
        ReportDBException(contexts[step], e);
        return;
    }
    // Reached after a successful write, so an accepted dialog tells the caller that the dates have
    // been combined.
    CBaseDialog::accept();
}
