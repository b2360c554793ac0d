// Commands go to the active view, then its document, then the frame, then the application; the
// document finds and activates open views and collects their votes on closing.
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/Document.h"
#include "support/DatabaseFiles.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/ChildFrame.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QtTest>

namespace {

// Stands in for a real view and records what it is told, so a test can read back updates and
// activations in the order they came. The object ID is what FindView matches on, and m_id stays
// writable so that a setup callback can change it after construction.
class AnimalView : public CBaseView {
public:
    explicit AnimalView(int id) : CBaseView(100), m_id(id) {}
    int GetObjectID() const override { return m_id; }
    // The unsaved flag is this view's vote: while it is set, CanCloseAllViews on the document must
    // answer false.
    bool CanCloseView() override { return !unsaved; }
    void OnUpdate(platform::View* sender, long hint) override { updates.push_back({sender, hint}); }
    void OnActivateView(bool activate) override {
        activations.push_back(activate);
        CBaseView::OnActivateView(activate);
    }
    int m_id;
    bool unsaved = false;
    std::vector<std::pair<platform::View*, long>> updates;
    std::vector<bool> activations;
};

} // namespace

class CommandRouterTest : public QObject {
    Q_OBJECT

    struct Fixture {
        QMainWindow window;
        // The area starts without a parent; setCentralWidget then hands it to window, which
        // deletes it.
        QMdiArea* area = new QMdiArea;
        platform::Document doc;
        platform::CommandTarget frame, application;
        platform::CommandRouter router;
        AnimalView *first = nullptr, *second = nullptr;
        // Shared by the handlers of all targets, so one comparison shows both who ran and in what
        // order.
        std::vector<std::string> log;
        Fixture() {
            window.setCentralWidget(area);
            window.show();
            router.SetMdiArea(area);
            router.SetFrameTarget(&frame);
            router.SetApplicationTarget(&application);
            // The factory captures this counter by reference, so the first view opened gets ID 1
            // and the second ID 2. Both are opened before the constructor ends, while the counter
            // still exists.
            int next = 1;
            platform::DocTemplate tmpl(
                "animal", [&next](platform::Document&) { return std::make_unique<AnimalView>(next++); },
                [] { return std::make_unique<CChildFrame>(); });
            first = static_cast<AnimalView*>(tmpl.OpenView(doc, *area));
            second = static_cast<AnimalView*>(tmpl.OpenView(doc, *area));
        }
        // Copies who and id into the handler because it runs long after this call returns. It also
        // keeps a pointer to the fixture, so the fixture must stay in place while its targets can
        // still run commands.
        void Handle(platform::CommandTarget& target, int id, const std::string& who) {
            target.OnCommand(id, [this, who, id] { log.push_back(who + ":" + std::to_string(id)); });
        }
    };

    vttest::TempFolder m_profile;

private slots:
    // Runs once before the first test, so Profile already points at the temporary folder when the
    // first fixture is built.
    void initTestCase() { platform::Profile::SetFolderForTesting(m_profile.Path("")); }

    void commandGoesToViewThenDocumentThenFrameThenApplication() {
        Fixture f;
        // The view opened last is the active one, so second is where routing starts.
        QCOMPARE(f.router.GetActiveView(), static_cast<platform::View*>(f.second));
        for (int id : {100, 101, 102, 103})
            f.router.AddCommand(id, QString("Command %1").arg(id));
        QAction* none = f.router.AddCommand(104, "Nobody");
        // The handlers overlap on purpose: 100 has three, 101 and 102 have two and 103 has one.
        // Each command therefore stops at a different level, and a target further down the chain
        // that also ran would add an extra log entry.
        f.Handle(*f.second, 100, "view");
        f.Handle(f.doc, 100, "document");
        f.Handle(f.doc, 101, "document");
        f.Handle(f.frame, 100, "frame");
        f.Handle(f.frame, 101, "frame");
        f.Handle(f.frame, 102, "frame");
        f.Handle(f.application, 102, "application");
        f.Handle(f.application, 103, "application");
        f.router.UpdateCommands();
        for (int id : {100, 101, 102, 103})
            f.router.Action(id)->trigger();
        QCOMPARE(f.log,
                 (std::vector<std::string>{"view:100", "document:101", "frame:102", "application:103"}));
        QVERIFY(!none->isEnabled());
        QVERIFY(!f.router.Execute(104));

        // The other view becomes active: it does not handle 100, so the document gets it.
        f.log.clear();
        // The router is told nothing directly; it follows the active subwindow of the area it was
        // given.
        f.area->setActiveSubWindow(f.first->GetParentFrame());
        QCOMPARE(f.router.GetActiveView(), static_cast<platform::View*>(f.first));
        f.router.Action(100)->trigger();
        QCOMPARE(f.log, std::vector<std::string>{"document:100"});
        // Only the last entry is compared, since opening the views can already have recorded
        // earlier activations.
        QCOMPARE(f.second->activations.back(), false);
        QCOMPARE(f.first->activations.back(), true);
    }

    void updateHandlersDecideEnablingAndChecks() {
        Fixture f;
        QAction* a = f.router.AddCommand(200, "Two hundred");
        QAction* b = f.router.AddCommand(201, "Two hundred one");
        f.Handle(f.frame, 200, "frame");
        f.Handle(f.frame, 201, "frame");
        bool allow = false;
        // Update handlers are looked up apart from command handlers: the view has no handler for
        // running 200, yet it decides whether the frame's handler may run. Capturing allow by
        // reference lets the next menu opening see the new value.
        f.second->OnUpdateCommand(200, [&](platform::CommandUpdate& u) { u.Enable(allow); });
        f.doc.OnUpdateCommand(201, [](platform::CommandUpdate& u) { u.SetCheck(true); });
        QMenu menu;
        menu.addAction(a);
        menu.addAction(b);
        f.router.WatchMenu(&menu);
        // Emitting the signal by hand refreshes the watched menu's actions without showing a menu.
        emit menu.aboutToShow();
        QVERIFY(!a->isEnabled());
        QVERIFY(b->isEnabled());
        QVERIFY(b->isChecked());
        QVERIFY(!f.router.Execute(200)); // refused while the view keeps it disabled
        allow = true;
        emit menu.aboutToShow();
        QVERIFY(a->isEnabled());
        QVERIFY(f.router.Execute(200));
        // A single entry proves that the refused Execute did not reach the frame's handler.
        QCOMPARE(f.log, std::vector<std::string>{"frame:200"});
    }

    void acceleratorRunsTheCommand() {
        Fixture f;
        QAction* a = f.router.AddCommand(32819, "&Add Event...", QKeySequence(Qt::CTRL | Qt::Key_E));
        // Qt matches an action's shortcut only through a widget the action was added to, so
        // without this the key press would find nothing.
        f.window.addAction(a);
        f.Handle(*f.second, 32819, "view");
        f.router.UpdateCommands();
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QTest::keyClick(&f.window, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(f.log, std::vector<std::string>{"view:32819"});
    }

    void documentFindsViewsTellsOthersAndCollectsVotes() {
        Fixture f;
        QCOMPARE(f.doc.FindView(1), static_cast<platform::View*>(f.first));
        QCOMPARE(f.doc.FindView(2), static_cast<platform::View*>(f.second));
        QVERIFY(!f.doc.FindView(3));
        // Makes first active again, because the fixture leaves second in front.
        QVERIFY(platform::Document::ActivateView(f.doc.FindView(1)));
        QCOMPARE(f.area->activeSubWindow(), f.first->GetParentFrame());

        f.doc.UpdateAllViews(f.first, 0);
        // The sender is skipped, as it already knows of its own change; the other view gets it as
        // the sender argument.
        QVERIFY(f.first->updates.empty());
        QCOMPARE(f.second->updates.size(), size_t(1));
        QCOMPARE(f.second->updates[0].first, static_cast<platform::View*>(f.first));

        QVERIFY(f.doc.CanCloseAllViews());
        f.second->unsaved = true;
        QVERIFY(!f.doc.CanCloseAllViews());

        // Opening the window of an object that is open already activates it; a template finds only
        // its own kind.
        platform::DocTemplate details("details",
                                      [](platform::Document&) { return std::make_unique<AnimalView>(0); });
        // View 1 is open in this document, but it came from the "animal" template.
        QVERIFY(!details.FindView(f.doc, 1));
        // The factory makes a view with ID 0 and the callback turns that into 7, which is the ID
        // the second call below has to find.
        platform::View* opened = details.ActivateOrOpenView(
            f.doc, *f.area, 7, [](platform::View& v) { static_cast<AnimalView&>(v).m_id = 7; });
        QVERIFY(opened && opened != f.first);
        QCOMPARE(opened->GetObjectID(), 7);
        // Brings another view forward first, so that the next call has to activate the opened view
        // and not merely find it in front.
        platform::Document::ActivateView(f.first);
        QCOMPARE(details.ActivateOrOpenView(f.doc, *f.area, 7), opened);
        QCOMPARE(f.area->activeSubWindow(), opened->GetParentFrame());
        // Two views from the fixture plus one from details: the repeated call added none.
        QCOMPARE(f.doc.GetViews().size(), size_t(3));
        f.second->unsaved = false;

        // Closing a frame takes its view out of the document.
        f.doc.CloseViews(f.first);
        // The argument of CloseViews is the view to keep, so three views become one. The check
        // retries while events are processed, because closing a frame may finish only in the event
        // loop.
        QTRY_COMPARE(f.doc.GetViews().size(), size_t(1));
        QCOMPARE(f.doc.GetViews()[0], static_cast<platform::View*>(f.first));
    }
};

QTEST_MAIN(CommandRouterTest)
#include "CommandRouterTest.moc"
