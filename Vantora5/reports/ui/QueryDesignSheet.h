#pragma once
// The list design sheet: the General page (name, RFID note, default event type, as-of date,
// automatic refresh), the Data page (the conditions, edited in the query-criteria control) and the
// Additional Data page (test-day or per-milking columns and summary rows). It works on the list
// of a list view; OK writes the pages that were shown into the list and never writes the herd
// file (the view's Save does). The as-of date follows the date field at once, even on Cancel.
#include "windowkit/ui/BaseDialog.h"
#include "windowkit/ui/BasePropertyPage.h"

#include <string>
#include <vector>

class CHerdDocument;
class CQuery;
class CQueryFieldDef;
class CQueryView;
class CVTDateCtrl;
class CVTQuery;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class CQueryDesignGeneralPage : public CBasePropertyPage {
    Q_OBJECT
public:
    enum { IDD = 215 };
    CQueryDesignGeneralPage(CHerdDocument* document, CQueryView* view, QWidget* parent = nullptr);
    void LoadFromList();
    bool Validate();
    void Apply();

    QLineEdit* m_name;
    QLineEdit* m_rfidNote;
    QComboBox* m_eventType;
    CVTDateCtrl* m_asOf;
    QCheckBox* m_autoRefresh;

protected:
    bool OnInitDialog() override;

private:
    CHerdDocument* m_document;
    CQueryView* m_view;
    bool m_comboFilled = false;
};

class CQueryDesignDataPage : public CBasePropertyPage {
    Q_OBJECT
public:
    enum { IDD = 214 };
    CQueryDesignDataPage(CHerdDocument* document, CQueryView* view, QWidget* parent = nullptr);
    // Whether the query-criteria control could be made; the sheet does not open without it.
    bool IsControlCreated() const;
    QString GetControlError() const { return m_controlError; }

    void LoadConditions(bool replace);
    bool Validate();
    void StoreConditions();
    void UpdateButtons();

    void OnAnd() { SetBeginOR(false); }
    void OnOr() { SetBeginOR(true); }
    void OnDelete();
    void OnInsert();
    void OnMove(int step);
    void OnSort(int direction);

    CVTQuery* m_criteria;
    QPushButton* m_delete;
    QPushButton* m_insert;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_or;
    QPushButton* m_and;
    QRadioButton* m_ascending;
    QRadioButton* m_descending;

protected:
    bool OnInitDialog() override;

private:
    // What a row carries that the control does not know: its synchronisation flag and whether it
    // holds the list's sort. Kept in step with the rows through the page's own buttons; rows the
    // user adds at the end of the table get a fresh entry.
    struct RowState {
        int key = 0;
        bool includeInHotSynch = false;
        int storedSort = 0; // the row's stored sort, written back while the user leaves the sort alone
        // A stored choice that is none of the property's choices, kept while the row keeps its
        // property and shows no choice.
        const CQueryFieldDef* unmatchedOf = nullptr;
        std::string unmatched;
    };
    void SyncRowStates();
    void SetBeginOR(bool beginOR);
    void Changed();

    CHerdDocument* m_document;
    CQueryView* m_view;
    QString m_controlError;
    int m_defaultField = 0;
    std::vector<RowState> m_rows;
    int m_nextKey = 0;
    int m_sortKey = -1; // the key of the row that carries the sort, -1 none
    int m_sortDirection = 1;
    bool m_sortTouched = false; // the user chose or deleted the sort
};

class CQueryDesignAdditionalDataPage : public CBasePropertyPage {
    Q_OBJECT
public:
    enum { IDD = 297 };
    CQueryDesignAdditionalDataPage(CQueryView* view, QWidget* parent = nullptr);
    void LoadFromList();
    void EnableGroups();
    void Apply();

    QCheckBox* m_testDayGroup;
    QCheckBox* m_milkingGroup;
    QLineEdit* m_testDayDays;
    QLineEdit* m_milkingDays;
    std::vector<std::pair<QCheckBox*, int>> m_testDayBoxes;
    std::vector<std::pair<QCheckBox*, int>> m_milkingBoxes;
    std::vector<std::pair<QCheckBox*, int>> m_summaryBoxes;

protected:
    bool OnInitDialog() override;

private:
    CQueryView* m_view;
};

class CQueryDesignPropertySheet : public CBaseDialog {
    Q_OBJECT
public:
    CQueryDesignPropertySheet(CHerdDocument* document, CQueryView* view, bool newList,
                              QWidget* parent = nullptr);
    CQueryDesignGeneralPage* GetGeneralPage() const { return m_general; }
    CQueryDesignDataPage* GetDataPage() const { return m_data; }
    CQueryDesignAdditionalDataPage* GetAdditionalDataPage() const { return m_additional; }
    QTabWidget* GetTabs() const { return m_tabs; }
    void accept() override;
    void done(int result) override;

private:
    QTabWidget* m_tabs;
    CQueryDesignGeneralPage* m_general;
    CQueryDesignDataPage* m_data;
    CQueryDesignAdditionalDataPage* m_additional;
};
