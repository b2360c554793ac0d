/*
 * Builds the three pages that gather the answers for a new herd: kind of animal, file name and
 * folder, and first contents. Each page keeps its answer in public members, and its DoDataExchange
 * moves it between them and the controls: true reads the controls, false fills them. OnSetActive
 * sets the sheet's buttons when a page comes up, and OnKillActive stores the answer when the page
 * is left. The name page alone can refuse to be left, after testing the path that HerdFilePath
 * gives. Opening that page also creates the herd folder on disk.
 */
#include "setup/ui/NewHerdWizard.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "platform/core/MessageSink.h"
#include "setup/HerdSetup.h"
#include "windowkit/ui/ProgramServices.h"
#include "windowkit/ui/WindowHelpers.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kWizardCaption = "New Herd Wizard";

// The question a page asks, in bold above its controls.
QLabel* Heading(const char* text, QWidget* parent) {
    // The size is relative to the label's own font, so a 10 point font gives an 11.5 point heading
    // and larger interface fonts keep the proportion.
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// The wizard's picture shows the kind of animals the herd will hold.
void ShowSpeciesBanner(QWidget* page, bool goats) {
    // A page that stands in no sheet has no picture to change, hence the null test.
    if (CWizardSheet* sheet = CWizardSheet::Of(page))
        sheet->SetBannerImage(goats ? ":/icons/wizard-banner-goats.svg" : ":/icons/wizard-banner.svg");
}

QRadioButton* Choice(const char* text, const char* id, QButtonGroup* group, int value, QWidget* parent) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(id);
    // The value becomes the button's id in the group. checkedId() returns it later, so it must be
    // the same number that the page stores as its answer.
    group->addButton(button, value);
    return button;
}

} // namespace

// An empty folder gets no slash, which would otherwise turn a bare name into a path at the root.
// With folder "/herds", the name "North" gives "/herds/North.hrdx" and "North.v2" gives
// "/herds/North.v2". The full stop is looked for in the name alone, so one in a folder name does
// not matter.
std::string HerdFilePath(const std::string& folder, const std::string& name) {
    const std::string path = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    return name.find('.') == std::string::npos ? path + ".hrdx" : path;
}

// --- Species --------------------------------------------------------------------------------------

CNewHerdWizardSpeciesPage::CNewHerdWizardSpeciesPage(QWidget* parent)
    : CBasePropertyPage(118, kWizardCaption, parent), m_choices(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Heading("What kind of animals will this herd hold?", this));
    layout->addSpacing(12);
    layout->addWidget(Choice("Dairy &Cattle", "cattle", m_choices, 0, this));
    layout->addWidget(Choice("Dairy &Goats", "goats", m_choices, 1, this));
    layout->addStretch();
    // The default button is checked before the signal is connected, so building the page does not
    // touch the picture; OnSetActive sets it when the page is shown.
    DoDataExchange(false);
    // Changing the choice toggles two buttons, the old one off and the new one on. The handler
    // acts on the one switched on, so the picture is set once per change.
    connect(m_choices, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            ShowSpeciesBanner(this, id == 1);
    });
}

// Any value other than 1 counts as cattle in both directions, so there is always a button to check
// and the stored species is 0 or 1.
void CNewHerdWizardSpeciesPage::DoDataExchange(bool save) {
    if (save)
        m_nSpecies = m_choices->checkedId() == 1 ? 1 : 0;
    else
        m_choices->button(m_nSpecies == 1 ? 1 : 0)->setChecked(true);
}

bool CNewHerdWizardSpeciesPage::OnSetActive() {
    // This is the first page, so there is no Back button to offer.
    if (CWizardSheet* sheet = CWizardSheet::Of(this))
        sheet->SetWizardButtons(PSWIZB_NEXT);
    // The picture belongs to the whole sheet, so it is set again from the checked button each time
    // the page comes up.
    ShowSpeciesBanner(this, m_choices->checkedId() == 1);
    return true;
}

bool CNewHerdWizardSpeciesPage::OnKillActive() {
    DoDataExchange(true);
    return true;
}

// --- Name and folder ------------------------------------------------------------------------------

CNewHerdWizardNamePage::CNewHerdWizardNamePage(QWidget* parent)
    : CBasePropertyPage(119, kWizardCaption, parent), m_name(new QLineEdit(this)), m_folder(new QLabel(this)),
      m_change(new QPushButton("Change...", this)) {
    m_name->setObjectName("name");
    m_name->setMaxLength(50);
    // A path is never looked up among the translations.
    m_folder->setObjectName("folder");
    // This text stands in until OnInitDialog puts the real folder in its place. The folder is a
    // label, not an edit, so it can be changed only through the Change button.
    m_folder->setText("(folder name)");
    m_folder->setWordWrap(true);
    m_folder->setFrameShape(QFrame::StyledPanel);
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ExcludeFromTranslation("folder");
    m_change->setObjectName("change");
    auto* nameLabel = new QLabel("Herd &name:", this);
    nameLabel->setBuddy(m_name);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Heading("What is the new herd called, and where is its file kept?", this), 0, 0, 1, 3);
    layout->setRowMinimumHeight(1, 12);
    layout->addWidget(nameLabel, 2, 0);
    layout->addWidget(m_name, 2, 1, 1, 2);
    layout->setRowMinimumHeight(3, 12);
    layout->addWidget(new QLabel("The herd database will be created in this folder:", this), 4, 0, 1, 3);
    layout->addWidget(m_folder, 5, 0, 1, 2);
    layout->addWidget(m_change, 5, 2, Qt::AlignTop);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(6, 1);
    connect(m_change, &QPushButton::clicked, this, &CNewHerdWizardNamePage::OnChangeFolder);
}

// The herd folder replaces whatever m_strFolder held, while a name already in m_strHerdName is
// kept and shown. SetHerdFolder must therefore be called before the page is initialised.
bool CNewHerdWizardNamePage::OnInitDialog() {
    CBasePropertyPage::OnInitDialog();
    // The folder usually exists already.
    CreateDirectoryPath(m_herdFolder);
    m_strFolder = m_herdFolder;
    DoDataExchange(false);
    return true;
}

void CNewHerdWizardNamePage::DoDataExchange(bool save) {
    if (save) {
        m_strHerdName = m_name->text().toStdString();
        m_strFolder = m_folder->text().toStdString();
    } else {
        m_name->setText(QString::fromStdString(m_strHerdName));
        m_folder->setText(QString::fromStdString(m_strFolder));
    }
}

// The folder on display is handed to the browser and comes back changed. If the user cancels, the
// label stays as it was; m_strFolder follows only when the page is left.
void CNewHerdWizardNamePage::OnChangeFolder() {
    std::string folder = m_folder->text().toStdString();
    if (BrowseForFolder(folder,
                        Translate("Select the folder where you want this herd database to be created.")))
        m_folder->setText(QString::fromStdString(folder));
}

bool CNewHerdWizardNamePage::OnSetActive() {
    if (CWizardSheet* sheet = CWizardSheet::Of(this))
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return true;
}

// Checks run from cheap to costly: a name must be there, its file must not be an open herd, and
// then the disk is probed. Returning false keeps the user on the page to correct the answer.
bool CNewHerdWizardNamePage::OnKillActive() {
    DoDataExchange(true);
    if (m_strHerdName.empty()) {
        TranslatedMessageBox("Please provide a herd name.");
        m_name->setFocus();
        return false;
    }
    // The path is stored before it is checked, so after a refusal it still names the rejected
    // file. It is good for use only once this method has returned true.
    m_strHerdFilePath = HerdFilePath(m_strFolder, m_strHerdName);
    // The open herd's windows would go on writing into a file that the new herd replaced.
    if (IsHerdOpen(m_strHerdFilePath)) {
        ShowMessageText(FormatTranslated("The herd database %s is open.  Please close it before creating a "
                                         "new herd in its file.",
                                         m_strHerdFilePath.c_str()),
                        platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return false;
    }
    std::string reason;
    // A free path lets the page go without a question, an existing file needs an explicit Yes, and
    // a refused path shows the reason that the probe filled in.
    switch (ProbeNewHerdFile(m_strHerdFilePath, reason)) {
    case NewHerdFile::Existing:
        // The old file is replaced only after Finish.
        return ShowMessageText(
                   FormatTranslated("The file '%s' already exists. Do you want to overwrite this file?  "
                                    "(If you answer Yes, all data in the existing herd database will "
                                    "be lost.)",
                                    m_strHerdFilePath.c_str()),
                   platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                   platform::IDNO) == platform::IDYES;
    case NewHerdFile::Refused:
        if (reason.size() > 1024)
            reason.resize(1024);
        ShowMessageText(FormatTranslated("Vantora is unable to create the file '%s'. Reason: %s",
                                         m_strHerdFilePath.c_str(), reason.c_str()),
                        platform::MsgButtons::Ok, platform::MsgIcon::None);
        return false;
    case NewHerdFile::Free:
        break;
    }
    return true;
}

// --- Contents ------------------------------------------------------------------------------------

CNewHerdWizardDataPage::CNewHerdWizardDataPage(QWidget* parent)
    : CBasePropertyPage(120, kWizardCaption, parent), m_choices(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Heading("What should the new herd database contain at first?", this));
    layout->addSpacing(12);
    const char* texts[] = {"I want my new herd database to contain some sample data.",
                           "I want to import my initial data from an external file.",
                           "I want to manually enroll some animals.",
                           "I want to leave the new herd database empty for now."};
    // The loop index is both the button's id and the value of m_nDataChoice, so the order of the
    // texts must match the meaning of those numbers. The default 3 checks the last text.
    for (int i = 0; i < 4; ++i) {
        const std::string id = "data" + std::to_string(i);
        layout->addWidget(Choice(texts[i], id.c_str(), m_choices, i, this));
    }
    layout->addStretch();
}

void CNewHerdWizardDataPage::DoDataExchange(bool save) {
    if (save) {
        // checkedId() is -1 while no button is checked, and max() turns that into 0 so that the
        // stored choice stays within 0 to 3.
        m_nDataChoice = std::max(0, m_choices->checkedId());
    } else if (QAbstractButton* button = m_choices->button(m_nDataChoice)) {
        button->setChecked(true);
    }
}

// The preset is applied here rather than in the constructor, since the caller can set
// m_nDataChoice only once the page exists. On later visits a button is already checked and the
// user's choice stands.
bool CNewHerdWizardDataPage::OnSetActive() {
    // The caller's preset choice shows the first time the page comes up.
    if (m_choices->checkedId() < 0)
        DoDataExchange(false);
    if (CWizardSheet* sheet = CWizardSheet::Of(this)) {
        // The user may still go back and change the name or the species.
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        sheet->SetFinishText(Translate("Finish"));
    }
    return true;
}

bool CNewHerdWizardDataPage::OnKillActive() {
    DoDataExchange(true);
    return true;
}

// Finish reads the choice itself, so the answer is current whether or not OnKillActive ran before
// it.
bool CNewHerdWizardDataPage::OnWizardFinish() {
    DoDataExchange(true);
    return true;
}

// --- The wizard ----------------------------------------------------------------------------------

CNewHerdWizard::CNewHerdWizard(CVantoraDoc* document, QWidget* parent)
    : CWizardSheet("Wizard", parent), m_document(document) {
    // The order of these calls is the order of the pages. The pages are members of the wizard, so
    // the caller can read their answers after the dialog closes, as long as the wizard object
    // lives.
    AddPage(&m_speciesPage);
    AddPage(&m_namePage);
    AddPage(&m_dataPage);
    SetBannerImage(":/icons/wizard-banner.svg");
    SetHelpTopic("NewHerdWizard");
    resize(640, 380);
}
