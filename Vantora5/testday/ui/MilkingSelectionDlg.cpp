/*
 * Lets the user assign a milking number to a named file. The constructor builds the controls,
 * OnInitDialog fills the list from the herd's settings, and accept turns the chosen row into
 * m_milking. ShowFileName runs at the start and again on each resize, because the shortened path
 * depends on the label's current width.
 */
#include "testday/ui/MilkingSelectionDlg.h"

#include "database/Messages.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CMilkingSelectionDlg::CMilkingSelectionDlg(CHerdDocument* document, const std::string& fileName,
                                           QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_fileName(fileName) {
    setWindowTitle("Milking Selection");
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("File Name:", this), 0, 0);
    m_file = new QLabel(this);
    m_file->setObjectName("1273");
    m_file->setMinimumWidth(260);
    // With the Ignored policy the length of the text does not set the label's width, so a long
    // path cannot stretch the dialog.
    m_file->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_file, 0, 1);
    layout->addWidget(new QLabel("Select the milking for this file:", this), 1, 0);
    m_list = new QComboBox(this);
    m_list->setObjectName("1503");
    layout->addWidget(m_list, 1, 1);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("1");
    ok->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("2");
    layout->addWidget(buttons, 2, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMilkingSelectionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMilkingSelectionDlg::reject);
    // The label shows a path, which must not be translated.
    ExcludeFromTranslation(1273);
}

bool CMilkingSelectionDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_list->clear();
    // Three milkings per day give the entries 1, 2 and 3; a count of zero leaves the list empty,
    // and OK then cannot succeed.
    for (int i = 1; i <= m_document->GetHerdSettings().NumMilkingsPerDay; ++i)
        m_list->addItem(QString::number(i));
    // No row is preselected, so the user has to make a choice and accept can tell when none was
    // made.
    m_list->setCurrentIndex(-1);
    ShowFileName();
    return true;
}

void CMilkingSelectionDlg::resizeEvent(QResizeEvent* event) {
    CBaseDialog::resizeEvent(event);
    ShowFileName();
}

void CMilkingSelectionDlg::ShowFileName() {
    // The middle of a long path gives way to an ellipsis, so that the file's own name stays readable.
    const QString name = QString::fromStdString(m_fileName);
    m_file->setText(QFontMetrics(m_file->font()).elidedText(name, Qt::ElideMiddle, m_file->width()));
    // The tooltip keeps the whole path within reach when the label shows a shortened one.
    m_file->setToolTip(name);
}

void CMilkingSelectionDlg::accept() {
    if (m_list->currentIndex() < 0) {
        TranslatedMessageBox("Select a milking.");
        m_list->setFocus();
        return;
    }
    // Rows count from 0 and milkings from 1, so the first row gives milking 1.
    m_milking = m_list->currentIndex() + 1;
    CBaseDialog::accept();
}
