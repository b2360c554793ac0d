#pragma once
// Edits one periodic charge of a billing profile: its description, period, amount and the ages
// (in days) between which it is due. OK writes the values into the charge.
#include "windowkit/ui/BaseDialog.h"

class CHerdDocument;
class CHelpButton;
struct CPeriodicCharge;
class QComboBox;
class QLabel;
class QLineEdit;

// The text of a charge's period code ("Daily" ... "One-time", translated); empty for another code.
std::string PeriodText(int period);

class CAddEditPeriodicChargeDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 263 };
    CAddEditPeriodicChargeDlg(CHerdDocument* document, CPeriodicCharge* charge, QWidget* parent = nullptr);

    QLineEdit* GetDescriptionEdit() const { return m_description; }
    QComboBox* GetPeriodList() const { return m_period; }
    QLineEdit* GetAmountEdit() const { return m_amount; }
    QLineEdit* GetFromAgeEdit() const { return m_fromAge; }
    QLineEdit* GetToAgeEdit() const { return m_toAge; }

    void OnPeriodChanged();

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    CHerdDocument* m_document;
    CPeriodicCharge* m_charge;
    QLineEdit* m_description = nullptr;
    QComboBox* m_period = nullptr;
    QLabel* m_amountLabel = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_fromAge = nullptr;
    QLineEdit* m_toAge = nullptr;
    QWidget* m_ageTexts[3] = {};
    CHelpButton* m_help = nullptr;
};
