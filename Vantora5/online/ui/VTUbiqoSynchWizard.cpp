/*
 * Runs the synchronization of the open herd with the on-line service as a wizard whose pages share
 * one client object and one document. Leaving the login page logs in and fills the account page.
 * From there Next goes straight to the progress page, while a button leads through the options and
 * the check lists. The options page edits the client's settings, the check lists page marks lists
 * in the document, and the progress page runs the transfer with both. During the run, closing the
 * wizard only raises the progress page's cancel flag.
 */
#include "online/ui/VTUbiqoSynchWizard.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/QueryRS.h"
#include "database/VTDBException.h"
#include "document/VantoraDoc.h"
#include "platform/core/Profile.h"
#include "platform/core/Protect.h"
#include "platform/core/Text.h"
#include "reports/Query.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kCaption = "Synchronize with Vantora Ubiqo";
// The client reads its own options from the same profile section, so the login values kept here
// must not reuse the name of one of its options.
constexpr const char* kSection = "VTUbiqo";
// The setup dialog's explanation spells this limit out as "five columns", so a change here needs a
// change of that text too.
constexpr int kMaxColumns = 5;
constexpr int kAbbreviatedLength = 24;

// The conversion takes the std::string as UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Gives the widget its numeric ID as object name, in decimal. The pages find widgets again by that
// text, as in findChild("1999"), and ExcludeFromTranslation is given the same number. Returning
// the widget with its own type lets a constructor create, name and store it in one expression.
template <class W> W* Named(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// A null or invalid date gives an empty text, so the account page shows a blank where the
// service's reply left a date out.
QString FormatDate(const platform::DateTime& date, bool withTime) {
    if (!date.IsValid() || date.IsNull())
        return {};
    const QDate day(date.GetYear(), date.GetMonth(), date.GetDay());
    if (!withTime)
        return QLocale().toString(day, QLocale::ShortFormat);
    return QLocale().toString(QDateTime(day, QTime(date.GetHour(), date.GetMinute(), date.GetSecond())),
                              QLocale::ShortFormat);
}

// A list's item carries the address of its CQuery as an integer in the user role. A group's item
// has no such value, which reads as 0 and so gives null; a null item gives null as well. The tree
// does not own the lists, so the address is good only while the document keeps the list.
CQuery* ListOf(QTreeWidgetItem* item) {
    return item ? reinterpret_cast<CQuery*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// A group of lists: bold, without a check box.
QTreeWidgetItem* GroupItem(QTreeWidgetItem* parent, const std::string& name) {
    // Tree items are user-checkable by default, hence the flag is taken away here.
    auto* item = new QTreeWidgetItem(parent, {Q(name)});
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    return item;
}

} // namespace

// --- Base page ------------------------------------------------------------------------------------

CVTUbiqoSynchBasePropertyPage::CVTUbiqoSynchBasePropertyPage(int templateId, CVTUbiqoSynchWizard* wizard,
                                                             const char* heading)
    : CBasePropertyPage(templateId, kCaption), m_pWizard(wizard) {
    // The heading is created without a layout: each derived page puts it at the top of its own,
    // and the progress page later changes its text to tell how the run ended.
    m_heading = Named(new QLabel(heading, this), 1994);
    m_heading->setAlignment(Qt::AlignCenter);
    QFont font("Arial");
    // The size follows the label's standard font, so a 10 point font gives a 16 point heading.
    font.setPointSizeF(m_heading->font().pointSizeF() * 1.6);
    m_heading->setFont(font);
}

// --- Login ------------------------------------------------------------------------------------------

CVTUbiqoSynchWelcomePage::CVTUbiqoSynchWelcomePage(CVTUbiqoSynchWizard* wizard)
    : CVTUbiqoSynchBasePropertyPage(332, wizard, "Login to Vantora Ubiqo") {
    m_userName = Named(new QLineEdit(this), 1032);
    m_password = Named(new QLineEdit(this), 1939);
    m_password->setEchoMode(QLineEdit::Password);
    m_remember = Named(new QCheckBox("Remember login information", this), 2056);
    m_reveal = Named(new QCheckBox("Reveal password", this), 2002);
    m_secure = Named(new QCheckBox("Use secure connection", this), 1134);
    // The text is translated before the markup goes around it, and escaped so that a translation
    // holding & or < is still shown as text. The finished label is kept out of the translation
    // pass because its text now includes the anchor. The "#" target merely makes the text a link;
    // the linkActivated handlers below choose the page to open.
    auto link = [this](const char* text, int id) {
        ExcludeFromTranslation(id);
        return Named(new QLabel("<a href=\"#\">" + Q(Translate(text)).toHtmlEscaped() + "</a>", this), id);
    };
    QLabel* help = link("Password help", 2010);
    QLabel* registerLink = link("Register", 1363);

    auto* box = new QGroupBox("Login Information", this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel("User Name:", box), 0, 0);
    grid->addWidget(m_userName, 0, 1);
    grid->addWidget(new QLabel("Password:", box), 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(m_remember, 2, 1);
    grid->addWidget(m_reveal, 3, 1);
    grid->addWidget(m_secure, 4, 1);
    auto* links = new QHBoxLayout;
    links->addWidget(help);
    links->addStretch();
    links->addWidget(registerLink);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(box);
    layout->addLayout(links);
    layout->addStretch();

    connect(m_reveal, &QCheckBox::clicked, this, [this] { OnRevealPassword(); });
    connect(help, &QLabel::linkActivated, this, [] { OpenServicePage("/Ubiqo/PasswordRecovery.aspx"); });
    connect(registerLink, &QLabel::linkActivated, this,
            [] { OpenServicePage("/Ubiqo/RequestAccount.aspx"); });
}

bool CVTUbiqoSynchWelcomePage::OnInitDialog() {
    CVTUbiqoSynchBasePropertyPage::OnInitDialog();
    // The two links are the only labels that are not plain text.
    for (const char* id : {"2010", "1363"}) {
        // The labels are found by the IDs given in the constructor and used without a check, so
        // those numbers and this list must change together.
        auto* link = findChild<QLabel*>(id);
        link->setTextFormat(Qt::RichText);
        link->setCursor(Qt::PointingHandCursor);
    }
    return true;
}

void CVTUbiqoSynchWelcomePage::OpenServicePage(const char* path) {
    if (!QDesktopServices::openUrl(QUrl(Q(CompanionServicePage(path)))))
        TranslatedMessageBox("Vantora is unable to open a browser window.");
}

// Fills the page from the profile. Without a remembered login the two text fields are left as they
// are.
bool CVTUbiqoSynchWelcomePage::OnSetActive() {
    if (CWizardSheet* sheet = CWizardSheet::Of(this))
        sheet->SetWizardButtons(PSWIZB_NEXT);
    const bool reveal = platform::Profile::GetInt(kSection, "RevealPassword", 0) != 0;
    m_reveal->setChecked(reveal);
    m_password->setEchoMode(reveal ? QLineEdit::Normal : QLineEdit::Password);
    const bool remember = platform::Profile::GetInt(kSection, "RememberLogin", 0) != 0;
    m_remember->setChecked(remember);
    if (remember) {
        m_userName->setText(Q(platform::Profile::GetString(kSection, "UserName", "")));
        // A password protected by another user or on another computer cannot be read here.
        const auto password =
            platform::UnprotectForUser(platform::Profile::GetString(kSection, "Password", ""));
        m_password->setText(Q(password.value_or(std::string())));
    }
    // With no stored value this box starts ticked, unlike the two above, which start clear.
    m_secure->setChecked(platform::Profile::GetInt(kSection, "UseSecureConnection", 1) != 0);
    return true;
}

// The choice is stored at the click, whereas the other boxes of the page are stored when the page
// is left.
void CVTUbiqoSynchWelcomePage::OnRevealPassword() {
    const bool reveal = m_reveal->isChecked();
    platform::Profile::WriteInt(kSection, "RevealPassword", reveal ? 1 : 0);
    m_password->setEchoMode(reveal ? QLineEdit::Normal : QLineEdit::Password);
}

// Checks the entries, stores them as the user chose, then logs in. Returning false keeps the
// wizard on this page, so the pages behind it are reached only after a successful login.
bool CVTUbiqoSynchWelcomePage::OnKillActive() {
    const std::string userName = m_userName->text().toStdString();
    if (userName.empty()) {
        TranslatedMessageBox("Enter a user name");
        m_userName->setFocus();
        return false;
    }
    const std::string password = m_password->text().toStdString();
    if (m_remember->isChecked()) {
        platform::Profile::WriteInt(kSection, "RememberLogin", 1);
        platform::Profile::WriteString(kSection, "UserName", userName);
        // A password that cannot be protected is not remembered.
        platform::Profile::WriteString(kSection, "Password", platform::ProtectForUser(password).value_or(""));
    } else {
        // Both values are removed, so that a login remembered earlier does not stay in the profile
        // once the box is cleared.
        platform::Profile::WriteInt(kSection, "RememberLogin", 0);
        platform::Profile::Remove(kSection, "UserName");
        platform::Profile::Remove(kSection, "Password");
    }
    platform::Profile::WriteInt(kSection, "UseSecureConnection", m_secure->isChecked() ? 1 : 0);

    // The login goes to the client for the call below and to the wizard as well, because
    // OnRunSynch sets the client up again from the wizard's copy before the run.
    CVTUbiqoSynch& client = m_pWizard->GetClient();
    client.UserName = userName;
    client.Password = password;
    m_pWizard->m_strUserName = userName;
    m_pWizard->m_strPassword = password;
    client.URL = CompanionServiceURL();

    // Login writes the dates and the herd name straight into the account page's members, which
    // that page shows when it becomes active.
    CVTUbiqoSynchAcctInfoPage* account = m_pWizard->m_accountPage;
    int result;
    {
        // The inner scope ends the wait cursor before a message box can appear below.
        CWaitCursor wait;
        result = client.Login(account->ExpirationDate, account->LastSynchDateTime, account->HerdName);
    }
    account->m_nResult = result;
    if (result == 0)
        return true;
    // Code 3 is not one of the client's own results, so it comes from the service; it gets a text
    // of its own here, and every other failure shows the client's error text.
    if (result == 3)
        TranslatedMessageBox("Invalid login.  Carefully check the user name and password.");
    else
        ShowMessageText(client.GetErrorText());
    return false;
}

// --- Account information ------------------------------------------------------------------------------

CVTUbiqoSynchAcctInfoPage::CVTUbiqoSynchAcctInfoPage(CVTUbiqoSynchWizard* wizard)
    : CVTUbiqoSynchBasePropertyPage(333, wizard, "Vantora Ubiqo Account Information") {
    m_herdName = Named(new QLabel(this), 1620);
    m_lastSynch = Named(new QLabel(this), 1997);
    m_validThrough = Named(new QLabel(this), 1998);
    // The text is set in OnSetActive, which finds this label again by its ID.
    auto* instruction = Named(new QLabel(this), 1999);
    instruction->setAlignment(Qt::AlignCenter);
    QFont bold = instruction->font();
    bold.setBold(true);
    instruction->setFont(bold);
    auto* options = Named(new QPushButton("Options and Check Lists...", this), 1985);
    // The herd name comes from the service, so plain text shows any markup in it as characters
    // instead of formatting it.
    for (QLabel* label : {m_herdName, m_lastSynch, m_validThrough})
        label->setTextFormat(Qt::PlainText);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Herd Name:", this), 0, 0);
    grid->addWidget(m_herdName, 0, 1);
    grid->addWidget(new QLabel("Last Synchronization Date/Time:", this), 1, 0);
    grid->addWidget(m_lastSynch, 1, 1);
    grid->addWidget(new QLabel("Account Valid Through:", this), 2, 0);
    grid->addWidget(m_validThrough, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addWidget(instruction);
    layout->addWidget(options, 0, Qt::AlignCenter);
    layout->addStretch();
    // This is the way to the options and check lists, since Next passes them by.
    connect(options, &QPushButton::clicked, this,
            [this] { m_pWizard->SetActivePage(CVTUbiqoSynchWizard::pageOptions); });
}

// The values shown were stored by the login page's call to Login, which has succeeded by the time
// this page opens.
bool CVTUbiqoSynchAcctInfoPage::OnSetActive() {
    if (CWizardSheet* sheet = CWizardSheet::Of(this))
        sheet->SetWizardButtons(PSWIZB_NEXT);
    m_herdName->setText(Q(HerdName));
    m_lastSynch->setText(FormatDate(LastSynchDateTime, true));
    m_validThrough->setText(FormatDate(ExpirationDate, false));
    findChild<QLabel*>("1999")->setText(Q(Translate("Click Next to start the synchronization.")));
    return true;
}

bool CVTUbiqoSynchAcctInfoPage::OnKillActive() {
    // Next starts the run with the options as they are stored.
    m_pWizard->SetActivePage(CVTUbiqoSynchWizard::pageProgress);
    // The jump has already been made, so false keeps the sheet from also moving on to the options
    // page, which is next in order.
    return false;
}

// --- Options ------------------------------------------------------------------------------------------

CVTUbiqoSynchOptionsPage::CVTUbiqoSynchOptionsPage(CVTUbiqoSynchWizard* wizard)
    : CVTUbiqoSynchBasePropertyPage(334, wizard, "Vantora Ubiqo Options") {
    m_download = Named(new QCheckBox("Download new events and animals", this), 2057);
    m_abbreviated = Named(new QCheckBox("Use abbreviated names", this), 2061);
    m_events = Named(new QCheckBox("Upload animal events:", this), 2066);
    m_eventsAll = Named(new QRadioButton("All", this), 2004);
    m_eventsRecent = Named(new QRadioButton("Recent", this), 2005);
    m_reminders = Named(new QCheckBox("Upload animal reminders:", this), 2068);
    m_remindersAll = Named(new QRadioButton("All", this), 2006);
    m_remindersNear = Named(new QRadioButton("Near", this), 2007);
    m_culled = Named(new QCheckBox("Upload culled animals", this), 2071);

    auto* download = new QGroupBox("Download options", this);
    (new QVBoxLayout(download))->addWidget(m_download);
    auto* upload = new QGroupBox("Upload options", this);
    auto* grid = new QGridLayout(upload);
    grid->addWidget(m_abbreviated, 0, 0, 1, 3);
    // Each pair of choices is a group of its own.
    auto* events = new QWidget(upload);
    auto* eventsRow = new QHBoxLayout(events);
    eventsRow->setContentsMargins(0, 0, 0, 0);
    // Qt makes radio buttons exclusive among those with the same parent. If all four stayed
    // children of one widget, picking a choice for events would clear the one for reminders.
    m_eventsAll->setParent(events);
    m_eventsRecent->setParent(events);
    eventsRow->addWidget(m_eventsAll);
    eventsRow->addWidget(m_eventsRecent);
    auto* reminders = new QWidget(upload);
    auto* remindersRow = new QHBoxLayout(reminders);
    remindersRow->setContentsMargins(0, 0, 0, 0);
    m_remindersAll->setParent(reminders);
    m_remindersNear->setParent(reminders);
    remindersRow->addWidget(m_remindersAll);
    remindersRow->addWidget(m_remindersNear);
    grid->addWidget(m_events, 1, 0);
    grid->addWidget(events, 1, 1);
    grid->addWidget(m_reminders, 2, 0);
    grid->addWidget(reminders, 2, 1);
    grid->addWidget(m_culled, 3, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(download);
    layout->addWidget(upload);
    layout->addStretch();
    // The clicked signal comes from the user's action and not from setChecked, which is why
    // OnSetActive calls EnableChoices itself after filling the boxes.
    connect(m_events, &QCheckBox::clicked, this, [this] { EnableChoices(); });
    connect(m_reminders, &QCheckBox::clicked, this, [this] { EnableChoices(); });
}

// Clearing a box disables its two choices but leaves their selection, so ticking it again brings
// the earlier choice back.
void CVTUbiqoSynchOptionsPage::EnableChoices() {
    m_eventsAll->setEnabled(m_events->isChecked());
    m_eventsRecent->setEnabled(m_events->isChecked());
    m_remindersAll->setEnabled(m_reminders->isChecked());
    m_remindersNear->setEnabled(m_reminders->isChecked());
}

// Shows the client's current options. Each upload option is one number, split here into a check
// box for whether to upload and a pair of choices for how much.
bool CVTUbiqoSynchOptionsPage::OnSetActive() {
    if (CWizardSheet* sheet = CWizardSheet::Of(this))
        sheet->SetWizardButtons(PSWIZB_NEXT);
    const CVTUbiqoSynch& client = m_pWizard->GetClient();
    m_download->setChecked(client.DownloadNewEventsOption);
    m_abbreviated->setChecked(client.UseAbbreviatedNames);
    // With the stored value 2 the box is clear and Recent is selected beneath it, so ticking the
    // box without touching the choices stores 1 on leaving. For reminders 3 plays the same part
    // and leads to Near.
    m_events->setChecked(client.UploadEventsOption != 2);
    m_reminders->setChecked(client.UploadRemindersOption != 3);
    m_culled->setChecked(client.UploadCulledAnimals);
    (client.UploadEventsOption == 0 ? m_eventsAll : m_eventsRecent)->setChecked(true);
    (client.UploadRemindersOption == 0 ? m_remindersAll : m_remindersNear)->setChecked(true);
    EnableChoices();
    return true;
}

// Puts the boxes back into the client, which the later run uses directly, and saves them to the
// profile for the next time.
bool CVTUbiqoSynchOptionsPage::OnKillActive() {
    CVTUbiqoSynch& client = m_pWizard->GetClient();
    client.DownloadNewEventsOption = m_download->isChecked();
    client.UseAbbreviatedNames = m_abbreviated->isChecked();
    client.UploadCulledAnimals = m_culled->isChecked();
    // A clear box wins over the selected choice: 2 when the box is clear, otherwise 0 for All and
    // 1 for Recent.
    client.UploadEventsOption = !m_events->isChecked() ? 2 : m_eventsAll->isChecked() ? 0 : 1;
    // Any stored value other than 0 and 3 is shown as Near and comes back as 1, so a stored 2
    // turns into 1 when the page is left.
    client.UploadRemindersOption = !m_reminders->isChecked() ? 3 : m_remindersAll->isChecked() ? 0 : 1;
    client.SaveOptions();
    return true;
}

// --- Check lists ------------------------------------------------------------------------------------

CVTUbiqoSynchCheckListsPage::CVTUbiqoSynchCheckListsPage(CVTUbiqoSynchWizard* wizard)
    : CVTUbiqoSynchBasePropertyPage(335, wizard, "Vantora Ubiqo Check Lists") {
    m_tree = Named(new QTreeWidget(this), 1834);
    m_tree->setHeaderHidden(true);
    m_setup = Named(new QPushButton("Setup...", this), 1835);
    m_setup->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_setup, 0, Qt::AlignRight);
    // The current item can be null, for instance when the tree is empty; ListOf turns that and a
    // group into null, which leaves the button disabled.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { m_setup->setEnabled(ListOf(item) != nullptr); });
    // A double click on a group gets here too, and OnSetup ignores it because no list is selected.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { OnSetup(); });
    connect(m_setup, &QPushButton::clicked, this, [this] { OnSetup(); });
}

// Adds the group's subgroups, each filled by recursion, and after them its own lists sorted by
// name.
void CVTUbiqoSynchCheckListsPage::FillGroup(QTreeWidgetItem* item, int groupID, std::set<int>& visited) {
    // One set serves the whole tree, so each group is filled once and a circle of groups ends. If
    // group 5 holds 7 and 7 holds 5, the calls go 5, 7, 5, and the third returns here, leaving
    // that inner item without children.
    if (!visited.insert(groupID).second)
        return;
    CVantoraDoc& document = m_pWizard->GetDocument();
    std::vector<int> children;
    document.GetChildGroupIDs(groupID, children, false);
    for (int child : children) {
        const CGroupInfo* info = document.FindGroupInfo(child);
        // A child ID without group information is passed over, along with whatever lies below it.
        if (!info)
            continue;
        QTreeWidgetItem* childItem = GroupItem(item, info->GroupName);
        FillGroup(childItem, child, visited);
    }
    std::vector<int> members;
    document.GetGroupMembers(groupID, members, false);
    std::vector<CQuery*> lists;
    // A member ID that does not lead to a CQuery gives null and is left out.
    for (int id : members)
        if (auto* list = document.GetObjectList().FindByID<CQuery>(id))
            lists.push_back(list);
    // Case is ignored in the comparison, and the stable sort keeps lists with equal names in the
    // order of the members.
    std::stable_sort(lists.begin(), lists.end(), [](CQuery* a, CQuery* b) {
        return platform::CompareNoCase(a->GetName(), b->GetName()) < 0;
    });
    for (CQuery* list : lists) {
        // The design is loaded before its upload flag is read below. A failure ends the filling of
        // this group, keeps what was already added, and lets the caller go on with the other
        // groups.
        if (!list->Load()) {
            ShowMessageText(
                FormatTranslated("Unable to load the list design for %s", list->GetName().c_str()));
            return;
        }
        auto* listItem = new QTreeWidgetItem(item, {Q(list->GetName())});
        listItem->setFlags(listItem->flags() | Qt::ItemIsUserCheckable);
        listItem->setCheckState(0, list->IncludeInHotSynch ? Qt::Checked : Qt::Unchecked);
        // ListOf reads this address back; the item's text alone would not identify the list.
        listItem->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(list)));
    }
}

void CVTUbiqoSynchCheckListsPage::BuildTree() {
    CWaitCursor wait;
    std::set<int> visited;
    for (const auto& group : m_pWizard->GetDocument().GetGroups()) {
        // Only groups without a parent and of type 2 begin a branch. The groups below them are
        // reached through FillGroup, which does not look at the type.
        if (group->ParentGroupID != -1 || group->GroupTypeID != 2)
            continue;
        QTreeWidgetItem* item = GroupItem(m_tree->invisibleRootItem(), group->GroupName);
        FillGroup(item, group->GroupID, visited);
    }
    m_tree->expandAll();
}

bool CVTUbiqoSynchCheckListsPage::OnSetActive() {
    if (CWizardSheet* sheet = CWizardSheet::Of(this))
        sheet->SetWizardButtons(PSWIZB_NEXT);
    // BuildTree appends to the tree, so running it on every visit would double the branches.
    // Building once also keeps the user's ticks.
    if (!m_built) {
        m_built = true;
        BuildTree();
    }
    return true;
}

CQuery* CVTUbiqoSynchCheckListsPage::SelectedList() const {
    return ListOf(m_tree->currentItem());
}

void CVTUbiqoSynchCheckListsPage::OnSetup() {
    CQuery* list = SelectedList();
    if (!list)
        return;
    // The dialog works on the list object itself, so a short name given there is seen by
    // OnKillActive without refreshing the tree.
    CCompanionListSetupDlg dialog(&m_pWizard->GetDocument(), this);
    dialog.m_pQuery = list;
    dialog.DoModal();
}

// Writes the ticks back to the lists and saves those that changed. The first problem stops the
// pass and keeps the page open; lists saved before it stay saved.
bool CVTUbiqoSynchCheckListsPage::OnKillActive() {
    CWaitCursor wait;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        CQuery* list = ListOf(*it);
        // The iterator also visits the group items, which have no list.
        if (!list)
            continue;
        const bool checked = (*it)->checkState(0) == Qt::Checked;
        // An unchanged list is not saved again, so moving on without touching a tick writes
        // nothing.
        if (checked == list->IncludeInHotSynch)
            continue;
        list->IncludeInHotSynch = checked;
        // Clearing a tick needs no short name; that is asked for only when a list is newly chosen
        // for upload.
        if (checked && list->AbbreviatedQueryName.empty()) {
            // The flag stays set in the list until its setup saves it with a short name.
            ShowMessageText(FormatTranslated(
                "You must assign an abbreviated name to list '%s' if it is to be uploaded to Vantora Ubiqo. "
                "Select this list by clicking on the list name. Then click on Setup.",
                list->GetName().c_str()));
            return false;
        }
        if (!list->Save()) {
            TranslatedMessageBox("Unable to save list setup.");
            return false;
        }
    }
    return true;
}

// --- Progress ---------------------------------------------------------------------------------------

CVTUbiqoSynchProgressPage::CVTUbiqoSynchProgressPage(CVTUbiqoSynchWizard* wizard)
    : CVTUbiqoSynchBasePropertyPage(336, wizard, "Vantora Ubiqo Synchronization in Progress") {
    m_progress = Named(new QProgressBar(this), 1280);
    // The range matches SetProgress, which takes a percentage.
    m_progress->setRange(0, 100);
    m_status = Named(new QLabel(this), 1564);
    m_status->setAlignment(Qt::AlignCenter);
    m_note = Named(new QLabel(this), 1565);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_messages = Named(new QListWidget(this), 1924);
    // These labels show texts handed over by the run, so markup in them is not interpreted.
    for (QLabel* label : {m_status, m_note})
        label->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(m_note);
    layout->addWidget(new QLabel("Message", this));
    layout->addWidget(m_messages, 1);
}

// Takes the wizard buttons away and returns; the zero timer starts OnRunSynch from the event loop,
// after the sheet has finished changing pages.
bool CVTUbiqoSynchProgressPage::OnSetActive() {
    if (CWizardSheet* sheet = CWizardSheet::Of(this))
        sheet->SetWizardButtons(0);
    // The run starts once the page is on the screen.
    QTimer::singleShot(0, this, [this] { OnRunSynch(); });
    return true;
}

void CVTUbiqoSynchProgressPage::AddMessage(int severity, const std::string& text) {
    const QStyle::StandardPixmap icons[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                            QStyle::SP_MessageBoxCritical};
    // Severities 1 and 2 select the warning and the error icon and anything else counts as
    // information. A severity of 3 becomes 0, which keeps the index inside the three icons.
    const int kind = severity == 1 || severity == 2 ? severity : 0;
    auto* item = new QListWidgetItem(style()->standardIcon(icons[kind]), Q(text), m_messages);
    // The severity is kept with the line as a number, since it cannot be read back from the icon.
    item->setData(Qt::UserRole, kind);
    item->setToolTip(Q(text));
    m_messages->scrollToItem(item);
}

void CVTUbiqoSynchProgressPage::SetStatus(const std::string& text) {
    m_status->setText(Q(text));
}

void CVTUbiqoSynchProgressPage::SetProgress(int percent) {
    m_progress->setValue(percent);
}

// Handles waiting events while OnRunSynch is still on the stack. This is how a click on Cancel can
// reach the wizard's reject during the run, and also how the window repaints.
void CVTUbiqoSynchProgressPage::PumpMessages() {
    QCoreApplication::processEvents();
}

// Clears what an earlier run left, gives the client its address and login, and passes this page to
// the run for its messages and progress. The call to Run blocks until the synchronization is
// complete, cancelled or stopped.
void CVTUbiqoSynchProgressPage::OnRunSynch() {
    m_bCancel = false;
    m_note->clear();
    m_messages->clear();
    m_progress->show();
    m_status->show();
    CVTUbiqoSynch& client = m_pWizard->GetClient();
    client.URL = CompanionServiceURL();
    client.UserName = m_pWizard->m_strUserName;
    client.Password = m_pWizard->m_strPassword;
    m_pWizard->SetWizardButtons(0);
    // Set before the run begins, so that reject asks for a cancel from here on instead of closing
    // the wizard under the running code.
    m_bRunning = true;

    CVTUbiqoSynchRun run(m_pWizard->GetDocument(), client, *this);
    switch (run.Run()) {
    case CVTUbiqoSynchRun::Outcome::Complete:
        m_heading->setText(Q(Translate("Synchronization complete!")));
        // The hint is read from the run object, which lives until the end of this method.
        m_status->setText(Q(run.ReviewHint()));
        m_note->setText(
            "Note: Synchronization with Vantora Ubiqo is NOT a substitute for making a backup of your "
            "herd database!");
        EndRun();
        break;
    case CVTUbiqoSynchRun::Outcome::Cancelled:
        m_heading->setText(Q(Translate("Synchronization cancelled")));
        EndRun();
        break;
    case CVTUbiqoSynchRun::Outcome::Stopped:
        // StopSynch calls EndRun itself, so this case does not.
        StopSynch(run.GetStopText());
        break;
    }
}

// Leaves the page with a single way out: the finish button, renamed Close. With m_bRunning
// cleared, reject closes the wizard again.
void CVTUbiqoSynchProgressPage::EndRun() {
    m_progress->hide();
    m_pWizard->SetFinishText(Translate("Close"));
    m_pWizard->ShowCancelButton(false);
    m_pWizard->SetWizardButtons(PSWIZB_FINISH);
    m_bRunning = false;
}

// The flag is cleared before the message box, because the box has an event loop of its own and the
// run is already over by then. The status line is hidden since its last text describes a step that
// did not finish.
void CVTUbiqoSynchProgressPage::StopSynch(const std::string& text) {
    m_bRunning = false;
    ShowMessageText(text, platform::MsgButtons::Ok, platform::MsgIcon::Error);
    m_status->hide();
    m_heading->setText(Q(Translate("Synchronization stopped")));
    EndRun();
}

// --- The wizard -----------------------------------------------------------------------------------------

CVTUbiqoSynchWizard::CVTUbiqoSynchWizard(CVantoraDoc& document, QWidget* parent)
    : CWizardSheet("Vantora Ubiqo Synchronization Wizard", parent), m_document(document),
      m_client(std::make_unique<CVTUbiqoSynch>()) {
    // The login and account pages are kept in members because other code reaches into them: the
    // login page fills the account page, and reject reads the progress page's flags.
    m_loginPage = new CVTUbiqoSynchWelcomePage(this);
    m_accountPage = new CVTUbiqoSynchAcctInfoPage(this);
    m_optionsPage = new CVTUbiqoSynchOptionsPage(this);
    m_checkListsPage = new CVTUbiqoSynchCheckListsPage(this);
    m_progressPage = new CVTUbiqoSynchProgressPage(this);
    // The order of this list is the order of the pages, so the account page comes second and has
    // to jump over the options and check lists to start the run.
    for (CBasePropertyPage* page : std::initializer_list<CBasePropertyPage*>{
             m_loginPage, m_accountPage, m_optionsPage, m_checkListsPage, m_progressPage})
        AddPage(page);
}

// Defined here, where the client's type is complete, as destroying it through its unique_ptr
// requires.
CVTUbiqoSynchWizard::~CVTUbiqoSynchWizard() = default;

// During the run this only records the wish to cancel and the window stays open. OnRunSynch then
// ends the page in the ordinary way when the run returns, and the next call closes the wizard.
void CVTUbiqoSynchWizard::reject() {
    if (m_progressPage->m_bRunning) {
        m_progressPage->m_bCancel = true;
        return;
    }
    CWizardSheet::reject();
}

// --- List setup ---------------------------------------------------------------------------------------

CCompanionListSetupDlg::CCompanionListSetupDlg(CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(288, parent), m_document(document) {
    setWindowTitle("Vantora Synchronization List Setup");
    m_listName = Named(new QLabel(this), 1391);
    m_listName->setAlignment(Qt::AlignCenter);
    m_listName->setTextFormat(Qt::PlainText);
    m_abbreviated = Named(new QLineEdit(this), 1837);
    // The field itself enforces the length, so accept has no need to check it.
    m_abbreviated->setMaxLength(kAbbreviatedLength);
    auto* limit = Named(new QLabel(this), 1843);
    auto* explanation =
        new QLabel("Check each column that you want to be included in the synchronization. Up to "
                   "five columns may be included.",
                   this);
    explanation->setWordWrap(true);
    m_columns = Named(new QListWidget(this), 1647);
    // MakeButtonRow creates the help button and sets this pointer, so the help topic can be given
    // only after that call.
    CHelpButton* help = nullptr;
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Abbreviated List Name:", this), 0, 0);
    grid->addWidget(m_abbreviated, 0, 1);
    grid->addWidget(limit, 0, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_listName);
    layout->addLayout(grid);
    layout->addWidget(explanation);
    layout->addWidget(m_columns, 1);
    layout->addLayout(MakeButtonRow(help, "3"));
    help->SetHelpTopic("CompanionListSetupDlg");
}

bool CCompanionListSetupDlg::OnInitDialog() {
    // Label 1843 holds a text translated here and 1391 receives the list's name, which is data;
    // both are excluded before the base class starts the dialog.
    findChild<QLabel*>("1843")->setText(Q(FormatTranslated("%d characters max", kAbbreviatedLength)));
    ExcludeFromTranslation(1391);
    ExcludeFromTranslation(1843);
    CBaseDialog::OnInitDialog();
    // The caller sets m_pQuery before DoModal. Without it the dialog shows no columns, and accept
    // returns without doing anything.
    if (!m_pQuery)
        return true;
    m_listName->setText(Q(m_pQuery->GetName()));
    m_abbreviated->setText(Q(m_pQuery->AbbreviatedQueryName));
    for (int i = 0; i < m_pQuery->GetFieldCount(); ++i) {
        const CQueryField* field = m_pQuery->GetField(i);
        if (!field->Show)
            continue;
        auto* item = new QListWidgetItem(
            Q(Translate(field->GetDisplayName()) + " (" + field->GetDefinition()->Abbreviation + ")"),
            m_columns);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(field->IncludeInHotSynch ? Qt::Checked : Qt::Unchecked);
        m_fieldOfLine.push_back(i);
    }
    return true;
}

// Makes every check before it changes the list, so a refused entry leaves the list as it was and
// the dialog open for correction.
void CCompanionListSetupDlg::accept() {
    if (!m_pQuery)
        return;
    const std::string name = m_abbreviated->text().toStdString();
    if (name.empty()) {
        TranslatedMessageBox("Please provide an abbreviated list name.");
        m_abbreviated->setFocus();
        return;
    }
    // Each comparison adds 1 or 0. A count from 1 to 5 passes the two tests below; 0 and 6 are
    // refused.
    int checked = 0;
    for (int i = 0; i < m_columns->count(); ++i)
        checked += m_columns->item(i)->checkState() == Qt::Checked;
    if (checked == 0) {
        TranslatedMessageBox("You must select at least one column to synchronize.");
        return;
    }
    if (checked > kMaxColumns) {
        ShowMessageText(
            FormatTranslated("You can select a maximum of %d columns to synchronize.", kMaxColumns));
        return;
    }
    try {
        // Looks for another list with the same short name. The list's own ID is left out, so
        // keeping its present name is not taken for a duplicate. The name is typed by the user and
        // is therefore quoted for the SQL text, where an apostrophe would otherwise end the
        // string.
        CQueryRS rs(m_document->GetDatabase());
        rs.m_strFilter = "AbbreviatedQueryName = " + QuoteForSQL(name) +
                         FormatText(" AND QueryID <> %d", m_pQuery->GetID());
        rs.Open();
        if (!rs.IsEOF()) {
            TranslatedMessageBox("This abbreviated name is already used by another list.");
            m_abbreviated->setFocus();
            m_abbreviated->selectAll();
            return;
        }
    } catch (CVTDBException& e) {
        // If the database cannot answer, the name counts as unchecked and nothing is stored.
        ReportDBException("Unable to check for duplicate abbreviated name", e);
        return;
    }
    m_pQuery->AbbreviatedQueryName = name;
    // Each line's tick goes to the field that m_fieldOfLine recorded for it; fields the list does
    // not show keep their flag.
    for (int i = 0; i < m_columns->count(); ++i)
        m_pQuery->GetField(m_fieldOfLine[static_cast<size_t>(i)])->IncludeInHotSynch =
            m_columns->item(i)->checkState() == Qt::Checked;
    if (!m_pQuery->Save()) {
        TranslatedMessageBox("Unable to save Vantora Companion list setup.");
        return;
    }
    // The base class closes the dialog, and this is reached only after the list has been saved.
    CBaseDialog::accept();
}
