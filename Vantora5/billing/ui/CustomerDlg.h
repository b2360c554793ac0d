#pragma once
// Edits one customer's name, address and numbers. OK stores them; a name that another customer
// already has (in any letter case) is refused, and the dialog is accepted only when the customer
// was stored, so the explorer never shows a name the herd file does not hold.
#include "windowkit/ui/BaseDialog.h"

class CHerdDocument;
class CHelpButton;
class QComboBox;
class QLineEdit;

// Fills the two lists of a heifer's owner: every customer and every billing profile of the herd in
// the herd's order, each list headed by "(none)" (item data -1).
void FillOwnerLists(QComboBox* customers, QComboBox* profiles, CHerdDocument& herd);

class CCustomerDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 268 };
    CCustomerDlg(CHerdDocument* document, int customerID, QWidget* parent = nullptr);

    QLineEdit* Field(int controlId) const;
    QComboBox* StateBox() const { return m_state; }

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    QLineEdit* AddEdit(class QFormLayout* form, const char* label, int id, int limit);

    CHerdDocument* m_document;
    int m_customerID;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_address1 = nullptr;
    QLineEdit* m_address2 = nullptr;
    QLineEdit* m_city = nullptr;
    QComboBox* m_state = nullptr;
    QLineEdit* m_zip = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_fax = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_account = nullptr;
    CHelpButton* m_help = nullptr;
};
