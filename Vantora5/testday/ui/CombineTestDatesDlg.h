#pragma once
// Combines several consecutive test dates into one on a chosen day: every animal's values are
// averaged (an animal already dry that day gets hers on the day before her dry-off). Reading and
// averaging change nothing; the old dates go and the new rows come in one transaction.
#include "platform/core/DateTime.h"
#include "windowkit/ui/BaseDialog.h"

#include <string>
#include <vector>

class CHerdDocument;
class CHelpButton;
class CVTDateCtrl;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CCombineTestDatesDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 281 };
    explicit CCombineTestDatesDlg(CHerdDocument* document, QWidget* parent = nullptr);

    // Filled by the caller before the dialog opens, from the earliest date to the latest.
    std::vector<int> m_testIDs;

    CVTDateCtrl* GetDateCtrl() const { return m_picker; }
    QLineEdit* GetNotesEdit() const { return m_notesEdit; }
    QPlainTextEdit* GetDateList() const { return m_dates; }

public:
    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    CHerdDocument* m_document;
    platform::DateTime m_first, m_last;
    QPlainTextEdit* m_dates;
    CVTDateCtrl* m_picker;
    QLineEdit* m_notesEdit;
    QLabel* m_progress;
    CHelpButton* m_help;
};
