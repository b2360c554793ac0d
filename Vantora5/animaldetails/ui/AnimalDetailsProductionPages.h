#pragma once
// The Production and Growth pages of the details window. Production: one lactation's test days as a
// table or as a milk curve with its projection and a standard chart to compare with, the
// lactation's totals and the animal's lifetime figures; test days are added through the single
// test-day entry and deleted. Growth: the measurements as a table or as a weight or height curve,
// with the average daily gain; measurements are added and deleted. Both pages edit no Animal column.
#include "animaldetails/GrowthPage.h"
#include "animaldetails/LactationPage.h"
#include "animaldetails/ui/AnimalDetailsView.h"

#include <vector>

class CVTGraph;
class CVTListCtrl;
class CVTStatic;
class QGroupBox;

class CAnimalDetailsLactationPage : public CAnimalDetailsBasePage {
    Q_OBJECT
public:
    enum { IDD = 207 };
    explicit CAnimalDetailsLactationPage(CAnimalDetailsView& view);

    // -1: the animal's current lactation.
    void ShowLactation(int lactation);
    void OnAdd();
    void OnDelete();

    const LactationDisplay& GetShown() const { return m_shown; }
    CVTListCtrl* GetList() const { return m_list; }
    CVTGraph* GetGraph() const { return m_graph; }
    // The comparison lines drawn last, by their chart line labels.
    const std::vector<std::string>& GetComparisonLabels() const { return m_comparisonLabels; }

protected:
    bool OnInitDialog() override;
    void Load() override;
    bool Save() override { return true; }

private:
    void OnShowTable();
    void OnCompare();
    void UpdateDelete();
    int SelectedLactation() const;
    bool GraphReady() const;
    bool TableShown() const;

    QCheckBox* m_showProjected;
    QCheckBox* m_showTable;
    QGroupBox* m_lifetimeGroup;
    QGroupBox* m_lactationGroup;
    CVTStatic* m_lifetimeValue;
    CVTStatic* m_lifetimeMilk;
    CVTStatic* m_lifetimeFat;
    CVTStatic* m_lifetimeProtein;
    CVTStatic* m_milk;
    CVTStatic* m_fat;
    CVTStatic* m_protein;
    CVTStatic* m_value;
    CVTStatic* m_message;
    CVTListCtrl* m_list;
    QComboBox* m_lactations;
    QComboBox* m_compare;
    CVTGraph* m_graph;
    QPushButton* m_add;
    QPushButton* m_delete;
    int m_scale = -1;
    int m_measuredLine = -1;
    int m_projectedLine = -1;
    std::vector<int> m_comparisonLines;
    std::vector<std::string> m_comparisonLabels;
    LactationDisplay m_shown;
};

class CAnimalDetailsGrowthPage : public CAnimalDetailsBasePage {
    Q_OBJECT
public:
    enum { IDD = 258 };
    explicit CAnimalDetailsGrowthPage(CAnimalDetailsView& view);

    void FillGrowth();
    void OnAdd();
    void OnDelete();

    const GrowthDisplay& GetShown() const { return m_shown; }
    CVTListCtrl* GetList() const { return m_list; }

protected:
    bool OnInitDialog() override;
    void Load() override;
    bool Save() override { return true; }

private:
    void SetView(int view);
    void SetData(int data);
    void UpdateButtons();
    bool GraphReady() const;
    // The view the page shows: the table (0) or the graph (1), which needs the graph control.
    int ShownView() const;

    QLabel* m_unit;
    QLabel* m_gain;
    QRadioButton* m_weight;
    QRadioButton* m_height;
    QRadioButton* m_table;
    QRadioButton* m_graphButton;
    QPushButton* m_add;
    QPushButton* m_delete;
    CVTListCtrl* m_list;
    CVTGraph* m_graph;
    int m_viewMode; // 0 table, 1 graph
    int m_data;     // 0 weight, 1 height
    int m_scale = -1;
    int m_line = -1;
    GrowthDisplay m_shown;
};
