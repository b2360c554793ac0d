#pragma once
// Takes the young of one dam after a calving, one after the other: each one entered is written at
// once (animal, group membership, birth measurement) through the event recorder. Cancel ends the
// entry; the young written so far stay.
#include "events/EventAnswerer.h"
#include "windowkit/ui/BaseDialog.h"

class CEventRecorder;
class CHelpButton;
class CVantoraDoc;
class CHerdDocument;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CNewBornAnimalDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 170 };
    CNewBornAnimalDlg(CVantoraDoc* document, CEventRecorder& recorder, QWidget* parent = nullptr);

    CNewbornParentage m_parentage; // in: the dam, the sire and the birth date
    int m_numberOfYoung = 1;       // in: how many young to take
    int m_entered = 0;             // out: how many were written

    // The group the last newborn of this program run went to (-1 before the first).
    static int GetKeptGroup();
    static void SetKeptGroup(int groupID);

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    void ShowNumber();

    CVantoraDoc* m_document;
    CEventRecorder& m_recorder;
    QLabel* m_title;
    QLineEdit* m_barnName;
    QRadioButton* m_female;
    QRadioButton* m_male;
    QComboBox* m_groups;
    QComboBox* m_purposes;
    QLineEdit* m_weight;
    QLabel* m_weightUnit;
    QLabel* m_bcsLabel;
    QLineEdit* m_bcs;
    QLabel* m_donor;
    CHelpButton* m_help = nullptr;
};

// The purposes of an animal in the order the entry dialogs list them, with their codes.
struct PurposeChoice {
    const char* text;
    int code;
};
inline constexpr PurposeChoice kPurposeChoices[] = {{"Milk Production", 1},
                                                    {"Meat", 2},
                                                    {"Heifer Raised for Customer", 3},
                                                    {"Reproduction", 4},
                                                    {"Other", 99}};
// Fills a list with the translated purposes, none selected.
void FillPurposeList(QComboBox* list);
// Fills a list with the breeds of the herd's species by name (the breed as item data), none
// selected; a failure to read them is reported ("Unable to get breed list").
void FillBreedList(QComboBox* list, CHerdDocument& herd);
