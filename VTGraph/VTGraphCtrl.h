/*
 * Declares a Qt widget that a host drives through the GraphAutomation interface and that keeps its
 * scales, lines and points in a model of its own. The ids link the calls: AddLine takes the id of
 * a Y scale, and the point calls take the id of a line, so scales come first, then lines, then
 * points. Mouse signals carry a pixel position and a userData number of the kind scatter points
 * are added with.
 */
#pragma once
// The graph control: lines of date or integer points on up to three Y scales, with a legend; it
// tells its host which scatter point the mouse is on.
#include "VTGraph/GraphAutomation.h"
#include "VTGraph/GraphModel.h"

#include <QWidget>

// QWidget must stay the first base, because Qt's meta-object compiler expects the QObject side
// first. Q_INTERFACES is what lets qobject_cast find GraphAutomation from a plain widget pointer.
class CVTGraphCtrl : public QWidget, public GraphAutomation {
    Q_OBJECT
    Q_INTERFACES(GraphAutomation)

public:
    explicit CVTGraphCtrl(QWidget* parent = nullptr);

    QString GetGraphTitle() const override;
    void SetGraphTitle(const QString& title) override;
    bool GetShowLegend() const override;
    void SetShowLegend(bool show) override;
    short GetXValType() const override;
    void SetXValType(short type) override;
    QString GetXAxisLabel() const override;
    void SetXAxisLabel(const QString& label) override;
    short GetDateFormat() const override;
    void SetDateFormat(short format) override;

    qint32 AddYScale(const QString& label) override;
    bool SetYScaleMaxValue(qint32 yScaleId, double maxValue) override;
    qint32 AddLine(const QString& label, short lineType, const QColor& lineColor, qint32 lineStyle,
                   qint32 yScaleId) override;
    bool AddDataPointDate(qint32 lineId, const platform::DateTime& x, double y) override;
    bool AddDataPointInteger(qint32 lineId, qint32 x, double y) override;
    bool AddScatterPoint(qint32 lineId, qint32 x, double y, qint32 userData) override;
    bool AddScatterPoint2(qint32 lineId, qint32 x, double y, qint32 userData, const QString& label) override;
    bool DeleteLine(qint32 lineId) override;
    bool DeleteYScale(qint32 yScaleId) override;

    bool Render(QPainter& painter, qint32 x, qint32 y, qint32 w, qint32 h, bool includeTitle,
                bool includeLegend) override;
    bool SaveAsBitmap(const QString& fileName, short width, short height, bool showTitle) override;
    void AboutBox() override;

    // A preferred size for layouts, not a minimum.
    QSize sizeHint() const override { return {400, 300}; }

signals:
    void MouseHover(int xPixel, int yPixel, int userData);
    void MouseClick(int xPixel, int yPixel, int userData);
    void MouseDblClick(int xPixel, int yPixel, int userData);
    void MouseHoverEnd();
    void MouseRClick(int xPixel, int yPixel, int userData);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Qt sends moves without a pressed button only while mouse tracking is on.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void EndHover();
    const CDataPointInteger& HitPoint(const GraphHit& hit) const;

    CGraphModel m_model;
    // The scatter point under the mouse.
    int m_hoverLine = -1;
    // Read together with m_hoverLine; both start at -1, which is no valid index, so no point
    // counts as hovered at first.
    int m_hoverPoint = -1;
};

// The property page the control offers; it has nothing to set.
class CVTGraphPropPage : public QWidget {
    Q_OBJECT
public:
    explicit CVTGraphPropPage(QWidget* parent = nullptr);
};
