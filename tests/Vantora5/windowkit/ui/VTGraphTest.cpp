// The program's graph wrapper over the real control library, loaded as the program loads it: graphs
// built through the wrapper, the mouse events a page receives, images of the graph checked by pixels.
#include "windowkit/ui/VTGraph.h"

#include "platform/core/DispatchException.h"
#include "platform/ui/ControlFactory.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using platform::DateTime;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 160, 0);

bool Is(const QImage& image, int x, int y, const QColor& colour) {
    return image.pixelColor(x, y) == colour;
}

// A page holding the graph as the program's pages do: in a layout, created by its wrapper.
struct Page {
    QWidget window;
    CVTGraph* graph = nullptr;
    bool Create() {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        graph = new CVTGraph(&window); // owned by the page
        layout->addWidget(graph);
        return graph->Create("Growth", QRect(), &window, "IDC_GRAPH");
    }
};

} // namespace

class VTGraphTest : public QObject {
    Q_OBJECT

private slots:
    void firstIdsOfTheProcess();
    void dateGraphOnTwoScales();
    void integerGraphWithScatterEvents();
    void refusalsComeBackUnchanged();
    void colourValuesOfStoredDesigns();
    void wrapperWithoutControl();
    void propertyPage();
};

void VTGraphTest::firstIdsOfTheProcess() {
    Page page;
    QVERIFY(page.Create());
    QCOMPARE(page.graph->objectName(), QString("IDC_GRAPH"));
    QVERIFY(page.graph->GetControl());
    QCOMPARE(page.graph->AddYScale("Weight"), 1);
    QCOMPARE(page.graph->AddLine("Weight", 1, kRed, 0, 1), 1);
    Page second;
    QVERIFY(second.Create());
    QCOMPARE(second.graph->AddYScale("Height"), 2);
    QCOMPARE(second.graph->AddLine("Height", 1, kRed, 0, 2), 2);
}

void VTGraphTest::dateGraphOnTwoScales() {
    Page page;
    QVERIFY(page.Create());
    CVTGraph& graph = *page.graph;
    graph.SetGraphTitle("Growth");
    graph.SetXAxisLabel("Date");
    graph.SetDateFormat(2);
    const auto weight = graph.AddYScale("Weight");
    const auto height = graph.AddYScale("Height");
    const auto w = graph.AddLine("Weight", 1, kRed, 0, weight);
    const auto h = graph.AddLine("Height", 1, kBlue, 1, height);
    const auto c = graph.AddLine("Condition", 1, kGreen, 2, height);
    QVERIFY(w > 0 && h > 0 && c > 0);
    QCOMPARE(graph.AddLine("Bars", 4, kGreen, 0, weight), -1);
    // Weights 100 .. 300 over 1 Jan .. 11 Jan (10 days); heights 40 .. 80.
    for (int day = 1; day <= 11; ++day) {
        QVERIFY(graph.AddDataPointDate(w, DateTime(2021, 1, day), 100 + (day - 1) * 20));
        QVERIFY(graph.AddDataPointDate(h, DateTime(2021, 1, day), 40 + (day - 1) * 4));
    }
    QVERIFY(graph.SetYScaleMaxValue(weight, 400));
    QVERIFY(graph.SetYScaleMaxValue(height, 80));

    QImage image(400, 300, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        QVERIFY(graph.Render(painter, 0, 0, 400, 300, true, true));
    }
    // Plot (48, 24) to (320, 268); 1 Jan at x 48, 6 Jan at 48 + 136, 11 Jan at 320.
    QVERIFY(Is(image, 48, 100, Qt::black));
    QVERIFY(Is(image, 250, 268, Qt::black));
    // Weight 200 of 400 on 6 Jan: (184, 146). Height 60 of 80 on 6 Jan: (184, 268 - 183).
    QVERIFY(Is(image, 184, 146, kRed));
    QVERIFY(Is(image, 184, 85, kBlue) || Is(image, 184, 84, kBlue) || Is(image, 184, 86, kBlue));
    // The legend: one row of 24 pixels per line, a sample across its middle.
    QVERIFY(Is(image, 324, 12, kRed));
    QVERIFY(Is(image, 324, 36, kBlue) || Is(image, 324, 35, kBlue));
    QVERIFY(Is(image, 324, 60, kGreen) || Is(image, 324, 59, kGreen));
    // Every date is labelled "Jan 21", wider than the 27 pixels between two days: 2 January gets
    // neither label nor tick.
    QVERIFY(Is(image, 48, 270, Qt::black));
    QVERIFY(Is(image, 75, 268, Qt::black));
    QVERIFY(!Is(image, 75, 270, Qt::black));

    // The same picture as a file.
    QTemporaryDir dir;
    const std::string file = dir.filePath("growth.bmp").toStdString();
    QVERIFY(graph.SaveAsBitmap(file, 400, 300, true));
    const QImage saved(QString::fromStdString(file));
    QCOMPARE(saved.size(), QSize(400, 300));
    QVERIFY(Is(saved, 48, 100, Qt::black));
    QVERIFY(Is(saved, 184, 146, kRed));
    QVERIFY(Is(saved, 324, 12, kRed));

    // The host rebuilds: every line, then every scale.
    QVERIFY(graph.DeleteLine(w));
    QVERIFY(graph.DeleteLine(h));
    QVERIFY(graph.DeleteLine(c));
    QVERIFY(graph.DeleteYScale(weight));
    QVERIFY(graph.DeleteYScale(height));
    QVERIFY(!graph.DeleteYScale(height));
}

void VTGraphTest::integerGraphWithScatterEvents() {
    Page page;
    QVERIFY(page.Create());
    page.window.resize(400, 300);
    page.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.window));
    CVTGraph& graph = *page.graph;
    graph.SetShowLegend(false);
    const auto scale = graph.AddYScale("Milk");
    const auto other = graph.AddYScale("Cows");
    const auto line = graph.AddLine("Average", 2, kRed, 0, scale);
    const auto cows = graph.AddLine("Cows", 3, kBlue, 0, other);
    QVERIFY(graph.AddDataPointInteger(line, 0, 40));
    QVERIFY(graph.AddDataPointInteger(line, 300, 20));
    QVERIFY(graph.AddScatterPoint(cows, 150, 50, 7001));
    QVERIFY(graph.AddScatterPoint2(cows, 30, 100, 7002, "Daisy"));
    QVERIFY(!graph.AddDataPointInteger(cows, 1, 1));
    graph.GetControl()->repaint();

    // Without the legend the plot runs from 48 to 388: x 150 of 0..300 is 48 + 170; y 50 of 100
    // is 268 - 122.
    const QPoint dot(218, 146);
    QSignalSpy hover(page.graph, &CVTGraph::MouseHover);
    QSignalSpy end(page.graph, &CVTGraph::MouseHoverEnd);
    QSignalSpy click(page.graph, &CVTGraph::MouseClick);
    QSignalSpy dblClick(page.graph, &CVTGraph::MouseDblClick);
    QSignalSpy rClick(page.graph, &CVTGraph::MouseRClick);
    QWidget* control = graph.GetControl();
    QTest::mouseMove(control, dot + QPoint(2, 2));
    QCOMPARE(hover.count(), 1);
    QCOMPARE(hover.at(0), (QVariantList{218, 146, 7001}));
    QTest::mouseClick(control, Qt::LeftButton, {}, dot + QPoint(2, 2));
    QCOMPARE(end.count(), 1);
    QCOMPARE(click.at(0), (QVariantList{218, 146, 7001}));
    QTest::mouseClick(control, Qt::RightButton, {}, QPoint(300, 200));
    QCOMPARE(rClick.at(0), (QVariantList{300, 200, -1}));
    // The labelled dot at x 30, y 100 (the top of the plot): (48 + 34, 24).
    QTest::mouseMove(control, QPoint(82, 27));
    QCOMPARE(hover.count(), 2);
    QCOMPARE(hover.at(1), (QVariantList{82, 24, 7002}));
    // Last: the test tool leaves the button down after a double-click.
    QTest::mouseDClick(control, Qt::LeftButton, {}, dot - QPoint(1, 3));
    QCOMPARE(dblClick.count(), 1);
    QCOMPARE(dblClick.at(0), (QVariantList{218, 146, 7001}));
}

void VTGraphTest::refusalsComeBackUnchanged() {
    Page page;
    QVERIFY(page.Create());
    CVTGraph& graph = *page.graph;
    const auto scale = graph.AddYScale("s");
    QCOMPARE(graph.AddLine("l", 2, kRed, 0, scale + 100), -1);
    QVERIFY(!graph.SetYScaleMaxValue(scale + 100, 5));
    const auto dates = graph.AddLine("d", 1, kRed, 0, scale);
    QCOMPARE(graph.AddLine("i", 2, kRed, 0, scale), -1);
    QVERIFY(!graph.AddScatterPoint(dates, 1, 1, 1));
    QVERIFY(!graph.AddDataPointInteger(dates, 1, 1));
    QVERIFY(!graph.AddDataPointDate(dates + 100, DateTime(2020, 1, 1), 1));
    QVERIFY(!graph.AddDataPointDate(dates, DateTime(), 1));
    QVERIFY(!graph.DeleteLine(dates + 100));
}

void VTGraphTest::colourValuesOfStoredDesigns() {
    QCOMPARE(CVTGraph::ColorFromRGBValue(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(CVTGraph::ColorFromRGBValue(0xFF0000), QColor(0, 0, 255));
    QCOMPARE(CVTGraph::ColorFromRGBValue(0x00A000), QColor(0, 160, 0));
}

void VTGraphTest::wrapperWithoutControl() {
    CVTGraph graph;
    QVERIFY(!graph.IsCreated());
    try {
        graph.AddYScale("s");
        QFAIL("a graph that was never created answered");
    } catch (const platform::DispatchException& e) {
        QCOMPARE(QString::fromStdString(e.Description()), QString("The graph control was not created"));
    }
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    QVERIFY_THROWS_EXCEPTION(platform::DispatchException, graph.Render(painter, 0, 0, 10, 10, true, true));
    // A second Create on the same wrapper is refused and keeps the first control.
    Page page;
    QVERIFY(page.Create());
    QWidget* first = page.graph->GetControl();
    QString error;
    QVERIFY(!page.graph->Create("again", QRect(), &page.window, "IDC_GRAPH", &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(page.graph->GetControl(), first);
}

void VTGraphTest::propertyPage() {
    QWidget parent;
    QString error;
    QWidget* page = platform::ControlFactory::Create(kVTGraphPropPageProgId, &parent, &error);
    QVERIFY2(page, qPrintable(error));
    QCOMPARE(page->windowTitle(), QString("General"));
    QVERIFY(!qobject_cast<GraphAutomation*>(page));
}

QTEST_MAIN(VTGraphTest)
#include "VTGraphTest.moc"
