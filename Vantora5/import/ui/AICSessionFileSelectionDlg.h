#pragma once
// Picks the AIC Herd Tracker-ID session files to import: the session files of a folder that start
// on or after a moment (by default one minute after the last session imported), each numbered
// within its day and ticked. OK remembers the folder and the last session chosen.
#include "import/AICSessionFiles.h"
#include "windowkit/ui/BaseDialog.h"

#include <string>
#include <vector>

class CHelpButton;
class CMyCheckListBox;
class CVTDateCtrl;
class QLineEdit;
class QTimeEdit;
class QPushButton;

class CAICSessionFileSelectionDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 341 };
    explicit CAICSessionFileSelectionDlg(QWidget* parent = nullptr);

    // After OK: the full paths of the ticked files in list order.
    std::vector<std::string> m_files;

    QLineEdit* FolderBox() const { return m_folder; }
    CVTDateCtrl* DatePicker() const { return m_date; }
    QTimeEdit* TimePicker() const { return m_time; }
    CMyCheckListBox* FileList() const { return m_list; }
    QPushButton* RefreshButton() const { return m_refresh; }

    void OnRefresh();
    void OnSelectAll();
    void OnSelectNone();
    void accept() override;
    void reject() override;

protected:
    bool OnInitDialog() override;

private:
    void OnBrowse();
    void ClearFileList();

    std::vector<AICSessionFile> m_listed; // the files of the list's items, in list order
    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
    CVTDateCtrl* m_date = nullptr;
    QTimeEdit* m_time = nullptr;
    CMyCheckListBox* m_list = nullptr;
    QPushButton* m_refresh = nullptr;
    CHelpButton* m_help = nullptr;
};
