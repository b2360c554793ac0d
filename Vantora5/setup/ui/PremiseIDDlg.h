/*
 * Declares a dialog for one group, chosen by its ID, that loads its values on opening and saves
 * them on OK.
 */
#pragma once
// The properties of an animal group: its premise identifier and its group number.
#include "windowkit/ui/BaseDialog.h"

#include <string>

class CHelpButton;
class CVantoraDoc;
class QCheckBox;
class QLabel;
class QLineEdit;

class CPremiseIDDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 327 };
    CPremiseIDDlg(CVantoraDoc* document, int groupID, QWidget* parent = nullptr);

public slots:
    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    // Enables the number and its label only while the box is checked.
    void OnAssignNumber();

    CVantoraDoc* m_document;
    // Set once by the constructor, and used for loading, comparing and saving.
    int m_groupID;
    QLineEdit* m_premiseID;
    QCheckBox* m_assignNumber;
    QLabel* m_numberLabel;
    QLineEdit* m_number;
    QLabel* m_info;
    CHelpButton* m_help;
};
