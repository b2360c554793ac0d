#pragma once
// The report design sheet: the General page (title, date range, periods, style, scatter date,
// automatic refresh) and the Data page (the report's items, or a scatter graph's axes, grouping
// and list). OK writes the pages that were shown into the report; Cancel leaves it as it was. The
// Data page edits copies of the items until OK hands them to the report.
#include "windowkit/ui/BaseDialog.h"
#include "windowkit/ui/BasePropertyPage.h"

#include <memory>
#include <vector>

class CHerdDocument;
class CReport2;
class CReportItemDescription;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class CReportDesignGeneralPage : public CBasePropertyPage {
    Q_OBJECT
public:
    enum { IDD = 254 };
    CReportDesignGeneralPage(CReport2* report, QWidget* parent = nullptr);
    // False after its message when a setting is refused.
    bool Validate();
    void Apply();
    int GetChosenStyle() const { return m_chosenStyle; }

    QLineEdit* m_title;
    QButtonGroup* m_range;
    QButtonGroup* m_organization;
    QButtonGroup* m_style;
    QButtonGroup* m_scatterDate;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QDateEdit* m_scatterDay;
    QCheckBox* m_autoRefresh;

protected:
    bool OnInitDialog() override;

private:
    void EnableControls();
    CReport2* m_report;
    int m_chosenStyle = 1;
};

class CReportDesignDataPage : public CBasePropertyPage {
    Q_OBJECT
public:
    enum { IDD = 255 };
    CReportDesignDataPage(CHerdDocument* document, CReport2* report, CReportDesignGeneralPage* general,
                          QWidget* parent = nullptr);
    ~CReportDesignDataPage() override;
    bool OnSetActive() override;
    bool Validate();
    void Apply();

    void OnAdd();
    void OnDelete();
    void OnMove(int step);
    int GetSelectedRow() const;
    void SelectRow(int row);

    QTreeWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_up;
    QPushButton* m_down;
    QLineEdit* m_heading;
    QComboBox* m_itemType;
    QComboBox* m_itemList;
    QComboBox* m_eventType;
    QComboBox* m_property;
    QLineEdit* m_formula;
    QLabel* m_detailLabel;
    QComboBox* m_x;
    QComboBox* m_y;
    QComboBox* m_groupBy;
    QComboBox* m_scatterList;

protected:
    bool OnInitDialog() override;

private:
    void FillRow(int row);
    void ShowDetails();
    void EnableButtons();
    void Changed();
    CReportItemDescription* Selected() const;

    CHerdDocument* m_document;
    CReport2* m_report;
    CReportDesignGeneralPage* m_general;
    std::vector<std::unique_ptr<CReportItemDescription>> m_items; // one per row
    std::vector<QWidget*> m_itemControls;
    std::vector<QWidget*> m_scatterControls;
    bool m_updating = false;
};

class CReportDesignSheet : public CBaseDialog {
    Q_OBJECT
public:
    CReportDesignSheet(CHerdDocument* document, CReport2* report, QWidget* parent = nullptr);
    CReportDesignGeneralPage* GetGeneralPage() const { return m_general; }
    CReportDesignDataPage* GetDataPage() const { return m_data; }
    QTabWidget* GetTabs() const { return m_tabs; }
    void accept() override;

private:
    QTabWidget* m_tabs;
    CReportDesignGeneralPage* m_general;
    CReportDesignDataPage* m_data;
};
