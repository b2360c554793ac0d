/*
 * Builds a small form with a date and three optional numbers, and turns what is typed into the
 * public result fields. The constructor creates the controls, OnInitDialog fills in the date and
 * switches the unit labels, and accept checks the input before copying it to the results. The
 * metric setting decides both the labels and the limits, so a number is checked in the unit shown
 * beside it.
 */
#include "events/ui/AddMeasurementDlg.h"

#include "animaldetails/GrowthPage.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "model/HerdSettings.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTDateCtrl.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CAddMeasurementDlg::CAddMeasurementDlg(CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(IDD, parent), m_date(GetToday()), m_document(document) {
    setWindowTitle("Add Measurement");
    auto* layout = new QGridLayout(this);
    m_dateCtrl = new CVTDateCtrl(this);
    m_dateCtrl->setObjectName("2077");
    layout->addWidget(new QLabel("Date:", this), 0, 0);
    layout->addWidget(m_dateCtrl, 0, 1);
    auto row = [&](int line, const char* label, int editId, QLineEdit*& edit, const char* unit, int unitId,
                   QLabel*& unitLabel) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::number(editId));
        layout->addWidget(new QLabel(label, this), line, 0);
        layout->addWidget(edit, line, 1);
        if (unit) {
            unitLabel = new QLabel(unit, this);
            unitLabel->setObjectName(QString::number(unitId));
            layout->addWidget(unitLabel, line, 2);
        }
    };
    // Fills the reference parameter for the score row, which passes no unit: the pointer is not
    // assigned there and stays null.
    QLabel* none = nullptr;
    row(1, "Weight:", 1725, m_weightEdit, "Lbs", 1015, m_weightUnit);
    row(2, "Height:", 1726, m_heightEdit, "Inches", 1733, m_heightUnit);
    row(3, "Body Condition Score:", 1734, m_bcsEdit, nullptr, 0, none);
    layout->addLayout(MakeButtonRow(m_help, "1368"), 4, 0, 1, 3);
}

bool CAddMeasurementDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("AddMeasurementDlg");
    if (m_document->GetHerdSettings().UseMetricMeasurements) {
        m_weightUnit->setText(QString::fromStdString(Translate("kg")));
        m_heightUnit->setText(QString::fromStdString(Translate("cm")));
    }
    m_dateCtrl->SetDate(m_date);
    m_weightEdit->setFocus(Qt::OtherFocusReason);
    return true;
}

void CAddMeasurementDlg::accept() {
    const bool metric = m_document->GetHerdSettings().UseMetricMeasurements;
    double weight = 0, height = 0, bcs = 0;
    const MeasurementLimits limits = GetMeasurementLimits(metric);
    if (!ReadOptionalNumber(m_weightEdit, weight, 1, limits.weight) ||
        !ReadOptionalNumber(m_heightEdit, height, 1, limits.height) ||
        !ReadOptionalNumber(m_bcsEdit, bcs, 1, 5))
        return;
    // An entered number is at least 1, so a negative value means an empty field. With only a score
    // of 3 typed, the three are -1, -1 and 3, and the dialog may close.
    if (weight < 0 && height < 0 && bcs < 0) {
        TranslatedMessageBox(
            "You must provide a value for at least one of the measurements (weight, height, and/or BCS).");
        return;
    }
    // The results change only once the checks have passed; a refused OK leaves them as they were.
    m_date = m_dateCtrl->GetDate();
    m_weight = weight;
    m_height = height;
    m_bcs = bcs;
    CBaseDialog::accept();
}
