#pragma once
// The dialog that prepares the PC-DART export file: the user names the status file PC-DART left
// after the last test day and the folder for "PCD-DAT.001", and presses Export. The run happens on
// the window's thread and runs the window's events between animals, so that Stop works; the same
// dialog may run any number of exports.
#include "export/AnimalStatusFile.h"
#include "export/ui/ExportFileField.h"
#include "export/ui/ExportRunDialog.h"
#include "platform/core/DateTime.h"

class CVantoraDoc;
class QLineEdit;

class CExportToDRMSDlg : public CExportRunDialog {
    Q_OBJECT
public:
    CExportToDRMSDlg(CVantoraDoc* document, QWidget* parent = nullptr);

    // Chooses the status file; the box's text comes in, "" means cancelled. A file dialog unless a
    // test sets another.
    void SetFileChooser(ExportFileChooser chooser) { m_choose = std::move(chooser); }

    QLineEdit* StatusFileBox() const { return m_statusFile; }
    QLineEdit* FolderBox() const { return m_folder; }
    // The status list of the last run: the status file's records, then the animals it identified.
    const CAnimalStatusRecordList& GetStatusList() const { return m_statusList; }

    void OnExport() override;

protected:
    bool OnInitDialog() override;

private:
    void OnBrowseStatusFile();
    void OnBrowseFolder();
    void SetStatus(const std::string& text);

    CVantoraDoc* m_pDoc;
    CAnimalStatusRecordList m_statusList;
    platform::DateTime m_statusFileDate;
    ExportFileChooser m_choose;

    QLineEdit* m_statusFile = nullptr;
    QLineEdit* m_folder = nullptr;
};
