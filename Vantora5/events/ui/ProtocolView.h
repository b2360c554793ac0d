#pragma once
// The window of one protocol design: one row per enrolment of an animal, one column per step, each
// step showing when it happened or when it is due, coloured by its status. A click on a step that
// is still open records it through the event dialog; the window also stops and deletes enrolments,
// opens the design dialog and saves the design, prints the schedule and exports it.
#include "events/ProtocolType.h"
#include "platform/core/DateTime.h"
#include "windowkit/ui/BaseView.h"

#include <memory>
#include <string>
#include <vector>

class IHerdWindows;
class CProtocolView;
class CVantoraDoc;
class CVTDateCtrl;
class CVTListCtrl;
class CVTStatic;
class QCheckBox;
class QToolBar;

// The bar on the view's toolbar: the earliest start date listed, and whether only running
// enrolments are listed. Neither refreshes the list by itself.
class CProtocolDateRangeDlg : public QWidget {
    Q_OBJECT
public:
    enum { IDD = 330 };
    CProtocolDateRangeDlg(CProtocolView& view, QWidget* parent);
    void ShowDate(const platform::DateTime& date);
    CVTDateCtrl* GetDate() const { return m_date; }
    QCheckBox* GetActiveOnly() const { return m_activeOnly; }

private:
    CProtocolView& m_view;
    CVTDateCtrl* m_date;
    QCheckBox* m_activeOnly;
    bool m_showing = false;
};

class CProtocolView : public CBaseView {
    Q_OBJECT
public:
    enum { IDD = 329 };
    explicit CProtocolView(QWidget* parent = nullptr);
    ~CProtocolView() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::View* sender, long hint) override;
    int GetObjectID() const override;
    bool CanCloseView() override;
    bool HasUnsavedWork() const override { return m_designChanged && m_protocol; }

    // What the opener sets, then LoadProtocol and ShowList.
    void SetProtocol(CProtocolType* protocol) { m_protocol = protocol; }
    CProtocolType* GetProtocol() const { return m_protocol; }
    bool LoadProtocol();
    // Sets the start date and the active-only box from the settings on the first call; refreshes.
    void ShowList();
    void Refresh();

    void OnDesign();
    bool OnSave();
    void OnStop();
    void OnDelete();
    void OnExport();
    void OnPrint();
    void OnDetails();
    // Records the step of the cell through the event dialog (a click on a step still open).
    void OnRecordStep(int row, int column);
    // Selects the enrolment's row; with ask, offers to stop an enrolment whose every step is done.
    void SelectEnrolment(int protocolID, bool ask);

    const platform::DateTime& GetStartDate() const { return m_startDate; }
    void SetStartDate(const platform::DateTime& date) { m_startDate = date; }
    bool IsDesignChanged() const { return m_designChanged; }
    const std::string& GetTitle() const { return m_title; }
    CVTListCtrl* GetList() const { return m_list; }
    QToolBar* GetToolBar() const { return m_toolbar; }
    CProtocolDateRangeDlg* GetRangeBar() const { return m_range; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    IHerdWindows* HerdWindows() const;
    CVantoraDoc* GetHerd() const;
    void RegisterCommands();
    void RefreshToolBar();
    void SetFrameTitle();
    void RememberBar();
    std::vector<int> SelectedRows() const;
    std::vector<int> SelectedProtocolIDs() const;
    const CProtocolItem* RowItem(int row) const;

    CProtocolType* m_protocol = nullptr;
    platform::DateTime m_startDate;
    bool m_shown = false;
    bool m_designChanged = false;
    std::unique_ptr<CProtocolItemList> m_enrolments;
    std::string m_title;
    CVTListCtrl* m_list = nullptr;
    QToolBar* m_toolbar = nullptr;
    CProtocolDateRangeDlg* m_range = nullptr;
};
