#include "animaldetails/ui/AnimalDetailsView.h"

#include "database/Messages.h"
#include "database/VTDBException.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "platform/core/Profile.h"
#include "shell/VantoraDoc.h"
#include "shell/ui/HerdWindowDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
std::string S(const QString& text) {
    return text.toStdString();
}
} // namespace

// --- Base page ---

CAnimalDetailsBasePage::CAnimalDetailsBasePage(int templateId, const std::string& caption,
                                               CAnimalDetailsView& view)
    : CBasePropertyPage(templateId, caption), m_view(view) {}

bool CAnimalDetailsBasePage::OnInitDialog() {
    // A page shown for the first time shows the animal loaded while it was hidden.
    Load();
    return CBasePropertyPage::OnInitDialog();
}

bool CAnimalDetailsBasePage::UpdatePage(bool saveAndValidate) {
    if (!IsInitialized())
        return true;
    if (saveAndValidate)
        return Save();
    Load();
    return true;
}

void CAnimalDetailsBasePage::SetModified() {
    m_view.SetModified();
}

AnimalDetailsRecord& CAnimalDetailsBasePage::Record() {
    return m_view.Record();
}

// --- General page ---

QLineEdit* CAnimalDetailsGeneralPage::Edit(int id, int limit) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    if (limit > 0)
        edit->setMaxLength(limit);
    connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    return edit;
}

CAnimalDetailsGeneralPage::CAnimalDetailsGeneralPage(CAnimalDetailsView& view)
    : CAnimalDetailsBasePage(107, "General", view) {
    m_barnName = Edit(1003, 20);
    m_registeredName = Edit(1451, 50);
    m_visibleTag = Edit(1005, 20);
    m_registrationID = Edit(1006, 30);
    m_otherID = Edit(1011, 20);
    m_monitorTag = Edit(1010, 32);
    m_notes = Edit(1012, 80);
    m_rfid = Edit(1978, 50);
    m_computerNumber = Edit(1584, 0);
    m_parlorNumber = Edit(1585, 0);
    connect(m_barnName, &QLineEdit::textEdited, this, [this] { m_barnNameEdited = true; });
    connect(m_rfid, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int at = m_rfid->cursorPosition();
            m_rfid->setText(text.toUpper());
            m_rfid->setCursorPosition(at);
        }
    });
    m_male = new QRadioButton("Male", this);
    m_male->setObjectName("1007");
    m_female = new QRadioButton("Female", this);
    m_female->setObjectName("1008");
    m_breed = new QComboBox(this);
    m_breed->setObjectName("1009");
    m_doNotBreed = new QCheckBox("Do Not Breed", this);
    m_doNotBreed->setObjectName("1461");
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(m_male), static_cast<QAbstractButton*>(m_female),
                               static_cast<QAbstractButton*>(m_doNotBreed)})
        connect(b, &QAbstractButton::clicked, this, [this] { SetModified(); });
    connect(m_breed, &QComboBox::activated, this, [this] { SetModified(); });
    m_group = new QLabel(this);
    m_group->setObjectName("1538");

    auto* form = new QFormLayout;
    form->addRow(new QLabel("Barn Name or Number:", this), m_barnName);
    form->addRow(new QLabel("Registered Name:", this), m_registeredName);
    form->addRow(new QLabel("Visible Tag:", this), m_visibleTag);
    form->addRow(new QLabel("Registration ID:", this), m_registrationID);
    form->addRow(new QLabel("Other ID:", this), m_otherID);
    form->addRow(new QLabel("Monitor Tag:", this), m_monitorTag);
    form->addRow(new QLabel("RFID:", this), m_rfid);
    form->addRow(new QLabel("Breed:", this), m_breed);
    form->addRow(new QLabel("Computer/DHI Number:", this), m_computerNumber);
    form->addRow(new QLabel("Parlor Number:", this), m_parlorNumber);
    form->addRow(new QLabel("Notes:", this), m_notes);

    auto* gender = new QGroupBox("Gender", this);
    auto* genderRow = new QHBoxLayout(gender);
    genderRow->addWidget(m_male);
    genderRow->addWidget(m_female);
    auto* group = new QGroupBox("Group", this);
    (new QHBoxLayout(group))->addWidget(m_group);

    // The status texts the view computes: lactation, then reproduction.
    struct Status {
        int id;
        const char* label;
        bool lactation;
    };
    const Status statuses[] = {
        {1078, "Lactation:", true},       {1353, "Status:", true},   {1492, "DIM:", true},
        {1356, "Days Dry:", true},        {1357, "Status:", false},  {1358, "Last Breeding Date:", false},
        {1359, "Next Heat Date:", false}, {1360, "Due Date:", false}};
    auto* lactation = new QGroupBox("Lactation", this);
    auto* reproduction = new QGroupBox("Reproduction", this);
    auto* lactationForm = new QFormLayout(lactation);
    auto* reproductionForm = new QFormLayout(reproduction);
    for (const Status& s : statuses) {
        auto* value = new QLabel(this);
        value->setObjectName(QString::number(s.id));
        m_status.push_back(value);
        (s.lactation ? lactationForm : reproductionForm)->addRow(new QLabel(s.label, this), value);
    }
    ExcludeFromTranslation(1538);
    for (QLabel* value : m_status)
        ExcludeFromTranslation(value->objectName().toStdString());

    auto* right = new QVBoxLayout;
    right->addWidget(gender);
    right->addWidget(m_doNotBreed);
    right->addWidget(group);
    right->addWidget(lactation);
    right->addWidget(reproduction);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 3);
    layout->addLayout(right, 2);
}

void CAnimalDetailsGeneralPage::SetStatusTexts(const std::vector<std::string>& texts) {
    for (size_t i = 0; i < m_status.size(); ++i)
        m_status[i]->setText(i < texts.size() ? Q(texts[i]) : QString());
}

void CAnimalDetailsGeneralPage::Load() {
    const AnimalDetailsRecord& r = Record();
    m_barnName->setText(Q(r.barnName));
    m_registeredName->setText(Q(r.registeredName));
    m_visibleTag->setText(Q(r.visibleTag));
    m_registrationID->setText(Q(r.registrationID));
    m_otherID->setText(Q(r.otherID));
    m_monitorTag->setText(Q(r.monitorTag));
    m_notes->setText(Q(r.notes));
    m_rfid->setText(Q(r.rfid));
    (r.female ? m_female : m_male)->setChecked(true);
    m_doNotBreed->setChecked(r.doNotBreed);
    m_breed->clear();
    if (CVantoraDoc* herd = m_view.GetHerd()) {
        std::vector<std::pair<QString, int>> breeds;
        for (const auto& breed : herd->GetBreeds())
            breeds.emplace_back(Q(breed->BreedName), breed->BreedID);
        std::sort(breeds.begin(), breeds.end(),
                  [](const auto& a, const auto& b) { return a.first.localeAwareCompare(b.first) < 0; });
        for (const auto& [name, id] : breeds)
            m_breed->addItem(name, id);
    }
    m_breed->setCurrentIndex(m_breed->findData(r.breedID));
    m_computerNumber->setText(r.computerNumber == -1 ? QString() : QString::number(r.computerNumber));
    m_parlorNumber->setText(r.parlorNumber == -1 ? QString() : QString::number(r.parlorNumber));
    CAnimal* animal = nullptr;
    if (CVantoraDoc* herd = m_view.GetHerd())
        animal = herd->GetObjectList().FindByID<CAnimal>(r.animalID);
    m_group->setText(animal ? Q(animal->GetPropertyValue("Group", platform::DateTime::Today())) : QString());
    m_barnNameEdited = false;
    m_loadedBarnName = r.barnName;
}

bool CAnimalDetailsGeneralPage::Fail(QWidget* control, const char* message) {
    TranslatedMessageBox(message);
    control->setFocus();
    return false;
}

bool CAnimalDetailsGeneralPage::Save() {
    if (m_barnNameEdited) {
        if (TranslatedMessageBox(
                "You have changed the barn name/number of this animal.  Are you sure you want to "
                "save the changes?",
                platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES) {
            m_barnName->setText(Q(m_loadedBarnName));
            m_barnNameEdited = false;
            m_barnName->setFocus();
            return false;
        }
        // Asked once per edit: a save that goes on to another check or a later retry does not ask again.
        m_barnNameEdited = false;
    }
    if (m_breed->currentIndex() < 0)
        return Fail(m_breed, "You must specify a breed.");
    const std::string barnName = S(m_barnName->text().trimmed());
    if (barnName.empty())
        return Fail(m_barnName, "You must provide a barn name or number.");
    const std::optional<int> computer = ParseDetailsNumber(S(m_computerNumber->text()));
    if (!computer)
        return Fail(m_computerNumber, "Computer/DHI Number must be a number or else it must be left blank.");
    const std::optional<int> parlor = ParseDetailsNumber(S(m_parlorNumber->text()));
    if (!parlor)
        return Fail(m_parlorNumber, "Parlor Number must be a number or else it must be left blank.");
    AnimalDetailsRecord& r = Record();
    r.barnName = barnName;
    r.registeredName = S(m_registeredName->text());
    r.visibleTag = S(m_visibleTag->text());
    r.registrationID = S(m_registrationID->text());
    r.otherID = S(m_otherID->text());
    r.monitorTag = S(m_monitorTag->text());
    r.notes = S(m_notes->text());
    r.rfid = S(m_rfid->text().toUpper());
    r.female = !m_male->isChecked();
    r.doNotBreed = m_doNotBreed->isChecked();
    r.breedID = m_breed->currentData().toInt();
    r.computerNumber = *computer;
    r.parlorNumber = *parlor;
    return true;
}

// --- View ---

CAnimalDetailsView::CAnimalDetailsView(QWidget* parent) : CBaseView(111, parent) {
    m_helpTopic = "AnimalDetailsView";
    m_helpTitle = Translate("Animal Details");
    OnCommand(32793, [this] { OnFirst(); });
    OnCommand(32797, [this] { OnBack(); });
    OnCommand(32796, [this] { OnNext(); });
    OnCommand(32795, [this] { OnLast(); });
    OnUpdateCommand(32793, [this](platform::CommandUpdate& u) { u.Enable(CanGoBack()); });
    OnUpdateCommand(32797, [this](platform::CommandUpdate& u) { u.Enable(CanGoBack()); });
    OnUpdateCommand(32796, [this](platform::CommandUpdate& u) { u.Enable(CanGoNext()); });
    OnUpdateCommand(32795, [this](platform::CommandUpdate& u) { u.Enable(CanGoNext()); });
    // Their windows and dialogs come with their own parts of the program.
    for (int id : {32819, 32895, 32802, 32867, 32805, 32939, 57607})
        OnCommand(id, [] { ShowNotAvailable(); });
    OnCommand(32889, [this] {
        if (SaveChanges(true))
            if (QMdiSubWindow* frame = GetParentFrame())
                frame->close();
    });
}

CAnimalDetailsView::~CAnimalDetailsView() {
    if (m_sheet && m_pageSelected)
        platform::Profile::WriteInt("Settings", "LastAnimalDetailsPage",
                                    std::max(0, m_sheet->currentIndex()));
}

CVantoraDoc* CAnimalDetailsView::GetHerd() const {
    auto* windows = dynamic_cast<CHerdWindowDocument*>(GetDocument());
    return windows ? &windows->GetHerd() : nullptr;
}

std::vector<CAnimalDetailsBasePage*> CAnimalDetailsView::Pages() const {
    std::vector<CAnimalDetailsBasePage*> pages;
    for (int i = 0; m_sheet && i < m_sheet->count(); ++i)
        if (auto* page = dynamic_cast<CAnimalDetailsBasePage*>(m_sheet->widget(i)))
            pages.push_back(page);
    return pages;
}

void CAnimalDetailsView::OnInitialUpdate() {
    CBaseView::OnInitialUpdate();
    m_sheet = new QTabWidget(this);
    m_sheet->setObjectName("sheet");
    m_general = new CAnimalDetailsGeneralPage(*this);
    m_sheet->addTab(m_general, m_general->GetTitle());
    m_sheet->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sheet);
}

bool CAnimalDetailsView::ShowAnimal(int animalID) {
    auto at = std::find(m_navigation.begin(), m_navigation.end(), animalID);
    if (at != m_navigation.end())
        m_navigationIndex = static_cast<int>(at - m_navigation.begin());
    CVantoraDoc* herd = GetHerd();
    if (!herd || !herd->GetObjectList().FindByID(animalID)) {
        TranslatedMessageBox("Unable to display requested animal.");
        return false;
    }
    m_currentAnimal = animalID;
    OnUpdate(nullptr, 0);
    return true;
}

void CAnimalDetailsView::OnUpdate(platform::View*, long) {
    if (m_loadedAnimal != -1 && m_loadedAnimal != m_currentAnimal) {
        // Leaving an animal whose edits were refused keeps it on screen.
        if (!SaveChanges(true))
            m_currentAnimal = m_loadedAnimal;
    } else if (m_modified && !SaveChanges(false)) {
        return; // the user's edits stay on screen until they are saved or dropped
    }
    Reload();
}

void CAnimalDetailsView::Reload() {
    QWidget* frame = GetParentFrame();
    QWidget* titled = frame ? frame : static_cast<QWidget*>(this);
    if (m_currentAnimal == -1) {
        titled->setWindowTitle(Q(Translate("Animal Details")));
        return;
    }
    CVantoraDoc* herd = GetHerd();
    try {
        AnimalDetailsRecord record;
        if (!herd || !herd->GetDatabase() ||
            !ReadAnimalDetails(*herd->GetDatabase(), m_currentAnimal, record)) {
            ShowMessageText("Can't find animal in DB.");
            return;
        }
        m_record = record;
        std::vector<std::string> status(8);
        const platform::DateTime today = platform::DateTime::Today();
        CAnimal* animal = herd->GetObjectList().FindByID<CAnimal>(m_currentAnimal);
        if (animal && animal->GetPropertyValue("Gender", today) == Translate("F")) {
            auto read = [&](const char* name, const char* none) {
                std::string value = animal->GetPropertyValue(name, today);
                return value == none ? std::string() : value;
            };
            const int bits = animal->GetStatus(today);
            status[0] = read("Lactation", "xxx");
            status[1] = read("Lactation Status", "");
            status[2] = read("DIM", "xxx");
            status[3] = read("BST Status", "");
            status[4] = read("Repro Status", "");
            if (bits & 6)
                status[5] = read("Breeding Date", "zzz");
            if (auto* heat = herd->GetObjectList().FindByID<CEventType>(3000001))
                status[6] = read(FormatTranslated("Next %s Date", heat->EventName.c_str()).c_str(), "zzz");
            if (bits & 4)
                status[7] = read("Due Date", "zzz");
        }
        for (CAnimalDetailsBasePage* page : Pages())
            page->UpdatePage(false);
        m_general->SetStatusTexts(status);
        m_modified = false;
        m_loadedAnimal = m_currentAnimal;
        m_loadedBarnName = m_record.barnName;
    } catch (CVTDBException& e) {
        ReportDBException("Error getting animal details from database", e);
        m_loadedBarnName.clear();
    }
    if (!m_pageSelected) {
        const int page = platform::Profile::GetInt("Settings", "LastAnimalDetailsPage", 0);
        m_sheet->setCurrentIndex(page >= 0 && page < m_sheet->count() ? page : 0);
        m_sheet->show();
        m_pageSelected = true;
    }
    titled->setWindowTitle(Q(FormatTranslated("Animal Details - %s", m_loadedBarnName.c_str())));
}

bool CAnimalDetailsView::SaveChanges(bool updateOtherViews) {
    if (!m_modified || m_loadedAnimal == -1)
        return true;
    for (CAnimalDetailsBasePage* page : Pages())
        if (!page->UpdatePage(true))
            return false;
    CVantoraDoc* herd = GetHerd();
    if (!herd || !herd->GetDatabase())
        return false;
    m_record.animalID = m_loadedAnimal;
    try {
        CAnimal* animal = herd->GetObjectList().FindByID<CAnimal>(m_loadedAnimal);
        const bool culled =
            !animal || animal->GetPropertyValue("Culled", platform::DateTime::Today()) != Translate("No");
        const DetailsConflictFound conflict = FindDetailsConflict(*herd->GetDatabase(), m_record, culled);
        if (conflict.kind != DetailsConflict::None) {
            if (ShowMessageText(DetailsConflictMessage(conflict), platform::MsgButtons::OkCancel,
                                platform::MsgIcon::Error) != platform::IDCANCEL)
                return false;
            // Cancel drops the changes: the stored values come back.
            m_modified = false;
            return true;
        }
        if (!WriteAnimalDetails(*herd, m_record)) {
            ShowMessageText("Can't find animal in DB.");
            return false;
        }
    } catch (CVTDBException& e) {
        std::string text = e.GetMessage().substr(0, 100);
        if (ShowMessageText(FormatText("Error updating animal details in DB: %s.  Do you want to try again?",
                                       text.c_str()),
                            platform::MsgButtons::YesNo, platform::MsgIcon::Question) == platform::IDYES)
            return false;
        TranslatedMessageBox("Your changes will be lost.");
        m_modified = false;
        return true;
    }
    // Saved once: moving on or another window's update does not write or ask again.
    m_modified = false;
    if (updateOtherViews)
        if (auto* windows = dynamic_cast<CHerdWindowDocument*>(GetDocument()))
            windows->platform::Document::UpdateAllViews(this, 0);
    return true;
}

bool CAnimalDetailsView::CanGoBack() const {
    return !m_navigation.empty() && m_navigationIndex > 0;
}

bool CAnimalDetailsView::CanGoNext() const {
    return !m_navigation.empty() && m_navigationIndex < static_cast<int>(m_navigation.size()) - 1;
}

void CAnimalDetailsView::GoTo(int index) {
    if (!SaveChanges(true) || index < 0 || index >= static_cast<int>(m_navigation.size()))
        return;
    ShowAnimal(m_navigation[static_cast<size_t>(index)]);
}

void CAnimalDetailsView::OnFirst() {
    GoTo(0);
}
void CAnimalDetailsView::OnBack() {
    if (m_navigationIndex > 0)
        GoTo(m_navigationIndex - 1);
}
void CAnimalDetailsView::OnNext() {
    GoTo(m_navigationIndex + 1);
}
void CAnimalDetailsView::OnLast() {
    GoTo(static_cast<int>(m_navigation.size()) - 1);
}
