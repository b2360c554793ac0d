#pragma once
// The "Options and Setup" sheet: the herd's production settings and farm information (only with an
// open herd), and the program's preferences (language, printed lists and reports, explorer columns).
// Herd values go to the herd file, preferences to the user's profile.
#include "windowkit/ui/BaseDialog.h"
#include "windowkit/ui/BasePropertyPage.h"

#include <string>
#include <vector>

class CHelpButton;
class CVantoraDoc;
struct CHerdSettings;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

// A page of the sheet: checked when left (OnKillActive), stored on OK (OnApply; false keeps the
// sheet open).
class CHerdInfoPropertyPage : public CBasePropertyPage {
    Q_OBJECT
public:
    using CBasePropertyPage::CBasePropertyPage;
    virtual bool OnApply() = 0;
};

class CHerdInfoPropertyPageGeneral : public CHerdInfoPropertyPage {
    Q_OBJECT
public:
    enum { IDD = 114 };
    explicit CHerdInfoPropertyPageGeneral(CVantoraDoc* document, QWidget* parent = nullptr);
    bool OnKillActive() override;
    bool OnApply() override;

protected:
    bool OnInitDialog() override;

private:
    void OnUnitsClicked(int units);
    // Settings the user changed that another user changed too since the sheet read them: the user
    // chooses whose values are kept. False when the user goes back to the sheet.
    bool ResolveChangesElsewhere(CHerdSettings& settings);
    QLineEdit* AddNumber(class QGridLayout* grid, int row, const char* label, int id);

    CVantoraDoc* m_document;
    QLineEdit* m_milkPrice;
    QLabel* m_milkPriceLabel;
    std::vector<std::pair<QLineEdit*, int CHerdSettings::*>> m_numbers; // edit and the setting it shows
    std::vector<const char*> m_numberLabels;
    QButtonGroup* m_identification;
    QButtonGroup* m_units;
    int m_shownUnits = 0;
    QCheckBox* m_backupReminder;
    QLineEdit* m_backupDays;
    QCheckBox* m_showReminders;
    QComboBox* m_startup;
    QComboBox* m_currency;
    QCheckBox* m_tablet;
    int m_tabletAtStart = 0;
    // The values read back when the page is left.
    double m_milkPriceValue = 0;
    int m_values[9] = {};
    // What the page showed when it opened: OK stores only the settings changed since, so what
    // another user of the herd saved meanwhile stays.
    QString m_shownPrice;
    int m_shownValues[9] = {};
    bool m_shownAnimalNumbers = false;
    int m_backupDaysValue = 7;
};

class CHerdInfoPropertyPageLanguage : public CHerdInfoPropertyPage {
    Q_OBJECT
public:
    enum { IDD = 253 };
    explicit CHerdInfoPropertyPageLanguage(QWidget* parent = nullptr);
    bool OnApply() override;

protected:
    bool OnInitDialog() override;

private:
    QButtonGroup* m_language;
    QButtonGroup* m_buildMode;
    QLabel* m_helpLabel;
};

class CHerdInfoPropertyPageFarmInfo : public CHerdInfoPropertyPage {
    Q_OBJECT
public:
    enum { IDD = 115 };
    explicit CHerdInfoPropertyPageFarmInfo(CVantoraDoc* document, QWidget* parent = nullptr);
    bool OnKillActive() override;
    bool OnApply() override;

protected:
    bool OnInitDialog() override;

private:
    CVantoraDoc* m_document;
    std::vector<QLineEdit*> m_edits; // in the order of the HerdInfo columns written
    QComboBox* m_provider;
    // What the page showed when it opened: OK writes only the values changed since, so another
    // user's change to the others stays.
    std::vector<QString> m_shown;
    int m_shownProvider = 0;
};

class CHerdInfoPropertyPageListsReports : public CHerdInfoPropertyPage {
    Q_OBJECT
public:
    enum { IDD = 232 };
    explicit CHerdInfoPropertyPageListsReports(QWidget* parent = nullptr);
    bool OnKillActive() override;
    bool OnApply() override;

protected:
    bool OnInitDialog() override;

private:
    std::vector<QCheckBox*> m_checks;
};

class CHerdInfoPropertyPageExplorer : public CHerdInfoPropertyPage {
    Q_OBJECT
public:
    enum { IDD = 233 };
    explicit CHerdInfoPropertyPageExplorer(CVantoraDoc* document, QWidget* parent = nullptr);
    bool OnKillActive() override;
    bool OnApply() override;

protected:
    bool OnInitDialog() override;

private:
    void UpdateButtons();
    void OnAdd();
    void OnRemove();
    void OnMove(int step);

    CVantoraDoc* m_document;
    QListWidget* m_available;
    QListWidget* m_shown;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_up;
    QPushButton* m_down;
};

class CHerdInfoPropertySheet : public CBaseDialog {
    Q_OBJECT
public:
    // Without a document only the program's preferences are offered.
    explicit CHerdInfoPropertySheet(CVantoraDoc* document, QWidget* parent = nullptr);
    ~CHerdInfoPropertySheet() override;

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CHerdInfoPropertyPage* GetPage(int index) const { return m_pages[static_cast<size_t>(index)]; }
    QTabWidget* GetTabs() const { return m_tabs; }

public slots:
    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    void AddPage(CHerdInfoPropertyPage* page);
    void OnTabChanged(int index);

    CVantoraDoc* m_document;
    QTabWidget* m_tabs;
    CHelpButton* m_help;
    std::vector<CHerdInfoPropertyPage*> m_pages;
    int m_current = 0;
    bool m_switching = false;
};

// The milk price shown when the measurement units change: per hundredweight and per 100 kg.
QString MilkPriceText(double price);
