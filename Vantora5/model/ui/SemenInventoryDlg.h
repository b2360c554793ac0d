#pragma once
// Edits one semen inventory item and writes its Semen row: identification, breed, straws and
// price, notes, and the sire's own sire and dam, each either an animal or semen item of the herd or
// an outside identification.
#include "windowkit/ui/BaseDialog.h"

#include <string>

class CHerdDocument;
class CHelpButton;
class CSemen;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CSemenInventoryDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 201 };
    // The item must be in the document's object list.
    CSemenInventoryDlg(CHerdDocument* document, int semenID, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    void SetParent(QComboBox* list, QRadioButton* fromList, QRadioButton* other, QLineEdit* otherEdit,
                   const std::string& idValue, const std::string& otherValue);
    void FillBreeds(int breedID);
    void EnableParents();
    void FillParentLists();
    bool Save();

    CHerdDocument* m_document;
    int m_semenID;
    bool m_listsFilled = false;

    QLineEdit* m_barnName;
    QComboBox* m_breed;
    QLineEdit* m_cost;
    QLabel* m_costLabel;
    QLabel* m_inventoryDate;
    QLineEdit* m_notes;
    QLineEdit* m_registeredName;
    QLineEdit* m_registrationNumber;
    QLineEdit* m_straws;
    QLineEdit* m_otherID;
    QLineEdit* m_studNumber;
    QLineEdit* m_naabCode;
    QLineEdit* m_damOtherID;
    QLineEdit* m_sireOtherID;
    QCheckBox* m_inactive;
    QRadioButton* m_sireFromList;
    QRadioButton* m_sireOther;
    QComboBox* m_sireList;
    QRadioButton* m_damFromList;
    QRadioButton* m_damOther;
    QComboBox* m_damList;
    CHelpButton* m_help;
};
