#pragma once
// Asks for one growth measurement of an animal: a date and at least one of weight, height and body
// condition score, in the units the herd shows. It writes nothing; the caller stores the results
// after IDOK (-1 for a value left empty).
#include "platform/core/DateTime.h"
#include "windowkit/ui/BaseDialog.h"

class CHelpButton;
class CVantoraDoc;
class CVTDateCtrl;
class QLabel;
class QLineEdit;

class CAddMeasurementDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 265 };
    CAddMeasurementDlg(CVantoraDoc* document, QWidget* parent = nullptr);

    platform::DateTime m_date;
    double m_weight = 0; // pounds, or kilograms in a metric herd
    double m_height = 0; // inches, or centimetres in a metric herd
    double m_bcs = 0;

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    CVantoraDoc* m_document;
    CVTDateCtrl* m_dateCtrl;
    QLineEdit* m_weightEdit;
    QLineEdit* m_heightEdit;
    QLineEdit* m_bcsEdit;
    QLabel* m_weightUnit;
    QLabel* m_heightUnit;
    CHelpButton* m_help = nullptr;
};
