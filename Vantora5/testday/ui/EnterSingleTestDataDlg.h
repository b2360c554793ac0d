#pragma once
// Records one animal's milk recording for one test date: the day's values (milk, fat, protein, SCC)
// of a test date that keeps its milkings combined, or one milking's values (milk, fat, protein,
// milking time) of a test date that records individual milkings, whose day is then the sum of its
// milkings. Each Add is stored at once; the dialog may stay open for more.
#include "platform/core/DateTime.h"
#include "windowkit/ui/BaseDialog.h"

class CAnimal;
class CHerdDocument;
class CHelpButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CEnterSingleTestDataDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 373 };
    CEnterSingleTestDataDlg(CHerdDocument* document, CAnimal* animal, QWidget* parent = nullptr);

    // The test date and milking chosen last, offered again while the program runs.
    static void ForgetLastChoice();

    QComboBox* GetDateList() const { return m_dates; }
    QComboBox* GetMilkingList() const { return m_milkings; }
    QLineEdit* GetMilkEdit() const { return m_milk; }
    QLineEdit* GetFatEdit() const { return m_fat; }
    QLineEdit* GetProteinEdit() const { return m_protein; }
    QLineEdit* GetSCCEdit() const { return m_scc; }
    QLineEdit* GetTimeEdit() const { return m_time; }
    QRadioButton* GetWeightButton() const { return m_weights; }
    QRadioButton* GetPercentButton() const { return m_percent; }
    QCheckBox* GetSoundCheck() const { return m_sound; }
    QCheckBox* GetCloseCheck() const { return m_closeOnAdd; }
    QPushButton* GetCancelButton() const { return m_cancel; }

    void OnNew();

public:
    void accept() override;
    void reject() override;

protected:
    bool OnInitDialog() override;

private:
    void FillDates();
    void OnDateChange();
    void OnMilkingChange();
    void OnModeChange();
    void ApplyEnabling();
    void SetModeLabels();
    void LoadValues();
    void ClearEdits();
    bool IsMetric() const;
    bool IsMilkingMode() const;
    int SelectedTestID() const;

    CHerdDocument* m_document;
    CAnimal* m_animal;
    int m_mode = 1; // fat and protein: 0 weights, 1 percent of the milk
    platform::DateTime m_testDate;
    QComboBox* m_dates;
    QComboBox* m_milkings;
    QLabel* m_barnName;
    QLineEdit *m_milk, *m_fat, *m_protein, *m_scc, *m_time;
    QLabel *m_fatLabel, *m_proteinLabel, *m_timeLabel, *m_secLabel, *m_sccLabel;
    QRadioButton *m_weights, *m_percent;
    QCheckBox *m_sound, *m_closeOnAdd;
    QPushButton* m_cancel;
    CHelpButton* m_help;
};
