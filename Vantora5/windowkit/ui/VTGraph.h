#pragma once
// The program's handle on a graph control: creates the control from its library through the control
// factory and passes each call to one automation member, returning its answer unchanged. The control's
// mouse events come out as this window's signals.
#include "VTGraph/GraphAutomation.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>

class QPainter;

class CVTGraph : public QWidget {
    Q_OBJECT

public:
    explicit CVTGraph(QWidget* parent = nullptr);

    // Creates the control inside this window, placed on parent at rect (an empty rect leaves the
    // placing to parent's layout), with controlId as object name. False, with the reason in error,
    // when the control cannot be created: a page that needs it does not open then.
    bool Create(const std::string& windowName, const QRect& rect, QWidget* parent, const QString& controlId,
                QString* error = nullptr);
    bool IsCreated() const;
    // The control's own widget; nullptr before Create.
    QWidget* GetControl() const { return m_control; }

    // A colour stored as red in the low byte, then green, then blue (chart designs keep colours so).
    static QColor ColorFromRGBValue(std::int32_t value);

    // Each of these throws platform::DispatchException when the control was not created.
    void SetGraphTitle(const std::string& title);
    void SetShowLegend(bool show);
    void SetXAxisLabel(const std::string& label);
    void SetDateFormat(short format);
    std::int32_t AddYScale(const std::string& label);
    bool SetYScaleMaxValue(std::int32_t yScaleId, double maxValue);
    bool AddDataPointDate(std::int32_t lineId, const platform::DateTime& x, double y);
    bool DeleteLine(std::int32_t lineId);
    bool DeleteYScale(std::int32_t yScaleId);
    std::int32_t AddLine(const std::string& label, short lineType, const QColor& lineColor,
                         std::int32_t lineStyle, std::int32_t yScaleId);
    bool AddDataPointInteger(std::int32_t lineId, std::int32_t x, double y);
    bool AddScatterPoint(std::int32_t lineId, std::int32_t x, double y, std::int32_t userData);
    bool Render(QPainter& painter, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                bool includeTitle, bool includeLegend);
    bool AddScatterPoint2(std::int32_t lineId, std::int32_t x, double y, std::int32_t userData,
                          const std::string& label);
    bool SaveAsBitmap(const std::string& fileName, short width, short height, bool showTitle);

signals:
    void MouseHover(int xPixel, int yPixel, int userData);
    void MouseClick(int xPixel, int yPixel, int userData);
    void MouseDblClick(int xPixel, int yPixel, int userData);
    void MouseHoverEnd();
    void MouseRClick(int xPixel, int yPixel, int userData);

private:
    GraphAutomation& Graph() const;

    QPointer<QWidget> m_control;
    GraphAutomation* m_graph = nullptr;
};
