#pragma once
// Converts a herd file of the old format (".hrd", versions before 5.0) into a herd file of the
// current format: collects the two paths and whether to open the result, and runs the conversion.
#include "windowkit/ui/BaseDialog.h"

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class CHelpButton;

class CConvertDatabaseDlg : public CBaseDialog {
    Q_OBJECT
public:
    explicit CConvertDatabaseDlg(QWidget* parent = nullptr);

    // After OK: the converted herd and whether to open it.
    std::string m_strNewFile;
    bool m_bOpenWhenFinished = false;

    // Chooses a file: `save` for the new file; the box's text comes in, "" means cancelled. A file
    // dialog unless a test sets another.
    using FileChooser = std::function<std::string(bool save, const std::string& current)>;
    void SetFileChooser(FileChooser chooser) { m_choose = std::move(chooser); }
    // Runs the conversion: the application gives its converter, a test its own; a dialog given none
    // converts nothing.
    using Converter = std::function<bool(const std::string& oldPath, const std::string& newPath)>;
    void SetConverter(Converter converter) { m_convert = std::move(converter); }

    QLineEdit* OldFileBox() const { return m_oldFile; }
    QLineEdit* NewFileBox() const { return m_newFile; }

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    void BrowseOld();
    void BrowseNew();
    std::string Choose(bool save, const std::string& current);

    QLineEdit* m_oldFile = nullptr;
    QLineEdit* m_newFile = nullptr;
    QCheckBox* m_open = nullptr;
    CHelpButton* m_help = nullptr;
    FileChooser m_choose;
    Converter m_convert;
};

// The name of the converted file: the old path with its extension replaced by ".hrdx" (a name
// without an extension gets ".hrdx" added; a dot in a folder name is left alone).
std::string ConvertedHerdName(const std::string& oldPath);
// Whether two paths name one file: the same file when both exist (links and other spellings
// included), else the same absolute path. Reads nothing, so a named pipe never blocks it.
bool IsSameFile(const std::string& a, const std::string& b);
