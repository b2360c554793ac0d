#pragma once
// The herd's cost profile: what keeping an animal of each class and age range costs per day, and
// whether event costs count. The dialog edits the document's cost profile itself; OK stores all of
// it at once, Cancel drops the changes so the stored profile is read again on its next use.
#include "windowkit/ui/BaseDialog.h"

class CBillingProfile;
class CHelpButton;
class CVTListCtrl;
class CVantoraDoc;
struct CPeriodicCharge;
class QCheckBox;
class QPushButton;

class CCostProfileSetupDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 284 };
    explicit CCostProfileSetupDlg(CVantoraDoc* document, QWidget* parent = nullptr);

    void FillList();
    // Inserts a row at that position (insert) or rewrites the row; either way it shows the item.
    void SetCostRow(int row, bool insert, CPeriodicCharge* item);

    CVTListCtrl* GetCostList() const { return m_list; }
    QCheckBox* GetEventCostCheck() const { return m_eventCosts; }

    void OnAdd();
    void OnEdit();
    void OnDelete();

    void reject() override;

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    int SelectedRow() const;
    void UpdateButtons();

    CVantoraDoc* m_document;
    CVTListCtrl* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QCheckBox* m_eventCosts = nullptr;
    CHelpButton* m_help = nullptr;
};
