#pragma once
// The dialog that writes the standard send file of a date range. The run happens on the window's
// thread and runs the window's events between animals, so that Stop works; the same dialog may run
// any number of exports.
#include "export/ui/ExportFileField.h"
#include "export/ui/ExportRunDialog.h"
#include "platform/core/DateTime.h"

#include <functional>

class CVantoraDoc;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;

class CExportToSSFDlg : public CExportRunDialog {
    Q_OBJECT
public:
    CExportToSSFDlg(CVantoraDoc* document, QWidget* parent = nullptr);

    // Chooses the file to write; the box's text comes in, "" means cancelled. A file dialog unless a
    // test sets another.
    using FileChooser = ExportFileChooser;
    void SetFileChooser(FileChooser chooser) { m_choose = std::move(chooser); }

    // The range proposed: from the day after the last run's end (or 30 days back) to today.
    platform::DateTime m_dtFrom;
    platform::DateTime m_dtTo;

    QLineEdit* FileBox() const { return m_file; }
    QDateEdit* FromBox() const { return m_from; }
    QDateEdit* ToBox() const { return m_to; }
    QListWidget* Kinds() const { return m_kinds; }

    void OnExport() override;

protected:
    bool OnInitDialog() override;

private:
    void OnBrowse();

    CVantoraDoc* m_pDoc;
    FileChooser m_choose;

    QLineEdit* m_file = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QCheckBox* m_numbers = nullptr;
    QListWidget* m_kinds = nullptr;
};
