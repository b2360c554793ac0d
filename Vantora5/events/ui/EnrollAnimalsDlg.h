#pragma once
// Enrolling many new animals one after the other: a form for one animal, Add (the default button,
// so Enter adds) that writes it with its events and reminders, the list of the animals added since
// the dialog opened, and Done. Two kinds: animals that join the herd with their reproductive
// history, and heifers received for raising with their owner and first measurement.
#include "windowkit/ui/BaseDialog.h"

#include <optional>

class CGroupComboBox;
class CHelpButton;
class CVantoraDoc;
class CVTDateCtrl;
class CVTListCtrl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
struct CEnrolmentEntry;

class CEnrollDlg : public CBaseDialog {
    Q_OBJECT
public:
    CEnrollDlg(CVantoraDoc* document, bool heifers, QWidget* parent);

    void OnAdd();
    CVTListCtrl* GetList() const { return m_list; }
    // Enter and the default button add the animal; Done closes.
    void accept() override { OnAdd(); }
    void reject() override;

protected:
    bool OnInitDialog() override;

private:
    // The form as an entry; nothing after a refusal (its message shown, the focus on the field).
    std::optional<CEnrolmentEntry> ReadForm();
    bool Refuse(const char* message, QWidget* focus);
    void ClearForNext();
    void UpdateSireControls();

    CVantoraDoc* m_document;
    bool m_heifers;
    CGroupComboBox* m_group;
    QComboBox* m_breed;
    QComboBox* m_purpose = nullptr;
    QLineEdit* m_barnName;
    CVTDateCtrl* m_birthday;
    QComboBox* m_gender = nullptr;
    QLineEdit* m_computerNumber = nullptr;
    QLineEdit* m_previousCalvings = nullptr;
    CVTDateCtrl* m_dateAcquired = nullptr;
    QComboBox* m_customer = nullptr;
    QComboBox* m_billingProfile = nullptr;
    QLineEdit* m_weight = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_bcs = nullptr;
    QLabel* m_weightUnit = nullptr;
    QLabel* m_heightUnit = nullptr;
    CVTDateCtrl* m_lastCalving = nullptr;
    CVTDateCtrl* m_lastBreeding;
    QLabel* m_sireLabel;
    QLineEdit* m_sire;
    CVTDateCtrl* m_pregnant;
    CVTDateCtrl* m_driedOff = nullptr;
    QCheckBox* m_sound;
    CVTListCtrl* m_list;
    CHelpButton* m_help = nullptr;
};

class CEnrollAnimalsDlg : public CEnrollDlg {
    Q_OBJECT
public:
    enum { IDD = 243 };
    explicit CEnrollAnimalsDlg(CVantoraDoc* document, QWidget* parent = nullptr)
        : CEnrollDlg(document, false, parent) {}
};

class CEnrollHeifersDlg : public CEnrollDlg {
    Q_OBJECT
public:
    enum { IDD = 259 };
    explicit CEnrollHeifersDlg(CVantoraDoc* document, QWidget* parent = nullptr)
        : CEnrollDlg(document, true, parent) {}
};
