#pragma once
// What the backup and restore windows share: the service's address and account, the texts of a
// backup in the lists, the folder picker, the wizard frame with its final "Close" page, and the
// message pumping of a running transfer.
#include <QString>
#include <QWizard>
#include <QWizardPage>
#include <cstdint>
#include <initializer_list>
#include <string>

class QBoxLayout;
class QLabel;
class QProgressBar;
class QTreeWidget;
class CTWSBackup;

// The address of the backup service (Backup KeplorURL).
std::string GetBackupServiceURL();
inline constexpr const char* kDefaultBackupServiceURL =
    "https://backup.tarnwellsoftware.com/util/DoBackup.aspx";
inline constexpr const char* kBackupProduct = "Vantora";

// A size in bytes as the lists show it: "%dKB" of (size + 500) / 1000.
std::string BackupSizeText(int64_t bytes);
// A backup's name as the lists show it: without folder and extension.
std::string BackupDisplayName(const std::string& name);
// What the user is told of a result code of the backup service: the account's name, the client's
// error text or the code where the text takes them. A code outside `named` (the codes the request
// has texts of its own for) is told as an unknown code with the client's error text.
std::string ServiceErrorText(int result, const std::string& account, const CTWSBackup& client,
                             std::initializer_list<int> named = {1, 5, 6, 9, 10, 11, 12});

// Sets up the four columns and fills the list with the client's backups, each row's data the
// backup's index in the client's list.
void SetUpBackupColumns(QTreeWidget* list);
void FillBackupRows(QTreeWidget* list, const CTWSBackup& client);

// The default herd folder of the program.
std::string HerdFolder();

// The status line (1564) and the progress bar (1280, 0 to 100) of a page that runs a transfer,
// added to its layout.
QProgressBar* AddStatusAndProgress(QWidget* page, QBoxLayout* layout, QLabel*& status);

// The main window's status line.
void SetMainStatusText(const std::string& text);

// Lets waiting window events run while a transfer works on the user-interface thread.
void PumpMessages();

QString Tr(const char* text);

// The frame of the backup and restore wizards: each page's caption, and the final page that offers
// only "Close".
class CBackupWizardBase : public QWizard {
    Q_OBJECT
public:
    CBackupWizardBase(const char* caption, const char* helpTopic, QWidget* parent = nullptr);
    // Shown while a final page is active: one button, "Close".
    void ShowCloseOnly();
    // Back, Next and Finish off while a transfer runs.
    void EnableMoves(bool enable);
};

// A page with the wizard's caption as title.
class CBackupWizardPage : public QWizardPage {
    Q_OBJECT
public:
    CBackupWizardPage(const char* caption, const char* objectName, QWidget* parent = nullptr);
    QWizard* Frame() const { return wizard(); }
};

// The final page of either wizard: the result text, its icon and, after an on-line backup, the
// security key in large type.
class CBackupResultPage : public CBackupWizardPage {
    Q_OBJECT
public:
    CBackupResultPage(const char* caption, const char* objectName, bool withKey);
    void SetResult(bool success, const std::string& text, const std::string& key = {});
    bool Succeeded() const { return m_success; }
    const std::string& GetResultText() const { return m_text; }
    void initializePage() override;
    int nextId() const override { return -1; }

private:
    bool m_success = false;
    bool m_withKey;
    std::string m_text;
    std::string m_key;
};
