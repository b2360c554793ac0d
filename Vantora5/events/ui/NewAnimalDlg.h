#pragma once
// Asks for what a new animal needs (barn name, RFID number, birthday, breed, purpose, sex) and
// checks that no animal of the herd already uses the barn name or the RFID number. It writes
// nothing; the caller makes the Animal row from the results after IDOK.
#include "platform/core/DateTime.h"
#include "windowkit/ui/BaseDialog.h"

#include <optional>
#include <string>

class CHelpButton;
class CNewAnimalRecord;
class CVantoraDoc;
class CVTDateCtrl;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class CNewAnimalDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 146 };
    CNewAnimalDlg(CVantoraDoc* document, QWidget* parent = nullptr);

    std::string m_barnName;
    std::string m_rfid; // in: a tag read by a reader; out: the RFID number entered
    platform::DateTime m_birthday;
    int m_breedID = -1;
    int m_purposeCode = -1;
    int m_sex = 1; // 0 male, 1 female
    int m_previousLactations = 0;

    // The results as the record the caller writes.
    void GetRecord(CNewAnimalRecord& record) const;

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    // Whether an animal matching the filter exists; nothing when the query failed (reported).
    std::optional<bool> AnimalExists(const std::string& filter);

    CVantoraDoc* m_document;
    QLineEdit* m_barnNameEdit;
    QLineEdit* m_rfidEdit;
    CVTDateCtrl* m_birthdayCtrl;
    QComboBox* m_breeds;
    QComboBox* m_purposes;
    QRadioButton* m_male;
    QRadioButton* m_female;
    QLabel* m_lactationsLabel;
    QSpinBox* m_lactations;
    QLabel* m_lactationsNote;
    CHelpButton* m_help = nullptr;
};
