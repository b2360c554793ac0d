#pragma once
// The reasons of one category (why animals enter the herd, or why they leave it): the list is edited
// in the window and written as a whole on OK.
#include "windowkit/ui/BaseDialog.h"

#include <string>

class CHelpButton;
class CVantoraDoc;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CReasonCodeDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 217 };
    // category: 0 entrance reasons, 1 exit reasons.
    CReasonCodeDlg(CVantoraDoc* document, int category, QWidget* parent = nullptr);

    // The caption; set before the dialog runs (empty keeps "Edit/Add Reason").
    std::string m_strTitle;

public slots:
    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    void OnSelectionChanged();
    void OnEdited();
    void OnNew();
    void OnDelete();
    void EnableEditing(bool enable);

    CVantoraDoc* m_document;
    int m_category;
    QTreeWidget* m_list;
    QLineEdit* m_reason;
    QLineEdit* m_description;
    QPushButton* m_new;
    QPushButton* m_delete;
    CHelpButton* m_help;
    // Keeps the list and the edits from updating each other in a loop.
    bool m_updating = false;
};
