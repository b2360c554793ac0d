#pragma once
// The automation members of the graph control, programmatic identifier "VTGRAPH.VTGraphCtrl.1".
// The program includes only this header: it gets the interface from the control's widget with
// qobject_cast and never links the control library.
//
// Events are signals of the control's widget, each fired before the mouse message returns:
//   MouseHover(int xPixel, int yPixel, int userData)    the mouse came onto a scatter point
//   MouseHoverEnd()                                      it left the point it was on
//   MouseClick(int xPixel, int yPixel, int userData)     left button: the point's position and data,
//                                                        or the mouse position and -1 beside points
//   MouseDblClick(int xPixel, int yPixel, int userData)  left double-click on a point only
//   MouseRClick(int xPixel, int yPixel, int userData)    right button, as MouseClick
#include "platform/core/DateTime.h"

#include <QColor>
#include <QString>
#include <QtPlugin>

class QPainter;

inline constexpr const char* kVTGraphProgId = "VTGRAPH.VTGraphCtrl.1";
inline constexpr const char* kVTGraphPropPageProgId = "VTGRAPH.VTGraphPropPage.1";

class GraphAutomation {
public:
    virtual ~GraphAutomation() = default;

    // Properties.
    virtual QString GetGraphTitle() const = 0;
    virtual void SetGraphTitle(const QString& title) = 0;
    virtual bool GetShowLegend() const = 0;
    virtual void SetShowLegend(bool show) = 0;
    virtual short GetXValType() const = 0;
    virtual void SetXValType(short type) = 0;
    virtual QString GetXAxisLabel() const = 0;
    virtual void SetXAxisLabel(const QString& label) = 0;
    // 1 short date, 2 month and year, 3 quarter and year, 4 year; others label nothing.
    virtual short GetDateFormat() const = 0;
    virtual void SetDateFormat(short format) = 0;

    // Scales and lines. IDs are never reused within the process; -1 or false means refused, and
    // then nothing changed.
    virtual qint32 AddYScale(const QString& label) = 0;
    virtual bool SetYScaleMaxValue(qint32 yScaleId, double maxValue) = 0;
    // lineType: 1 dates, 2 integers, 3 scatter, 4 date bars; lineStyle: 0 solid, 1 dashed, 2 dotted.
    virtual qint32 AddLine(const QString& label, short lineType, const QColor& lineColor, qint32 lineStyle,
                           qint32 yScaleId) = 0;
    virtual bool AddDataPointDate(qint32 lineId, const platform::DateTime& x, double y) = 0;
    virtual bool AddDataPointInteger(qint32 lineId, qint32 x, double y) = 0;
    virtual bool AddScatterPoint(qint32 lineId, qint32 x, double y, qint32 userData) = 0;
    virtual bool AddScatterPoint2(qint32 lineId, qint32 x, double y, qint32 userData,
                                  const QString& label) = 0;
    virtual bool DeleteLine(qint32 lineId) = 0;
    virtual bool DeleteYScale(qint32 yScaleId) = 0;

    // Output. Render draws into the painter's device at (x, y), w by h pixels of that device.
    // SaveAsBitmap writes the drawing, width by height (the control's size when either is 0 or
    // less), to an image file whose format follows the name's extension (BMP when it names none).
    virtual bool Render(QPainter& painter, qint32 x, qint32 y, qint32 w, qint32 h, bool includeTitle,
                        bool includeLegend) = 0;
    virtual bool SaveAsBitmap(const QString& fileName, short width, short height, bool showTitle) = 0;
    virtual void AboutBox() = 0;
};

#define VT_GRAPH_AUTOMATION_IID "org.vantora.VTGraph.GraphAutomation/1"
Q_DECLARE_INTERFACE(GraphAutomation, VT_GRAPH_AUTOMATION_IID)
