/*
 * Lets the user name an old herd file and a new one, checks both names and hands them to the
 * converter set from outside. The browse buttons fill the two boxes through Choose, and accept
 * reads the boxes again, so typed and chosen paths take the same way. The dialog closes as
 * accepted only after a successful conversion, with its two public result members filled.
 */
#include "database/ui/ConvertDatabaseDlg.h"

#include "database/Messages.h"
#include "platform/core/Text.h"
#include "windowkit/ui/HelpButton.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

std::string ConvertedHerdName(const std::string& oldPath) {
    std::filesystem::path p(oldPath);
    // Only the last extension is replaced: "farm.old.hrd" becomes "farm.old.hrdx".
    p.replace_extension(".hrdx");
    return p.string();
}

bool IsSameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // The overload with an error code does not throw for a missing file, which is the normal case
    // for a new herd's name.
    if (std::filesystem::equivalent(a, b, error))
        return true;
    if (!error)
        return false; // both exist and differ, or only one exists
    std::error_code ignored;
    // Without a usable answer from the disk the spelling decides: "a/../b.hrdx" and "b.hrdx" are
    // equal, since both are made absolute and "a/.." is dropped from the text.
    return std::filesystem::absolute(a, ignored).lexically_normal() ==
           std::filesystem::absolute(b, ignored).lexically_normal();
}

CConvertDatabaseDlg::CConvertDatabaseDlg(QWidget* parent) : CBaseDialog(394, parent) {
    setWindowTitle("Convert Herd");
    auto* grid = new QGridLayout(this);
    auto* oldLabel = new QLabel("The herd database from an earlier version of Vantora (before 5.0):", this);
    m_oldFile = new QLineEdit(this);
    m_oldFile->setObjectName("2027");
    auto* browseOld = new QPushButton("...", this);
    browseOld->setObjectName("1985");
    auto* newLabel = new QLabel("Save the converted database as:", this);
    m_newFile = new QLineEdit(this);
    m_newFile->setObjectName("2028");
    auto* browseNew = new QPushButton("...", this);
    browseNew->setObjectName("1986");
    auto* convert = new QPushButton("Convert", this);
    convert->setObjectName("1");
    // Enter presses Convert, which runs the same checks as a click.
    convert->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("2");
    m_open = new QCheckBox("Open the converted database when finished.", this);
    m_open->setObjectName("1134");
    m_help = new CHelpButton(this);
    grid->addWidget(oldLabel, 0, 0, 1, 3);
    grid->addWidget(m_oldFile, 1, 0, 1, 2);
    grid->addWidget(browseOld, 1, 2);
    grid->addWidget(newLabel, 2, 0, 1, 3);
    grid->addWidget(m_newFile, 3, 0, 1, 2);
    grid->addWidget(browseNew, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(convert);
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->addWidget(m_open, 5, 0, 1, 2);
    grid->addWidget(m_help, 5, 2, Qt::AlignRight);
    connect(browseOld, &QPushButton::clicked, this, [this] { BrowseOld(); });
    connect(browseNew, &QPushButton::clicked, this, [this] { BrowseNew(); });
    // Connected to the override below, so a click on Convert closes nothing until the checks and
    // the conversion have succeeded.
    connect(convert, &QPushButton::clicked, this, &CConvertDatabaseDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CConvertDatabaseDlg::reject);
}

bool CConvertDatabaseDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("ConvertDatabaseDlg");
    m_open->setChecked(true);
    // The file dialog for the old herd opens together with this one.
    QTimer::singleShot(0, this, [this] { BrowseOld(); });
    return true;
}

// Both browse buttons come through here, so a chooser that has been set replaces the open and the
// save dialog alike. An empty result means cancelled in either case.
std::string CConvertDatabaseDlg::Choose(bool save, const std::string& current) {
    if (m_choose)
        return m_choose(save, current);
    const QString start = QString::fromStdString(current);
    // DontConfirmOverwrite keeps the dialog from asking about an existing file; the choice merely
    // fills a box, and nothing is written at this point.
    if (save)
        return QFileDialog::getSaveFileName(this, {}, start,
                                            QString::fromStdString(Translate("Herd Database Files")) + " (*.hrdx);;" +
                                                QString::fromStdString(Translate("All Files")) + " (*)",
                                            nullptr, QFileDialog::DontConfirmOverwrite)
            .toStdString();
    return QFileDialog::getOpenFileName(this, {}, start,
                                        QString::fromStdString(Translate("Old Herd Database Files")) + " (*.hrd *.HRD);;" +
                                            QString::fromStdString(Translate("All Files")) + " (*)")
        .toStdString();
}

void CConvertDatabaseDlg::BrowseOld() {
    const std::string chosen = Choose(false, m_oldFile->text().toStdString());
    if (chosen.empty())
        return;
    m_oldFile->setText(QString::fromStdString(chosen));
    // A name is suggested only for an empty box, so one already typed or chosen survives, also
    // when another old file is picked later.
    if (m_newFile->text().isEmpty())
        m_newFile->setText(QString::fromStdString(ConvertedHerdName(chosen)));
}

void CConvertDatabaseDlg::BrowseNew() {
    const std::string chosen = Choose(true, m_newFile->text().toStdString());
    if (!chosen.empty())
        m_newFile->setText(QString::fromStdString(chosen));
}

// Each failed check shows its message, puts the focus in the box concerned and returns with the
// dialog still open. The empty tests come before the disk is asked, and the converter runs last.
void CConvertDatabaseDlg::accept() {
    const std::string oldPath = platform::Trim(m_oldFile->text().toStdString());
    const std::string newPath = platform::Trim(m_newFile->text().toStdString());
    if (oldPath.empty()) {
        TranslatedMessageBox("Please enter the name of the file to be converted or click the '...' button to browse for "
                             "the file.");
        m_oldFile->setFocus();
        return;
    }
    if (newPath.empty()) {
        TranslatedMessageBox("Please enter the name of the file to be created or click the '...' button.");
        m_newFile->setFocus();
        return;
    }
    if (!std::filesystem::exists(oldPath)) {
        TranslatedMessageBox(FormatTranslated("The file %s could not be found.", oldPath.c_str()));
        m_oldFile->setFocus();
        return;
    }
    // Converting a file onto itself would replace the only copy of the old herd.
    if (IsSameFile(oldPath, newPath)) {
        TranslatedMessageBox(
            "The converted herd database must be saved under another name than the herd database "
            "that is converted.",
            platform::MsgButtons::Ok, platform::MsgIcon::Error);
        m_newFile->setFocus();
        return;
    }
    // The converter is tested before the call because calling an empty std::function throws. A
    // false result leaves the dialog open with both paths in place, ready for another try.
    const bool converted = m_convert && m_convert(oldPath, newPath);
    if (!converted)
        return;
    TranslatedMessageBox(FormatTranslated("Vantora has successfully converted your herd database!"),
                         platform::MsgButtons::Ok, platform::MsgIcon::Information);
    // The results are set before the base class closes the dialog, so they are ready for a caller
    // that waits for its end.
    m_strNewFile = newPath;
    m_bOpenWhenFinished = m_open->isChecked();
    CBaseDialog::accept();
}
