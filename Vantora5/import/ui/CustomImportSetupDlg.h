#pragma once
// Edits one custom import definition of the herd file: its name, the header lines to skip, the
// passes, the file-name pattern, the date layout, delimited or fixed columns, and the ordered list
// of fields with their columns. OK checks the whole definition and rewrites it; Cancel keeps it.
#include "windowkit/ui/BaseDialog.h"

class CHelpButton;
class CVantoraDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

class CCustomImportSetupDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 246 };
    CCustomImportSetupDlg(CVantoraDoc* document, int customImportID, QWidget* parent = nullptr);

    QLineEdit* NameBox() const { return m_name; }
    QLineEdit* SkipLinesBox() const { return m_skipLines; }
    QLineEdit* PassesBox() const { return m_passes; }
    QLineEdit* PatternBox() const { return m_pattern; }
    QComboBox* DateList() const { return m_dateList; }
    QCheckBox* DelimitedBox() const { return m_delimited; }
    QCheckBox* SemicolonBox() const { return m_semicolons; }
    QListWidget* FieldChoices() const { return m_choices; }
    QLineEdit* FromBox() const { return m_from; }
    QLineEdit* ToBox() const { return m_to; }
    QTreeWidget* FieldList() const { return m_fields; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* UpButton() const { return m_up; }
    QPushButton* DownButton() const { return m_down; }

    void OnAddField();
    void OnRemoveField();
    void OnMoveUp();
    void OnMoveDown();
    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    // Reads the boxes into the members with their range checks; false after the refusal shown.
    bool TakeValues();
    void OnDelimitedClicked();
    void OnFieldChoiceChanged();
    void OnFieldListChanged();
    void AddRow(int fieldType, const QString& from, const QString& to);
    // Exchanges the texts of two rows and selects the second.
    void SwapRows(int row, int other);

    CVantoraDoc* m_document;
    int m_customImportID;
    std::string m_strName;
    int m_numSkipLines = 0;
    int m_numPasses = 1;
    std::string m_strPattern;
    int m_firstColumn = 0;
    int m_lastColumn = 0;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_skipLines = nullptr;
    QLineEdit* m_passes = nullptr;
    QLineEdit* m_pattern = nullptr;
    QComboBox* m_dateList = nullptr;
    QCheckBox* m_delimited = nullptr;
    QCheckBox* m_semicolons = nullptr;
    QListWidget* m_choices = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QTreeWidget* m_fields = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    CHelpButton* m_help = nullptr;
};
