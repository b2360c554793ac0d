// Draws the program's main windows on the sample herd without a display, as PNG pictures for the
// README and the documentation:
//     VantoraScreenshots SAMPLE-HERD OUTPUT-FOLDER
// scripts/screenshots runs it with a private home, so the user's settings are not touched. A window
// added to the program adds its picture here.
#include "animaldetails/ui/AnimalDetailsView.h"
#include "animaldetails/ui/AnimalEventView.h"
#include "animaldetails/ui/PedigreeView.h"
#include "database/Globals.h"
#include "database/VTDatabase.h"
#include "events/ui/AddEditEventDlg.h"
#include "events/ui/CalendarView.h"
#include "import/ui/ImportTestDayDataDlg.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "online/ui/BrowserView.h"
#include "online/ui/VTUbiqoSynchWizard.h"
#include "platform/core/MessageSink.h"
#include "reports/ui/ChartView.h"
#include "reports/ui/QueryView.h"
#include "reports/ui/ReportView.h"
#include "setup/ui/HerdInfoPropertySheet.h"
#include "setup/ui/NewHerdWizard.h"
#include "shell/ui/ExplorerView.h"
#include "shell/ui/HerdWindowDocument.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/TWSProperty.h"
#include "shell/ui/VantoraApp.h"
#include "testday/ui/EnterSingleTestDataDlg.h"
#include "testday/ui/TestDatesDlg.h"
#include "testday/ui/TrovanGR251SetupDlg.h"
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
int g_failures = 0;

// Lets the windows lay themselves out and paint before they are grabbed.
void Settle() {
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Save(QWidget* widget, const QString& name) {
    Settle();
    const QString path = g_folder + "/" + name + ".png";
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

QPalette DarkPalette() {
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 32), text(230, 230, 230), highlight(42, 130, 218);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    return p;
}

void Click(QWidget& window, int id) {
    window.findChild<QPushButton*>(QString::number(id))->click();
}

void NewHerdWizardPages(const QString& herdFolder) {
    CNewHerdWizard wizard(nullptr);
    wizard.m_namePage.SetHerdFolder(herdFolder.toStdString());
    wizard.m_dataPage.m_nDataChoice = 0;
    wizard.show();
    Save(&wizard, "new-herd-wizard-1-species");
    Click(wizard, ID_WIZNEXT);
    wizard.findChild<QLineEdit*>("name")->setText("Sunny Hill Dairy");
    // The picture shows a usual folder; the wizard goes on in the private one.
    auto* folder = wizard.findChild<QLabel*>("folder");
    folder->setText("/home/farmer/Documents/Herds");
    Save(&wizard, "new-herd-wizard-2-name");
    folder->setText(herdFolder);
    Click(wizard, ID_WIZNEXT);
    Save(&wizard, "new-herd-wizard-3-contents");
    wizard.reject();
}

// The options sheet of the open herd: its General and Explorer pages; nothing is stored.
void OptionsSheet(CVantoraApp& app) {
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
    wizard.findChild<QLineEdit*>("1032")->setText("sunnyhill");
    wizard.findChild<QLineEdit*>("1939")->setText("password");
    Save(&wizard, "synchronize-wizard-login");
    wizard.SetActivePage(CVTUbiqoSynchWizard::pageOptions);
    Save(&wizard, "synchronize-wizard-options");
    wizard.reject();
}

void MainWindow(CVantoraApp& app, const char* name) {
    CMainFrame* frame = app.GetMainFrame();
    frame->resize(1280, 800);
    frame->show();
    for (QMdiSubWindow* sub : frame->GetMdiArea()->subWindowList()) {
        if (auto* explorer = qobject_cast<CExplorerView*>(sub->widget())) {
            sub->showMaximized();
            explorer->SelectGroup(0); // the main barn
        }
    }
    Save(frame, QString("main-window-") + name);
    Save(frame->GetToolBar(), QString("toolbar-") + name);
}

// The herd templates ship no standard charts yet: the picture's chart, a heifer weight-by-age
// curve with a band either side, and the check list of the young stock it plots are written into
// the sample herd first.
constexpr int kChartID = 7000001;
constexpr int kListID = 1000001;

bool AddGrowthChart(const QString& herd) {
    try {
        CVTDatabase database;
        database.Open(herd.toStdString(), true);
        const std::string chart = std::to_string(kChartID);
        const std::string list = std::to_string(kListID);
        database.ExecuteSQL("DELETE FROM StandardChartData WHERE ChartID = " + chart);
        database.ExecuteSQL("DELETE FROM StandardChartLine WHERE ChartID = " + chart);
        database.ExecuteSQL("DELETE FROM StandardChart WHERE ChartID = " + chart);
        database.ExecuteSQL("DELETE FROM QueryField WHERE QueryID = " + list);
        database.ExecuteSQL("DELETE FROM Query WHERE QueryID = " + list);
        database.ExecuteSQL("INSERT INTO Query (QueryID, Description, AbbreviatedQueryName) VALUES (" + list +
                            ", 'Heifers', 'Heifers')");
        database.ExecuteSQL("INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, "
                            "ORInd, IncludeInHotSynch, SortCode) VALUES (" +
                            list + ", 0, 'Age', 3, '25', 1, 0, 0, 0)");
        database.ExecuteSQL(
            "INSERT INTO StandardChart (ChartID, ChartName, XAxisProperty, XAxisLabel, XAxisMinValue, "
            "XAxisMaxValue, YAxisProperty, YAxisLabel, YAxisMinValue, YAxisMaxValue, QueryID, AutoRefresh) "
            "VALUES (" +
            chart +
            ", 'Heifer Growth', 'Last Weight Age', 'Age at last weighing (days)', 0, 750, "
            "'Last Weight', 'Last weight (lbs)', 0, 1500, " +
            list + ", 1)");
        // Target weights of large-breed heifers by age in days, and 15% either side.
        const std::pair<int, int> target[] = {{0, 90},    {60, 190},  {120, 300},  {180, 420},  {270, 590},
                                              {365, 770}, {450, 920}, {540, 1060}, {630, 1190}, {730, 1320}};
        const struct {
            const char* label;
            int colour;
            double factor;
        } lines[] = {
            {"Upper limit", 0x808080, 1.15}, {"Target", 0x800000, 1.0}, {"Lower limit", 0x808080, 0.85}};
        for (int i = 0; i < 3; ++i) {
            database.ExecuteSQL("INSERT INTO StandardChartLine VALUES (" + chart + ", " + std::to_string(i) +
                                ", '" + lines[i].label + "', " + std::to_string(lines[i].colour) + ")");
            int seq = 0;
            for (auto [days, pounds] : target)
                database.ExecuteSQL("INSERT INTO StandardChartData VALUES (" + chart + ", " +
                                    std::to_string(i) + ", " + std::to_string(seq++) + ", " +
                                    std::to_string(days) + ", " +
                                    std::to_string(static_cast<int>(pounds * lines[i].factor)) + ")");
        }
        database.Close();
        return true;
    } catch (CVTDBException& e) {
        std::fprintf(stderr, "cannot add the chart: %s\n", e.what());
        return false;
    }
}

// Nor check lists: the picture's "Cows in Milk" shows the fresh cows of the herd with their lactation,
// days in milk and last test, sorted by days in milk, with the averages below.
constexpr int kCowsInMilkID = 1000014;

bool AddCowsInMilkList(const QString& herd) {
    try {
        CVTDatabase database;
        database.Open(herd.toStdString(), true);
        const std::string list = std::to_string(kCowsInMilkID);
        database.ExecuteSQL("DELETE FROM QueryField WHERE QueryID = " + list);
        database.ExecuteSQL("DELETE FROM Query WHERE QueryID = " + list);
        database.ExecuteSQL("INSERT INTO Query (QueryID, Description, AutoRefresh, SummaryData) VALUES (" +
                            list + ", 'Cows in Milk', 1, 2 + 4 + 8)");
        const char* conditions[] = {
            "0, 'Barn Name', 0, '', 1, 0",    "1, 'Lactation Status', 1, 'Fresh', 0, 0",
            "2, 'In Herd', 1, 'Yes', 0, 0",   "3, 'Lactation', 0, '', 1, 0",
            "4, 'DIM', 0, '', 1, 1",          "5, 'Last Test Date', 0, '', 1, 0",
            "6, 'Last Milk Wt', 0, '', 1, 0", "7, 'Last SCC', 0, '', 1, 0"};
        for (const char* condition : conditions)
            database.ExecuteSQL(
                "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, "
                "SortCode, ORInd, IncludeInHotSynch) VALUES (" +
                list + ", " + condition + ", 0, 0)");
        database.ExecuteSQL("DELETE FROM GroupMembership WHERE ObjectID = " + list);
        database.ExecuteSQL("INSERT INTO GroupMembership SELECT " + list +
                            ", GroupID FROM [Group] WHERE GroupTypeID = 2 AND ParentGroupID = -1");
        database.Close();
        return true;
    } catch (CVTDBException& e) {
        std::fprintf(stderr, "cannot add the check list: %s\n", e.what());
        return false;
    }
}

// The sample herd records no parents: a family of three generations is written into it first, an
// older cow the dam of a younger one (sired by the herd's bull), whose two youngest heifers are
// sired by the first semen record.
bool AddFamily(const QString& herd) {
    try {
        CVTDatabase database;
        database.Open(herd.toStdString(), true);
        const std::string female =
            "(SELECT AnimalID FROM Animal WHERE Sex = 'F' ORDER BY Birthday LIMIT 1 OFFSET ";
        database.ExecuteSQL("UPDATE Animal SET DamID = " + female +
                            "0), SireID = (SELECT MIN(AnimalID) FROM "
                            "Animal WHERE Sex = 'M') WHERE AnimalID = " +
                            female + "40)");
        database.ExecuteSQL(
            "UPDATE Animal SET DamID = " + female +
            "40), SireID = (SELECT MIN(SemenID) FROM Semen) "
            "WHERE AnimalID IN (SELECT AnimalID FROM Animal WHERE Sex = 'F' ORDER BY Birthday DESC "
            "LIMIT 2)");
        database.Close();
        return true;
    } catch (CVTDBException& e) {
        std::fprintf(stderr, "cannot add the family: %s\n", e.what());
        return false;
    }
}

// Nor analysis reports: the picture's bar report counts the cows in milk, the calvings and the
// breedings of the herd month by month over the last year.
constexpr int kReportID = 6000001;
constexpr int kHerdListID = 1000015;

bool AddHerdReport(const QString& herd) {
    try {
        CVTDatabase database;
        database.Open(herd.toStdString(), true);
        const std::string report = std::to_string(kReportID);
        const std::string list = std::to_string(kHerdListID);
        const std::string inMilk = std::to_string(kCowsInMilkID);
        database.ExecuteSQL("DELETE FROM ReportItemDescription WHERE ReportID = " + report);
        database.ExecuteSQL("DELETE FROM Report2 WHERE ReportID = " + report);
        database.ExecuteSQL("DELETE FROM QueryField WHERE QueryID = " + list);
        database.ExecuteSQL("DELETE FROM Query WHERE QueryID = " + list);
        database.ExecuteSQL("INSERT INTO Query (QueryID, Description) VALUES (" + list + ", 'Herd')");
        database.ExecuteSQL("INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, "
                            "ORInd, IncludeInHotSynch, SortCode) VALUES (" +
                            list + ", 0, 'In Herd', 1, 'Yes', 0, 0, 0, 0)");
        database.ExecuteSQL(
            "INSERT INTO Report2 (ReportID, ReportDescription, ReportOrganization, ReportStyle, "
            "ReportDateRange, AutoRefresh, GroupBy, ScatterGraphDateType) VALUES (" +
            report + ", 'Herd by Month', 1, 2, 1, 1, 2, 0)");
        database.ExecuteSQL("INSERT INTO ReportItemDescription (ReportID, SequenceNumber, QueryID, ItemType, "
                            "EventTypeID, PropertyName, Formula, Label) VALUES (" +
                            report + ", 0, " + inMilk + ", 0, -1, '', '', 'Cows in Milk'), (" + report +
                            ", 1, " + list + ", 1, 3000006, '', '', 'Calvings'), (" + report + ", 2, " +
                            list + ", 1, 3000002, '', '', 'Breedings')");
        for (const std::string& id : {list, report}) {
            database.ExecuteSQL("DELETE FROM GroupMembership WHERE ObjectID = " + id);
            database.ExecuteSQL("INSERT INTO GroupMembership SELECT " + id +
                                ", GroupID FROM [Group] WHERE GroupTypeID = " + (id == list ? "2" : "5") +
                                " AND ParentGroupID = -1");
        }
        database.Close();
        return true;
    } catch (CVTDBException& e) {
        std::fprintf(stderr, "cannot add the report: %s\n", e.what());
        return false;
    }
}

void ChartWindow(CVantoraApp& app) {
    CMainFrame* frame = app.GetMainFrame();
    CExplorerView* explorer = nullptr;
    for (QMdiSubWindow* sub : frame->GetMdiArea()->subWindowList())
        if (auto* view = qobject_cast<CExplorerView*>(sub->widget()))
            explorer = view;
    auto* document = explorer ? dynamic_cast<CHerdWindowDocument*>(explorer->GetDocument()) : nullptr;
    if (!document || !document->GetHerd().ShowChartView(kChartID)) {
        std::fprintf(stderr, "cannot open the chart window\n");
        ++g_failures;
        return;
    }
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
    for (QMdiSubWindow* sub : app.GetMainFrame()->GetMdiArea()->subWindowList())
        if (auto* explorer = qobject_cast<CExplorerView*>(sub->widget()))
            return dynamic_cast<CHerdWindowDocument*>(explorer->GetDocument());
    return nullptr;
}

void CheckListWindow(CVantoraApp& app) {
    CHerdWindowDocument* herd = OpenHerd(app);
    if (!herd || !herd->GetHerd().ShowCheckListView(kCowsInMilkID)) {
        std::fprintf(stderr, "cannot open the check list window\n");
        ++g_failures;
        return;
    }
    for (QMdiSubWindow* sub : app.GetMainFrame()->GetMdiArea()->subWindowList())
        if (qobject_cast<CQueryView*>(sub->widget())) {
            sub->resize(900, 640);
            Settle();
            Save(sub, "check-list");
            sub->close();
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
        auto* cow = dynamic_cast<CAnimal*>(objects.GetAt(i));
        if (!cow || (cow->GetStatus(GetToday()) & kStatusFresh) == 0)
            continue;
        if (!herd->GetHerd().OpenAnimalDetails(cow->GetID(), nullptr)) {
            std::fprintf(stderr, "cannot open the animal details window\n");
            ++g_failures;
            return;
        }
        for (QMdiSubWindow* sub : app.GetMainFrame()->GetMdiArea()->subWindowList())
            if (qobject_cast<CAnimalDetailsView*>(sub->widget())) {
                sub->resize(900, 560);
                Settle();
                Save(sub, "animal-details");
                sub->close();
            }
        return;
    }
}

// Waits until the web view has shown its page.
void WaitForPage(QWebEngineView* web) {
    QEventLoop loop;
    QObject::connect(web, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // The engine paints a while after the load.
    for (int i = 0; i < 10; ++i) {
        QTimer::singleShot(150, &loop, &QEventLoop::quit);
        loop.exec();
        Settle();
    }
}

// The page window that shows `view`: grabbed once its page is in.
template <class View>
void SavePageWindow(CVantoraApp& app, const QString& name, const std::function<bool()>& open) {
    if (!open()) {
        std::fprintf(stderr, "cannot open the %s window\n", qPrintable(name));
        ++g_failures;
        return;
    }
    for (QMdiSubWindow* sub : app.GetMainFrame()->GetMdiArea()->subWindowList())
        if (auto* view = qobject_cast<View*>(sub->widget());
            view && sub == app.GetMainFrame()->GetMdiArea()->activeSubWindow()) {
            sub->resize(900, 620);
            WaitForPage(view->GetWebView());
            Save(sub, name);
            sub->close();
            return;
        }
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
    auto damOf = [&](CVantoraObject* animal) {
        return animal
                   ? objects.FindByID<CAnimal>(std::atoi(animal->GetPropertyValue("Dam ID", today).c_str()))
                   : nullptr;
    };
    bool found = false;
    for (int i = 0; i < objects.GetCount() && !found; ++i) {
        auto* calf = dynamic_cast<CAnimal*>(objects.GetAt(i));
        CAnimal* grandDam = damOf(damOf(calf));
        if (!grandDam)
            continue;
        found = true;
        SavePageWindow<CPedigreeView>(app, "pedigree",
                                      [&] { return herd->GetHerd().ShowPedigreeView(calf->GetID(), false); });
        SavePageWindow<CPedigreeView>(
            app, "progeny", [&] { return herd->GetHerd().ShowPedigreeView(grandDam->GetID(), true); });
    }
    if (!found) {
        std::fprintf(stderr, "no animal with a known grand-dam\n");
        ++g_failures;
    }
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
            entry.GetDateList()->setCurrentIndex(0);
            emit entry.GetDateList()->activated(0);
        }
        Save(&entry, "enter-test-day-data");
        entry.reject();
        return;
    }
}

// A breeding recorded for two cows of the herd, by the herd's first sire.
void AddEventDialog(CVantoraApp& app) {
    CHerdWindowDocument* herd = OpenHerd(app);
    if (!herd)
        return;
    std::vector<int> cows;
    CVantoraObjectList& objects = herd->GetHerd().GetObjectList();
    for (int i = 0; i < objects.GetCount() && cows.size() < 2; ++i)
        if (auto* cow = dynamic_cast<CAnimal*>(objects.GetAt(i)))
            if (cow->GetStatus(GetToday()) & kStatusFresh)
                cows.push_back(cow->GetID());
    CAddEditEventDlg dialog(false, -1, cows, &herd->GetHerd());
    if (!dialog.IsUsable())
        return;
    dialog.show();
    auto* types = dialog.findChild<QComboBox*>("1097");
    types->setCurrentIndex(types->findData(static_cast<int>(kBreeding)));
    CTWSProperty arguments;
    std::vector<std::string> sires;
    herd->GetHerd().GetSireNames(sires);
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
    QTemporaryDir folder;
    if (!herd || !folder.isValid())
        return;
    const QString path = folder.filePath("herd.310");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (int i = 1; i <= 400; ++i) {
        // Name, computer number, -, registration, string, birthday, 7 fields, test date, milk, fat, protein.
        QStringList fields{QString("Import %1").arg(i, 3, 10, QChar('0')),
                           QString::number(90000 + i),
                           "",
                           "",
                           "12",
                           "20220301"};
        for (int f = 0; f < 7; ++f)
            fields << "";
        fields << "20240510" << QString::number(60 + i % 25) + ".5"
               << "3.8"
               << "3.1";
        file.write((fields.join(',') + "\n").toUtf8());
    }
    file.close();
    CImportTestDayDataDlg dialog(&herd->GetHerd());
    dialog.show();
    dialog.resize(660, 600);
    auto* formats = dialog.FormatList();
    formats->setCurrentIndex(formats->findText("AgSource 310 File"));
    dialog.FileBox()->setText(path);
    bool saved = false;
    dialog.m_duringRun = [&] {
        if (!saved && dialog.Progress()->value() >= 55) {
            saved = true;
            Save(&dialog, "import-data");
            dialog.OnStop();
        }
    };
    dialog.OnImportNow();
    dialog.m_duringRun = nullptr;
    if (!saved) {
        std::fprintf(stderr, "the import ended before its picture was taken\n");
        ++g_failures;
    }
    dialog.reject();
}

} // namespace

int main(int argc, char** argv) {
    RegisterVantoraUrlScheme();
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Tarnwell Software");
    QApplication::setApplicationName("Vantora5");
    std::setlocale(LC_NUMERIC, "C");
    // Nobody is there to answer a message: it is printed and answered with its default.
    platform::SetMessageSink([](const platform::MessageRequest& request) {
        std::fprintf(stderr, "message: %s\n", request.text.c_str());
        return static_cast<int>(request.buttons == platform::MsgButtons::YesNo ||
                                        request.buttons == platform::MsgButtons::YesNoCancel
                                    ? platform::IDNO
                                    : platform::IDOK);
    });
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: VantoraScreenshots SAMPLE-HERD OUTPUT-FOLDER\n");
        return 2;
    }
    const QString herd = QFileInfo(args[1]).absoluteFilePath();
    // The program makes the herd folder the current one.
    g_folder = QFileInfo(args[2]).absoluteFilePath();
    QDir().mkpath(g_folder);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const QPalette light = QApplication::style()->standardPalette();
    QApplication::setPalette(light);

    if (!AddGrowthChart(herd) || !AddFamily(herd))
        ++g_failures;
    if (!AddCowsInMilkList(herd))
        ++g_failures;
    if (!AddHerdReport(herd))
        ++g_failures;

    CVantoraApp::Options options;
    options.showSplash = false;
    options.splashMilliseconds = 0;
    options.singleInstance = false;
    CVantoraApp app({args[0], herd, "/english"}, options);
    InstallHerdDocuments(app);
    if (!app.InitInstance()) {
        std::fprintf(stderr, "the program did not start on %s\n", qPrintable(herd));
        return 1;
    }

    NewHerdWizardPages(QDir::homePath() + "/Documents/Herds");
    OptionsSheet(app);
    SynchronizeWizard(app);
    MainWindow(app, "light");
    ChartWindow(app);
    CheckListWindow(app);
    ReportWindow(app);
    AnimalDetailsWindow(app);
    PedigreeAndCalendarWindows(app);
    RemindersWindow(app);
    TestDayDialogs(app);
    AddEventDialog(app);
    ImportDataWindow(app);
    QApplication::setPalette(DarkPalette());
    MainWindow(app, "dark");
    QApplication::setPalette(light);

    app.ExitInstance();
    return g_failures == 0 ? 0 : 1;
}
