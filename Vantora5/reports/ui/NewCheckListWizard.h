#pragma once
// The new check list wizard: the list's name, the properties it tests, the relationship and value
// of each condition one at a time, and the order of the conditions. The wizard writes nothing;
// RunNewCheckListWizard saves the finished list with a new identifier and files it into a group.
#include "windowkit/ui/BasePropertyPage.h"
#include "windowkit/ui/WizardSheet.h"

#include <memory>
#include <vector>

class CMyCheckListBox;
class CQuery;
class CVTStatic;
class CVantoraDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class CNewCheckListWizard;

class CNewCheckListWizardNamePage : public CBasePropertyPage {
    Q_OBJECT
public:
    enum { IDD = 122 };
    CNewCheckListWizardNamePage(CVantoraDoc* document, CNewCheckListWizard* wizard);
    bool OnSetActive() override;
    bool OnWizardNext() override;

    QLineEdit* m_name;
    QLineEdit* m_abbreviated;
    QCheckBox* m_synchronise;

private:
    CVantoraDoc* m_document;
    CNewCheckListWizard* m_wizard;
};

class CNewCheckListWizardFilterPage : public CBasePropertyPage {
    Q_OBJECT
public:
    enum { IDD = 291 };
    CNewCheckListWizardFilterPage(CVantoraDoc* document, CNewCheckListWizard* wizard);
    bool OnSetActive() override;
    bool OnWizardNext() override;
    // The list's row of a catalogue entry (by its property name), -1 when none.
    int RowOf(const std::string& propertyName) const;
    // The user ticked or cleared the row's box (the choice follows the selected row).
    void OnSelectionChanged(int row);

    CMyCheckListBox* m_list;
    std::vector<int> m_chosen; // catalogue positions, in the order they were ticked

protected:
    bool OnInitDialog() override;

private:
    CVantoraDoc* m_document;
    CNewCheckListWizard* m_wizard;
};

class CNewCheckListWizardFieldPage : public CBasePropertyPage {
    Q_OBJECT
public:
    enum { IDD = 290 };
    CNewCheckListWizardFieldPage(CVantoraDoc* document, CNewCheckListWizard* wizard);
    bool OnSetActive() override;
    bool OnWizardNext() override;
    bool OnWizardBack() override;
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

    CVTStatic* m_name;
    QComboBox* m_operator;
    QLineEdit* m_value;
    QLabel* m_units;
    QComboBox* m_choices;
    QRadioButton* m_today;
    QRadioButton* m_relative;
    QLineEdit* m_count;
    QComboBox* m_unit;
    QComboBox* m_direction;
    QCheckBox* m_show;
    QCheckBox* m_synchronise;

private:
    void ShowCondition();
    void ApplyOperatorRule();
    void EnableDateControls(bool relative);
    // Takes the controls into the shown condition; false after the message of a refused value.
    bool TakeOver();

    CVantoraDoc* m_document;
    CNewCheckListWizard* m_wizard;
    int m_index = 0;
};

class CNewCheckListWizardOtherPage : public CBasePropertyPage {
    Q_OBJECT
public:
    enum { IDD = 292 };
    CNewCheckListWizardOtherPage(CNewCheckListWizard* wizard);
    bool OnSetActive() override;
    bool OnWizardBack() override;
    bool OnWizardFinish() override;
    void OnMove(int step);
    void UpdateButtons();

    QListWidget* m_list;
    QPushButton* m_up;
    QPushButton* m_down;

private:
    // Puts the list's conditions into the shown order.
    void ApplyOrder();
    CNewCheckListWizard* m_wizard;
};

class CNewCheckListWizard : public CWizardSheet {
    Q_OBJECT
public:
    explicit CNewCheckListWizard(CVantoraDoc* document, QWidget* parent = nullptr);
    ~CNewCheckListWizard() override;
    CQuery& GetList() { return *m_list; }
    // The finished list, for the caller to save; none before Finish.
    std::unique_ptr<CQuery> TakeList();

    CNewCheckListWizardNamePage* GetNamePage() const { return m_name; }
    CNewCheckListWizardFilterPage* GetFilterPage() const { return m_filter; }
    CNewCheckListWizardFieldPage* GetFieldPage() const { return m_field; }
    CNewCheckListWizardOtherPage* GetOtherPage() const { return m_other; }

private:
    std::unique_ptr<CQuery> m_list;
    CNewCheckListWizardNamePage* m_name;
    CNewCheckListWizardFilterPage* m_filter;
    CNewCheckListWizardFieldPage* m_field;
    CNewCheckListWizardOtherPage* m_other;
};

// Runs the wizard for a new list in the check-list group; on Finish saves the list, files it into
// the group and adds it to the herd's objects. The new list, or none when the user cancelled or
// after the message of what failed.
CQuery* RunNewCheckListWizard(CVantoraDoc& document, int groupID, QWidget* parent = nullptr);
