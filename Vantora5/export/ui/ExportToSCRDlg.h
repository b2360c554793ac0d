#pragma once
// The dialog that writes either parlour file of the export engine: the Dataflow II status file or
// the Parlour Server file, for which it also keeps the two sort lists in the herd file. The run
// happens on the window's thread; the engine's callbacks run the window's events so that Cancel
// works while it goes on.
#include "export/ExportData.h"
#include "export/ui/ExportFileField.h"
#include "windowkit/ui/BaseDialog.h"

#include <functional>

class CHelpButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class CExportToSCRDlg : public CBaseDialog, public CExportData {
    Q_OBJECT
public:
    CExportToSCRDlg(CVantoraDoc* document, int exportType, QWidget* parent = nullptr);

    // Chooses the file to write; the box's text comes in, "" means cancelled. A file dialog unless a
    // test sets another.
    using FileChooser = ExportFileChooser;
    void SetFileChooser(FileChooser chooser) { m_choose = std::move(chooser); }
    // Called from inside each engine callback while a run goes on (tests press Cancel there).
    std::function<void()> m_duringRun;

    QLineEdit* FileBox() const { return m_file; }
    QCheckBox* SortBox(int side) const { return m_sortBox[side]; }
    QComboBox* SortList(int side) const { return m_sortList[side]; }
    QLineEdit* SortCount(int side) const { return m_sortCount[side]; }
    QPlainTextEdit* Log() const { return m_log; }
    QPushButton* ExportButton() const { return m_export; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Export and Cancel: Cancel during a run only asks the run to stop.
    void accept() override;
    void reject() override;

protected:
    bool OnInitDialog() override;
    bool OnExportMessage(int type, const std::string& text) override;
    bool OnExportProgress(int percent, int count) override;

private:
    void OnBrowse();
    void OnSortClicked(int side);
    bool PumpMessages();
    void SetRunning(bool running);

    int m_nExportType;
    bool m_bCancelRequested = false;
    bool m_bRunning = false;
    FileChooser m_choose;

    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QCheckBox* m_sortBox[2] = {};
    QComboBox* m_sortList[2] = {};
    QLabel* m_sortLabel[2] = {};
    QLineEdit* m_sortCount[2] = {};
    QProgressBar* m_progress = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_cancel = nullptr;
    CHelpButton* m_help = nullptr;
};
