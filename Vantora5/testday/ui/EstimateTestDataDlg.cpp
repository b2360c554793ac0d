/*
 * Asks for a percentage and a direction, then hands both back in public members; the estimate
 * itself is made elsewhere. OnInitDialog shows the current m_percent and m_direction, so values
 * set before the dialog opens become its defaults. accept checks the input and writes the members
 * back.
 */
#include "testday/ui/EstimateTestDataDlg.h"

#include "database/Messages.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CEstimateTestDataDlg::CEstimateTestDataDlg(CHerdDocument* document, int milking, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_milking(milking) {
    setWindowTitle("Estimate Test Data");
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setObjectName("1524");
    m_text->setWordWrap(true);
    layout->addWidget(m_text);
    m_add = new QRadioButton("Add (+)", this);
    m_add->setObjectName("1172");
    m_subtract = new QRadioButton("Subtract (-)", this);
    m_subtract->setObjectName("1163");
    layout->addWidget(m_add);
    layout->addWidget(m_subtract);
    auto* row = new QHBoxLayout;
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("1499");
    m_edit->setMaximumWidth(60);
    row->addWidget(m_edit);
    row->addWidget(new QLabel("% from the average of the other milking(s) to estimate this milking.", this));
    layout->addLayout(row);
    layout->addLayout(MakeButtonRow(m_help, "3"));
    // OnInitDialog gives this label text that is already translated and holds the milking number,
    // so the label is kept out of the dialog's own translation.
    ExcludeFromTranslation(1524);
    (void)m_document;
}

bool CEstimateTestDataDlg::OnInitDialog() {
    m_help->SetHelpTopic("EstimateTestDataDlg");
    (m_direction == 1 ? m_subtract : m_add)->setChecked(true);
    m_edit->setText(QString::number(m_percent));
    // The translated text keeps the milking number in its place; a translation whose placeholder
    // does not match falls back to the English text.
    m_text->setText(QString::fromStdString(
        FormatTranslated("This will estimate the milk weights for milking #%d by using the averages of the "
                         "weights from the other "
                         "milking(s), if any.  If you want to adjust the estimates, change the values below.",
                         m_milking)));
    return CBaseDialog::OnInitDialog();
}

// The members change only once every check has passed, so a refused entry leaves the earlier
// values in place and the dialog open.
void CEstimateTestDataDlg::accept() {
    int percent = 0;
    if (!ReadWholeNumber(m_edit, percent))
        return;
    const int direction = m_subtract->isChecked() ? 1 : 0;
    // Subtracting more than 100% would give a negative milk weight: 100 passes, 101 is refused.
    // Adding has no upper limit, so 150 is accepted there.
    if (direction == 1 && percent > 100) {
        TranslatedMessageBox("When subtracting, percent cannot be greater than 100%.");
        m_edit->setFocus();
        return;
    }
    // The sign comes from the radio buttons, so -20 is refused in both directions.
    if (percent < 0) {
        TranslatedMessageBox("Please enter a non-negative percentage value, such as 20.");
        m_edit->setFocus();
        return;
    }
    m_percent = percent;
    m_direction = direction;
    CBaseDialog::accept();
}
