#pragma once
// One resulting reminder of an event type: when an event of the edited type occurs, a reminder of
// another type falls due a number of days later. The caller presets the type and days to edit an
// entry and reads both back after IDOK.
#include "windowkit/ui/BaseDialog.h"

#include <string>

class CHerdDocument;
class CHelpButton;
class QComboBox;
class QLabel;
class QLineEdit;

class CReminderDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 190 };
    CReminderDlg(CHerdDocument* document, int eventTypeID, const std::string& eventName,
                 QWidget* parent = nullptr);

    // In and out: the event type of the reminder (-1 none) and the days after the event.
    int m_resultingEventTypeID = -1;
    int m_days = 0;

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    CHerdDocument* m_document;
    int m_eventTypeID;
    std::string m_eventName;
    QLabel* m_prompt;
    QComboBox* m_eventTypes;
    QLineEdit* m_daysEdit;
    CHelpButton* m_help;
};
