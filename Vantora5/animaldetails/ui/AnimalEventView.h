#pragma once
// The events and reminders window: the recorded events, or the reminders, of a set of animals over
// a range of dates and of chosen event types, with adding, editing, removing and converting them,
// the printed list and the comma-separated export. Updates of other windows only mark the list
// stale; the user refreshes it.
#include "events/EventListing.h"
#include "windowkit/ui/BaseView.h"

#include <QWidget>
#include <string>
#include <vector>

class CAnimalEventView;
class IHerdWindows;
class CMyCheckListBox;
class CVantoraDoc;
class CVTDateCtrl;
class CVTListCtrl;
class CVTStatic;
class QPushButton;
class QToolBar;

// The pop-up check list of event types; what it changes goes straight into the view's type filter.
class CEventFilterDlg : public QWidget {
    Q_OBJECT
public:
    enum { IDD = 156 };
    CEventFilterDlg(CAnimalEventView& view, QWidget* parent);
    // Fills the lines from the herd's event types and shows the pop-up with its corner at the point,
    // kept inside the screen.
    void Popup(const QPoint& at);
    CMyCheckListBox* GetList() const { return m_list; }

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill();
    void OnCheckChanged(int index);

    CAnimalEventView& m_view;
    CMyCheckListBox* m_list;
    bool m_changed = false;
};

// The range panel on the view's toolbar: From, To and "Filter...".
class CEventDateRangeDlg : public QWidget {
    Q_OBJECT
public:
    enum { IDD = 103 };
    CEventDateRangeDlg(CAnimalEventView& view, QWidget* parent);
    // Shows the view's range in the two dates, each limiting the other.
    void ShowRange();
    void OnFilter();
    CVTDateCtrl* GetFrom() const { return m_from; }
    CVTDateCtrl* GetTo() const { return m_to; }
    CEventFilterDlg* GetFilter() const { return m_filter; }

private:
    void OnFromChanged();
    void OnToChanged();
    void UpdateLimits();

    CAnimalEventView& m_view;
    CVTDateCtrl* m_from;
    CVTDateCtrl* m_to;
    QPushButton* m_filterButton;
    CEventFilterDlg* m_filter;
    bool m_showing = false;
};

class CAnimalEventView : public CBaseView {
    Q_OBJECT
public:
    explicit CAnimalEventView(QWidget* parent = nullptr);
    ~CAnimalEventView() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::View* sender, long hint) override;
    // Never the open view of an object: every opener gets a window of its own.
    int GetObjectID() const override { return -1; }

    // What an opener sets before ShowList.
    void SetEventsMode(bool events) { m_filter.Reminders = !events; }
    bool IsEventsMode() const { return !m_filter.Reminders; }
    void SetAllDates(bool allDates) { m_allDates = allDates; }
    void SetAllAnimals(bool allAnimals) { m_allAnimals = allAnimals; }
    void AddAnimals(const std::vector<int>& animalIDs);
    // Fixes the range on the first call, then the title and the rows.
    void ShowList();
    void FillList();
    // The status line asks the user to refresh.
    void ShowRefreshPrompt();

    CEventListFilter& GetFilter() { return m_filter; }
    const std::string& GetTitle() const { return m_title; }
    CVTListCtrl* GetList() const { return m_list; }
    CVTStatic* GetStatus() const { return m_status; }
    QToolBar* GetToolBar() const { return m_toolbar; }
    CEventDateRangeDlg* GetRangePanel() const { return m_range; }
    CVantoraDoc* GetHerd() const;

    void OnRemove();
    void OnEdit(bool firstSelected);
    void OnConvert();
    void OnPrint();
    void OnExport();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void RegisterCommands();
    std::vector<int> SelectedRows() const;
    bool CanEdit() const;
    void UpdateTitle();
    void RefreshToolBar();

    CVTStatic* m_status = nullptr;
    CVTListCtrl* m_list = nullptr;
    QToolBar* m_toolbar = nullptr;
    CEventDateRangeDlg* m_range = nullptr;
    std::vector<int> m_animals;
    CEventListFilter m_filter;
    bool m_allDates = false;
    bool m_allAnimals = false;
    bool m_setUp = false;
    bool m_columns = false;
    std::string m_title;
};

// What the events window and the details pages share.
// The selected rows of a list, in list order.
std::vector<int> SelectedListRows(const CVTListCtrl& list);
// Asks, then deletes the events of the rows (whose data is the EventID) with their pending reminders
// and updates all views; false when the user said No.
bool RemoveListedEvents(CVantoraDoc& herd, const CVTListCtrl& list, const std::vector<int>& rows);
// Completes the printout with the herd's header, today's date and the user's list settings, writes
// it into a temporary page and shows that in a page window.
void PrintEventList(IHerdWindows& windows, CEventListPrintout printout);
