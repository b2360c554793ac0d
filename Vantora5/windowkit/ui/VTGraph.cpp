/*
 * Hosts a graph widget made at run time and reaches it in two ways: calls go out through its
 * GraphAutomation interface, and its events come back through signals joined to this window's own.
 * Create has to succeed before any graph call. It stores the two pointers only when everything
 * worked, so a failed attempt can be repeated. The graph calls go through Graph(), which throws
 * while there is no control.
 */
#include "windowkit/ui/VTGraph.h"

#include "platform/core/DispatchException.h"
#include "platform/ui/ControlFactory.h"

#include <QVBoxLayout>

namespace {
// The text is read as UTF-8; bytes in another encoding would come out as replacement characters.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The status a dispatch call answers when the object behind it is missing.
constexpr long kNoControl = static_cast<long>(0x8000FFFFL);
} // namespace

CVTGraph::CVTGraph(QWidget* parent) : QWidget(parent) {}

bool CVTGraph::Create(const std::string& windowName, const QRect& rect, QWidget* parent,
                      const QString& controlId, QString* error) {
    if (m_control) {
        if (error)
            *error = QStringLiteral("The graph control already exists");
        return false;
    }
    if (parent)
        setParent(parent);
    setObjectName(controlId);
    setWindowTitle(Q(windowName));
    if (!rect.isEmpty())
        setGeometry(rect);

    QWidget* control = platform::ControlFactory::Create(QString::fromLatin1(kVTGraphProgId), this, error);
    // The cast gives null both for a missing control and for a widget without the interface, so
    // one test covers both. When nothing was created, the reason the factory put in error is kept.
    auto* graph = qobject_cast<GraphAutomation*>(control);
    if (!graph) {
        if (control && error)
            *error = QStringLiteral("%1 is not a graph control").arg(QString::fromLatin1(kVTGraphProgId));
        delete control; // owned by this window; not the control we need
        return false;
    }
    // The control is known here only as a QWidget, so its signals are looked up by name at run
    // time, and a missing one makes connect return false. Deleting the control also drops the
    // connections already made.
    const bool connected =
        connect(control, SIGNAL(MouseHover(int, int, int)), this, SIGNAL(MouseHover(int, int, int))) &&
        connect(control, SIGNAL(MouseClick(int, int, int)), this, SIGNAL(MouseClick(int, int, int))) &&
        connect(control, SIGNAL(MouseDblClick(int, int, int)), this, SIGNAL(MouseDblClick(int, int, int))) &&
        connect(control, SIGNAL(MouseHoverEnd()), this, SIGNAL(MouseHoverEnd())) &&
        connect(control, SIGNAL(MouseRClick(int, int, int)), this, SIGNAL(MouseRClick(int, int, int)));
    if (!connected) {
        if (error)
            *error = QStringLiteral("The graph control does not raise its mouse events");
        delete control; // owned by this window
        return false;
    }
    // A widget takes only one layout, so it is made after the last check and a failed attempt
    // leaves none behind.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
    m_control = control;
    m_graph = graph;
    return true;
}

// The pointer is a QPointer and turns null if the control is destroyed, so this is true only while
// the control exists.
bool CVTGraph::IsCreated() const {
    return m_control != nullptr;
}

QColor CVTGraph::ColorFromRGBValue(std::int32_t value) {
    // Going through an unsigned value keeps the shifts well defined for negative input. 0x00FF8000
    // gives red 0, green 128 and blue 255. The top byte is ignored, so -1 gives white.
    const auto v = static_cast<std::uint32_t>(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

GraphAutomation& CVTGraph::Graph() const {
    // m_graph is a plain pointer into the same object and is not cleared when the control dies;
    // the test of m_control is what keeps it from being used then.
    if (!m_control || !m_graph)
        throw platform::DispatchException(kNoControl, "The graph control was not created");
    return *m_graph;
}

void CVTGraph::SetGraphTitle(const std::string& title) {
    Graph().SetGraphTitle(Q(title));
}
void CVTGraph::SetShowLegend(bool show) {
    Graph().SetShowLegend(show);
}
void CVTGraph::SetXAxisLabel(const std::string& label) {
    Graph().SetXAxisLabel(Q(label));
}
void CVTGraph::SetDateFormat(short format) {
    Graph().SetDateFormat(format);
}
std::int32_t CVTGraph::AddYScale(const std::string& label) {
    return Graph().AddYScale(Q(label));
}
bool CVTGraph::SetYScaleMaxValue(std::int32_t yScaleId, double maxValue) {
    return Graph().SetYScaleMaxValue(yScaleId, maxValue);
}
bool CVTGraph::AddDataPointDate(std::int32_t lineId, const platform::DateTime& x, double y) {
    return Graph().AddDataPointDate(lineId, x, y);
}
bool CVTGraph::DeleteLine(std::int32_t lineId) {
    return Graph().DeleteLine(lineId);
}
bool CVTGraph::DeleteYScale(std::int32_t yScaleId) {
    return Graph().DeleteYScale(yScaleId);
}
std::int32_t CVTGraph::AddLine(const std::string& label, short lineType, const QColor& lineColor,
                               std::int32_t lineStyle, std::int32_t yScaleId) {
    return Graph().AddLine(Q(label), lineType, lineColor, lineStyle, yScaleId);
}
bool CVTGraph::AddDataPointInteger(std::int32_t lineId, std::int32_t x, double y) {
    return Graph().AddDataPointInteger(lineId, x, y);
}
bool CVTGraph::AddScatterPoint(std::int32_t lineId, std::int32_t x, double y, std::int32_t userData) {
    return Graph().AddScatterPoint(lineId, x, y, userData);
}
bool CVTGraph::Render(QPainter& painter, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                      bool includeTitle, bool includeLegend) {
    return Graph().Render(painter, x, y, w, h, includeTitle, includeLegend);
}
bool CVTGraph::AddScatterPoint2(std::int32_t lineId, std::int32_t x, double y, std::int32_t userData,
                                const std::string& label) {
    return Graph().AddScatterPoint2(lineId, x, y, userData, Q(label));
}
// The sizes are short, so neither side can exceed 32767.
bool CVTGraph::SaveAsBitmap(const std::string& fileName, short width, short height, bool showTitle) {
    return Graph().SaveAsBitmap(QString::fromStdString(fileName), width, height, showTitle);
}
