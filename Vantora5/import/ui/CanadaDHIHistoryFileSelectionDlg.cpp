/*
 * Collects up to three history file names, each typed or browsed for, and returns them through
 * m_files. A caller may fill m_files beforehand to preset the boxes. Accepting requires at least
 * one name and checks that each name given exists before m_files is replaced. The position in
 * m_files tells which kind of file a name belongs to, so blanks are kept.
 */
#include "import/ui/CanadaDHIHistoryFileSelectionDlg.h"

#include "database/Messages.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/VTStatic.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <filesystem>

CCanadaDHIHistoryFileSelectionDlg::CCanadaDHIHistoryFileSelectionDlg(QWidget* parent)
    : CBaseDialog(IDD, parent) {
    setWindowTitle("Canada DHI History File Selection");
    auto* grid = new QGridLayout(this);
    auto* heading = new CVTStatic(
        "Type the names of the files that you want to import from Canada DHI.  You do not have to provide "
        "names for all of these fields.  To browse for a file, click the Browse button next to the file "
        "name entry field.",
        this);
    heading->setObjectName("1524");
    heading->setWordWrap(true);
    grid->addWidget(heading, 0, 0, 1, 2);
    const char* labels[3] = {"Historical Cow Identification File:",
                             "Historical Cow Terminated Lactation File:", "Historical Cow Test Detail File:"};
    const int editIDs[3] = {1905, 1906, 1907}, browseIDs[3] = {1908, 1909, 1910};
    for (int i = 0; i < 3; ++i) {
        // Each file takes two grid rows, label above edit box: for i = 2 these are rows 5 and 6,
        // which leaves row 7 for the button row.
        grid->addWidget(new QLabel(labels[i], this), 1 + 2 * i, 0, 1, 2);
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(QString::number(editIDs[i]));
        m_edits[i]->setMinimumWidth(380);
        m_browse[i] = new QPushButton("Browse...", this);
        m_browse[i]->setObjectName(QString::number(browseIDs[i]));
        grid->addWidget(m_edits[i], 2 + 2 * i, 0);
        grid->addWidget(m_browse[i], 2 + 2 * i, 1);
        // The lambda runs long after the loop ends, so it captures a copy of this pointer instead
        // of the index.
        QLineEdit* edit = m_edits[i];
        connect(m_browse[i], &QPushButton::clicked, this, [this, edit] { BrowseForHistoryFile(edit); });
    }
    grid->addLayout(MakeButtonRow(m_help, "1368"), 7, 0, 1, 2);
    m_help->hide();
}

bool CCanadaDHIHistoryFileSelectionDlg::OnInitDialog() {
    // Fewer than three preset names leave the remaining boxes blank; entries past the third are
    // ignored.
    for (size_t i = 0; i < 3 && i < m_files.size(); ++i)
        m_edits[i]->setText(QString::fromStdString(m_files[i]));
    m_help->SetHelpTopic("CanadaDHIHistoryFileSelectionDlg");
    return CBaseDialog::OnInitDialog();
}

void CCanadaDHIHistoryFileSelectionDlg::BrowseForHistoryFile(QLineEdit* edit) {
    FileRequest request;
    request.save = false;
    request.suggested = edit->text().toStdString();
    request.defaultSuffix = "his";
    request.descriptions = {"History Files", "All Files"};
    request.patterns = {"*.his", "*"};
    const std::string path = ::ChooseFile(request);
    // An empty path means no file was chosen, so the existing name is kept.
    if (!path.empty())
        edit->setText(QString::fromStdString(path));
}

bool CCanadaDHIHistoryFileSelectionDlg::CheckFileExists(QLineEdit* edit) {
    const std::string path = edit->text().toStdString();
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined yields false and is
    // reported like a missing file.
    if (std::filesystem::exists(std::filesystem::path(path), ec))
        return true;
    ShowMessageText(FormatTranslated("File %s does not exist.", path.c_str()));
    edit->setFocus();
    edit->selectAll();
    return false;
}

void CCanadaDHIHistoryFileSelectionDlg::accept() {
    if (std::all_of(std::begin(m_edits), std::end(m_edits),
                    [](QLineEdit* e) { return e->text().isEmpty(); })) {
        TranslatedMessageBox("Please enter at least one file name.");
        return;
    }
    // Stops at the first missing file, so the user sees one message at a time with the focus on
    // the box concerned.
    for (QLineEdit* edit : m_edits)
        if (!edit->text().isEmpty() && !CheckFileExists(edit))
            return;
    // Reached after all checks pass, so a refused OK leaves m_files alone. It now gets exactly
    // three entries: with just the second box filled, they are empty, the name, empty.
    m_files.clear();
    for (QLineEdit* edit : m_edits)
        m_files.push_back(edit->text().toStdString());
    CBaseDialog::accept();
}
