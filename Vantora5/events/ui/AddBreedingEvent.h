#pragma once
// Asks, animal by animal, whether a breeding dated some days back should be recorded for animals
// that a pregnancy check finds not bred, with an optional sire. The caller fills the animals and
// reads one answer per animal after anything but IDCANCEL.
#include "windowkit/ui/BaseDialog.h"

#include <string>
#include <vector>

class CHelpButton;
class CVantoraDoc;
class CVTStatic;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CAddBreedingEvent : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 240 };
    CAddBreedingEvent(CVantoraDoc* document, QWidget* parent = nullptr);

    std::vector<int> m_animalIDs;    // in: the animals to ask about
    bool m_hideSireBarnName = false; // in: the enrolment dialogs ask for the registration only
    std::vector<int> m_daysAgo;      // out: days before the event, -1 for no breeding
    std::vector<std::string> m_sireRegistrationIDs;
    std::vector<std::string> m_sireBarnNames;

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    void ShowPrompt();
    void OnChoice();

    CVantoraDoc* m_document;
    size_t m_index = 0;
    CVTStatic* m_prompt;
    QRadioButton* m_add;
    QRadioButton* m_dontAdd;
    QLineEdit* m_days;
    QLabel* m_registrationLabel;
    QLineEdit* m_registration;
    QLabel* m_barnNameLabel;
    QComboBox* m_barnName;
    QLabel* m_registrationOptional;
    QLabel* m_barnNameOptional;
    QCheckBox* m_repeat;
    CHelpButton* m_help = nullptr;
};
