/*
 * Declares a wizard sheet whose five pages share one synchronisation client, one document and one
 * pair of login strings, all held by the sheet. A page reaches them through the wizard pointer it
 * was built with. Page work hangs on the activate and deactivate hooks: the login happens on
 * leaving the first page, the check boxes are stored on leaving the check lists. The progress page
 * is also the view a run reports to, and the run learns of a cancel by asking that page.
 */
#pragma once
// The synchronisation wizard: the login to the companion service, the account it answers with, the
// options and the check lists to send, and the page that runs the synchronisation. The remembered
// password is kept protected for the user; the login only ever goes over https.
#include "online/SynchRun.h"
#include "online/VTUbiqoSynch.h"
#include "windowkit/ui/BaseDialog.h"
#include "windowkit/ui/BasePropertyPage.h"
#include "windowkit/ui/WizardSheet.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class CQuery;
class CVantoraDoc;
class CVTUbiqoSynchWizard;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class CVTUbiqoSynchBasePropertyPage : public CBasePropertyPage {
    Q_OBJECT
public:
    CVTUbiqoSynchBasePropertyPage(int templateId, CVTUbiqoSynchWizard* wizard, const char* heading);

protected:
    // A plain back pointer, good only while the sheet exists. GetDocument() and GetClient() are
    // reached through it.
    CVTUbiqoSynchWizard* m_pWizard;
    QLabel* m_heading;
};

class CVTUbiqoSynchWelcomePage : public CVTUbiqoSynchBasePropertyPage {
    Q_OBJECT
public:
    explicit CVTUbiqoSynchWelcomePage(CVTUbiqoSynchWizard* wizard);
    bool OnSetActive() override;
    bool OnKillActive() override; // the login

protected:
    bool OnInitDialog() override;

private:
    void OnRevealPassword();
    static void OpenServicePage(const char* path);

    QLineEdit* m_userName;
    QLineEdit* m_password;
    QCheckBox* m_remember;
    QCheckBox* m_reveal;
    QCheckBox* m_secure;
};

class CVTUbiqoSynchAcctInfoPage : public CVTUbiqoSynchBasePropertyPage {
    Q_OBJECT
public:
    explicit CVTUbiqoSynchAcctInfoPage(CVTUbiqoSynchWizard* wizard);
    bool OnSetActive() override;
    bool OnKillActive() override; // straight to the run

    // Public, unlike the labels below, so code outside the page can store the account's data here
    // without touching the widgets.
    platform::DateTime ExpirationDate;
    platform::DateTime LastSynchDateTime;
    std::string HerdName;
    int m_nResult = -1;

private:
    QLabel* m_herdName;
    QLabel* m_lastSynch;
    QLabel* m_validThrough;
};

class CVTUbiqoSynchOptionsPage : public CVTUbiqoSynchBasePropertyPage {
    Q_OBJECT
public:
    explicit CVTUbiqoSynchOptionsPage(CVTUbiqoSynchWizard* wizard);
    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    void EnableChoices();

    QCheckBox* m_download;
    QCheckBox* m_abbreviated;
    QCheckBox* m_events;
    // Qt makes radio buttons with the same parent exclude one another, so the events pair and the
    // reminders pair each need their own parent or button group.
    QRadioButton* m_eventsAll;
    QRadioButton* m_eventsRecent;
    QCheckBox* m_reminders;
    QRadioButton* m_remindersAll;
    QRadioButton* m_remindersNear;
    QCheckBox* m_culled;
};

class CVTUbiqoSynchCheckListsPage : public CVTUbiqoSynchBasePropertyPage {
    Q_OBJECT
public:
    explicit CVTUbiqoSynchCheckListsPage(CVTUbiqoSynchWizard* wizard);
    bool OnSetActive() override;
    bool OnKillActive() override; // stores the check boxes

private:
    void BuildTree();
    // The set travels by reference, so an ID added in one call is seen by every call given the
    // same set. A copy would lose that.
    void FillGroup(QTreeWidgetItem* item, int groupID, std::set<int>& visited);
    void OnSetup();
    CQuery* SelectedList() const;

    QTreeWidget* m_tree;
    QPushButton* m_setup;
    bool m_built = false;
};

// The page class has to stay the first base: Qt's moc expects the QObject side first when a class
// has several bases.
class CVTUbiqoSynchProgressPage : public CVTUbiqoSynchBasePropertyPage, public ISynchRunView {
    Q_OBJECT
public:
    explicit CVTUbiqoSynchProgressPage(CVTUbiqoSynchWizard* wizard);
    bool OnSetActive() override;
    void OnRunSynch();

    // ISynchRunView
    void AddMessage(int severity, const std::string& text) override;
    void SetStatus(const std::string& text) override;
    void SetProgress(int percent) override;
    void PumpMessages() override;
    bool CancelRequested() override { return m_bCancel; }

    // Public so that the sheet can reach both flags from reject(). CancelRequested() only reads
    // m_bCancel, so a cancel takes effect when the run next asks.
    bool m_bCancel = false;
    bool m_bRunning = false;

private:
    void StopSynch(const std::string& text);
    void EndRun();

    QProgressBar* m_progress;
    QLabel* m_status;
    QLabel* m_note;
    QListWidget* m_messages;
};

class CVTUbiqoSynchWizard : public CWizardSheet {
    Q_OBJECT
public:
    // The values run from 0 in the order of the page pointers below. A page inserted in the middle
    // shifts the numbers after it.
    enum Page { pageLogin, pageAccount, pageOptions, pageCheckLists, pageProgress };

    explicit CVTUbiqoSynchWizard(CVantoraDoc& document, QWidget* parent = nullptr);
    ~CVTUbiqoSynchWizard() override;

    CVantoraDoc& GetDocument() { return m_document; }
    // Dereferences the pointer unchecked, so nothing may call this before the constructor has set
    // m_client.
    CVTUbiqoSynch& GetClient() { return *m_client; }

    std::string m_strUserName;
    std::string m_strPassword;

    CVTUbiqoSynchWelcomePage* m_loginPage;
    CVTUbiqoSynchAcctInfoPage* m_accountPage;
    CVTUbiqoSynchOptionsPage* m_optionsPage;
    CVTUbiqoSynchCheckListsPage* m_checkListsPage;
    CVTUbiqoSynchProgressPage* m_progressPage;

public slots:
    // During a run Cancel, Escape and the close box only ask the run to stop.
    void reject() override;

private:
    // Held by reference, so the document must outlive the wizard.
    CVantoraDoc& m_document;
    std::unique_ptr<CVTUbiqoSynch> m_client;
};

// A check list's short name and the columns the companion shows.
class CCompanionListSetupDlg : public CBaseDialog {
    Q_OBJECT
public:
    CCompanionListSetupDlg(CVantoraDoc* document, QWidget* parent = nullptr);
    CQuery* m_pQuery = nullptr; // set before DoModal

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    CVantoraDoc* m_document;
    QLabel* m_listName;
    QLineEdit* m_abbreviated;
    QListWidget* m_columns;
    // Indexed by line of m_columns, so the two must be filled and reordered together.
    std::vector<int> m_fieldOfLine; // the condition each line stands for
};
