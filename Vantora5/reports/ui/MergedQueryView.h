#pragma once
// The merged list window: the animals that meet any of the chosen check lists on one date, each
// once, with the lists' shown values and the numbers of the lists it meets; the legend below says
// which number is which list. It is built on the list view for its lists, toolbar and the commands
// on the selected animals (GetSelectedIDs), but is never saved: Refresh builds it, Lists chooses
// the lists and the date.
#include "reports/MergedList.h"
#include "reports/ui/QueryView.h"
#include "windowkit/ui/BaseDialog.h"

class CMyCheckListBox;
class CVTDateCtrl;
class QPlainTextEdit;

class CMergedQueryView : public CQueryView {
    Q_OBJECT
public:
    static constexpr int kFormID = 247;
    explicit CMergedQueryView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(platform::View* sender, long hint) override;
    bool CanCloseView() override { return true; }
    int GetObjectID() const override { return -1; }

    // The check lists to merge, in order; shown from the next Refresh.
    void SetLists(const std::vector<int>& listIDs) { m_lists = listIDs; }
    const std::vector<int>& GetLists() const { return m_lists; }
    void GenerateList() override;
    void OnMergedRefresh();
    // The setup dialog (Design and Lists).
    void OnSetup();
    bool PrintMergedList();
    void OnMergedExport();

    QPlainTextEdit* GetNotes() const { return m_notes; }
    const CMergedListTable& GetMergedTable() const { return m_merged; }

private:
    std::vector<int> m_lists;
    CMergedListTable m_merged;
    QPlainTextEdit* m_notes;
};

// Chooses the lists of a merged list and its date.
class CMergedListDesignDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 251 };
    CMergedListDesignDlg(CHerdDocument* document, QWidget* parent = nullptr);
    void accept() override;

    std::vector<int> m_lists;
    platform::DateTime m_asOf;
    CMyCheckListBox* m_listBox;
    CVTDateCtrl* m_date;

protected:
    bool OnInitDialog() override;

private:
    CHerdDocument* m_document;
};
