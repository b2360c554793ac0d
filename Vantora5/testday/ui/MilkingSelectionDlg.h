#pragma once
// Asks which milking of the test day a file being imported holds.
#include "windowkit/ui/BaseDialog.h"

#include <string>

class CHerdDocument;
class QComboBox;
class QLabel;

class CMilkingSelectionDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 349 };
    CMilkingSelectionDlg(CHerdDocument* document, const std::string& fileName, QWidget* parent = nullptr);

    // 1 to the herd's milkings per day after OK; -1 before.
    int m_milking = -1;

    QComboBox* GetMilkingList() const { return m_list; }
    QLabel* GetFileLabel() const { return m_file; }

public:
    void accept() override;

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowFileName();

    CHerdDocument* m_document;
    std::string m_fileName;
    QLabel* m_file;
    QComboBox* m_list;
};
