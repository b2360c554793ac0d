#pragma once
// Names the up to three files of a Canada DHI herd history: the cow identification, terminated
// lactation and test detail files. Any may be left out, but one must be given, and every one given
// must exist.
#include "windowkit/ui/BaseDialog.h"

#include <string>
#include <vector>

class CHelpButton;
class QLineEdit;
class QPushButton;

class CCanadaDHIHistoryFileSelectionDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 305 };
    explicit CCanadaDHIHistoryFileSelectionDlg(QWidget* parent = nullptr);

    // In: up to three earlier files in the order identification, terminated lactation, test
    // detail. After OK: exactly three, an empty text for a file not given. Cancel leaves it.
    std::vector<std::string> m_files;

    QLineEdit* FileBox(int index) const { return m_edits[index]; }
    QPushButton* BrowseButton(int index) const { return m_browse[index]; }

    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    void BrowseForHistoryFile(QLineEdit* edit);
    bool CheckFileExists(QLineEdit* edit);

    QLineEdit* m_edits[3] = {};
    QPushButton* m_browse[3] = {};
    CHelpButton* m_help = nullptr;
};
