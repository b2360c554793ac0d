#pragma once
// The herd's milk recording for one test date: pick the date (or make one), then enter each cow's
// day values (milk, fat, protein, SCC) or, for a test that records individual milkings, each
// milking's values. Every Add, Delete or estimate is stored at once, each as one transaction. The
// list shows what the date (or milking) holds; Quick Entry opens the grid for all cows at once.
#include "platform/core/DateTime.h"
#include "windowkit/ui/BaseDialog.h"

class CAnimal;
class CHerdDocument;
class CHelpButton;
class CVTListCtrl;
class IHerdWindowServices;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CEnterTestDataDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 167 };
    CEnterTestDataDlg(CHerdDocument* document, IHerdWindowServices* services, QWidget* parent = nullptr);
    ~CEnterTestDataDlg() override;

    QComboBox* GetDateList() const { return m_dates; }
    QComboBox* GetMilkingList() const { return m_milkings; }
    QComboBox* GetBarnNames() const { return m_barnName; }
    CVTListCtrl* GetEntries() const { return m_list; }
    QLineEdit* GetMilkEdit() const { return m_milk; }
    QLineEdit* GetFatEdit() const { return m_fat; }
    QLineEdit* GetProteinEdit() const { return m_protein; }
    QLineEdit* GetSCCEdit() const { return m_scc; }
    QLineEdit* GetTimeEdit() const { return m_time; }
    QRadioButton* GetPercentButton() const { return m_percent; }
    QRadioButton* GetWeightButton() const { return m_weights; }
    QCheckBox* GetSoundCheck() const { return m_sound; }

    void OnTestDateChanged();
    void OnMilkingChanged();
    void OnAdd();
    void OnDelete();
    void OnNewTestDate();
    void OnManageTestDates();
    void OnQuickEntry();
    void OnEstimate();

public:
    void reject() override;

protected:
    bool OnInitDialog() override;
    bool event(QEvent* event) override;

private:
    void FillTestDates();
    void FillAnimals();
    void LoadList();
    int InsertListItem(const std::string& barnName, int animalID);
    void UpdateControls();
    void UpdateFatProteinLabels();
    void OnRFIDTagRead(int readerType);
    void ClearEntry();
    bool IsMetric() const;
    bool IsMilkingMode() const;
    int SelectedTestID() const;
    int SelectedMilking() const;
    CAnimal* ListedAnimal(const QString& barnName) const;

    CHerdDocument* m_document;
    IHerdWindowServices* m_services;
    platform::DateTime m_testDate;
    bool m_registered = false;
    QComboBox* m_dates;
    QComboBox* m_milkings;
    QPushButton *m_new, *m_manage, *m_estimate, *m_quickEntry, *m_add, *m_delete;
    QRadioButton *m_weights, *m_percent;
    CVTListCtrl* m_list;
    QLabel* m_notes;
    QComboBox* m_barnName;
    QLineEdit *m_milk, *m_fat, *m_protein, *m_scc, *m_time;
    QLabel *m_fatLabel, *m_proteinLabel, *m_sccLabel, *m_timeLabel, *m_secLabel, *m_instructions;
    QCheckBox* m_sound;
    CHelpButton* m_help;
};
