#pragma once
// The Events and Reminders pages of the details window: the animal's recorded events, or its
// reminders, with the days since (or until) each, and adding, editing, removing, printing them and
// opening them in a window of their own.
#include "animaldetails/ui/AnimalDetailsView.h"

class CVTListCtrl;
class CVTStatic;
class QPushButton;

class CAnimalDetailsEventsPage : public CAnimalDetailsBasePage {
    Q_OBJECT
public:
    enum { IDD = 235 };
    CAnimalDetailsEventsPage(CAnimalDetailsView& view, bool events);

    bool IsEventsPage() const { return m_events; }
    CVTListCtrl* GetList() const { return m_list; }
    void FillList();
    void OnAdd();
    void OnEdit();
    void OnRemove();
    void OnPrint();
    void OnShowInWindow();

protected:
    bool OnInitDialog() override;
    void Load() override;
    bool Save() override { return true; }

private:
    std::vector<int> SelectedRows() const;
    bool IsReserved(int eventID);
    void UpdateButtons();

    bool m_events;
    CVTListCtrl* m_list;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_remove;
    QPushButton* m_print;
    CVTStatic* m_link;
};
