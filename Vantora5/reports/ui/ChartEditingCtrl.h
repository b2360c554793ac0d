#pragma once
// The plot of a standard chart: axes with ticks and labels, a light grey grid, the chart's reference
// lines, an optional legend and one dot per animal with an optional name beside it. It names the
// animal under the mouse in a tip, reports clicks and mouse positions in chart units, lets the
// design dialog draw one line's points with the mouse, and draws the whole chart on a printed page.
#include "reports/ChartGeometry.h"

#include <QColor>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class CStandardChart;
class QLabel;
class QPainter;

// A mouse position in chart units (not clamped) and in pixels from the plot area's top-left corner.
struct ChartPointInfo {
    double x = 0;
    double y = 0;
    int plotWidth = 0;
    int plotHeight = 0;
    int px = 0;
    int py = 0;
};

class CChartEditingCtrl : public QWidget {
    Q_OBJECT
public:
    struct ScatterPoint {
        double x = 0;
        double y = 0;
        std::string label; // the animal's barn name
        QColor colour;
        int animalID = -1;
    };

    explicit CChartEditingCtrl(QWidget* parent = nullptr);
    ~CChartEditingCtrl() override;

    // The chart drawn (not owned); null draws an empty workspace.
    CStandardChart* m_chart = nullptr;
    // The line the design dialog edits, -1 for none: drawn thicker with its points marked, and left
    // clicks are reported as positions instead of dot clicks.
    int m_editedLine = -1;
    bool m_showLegend = false;

    void SetShowLabels(bool show);
    bool GetShowLabels() const { return m_showLabels; }
    void AddScatterPoint(double x, double y, const std::string& label, const QColor& colour, int animalID);
    void RemoveAllScatterPoints();
    int GetScatterPointCount() const { return static_cast<int>(m_dots.size()); }
    const ScatterPoint& GetScatterPoint(int index) const { return *m_dots.at(static_cast<size_t>(index)); }

    // Draws the chart into the rectangle of a device whose resolution is dpiX by dpiY.
    void Draw(QPainter& painter, const QRect& rect, int dpiX, int dpiY);
    // Draws a printed page of the given size in pixels: the product line, the text and today's date
    // in the heading, the chart's name and axis labels, and the chart.
    void Print(QPainter& painter, const QSize& page, int dpiX, int dpiY, const std::string& text);

    // The plot area on the screen and the screen pixel of a value or a dot (for the parent and tests).
    ChartRect GetScreenPlotRect() const;
    ChartPixel ScreenPixel(double x, double y) const;
    ChartRange GetRange() const;
    // The tip that names the animal under the mouse.
    QLabel* GetTooltip() const { return m_tooltip; }

signals:
    // Left button released in the plot area while a line is edited.
    void chartLButtonUp(const ChartPointInfo& info);
    // Right button released in the plot area.
    void chartRButtonUp(const ChartPointInfo& info);
    // Every mouse move over the control, clamped into the plot area.
    void chartMouseMove(const ChartPointInfo& info);
    // Left button released on a dot while no line is edited.
    void dotClicked(int animalID);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout {
        ChartRect plot;
        ChartRect legend;
        int marginWidth = 0;
        int marginHeight = 0;
    };
    Layout MeasureLayout(const QPaintDevice& device, const QRect& rect, int dpiX) const;
    double GetXTickStep(const QFont& font, const QPaintDevice& device, const ChartRect& plot) const;
    double GetYTickStep(const QFont& font, const QPaintDevice& device, const ChartRect& plot) const;
    void DrawAxes(QPainter& painter, const ChartRect& plot, const std::vector<double>& xTicks,
                  const std::vector<double>& yTicks, int dpiX, int dpiY);
    void DrawGrid(QPainter& painter, const ChartRect& plot, const std::vector<double>& xTicks,
                  const std::vector<double>& yTicks);
    void DrawLine(QPainter& painter, const ChartRect& plot, int index, int dpiX);
    void DrawLegend(QPainter& painter, const ChartRect& legend);
    void DrawScatterPoints(QPainter& painter, const ChartRect& plot, int dpiX, int dpiY);
    bool InPlot(const QPoint& point, bool edgesIncluded) const;
    ChartPointInfo PointInfo(const QPoint& point) const;
    void HandleMouseMove(QPoint point);

    bool m_showLabels = false;
    bool m_printing = false;
    int m_arrowStep = 1;
    QLabel* m_tooltip = nullptr;
    std::vector<std::unique_ptr<ScatterPoint>> m_dots;
};

// The colour of a stored 0x00BBGGRR value, and back.
QColor ChartColor(int value);
int ChartColorValue(const QColor& colour);
