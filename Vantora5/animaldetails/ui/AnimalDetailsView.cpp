/*
 * Shows one animal on a sheet of tabbed pages, steps through a list of animals and saves the edits
 * before leaving one. Reload reads the animal from the database and has the pages show it;
 * SaveChanges has them check and hand back their values and then writes the record. Three copies
 * of the record work together: the one the pages write to, the one last read from the database,
 * and the one the untouched controls gave back, so a save can tell the user's changes from those
 * made elsewhere. m_currentAnimal is the animal wanted and m_loadedAnimal the one on screen; they
 * differ while one is being left. A page that has not been shown yet is not filled and takes no
 * part in a save.
 */
#include "animaldetails/ui/AnimalDetailsView.h"

#include "animaldetails/ui/AnimalDetailsEventsPage.h"
#include "animaldetails/ui/AnimalDetailsProductionPages.h"

#include "animaldetails/PicturePage.h"

#include "billing/BillingProfile.h"
#include "billing/Customer.h"
#include "billing/ui/CustomerDlg.h"
#include "database/CodeRS.h"
#include "database/Globals.h"
#include "events/ui/AddEditEventDlg.h"
#include "model/Semen.h"
#include "platform/core/FileException.h"
#include "platform/core/TempFiles.h"
#include "platform/core/Text.h"
#include "reports/VTWebPage.h"
#include "windowkit/ui/VTDateCtrl.h"

#include "database/Messages.h"
#include "database/VTDBException.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/ui/GroupDialog.h"
#include "model/ui/SemenInventoryDlg.h"
#include "platform/core/Profile.h"
#include "setup/ui/ReasonCodeDlg.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/ChangedElsewhereQuestion.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HerdWindows.h"
#include "windowkit/ui/ImageLists.h"
#include "windowkit/ui/ViewToolBar.h"
#include "windowkit/ui/WaitCursor.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
std::string S(const QString& text) {
    return text.toStdString();
}

// Text controls are limited to what the user may type, but never cut a longer value the herd file
// already holds (an import may have stored one): the limit grows to the value shown.
void SetLimit(QLineEdit* edit, int limit) {
    // The intended limit is kept as a property, because ShowLimited may raise the control's own
    // maximum and has to find the intended one again for the next animal.
    edit->setProperty("limit", limit);
    edit->setMaxLength(limit);
}
void ShowLimited(QLineEdit* edit, const std::string& text) {
    const QString value = Q(text);
    const int limit = edit->property("limit").toInt();
    // The maximum is set before the text, since setText cuts what is too long. With a limit of 20,
    // a stored text of 27 characters raises it to 27, and a following one of 5 brings it back to
    // 20. A box without the property reads as 0 and is left alone.
    if (limit > 0)
        edit->setMaxLength(std::max<int>(limit, value.size()));
    edit->setText(value);
}

// A whole number typed in a box, read with the interface language's marks; the check before a save
// and the value the save takes read it this one way.
std::optional<int> TypedInt(const QLineEdit* edit) {
    // No value means that the text was refused. Save stops on that, while Read leaves the record's
    // number as it was.
    return platform::ParseTypedInt(S(edit->text()), platform::InterfaceNumberMarks());
}

// Scrolls the sheet, asking for the sheet's whole size where there is room for it.
class SheetScrollArea : public QScrollArea {
public:
    explicit SheetScrollArea(QWidget* parent) : QScrollArea(parent) {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
    }
    // QScrollArea bounds the size it asks for, however large its contents are. Passing on the
    // sheet's own size lets the window open large enough to need no scrolling.
    QSize sizeHint() const override {
        return widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint())
                        : QScrollArea::sizeHint();
    }
};
} // namespace

// --- Base page ---

CAnimalDetailsBasePage::CAnimalDetailsBasePage(int templateId, const std::string& caption,
                                               CAnimalDetailsView& view)
    : CBasePropertyPage(templateId, caption), m_view(view) {}

bool CAnimalDetailsBasePage::OnInitDialog() {
    // A page shown for the first time shows the animal loaded while it was hidden; what it gives
    // back untouched is what a save compares the user's values with.
    Load();
    const bool result = CBasePropertyPage::OnInitDialog();
    // Controls may give back something other than what was stored: a tag in small letters comes
    // back in capitals, and a barn name comes back trimmed. Taking the baseline from the controls
    // keeps such differences from counting as edits by the user.
    Read(m_view.Shown());
    return result;
}

bool CAnimalDetailsBasePage::UpdatePage(bool saveAndValidate) {
    // A page that was never shown holds no edits, so it lets a save pass; it will load the record
    // when it is first opened.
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

void CAnimalDetailsBasePage::OpenAnimalInNewWindow(int animalID) {
    CVantoraDoc* herd = m_view.GetHerd();
    IHerdViewFrame* frames = herd ? herd->GetViewFrame() : nullptr;
    // A missing herd, a missing frame and a window that fails to open all end in the same message.
    HerdViewRequest request;
    request.objectID = animalID;
    if (!frames || !frames->OpenView(HerdViewKind::AnimalDetails, request))
        ShowMessageText("Can't create animal detail view.");
}

// --- General page ---

QLineEdit* CAnimalDetailsGeneralPage::Edit(int id, int limit) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    // A limit of 0 leaves the length open, as for the two number boxes, which are checked when
    // saving instead.
    if (limit > 0)
        SetLimit(edit, limit);
    // textEdited reports typing only, so filling the box from Load does not mark the animal as
    // changed. The buttons and lists use clicked and activated for the same reason.
    connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    return edit;
}

CAnimalDetailsGeneralPage::CAnimalDetailsGeneralPage(CAnimalDetailsView& view)
    : CAnimalDetailsBasePage(107, "General", view) {
    // Each call gives the control's ID and the number of characters that may be typed.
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
    // A second handler just for this box: a changed barn name has to be confirmed in Save, so it
    // is tracked apart from the general modified flag.
    connect(m_barnName, &QLineEdit::textEdited, this, [this] { m_barnNameEdited = true; });
    connect(m_rfid, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            // setText moves the cursor to the end, which would disturb typing in the middle of the
            // tag, so the position is put back. setText does not emit textEdited, so this handler
            // does not call itself.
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
    m_changeGroup = new QPushButton("Change...", this);
    m_changeGroup->setObjectName("1352");
    connect(m_changeGroup, &QPushButton::clicked, this, [this] {
        CVantoraDoc* herd = m_view.GetHerd();
        if (!herd)
            return;
        // The dialog moves the animal itself; the page only shows the new group.
        CGroupDialog dialog(herd, Record().animalID, this);
        if (dialog.exec() == QDialog::Accepted) {
            ShowGroup();
            SetModified();
        }
    });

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
    auto* groupRow = new QHBoxLayout(group);
    groupRow->addWidget(m_group, 1);
    groupRow->addWidget(m_changeGroup);

    // The status texts the view computes: lactation, then reproduction.
    struct Status {
        int id;
        const char* label;
        bool lactation;
    };
    // The order is a contract with Reload, which fills eight texts by position: text 0 is the
    // lactation number and text 7 the due date. A new line here needs its text at the same place
    // there.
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
    // The group and the status values are data of the animal and not captions, so the translation
    // of the page must skip them.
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

void CAnimalDetailsGeneralPage::ShowGroup() {
    CVantoraDoc* herd = m_view.GetHerd();
    CAnimal* animal = herd ? herd->GetObjectList().FindByID<CAnimal>(Record().animalID) : nullptr;
    const platform::DateTime today = platform::DateTime::Today();
    // The group is read from the herd's animal and not from the record, so a move made in the
    // group dialog shows without a reload.
    m_group->setText(animal ? Q(animal->GetPropertyValue("Group", today)) : QString());
    // The text zzz is what a date property gives when there is no date, so the button works only
    // for an animal that is still in the herd.
    m_changeGroup->setEnabled(animal && animal->GetPropertyValue("Date Left Herd", today) == "zzz");
}

// Labels without a text are emptied, so nothing of the previous animal stays behind.
void CAnimalDetailsGeneralPage::SetStatusTexts(const std::vector<std::string>& texts) {
    for (size_t i = 0; i < m_status.size(); ++i)
        m_status[i]->setText(i < texts.size() ? Q(texts[i]) : QString());
}

void CAnimalDetailsGeneralPage::Load() {
    const AnimalDetailsRecord& r = Record();
    ShowLimited(m_barnName, r.barnName);
    ShowLimited(m_registeredName, r.registeredName);
    ShowLimited(m_visibleTag, r.visibleTag);
    ShowLimited(m_registrationID, r.registrationID);
    ShowLimited(m_otherID, r.otherID);
    ShowLimited(m_monitorTag, r.monitorTag);
    ShowLimited(m_notes, r.notes);
    ShowLimited(m_rfid, r.rfid);
    (r.female ? m_female : m_male)->setChecked(true);
    m_doNotBreed->setChecked(r.doNotBreed);
    // The list is filled at each load, so it follows changes to the herd's breeds.
    m_breed->clear();
    if (CVantoraDoc* herd = m_view.GetHerd()) {
        std::vector<std::pair<QString, int>> breeds;
        for (const auto& breed : herd->GetBreeds())
            breeds.emplace_back(Q(breed->BreedName), breed->BreedID);
        // Sorted by the rules of the user's language; a plain comparison would put accented
        // letters after z.
        std::sort(breeds.begin(), breeds.end(),
                  [](const auto& a, const auto& b) { return a.first.localeAwareCompare(b.first) < 0; });
        for (const auto& [name, id] : breeds)
            m_breed->addItem(name, id);
    }
    // A breed that is not in the list leaves the box blank, and Save then refuses until one is
    // chosen.
    m_breed->setCurrentIndex(m_breed->findData(r.breedID));
    // The record uses -1 for no number; it is shown as an empty box, and Read turns it back.
    m_computerNumber->setText(r.computerNumber == -1 ? QString() : QString::number(r.computerNumber));
    m_parlorNumber->setText(r.parlorNumber == -1 ? QString() : QString::number(r.parlorNumber));
    ShowGroup();
    // The name just shown becomes the one to return to if the user declines a change.
    m_barnNameEdited = false;
    m_loadedBarnName = r.barnName;
}

// Always answers false, so a check in Save can give its message, move the focus and stop in one
// statement.
bool CAnimalDetailsGeneralPage::Fail(QWidget* control, const char* message) {
    TranslatedMessageBox(message);
    control->setFocus();
    return false;
}

// The checks come first and the record is written only when they have all passed, so a refused
// save leaves the page's part of the record as it was.
bool CAnimalDetailsGeneralPage::Save() {
    if (m_barnNameEdited) {
        if (TranslatedMessageBox(
                "You have changed the barn name/number of this animal.  Are you sure you want to "
                "save the changes?",
                platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES) {
            // Declining restores only the name. The save is stopped, and the other edits stay on
            // the page.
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
    if (m_barnName->text().trimmed().isEmpty())
        return Fail(m_barnName, "You must provide a barn name or number.");
    // No value means text that is not a number. It has to be caught here, because Read would turn
    // it into -1 and so quietly drop what was typed.
    if (!ParseDetailsNumber(S(m_computerNumber->text())))
        return Fail(m_computerNumber, "Computer/DHI Number must be a number or else it must be left blank.");
    if (!ParseDetailsNumber(S(m_parlorNumber->text())))
        return Fail(m_parlorNumber, "Parlor Number must be a number or else it must be left blank.");
    Read(Record());
    return true;
}

// Also used to take the baseline of a freshly loaded page, so it asks nothing and reports nothing;
// what must be refused is refused in Save before this runs.
void CAnimalDetailsGeneralPage::Read(AnimalDetailsRecord& r) const {
    r.barnName = S(m_barnName->text().trimmed());
    r.registeredName = S(m_registeredName->text());
    r.visibleTag = S(m_visibleTag->text());
    r.registrationID = S(m_registrationID->text());
    r.otherID = S(m_otherID->text());
    r.monitorTag = S(m_monitorTag->text());
    r.notes = S(m_notes->text());
    r.rfid = S(m_rfid->text().toUpper());
    // Anything but a checked Male counts as female.
    r.female = !m_male->isChecked();
    r.doNotBreed = m_doNotBreed->isChecked();
    r.breedID = m_breed->currentIndex() < 0 ? -1 : m_breed->currentData().toInt();
    r.computerNumber = ParseDetailsNumber(S(m_computerNumber->text())).value_or(-1);
    r.parlorNumber = ParseDetailsNumber(S(m_parlorNumber->text())).value_or(-1);
    // The typed text goes along with the number, since the number alone no longer tells how it was
    // written.
    r.parlorNumberTyped = S(m_parlorNumber->text());
}

// --- View ---

CAnimalDetailsView::CAnimalDetailsView(QWidget* parent) : CBaseView(111, parent) {
    m_helpTopic = "AnimalDetailsView";
    m_helpTitle = Translate("Animal Details");
    OnCommand(32793, [this] { OnFirst(); });
    OnCommand(32797, [this] { OnBack(); });
    OnCommand(32796, [this] { OnNext(); });
    OnCommand(32795, [this] { OnLast(); });
    // First shares its test with Back, and Last with Next: where one of a pair leads nowhere, so
    // does the other.
    OnUpdateCommand(32793, [this](platform::CommandUpdate& u) { u.Enable(CanGoBack()); });
    OnUpdateCommand(32797, [this](platform::CommandUpdate& u) { u.Enable(CanGoBack()); });
    OnUpdateCommand(32796, [this](platform::CommandUpdate& u) { u.Enable(CanGoNext()); });
    OnUpdateCommand(32795, [this](platform::CommandUpdate& u) { u.Enable(CanGoNext()); });
    // Their windows and dialogs come with their own parts of the program.
    OnCommand(57607, [this] { OnPrint(); });
    // Each pass binds one of two commands. The flag is captured by value, because the loop
    // variable is gone by the time the command runs.
    for (bool reminder : {false, true})
        OnCommand(reminder ? 32895 : 32819, [this, reminder] {
            // A current animal of -1 means that none has been shown yet, so there is nobody to add
            // an event for.
            if (CVantoraDoc* herd = GetHerd(); herd && m_currentAnimal != -1)
                AddEventsForAnimals(herd, {m_currentAnimal}, reminder, this);
        });
    for (bool reminders : {false, true})
        OnCommand(reminders ? 32867 : 32802, [this, reminders] {
            CVantoraDoc* herd = GetHerd();
            if (!herd || m_currentAnimal == -1)
                return;
            const bool shown = reminders ? herd->ShowRemindersView({m_currentAnimal}, false)
                                         : herd->ShowEventsView({m_currentAnimal});
            if (!shown)
                ShowMessageText(reminders ? "Can't create animal reminders view."
                                          : "Can't create animal events view.");
        });
    for (bool progeny : {false, true})
        OnCommand(progeny ? 32939 : 32805, [this, progeny] {
            CVantoraDoc* herd = GetHerd();
            if (herd && !herd->ShowPedigreeView(m_currentAnimal, progeny))
                ShowUntranslatedMessage(progeny ? "Cannot create progeny window."
                                                : "Cannot create pedigree window.");
        });
    OnCommand(32889, [this] {
        // A refused save leaves the window open with the edits in it.
        if (SaveChanges(true))
            if (QMdiSubWindow* frame = GetParentFrame())
                frame->close();
    });
}

CAnimalDetailsView::~CAnimalDetailsView() {
    // Stored only once a page was selected by Reload. A window closed before its first animal
    // would otherwise replace the remembered page with the first tab. The sheet can still be asked
    // here, as Qt deletes child widgets after this body.
    if (m_sheet && m_pageSelected)
        platform::Profile::WriteInt("Settings", "LastAnimalDetailsPage",
                                    std::max(0, m_sheet->currentIndex()));
}

CVantoraDoc* CAnimalDetailsView::GetHerd() const {
    return GetHerdOfDocument(GetDocument());
}

// Gives the pages in tab order, which is also the order in which they are checked when saving.
// Before the sheet exists the list is empty, so callers need no test of their own.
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
    // The only page kept in a member, because Reload hands it the status texts directly.
    m_general = new CAnimalDetailsGeneralPage(*this);
    m_sheet->addTab(m_general, m_general->GetTitle());
    // The order is that of the tabs, and the position is what the profile remembers as the last
    // page. Inserting a page in the middle makes the remembered numbers point to other pages.
    for (CAnimalDetailsBasePage* page : std::initializer_list<CAnimalDetailsBasePage*>{
             new CAnimalDetailsBirthPage(*this), new CAnimalDetailsDescPage(*this),
             new CAnimalDetailsInOutPage(*this), new CAnimalDetailsLactationPage(*this),
             new CAnimalDetailsGrowthPage(*this), new CAnimalDetailsEventsPage(*this, true),
             new CAnimalDetailsEventsPage(*this, false)})
        m_sheet->addTab(page, page->GetTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The pages scroll where the workspace is smaller than they are (a low screen with a panel),
    // so the navigation and Close bar below them stays in view.
    auto* pages = new SheetScrollArea(this);
    pages->setObjectName("pages");
    pages->setWidget(m_sheet);
    m_sheet->hide(); // until the first animal is loaded
    layout->addWidget(pages, 1);
    pages->show(); // also when the frame was shown before its initial update
    MakeToolBar();
    layout->addWidget(m_toolbar);
    m_toolbar->show(); // also when the frame was shown before its initial update
}

void CAnimalDetailsView::MakeToolBar() {
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("44445");
    m_toolbar->setIconSize(QSize(36, 26));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    AddViewToolButtons(m_toolbar, *this,
                       {{32793, "Go to the first animal", "First"},
                        {32797, "Go to the previous animal", "Back"},
                        {32796, "Go to the next animal", "Next"},
                        {32795, "Go to the last animal", "Last"},
                        {},
                        {57607, "Print the active view", "Print"},
                        {},
                        {32889, "Close this animal's details", "Close"}},
                       [this] { RefreshToolBar(); });
    // The picture size given here is the same as the icon size set above, and the two have to
    // change together.
    SetToolBarImageLists(m_toolbar, LoadImageList("animal-details-toolbar.svg", 36, 26, 6));
    // The bar is shown and hidden by its own command, which nothing in the menus sends.
    OnCommand(32799, [this] { m_toolbar->setVisible(m_toolbar->isHidden()); });
    // isHidden tells whether the bar itself was hidden, while isVisible would also be false when
    // only the window around it is not shown.
    OnUpdateCommand(32799, [this](platform::CommandUpdate& u) { u.SetCheck(!m_toolbar->isHidden()); });
}

void CAnimalDetailsView::RefreshToolBar() {
    RefreshViewToolBar(m_toolbar, *this);
}

// Gives -1 for an animal outside the list, which can still be shown but has no place to step from.
int CAnimalDetailsView::NavigationIndexOf(int animalID) const {
    auto at = std::find(m_navigation.begin(), m_navigation.end(), animalID);
    return at == m_navigation.end() ? -1 : static_cast<int>(at - m_navigation.begin());
}

// An animal missing from the navigation list is shown all the same. The answer is false only if
// the herd does not have it; a refused save of the previous animal keeps that one on screen and
// still gives true.
bool CAnimalDetailsView::ShowAnimal(int animalID) {
    if (const int index = NavigationIndexOf(animalID); index != -1)
        m_navigationIndex = index;
    CVantoraDoc* herd = GetHerd();
    if (!herd || !herd->GetObjectList().FindByID(animalID)) {
        TranslatedMessageBox("Unable to display requested animal.");
        return false;
    }
    // m_loadedAnimal still names the previous animal here. OnUpdate sees the difference and saves
    // that one before it loads the new one.
    m_currentAnimal = animalID;
    OnUpdate(nullptr, 0);
    return true;
}

void CAnimalDetailsView::OnUpdate(platform::View*, long) {
    // Closing can bring further updates to this view, and they must not load an animal again.
    if (m_closing)
        return;
    ForgetDeletedAnimals();
    // Two cases lead to a save: another animal is wanted, or the same one is to be read again
    // while it has edits. In the first the other views are told as well.
    if (m_loadedAnimal != -1 && m_loadedAnimal != m_currentAnimal) {
        // Leaving an animal whose edits were refused keeps it on screen.
        if (!SaveChanges(true)) {
            // The place in the list was already moved to the new animal, so it has to go back
            // together with the current animal.
            m_currentAnimal = m_loadedAnimal;
            if (const int index = NavigationIndexOf(m_loadedAnimal); index != -1)
                m_navigationIndex = index;
            return;
        }
    } else if (m_modified && !SaveChanges(false)) {
        return; // the user's edits stay on screen until they are saved or dropped
    }
    Reload();
}

void CAnimalDetailsView::ForgetDeletedAnimals() {
    CVantoraDoc* herd = GetHerd();
    if (!herd)
        return;
    CVantoraObjectList& objects = herd->GetObjectList();
    std::erase_if(m_navigation, [&objects](int id) { return !objects.FindByID<CAnimal>(id); });
    // Removing entries shifts the ones behind them. In the list 5, 8, 9 with 9 on screen, losing 5
    // moves the index from 2 to 1.
    m_navigationIndex = NavigationIndexOf(m_currentAnimal);
}

void CAnimalDetailsView::AnimalGone(int animalID) {
    // Taken before the flag is cleared in the next line, since the message must still say whether
    // edits are lost.
    const bool dropped = m_modified && animalID == m_loadedAnimal;
    // With nothing left to save, the window can be closed or moved on without being held up by an
    // animal that cannot be written.
    m_modified = false;
    std::erase(m_navigation, animalID);
    m_navigationIndex = NavigationIndexOf(m_currentAnimal);
    // Each animal is reported once. The cleaning of the list above runs at every call, also for
    // one already reported.
    if (std::find(m_goneAnimals.begin(), m_goneAnimals.end(), animalID) != m_goneAnimals.end())
        return;
    m_goneAnimals.push_back(animalID);
    // Only the name of the loaded animal is known here; any other gets the message without a name.
    const std::string name = animalID == m_loadedAnimal ? m_loadedBarnName : std::string();
    std::string text = name.empty()
                           ? Translate("This animal no longer exists in the herd.")
                           : FormatTranslated("The animal '%s' no longer exists in the herd.", name.c_str());
    if (dropped)
        text += " " + Translate("Your changes will be lost.");
    ShowMessageText(text);
}

// Fills the whole window from the database and drops what the pages hold, so callers have to deal
// with unsaved edits first.
void CAnimalDetailsView::Reload() {
    if (m_currentAnimal == -1) {
        SetFrameTitle(Translate("Animal Details"));
        return;
    }
    CVantoraDoc* herd = GetHerd();
    try {
        // Read into a local record, so that a read that fails leaves the one in use untouched.
        AnimalDetailsRecord record;
        if (!herd || !herd->GetDatabase() ||
            !ReadAnimalDetails(*herd->GetDatabase(), m_currentAnimal, record)) {
            // Deleted here or by another user: said once, and never in the way of closing.
            AnimalGone(m_currentAnimal);
            // The wanted animal is gone but another is still on screen, so the view returns to
            // that one. The inner call finds current and loaded animal equal, so it cannot go down
            // a further level: if that one is gone too, the window closes.
            if (m_loadedAnimal != -1 && m_loadedAnimal != m_currentAnimal) {
                m_currentAnimal = m_loadedAnimal;
                ForgetDeletedAnimals();
                Reload();
            } else if (platform::Document* document = GetDocument()) {
                // Set before the call, because closing may send updates to this view.
                m_closing = true;
                document->CloseView(this);
            }
            return;
        }
        m_record = record;
        m_loadedRecord = record;
        // Starts as the stored values. The pages replace their own fields below with what their
        // controls give back.
        m_shownRecord = record;
        // One text for each status label of the General page. For any animal that is not female
        // they stay empty and so clear the labels.
        std::vector<std::string> status(8);
        const platform::DateTime today = platform::DateTime::Today();
        CAnimal* animal = herd->GetObjectList().FindByID<CAnimal>(m_currentAnimal);
        // Compared with the translated letter, because the property gives its text in the
        // interface language.
        if (animal && animal->GetPropertyValue("Gender", today) == Translate("F")) {
            // Properties have their own marks for no value, xxx for the numbers and zzz for the
            // dates; these are turned into blanks.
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
            // The status holds values, not bit numbers: 0x1 bred, 0x2 confirmed pregnant.
            if (bits & (kStatusBred | kStatusConfirmedPG))
                status[5] = read("Breeding Date", "zzz");
            // The property's name contains the event's name in this herd: an event called Heat is
            // looked up as Next Heat Date. Without that event the text stays blank.
            if (auto* heat = herd->GetObjectList().FindByID<CEventType>(3000001))
                status[6] = read(FormatTranslated("Next %s Date", heat->EventName.c_str()).c_str(), "zzz");
            if (bits & kStatusConfirmedPG)
                status[7] = read("Due Date", "zzz");
        }
        // A page must show the new record before its values are taken as the baseline; the other
        // way round, the baseline would hold the previous animal.
        for (CAnimalDetailsBasePage* page : Pages()) {
            page->UpdatePage(false);
            page->ReadShown(m_shownRecord);
        }
        m_general->SetStatusTexts(status);
        // Cleared after the pages are filled, because change signals of the controls may have set
        // it on the way.
        m_modified = false;
        // Set only when the pages have been filled. After a database error it still names the
        // animal loaded before.
        m_loadedAnimal = m_currentAnimal;
        m_loadedBarnName = m_record.barnName;
    } catch (CVTDBException& e) {
        ReportDBException("Error getting animal details from database", e);
        m_loadedBarnName.clear();
    }
    // Only the first load chooses the page, so stepping to another animal keeps the tab the user
    // is on. It waits until the record is filled, because showing a page for the first time makes
    // it load. A remembered number outside the tabs gives page 0.
    if (!m_pageSelected) {
        const int page = platform::Profile::GetInt("Settings", "LastAnimalDetailsPage", 0);
        m_sheet->setCurrentIndex(page >= 0 && page < m_sheet->count() ? page : 0);
        m_sheet->show();
        m_pageSelected = true;
    }
    // A fixed title: another window of the herd opening does not turn it into the herd's name.
    SetFrameTitle(FormatTranslated("Animal Details - %s", m_loadedBarnName.c_str()));
    RefreshToolBar();
}

// True means the caller may go on: there was nothing to save, it was saved, or the edits were
// given up. False means the edits are still on screen and the animal must not be left.
bool CAnimalDetailsView::SaveChanges(bool updateOtherViews) {
    if (!m_modified || m_loadedAnimal == -1)
        return true;
    // Stops at the first page that refuses. Pages before it have already put their values into the
    // record; the next attempt simply writes them there again.
    for (CAnimalDetailsBasePage* page : Pages())
        if (!page->UpdatePage(true))
            return false;
    CVantoraDoc* herd = GetHerd();
    if (!herd || !herd->GetDatabase())
        return false;
    // The loaded animal and not the current one: when OnUpdate leaves an animal, m_currentAnimal
    // already names the next.
    m_record.animalID = m_loadedAnimal;
    DetailsConflictChoice choice = DetailsConflictChoice::Ask;
    try {
        // An animal missing from the object list counts as culled, and so does any answer but the
        // translated No.
        CAnimal* animal = herd->GetObjectList().FindByID<CAnimal>(m_loadedAnimal);
        const bool culled =
            !animal || animal->GetPropertyValue("Culled", platform::DateTime::Today()) != Translate("No");
        // The first pass writes with the choice Ask. If it reports conflicts, the user's answer
        // becomes the choice for the next pass. Every other result leaves the loop.
        for (;;) {
            const DetailsWrite written =
                WriteAnimalDetails(*herd, m_record, m_shownRecord, m_loadedRecord, culled, choice);
            if (written.result == DetailsWrite::Gone) {
                // The edits cannot go anywhere: the user may still close or move on.
                AnimalGone(m_loadedAnimal);
                return true;
            }
            // OK keeps the edits on screen, so the clashing value can be corrected, and tells the
            // caller to stay.
            if (written.result == DetailsWrite::Unique) {
                if (ShowMessageText(DetailsConflictMessage(written.unique), platform::MsgButtons::OkCancel,
                                    platform::MsgIcon::Error) != platform::IDCANCEL)
                    return false;
                // Cancel drops the changes: the stored values come back.
                m_modified = false;
                return true;
            }
            if (written.result != DetailsWrite::Conflicts)
                break;
            // Yes keeps the user's values and No those saved elsewhere, both by writing once more.
            // Cancel stops with the modified flag still set, so nothing typed is lost.
            const int answer = AskAboutChangesElsewhere(written.conflicts);
            if (answer == platform::IDCANCEL)
                return false;
            choice = answer == platform::IDYES ? DetailsConflictChoice::KeepMine
                                               : DetailsConflictChoice::KeepTheirs;
        }
        // What the file holds now is what the next save compares with.
        AnimalDetailsRecord row;
        if (ReadAnimalDetails(*herd->GetDatabase(), m_loadedAnimal, row))
            m_loadedRecord = row;
    } catch (CVTDBException& e) {
        // The database's message may be long; its first 100 characters keep the question readable.
        std::string text = e.GetMessage().substr(0, 100);
        // Yes does not write again from here: it gives false, so the edits stay and the next save
        // is the new attempt. Only No gives them up.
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
    // The values just saved are the new baseline, so a second edit is compared with them and not
    // with those of the first load.
    m_shownRecord = m_record;
    // Needed only if the animal stays on screen; when it is being left, the next one is loaded
    // anyway.
    if (choice == DetailsConflictChoice::KeepTheirs && m_currentAnimal == m_loadedAnimal)
        Reload(); // the screen shows the values that were kept
    // The view passes itself as the sender, as it already shows what it saved. OnUpdate asks for
    // no notice when it reloads the same animal, so one update does not set off another.
    if (updateOtherViews)
        if (GetHerdWindows(GetDocument()))
            GetDocument()->UpdateAllViews(this, 0);
    return true;
}

// An index of -1, for an animal outside the list, counts as having nothing before it.
bool CAnimalDetailsView::CanGoBack() const {
    return !m_navigation.empty() && m_navigationIndex > 0;
}

// With an index of -1 and a list that has more than zero entries this is true, and Next leads to
// the first of them, as -1 plus 1 is 0.
bool CAnimalDetailsView::CanGoNext() const {
    return !m_navigation.empty() && m_navigationIndex < static_cast<int>(m_navigation.size()) - 1;
}

void CAnimalDetailsView::GoTo(int index) {
    // The target's ID is taken before the save, because saving may drop the shown animal from the
    // list. In 5, 8, 9, going from 5 to index 1 means 8; once 5 is gone, index 1 would be 9.
    const int target = index >= 0 && index < static_cast<int>(m_navigation.size())
                           ? m_navigation[static_cast<size_t>(index)]
                           : -1;
    // A save that finds the shown animal gone drops it from the list; the step still goes on.
    if (!SaveChanges(true) || target == -1 ||
        std::find(m_navigation.begin(), m_navigation.end(), target) == m_navigation.end())
        return;
    ShowAnimal(target);
}

void CAnimalDetailsView::OnFirst() {
    GoTo(0);
}
void CAnimalDetailsView::OnBack() {
    // At the first entry this does nothing at all, not even a save.
    if (m_navigationIndex > 0)
        GoTo(m_navigationIndex - 1);
}
void CAnimalDetailsView::OnNext() {
    // No test is needed here: past the last entry GoTo finds no target and stays, though it still
    // saves the edits.
    GoTo(m_navigationIndex + 1);
}
void CAnimalDetailsView::OnLast() {
    // An empty list gives -1, which GoTo treats as no target.
    GoTo(static_cast<int>(m_navigation.size()) - 1);
}

// --- Birth page ---

namespace {
// The code is what the record holds, and the text is only shown. A code may not change its
// meaning, while the order here is free, since the box finds entries by code.
const std::pair<int, const char*> kPurposes[] = {{1, "Milk Production"},
                                                 {2, "Meat"},
                                                 {3, "Heifer Raised for Customer"},
                                                 {4, "Reproduction"},
                                                 {99, "Other"}};

CVTDateCtrl* DateControl(QWidget* parent, int id) {
    auto* date = new CVTDateCtrl(parent);
    date->setObjectName(QString::number(id));
    // An unknown date is allowed: the control is then empty and gives an invalid date, which the
    // pages treat as none.
    date->SetAllowEmpty(true);
    return date;
}
} // namespace

// Builds the box for one parent and returns its controls. The second radio button takes the ID
// after the first, so 1885 for the sire also uses 1886. Both buttons have the box as their parent,
// which makes them exclude each other without touching the other parent's pair.
CAnimalDetailsBirthPage::Parent CAnimalDetailsBirthPage::MakeParent(const char* title, int radio, int list,
                                                                    int otherEdit, int missing,
                                                                    const char* missingText, int details,
                                                                    QVBoxLayout* into) {
    Parent p;
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    p.inHerd = new QRadioButton("Name/Number:", box);
    p.inHerd->setObjectName(QString::number(radio));
    p.other = new QRadioButton("Other ID:", box);
    p.other->setObjectName(QString::number(radio + 1));
    p.list = new QComboBox(box);
    p.list->setObjectName(QString::number(list));
    p.otherID = new QLineEdit(box);
    p.otherID->setObjectName(QString::number(otherEdit));
    SetLimit(p.otherID, 50);
    p.missing = new QLabel(missingText, box);
    p.missing->setObjectName(QString::number(missing));
    p.details = new QPushButton("Details...", box);
    p.details->setObjectName(QString::number(details));
    grid->addWidget(p.inHerd, 0, 0);
    grid->addWidget(p.list, 0, 1);
    grid->addWidget(p.details, 0, 2);
    grid->addWidget(p.missing, 1, 1);
    grid->addWidget(p.other, 2, 0);
    grid->addWidget(p.otherID, 2, 1);
    into->addWidget(box);
    for (QRadioButton* b : {p.inHerd, p.other})
        connect(b, &QRadioButton::clicked, this, [this] {
            SetModified();
            UpdateParentControls();
        });
    // Copied into locals for the handler below, because p ends with this function while the
    // controls live on in the box.
    QLabel* shown = p.missing;
    QComboBox* choice = p.list;
    connect(p.list, &QComboBox::activated, this, [this, shown, choice] {
        SetModified();
        // The note that the parent is missing goes away as soon as an entry is chosen.
        shown->setVisible(choice->currentIndex() < 0);
    });
    connect(p.otherID, &QLineEdit::textEdited, this, [this] { SetModified(); });
    return p;
}

CAnimalDetailsBirthPage::CAnimalDetailsBirthPage(CAnimalDetailsView& view)
    : CAnimalDetailsBasePage(108, "Birth", view) {
    m_birthday = DateControl(this, 1013);
    m_weaning = DateControl(this, 1016);
    m_neutering = DateControl(this, 1454);
    for (CVTDateCtrl* date : {m_birthday, m_weaning, m_neutering})
        connect(date, &CVTDateCtrl::dateChanged, this, [this] { SetModified(); });
    m_purpose = new QComboBox(this);
    m_purpose->setObjectName("1844");
    for (const auto& [code, text] : kPurposes)
        m_purpose->addItem(Q(Translate(text)), code);
    connect(m_purpose, &QComboBox::activated, this, [this] { SetModified(); });
    auto* form = new QFormLayout;
    form->addRow(new QLabel("Date of Birth:", this), m_birthday);
    form->addRow(new QLabel("Weaning Date:", this), m_weaning);
    form->addRow(new QLabel("Neutering Date:", this), m_neutering);
    form->addRow(new QLabel("Purpose:", this), m_purpose);
    auto* parents = new QVBoxLayout;
    m_sire = MakeParent("Sire", 1885, 1017, 1511, 1344, "Sire is not in the database.", 1019, parents);
    m_dam = MakeParent("Dam", 1887, 1020, 1201, 1345, "Dam is not in the database.", 1022, parents);
    // The member itself is passed and not a copy: OnParentDetails compares addresses to see
    // whether it was given the sire.
    connect(m_sire.details, &QPushButton::clicked, this, [this] { OnParentDetails(m_sire); });
    connect(m_dam.details, &QPushButton::clicked, this, [this] { OnParentDetails(m_dam); });
    parents->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(parents);
}

void CAnimalDetailsBirthPage::OnParentDetails(const Parent& parent) {
    if (parent.list->currentIndex() < 0)
        return;
    const int id = parent.list->currentData().toInt();
    // The range of the ID decides what opens: 1 to 1000000 opens an animal window, and 5000001 to
    // 6000000 opens the semen dialog, for the sire only. So 5000004 does nothing when it is the
    // dam's. IDs outside both ranges are passed over.
    if (id >= 1 && id <= 1000000) {
        OpenAnimalInNewWindow(id);
    } else if (&parent == &m_sire && id >= 5000001 && id <= 6000000) {
        CSemenInventoryDlg dialog(m_view.GetHerd(), id, this);
        dialog.exec();
    }
}

// Decides between the two ways to name a parent. An ID that leads to an object of the herd selects
// the list entry; -1 or an ID that is not found selects the typed ID.
void CAnimalDetailsBirthPage::ShowParent(Parent& parent, int id, const std::string& otherID) {
    ShowLimited(parent.otherID, otherID);
    parent.list->setCurrentIndex(-1);
    CVantoraDoc* herd = m_view.GetHerd();
    CVantoraObject* found = herd && id != -1 ? herd->GetObjectList().FindByID(id) : nullptr;
    // The sire may be an animal or semen; an object of another kind under that ID counts as not
    // found.
    if (found && &parent == &m_sire && !dynamic_cast<CAnimal*>(found) && !dynamic_cast<CSemen*>(found))
        found = nullptr;
    if (found) {
        parent.missing->hide();
        const QString name = Q(found->GetPropertyValue("Barn Name", platform::DateTime::Today()));
        int at = parent.list->findData(id);
        // The lists leave some objects out, such as neutered animals, yet one of them may be the
        // stored parent. Adding it lets the page give back the same ID; otherwise an untouched
        // page would lose the parent.
        if (at < 0) {
            parent.list->addItem(name, id);
            at = parent.list->count() - 1;
        }
        parent.list->setCurrentIndex(at);
        parent.inHerd->setChecked(true);
    } else {
        // The note is shown only if there is a typed ID to explain; with no parent given at all it
        // stays hidden.
        parent.missing->setVisible(!otherID.empty());
        parent.other->setChecked(true);
    }
}

void CAnimalDetailsBirthPage::Load() {
    const AnimalDetailsRecord& r = Record();
    m_birthday->SetDate(r.birthday);
    m_weaning->SetDate(r.weaningDate);
    m_neutering->SetDate(r.neuteringDate);
    m_purpose->setCurrentIndex(m_purpose->findData(r.purposeCode));
    // The parent lists offer the herd's females and uncastrated males (and semen for the sire).
    m_sire.list->clear();
    m_dam.list->clear();
    if (CVantoraDoc* herd = m_view.GetHerd()) {
        const platform::DateTime today = platform::DateTime::Today();
        // The properties give translated texts, so they are compared with translated ones, fetched
        // once before the loop over the whole herd.
        const std::string female = Translate("F"), male = Translate("M"), yes = Translate("Yes");
        CVantoraObjectList& objects = herd->GetObjectList();
        for (int i = 0; i < objects.GetCount(); ++i) {
            CVantoraObject* object = objects.GetAt(i);
            const QString name = Q(object->GetPropertyValue("Barn Name", today));
            if (dynamic_cast<CSemen*>(object)) {
                m_sire.list->addItem(name, object->GetID());
            } else if (dynamic_cast<CAnimal*>(object) && object->GetPropertyValue("Neutered", today) != yes) {
                const std::string gender = object->GetPropertyValue("Gender", today);
                if (gender == female)
                    m_dam.list->addItem(name, object->GetID());
                else if (gender == male)
                    m_sire.list->addItem(name, object->GetID());
            }
        }
        // Sorted before ShowParent runs, so an entry added there stands at the end of the list.
        m_sire.list->model()->sort(0);
        m_dam.list->model()->sort(0);
    }
    ShowParent(m_dam, r.damID, r.otherDamID);
    ShowParent(m_sire, r.sireID, r.otherSireID);
    // Setting a radio button in code does not emit clicked, so the handlers have not run and the
    // controls must be enabled by hand.
    UpdateParentControls();
}

// Only the controls of the chosen way are usable; what the others hold stays visible, but Read
// ignores it.
void CAnimalDetailsBirthPage::UpdateParentControls() {
    for (Parent* p : {&m_sire, &m_dam}) {
        const bool inHerd = p->inHerd->isChecked();
        p->list->setEnabled(inHerd);
        p->missing->setEnabled(inHerd);
        p->details->setEnabled(inHerd);
        p->otherID->setEnabled(p->other->isChecked());
    }
}

void CAnimalDetailsBirthPage::Read(AnimalDetailsRecord& r) const {
    r.birthday = m_birthday->GetDate();
    r.weaningDate = m_weaning->GetDate();
    r.neuteringDate = m_neutering->GetDate();
    // The checked side gives its value and the other is reset, so the record never names a parent
    // twice. Switching from herd animal 12 to a typed ID stores -1 and the text.
    auto take = [](const Parent& p, int& id, std::string& otherID) {
        if (p.inHerd->isChecked()) {
            id = p.list->currentIndex() < 0 ? -1 : p.list->currentData().toInt();
            otherID.clear();
        } else {
            id = -1;
            otherID = S(p.otherID->text());
        }
    };
    take(m_dam, r.damID, r.otherDamID);
    take(m_sire, r.sireID, r.otherSireID);
    r.purposeCode = m_purpose->currentIndex() < 0 ? -1 : m_purpose->currentData().toInt();
}

// --- Description page ---

CAnimalDetailsDescPage::CAnimalDetailsDescPage(CAnimalDetailsView& view)
    : CAnimalDetailsBasePage(109, "Description", view) {
    auto edit = [this](int id) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::number(id));
        connect(e, &QLineEdit::textEdited, this, [this] { SetModified(); });
        return e;
    };
    m_color = edit(1031);
    m_leftTatoo = edit(1030);
    m_rightTatoo = edit(1029);
    SetLimit(m_color, 20);
    SetLimit(m_leftTatoo, 10);
    SetLimit(m_rightTatoo, 10);
    m_markings = new QPlainTextEdit(this);
    m_markings->setObjectName("1032");
    m_markings->setTabChangesFocus(true);
    m_markings->setMaximumHeight(m_markings->fontMetrics().lineSpacing() * 4);
    // QPlainTextEdit has no maximum length of its own, so text that is too long is cut back after
    // it has been entered or pasted.
    connect(m_markings, &QPlainTextEdit::textChanged, this, [this] {
        // At most 50 characters typed, or the length of a longer stored value.
        const int limit = std::max(50, m_markings->property("loadedLength").toInt());
        const QString text = m_markings->toPlainText();
        if (text.size() > limit) {
            // Without the block, setting the shortened text would emit textChanged from inside its
            // own handler.
            const QSignalBlocker block(m_markings);
            m_markings->setPlainText(text.left(limit));
            // setPlainText puts the cursor at the start, so it is moved back to where typing
            // ended.
            m_markings->moveCursor(QTextCursor::End);
        }
        // textChanged also reports text set by Load, unlike the textEdited of the line edits. The
        // loading mark keeps a freshly shown animal from counting as changed.
        if (!m_markings->property("loading").toBool())
            SetModified();
    });
    m_scaling = new QComboBox(this);
    m_scaling->setObjectName("1976");
    // The position in the list is used as the scaling number, both in the profile and for the
    // picture page, so the names have to stay in the order of those numbers.
    for (const char* name : PictureScalingNames())
        m_scaling->addItem(Q(Translate(name)));
    // Scaling is a setting of the user and not of the animal: it goes to the profile at once and
    // does not mark the animal as changed.
    connect(m_scaling, &QComboBox::activated, this, [this](int index) {
        ShowPicture(true);
        platform::Profile::WriteInt("Settings", "PictureScaling", index);
    });
    auto* browse = new QPushButton("Browse...", this);
    browse->setObjectName("1033");
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    m_none = new QPushButton("None", this);
    m_none->setObjectName("1383");
    connect(m_none, &QPushButton::clicked, this, [this] { OnNone(); });

    auto* form = new QFormLayout;
    form->addRow(new QLabel("Color:", this), m_color);
    auto* marks = new QGroupBox("Brand/Tatoo:", this);
    auto* marksForm = new QFormLayout(marks);
    marksForm->addRow(new QLabel("Left:", this), m_leftTatoo);
    marksForm->addRow(new QLabel("Right:", this), m_rightTatoo);
    form->addRow(marks);
    form->addRow(new QLabel("Distinguishing Marks:", this), m_markings);
    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(m_scaling, 1);
    pictureButtons->addWidget(browse);
    pictureButtons->addWidget(m_none);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(pictureButtons);
    // The browser control comes with the page's first showing (OnInitDialog): a web engine is
    // started only for users who look at a picture.
}

CAnimalDetailsDescPage::~CAnimalDetailsDescPage() = default; // the last page file goes with m_pageFile

bool CAnimalDetailsDescPage::OnInitDialog() {
    m_browser = new QWebEngineView(this);
    m_browser->setObjectName("1034");
    // The page shown is a local file with a picture from another local file, so file access is on,
    // while script and remote addresses are off.
    m_browser->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    m_browser->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    m_browser->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    m_browser->setMinimumHeight(160);
    static_cast<QVBoxLayout*>(layout())->addWidget(m_browser, 1);
    // The base call runs Load, which asks for the picture before the scaling has been restored.
    // The flag holds that back, so the page is made once, by the call at the end.
    m_initialising = true;
    const bool result = CAnimalDetailsBasePage::OnInitDialog();
    m_initialising = false;
    const int scaling = platform::Profile::GetInt("Settings", "PictureScaling", kPictureFitWidth);
    // A remembered number outside the list leaves the box blank; ShowPicture then fits the picture
    // both ways.
    m_scaling->setCurrentIndex(scaling >= 0 && scaling < m_scaling->count() ? scaling : -1);
    ShowPicture(false);
    return result;
}

void CAnimalDetailsDescPage::Load() {
    const AnimalDetailsRecord& r = Record();
    ShowLimited(m_color, r.color);
    ShowLimited(m_leftTatoo, r.leftTatoo);
    ShowLimited(m_rightTatoo, r.rightTatoo);
    m_markings->setProperty("loading", true);
    // Set before the text, because the textChanged handler takes its limit from it and would
    // otherwise cut a long stored text to 50 characters.
    m_markings->setProperty("loadedLength", static_cast<int>(Q(r.markings).size()));
    m_markings->setPlainText(Q(r.markings));
    m_markings->setProperty("loading", false);
    m_pictureFile = r.pictureFileName;
    ShowPicture(false);
}

void CAnimalDetailsDescPage::Read(AnimalDetailsRecord& r) const {
    r.color = S(m_color->text());
    r.leftTatoo = S(m_leftTatoo->text());
    r.rightTatoo = S(m_rightTatoo->text());
    r.markings = S(m_markings->toPlainText());
    // No control holds the file name: Browse and None change the member, and it is handed over
    // from there.
    r.pictureFileName = m_pictureFile;
}

void CAnimalDetailsDescPage::OnBrowse() {
    FileRequest request;
    request.save = false;
    request.suggested = m_pictureFile;
    request.descriptions = {"Image Files", "All Files"};
    request.patterns = {"*.jpg *.png *.gif *.bmp", "*.*"};
    // The remembered filter is used only when starting without a picture; with one, the request
    // keeps its own default filter.
    if (m_pictureFile.empty())
        request.filterIndex = platform::Profile::GetInt("Settings", "DescLastFilterIndex", 1);
    int filter = 0;
    const std::string chosen = ::ChooseFile(request, &filter);
    // An empty name means that nothing was chosen, so the present picture stays and the animal is
    // not marked as changed.
    if (chosen.empty())
        return;
    if (filter > 0)
        platform::Profile::WriteInt("Settings", "DescLastFilterIndex", filter);
    m_pictureFile = chosen;
    SetModified();
    ShowPicture(true);
}

void CAnimalDetailsDescPage::OnNone() {
    m_pictureFile.clear();
    SetModified();
    ShowPicture(true);
}

// Writes a small page to a temporary file and has the browser load it. Without force, the page is
// kept while the animal stays the same; a new picture or scaling for that animal therefore has to
// force it.
void CAnimalDetailsDescPage::ShowPicture(bool force) {
    // There is no browser until the page is first shown, though Load may already ask for a
    // picture.
    if (m_initialising || !m_browser)
        return;
    const bool hasPicture = !m_pictureFile.empty();
    m_none->setEnabled(hasPicture);
    m_scaling->setEnabled(hasPicture);
    const int animal = Record().animalID;
    if (!force && animal == m_pageAnimal && m_pageFile.IsValid())
        return;
    // The old file goes before the new one is made, so this page keeps no more than one, and a
    // failure below does not leave the last animal's file in use.
    m_pageFile.Remove();
    m_pageFile = {};
    m_pageAnimal = animal;
    char prefix[32];
    // Animal 42 gives Pic000042. Even the longest int fits into the 32 characters.
    std::snprintf(prefix, sizeof prefix, "Pic%06d", animal);
    std::string error;
    platform::TemporaryFile page = platform::TemporaryFile::Create(prefix, "htm", &error);
    if (!page.IsValid()) {
        const std::string path = platform::TemporaryFolder() + "/" + prefix + ".htm";
        ShowMessageText(FormatTranslated("Unable to create temporary HTML file %s: %s", path.c_str(), error.c_str()));
        return;
    }
    m_pageFile = std::move(page);
    std::string html;
    {
        CWaitCursor wait;
        const int scaling = m_scaling->currentIndex() < 0 ? kPictureFitBoth : m_scaling->currentIndex();
        html = PicturePageHtml(m_pictureFile, scaling, hasPicture && QFileInfo::exists(Q(m_pictureFile)));
    }
    QFile file(Q(m_pageFile.Path()));
    // QFile buffers what is written, so a full disk may show only at the flush. All three steps
    // have to succeed before the page is loaded.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(html.data(), static_cast<qint64>(html.size())) != static_cast<qint64>(html.size()) ||
        !file.flush()) {
        ShowMessageText(Translate("Unable to write to temporary file ") + m_pageFile.Path());
        return;
    }
    // Closed before loading, so the browser finds a finished file that nobody else has open.
    file.close();
    m_browser->load(QUrl::fromLocalFile(Q(m_pageFile.Path())));
}

// --- In/Out page ---

CAnimalDetailsInOutPage::CAnimalDetailsInOutPage(CAnimalDetailsView& view)
    : CAnimalDetailsBasePage(110, "In/Out", view) {
    m_entered = DateControl(this, 1035);
    m_left = DateControl(this, 1037);
    // A date decides whether its reason can be given, so each change also sets the states of the
    // controls below it.
    for (CVTDateCtrl* date : {m_entered, m_left})
        connect(date, &CVTDateCtrl::dateChanged, this, [this] {
            SetModified();
            UpdateControlStates();
        });
    auto list = [this](int id) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::number(id));
        connect(c, &QComboBox::activated, this, [this] { SetModified(); });
        return c;
    };
    m_how = list(1036);
    m_why = list(1038);
    m_customer = list(1731);
    m_profile = list(1769);
    m_exitNotes = new QLineEdit(this);
    m_exitNotes->setObjectName("1039");
    SetLimit(m_exitNotes, 50);
    m_previous = new QLineEdit(this);
    m_previous->setObjectName("1200");
    for (QLineEdit* e : {m_exitNotes, m_previous})
        connect(e, &QLineEdit::textEdited, this, [this] { SetModified(); });
    m_previousLabel = new QLabel("Number of Previous Lactations:", this);
    m_previousLabel->setObjectName("1395");
    m_note = new QLabel(this);
    m_note->setObjectName("1524");
    m_note->setWordWrap(true);
    ExcludeFromTranslation(1524);
    auto reasons = [this](int id) {
        auto* b = new QPushButton("...", this);
        b->setObjectName(QString::number(id));
        ExcludeFromTranslation(id);
        // The button decides the category: 1350 edits entrance reasons, category 0, and 1351 exit
        // reasons, category 1. FillReasonLists divides the codes in the same way.
        const int category = id == 1350 ? 0 : 1;
        connect(b, &QPushButton::clicked, this, [this, category] {
            CReasonCodeDlg dialog(m_view.GetHerd(), category, this);
            dialog.m_strTitle = Translate(category == 0 ? "Entrance Reasons" : "Exit Reasons");
            // The dialog may have added, renamed or removed reasons, so both lists are read again.
            if (dialog.exec() == QDialog::Accepted)
                FillReasonLists();
        });
        return b;
    };
    auto* entered = new QGroupBox("Date Entered Herd", this);
    auto* enteredForm = new QFormLayout(entered);
    enteredForm->addRow(m_entered);
    auto* how = new QHBoxLayout;
    how->addWidget(m_how, 1);
    how->addWidget(reasons(1350));
    enteredForm->addRow(new QLabel("How?", this), how);
    auto* left = new QGroupBox("Date Left Herd", this);
    auto* leftForm = new QFormLayout(left);
    leftForm->addRow(m_left);
    auto* why = new QHBoxLayout;
    why->addWidget(m_why, 1);
    why->addWidget(reasons(1351));
    leftForm->addRow(new QLabel("Why?", this), why);
    leftForm->addRow(new QLabel("Notes:", this), m_exitNotes);
    auto* growers = new QGroupBox("Heifer Growers Only", this);
    auto* growersForm = new QFormLayout(growers);
    growersForm->addRow(new QLabel("Customer:", this), m_customer);
    growersForm->addRow(new QLabel("Billing Profile:", this), m_profile);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entered);
    layout->addWidget(left);
    auto* previous = new QHBoxLayout;
    previous->addWidget(m_previousLabel);
    previous->addWidget(m_previous);
    layout->addLayout(previous);
    layout->addWidget(m_note);
    layout->addWidget(growers);
    layout->addStretch();

    // The customer and profile lists are filled here once, while the reason lists can be filled
    // again later.
    CVantoraDoc* herd = view.GetHerd();
    if (herd) {
        FillOwnerLists(m_customer, m_profile, *herd);
    } else {
        m_customer->addItem(Q(Translate("(none)")), -1);
        m_profile->addItem(Q(Translate("(none)")), -1);
    }
    if (herd) {
        // Species 1 reads calvings and any other kiddings. The word is translated by itself and
        // then put into the translated sentence.
        m_note->setText(
            Q(FormatTranslated("Include the number of %s for this animal which are not recorded in "
                               "the herd database.",
                               Translate(herd->GetSpeciesID() == 1 ? "calvings" : "kiddings").c_str())));
    }
    FillReasonLists();
}

// Fills both lists from one query and then selects the codes chosen before. A code that has been
// removed leaves its box blank. Without a database both lists stay empty.
void CAnimalDetailsInOutPage::FillReasonLists() {
    const int how = m_how->currentIndex() < 0 ? -1 : m_how->currentData().toInt();
    const int why = m_why->currentIndex() < 0 ? -1 : m_why->currentData().toInt();
    m_how->clear();
    m_why->clear();
    CVantoraDoc* herd = m_view.GetHerd();
    if (!herd || !herd->GetDatabase())
        return;
    try {
        CCodeRS rs(herd->GetDatabase());
        // Reserved codes are not offered to the user.
        rs.m_strFilter = "Name <> " + QuoteForSQL("(reserved)");
        rs.m_strSort = "Name";
        // Category 0 goes to the entrance list, any other to the exit list; the sorting by name
        // holds within each.
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
            (rs.m_CategoryID == 0 ? m_how : m_why)->addItem(Q(rs.m_Name), rs.m_CodeID);
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get reason list.", e);
    }
    m_how->setCurrentIndex(m_how->findData(how));
    m_why->setCurrentIndex(m_why->findData(why));
}

// Keeps reasons in step with their dates: without a date the reason is cleared and cannot be
// chosen, with one it returns to the reason in the record. If that reason is not in the list, the
// selection stays as it is.
void CAnimalDetailsInOutPage::UpdateControlStates() {
    const bool entered = m_entered->GetDate().IsValid();
    m_how->setEnabled(entered);
    if (!entered)
        m_how->setCurrentIndex(-1);
    else if (int at = m_how->findData(Record().howAcquired); at >= 0)
        m_how->setCurrentIndex(at);
    const bool left = m_left->GetDate().IsValid();
    m_why->setEnabled(left);
    m_exitNotes->setEnabled(left);
    if (!left)
        m_why->setCurrentIndex(-1);
    else if (int at = m_why->findData(Record().exitReason); at >= 0)
        m_why->setCurrentIndex(at);
    CVantoraDoc* herd = m_view.GetHerd();
    CAnimal* animal = herd ? herd->GetObjectList().FindByID<CAnimal>(Record().animalID) : nullptr;
    const bool male =
        animal && animal->GetPropertyValue("Gender", platform::DateTime::Today()) == Translate("M");
    // A male has no lactations. The 0 also lets the page pass the check in Save, as the user
    // cannot type in the disabled box; setText does not mark the animal as changed.
    if (male)
        m_previous->setText("0");
    for (QWidget* w : {static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_previousLabel),
                       static_cast<QWidget*>(m_note)})
        w->setEnabled(!male);
}

void CAnimalDetailsInOutPage::Load() {
    const AnimalDetailsRecord& r = Record();
    m_entered->SetDate(r.dateAcquired);
    m_left->SetDate(r.exitDate);
    ShowLimited(m_exitNotes, r.exitNotes);
    m_previous->setText(QString::number(r.previousLactations));
    // An ID that is not in the list shows the first entry and not a blank box.
    m_customer->setCurrentIndex(std::max(0, m_customer->findData(r.customerID)));
    m_profile->setCurrentIndex(std::max(0, m_profile->findData(r.billingProfileID)));
    // UpdateControlStates leaves the selection alone when the record's reason is not listed.
    // Setting it here blanks the box in that case, so the previous animal's reason does not stay.
    m_how->setCurrentIndex(m_how->findData(r.howAcquired));
    m_why->setCurrentIndex(m_why->findData(r.exitReason));
    UpdateControlStates();
}

bool CAnimalDetailsInOutPage::Save() {
    const std::optional<int> previous = TypedInt(m_previous);
    // Text that is no whole number is refused here, because Read would pass over it and keep the
    // old number without a word.
    if (!previous) {
        TranslatedMessageBox("Enter an integer.");
        m_previous->setFocus();
        return false;
    }
    // Both ends are allowed, so 0 and 25 pass while 26 is refused.
    if (*previous < 0 || *previous > 25) {
        // The numbers are put in after translation, so a translated sentence may place them where
        // its grammar wants them.
        QString text = Q(Translate("Enter an integer between %1 and %2."));
        ShowMessageText(S(text.replace("%1", "0").replace("%2", "25")));
        m_previous->setFocus();
        return false;
    }
    Read(Record());
    return true;
}

void CAnimalDetailsInOutPage::Read(AnimalDetailsRecord& r) const {
    // A number that cannot be read leaves the record's value standing, which matters when this
    // runs without the checks of Save, as for the baseline.
    if (const std::optional<int> previous = TypedInt(m_previous))
        r.previousLactations = *previous;
    r.dateAcquired = m_entered->GetDate();
    r.exitDate = m_left->GetDate();
    r.howAcquired = m_how->currentIndex() < 0 ? -1 : m_how->currentData().toInt();
    r.exitReason = m_why->currentIndex() < 0 ? -1 : m_why->currentData().toInt();
    r.exitNotes = S(m_exitNotes->text());
    r.customerID = m_customer->currentIndex() < 0 ? -1 : m_customer->currentData().toInt();
    r.billingProfileID = m_profile->currentIndex() < 0 ? -1 : m_profile->currentData().toInt();
}

// --- Printout ---

void CAnimalDetailsView::OnPrint() {
    // The printout is made from the herd's animal and not from the controls, so edits are saved
    // first; a refused save means no printout.
    if (!SaveChanges(true))
        return;
    auto* windows = GetHerdWindows(GetDocument());
    // Missing windows and a missing animal both give null, so the one test below covers them.
    CAnimal* animal =
        windows ? windows->GetHerd().GetObjectList().FindByID<CAnimal>(m_currentAnimal) : nullptr;
    if (!animal) {
        TranslatedMessageBox("Animal not found.");
        return;
    }
    CVTWebPage page;
    if (!page.OpenTemporary("Animal")) {
        ShowMessageText(Translate("Unable to create temporary HTML file ") + platform::TemporaryFolder());
        return;
    }
    const std::string path = page.GetFilePath();
    try {
        for (const char* selector : {"body", "td", "h3"}) {
            page.BeginStyle(selector, true);
            page.AddStyleProperty("font-family", "verdana, arial");
            page.AddStyleProperty("font-size", std::string_view(selector) == "h3" ? "large" : "small");
            page.AddStyleProperty("color", "#000000");
        }
        const platform::DateTime today = platform::DateTime::Today();
        page.BeginDocument(animal->GetPropertyValue("Barn Name", today), 0xFFFFFF, 0x000000);
        page.WriteString(windows->GetHerd().FormatReportHeader(today));
        // Writing can fail in two ways, by this answer or by an exception from the page, and both
        // end in the same message.
        if (!animal->WriteDetailsReport(page)) {
            ShowMessageText(Translate("Cannot write to HTML file ") + path);
            return;
        }
        page.EndDocument();
        // Closed before it is shown, so the window that opens it finds the complete file.
        page.Close();
    } catch (const platform::FileException&) {
        ShowMessageText(Translate("Cannot write to HTML file ") + path);
        return;
    }
    // The file itself is handed over, because the local page object ends with this function while
    // the window goes on showing it.
    windows->ShowPage(page.TakeTemporaryFile());
}
