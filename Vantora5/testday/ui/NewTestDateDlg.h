#pragma once
// Asks the day, the notes and the milking mode of a new test date. It refuses a day that has a test
// date already; the caller adds the test date.
#include "platform/core/DateTime.h"
#include "windowkit/ui/BaseDialog.h"

#include <string>

class CHerdDocument;
class CHelpButton;
class CVTDateCtrl;
class QLineEdit;
class QRadioButton;

class CNewTestDateDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 168 };
    explicit CNewTestDateDlg(CHerdDocument* document, QWidget* parent = nullptr);

    // Valid after OK: the day (no time), the notes, 0 all milkings combined or 1 individual milkings.
    platform::DateTime m_date;
    std::string m_notes;
    int m_mode = 0;

    CVTDateCtrl* GetDateCtrl() const { return m_picker; }
    QLineEdit* GetNotesEdit() const { return m_notesEdit; }
    QRadioButton* GetIndividualButton() const { return m_individual; }

public:
    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    CHerdDocument* m_document;
    CVTDateCtrl* m_picker;
    QRadioButton* m_combined;
    QRadioButton* m_individual;
    QLineEdit* m_notesEdit;
    CHelpButton* m_help;
};

// Asks for a new test date and adds it: the new identifier, or -1 when the user cancelled or after
// the failure was shown.
int AskAndAddTestDate(CHerdDocument* document, QWidget* parent);
