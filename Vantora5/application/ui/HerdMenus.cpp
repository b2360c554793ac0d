/*
 * Builds the menus of an open herd from tables of command ids and texts, and registers the
 * factories for the herd's windows. AddHerdMenus fills the menus the frame already has and creates
 * the others, all through AddItems, which turns each table row into a router command, a separator
 * or a submenu. What a command does is not settled here: the router knows it by its number. The
 * order of the insertions is the order on screen, as each goes directly before a fixed action or
 * menu.
 */
#include "application/ui/HerdMenus.h"

#include "animaldetails/ui/AnimalDetailsView.h"
#include "animaldetails/ui/AnimalEventView.h"
#include "animaldetails/ui/PedigreeView.h"
#include "events/ui/CalendarView.h"
#include "events/ui/ProtocolView.h"

#include "application/ui/ExplorerView.h"
#include "application/ui/LogView.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "platform/ui/CommandRouter.h"
#include "reports/ui/ChartView.h"
#include "reports/ui/MergedQueryView.h"
#include "reports/ui/QueryView.h"
#include "reports/ui/ReportView.h"
#include "reports/ui/SearchView.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/CommandIcons.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// One row of a menu table. The text is a bare pointer, so it must outlive the AddItems call; the
// tables here use string literals. A tab in the text parts the label from the shortcut.
struct Item {
    int id; // 0 separator, -1 the start of a submenu named by text, -2 its end
    const char* text;
};

// Adds the rows in table order. With before, each outer row is inserted directly ahead of that
// action, so the second lands behind the first and the order holds; without it the rows are
// appended. target is where rows go at the moment: the menu itself, or the submenu opened by a -1
// row until its -2.
void AddItems(CMainFrame& frame, QMenu* menu, std::initializer_list<Item> items, QAction* before = nullptr) {
    platform::CommandRouter& router = frame.GetRouter();
    QMenu* target = menu;
    for (const Item& item : items) {
        if (item.id == 0) {
            if (target == menu && before)
                menu->insertSeparator(before);
            else
                target->addSeparator();
            continue;
        }
        if (item.id == -1) {
            // Submenus go one level deep: the new one is put into menu, not into target, so a
            // second -1 without a -2 between would start a sibling. menu is its parent and deletes
            // it. Rows inside it are appended, because before is an action of the outer menu.
            target = new QMenu(QString::fromUtf8(item.text), menu);
            if (before)
                menu->insertMenu(before, target);
            else
                menu->addMenu(target);
            continue;
        }
        if (item.id == -2) {
            // Back to the outer menu, where before counts again. Without this row the rest of the
            // table would land in the submenu.
            target = menu;
            continue;
        }
        QString text = QString::fromUtf8(item.text);
        QKeySequence shortcut;
        // indexOf gives -1 when there is no tab; the text then stays whole and the shortcut empty.
        // "&Copy\tCtrl+C" has its tab at 5, so mid(6) gives "Ctrl+C" and left(5) gives "&Copy".
        // The shortcut has to be taken first, because the label's line cuts it off.
        if (const int tab = static_cast<int>(text.indexOf('\t')); tab >= 0) {
            shortcut = QKeySequence(text.mid(tab + 1));
            text = text.left(tab);
        }
        // A toolbar button may have made the action already: the menu still gives it its text and
        // accelerator.
        QAction* action = router.AddCommand(item.id, text, shortcut);
        SetCommandIcon(action);
        if (target == menu && before)
            menu->insertAction(before, action);
        else
            target->addAction(action);
    }
    router.WatchMenu(menu);
    // The menu is also the context object, so the connection ends with it and the captured pointer
    // is not used afterwards. The tidying runs at each opening of the menu rather than once here.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { CMainFrame::TidySeparators(menu); });
}

// A menu of the bar before the Tools menu, for the commands of one kind of window.
void AddWindowMenu(CMainFrame& frame, QMenu* tools, const char* title, const char* name,
                   std::initializer_list<Item> items) {
    QMenuBar* bar = frame.menuBar();
    // The title is what the user sees, with the ampersand that marks its access key; the object
    // name is the plain word, as in "Eve&nt" and "Event".
    auto* menu = new QMenu(title, bar);
    menu->setObjectName(name);
    // Each call inserts directly before Tools, so the menus stand in the order of the calls.
    // Without a Tools menu insertMenu gets null and adds the menu at the end of the bar.
    bar->insertMenu(tools ? tools->menuAction() : nullptr, menu);
    AddItems(frame, menu, items);
}

} // namespace

// Each template joins a window name to two factories, one for the view and one for the child frame
// around it. The lambdas capture nothing, so they can run again for every further window.
// TemplateOf in HerdWindowDocument.cpp maps the window kinds to these same names; a name used
// there but not registered here makes that window unavailable, and OpenView returns false for it.
void RegisterHerdTemplates(CVantoraApp& app) {
    app.RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kExplorerWindow, [](platform::Document&) { return std::unique_ptr<QWidget>(new CExplorerView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));
    app.RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kLogWindow, [](platform::Document&) { return std::unique_ptr<QWidget>(new CLogView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));
    app.RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kChartWindow, [](platform::Document&) { return std::unique_ptr<QWidget>(new CChartView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));
    app.RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kCheckListWindow, [](platform::Document&) { return std::unique_ptr<QWidget>(new CQueryView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));
    app.RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kMergedListWindow, [](platform::Document&) { return std::unique_ptr<QWidget>(new CMergedQueryView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));
    app.RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kQuickSearchWindow, [](platform::Document&) { return std::unique_ptr<QWidget>(new CSearchView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));
    app.RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kReportWindow, [](platform::Document&) { return std::unique_ptr<QWidget>(new CReportView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));
    app.RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kAnimalDetailsWindow,
        [](platform::Document&) { return std::unique_ptr<QWidget>(new CAnimalDetailsView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));
    app.RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kPedigreeWindow, [](platform::Document&) { return std::unique_ptr<QWidget>(new CPedigreeView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));
    app.RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kCalendarWindow, [](platform::Document&) { return std::unique_ptr<QWidget>(new CCalendarView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));
    app.RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kEventsWindow, [](platform::Document&) { return std::unique_ptr<QWidget>(new CAnimalEventView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));
    app.RegisterTemplate(std::make_unique<platform::DocTemplate>(
        kProtocolWindow, [](platform::Document&) { return std::unique_ptr<QWidget>(new CProtocolView); },
        [] { return std::unique_ptr<QMdiSubWindow>(new CChildFrame); }));
}

// File, View and Tools may be missing, so each is tested before use, and a new menu goes to the
// end of the bar when its neighbour is absent. An id that stands in several tables, such as 57607
// for Print, has the same text and shortcut in each; keep them alike when changing one.
void AddHerdMenus(CMainFrame& frame) {
    QMenuBar* bar = frame.menuBar();
    QMenu* view = frame.GetMenu("View");
    QMenu* tools = frame.GetMenu("Tools");

    // The File menu: the multi-user switch beside the herd commands, Print for the active window
    // (a list, a printed page) beside Print Setup.
    if (QMenu* file = frame.GetMenu("File")) {
        // Finds the action behind the one with the given id, since Qt inserts before an action and
        // not after one. If the id belongs to the last action or to none, the result is null and
        // AddItems appends. The loop bound keeps i + 1 inside the list, also when the list is
        // empty.
        auto after = [file](int id) -> QAction* {
            const QList<QAction*> actions = file->actions();
            for (qsizetype i = 0; i + 1 < actions.size(); ++i)
                if (actions[i]->data().toInt() == id)
                    return actions[i + 1];
            return nullptr;
        };
        AddItems(frame, file, {{33024, "&Multi-User Mode\tCtrl+M"}}, after(33034));
        AddItems(frame, file, {{57607, "&Print...\tCtrl+P"}}, after(57606));
    }

    auto* edit = new QMenu("&Edit", bar);
    edit->setObjectName("Edit");
    // Edit goes directly ahead of View, or to the end of the bar if there is no View menu.
    bar->insertMenu(view ? view->menuAction() : nullptr, edit);
    AddItems(frame, edit,
             {{57634, "&Copy\tCtrl+C"},
              {57637, "&Paste\tCtrl+V"},
              {0, ""},
              {57642, "&Select All\tCtrl+A"},
              {32849, "&Invert Selection"}});

    auto* object = new QMenu("&Object", bar);
    object->setObjectName("Object");
    // Object is inserted before the window menus below, so it stays ahead of them: they are put
    // between it and Tools.
    bar->insertMenu(tools ? tools->menuAction() : nullptr, object);
    AddItems(frame, object,
             {{32842, "&Open"},
              {32863, "&New"},
              {32968, "&Check List Wizard..."},
              {32850, "&Rename"},
              {32851, "&Delete\tDel"},
              {0, ""},
              {32819, "&Add Event..."},
              {32895, "Add R&eminder..."},
              {32906, "&Move Selected Animals..."},
              {0, ""},
              {32802, "Show &Events"},
              {32867, "Show &Reminders"},
              {32805, "Show &Pedigree"},
              {32939, "Show Pro&geny"},
              {0, ""},
              {32901, "Pr&int Details for Selected Animals"},
              {33030, "E&xport Selected Animals..."},
              {32925, "Ret&urn Selected Animals to Customer..."},
              {32914, "&Merge Lists"},
              {32903, "E&xport Designs..."},
              {0, ""},
              {-1, "&Group"},
              {32858, "&New"},
              {32859, "&Delete"},
              {32860, "&Rename"},
              {32983, "&Properties..."},
              {0, ""},
              {32894, "&Show Children Group Members"},
              {-2, ""}});

    // Add Event first, where a new user looks for it (the same command as the Object menu's, so
    // it is enabled wherever that one is), then the commands of an events and reminders window.
    AddWindowMenu(frame, tools, "Eve&nt", "Event",
                  {{32819, "&Add Event..."},
                   {0, ""},
                   {32902, "Re&fresh"},
                   {32820, "&Remove"},
                   {32821, "&Edit"},
                   {32825, "&Convert Reminder to Event..."},
                   {0, ""},
                   {33037, "E&xport..."},
                   {32829, "Fi&lter..."}});

    // The commands of a protocol window.
    AddWindowMenu(frame, tools, "&Protocol", "Protocol",
                  {{32984, "Re&fresh"},
                   {32985, "&Design..."},
                   {32986, "&Save"},
                   {32987, "&Export..."},
                   {0, ""},
                   {33014, "S&top"},
                   {33015, "De&lete"}});

    // The commands of an animal's details window.
    AddWindowMenu(frame, tools, "&Animal", "Animal",
                  {{32793, "&First"},
                   {32797, "&Back"},
                   {32796, "&Next"},
                   {32795, "&Last"},
                   {0, ""},
                   {32819, "&Add Event..."},
                   {32895, "Add R&eminder..."},
                   {0, ""},
                   {32802, "Show &Events"},
                   {32867, "Show &Reminders"},
                   {32805, "Show &Pedigree"},
                   {32939, "Show Pro&geny"},
                   {0, ""},
                   {57607, "&Print...\tCtrl+P"},
                   {32889, "&Close"}});

    // The commands of a pedigree or progeny window.
    AddWindowMenu(frame, tools, "&Pedigree", "Pedigree",
                  {{32926, "&Setup..."},
                   {32927, "&Export..."},
                   {57607, "&Print...\tCtrl+P"},
                   {0, ""},
                   {32947, "&Close"}});

    // The commands of a check list window and of the quick search (which has no design of its
    // own), and those of a merged list; their animal commands are the Object menu's.
    AddWindowMenu(frame, tools, "&List", "List",
                  {{32836, "&Refresh"}, {32893, "&Design"}, {32837, "&Save"}, {32917, "&Export..."}});
    // A merged list has 32915 where a check list has Design and Save; Refresh and Export are the
    // same commands in both menus.
    AddWindowMenu(frame, tools, "&Merged List", "MergedList",
                  {{32836, "&Refresh"}, {32915, "&Lists..."}, {32917, "&Export..."}});

    if (view) {
        // The herd's entries go above the action with id 32779, and the separator that ends their
        // table divides them from it. If no action has that id, options stays null and the entries
        // are appended.
        QAction* options = nullptr;
        for (QAction* a : view->actions())
            if (a->data().toInt() == 32779)
                options = a;
        AddItems(frame, view,
                 {{32861, "&Explorer"},
                  {33002, "&Calendar"},
                  {32937, "Message Lo&g"},
                  {57636, "&Quick Search...\tCtrl+F"},
                  {0, ""},
                  {32852, "&Large Icons"},
                  {32853, "S&mall Icons"},
                  {32874, "L&ist"},
                  {32875, "&Details"},
                  {0, ""}},
                 options);
    }
    if (tools) {
        // Calling front() on an empty list is undefined, hence the test. The anchor is taken
        // before anything is added, so the whole table goes ahead of what the menu held, with its
        // last separator between the two.
        QAction* first = tools->actions().isEmpty() ? nullptr : tools->actions().front();
        AddItems(frame, tools,
                 {{32835, "Enter &Test Day Data..."},
                  {32882, "&Import Data..."},
                  {32911, "Enroll &New Animals..."},
                  {32938, "Recei&ve New Heifers..."},
                  {32921, "&Enter Growth/Body Condition Scores..."},
                  {32920, "Mana&ge Test Dates..."},
                  {-1, "RFID Reader"},
                  {33019, "&Start"},
                  {33020, "S&top"},
                  {33021, "&Configure..."},
                  {-2, ""},
                  {0, ""},
                  {-1, "E&xport"},
                  {32909, "&PCDART..."},
                  {32919, "SPEA&R..."},
                  {32929, "&Dairyplan..."},
                  {32981, "DHIA Pro&vo..."},
                  {33010, "&Standard Send File..."},
                  {33017, "&AIC Tag File..."},
                  {33008, "R&umitag..."},
                  {33032, "SCR Data&flow II..."},
                  {33036, "Greenoak Parlour Server..."},
                  {-2, ""},
                  {32905, "I&mport Designs..."},
                  {32971, "Printed &Report..."},
                  {32918, "Semen In&ventory Summary"},
                  {33039, "Technician &Performance Report"},
                  {0, ""},
                  {32932, "Manage Bree&ds..."},
                  {32933, "Setup Cost &Profile..."},
                  {32922, "Do &Invoices..."},
                  {32996, "Synchronize with Vantora Ubiqo..."},
                  {0, ""},
                  {32897, "&Backup Herd Database..."},
                  {32898, "&Compact Herd Database..."},
                  {0, ""}},
                 first);
    }
    // Runs once, after the last entry is in, so that it covers all the actions added above.
    frame.GetRouter().UpdateCommands();
}
