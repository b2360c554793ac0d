/*
 * Shows a small dialog first, then runs the version check from the event loop and puts the answer
 * in the message area. The button has two roles: it closes the dialog, or opens the download page
 * before closing once the check has set m_bNewerVersion. OnInitDialog sets the texts and queues
 * OnCheckVersion, and OnOK later acts on the flag that the check left behind.
 */
#include "online/ui/CheckForUpdatesDlg.h"

#include "database/Messages.h"
#include "online/UpdateCheck.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

CCheckForUpdatesDlg::CCheckForUpdatesDlg(QWidget* parent) : CBaseDialog(328, parent) {
    setWindowTitle("Update Vantora");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setObjectName("276");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
    m_message = new QLabel(this);
    m_message->setObjectName("1283");
    m_message->setWordWrap(true);
    m_message->setMinimumSize(360, 90);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(m_message, 1);
    layout->addLayout(row);
    m_button = new QPushButton("Close", this);
    m_button->setObjectName("1");
    m_button->setDefault(true);
    m_button->setMinimumWidth(200);
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    connect(m_button, &QPushButton::clicked, this, &CCheckForUpdatesDlg::OnOK);
    // The message area's texts change with the check: it keeps out of the translation pass.
    ExcludeFromTranslation(1283);
    // The button's caption is also set in code, already translated, as Close or Download Now.
    ExcludeFromTranslation(1);
    // This default reports Qt's own result; SetBrowserOpener can put another opener in its place.
    m_openBrowser = [](const std::string& address) {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
    };
}

bool CCheckForUpdatesDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_button->setText(QString::fromStdString(Translate("Close")));
    m_message->setText(QString::fromStdString(Translate("Checking for a newer version of Vantora...")));
    // The check runs once the dialog is on the screen.
    QMetaObject::invokeMethod(this, &CCheckForUpdatesDlg::OnCheckVersion, Qt::QueuedConnection);
    return true;
}

void CCheckForUpdatesDlg::OnCheckVersion() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The button stays disabled until the result is stored, because OnOK decides by
    // m_bNewerVersion what a click does.
    m_button->setEnabled(false);
    const CUpdateCheckResult result =
        CheckForNewerVersion(GetMakerSiteAddress("/VT/VTVersion.txt"), GetVTVersion());
    m_bNewerVersion = result.newer;
    if (result.newer)
        m_button->setText(QString::fromStdString(Translate("Download Now")));
    m_message->setText(QString::fromStdString(result.message));
    m_button->setEnabled(true);
    m_button->show();
    QApplication::restoreOverrideCursor();
}

void CCheckForUpdatesDlg::OnOK() {
    if (m_bNewerVersion) {
        // When no browser opens, the dialog stays up with the failure as its message,
        // m_bDownloadStarted stays false and the user can click again.
        if (!m_openBrowser(GetMakerSiteAddress("/VT/LatestVersion.asp"))) {
            m_message->setText(
                QString::fromStdString(Translate("Vantora is unable to open a browser window.")));
            return;
        }
        m_bDownloadStarted = true;
    }
    accept();
}
