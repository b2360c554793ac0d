#pragma once
// Asks by how many percent the estimate of a missing milking lies above or below the average of the
// animal's other milkings (EstimateFromAverage makes the estimate).
#include "windowkit/ui/BaseDialog.h"

class CHerdDocument;
class CHelpButton;
class QLabel;
class QLineEdit;
class QRadioButton;

class CEstimateTestDataDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 234 };
    CEstimateTestDataDlg(CHerdDocument* document, int milking, QWidget* parent = nullptr);

    // Valid after OK.
    int m_percent = 0;
    int m_direction = 0; // 0 add, 1 subtract

    QLineEdit* GetPercentEdit() const { return m_edit; }
    QRadioButton* GetSubtractButton() const { return m_subtract; }
    QLabel* GetText() const { return m_text; }

public:
    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    CHerdDocument* m_document;
    int m_milking;
    QLabel* m_text;
    QRadioButton* m_add;
    QRadioButton* m_subtract;
    QLineEdit* m_edit;
    CHelpButton* m_help;
};
