#pragma once
// The new herd wizard: which species the herd holds, what its file is called and where it lies, and
// what the new herd should contain at first. It only collects and checks the answers; the herd
// document creates the file afterwards.
#include "windowkit/ui/BasePropertyPage.h"
#include "windowkit/ui/WizardSheet.h"

#include <string>

class CVantoraDoc;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

class CNewHerdWizardSpeciesPage : public CBasePropertyPage {
    Q_OBJECT
public:
    explicit CNewHerdWizardSpeciesPage(QWidget* parent = nullptr);
    bool OnSetActive() override;
    bool OnKillActive() override;

    int m_nSpecies = 0; // 0 dairy cattle, 1 dairy goats

private:
    void DoDataExchange(bool save);
    QButtonGroup* m_choices;
};

class CNewHerdWizardNamePage : public CBasePropertyPage {
    Q_OBJECT
public:
    explicit CNewHerdWizardNamePage(QWidget* parent = nullptr);
    bool OnSetActive() override;
    bool OnKillActive() override;

    // The folder shown when the page opens (the application's herd folder).
    void SetHerdFolder(const std::string& folder) { m_herdFolder = folder; }

    std::string m_strHerdName;
    std::string m_strFolder;
    std::string m_strHerdFilePath;

protected:
    bool OnInitDialog() override;

private:
    void DoDataExchange(bool save);
    void OnChangeFolder();

    std::string m_herdFolder;
    QLineEdit* m_name;
    QLabel* m_folder;
    QPushButton* m_change;
};

class CNewHerdWizardDataPage : public CBasePropertyPage {
    Q_OBJECT
public:
    explicit CNewHerdWizardDataPage(QWidget* parent = nullptr);
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnWizardFinish() override;

    int m_nDataChoice = 3; // 0 sample data, 1 import, 2 enrol animals, 3 empty

private:
    void DoDataExchange(bool save);
    QButtonGroup* m_choices;
};

class CNewHerdWizard : public CWizardSheet {
    Q_OBJECT
public:
    // The document is the one the new herd is made for; the pages do not use it.
    CNewHerdWizard(CVantoraDoc* document, QWidget* parent = nullptr);

    CNewHerdWizardSpeciesPage m_speciesPage;
    CNewHerdWizardNamePage m_namePage;
    CNewHerdWizardDataPage m_dataPage;

private:
    CVantoraDoc* m_document;
};

// The herd file a name gives in a folder: the name with ".hrdx" added, unless the name has a full
// stop anywhere (then it is the whole file name, as typed).
std::string HerdFilePath(const std::string& folder, const std::string& name);
