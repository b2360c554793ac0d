// Draws the program's main windows on the sample herd without a display, as PNG pictures for the
// README and the documentation:
//     VantoraScreenshots SAMPLE-HERD OUTPUT-FOLDER
// scripts/screenshots runs it with a private home, so the user's settings are not touched. A window
// added to the program adds its picture here.
#include "animaldetails/ui/AnimalDetailsView.h"
#include "animaldetails/ui/AnimalEventView.h"
#include "animaldetails/ui/PedigreeView.h"
#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "billing/BillingProfile.h"
#include "billing/Customer.h"
#include "billing/Invoice.h"
#include "billing/ui/BillingProfileDlg.h"
#include "billing/ui/InvoicesDlg.h"
#include "database/Globals.h"
#include "database/VTDatabase.h"
#include "database/VTRecordSet.h"
#include "events/ui/AddEditEventDlg.h"
#include "events/ui/CalendarView.h"
#include "events/ui/EnrollAnimalsDlg.h"
#include "events/ui/EnterGrowthDataDlg.h"
#include "events/ui/ProtocolView.h"
#include "import/ui/ImportTestDayDataDlg.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "online/ui/VTUbiqoSynchWizard.h"
#include "platform/core/MessageSink.h"
#include "reports/Query.h"
#include "reports/ui/ChartView.h"
#include "reports/ui/MergedQueryView.h"
#include "reports/ui/QueryDesignSheet.h"
#include "reports/ui/QueryView.h"
#include "reports/ui/ReportView.h"
#include "reports/ui/SearchView.h"
#include "setup/ui/HerdInfoPropertySheet.h"
#include "setup/ui/NewHerdWizard.h"
#include "testday/ui/EnterSingleTestDataDlg.h"
#include "testday/ui/TestDatesDlg.h"
#include "testday/ui/TrovanGR251SetupDlg.h"
#include "tools/DarkPalette.h"
#include "windowkit/ui/BrowserView.h"
#include "windowkit/ui/TWSProperty.h"
#include "windowkit/ui/VTListCtrl.h"
#include <QComboBox>
#include <QEventLoop>
#include <QWebEngineView>
#include <cstdlib>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <clocale>
#include <cstdio>

namespace {

QString g_folder;
// A failed picture is counted and the run goes on, so one run reports as many problems as it can.
// main turns a count above zero into exit code 1.
int g_failures = 0;

// Lets the windows lay themselves out and paint before they are grabbed.
void Settle() {
    // Handling one event can post others, as a layout change asks for a repaint, so one pass is
    // not enough. Twenty rounds of at most 20 ms keep this near 400 ms.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Callers need not settle the widget first, but it must already be shown at its final size. An
// existing picture of the same name is overwritten.
void Save(QWidget* widget, const QString& name) {
    Settle();
    const QString path = g_folder + "/" + name + ".png";
    // grab() renders the widget into a pixmap, so no real screen is needed. The ".png" ending
    // selects the format.
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// Buttons carry their control number as object name. The window must contain a QPushButton with
// this number.
void Click(QWidget& window, int id) {
    window.findChild<QPushButton*>(QString::number(id))->click();
}

void NewHerdWizardPages(const QString& herdFolder) {
    CNewHerdWizard wizard(nullptr);
    wizard.m_namePage.SetHerdFolder(herdFolder.toStdString());
    wizard.m_dataPage.m_nDataChoice = 0;
    // Dialogs here are shown, not executed: exec() would block until somebody answered. Save runs
    // the events they need to paint.
    wizard.show();
    Save(&wizard, "new-herd-wizard-1-species");
    Click(wizard, ID_WIZNEXT);
    // The name is filled in before Next is pressed, as the wizard leaves this page with it.
    wizard.findChild<QLineEdit*>("name")->setText("Sunny Hill Dairy");
    // The picture shows a usual folder; the wizard goes on in the private one.
    auto* folder = wizard.findChild<QLabel*>("folder");
    folder->setText("/home/farmer/Documents/Herds");
    Save(&wizard, "new-herd-wizard-2-name");
    folder->setText(herdFolder);
    Click(wizard, ID_WIZNEXT);
    Save(&wizard, "new-herd-wizard-3-contents");
    // Leaves the wizard before it finishes, so the walk through its pages creates no herd.
    wizard.reject();
}

// The options sheet of the open herd: its General and Explorer pages; nothing is stored.
void OptionsSheet(CVantoraApp& app) {
    // Takes the first open document. The cast gives null when it is not a herd, which is handled
    // like having none.
    auto* herd =
        app.GetDocuments().empty() ? nullptr : dynamic_cast<CHerdWindowDocument*>(app.GetDocuments().front());
    if (!herd) {
        std::fprintf(stderr, "no herd for the options sheet\n");
        ++g_failures;
        return;
    }
    CHerdInfoPropertySheet sheet(&herd->GetHerd());
    sheet.show();
    Save(&sheet, "options-and-setup-general");
    // The Explorer page is the last one, so it is reached by the page count and stays right when
    // pages are added before it.
    sheet.GetTabs()->setCurrentIndex(sheet.GetPageCount() - 1);
    Save(&sheet, "options-and-setup-explorer");
    sheet.reject();
}

// The synchronisation wizard's login and options pages; nothing is sent or stored.
void SynchronizeWizard(CVantoraApp& app) {
    auto* herd =
        app.GetDocuments().empty() ? nullptr : dynamic_cast<CHerdWindowDocument*>(app.GetDocuments().front());
    if (!herd) {
        std::fprintf(stderr, "no herd for the synchronisation wizard\n");
        ++g_failures;
        return;
    }
    CVTUbiqoSynchWizard wizard(herd->GetHerd());
    wizard.show();
    // The login fields are found by their control numbers. The values are made up for the picture.
    wizard.findChild<QLineEdit*>("1032")->setText("sunnyhill");
    wizard.findChild<QLineEdit*>("1939")->setText("password");
    Save(&wizard, "synchronize-wizard-login");
    // Jumps to the page directly instead of pressing Next, so the login shown before is not acted
    // on.
    wizard.SetActivePage(CVTUbiqoSynchWizard::pageOptions);
    Save(&wizard, "synchronize-wizard-options");
    wizard.reject();
}

// Runs twice, under the light and then the dark palette; `name` keeps the files apart, as in
// main-window-light.png and main-window-dark.png. It leaves the explorer open, and the later steps
// find the herd through it.
void MainWindow(CVantoraApp& app, const char* name) {
    CMainFrame* frame = app.GetMainFrame();
    frame->resize(1280, 800);
    frame->show();
    for (QMdiSubWindow* sub : frame->GetMdiArea()->subWindowList()) {
        // Only the explorer is maximized. Other child windows keep their state.
        if (auto* explorer = qobject_cast<CExplorerView*>(sub->widget())) {
            sub->showMaximized();
            explorer->SelectGroup(0); // the main barn
        }
    }
    Save(frame, QString("main-window-") + name);
    Save(frame->GetToolBar(), QString("toolbar-") + name);
}

// The pictures show designs the template ships: the heifer weight-by-age chart, the "Cows in Milk"
// check list and the "Breedings Vs Pregnancies" bar report.
constexpr int kChartID = 7000013;
// Opened twice: by CheckListWindow for the list itself and by ListDesignAndSearchWindows for its
// design sheet.
constexpr int kCowsInMilkID = 1000014;
constexpr int kReportID = 6000008;

// The sample herd records no parents: a family of three generations is written into it first, an
// older cow the dam of a younger one (sired by the herd's bull), whose two youngest heifers are
// sired by the first semen record.
bool AddFamily(const QString& herd) {
    // Must run before the program opens the herd, so that the loaded animals already have these
    // parents. PedigreeAndCalendarWindows depends on them.
    try {
        CVTDatabase database;
        database.Open(herd.toStdString(), true);
        // An unfinished subquery: the caller adds the offset and the closing bracket. Offset 0 is
        // the first female by birthday and offset 40 the 41st.
        const std::string female =
            "(SELECT AnimalID FROM Animal WHERE Sex = 'F' ORDER BY Birthday LIMIT 1 OFFSET ";
        // Links the 41st female to the first one as her dam and to the male with the lowest
        // AnimalID as her sire. In a herd with fewer than 41 females the subquery is null and no
        // row changes.
        database.ExecuteSQL("UPDATE Animal SET DamID = " + female +
                            "0), SireID = (SELECT MIN(AnimalID) FROM "
                            "Animal WHERE Sex = 'M') WHERE AnimalID = " +
                            female + "40)");
        // The two youngest females get the 41st as their dam, which completes the chain from
        // youngest to 41st to first. Their sire is a SemenID, so SireID may point to a semen
        // record as well as to an animal.
        database.ExecuteSQL(
            "UPDATE Animal SET DamID = " + female +
            "40), SireID = (SELECT MIN(SemenID) FROM Semen) "
            "WHERE AnimalID IN (SELECT AnimalID FROM Animal WHERE Sex = 'F' ORDER BY Birthday DESC "
            "LIMIT 2)");
        // Closed here because the program opens the same herd afterwards.
        database.Close();
        return true;
    } catch (CVTDBException& e) {
        std::fprintf(stderr, "cannot add the family: %s\n", e.what());
        return false;
    }
}

void ChartWindow(CVantoraApp& app) {
    CMainFrame* frame = app.GetMainFrame();
    CExplorerView* explorer = nullptr;
    // The explorer gives access to the herd's document, which in turn opens the chart by its ID.
    for (QMdiSubWindow* sub : frame->GetMdiArea()->subWindowList())
        if (auto* view = qobject_cast<CExplorerView*>(sub->widget()))
            explorer = view;
    auto* document = explorer ? dynamic_cast<CHerdWindowDocument*>(explorer->GetDocument()) : nullptr;
    if (!document || !document->GetHerd().ShowChartView(kChartID)) {
        std::fprintf(stderr, "cannot open the chart window\n");
        ++g_failures;
        return;
    }
    // subWindowList() returns a copy of the list, so a window can be closed inside the loop.
    for (QMdiSubWindow* sub : frame->GetMdiArea()->subWindowList())
        if (qobject_cast<CChartView*>(sub->widget())) {
            sub->resize(900, 640);
            Settle();
            Save(sub, "standard-chart");
            sub->close();
        }
}

// The herd whose explorer is open.
CHerdWindowDocument* OpenHerd(CVantoraApp& app) {
    // Gives null when no explorer is open or its document is not a herd. Callers check for this:
    // some count a failure, others just skip their picture.
    for (QMdiSubWindow* sub : app.GetMainFrame()->GetMdiArea()->subWindowList())
        if (auto* explorer = qobject_cast<CExplorerView*>(sub->widget()))
            return dynamic_cast<CHerdWindowDocument*>(explorer->GetDocument());
    return nullptr;
}

// Nor protocols: the picture's "Ovsynch" (three repro treatments, then the breeding) with five cows
// at different points of it, written with dates around today.
constexpr int kProtocolID = 10000101;

// Clears what an earlier run wrote and then builds the protocol again, so the tool can be run
// repeatedly on the same herd. Like AddFamily, it must run before the program loads the herd.
bool AddOvsynchProtocol(const QString& herd) {
    try {
        CVTDatabase database;
        database.Open(herd.toStdString(), true);
        const std::string design = std::to_string(kProtocolID);
        // The events go first: they are found through the Protocol rows that the next statement
        // deletes.
        database.ExecuteSQL("DELETE FROM Event WHERE ProtocolID IN (SELECT ProtocolID FROM Protocol WHERE "
                            "ProtocolTypeID = " +
                            design + ")");
        database.ExecuteSQL("DELETE FROM Protocol WHERE ProtocolTypeID = " + design);
        database.ExecuteSQL("DELETE FROM ProtocolTypeEventType WHERE ProtocolTypeID = " + design);
        database.ExecuteSQL("DELETE FROM GroupMembership WHERE ObjectID = " + design);
        database.ExecuteSQL("DELETE FROM ProtocolType WHERE ProtocolTypeID = " + design);
        database.ExecuteSQL("INSERT INTO ProtocolType VALUES (" + design + ", 'Ovsynch')");
        // Each pair is an event type and its day after the start: 3000053 on days 0, 7 and 9, then
        // 3000002 on day 10. The first pair names its type so that the plain braces after it can
        // be read as pairs.
        for (auto [type, day] : {std::pair{3000053, 0}, {3000053, 7}, {3000053, 9}, {3000002, 10}})
            database.ExecuteSQL("INSERT INTO ProtocolTypeEventType VALUES (" + design + ", " +
                                std::to_string(type) + ", " + std::to_string(day) + ")");
        // Places the design in the top group of its kind, the one whose parent is -1. The brackets
        // are needed because GROUP is an SQL keyword.
        database.ExecuteSQL("INSERT INTO GroupMembership SELECT " + design +
                            ", GroupID FROM [Group] WHERE GroupTypeID = 10 AND ParentGroupID = -1");
        CVTRecordSet cows(&database);
        // Takes animals that have not left the herd, in a fixed order, so repeated runs choose the
        // same cows while the herd is unchanged.
        cows.Open(
            "SELECT AnimalID FROM Animal WHERE Sex = 'F' AND ExitDate IS NULL ORDER BY AnimalID LIMIT 5");
        std::vector<int> animals;
        for (; !cows.IsEOF(); cows.MoveNext())
            animals.push_back(static_cast<int>(cows.GetLongValue("AnimalID")));
        cows.Close();
        CVTRecordSet ids(&database);
        // IFNULL turns the maximum of an empty table into 0. The counters are raised before each
        // use, so new rows begin one above the highest ID in use.
        ids.Open(
            "SELECT IFNULL(MAX(EventID), 0) AS e, (SELECT IFNULL(MAX(ProtocolID), 0) FROM Protocol) AS p "
            "FROM Event");
        long eventID = ids.GetLongValue("e");
        long protocolID = ids.GetLongValue("p");
        ids.Close();
        const platform::DateTime today = GetToday();
        // Days ago each cow started, and the steps she has had (days after her start).
        const std::vector<std::pair<int, std::vector<int>>> cowsSteps = {
            {12, {0, 7, 9}}, {9, {0, 7}}, {7, {0}}, {3, {0}}, {1, {0}}};
        // Stops at the shorter list, so a herd with fewer than five such cows gets fewer
        // protocols.
        for (size_t i = 0; i < animals.size() && i < cowsSteps.size(); ++i) {
            // The first cow started 12 days ago and has had days 0, 7 and 9, which fell 12, 5 and
            // 3 days ago; her day 10 passed two days ago with nothing recorded. The second started
            // 9 days ago, so her day 9 is today. The fourth, 3 days in, reaches day 7 in four
            // days.
            const auto& [start, steps] = cowsSteps[i];
            const std::string animal = std::to_string(animals[i]);
            const std::string protocol = std::to_string(++protocolID);
            database.ExecuteSQL(
                "INSERT INTO Protocol (ProtocolID, ProtocolTypeID, AnimalID, StartDate) VALUES (" + protocol +
                ", " + design + ", " + animal + ", '" + today.AddDays(-start).ToDBString() + "')");
            // No step listed above is later than its cow's start allows, so `day - start` is zero
            // or negative and each event lies today or in the past. That fits the 0 written for
            // IsFutureEvent.
            for (int day : steps)
                database.ExecuteSQL(
                    "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, "
                    "ProtocolID) VALUES (" +
                    std::to_string(++eventID) + ", " + animal + ", '" +
                    today.AddDays(day - start).ToDBString() + "', 0, 3000053, " + protocol + ")");
        }
        database.Close();
        return true;
    } catch (CVTDBException& e) {
        std::fprintf(stderr, "cannot add the protocol: %s\n", e.what());
        return false;
    }
}

void ProtocolWindow(CVantoraApp& app) {
    CHerdWindowDocument* herd = OpenHerd(app);
    // Shows the design that AddOvsynchProtocol wrote before the program started; without it there
    // is nothing to open.
    if (!herd || !herd->GetHerd().ShowProtocolView(kProtocolID)) {
        std::fprintf(stderr, "cannot open the protocol window\n");
        ++g_failures;
        return;
    }
    for (QMdiSubWindow* sub : app.GetMainFrame()->GetMdiArea()->subWindowList())
        if (qobject_cast<CProtocolView*>(sub->widget())) {
            sub->resize(900, 400);
            Settle();
            Save(sub, "protocol");
            sub->close();
            return;
        }
}

void CheckListWindow(CVantoraApp& app) {
    CHerdWindowDocument* herd = OpenHerd(app);
    if (!herd || !herd->GetHerd().ShowCheckListView(kCowsInMilkID)) {
        std::fprintf(stderr, "cannot open the check list window\n");
        ++g_failures;
        return;
    }
    // The view is looked up by its class, since opening it returns only success or failure.
    // Closing it afterwards keeps it out of the later pictures.
    for (QMdiSubWindow* sub : app.GetMainFrame()->GetMdiArea()->subWindowList())
        if (qobject_cast<CQueryView*>(sub->widget())) {
            sub->resize(900, 640);
            Settle();
            Save(sub, "check-list");
            sub->close();
        }
}

// The design sheet of the cows in milk on its Data page, a merged list of the herd's lists and the
// quick search for the animals whose identity begins with "20".
void ListDesignAndSearchWindows(CVantoraApp& app) {
    Settle(); // the list window of the picture before has gone
    CHerdWindowDocument* herd = OpenHerd(app);
    CQueryView* view = nullptr;
    // Several views may belong to the document, so the list is matched by its object ID as well as
    // its class.
    if (herd && herd->GetHerd().ShowCheckListView(kCowsInMilkID))
        for (platform::View* v : herd->GetViews())
            if (auto* list = dynamic_cast<CQueryView*>(v); list && list->GetObjectID() == kCowsInMilkID)
                view = list;
    if (!view) {
        std::fprintf(stderr, "cannot open the check list window\n");
        ++g_failures;
        return;
    }
    {
        // The inner block destroys the sheet, which was given the list's view, before that view's
        // window is closed below.
        CQueryDesignPropertySheet sheet(&herd->GetHerd(), view, false, app.GetMainFrame());
        sheet.GetTabs()->setCurrentIndex(1);
        sheet.resize(720, 440);
        sheet.show();
        Settle();
        Save(&sheet, "list-design");
        // Hidden without being accepted, so the list's design is not changed from here.
        sheet.hide();
    }
    if (QMdiSubWindow* frame = view->GetParentFrame())
        frame->close();
    HerdViewRequest merged;
    CVantoraObjectList& objects = herd->GetHerd().GetObjectList();
    int cursor = 0;
    // Gathers at most three lists. `cursor` keeps the place in the object list from one call to
    // the next.
    for (CQuery* list = objects.FindFirstOfKind<CQuery>(cursor); list && merged.listIDs.size() < 3;
         list = objects.FindNextOfKind<CQuery>(cursor))
        merged.listIDs.push_back(list->GetID());
    herd->OpenView(HerdViewKind::MergedList, merged);
    herd->ExecuteCommand(57636);
    // One pass saves both the merged list and the quick search, in whatever order their windows
    // stand.
    for (QMdiSubWindow* sub : app.GetMainFrame()->GetMdiArea()->subWindowList()) {
        if (auto* view = qobject_cast<CMergedQueryView*>(sub->widget())) {
            view->ExecuteCommand(32836);
            sub->resize(900, 640);
            Settle();
            Save(sub, "merged-list");
            sub->close();
        } else if (auto* search = qobject_cast<CSearchView*>(sub->widget())) {
            // The text is typed before the window settles, so that the matches can appear in the
            // picture.
            search->GetSearchEdit()->setText("20");
            sub->resize(760, 520);
            Settle();
            Save(sub, "quick-search");
            sub->close();
        }
    }
}

void ReportWindow(CVantoraApp& app) {
    CHerdWindowDocument* herd = OpenHerd(app);
    if (!herd || !herd->GetHerd().ShowReportView(kReportID)) {
        std::fprintf(stderr, "cannot open the report window\n");
        ++g_failures;
        return;
    }
    for (QMdiSubWindow* sub : app.GetMainFrame()->GetMdiArea()->subWindowList())
        if (qobject_cast<CReportView*>(sub->widget())) {
            sub->resize(900, 640);
            Settle();
            Save(sub, "bar-report");
            sub->close();
        }
}

// The details window of the herd's first cow in milk.
void AnimalDetailsWindow(CVantoraApp& app) {
    CHerdWindowDocument* herd = OpenHerd(app);
    if (!herd)
        return;
    CVantoraObjectList& objects = herd->GetHerd().GetObjectList();
    for (int i = 0; i < objects.GetCount(); ++i) {
        // The object list mixes kinds; the cast gives null for what is not an animal.
        auto* cow = dynamic_cast<CAnimal*>(objects.GetAt(i));
        // The status is a set of bits worked out for a day, so it is tested with a mask for today.
        // If no animal has the bit, no picture is made and no failure is counted.
        if (!cow || (cow->GetStatus(GetToday()) & kStatusFresh) == 0)
            continue;
        if (!herd->GetHerd().OpenAnimalDetails(cow->GetID(), nullptr)) {
            std::fprintf(stderr, "cannot open the animal details window\n");
            ++g_failures;
            return;
        }
        for (QMdiSubWindow* sub : app.GetMainFrame()->GetMdiArea()->subWindowList())
            if (auto* view = qobject_cast<CAnimalDetailsView*>(sub->widget())) {
                sub->resize(900, 560);
                Settle();
                Save(sub, "animal-details");
                // The Production and Growth pages.
                view->GetSheet()->setCurrentIndex(4);
                Settle();
                Save(sub, "animal-details-production");
                view->GetSheet()->setCurrentIndex(5);
                Settle();
                Save(sub, "animal-details-growth");
                view->GetSheet()->setCurrentIndex(0);
                sub->close();
            }
        // One cow is enough, so the search ends here.
        return;
    }
}

// Waits until the web view has shown its page.
void WaitForPage(QWebEngineView* web) {
    QEventLoop loop;
    // Connected before the loop runs, so a load that ends during the wait is noticed. A page that
    // finished before this call sends no signal, and then the timer ends the wait.
    QObject::connect(web, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    // Limits the wait to 10 seconds when a page never reports. `loop` is also the timer's
    // receiver, so a timer still pending on return goes away with it.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // The engine paints a while after the load.
    for (int i = 0; i < 10; ++i) {
        // Ten pauses of 150 ms, about 1.5 seconds, each followed by handling what has arrived.
        QTimer::singleShot(150, &loop, &QEventLoop::quit);
        loop.exec();
        Settle();
    }
}

// The page window that shows `view`: grabbed once its page is in.
template <class View>
void SavePageWindow(CVantoraApp& app, const QString& name, const std::function<bool()>& open) {
    // `open` only starts the window and tells whether that worked. The window itself is searched
    // for below.
    if (!open()) {
        std::fprintf(stderr, "cannot open the %s window\n", qPrintable(name));
        ++g_failures;
        return;
    }
    // The window must be of the right class and also the active one: the pedigree and the progeny
    // use the same view class, and the one just opened is active.
    for (QMdiSubWindow* sub : app.GetMainFrame()->GetMdiArea()->subWindowList())
        if (auto* view = qobject_cast<View*>(sub->widget());
            view && sub == app.GetMainFrame()->GetMdiArea()->activeSubWindow()) {
            sub->resize(900, 620);
            WaitForPage(view->GetWebView());
            Save(sub, name);
            sub->close();
            return;
        }
    // Reached when `open` reported success but no active window of this class was found. This is
    // how a caller whose `open` returns a plain true still has a missing window counted.
    std::fprintf(stderr, "no %s window\n", qPrintable(name));
    ++g_failures;
}

// The pedigree of the first cow whose dam and sire are known, and the progeny of that dam; the
// calendar of this month.
void PedigreeAndCalendarWindows(CVantoraApp& app) {
    CHerdWindowDocument* herd = OpenHerd(app);
    if (!herd)
        return;
    CVantoraObjectList& objects = herd->GetHerd().GetObjectList();
    const platform::DateTime today = GetToday();
    // Accepts null and returns null, so calls can be nested to climb the generations. The property
    // is text, and atoi turns an empty one into 0.
    auto damOf = [&](CVantoraObject* animal) {
        return animal
                   ? objects.FindByID<CAnimal>(std::atoi(animal->GetPropertyValue("Dam ID", today).c_str()))
                   : nullptr;
    };
    bool found = false;
    for (int i = 0; i < objects.GetCount() && !found; ++i) {
        auto* calf = dynamic_cast<CAnimal*>(objects.GetAt(i));
        // Needs an animal whose dam also has a known dam, such as the youngest heifers from
        // AddFamily: their dam is the 41st female and her dam the first.
        CAnimal* grandDam = damOf(damOf(calf));
        if (!grandDam)
            continue;
        found = true;
        SavePageWindow<CPedigreeView>(app, "pedigree",
                                      [&] { return herd->GetHerd().ShowPedigreeView(calf->GetID(), false); });
        // The progeny picture starts at the grand-dam, so it looks down the same line that the
        // pedigree of `calf` looks up. The last argument chooses between the two directions.
        SavePageWindow<CPedigreeView>(
            app, "progeny", [&] { return herd->GetHerd().ShowPedigreeView(grandDam->GetID(), true); });
    }
    if (!found) {
        std::fprintf(stderr, "no animal with a known grand-dam\n");
        ++g_failures;
    }
    // Opening the calendar returns no result, so the lambda answers true and SavePageWindow finds
    // out whether a window came up.
    SavePageWindow<CCalendarView>(app, "calendar", [&] {
        herd->OnShowCalendar();
        return true;
    });
}

// The reminders of the whole herd, as a herd can show them when it opens.
void RemindersWindow(CVantoraApp& app) {
    CHerdWindowDocument* herd = OpenHerd(app);
    if (!herd)
        return;
    // Returns nothing to check, so failure is judged by whether a reminders window is found
    // afterwards.
    herd->OnShowHerdReminders();
    for (QMdiSubWindow* sub : app.GetMainFrame()->GetMdiArea()->subWindowList())
        if (qobject_cast<CAnimalEventView*>(sub->widget())) {
            sub->resize(900, 480);
            Settle();
            Save(sub, "herd-reminders");
            sub->close();
            return;
        }
    std::fprintf(stderr, "cannot open the reminders window\n");
    ++g_failures;
}

// The test dates of the herd, the RFID reader set-up, and one cow's test-day entry on the newest
// of them.
void TestDayDialogs(CVantoraApp& app) {
    CHerdWindowDocument* herd = OpenHerd(app);
    if (!herd)
        return;
    CTestDatesDlg dates(&herd->GetHerd());
    dates.show();
    Save(&dates, "test-dates");
    dates.reject();
    // The dialog lists only ports that can be opened at this moment, so its picture depends on the
    // machine that draws it.
    CTrovanGR251SetupDlg reader(herd->GetHerd().GetDatabase());
    reader.show();
    Save(&reader, "rfid-reader-setup");
    reader.reject();
    CVantoraObjectList& objects = herd->GetHerd().GetObjectList();
    for (int i = 0; i < objects.GetCount(); ++i) {
        auto* cow = dynamic_cast<CAnimal*>(objects.GetAt(i));
        if (!cow || (cow->GetStatus(GetToday()) & kStatusFresh) == 0)
            continue;
        CEnterSingleTestDataDlg entry(&herd->GetHerd(), cow);
        entry.show();
        if (entry.GetDateList()->count() > 0) {
            // Setting the index in code does not emit activated(), which Qt sends only for a
            // user's choice. It is emitted by hand so that the dialog reacts as if the date had
            // been picked.
            entry.GetDateList()->setCurrentIndex(0);
            emit entry.GetDateList()->activated(0);
        }
        Save(&entry, "enter-test-day-data");
        entry.reject();
        return;
    }
}

// The enrolment and weighing-day dialogs as they open.
void EntryDialogs(CVantoraApp& app) {
    CHerdWindowDocument* herd = OpenHerd(app);
    if (!herd)
        return;
    // Each of the three dialogs is hidden again without being accepted, so the sample herd gains
    // no animals or weights from them.
    CEnrollAnimalsDlg enroll(&herd->GetHerd());
    enroll.show();
    Save(&enroll, "enroll-new-animals");
    enroll.hide();
    CEnrollHeifersDlg heifers(&herd->GetHerd());
    heifers.show();
    Save(&heifers, "receive-new-heifers");
    heifers.hide();
    CEnterGrowthDataDlg growth(&herd->GetHerd());
    growth.show();
    Save(&growth, "enter-growth-data");
    growth.hide();
}

// A breeding recorded for two cows of the herd, by the herd's first sire.
void AddEventDialog(CVantoraApp& app) {
    CHerdWindowDocument* herd = OpenHerd(app);
    if (!herd)
        return;
    std::vector<int> cows;
    CVantoraObjectList& objects = herd->GetHerd().GetObjectList();
    // Stops at two cows. With fewer in milk, the dialog gets a shorter or empty list.
    for (int i = 0; i < objects.GetCount() && cows.size() < 2; ++i)
        if (auto* cow = dynamic_cast<CAnimal*>(objects.GetAt(i)))
            if (cow->GetStatus(GetToday()) & kStatusFresh)
                cows.push_back(cow->GetID());
    CAddEditEventDlg dialog(false, -1, cows, &herd->GetHerd());
    // A dialog that cannot be used is skipped without counting a failure.
    if (!dialog.IsUsable())
        return;
    dialog.show();
    auto* types = dialog.findChild<QComboBox*>("1097");
    // Looks the type up by its stored value, so the order of the list does not matter. It is
    // chosen before the arguments are touched, because they belong to the selected type.
    types->setCurrentIndex(types->findData(static_cast<int>(kBreeding)));
    CTWSProperty arguments;
    std::vector<std::string> sires;
    herd->GetHerd().GetSireNames(sires);
    // The sire goes into the first argument row. Without such a row or without sires it stays
    // blank, and the picture is still taken.
    if (arguments.Attach(dialog.findChild<QWidget*>("1231")) && arguments.GetNumRows() > 0 && !sires.empty())
        arguments.SetValue(0, QString::fromStdString(sires.front()));
    if (auto* technicians = dialog.findChild<QComboBox*>("1096"); technicians && technicians->count() > 0)
        technicians->setCurrentIndex(0);
    dialog.resize(760, 620);
    Save(&dialog, "add-event");
    dialog.hide();
}

// An AgSource 310 file of new cows half imported: the picture is taken while the run goes on, then
// Stop undoes the file, so the sample herd keeps its animals.
void ImportDataWindow(CVantoraApp& app) {
    CHerdWindowDocument* herd = OpenHerd(app);
    // Removes itself and the file when the function ends. The dialog is declared later and so is
    // destroyed first, while the file still exists.
    QTemporaryDir folder;
    if (!herd || !folder.isValid())
        return;
    const QString path = folder.filePath("herd.310");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // 400 lines keep the run going past the progress value at which the picture is taken. The
    // computer numbers run from 90001 to 90400.
    for (int i = 1; i <= 400; ++i) {
        // Name, computer number, -, registration, string, birthday, 7 fields, test date, milk, fat, protein.
        QStringList fields{QString("Import %1").arg(i, 3, 10, QChar('0')),
                           QString::number(90000 + i),
                           "",
                           "",
                           "12",
                           "20220301"};
        // Seven empty fields after the first six place the test date in the 14th field; with milk,
        // fat and protein each line has 17.
        for (int f = 0; f < 7; ++f)
            fields << "";
        fields << "20240510" << QString::number(60 + i % 25) + ".5"
               << "3.8"
               << "3.1";
        file.write((fields.join(',') + "\n").toUtf8());
    }
    // Closing writes out what is still buffered, so the import reads the complete file.
    file.close();
    CImportTestDayDataDlg dialog(&herd->GetHerd());
    dialog.show();
    dialog.resize(660, 600);
    auto* formats = dialog.FormatList();
    // Found by its text, so the picture does not depend on where the format stands in the list.
    formats->setCurrentIndex(formats->findText("AgSource 310 File"));
    dialog.FileBox()->setText(path);
    bool saved = false;
    // Called by the dialog while the import runs. At the first call with progress of 55 or more it
    // saves the picture and presses Stop.
    dialog.m_duringRun = [&] {
        if (!saved && dialog.Progress()->value() >= 55) {
            // Set before Save, because Save handles events and this callback could be entered
            // again in the middle of it.
            saved = true;
            Save(&dialog, "import-data");
            dialog.OnStop();
        }
    };
    dialog.OnImportNow();
    // The callback refers to local variables, so it is removed once the run is over.
    dialog.m_duringRun = nullptr;
    // Still false when the run never reached 55 while calling back, for example because the import
    // was refused.
    if (!saved) {
        std::fprintf(stderr, "the import ended before its picture was taken\n");
        ++g_failures;
    }
    dialog.reject();
}

// The sample herd's first billing profile, and its customers' invoices of today with the first one
// shown.
void BillingDialogs(CVantoraApp& app) {
    CHerdWindowDocument* herd = OpenHerd(app);
    if (!herd)
        return;
    CVantoraDoc& doc = herd->GetHerd();
    CVantoraObjectList& objects = doc.GetObjectList();
    int cursor = -1;
    if (auto* profile = objects.FindFirstOfKind<CBillingProfile>(cursor)) {
        CBillingProfileDlg dialog(&doc, profile->GetID());
        dialog.show();
        Save(&dialog, "billing-profile");
        dialog.reject();
    }
    const platform::DateTime date = GetToday();
    // Set back so that the search for customers starts afresh and not where the profile was found.
    cursor = -1;
    for (auto* customer = objects.FindFirstOfKind<CCustomer>(cursor); customer;
         customer = objects.FindNextOfKind<CCustomer>(cursor)) {
        CInvoice invoice(&doc);
        // An invoice of today is loaded when the customer has one. Only otherwise is one created,
        // so a second run on the same day does not ask for another.
        if (!invoice.LoadForCustomer(date, customer->GetID()))
            invoice.Create(date, customer->GetID());
    }
    CInvoicesDlg invoices(&doc);
    invoices.resize(1100, 640);
    invoices.show();
    // Without an invoice no page will load, so the wait is skipped and the dialog is pictured as
    // it opened.
    if (invoices.GetInvoiceList()->GetItemCount() > 0) {
        QEventLoop loop;
        // The message page shown first may still be loading: wait for the invoice's own page.
        QObject::connect(invoices.GetBrowser(), &QWebEngineView::loadFinished, &loop, [&](bool ok) {
            // A finished load counts only if it succeeded and its file is the page the dialog now
            // shows; other loads leave the loop waiting.
            if (ok && invoices.GetBrowser()->url().toLocalFile().toStdString() == invoices.GetPagePath())
                loop.quit();
        });
        // Ends the wait after 20 seconds if the invoice's page never arrives. The picture is then
        // taken as it stands.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        // Selected only after the signal is connected, so the page cannot finish loading
        // unnoticed.
        invoices.GetInvoiceList()->topLevelItem(0)->setSelected(true);
        loop.exec();
        // The engine paints a while after the load.
        for (int i = 0; i < 10; ++i) {
            QTimer::singleShot(150, &loop, &QEventLoop::quit);
            loop.exec();
            Settle();
        }
    }
    Save(&invoices, "invoices");
    invoices.reject();
}

} // namespace

int main(int argc, char** argv) {
    // Qt WebEngine accepts custom URL schemes only before the application object exists, so this
    // must stay the first call.
    RegisterVantoraUrlScheme();
    QApplication application(argc, argv);
    // QSettings builds its default location from these two names, so they are set before the
    // program starts reading settings.
    QApplication::setOrganizationName("Tarnwell Software");
    QApplication::setApplicationName("Vantora5");
    // On Unix the application object adopts the user's locale. With a decimal comma, C functions
    // would read "3.8" as 3, so numbers go back to the C form, and this must come after
    // QApplication is made.
    std::setlocale(LC_NUMERIC, "C");
    // Nobody is there to answer a message: it is printed and answered with its default.
    platform::SetMessageSink([](const platform::MessageRequest& request) {
        std::fprintf(stderr, "message: %s\n", request.text.c_str());
        // Questions that offer Yes and No are answered No, so the run agrees to nothing by itself;
        // other messages get OK.
        return static_cast<int>(request.buttons == platform::MsgButtons::YesNo ||
                                        request.buttons == platform::MsgButtons::YesNoCancel
                                    ? platform::IDNO
                                    : platform::IDOK);
    });
    // Qt has already taken out its own options, such as -platform, so what is left is the
    // program's name and the two paths.
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: VantoraScreenshots SAMPLE-HERD OUTPUT-FOLDER\n");
        return 2;
    }
    const QString herd = QFileInfo(args[1]).absoluteFilePath();
    // The program makes the herd folder the current one.
    g_folder = QFileInfo(args[2]).absoluteFilePath();
    QDir().mkpath(g_folder);
    // Fusion draws from the palette and looks the same on each desktop, which both the light and
    // the dark pictures need.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const QPalette light = QApplication::style()->standardPalette();
    QApplication::setPalette(light);

    // Both additions are made before the program loads the herd. If one fails it is counted, and
    // the other pictures are still drawn.
    if (!AddFamily(herd))
        ++g_failures;
    if (!AddOvsynchProtocol(herd))
        ++g_failures;

    CVantoraApp::Options options;
    options.showSplash = false;
    options.splashMilliseconds = 0;
    options.singleInstance = false;
    CVantoraApp app({args[0], herd, "/english"}, options);
    InstallHerdDocuments(app);
    // Without a running program there is nothing to draw, so the run ends here instead of counting
    // a failure for each picture.
    if (!app.InitInstance()) {
        std::fprintf(stderr, "the program did not start on %s\n", qPrintable(herd));
        return 1;
    }

    NewHerdWizardPages(QDir::homePath() + "/Documents/Herds");
    OptionsSheet(app);
    SynchronizeWizard(app);
    // Shows the frame in which the following steps open their windows.
    MainWindow(app, "light");
    ChartWindow(app);
    CheckListWindow(app);
    ListDesignAndSearchWindows(app);
    ReportWindow(app);
    AnimalDetailsWindow(app);
    PedigreeAndCalendarWindows(app);
    RemindersWindow(app);
    ProtocolWindow(app);
    TestDayDialogs(app);
    AddEventDialog(app);
    EntryDialogs(app);
    ImportDataWindow(app);
    BillingDialogs(app);
    // Widgets repaint through events after a palette change, and Save handles these before it
    // grabs. Only the main window and toolbar are drawn dark.
    QApplication::setPalette(DarkPalette());
    MainWindow(app, "dark");
    QApplication::setPalette(light);

    app.ExitInstance();
    // 0 means that no failure was counted and 1 that at least one was. Wrong arguments return 2
    // earlier.
    return g_failures == 0 ? 0 : 1;
}
