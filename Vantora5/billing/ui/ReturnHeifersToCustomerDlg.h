#pragma once
// Returns heifers to their owner: the animals a view had selected, each checked, the exit date
// (today at first) and notes. OK records the exit of the checked ones and moves them into "Not in
// Herd", all at once or, after a failure, not at all.
#include "windowkit/ui/BaseDialog.h"

#include <vector>

class CHelpButton;
class CMyCheckListBox;
class CVTDateCtrl;
class CVantoraDoc;
class QLineEdit;

class CReturnHeifersToCustomerDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 277 };
    CReturnHeifersToCustomerDlg(const std::vector<int>& animalIDs, CVantoraDoc* document,
                                QWidget* parent = nullptr);

    CVTDateCtrl* GetDateCtrl() const { return m_date; }
    CMyCheckListBox* GetAnimalList() const { return m_animals; }
    QLineEdit* GetNotesEdit() const { return m_notesEdit; }

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    std::vector<int> m_animalIDs;
    std::string m_notes;
    CVantoraDoc* m_document;
    CVTDateCtrl* m_date = nullptr;
    CMyCheckListBox* m_animals = nullptr;
    QLineEdit* m_notesEdit = nullptr;
    CHelpButton* m_help = nullptr;
};

// The views' "Return Selected Animals to Customer" command: the dialog on the selected animals, in
// the view's order (nothing happens without any). After OK every window of the herd is told that
// the herd's data changed; true then.
bool ReturnSelectedAnimalsToCustomer(CVantoraDoc& document, const std::vector<int>& animalIDs,
                                     QWidget* parent);
