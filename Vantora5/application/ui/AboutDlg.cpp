/*
 * The constructor makes the widgets and the three texts; OnInitDialog copies the texts into the
 * labels later, so a change to the public text fields between the two still shows.
 */
#include "application/ui/AboutDlg.h"

#include "database/Messages.h"
#include "platform/core/Version.h"
#include "windowkit/ui/VTStatic.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

std::string CAboutDlg::VersionLine() {
    // The minor number is padded to three digits, so 7 becomes 007, and the letter follows it
    // directly.
    return FormatTranslated("Vantora Version %d.%03d%c", platform::kVersionMajor, platform::kVersionMinor,
                            platform::kVersionLetter);
}

CAboutDlg::CAboutDlg(QWidget* parent)
    : CBaseDialog(IDD, parent), m_buildDate("Mar  8 2018"), m_versionLine(VersionLine()),
      m_informationLine("Tarnwell Software") {
    setWindowTitle("About Vantora");
    auto* layout = new QVBoxLayout(this);
    m_version = new CVTStatic(this);
    m_version->setObjectName("1392");
    layout->addWidget(m_version);
    m_information = new CVTStatic(this);
    m_information->setObjectName("1613");
    layout->addWidget(m_information);
    m_date = new QLabel(this);
    m_date->setObjectName("2077");
    layout->addWidget(m_date);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("1");
    // The default button, so Enter closes the box through accept() as a click on it does.
    ok->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);
}

bool CAboutDlg::OnInitDialog() {
    // The version line is translated as a whole when it is made; the other two are names and a date.
    ExcludeFromTranslation(1392);
    // The labels are named by their object names in this dialog, so the numbers here must match
    // those set in the constructor.
    ExcludeFromTranslation(1613);
    ExcludeFromTranslation(2077);
    m_version->setText(QString::fromStdString(m_versionLine));
    m_information->setText(QString::fromStdString(m_informationLine));
    m_date->setText(QString::fromStdString(m_buildDate));
    CBaseDialog::OnInitDialog();
    m_version->SetBold(true);
    m_information->SetItalic(true);
    return true;
}
