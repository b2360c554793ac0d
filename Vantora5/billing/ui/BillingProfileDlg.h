#pragma once
// Edits one billing profile: its name, its periodic charges (added, edited and deleted on copies
// until OK), its weight-gain charge and whether event costs are billed. OK stores the profile; a
// name another profile has (in any letter case) is refused. Cancel leaves the profile as it was.
#include "windowkit/ui/BaseDialog.h"

#include <memory>
#include <vector>

class CBillingProfile;
class CHelpButton;
class CVTListCtrl;
class CVantoraDoc;
struct CPeriodicCharge;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CBillingProfileDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 262 };
    CBillingProfileDlg(CVantoraDoc* document, int profileID, QWidget* parent = nullptr);
    ~CBillingProfileDlg() override;

    // -1 appends a row holding a copy of the charge; otherwise rewrites the row's texts from its
    // own copy.
    void SetChargeRow(int row, const CPeriodicCharge& charge);

    QLineEdit* GetNameEdit() const { return m_name; }
    CVTListCtrl* GetChargeList() const { return m_charges; }
    QCheckBox* GetWeightGainCheck() const { return m_weightGainOn; }
    QLineEdit* GetWeightGainEdit() const { return m_weightGain; }
    QLabel* GetWeightUnitLabel() const { return m_weightUnit; }
    QCheckBox* GetEventCostCheck() const { return m_eventCosts; }

    void OnAdd();
    void OnEdit();
    void OnDelete();

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    CPeriodicCharge* RowCharge(int row) const;
    void UpdateButtons();

    CVantoraDoc* m_document;
    CBillingProfile* m_profile;
    std::vector<std::unique_ptr<CPeriodicCharge>> m_rowCharges; // the rows' copies
    QLineEdit* m_name = nullptr;
    CVTListCtrl* m_charges = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QCheckBox* m_weightGainOn = nullptr;
    QLineEdit* m_weightGain = nullptr;
    QLabel* m_weightUnit = nullptr;
    QCheckBox* m_eventCosts = nullptr;
    CHelpButton* m_help = nullptr;
};
