#pragma once
// Edits a standard chart: its name, the check list whose animals it shows, the property, label and
// range of each axis, whether it refreshes itself, and its reference lines, which the user draws on
// a live plot: a left click adds a point to the selected line, a right click removes the nearest.
// The chart is changed in place, also on Cancel; the chart view passes a copy.
#include "windowkit/ui/BaseDialog.h"

#include <string>

class CChartEditingCtrl;
class CColorComboBox;
class CHelpButton;
class CStandardChart;
class CVantoraDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ChartPointInfo;

class CChartDesignDlg : public CBaseDialog {
    Q_OBJECT
public:
    CChartDesignDlg(CVantoraDoc* document, CStandardChart* chart, int chartID, QWidget* parent = nullptr);

    CChartEditingCtrl* GetPlot() const { return m_plot; }
    int GetCurrentLine() const { return m_currentLine; }
    // The control with the id (its objectName), for tests.
    template <class T> T* Control(int id) const { return findChild<T*>(QString::number(id)); }

    void OnNewLine();
    void OnDeleteLine();
    void OnSelChangeLine();
    // Points drawn with the mouse on the plot.
    void OnChartLButtonUp(const ChartPointInfo& info);
    void OnChartRButtonUp(const ChartPointInfo& info);

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    bool Validate();
    bool CommitLine();
    void FillLineCombo();
    void ApplyRange(bool xAxis);
    void SelectPropertyByName(QComboBox* combo, const std::string& name);
    bool Refuse(const char* message, QWidget* focus);

    CVantoraDoc* m_document;
    CStandardChart* m_chart;
    int m_chartID;
    int m_currentLine = -1;
    bool m_guard = false;
    bool m_labelChanged = false;

    QLineEdit* m_name = nullptr;
    QComboBox* m_list = nullptr;
    QComboBox* m_xProperty = nullptr;
    QLineEdit* m_xLabel = nullptr;
    QLineEdit* m_xMin = nullptr;
    QLineEdit* m_xMax = nullptr;
    QComboBox* m_yProperty = nullptr;
    QLineEdit* m_yLabel = nullptr;
    QLineEdit* m_yMin = nullptr;
    QLineEdit* m_yMax = nullptr;
    QComboBox* m_lines = nullptr;
    QPushButton* m_newLine = nullptr;
    QPushButton* m_deleteLine = nullptr;
    QCheckBox* m_autoRefresh = nullptr;
    QLineEdit* m_lineLabel = nullptr;
    CColorComboBox* m_colour = nullptr;
    CChartEditingCtrl* m_plot = nullptr;
    CHelpButton* m_help = nullptr;
    QLabel* m_position = nullptr;
    QLabel* m_guidance = nullptr;
};
