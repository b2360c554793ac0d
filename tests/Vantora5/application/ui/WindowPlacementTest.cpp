// Where the program's windows open, on a 1400x900 screen: every herd window inside the workspace
// at least as large as its contents' minimum, cascading or maximised after the one before it; the
// main window on the screens present; the explorer's captions readable in a dark palette; and the
// Event menu's Add Event.
#include "animaldetails/ui/AnimalDetailsView.h"
#include "animaldetails/ui/AnimalEventView.h"
#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "events/ui/AddEditEventDlg.h"
#include "platform/core/Profile.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "tools/DarkPalette.h"
#include "windowkit/ui/BrowserView.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/VTStatic.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>

namespace {

constexpr int kMilkers = 58;
constexpr int kCowsInMilk = 1000014;      // a check list the template ships
constexpr int kBreedingsReport = 6000008; // a report the template ships
constexpr int kWeightChart = 7000013;

const char* const kAnimals =
    "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, Birthday, DoNotBreed) VALUES "
    "(1, 'Ann', 4, 'F', 20200101000000, 0), (2, 'Bea', 4, 'F', 20200101000000, 0);\n"
    "INSERT INTO GroupMembership VALUES (1, 58), (2, 58);\n";

QString Describe(const QMdiSubWindow* frame) {
    const QRect g = frame->geometry();
    return QString("%1 at %2,%3 %4x%5 (minimum %6x%7)")
        .arg(frame->windowTitle())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(frame->minimumSizeHint().width())
        .arg(frame->minimumSizeHint().height());
}

// The colour of the label's drawn text with the most contrast to its background (a corner pixel),
// and that contrast.
double DrawnContrast(QWidget& label) {
    const QImage image = label.grab().toImage();
    const QColor background = image.pixelColor(0, 0);
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, CVTStatic::ContrastRatio(image.pixelColor(x, y), background));
    return best;
}

} // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<CVantoraApp> m_app;
    CHerdWindowDocument* m_herd = nullptr;

    QMdiArea* Area() { return m_app->GetMainFrame()->GetMdiArea(); }
    CExplorerView* Explorer() { return vttest::FindView<CExplorerView>(*m_herd); }

    void StartWithHerd(const std::function<void()>& settings = {}) {
        vttest::StartWithoutWelcome(m_settings.path() + "/app");
        if (settings)
            settings();
        m_app = vttest::StartProgram();
        m_folder = std::make_unique<vttest::TempFolder>();
        const std::string path =
            vttest::MakeHerdFile(*m_folder, "herd.hrdx", kAnimals, 388, vttest::Designs::Keep);
        m_herd = dynamic_cast<CHerdWindowDocument*>(m_app->OpenDocumentFile(path));
        QVERIFY(m_herd);
        QVERIFY(Explorer());
    }
    void SelectAnimal(const char* name) {
        CExplorerView* explorer = Explorer();
        QVERIFY(explorer->SelectGroup(kMilkers));
        CVTListCtrl* list = explorer->GetList();
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->topLevelItem(row)->setSelected(list->GetItemText(row, 0) == name);
    }
    QMdiSubWindow* Newest() {
        const QList<QMdiSubWindow*> frames = Area()->subWindowList(QMdiArea::CreationOrder);
        return frames.isEmpty() ? nullptr : frames.back();
    }
    // The frame lies inside the workspace and shows at least its contents' minimum.
    void CheckFrame(QMdiSubWindow* frame) {
        QVERIFY2(Area()->viewport()->rect().contains(frame->geometry()), qPrintable(Describe(frame)));
        QVERIFY2(frame->width() >= frame->minimumSizeHint().width() &&
                     frame->height() >= frame->minimumSizeHint().height(),
                 qPrintable(Describe(frame)));
    }
    // So does every shown frame.
    void CheckEveryFrame() {
        for (QMdiSubWindow* frame : Area()->subWindowList())
            if (frame->isVisible())
                CheckFrame(frame);
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1400, 900)); }
    void cleanup() {
        QApplication::setPalette(QApplication::style()->standardPalette());
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        m_herd = nullptr;
    }

    // The explorer as it starts (not maximised), then a details window, a check list, a report, a
    // chart and the events window: each inside the workspace, one step on from the one before.
    void windowsOpenInsideTheWorkspaceCascading() {
        vttest::MessageRecorder messages;
        StartWithHerd();
        QMdiSubWindow* explorer = Explorer()->GetParentFrame();
        QVERIFY(!explorer->isMaximized());
        CheckEveryFrame();

        const std::vector<std::pair<const char*, std::function<void()>>> opens = {
            {"details",
             [this] {
                 SelectAnimal("Ann");
                 QVERIFY(Explorer()->ExecuteCommand(32842));
                 QVERIFY(vttest::FindView<CAnimalDetailsView>(*m_herd));
             }},
            {"check list", [this] { QVERIFY(m_herd->GetHerd().ShowCheckListView(kCowsInMilk)); }},
            {"report", [this] { QVERIFY(m_herd->GetHerd().ShowReportView(kBreedingsReport)); }},
            {"chart", [this] { QVERIFY(m_herd->GetHerd().ShowChartView(kWeightChart)); }},
            {"events",
             [this] {
                 SelectAnimal("Bea");
                 QVERIFY(Explorer()->ExecuteCommand(32802));
                 QVERIFY(vttest::FindView<CAnimalEventView>(*m_herd));
             }},
        };
        QMdiSubWindow* before = explorer;
        for (const auto& [name, open] : opens) {
            const QPoint last = before->pos();
            open();
            QCoreApplication::processEvents();
            QMdiSubWindow* opened = Newest();
            QVERIFY2(opened && opened != before, name);
            QVERIFY2(!opened->isMaximized(), name);
            CheckEveryFrame();
            // One step below and right of the window before, or back in the corner when that
            // would leave the window too little room.
            QVERIFY2(opened->pos() == QPoint(0, 0) || (opened->x() > last.x() && opened->y() > last.y() &&
                                                       opened->x() - last.x() == opened->y() - last.y()),
                     qPrintable(QString(name) + ": " + Describe(opened)));
            before = opened;
        }

        // A window the user moved past the right edge, maximised and restored, comes back inside.
        QMdiSubWindow* details = vttest::FindView<CAnimalDetailsView>(*m_herd)->GetParentFrame();
        details->move(Area()->viewport()->width() - 40, 30);
        details->showMaximized();
        details->showNormal();
        QCoreApplication::processEvents();
        CheckEveryFrame();
    }

    // The explorer's first size shows every category name whole, on this screen and on a small
    // one; every herd window carries the program's picture, not the toolkit's.
    void explorerShowsItsCategoriesWholeAndWindowsTheProgramsPicture() {
        vttest::MessageRecorder messages;
        for (const QSize size : {QSize(1400, 900), QSize(1024, 768)}) {
            vttest::StartWithoutWelcome(m_settings.path() + QString("/first%1").arg(size.width()));
            m_app = vttest::StartProgram();
            m_app->GetMainFrame()->showNormal();
            m_app->GetMainFrame()->resize(size);
            QCoreApplication::processEvents();
            // An explorer of half the workspace, as a first start may open it.
            platform::Profile::WriteInt("Startup", "ExplorerWidth", Area()->viewport()->width() / 2);
            m_folder = std::make_unique<vttest::TempFolder>();
            const std::string path =
                vttest::MakeHerdFile(*m_folder, "herd.hrdx", kAnimals, 388, vttest::Designs::Keep);
            m_herd = dynamic_cast<CHerdWindowDocument*>(m_app->OpenDocumentFile(path));
            QVERIFY(m_herd && Explorer());
            QCoreApplication::processEvents();
            // Every category's name lies whole inside the tree.
            QTreeWidget* tree = Explorer()->GetTree();
            const QFontMetrics metrics(tree->font());
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                const QRect shown = tree->visualItemRect(tree->topLevelItem(i));
                const QString name = tree->topLevelItem(i)->text(0);
                const int right = shown.left() + tree->iconSize().width() + metrics.horizontalAdvance(name);
                QVERIFY2(right <= tree->viewport()->width(),
                         qPrintable(QString("%1 in %2 pixels").arg(name).arg(tree->viewport()->width())));
            }
            QVERIFY(!QApplication::windowIcon().isNull());
            for (QMdiSubWindow* frame : Area()->subWindowList())
                QCOMPARE(frame->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
            cleanup();
        }
    }

    // After a maximised window the next opens maximised too.
    void windowsFollowAMaximisedOne() {
        vttest::MessageRecorder messages;
        StartWithHerd();
        Explorer()->GetParentFrame()->showMaximized();
        QVERIFY(m_herd->GetHerd().ShowCheckListView(kCowsInMilk));
        QCoreApplication::processEvents();
        QVERIFY(Newest()->isMaximized());
        // Restored, it is inside the workspace at its contents' size.
        Newest()->showNormal();
        QCoreApplication::processEvents();
        CheckEveryFrame();
    }

    // On a low screen whose desktop panel takes part of it, the main window's first start leaves a
    // workspace lower than the details pages: the details window still opens inside it, with its
    // navigation and Close bar in view; and so on a workspace of 800x480.
    void detailsWindowFitsALowWorkspace_data() {
        QTest::addColumn<QSize>("available"); // the screen's available area, or the workspace itself
        QTest::addColumn<bool>("workspace");
        QTest::newRow("1024x728 available") << QSize(1024, 728) << false;
        QTest::newRow("1366x728 available") << QSize(1366, 728) << false;
        QTest::newRow("1280x720 available") << QSize(1280, 720) << false;
        QTest::newRow("an 800x480 workspace") << QSize(800, 480) << true;
    }
    void detailsWindowFitsALowWorkspace() {
        QFETCH(QSize, available);
        QFETCH(bool, workspace);
        vttest::MessageRecorder messages;
        StartWithHerd();
        CMainFrame* frame = m_app->GetMainFrame();
        if (workspace)
            frame->resize(frame->size() + available - Area()->viewport()->size());
        else
            frame->setGeometry(CMainFrame::FirstStartGeometry(QRect(QPoint(0, 0), available)));
        QCoreApplication::processEvents();
        if (workspace)
            QCOMPARE(Area()->viewport()->size(), available);
        SelectAnimal("Ann");
        QVERIFY(Explorer()->ExecuteCommand(32842));
        CAnimalDetailsView* details = vttest::FindView<CAnimalDetailsView>(*m_herd);
        QVERIFY(details);
        QCoreApplication::processEvents();
        // The explorer opened on the larger workspace before and stays where it is.
        CheckFrame(details->GetParentFrame());
        QToolBar* bar = details->GetToolBar();
        QAction* close = nullptr;
        for (QAction* action : bar->actions())
            if (action->data().toInt() == 32889)
                close = action;
        QVERIFY(close && bar->isVisible());
        QWidget* button = bar->widgetForAction(close);
        QVERIFY(button && button->isVisible());
        const QRect shown(button->mapTo(Area()->viewport(), QPoint(0, 0)), button->size());
        QVERIFY2(Area()->viewport()->rect().contains(shown) &&
                     details->GetParentFrame()->geometry().contains(shown),
                 qPrintable(Describe(details->GetParentFrame())));
        QVERIFY(messages.Texts().empty());
    }

    // A divider remembered from a wider explorer is a place in pixels: the explorer kept inside a
    // smaller workspace shows its tree that wide, not a share of the old width.
    void explorerDividerOnASmallerWorkspace() {
        vttest::MessageRecorder messages;
        StartWithHerd([] {
            platform::Profile::WriteInt("Startup", "ExplorerWidth", 2400);
            platform::Profile::WriteInt("Startup", "ExplorerHeight", 700);
            platform::Profile::WriteInt("Startup", "Divider", 300);
        });
        QCoreApplication::processEvents();
        QMdiSubWindow* explorer = Explorer()->GetParentFrame();
        QVERIFY(explorer->width() <= Area()->viewport()->width());
        const int tree = Explorer()->GetSplitter()->sizes().front();
        QVERIFY2(std::abs(tree - 300) <= 20, qPrintable(QString::number(tree)));
    }

    // The main window's first start fills most of the screen; later starts restore the stored
    // place, moved onto the screen when it was left on a larger one.
    void mainWindowStartsOnTheScreen_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QRect>("restored"); // empty: anywhere on the screen
        QTest::newRow("first start") << QString() << QRect();
        QTest::newRow("as left") << "0,1,-1,-1,-1,-1,100,80,1100,780" << QRect(100, 80, 1000, 700);
        QTest::newRow("past the right and bottom edges") << "0,1,-1,-1,-1,-1,1900,1000,2900,1700" << QRect();
        QTest::newRow("left of the screen") << "0,1,-1,-1,-1,-1,-2000,-50,-1000,650" << QRect();
        QTest::newRow("larger than the screen") << "0,1,-1,-1,-1,-1,0,0,2560,1440" << QRect();
        QTest::newRow("maximised on a larger screen") << "2,3,-1,-1,-1,-1,1800,0,2800,800" << QRect();
    }
    void mainWindowStartsOnTheScreen() {
        QFETCH(QString, stored);
        QFETCH(QRect, restored);
        vttest::StartWithoutWelcome(m_settings.path() + "/main");
        if (!stored.isEmpty())
            platform::Profile::WriteString("Settings", "WindowPos", stored.toStdString());
        m_app = vttest::StartProgram();
        CMainFrame* frame = m_app->GetMainFrame();
        QCoreApplication::processEvents();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(frame->frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4")
                                .arg(frame->frameGeometry().x())
                                .arg(frame->frameGeometry().y())
                                .arg(frame->frameGeometry().width())
                                .arg(frame->frameGeometry().height())));
        if (!restored.isEmpty())
            QCOMPARE(frame->geometry(), restored);
        if (stored.isEmpty()) {
            QVERIFY(frame->width() >= screen.width() * 3 / 4);
            QVERIFY(frame->height() >= screen.height() * 3 / 4);
        }
        // Restored from maximised, too, it is on the screen.
        if (frame->isMaximized()) {
            frame->showNormal();
            QCoreApplication::processEvents();
            QVERIFY(screen.intersects(frame->geometry()));
            QVERIFY(screen.contains(frame->geometry().topLeft()));
        }
    }

    // The explorer's captions read in a light and in a dark palette: a contrast of at least 4.5
    // between the drawn text and its background.
    void captionsReadInLightAndDark_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void captionsReadInLightAndDark() {
        QFETCH(bool, dark);
        vttest::MessageRecorder messages;
        QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
        StartWithHerd();
        Explorer()->GetParentFrame()->showMaximized();
        QVERIFY(Explorer()->SelectGroup(kMilkers));
        QCoreApplication::processEvents();
        const QList<CVTStatic*> captions = Explorer()->findChildren<CVTStatic*>();
        QCOMPARE(captions.size(), 2);
        for (CVTStatic* caption : captions) {
            const double contrast = DrawnContrast(*caption);
            QVERIFY2(contrast >= 4.5, qPrintable(caption->text() + QString(": %1").arg(contrast)));
            // The colour keeps its hue: blue, lighter on the dark background.
            const QColor shown = caption->GetShownTextColor();
            QVERIFY(shown.blue() > shown.red() && shown.blue() > shown.green());
            if (!dark)
                QCOMPARE(shown, QColor(0, 0, 127));
        }
        // The palette may change while the program runs.
        QApplication::setPalette(dark ? QApplication::style()->standardPalette() : DarkPalette());
        QCoreApplication::processEvents();
        for (CVTStatic* caption : captions)
            QVERIFY2(DrawnContrast(*caption) >= 4.5, qPrintable(caption->text()));
    }

    // A new user's first event: an animal selected in the explorer, Event, Add Event.
    void eventMenuAddsAnEvent() {
        vttest::MessageRecorder messages;
        StartWithHerd();
        QMenu* eventMenu = m_app->GetMainFrame()->GetMenu("Event");
        QVERIFY(eventMenu);
        SelectAnimal("Bea");
        QAction* add = vttest::FindIn(eventMenu, 32819);
        QVERIFY(add);
        QCOMPARE(eventMenu->actions().front(), add);
        QCOMPARE(add->text(), QString("&Add Event..."));
        QVERIFY(add->isEnabled());
        QAction* objectAdd = vttest::FindIn(m_app->GetMainFrame()->GetMenu("Object"), 32819);
        QVERIFY(objectAdd && objectAdd->isEnabled());

        bool recorded = false;
        vttest::WhenShown<CAddEditEventDlg>([&](CAddEditEventDlg& dialog) {
            auto* types = dialog.findChild<QComboBox*>("1097");
            QVERIFY(types);
            types->setCurrentIndex(types->findText("Heat"));
            QVERIFY(types->currentIndex() >= 0);
            dialog.findChild<QPushButton*>("1")->click();
            recorded = true;
        });
        add->trigger();
        QVERIFY(recorded);
        QCOMPARE(vttest::ReadValue(m_folder->Path("herd.hrdx"),
                                   "SELECT COUNT(*) FROM Event WHERE AnimalID = 2 "
                                   "AND EventTypeID = 3000001 AND IsFutureEvent = 0"),
                 std::string("1"));

        // With nothing selected neither menu's Add Event can run.
        Explorer()->DeselectAllItems();
        QVERIFY(!vttest::FindIn(eventMenu, 32819)->isEnabled());
        QVERIFY(!vttest::FindIn(m_app->GetMainFrame()->GetMenu("Object"), 32819)->isEnabled());
    }
};

int main(int argc, char** argv) {
    // A 1400x900 screen, as on a small laptop.
    const std::string config = QDir::tempPath().toStdString() + "/vantora-screen-" +
                               std::to_string(QCoreApplication::applicationPid()) + ".json";
    std::ofstream(config) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1400, "height": 900,
                                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str());
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    RegisterVantoraUrlScheme();
    QApplication app(argc, argv);
    std::remove(config.c_str());
    WindowPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowPlacementTest.moc"
