#pragma once
// The window shared by the exports of a date range (the standard send file, the DII and Provo
// files, the printed test-day report): a file field with Browse, the range, the kinds of
// information as a check list, and the run's controls of the export run dialog; the same window
// may run any number of exports.
#include "export/ExportRange.h"
#include "export/ui/ExportFileField.h"
#include "export/ui/ExportRunDialog.h"

#include <string>
#include <utility>
#include <vector>

class CVantoraDoc;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;

class CDatedExportDlg : public CExportRunDialog {
    Q_OBJECT
public:
    // Chooses the file to write; the box's text comes in, "" means cancelled. A file dialog unless a
    // test sets another.
    using FileChooser = ExportFileChooser;
    void SetFileChooser(FileChooser chooser) { m_choose = std::move(chooser); }

    // The range proposed: from the day after the last complete run's end (or 30 days back) to today.
    platform::DateTime m_dtFrom;
    platform::DateTime m_dtTo;

    QLineEdit* FileBox() const { return m_file; }
    QDateEdit* FromBox() const { return m_from; }
    QDateEdit* ToBox() const { return m_to; }
    QListWidget* Kinds() const { return m_kinds; }
    QCheckBox* NumbersBox() const { return m_numbers; }

protected:
    CDatedExportDlg(int templateId, CVantoraDoc* document, QWidget* parent);

    // The start of a run: the range of the two pickers, as whole days, taken into m_dtFrom and
    // m_dtTo; the message field emptied.
    ExportRange TakePickedRange();
    // Fills the list: each text translated, its code as item data, checked.
    void AddKinds(const std::vector<std::pair<const char*, int>>& kinds);
    // The codes of the checked kinds, in list order.
    std::vector<int> CheckedKinds() const;
    // The file field's name, with the extension added when it has no "." at all; empty after the
    // message that asks for one.
    std::string FileName(const char* extension);
    // Browse offers files of one kind ("ssf", "Standard Send Files", "*.ssf") and all files.
    void SetBrowseFilter(const char* suffix, const char* description, const char* pattern);
    // The run's buttons, and the choices, which hold for the whole run.
    void SetRunning(bool running);

    CVantoraDoc* m_pDoc;
    FileChooser m_choose;

    QLabel* m_prompt = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QCheckBox* m_numbers = nullptr;
    QListWidget* m_kinds = nullptr;
};
