#pragma once
// Weighing day: weight, height and body condition score of many animals on one date. The user picks
// the date, types or picks an animal, enters its values and presses Enter; the list shows every
// record of that date. A second entry for an animal on the same day replaces the first.
#include "windowkit/ui/BaseDialog.h"

class CHelpButton;
class CVantoraDoc;
class CVTDateCtrl;
class CVTListCtrl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CEnterGrowthDataDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 264 };
    explicit CEnterGrowthDataDlg(CVantoraDoc* document, QWidget* parent = nullptr);

    void OnAdd();
    void OnDelete();
    // The combo and the list for the picked date.
    void FillForDate();
    // Fills the edits from the typed animal's record of the day, when it has one.
    void OnAnimalChosen();

    CVTListCtrl* GetList() const { return m_list; }
    // Enter and the default button add the record; Close ends the dialog.
    void accept() override { OnAdd(); }
    void reject() override;

protected:
    bool OnInitDialog() override;

private:
    int ChosenAnimal() const;

    CVantoraDoc* m_document;
    CVTDateCtrl* m_date;
    CVTListCtrl* m_list;
    QComboBox* m_animal;
    QLineEdit* m_weight;
    QLineEdit* m_height;
    QLineEdit* m_bcs;
    QLabel* m_weightLabel;
    QLabel* m_heightLabel;
    QCheckBox* m_sound;
    QPushButton* m_delete;
    CHelpButton* m_help = nullptr;
};
