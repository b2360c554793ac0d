/*
 * Turns the service's results, backup names and sizes into the texts the windows show, and builds
 * the frame and final page the wizards share. The final page works in two steps: SetResult stores
 * the outcome while an earlier page is still active, and initializePage moves it into the widgets
 * when the wizard gets there. The widgets are looked up by their numeric object names, so a name
 * given in a constructor must match the one used in findChild. Transfers run on the user-interface
 * thread, so PumpMessages keeps the window alive while EnableMoves blocks the buttons that would
 * move on.
 */
#include "backup/ui/BackupUi.h"

#include "backup/TWSBackup.h"
#include "database/Messages.h"
#include "platform/core/Profile.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/ProgramServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

QString Tr(const char* text) {
    return QString::fromStdString(Translate(text));
}

std::string GetBackupServiceURL() {
    return platform::Profile::GetString("Backup", "KeplorURL", kDefaultBackupServiceURL);
}

std::string BackupSizeText(int64_t bytes) {
    // Adding 500 rounds to the nearest thousand bytes: 1499 gives 1KB, 1500 gives 2KB, and a size
    // below 500 shows as 0KB.
    return std::to_string((bytes + 500) / 1000) + "KB";
}

std::string BackupDisplayName(const std::string& name) {
    // Both separators count, since the path comes from the computer that made the backup.
    // "C:\Herds\North.hbkx" is cut after the last backslash and before the last dot, giving
    // "North"; without a separator or dot nothing is cut there.
    const size_t cut = name.find_last_of("\\/");
    std::string shown = cut == std::string::npos ? name : name.substr(cut + 1);
    const size_t dot = shown.rfind('.');
    return dot == std::string::npos ? shown : shown.substr(0, dot);
}

std::string ServiceErrorText(int result, const std::string& account, const CTWSBackup& client,
                             std::initializer_list<int> named) {
    const std::string error = client.GetErrorText();
    // The caller's list decides before the switch does: with {1, 5} as named codes, code 10 gets
    // the general text although it has a case below.
    if (std::find(named.begin(), named.end(), result) == named.end())
        return FormatTranslated("Unknown error code (%d) from server: %s", result, error.c_str());
    switch (result) {
    case 1:
        return FormatTranslated("The user name '%s' was not found.", account.c_str());
    case 5:
        return Translate("Your maximum storage space has been exceeded. Delete some backups and try again.");
    case 6:
        return FormatTranslated("There was a communication error while contacting Keplor: %s", error.c_str());
    case 9:
        return Translate(
            "Vantora cannot write to the file.  Make sure the folder exists and that any existing file "
            "is not read-only.");
    case 10:
        return FormatTranslated("There was an error on the server: %s", error.c_str());
    case 11:
        return Translate("The security key that you provided was incorrect.");
    case 12:
        return FormatTranslated("The data received from the server contained errors: %s", error.c_str());
    // Reached by a code the caller names but that has no text here, such as 7.
    default:
        return FormatTranslated("Unknown error code (%d) from server: %s", result, error.c_str());
    }
}

void SetUpBackupColumns(QTreeWidget* list) {
    list->setColumnCount(4);
    // The order of these labels fixes the column numbers that FillBackupRows writes to.
    list->setHeaderLabels({Tr("Name"), Tr("Date/Time"), Tr("Orig Size"), Tr("Comp Size")});
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
}

void FillBackupRows(QTreeWidget* list, const CTWSBackup& client) {
    list->clear();
    const QLocale locale;
    for (size_t i = 0; i < client.GetBackupCount(); ++i) {
        const CTWSBackup::CBackupInfo& info = client.GetBackup(i);
        auto* row = new QTreeWidgetItem(list);
        row->setText(0, QString::fromStdString(BackupDisplayName(info.m_strName)));
        row->setText(1, locale.toString(info.m_dtBackup.ToQDateTime(), QLocale::ShortFormat));
        row->setText(2, QString::fromStdString(BackupSizeText(info.m_lOriginalSize)));
        row->setText(3, QString::fromStdString(BackupSizeText(info.m_lCompressedSize)));
        // The row keeps an index and not the entry itself, so it is valid only until the client's
        // list is cleared or loaded again; the rows must then be filled anew.
        row->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    }
    // Done after the rows are in, because the widths are taken from their contents.
    for (int c = 0; c < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
}

std::string HerdFolder() {
    // The running program's folder wins; without program services, or with an empty folder there,
    // the stored setting is used and then the current directory.
    if (IProgramServices* program = GetProgramServices(); program && !program->GetHerdFolder().empty())
        return program->GetHerdFolder();
    return platform::Profile::GetString("Settings", "Default Herd Folder", QDir::currentPath().toStdString());
}

QProgressBar* AddStatusAndProgress(QWidget* page, QBoxLayout* layout, QLabel*& status) {
    // The page owns both widgets. The label goes back through the reference and the bar as the
    // return value, so the caller can update them during the transfer.
    status = new QLabel(page);
    status->setObjectName("1564");
    auto* progress = new QProgressBar(page);
    progress->setObjectName("1280");
    progress->setRange(0, 100);
    progress->setValue(0);
    layout->addWidget(status);
    layout->addWidget(progress);
    return progress;
}

void SetMainStatusText(const std::string& text) {
    if (IProgramServices* program = GetProgramServices())
        program->ShowStatusText(text);
}

void PumpMessages() {
    // Handles waiting events for at most 50 ms, then lets the transfer go on. Clicks are delivered
    // from inside the running call, so a button that could start a second operation must be
    // disabled beforehand.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

CBackupWizardBase::CBackupWizardBase(const char* caption, const char* helpTopic, QWidget* parent)
    : QWizard(parent) {
    setWindowTitle(Tr(caption));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage, true);
    setOption(QWizard::NoCancelButtonOnLastPage, true);
    setOption(QWizard::HaveHelpButton, true);
    auto* help = new CHelpButton(this);
    help->setObjectName("HelpButton");
    help->SetHelpTopic(helpTopic);
    // The wizard takes ownership of the button and shows it in the HelpButton place of the layout
    // below.
    setButton(QWizard::HelpButton, help);
    setButtonLayout({QWizard::HelpButton, QWizard::Stretch, QWizard::BackButton, QWizard::NextButton,
                     QWizard::FinishButton, QWizard::CancelButton});
}

void CBackupWizardBase::ShowCloseOnly() {
    // Finish is the button that remains, under a new label, so "Close" ends the wizard as accepted
    // and not as cancelled.
    setButtonText(QWizard::FinishButton, Tr("Close"));
    setButtonLayout({QWizard::Stretch, QWizard::FinishButton});
}

void CBackupWizardBase::EnableMoves(bool enable) {
    // Cancel is not in this list, which leaves the user a way to stop the transfer.
    for (auto which : {QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton})
        button(which)->setEnabled(enable);
}

CBackupWizardPage::CBackupWizardPage(const char* caption, const char* objectName, QWidget* parent)
    : QWizardPage(parent) {
    setObjectName(objectName);
    setTitle(Tr(caption));
}

CBackupResultPage::CBackupResultPage(const char* caption, const char* objectName, bool withKey)
    : CBackupWizardPage(caption, objectName), m_withKey(withKey) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setObjectName("1941");
    auto* text = new QLabel(this);
    text->setObjectName("1283");
    text->setWordWrap(true);
    // Paths and server messages are shown literally; automatic detection could take characters
    // such as "<" for markup.
    text->setTextFormat(Qt::PlainText);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    layout->addLayout(top);
    if (withKey) {
        auto* caption2 = new QLabel(Tr("Your security key for this backup is:"), this);
        caption2->setObjectName("2088");
        auto* key = new QLabel(this);
        key->setObjectName("1954");
        key->setTextFormat(Qt::PlainText);
        key->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont large = key->font();
        large.setPointSizeF(large.pointSizeF() * 2);
        key->setFont(large);
        layout->addWidget(caption2);
        layout->addWidget(key);
    }
    layout->addStretch();
}

void CBackupResultPage::SetResult(bool success, const std::string& text, const std::string& key) {
    // Only stores the values. The call must come before the wizard enters this page, as
    // initializePage reads them then.
    m_success = success;
    m_text = text;
    m_key = key;
}

void CBackupResultPage::initializePage() {
    findChild<QLabel*>("1283")->setText(QString::fromStdString(m_text));
    const QIcon icon =
        style()->standardIcon(m_success ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical);
    findChild<QLabel*>("1941")->setPixmap(icon.pixmap(32, 32));
    // The two key labels exist only when the page was built with a key, so looking them up without
    // this test would give null pointers.
    if (m_withKey) {
        findChild<QLabel*>("2088")->setVisible(!m_key.empty());
        // "Done!" in place of a key only after a backup that was made.
        findChild<QLabel*>("1954")->setText(!m_key.empty() ? QString::fromStdString(m_key)
                                            : m_success    ? Tr("Done!")
                                                           : QString());
    }
    // From here on there is no Back or Cancel: the operation is over and cannot be repeated from
    // this page.
    if (auto* frame = qobject_cast<CBackupWizardBase*>(wizard()))
        frame->ShowCloseOnly();
}
