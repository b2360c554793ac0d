/*
 * Lists the designs of a design file with check boxes and imports the checked ones into the open
 * document. OnInitDialog reads the names through one CObjectImportExport, and OnImport creates a
 * fresh one, so the counters that Summary reads belong to that run. A row carries its kind as user
 * data and its name as text followed by KindSuffix, which OnImport has to take off again.
 * m_designsDone holds the number brought in and tells reject whether the document's views need an
 * update.
 */
#include "export/ui/ImportDesignsDlg.h"

#include "database/Messages.h"
#include "database/VTDBException.h"
#include "document/VantoraDoc.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTStatic.h"
#include "windowkit/ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Kind = CObjectImportExport::Kind;
// The order in which OnInitDialog reads the kinds. The list sorts itself, so this does not decide
// the order the user sees. A kind left out here would never be offered.
constexpr Kind kKinds[] = {Kind::kEventTypeKind, Kind::kListKind, Kind::kReportKind, Kind::kChartKind,
                           Kind::kProtocolKind};

} // namespace

CImportDesignsDlg::CImportDesignsDlg(const std::string& designFilePath, CVantoraDoc* doc, QWidget* parent)
    : CBaseDialog(IDD, parent), m_path(designFilePath), m_doc(doc) {
    setWindowTitle("Import Designs");
    auto* layout = new QVBoxLayout(this);
    m_prompt = new CVTStatic("Check the designs that you want to import:", this);
    m_prompt->setObjectName("1524");
    layout->addWidget(m_prompt);
    m_list = new CMyCheckListBox(this);
    m_list->setObjectName("1396");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSortingEnabled(true);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    m_help = new CHelpButton(this);
    m_help->setObjectName("3");
    buttons->addWidget(m_help);
    buttons->addStretch();
    m_import = new QPushButton("Import", this);
    m_import->setObjectName("1174");
    m_import->setDefault(true);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("2");
    buttons->addWidget(m_import);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_import, &QPushButton::clicked, this, &CImportDesignsDlg::OnImport);
    connect(close, &QPushButton::clicked, this, &CImportDesignsDlg::reject);
    resize(420, 360);
}

// The same suffix is added when the list is filled and measured when the name is taken back out,
// so both calls must give the same text. A value outside the five kinds gives an empty suffix.
std::string CImportDesignsDlg::KindSuffix(Kind kind) {
    switch (kind) {
    case Kind::kEventTypeKind:
        return Translate(" (Event Type)");
    case Kind::kListKind:
        return Translate(" (List)");
    case Kind::kReportKind:
        return Translate(" (Report)");
    case Kind::kChartKind:
        return Translate(" (Chart)");
    case Kind::kProtocolKind:
        return Translate(" (Protocol)");
    }
    return {};
}

bool CImportDesignsDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    // The prompt changes while a run works; it is set here in the interface language.
    const CObjectImportExport file(m_path, m_doc);
    for (Kind kind : kKinds)
        for (int index = 0; index < file.GetCount(kind); ++index) {
            // Only the designs the file holds: a count may promise sections a damaged file lacks.
            const std::string name = file.GetName(kind, index);
            if (name.empty())
                continue;
            // The list is sorted, so a new row can land anywhere and move the ones after it. The
            // returned row is therefore used at once, before the next design is added.
            const int row = m_list->AddString(name + KindSuffix(kind));
            m_list->SetItemUserData(row, static_cast<uint64_t>(kind));
            m_list->SetCheck(row, 1);
        }
    m_help->SetHelpTopic("ImportDlg");
    return true;
}

// Puts one line per counter that is not 0, with separate sentences for one and for several. With 1
// event type imported and 3 lists updated it gives two lines and then the hint about moving new
// items.
std::string CImportDesignsDlg::Summary(const CObjectImportExport& run) {
    struct Sentence {
        int count;
        const char* one;
        const char* more;
    };
    const Sentence sentences[] = {
        {run.m_nEventTypesImported,
         "1 event type was imported and was placed in the top-level Event Types group.",
         "%d event types were imported and were placed in the top-level Event Types group."},
        {run.m_nEventTypesUpdated, "1 event type was updated.", "%d event types were updated."},
        {run.m_nListsImported,
         "1 check list design was imported and was placed in the top-level Check Lists group.",
         "%d list designs were imported and were placed in the top-level Check Lists group."},
        {run.m_nListsUpdated, "1 check list design was updated.", "%d list designs were updated."},
        {run.m_nReportsImported,
         "1 report design was imported and was placed in the top-level Reports group.",
         "%d report designs were imported and were placed in the top-level Reports group."},
        {run.m_nReportsUpdated, "1 report design was updated.", "%d report designs were updated."},
        {run.m_nChartsImported,
         "1 standard chart design was imported and was placed in the top-level Standard Charts group.",
         "%d standard chart designs were imported and were placed in the top-level Standard Charts group."},
        {run.m_nChartsUpdated, "1 standard chart design was updated.",
         "%d standard chart designs were updated."},
        {run.m_nProtocolsImported,
         "1 protocol design was imported and was placed in the top-level Protocols group.",
         "%d protocol designs were imported and were placed in the top-level Protocols group."},
        {run.m_nProtocolsUpdated, "1 protocol design was updated.", "%d protocol designs were updated."},
    };
    std::string summary;
    for (const Sentence& s : sentences) {
        if (s.count == 0)
            continue;
        if (!summary.empty())
            summary += "\n";
        summary += s.count == 1 ? Translate(s.one) : FormatTranslated(s.more, s.count);
    }
    // Updated designs do not bring up the hint; a newly created one does. A sum above 0 means a
    // line has been written already, so the leading line break never starts the summary.
    if (run.m_nEventTypesImported + run.m_nListsImported + run.m_nReportsImported + run.m_nChartsImported +
            run.m_nProtocolsImported >
        0)
        summary += "\n" + Translate("Now move the new items to the groups you want them in.");
    return summary;
}

// Collects the checked rows, runs the import under a wait cursor, then reports damaged designs,
// failed ones and the summary in that order. The dialog closes itself when something was imported
// and otherwise stays open for another choice.
void CImportDesignsDlg::OnImport() {
    CObjectImportExport run(m_path, m_doc);
    std::vector<std::pair<Kind, std::string>> designs;
    for (int row = 0; row < m_list->count(); ++row) {
        if (!m_list->GetCheck(row))
            continue;
        const auto kind = static_cast<Kind>(m_list->GetItemUserData(row));
        std::string text = m_list->item(row)->text().toStdString();
        const std::string suffix = KindSuffix(kind);
        // Recovers the design's name by cutting the suffix off the end: "Fresh cows (List)" has 17
        // bytes, the suffix 7, and "Fresh cows" is left. The cut goes by length, so a name that
        // itself contains brackets keeps them.
        if (text.size() >= suffix.size())
            text.resize(text.size() - suffix.size());
        designs.emplace_back(kind, text);
    }
    std::vector<std::pair<Kind, std::string>> failed;
    int done = 0;
    {
        CWaitCursor wait;
        m_prompt->setText(QString::fromStdString(Translate("Importing designs.  Please wait...")));
        // Paints the prompt at once. A normal update would wait for the event loop, which does not
        // run again until the import has returned.
        m_prompt->repaint();
        run.SetTargetGroupsFromDocument();
        try {
            done = run.RunImport(designs, failed);
        } catch (const CVTDBException& e) {
            // Nothing of the run stays: the herd and its windows show what they showed before.
            m_doc->UpdateAllViews(0);
            ShowMessageText(FormatTranslated("Unable to import designs: %s", e.GetMessage().c_str()));
            return;
        }
    }
    // Said once the run's transaction has ended, so no message waits while the file is locked. The
    // damaged sections of the file go into one message, however many there are.
    if (!run.GetDamaged().empty()) {
        std::string text = Translate("These designs are damaged in the design file and were not imported:");
        for (const auto& [kind, name] : run.GetDamaged())
            text += "\n" + name + KindSuffix(kind);
        ShowMessageText(text);
    }
    for (const auto& [kind, name] : failed) {
        // The kind is used as the index, so these texts must stay in the order of the enum's
        // values: event type, list, report, chart, protocol.
        static const char* const prefixes[] = {"Unable to import event type ", "Unable to import list ",
                                               "Unable to import report ", "Unable to import chart ",
                                               "Unable to import protocol "};
        ShowMessageText(Translate(prefixes[kind]) + name);
    }
    m_designsDone += done;
    // Nothing came in, so the dialog puts the first prompt back and stays open. The message is
    // left out when damaged designs were reported, but it still follows messages about designs
    // that failed.
    if (m_designsDone == 0) {
        // The message of the damaged designs has said so already.
        if (run.GetDamaged().empty())
            TranslatedMessageBox("No items were imported.");
        m_prompt->setText(QString::fromStdString(Translate("Check the designs that you want to import:")));
        return;
    }
    m_prompt->clear();
    ShowMessageText(Summary(run), platform::MsgButtons::Ok, platform::MsgIcon::Information);
    reject();
}

// Both the Close button and a successful import end here, so the views are updated in one place.
// With nothing imported they are left alone.
void CImportDesignsDlg::reject() {
    if (m_designsDone != 0)
        m_doc->UpdateAllViews(0);
    CBaseDialog::reject();
}
