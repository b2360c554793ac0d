#pragma once
// The Setup dialog of the pedigree window: how many generations, whether culled animals are left
// out of a progeny page, and the ordered lists of properties shown for the animal, its dams and its
// sires (daughters and sons in progeny mode). The window fills the members and reads them back on
// OK; the dialog itself keeps no settings.
#include "windowkit/ui/BaseDialog.h"

#include <string>
#include <vector>

class CHelpButton;
class CQueryFieldDef;
class CVantoraDoc;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;

class CPedigreeViewOptionsDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 280 };
    CPedigreeViewOptionsDlg(CVantoraDoc* document, bool progeny, QWidget* parent = nullptr);

    int m_generations = 4;
    bool m_omitCulled = false;
    std::vector<std::string> m_animalProperties;
    std::vector<std::string> m_damProperties;
    std::vector<std::string> m_sireProperties;

    // 0 the animal's list, 1 the dams', 2 the sires'.
    int GetEditedList() const { return m_edited; }
    void SelectList(int list);

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    std::vector<std::string>& Edited();
    void ShowList(int selectRow = -1);
    void UpdateButtons();
    void OnAdd(int index);
    void OnMove(int step);
    void OnRemove();

    CVantoraDoc* m_document;
    bool m_progeny;
    int m_edited;
    // The position in the edited list of the property each line shows: names the field catalogue
    // does not know stay in the list without a line.
    std::vector<size_t> m_lineEntries;

    QRadioButton* m_generationButtons[4];
    QCheckBox* m_omit;
    QRadioButton* m_listButtons[3];
    QListWidget* m_list;
    QComboBox* m_add;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_remove;
    CHelpButton* m_help = nullptr;
};
