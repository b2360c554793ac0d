/*
 * Builds the controls that the date-range exports share and turns the user's entries into values a
 * run can use: a range of days, a file path and a list of kind codes. A derived dialog wires
 * Browse with SetBrowseFilter and fills the list with AddKinds. Its export then reads the entries
 * back through TakePickedRange, FileName and CheckedKinds, and brackets the work with SetRunning.
 */
#include "export/ui/DatedExportDlg.h"

#include "database/Messages.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTDateCtrl.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using platform::DateTime;

CDatedExportDlg::CDatedExportDlg(int templateId, CVantoraDoc* document, QWidget* parent)
    : CExportRunDialog(templateId, parent), m_pDoc(document) {
    const ExportRange proposed = ProposedExportRange();
    m_dtFrom = proposed.from;
    m_dtTo = proposed.to;

    auto* grid = new QGridLayout(this);
    m_prompt =
        new QLabel("Enter the name of the file that will contain the data you want to export or click on "
                   "Browse to select this file.",
                   this);
    m_prompt->setObjectName("1614");
    m_prompt->setWordWrap(true);
    m_file = new QLineEdit(this);
    m_file->setObjectName("1714");
    m_browse = new QPushButton("Browse...", this);
    m_browse->setObjectName("1272");
    auto* range = new QLabel("Select the date range for the report:", this);
    range->setObjectName("1615");
    m_from = new QDateEdit(this);
    m_from->setObjectName("1715");
    m_from->setCalendarPopup(true);
    TakeTypedDates(m_from);
    auto* toLabel = new QLabel("to", this);
    m_to = new QDateEdit(this);
    m_to->setObjectName("1717");
    m_to->setCalendarPopup(true);
    TakeTypedDates(m_to);
    auto* kindsLabel = new QLabel("Check the kinds of information you want to export:", this);
    kindsLabel->setObjectName("1618");
    m_numbers = new QCheckBox("Generate computer numbers for new animals.", this);
    m_numbers->setObjectName("2052");
    m_kinds = new QListWidget(this);
    m_kinds->setObjectName("1716");
    // Creates the status line, the messages box and the run's buttons, so it has to come before
    // the layout calls below, which would otherwise add null pointers.
    MakeRunControls("Click on the Export button to begin.");
    grid->addWidget(m_prompt, 0, 0, 1, 4);
    grid->addWidget(m_file, 1, 0, 1, 3);
    grid->addWidget(m_browse, 1, 3);
    grid->addWidget(range, 2, 0, 1, 4);
    grid->addWidget(m_from, 3, 0);
    grid->addWidget(toLabel, 3, 1);
    grid->addWidget(m_to, 3, 2);
    grid->addWidget(kindsLabel, 4, 0, 1, 4);
    grid->addWidget(m_numbers, 5, 0, 1, 4);
    grid->addWidget(m_kinds, 6, 0, 1, 4);
    grid->addWidget(m_status, 7, 0, 1, 4);
    grid->addWidget(m_messagesLabel, 8, 0, 1, 4);
    grid->addWidget(m_log, 9, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_close);
    buttons->addWidget(m_help);
    grid->addLayout(buttons, 10, 0, 1, 4);
    m_stop->setEnabled(false);
    // Only year, month and day reach the pickers; a time of day in the proposed range is dropped
    // here, and TakePickedRange builds whole days again.
    m_from->setDate(QDate(m_dtFrom.GetYear(), m_dtFrom.GetMonth(), m_dtFrom.GetDay()));
    m_to->setDate(QDate(m_dtTo.GetYear(), m_dtTo.GetMonth(), m_dtTo.GetDay()));
}

// The pickers are read once per run, so a date changed while the run lets events through has no
// effect on it. The range is also returned, so that the caller can remember exactly what was
// exported.
ExportRange CDatedExportDlg::TakePickedRange() {
    const ExportRange range =
        ExportRangeOfDays(DateTime::FromQDate(m_from->date()), DateTime::FromQDate(m_to->date()));
    m_dtFrom = range.from;
    m_dtTo = range.to;
    m_log->clear();
    return range;
}

// Appends to the list without clearing it, so a second call would show the kinds twice. The code
// is kept as item data, which makes CheckedKinds independent of the translated text.
void CDatedExportDlg::AddKinds(const std::vector<std::pair<const char*, int>>& kinds) {
    for (const auto& [text, code] : kinds) {
        auto* item = new QListWidgetItem(QString::fromStdString(Translate(text)), m_kinds);
        item->setData(Qt::UserRole, code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

// With codes 1, 2 and 3 in the list and the second unchecked, the result is 1, 3; with nothing
// checked it is empty.
std::vector<int> CDatedExportDlg::CheckedKinds() const {
    std::vector<int> codes;
    for (int i = 0; i < m_kinds->count(); ++i)
        if (m_kinds->item(i)->checkState() == Qt::Checked)
            codes.push_back(m_kinds->item(i)->data(Qt::UserRole).toInt());
    return codes;
}

// With ".dii", "herd12" becomes "herd12.dii" and the field shows the new name, while "herd12.txt"
// is kept. An empty result means that the user has already been told, so the caller just returns.
std::string CDatedExportDlg::FileName(const char* extension) {
    std::string path = m_file->text().toStdString();
    if (path.empty()) {
        TranslatedMessageBox("Please enter a name for the export file.");
        m_file->setFocus();
        return {};
    }
    if (path.find('.') == std::string::npos) {
        path += extension;
        m_file->setText(QString::fromStdString(path));
    }
    return path;
}

void CDatedExportDlg::SetBrowseFilter(const char* suffix, const char* description, const char* pattern) {
    FileRequest request;
    request.defaultSuffix = suffix;
    request.descriptions = {description, "All Files"};
    request.patterns = {pattern, "*"};
    // The request is captured by value because the local one is gone when the click comes. Each
    // call adds another connection, so a dialog calls this once.
    connect(m_browse, &QPushButton::clicked, this, [this, request] {
        // Browse stays enabled during a run, so the click is ignored here instead.
        if (!m_bRunning)
            BrowseForExportFile(m_file, m_choose, request);
    });
}

// Hides the base version, which is not virtual, and therefore has to call it for the buttons and
// flags.
void CDatedExportDlg::SetRunning(bool running) {
    CExportRunDialog::SetRunning(running);
    m_numbers->setEnabled(!running);
}
