#pragma once
// Edits one event type: its name, abbreviation and cost, its additional information items, the
// reminders an event of the type creates, the group its animals move to and the check-list cut-off.
// Every change stays in the dialog until OK, which writes them all in one transaction; Cancel
// writes nothing.
#include "model/EventType.h"
#include "platform/core/Currency.h"
#include "windowkit/ui/BaseDialog.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class CHerdDocument;
class CGroupComboBox;
class CHelpButton;
class CVTListCtrl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CEventTypeEditDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 188 };
    // The name a type gets when the explorer makes it; renaming it asks nothing.
    static constexpr const char* kNewEventTypeName = "New Event Type";

    CEventTypeEditDlg(CHerdDocument* document, int eventTypeID, QWidget* parent = nullptr);
    ~CEventTypeEditDlg() override;

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    CEventType* FindEventType() const;
    void SetArgRow(CEventTypeArg* arg);
    void SetExpectedRow(int row, CExpectedEventType* expected);
    int SelectedRow(CVTListCtrl* list) const;
    void OnSelectionChanged();
    void OnAddArg();
    void OnEditArg();
    void OnDeleteArg();
    void OnAddExpected();
    void OnEditExpected();
    void OnDeleteExpected();
    void OnAutoMoveClicked();
    void OnCutoffClicked();
    // Writes the type and its items in one transaction; false when another type has the name.
    bool WriteChanges(const std::string& name, const std::string& abbreviation,
                      const platform::Currency& cost, int autoMove, int cutoff, bool& rowFound);

    CHerdDocument* m_document;
    int m_eventTypeID;
    std::string m_name;
    std::string m_nameAtOpening;
    std::string m_abbreviation;
    platform::Currency m_cost;

    // The rows' own copies of the items and reminders.
    std::vector<std::unique_ptr<CEventTypeArg>> m_argRows;
    std::vector<std::unique_ptr<CExpectedEventType>> m_expectedRows;
    std::vector<int> m_deletedArgIDs;
    std::vector<CEventTypeArg*> m_addedArgs; // rows not yet stored, in the order added
    std::set<int> m_updatedArgIDs;           // stored items the user edited
    bool m_expectedChanged = false;
    bool m_nameEdited = false, m_costEdited = false, m_groupChanged = false, m_abbreviationEdited = false,
         m_cutoffChanged = false;

    QLineEdit* m_nameEdit;
    QLineEdit* m_costEdit;
    QLabel* m_costLabel;
    QLineEdit* m_abbreviationEdit;
    CVTListCtrl* m_argList;
    QPushButton* m_addArg;
    QPushButton* m_editArg;
    QPushButton* m_deleteArg;
    CVTListCtrl* m_expectedList;
    QPushButton* m_addExpected;
    QPushButton* m_editExpected;
    QPushButton* m_deleteExpected;
    QCheckBox* m_autoMoveCheck;
    CGroupComboBox* m_groupPicker;
    QCheckBox* m_cutoffCheck;
    QComboBox* m_cutoffList;
    CHelpButton* m_help;
};

// How the editor's list describes an item's data: "Text from 0 to 50 characters" ...
std::string DescribeEventTypeArg(const CEventTypeArg& arg);
