/*
 * Runs a search over the herd as the user types and shows the matches in the list inherited from
 * the query view. Each change of the text builds a new query from the herd's chosen search fields,
 * and the base class generates the list from it. m_search owns that query while m_query only
 * points to it, so the two have to change together and in the right order. The options dialog
 * edits the chosen fields through the herd document, which is where the next search reads them.
 */
#include "reports/ui/SearchView.h"

#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "platform/core/Text.h"
#include "reports/Query.h"
#include "reports/QuickSearch.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/WaitCursor.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

CSearchView::CSearchView(QWidget* parent) : CQueryView(parent, kFormID) {
    setObjectName("SearchView");
    m_helpTopic = "SearchView";
    m_helpTitle = Translate("Search View");
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("Search for:", this);
    label->setObjectName("searchLabel");
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("1336");
    auto* icon = new QLabel(this);
    icon->setObjectName("1672");
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    m_options = new QPushButton("Options...", this);
    m_options->setObjectName("1985");
    row->addWidget(label);
    row->addWidget(m_edit, 1);
    row->addWidget(icon);
    row->addWidget(m_options);
    // Below the toolbar, above the heading and the list.
    static_cast<QVBoxLayout*>(layout())->insertLayout(1, row);
    connect(m_edit, &QLineEdit::textChanged, this, &CSearchView::OnSearchTextChanged);
    connect(m_options, &QPushButton::clicked, this, &CSearchView::OnOptions);
    // Both widgets are filtered so that Enter works whether the focus is in the text or in the
    // list.
    m_edit->installEventFilter(this);
    GetMainList()->installEventFilter(this);
    // A search list is neither designed nor saved.
    auto disabled = [](platform::CommandUpdate& u) { u.Enable(false); };
    // Each command gets an empty handler besides the updater that disables it, so running it does
    // nothing here.
    for (int id : {32893, 32837}) {
        OnCommand(id, [] {});
        OnUpdateCommand(id, disabled);
    }
}

// The list goes before the view that shows it.
CSearchView::~CSearchView() {
    // Cleared first so that m_query never points to a freed query, even while the base class is
    // being destroyed.
    m_query = nullptr;
    m_search.reset();
}

void CSearchView::OnInitialUpdate() {
    CQueryView::OnInitialUpdate();
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetFrameTitle(Translate("Quick Search"));
    m_edit->setFocus();
}

void CSearchView::GenerateList() {
    // Without text there is no query, so a request to generate is ignored until something is
    // typed.
    if (m_search)
        CQueryView::GenerateList();
}

void CSearchView::OnSearchTextChanged() {
    const std::string text = m_edit->text().toStdString();
    // Empty text means no search rather than a match on everything: the query is dropped, both
    // lists are emptied and the status returns to its plain heading.
    if (text.empty()) {
        m_query = nullptr;
        m_search.reset();
        GetStatus()->setText(Q(Translate("Animals")));
        GetMainList()->DeleteAllItems();
        GetSummaryList()->DeleteAllItems();
        m_generated = false;
        return;
    }
    CVantoraDoc* herd = Herd();
    if (!herd)
        return;
    CWaitCursor wait;
    // The assignment below frees the previous query, so the pointer to it goes first. It stays
    // null until the new query is fully built.
    m_query = nullptr;
    m_search = std::make_unique<CQuery>(herd);
    std::vector<std::string> names;
    herd->GetQuickSearchFields(names);
    BuildQuickSearchList(*m_search, herd->GetQueryFieldDefs(), names, text);
    m_query = m_search.get();
    GenerateList();
}

bool CSearchView::eventFilter(QObject* watched, QEvent* event) {
    // Enter acts only when exactly one animal is listed; with none or several, the key goes on to
    // the base class.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && GetMainList()->GetItemCount() == 1) {
            // Any earlier selection is removed so that the single row is what the command finds
            // selected.
            GetMainList()->clearSelection();
            GetMainList()->topLevelItem(0)->setSelected(true);
            ExecuteCommand(32801);
            return true;
        }
    }
    return CQueryView::eventFilter(watched, event);
}

void CSearchView::OnOptions() {
    CVantoraDoc* herd = Herd();
    if (!herd)
        return;
    // The new choice applies from the next change of the text.
    CQuickSearchOptionsDlg dialog(herd, this);
    dialog.DoModal();
}

// --- Options -------------------------------------------------------------------------------------

CQuickSearchOptionsDlg::CQuickSearchOptionsDlg(CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document) {
    setWindowTitle("Quick Search Options");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel("Select the properties you want to search on for Quick Search.  You can select "
                            "up to three properties.",
                            this);
    text->setObjectName("textLabel");
    text->setWordWrap(true);
    layout->addWidget(text);
    m_list = new CMyCheckListBox(this);
    m_list->setObjectName("1388");
    layout->addWidget(m_list);
    // MakeButtonRow has to set this pointer, since it is used right after the call.
    CHelpButton* help = nullptr;
    layout->addLayout(MakeButtonRow(help, "3"));
    help->SetHelpTopic("QuickSearchOptions");
}

bool CQuickSearchOptionsDlg::OnInitDialog() {
    // The herd's setting decides which of the two names is offered. A stored choice of the other
    // one finds no row, and is lost when the dialog is accepted.
    AddProperty(m_document->GetHerdSettings().UseAnimalNumbers ? "Number" : "Barn Name");
    for (const char* name : {"RFID", "Group", "Computer Number", "Tag", "Other ID", "Parlor Number"})
        AddProperty(name);
    std::vector<std::string> chosen;
    m_document->GetQuickSearchFields(chosen);
    // Stored names are matched without regard to case: "tag" ticks row 4, after Number or Barn
    // Name, RFID, Group and Computer Number.
    for (size_t i = 0; i < m_names.size(); ++i)
        for (const std::string& name : chosen)
            if (platform::EqualsNoCase(name, m_names[i]))
                m_list->SetCheck(static_cast<int>(i), 1);
    return CBaseDialog::OnInitDialog();
}

void CQuickSearchOptionsDlg::AddProperty(const std::string& name) {
    // The list shows the translation while m_names keeps the untranslated name that is stored. Row
    // i must stay paired with m_names[i], so add properties only through here.
    m_list->AddString(Translate(name));
    m_names.push_back(name);
}

// Accepts one to three ticks. With none or with four, a message appears and the return skips the
// base call, so the dialog stays open and the herd's choice is unchanged. Names are stored in list
// order, not in the order they were ticked.
void CQuickSearchOptionsDlg::accept() {
    std::vector<std::string> chosen;
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_list->GetCheck(static_cast<int>(i)))
            chosen.push_back(m_names[i]);
    if (chosen.empty()) {
        TranslatedMessageBox("Please select at least field to search by.");
        return;
    }
    if (chosen.size() > 3) {
        TranslatedMessageBox("You can only select up to three fields to search by.");
        return;
    }
    m_document->SetQuickSearchFields(chosen);
    CBaseDialog::accept();
}
