/*
 * Runs the report window, CReportView, and its design sheet, CReportDesignSheet, against a small
 * herd file built from kHerd. Before each test, init opens a new herd in m_doc; Show then puts a
 * view on it for the tests that need only the view, while the tests about window order start the
 * whole program on the same file. Commands go in by number, and results are read back from the
 * view's state, from the CSV and page files it writes, or from the stored report. Questions to the
 * user are answered by a MessageRecorder or by functions set on the classes themselves, which
 * cleanup clears again.
 */
#include "reports/ui/ReportView.h"

#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/VantoraApp.h"
#include "model/Animal.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandTarget.h"
#include "reports/Report2.h"
#include "reports/ui/ReportDesignSheet.h"
#include "support/ApplicationWindows.h"
#include "support/CsvReader.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "windowkit/ui/VTGraph.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

namespace {

// Two cows fresh in January and February 2024; a monthly text report of the herd list that
// refreshes itself, a bar report that waits for Refresh, and a scatter graph.
const char* const kHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, Birthday)
        VALUES (1, 'Daisy', 4, 0, 'F', 1, 20200101000000), (2, 'Clover', 4, 0, 'F', 0, 20210101000000);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
        (11, 1, 20240101000000, 0, 3000006), (21, 2, 20240201000000, 0, 3000006);
    INSERT INTO Query (QueryID, Description) VALUES (1000020, 'In herd');
    INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch, SortCode)
        VALUES (1000020, 0, 'In Herd', 1, 'Yes', 0, 0, 0, 0);
    INSERT INTO Report2 (ReportID, ReportDescription, ReportOrganization, ReportStyle, ReportDateRange,
                         BeginDate, EndDate, AutoRefresh, GroupBy, ScatterGraphDateType, QueryID,
                         XAxisPropertyName, YAxisPropertyName)
        VALUES (6000001, 'Herd Summary', 1, 1, 3, 20240101000000, 20240301000000, 1, 2, 0, NULL, NULL, NULL),
               (6000002, 'Fresh "bars"', 1, 2, 3, 20240101000000, 20240301000000, 0, 2, 0, NULL, NULL, NULL),
               (6000003, 'Ages', 1, 4, 1, NULL, NULL, 0, 0, 0, 1000020, 'Age', 'Previous Lactations');
    INSERT INTO ReportItemDescription (ReportID, SequenceNumber, QueryID, ItemType, EventTypeID, PropertyName,
                                       Formula, Label) VALUES
        (6000001, 0, 1000020, 0, -1, '', '', 'Cows'),
        (6000001, 1, 1000020, 1, 3000006, '', '', 'Fresh'),
        (6000002, 0, 1000020, 1, 3000006, '', '', 'Fresh "count"');
    INSERT INTO GroupMembership SELECT c.id, g.GroupID FROM [Group] g,
        (SELECT 6000001 AS id UNION SELECT 6000002 UNION SELECT 6000003) c
        WHERE g.GroupTypeID = 5 AND g.ParentGroupID = -1;
)sql";

// False both when the target does not handle the command and when it handles it but has it
// disabled, so a negative check cannot tell the two apart.
bool Enabled(platform::CommandTarget& target, int id) {
    platform::CommandUpdate update;
    update.id = id;
    return target.UpdateCommand(update) && update.enabled;
}

// A file that cannot be opened gives the same empty string as an empty file.
std::string ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

// Qt Test calls init before and cleanup after every test slot, on one object of this class. The
// members therefore outlive a single test, and m_settings keeps its folder for the whole run.
class ReportViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Passed to OpenFixtureHerd together with m_path; tests use the folder for their export files
    // and the path to open or change the herd's file a second time.
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    // Declared after m_doc so that it is also destroyed before the document it was added to.
    std::unique_ptr<CReportView> m_view;

    CReport2* Report(int id) { return m_doc->GetHerd().GetObjectList().FindByID<CReport2>(id); }
    // Builds a view by hand, without a frame window around it. The document gets a plain pointer
    // and m_view keeps ownership; a second call in the same test replaces the earlier view.
    // Whether there are results afterwards depends on the report: with AutoRefresh 0, as in
    // 6000002, ShowReport leaves the view waiting for Refresh.
    void Show(int reportID) {
        m_view = std::make_unique<CReportView>();
        m_doc->AddView(m_view.get());
        m_view->resize(700, 500);
        m_view->show();
        m_view->OnInitialUpdate();
        CReport2* report = Report(reportID);
        QVERIFY(report && report->Load());
        m_view->SetReport(report);
        m_view->ShowReport();
    }

private slots:
    void init() {
        m_doc = vttest::OpenFixtureHerd(m_settings.path(), m_folder, m_path, kHerd);
        QVERIFY(m_doc);
    }
    // The view goes before its document. The chooser and the runner belong to the classes, not to
    // an object, so they would outlast the test; the chooser in refreshThenExport holds references
    // to local variables that are gone by now.
    void cleanup() {
        m_view.reset();
        m_doc.reset();
        CHerdWindowDocument::SetFileChooser({});
        CReportView::SetDesignRunner({});
    }

    // The explorer's Open on a report opens its window, which generates a report that refreshes
    // itself at once; a second Open brings back the same window.
    void explorerOpensTheReportWindowOnce() {
        vttest::MessageRecorder messages;
        vttest::StartWithoutWelcome(m_settings.path() + "/app");
        auto app = vttest::StartProgram();
        // The program opens its own document on the file m_doc already has open. The checks from
        // here on go to this one, since only it has the explorer and the window area.
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        CExplorerView* explorer = vttest::FindView<CExplorerView>(*herd);
        QVERIFY(explorer);
        // The reports are members of the top group of their type, the one with parent -1, because
        // kHerd puts them there. That is why the list below must show exactly three rows.
        int reportsGroup = -1;
        for (const auto& group : herd->GetHerd().GetGroups())
            if (group->GroupTypeID == kGroupReports && group->ParentGroupID == -1)
                reportsGroup = group->GroupID;
        QVERIFY(explorer->SelectGroup(reportsGroup));
        CVTListCtrl* list = explorer->GetList();
        QCOMPARE(list->GetItemCount(), 3);
        // Sets the selection state of every row, true or false, so Open acts on Herd Summary alone
        // whatever was selected before.
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->topLevelItem(row)->setSelected(list->GetItemText(row, 0) == "Herd Summary");
        QVERIFY(Enabled(*explorer, 32842));
        explorer->ExecuteCommand(32842);
        auto* view = vttest::FindView<CReportView>(*herd);
        QVERIFY(view);
        QCOMPARE(view->GetObjectID(), 6000001);
        QCOMPARE(view->GetParentFrame()->windowTitle(), QString("Report - Herd Summary"));
        // No Refresh was sent: 6000001 has AutoRefresh 1, so opening the window was enough to
        // produce results.
        QVERIFY(view->HasResults());
        // isVisibleTo asks whether the browser would show if the view did, so the answer does not
        // depend on the state of the windows around it.
        QVERIFY(view->GetBrowser()->isVisibleTo(view));
        // Brings the explorer to the front first; otherwise the report's window would still be
        // active and the check after the second Open would pass without Open doing anything.
        herd->GetMdiArea()->setActiveSubWindow(explorer->GetParentFrame());
        explorer->ExecuteCommand(32842);
        QCOMPARE(herd->GetMdiArea()->activeSubWindow(), view->GetParentFrame());
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }

    // Changes to the herd while the report stands behind another window do not work it out again;
    // it is worked out once, with the herd as it is then, when its window comes to the front, and
    // once for several changes while it is in front.
    void aReportBehindOtherWindowsIsWorkedOutWhenShown() {
        vttest::MessageRecorder messages;
        vttest::StartWithoutWelcome(m_settings.path() + "/app");
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        CExplorerView* explorer = vttest::FindView<CExplorerView>(*herd);
        QVERIFY(explorer && herd->GetHerd().ShowReportView(6000001));
        auto* view = vttest::FindView<CReportView>(*herd);
        QVERIFY(view && view->HasResults());
        const QString page = QString::fromStdString(view->GetHtmlPath());
        const std::string csv = view->GetCsvPath();
        // Reads the CSV afresh at each call. Record 0 holds the headings and record 1 is January;
        // within it, field 0 is the date, 1 is Cows and 2 is Fresh. Daisy's event of 1 January
        // gives "1" at first. at() throws if the file is missing or too short, rather than reading
        // past the end.
        auto freshInJanuary = [&] { return vttest::ParseCsv(ReadAll(csv)).at(1).at(2); };
        QCOMPARE(freshInJanuary(), std::string("1"));
        // The page file serves as the signal in this test: once it is removed, its return shows
        // that the report was worked out again.
        QVERIFY(QFile::remove(page));

        herd->GetMdiArea()->setActiveSubWindow(explorer->GetParentFrame());
        // Clover gets a second fresh event, on 15 January, written straight to the file past the
        // open document. January's count must go from 1 to 2 once the report is worked out.
        vttest::MakeDatabaseFile(m_path, "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, "
                                         "EventTypeID) VALUES (22, 2, 20240115000000, 0, 3000006)");
        // The open herd did not see that row being written, so the animal's events are reset
        // before the views are told of a change.
        herd->GetHerd().GetObjectList().FindByID<CAnimal>(2)->ResetEvents();
        herd->GetHerd().UpdateAllViews(0);
        herd->GetHerd().UpdateAllViews(0);
        // Gives work waiting in the event loop its chance to run; without this the missing page
        // would prove nothing.
        QApplication::processEvents();
        QVERIFY(!QFile::exists(page));

        herd->GetMdiArea()->setActiveSubWindow(view->GetParentFrame());
        // Waits with the event loop running, because the page need not be there as soon as the
        // window is activated.
        QTRY_VERIFY(QFile::exists(page));
        QCOMPARE(freshInJanuary(), std::string("2"));
        // Shown again without a change between: nothing to work out.
        QVERIFY(QFile::remove(page));
        // Goes away and back with no change between. The events are processed before the check so
        // that work queued by the activation would show up.
        herd->GetMdiArea()->setActiveSubWindow(explorer->GetParentFrame());
        herd->GetMdiArea()->setActiveSubWindow(view->GetParentFrame());
        QApplication::processEvents();
        QVERIFY(!QFile::exists(page));
        // In front, two changes in a row are worked out once.
        herd->GetHerd().UpdateAllViews(0);
        herd->GetHerd().UpdateAllViews(0);
        QTRY_VERIFY(QFile::exists(page));
        // The first page has arrived and is removed; if the second update had queued a run of its
        // own, processing the events would bring the page back.
        QVERIFY(QFile::remove(page));
        QApplication::processEvents();
        QVERIFY(!QFile::exists(page));
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }

    // A report that waits for Refresh says so; Print and Export wait for the first result, whose
    // CSV export reads back and whose other exports copy the page.
    void refreshThenExport() {
        vttest::MessageRecorder messages;
        Show(6000002);
        // 6000002 has AutoRefresh 0, so Show leaves it without results and the commands for export
        // (32892) and print (57607) stay disabled until 32890 refreshes it.
        QCOMPARE(m_view->GetStatus()->text(), QString("Press Refresh to update the report."));
        QVERIFY(!m_view->HasResults());
        QVERIFY(!Enabled(*m_view, 32892));
        QVERIFY(!Enabled(*m_view, 57607));
        m_view->ExecuteCommand(32890);
        QVERIFY(m_view->HasResults());
        QVERIFY(Enabled(*m_view, 32892));
        // A bar report shows in the graph, where the text report of the first test shows in the
        // browser.
        QVERIFY(m_view->GetGraph()->isVisibleTo(m_view.get()));
        QVERIFY(!m_view->GetBrowser()->isVisibleTo(m_view.get()));

        std::vector<std::string> patterns;
        // The capitals are deliberate input: the file must come out as CSV whatever the case of
        // the extension.
        std::string answer = m_folder->Path("fresh.CSV");
        // Holds patterns and answer by reference, so each request records what was offered, and
        // changing answer redirects the next export without setting a new chooser.
        CHerdWindowDocument::SetFileChooser([&](const FileRequest& request) {
            patterns = request.patterns;
            return answer;
        });
        m_view->ExecuteCommand(32892);
        QCOMPARE(patterns, (std::vector<std::string>{"*.csv", "*.html;*.htm", "*.*"}));
        const auto records = vttest::ParseCsv(ReadAll(answer));
        // The headings, then one record each for January and February; the range ends on 1 March,
        // which gets no record of its own.
        QCOMPARE(records.size(), size_t(3));
        // The heading holds quotes itself, so it reads back intact only if the export escapes
        // them.
        QCOMPARE(records[0], (std::vector<std::string>{"Date", "Fresh \"count\""}));
        QCOMPARE(records[1][1], std::string("1"));
        // Any name that is not CSV takes the other path: the .txt file receives the HTML page,
        // recognised by its table tag.
        answer = m_folder->Path("fresh.txt");
        m_view->ExecuteCommand(32892);
        QVERIFY(ReadAll(answer).find("<table") != std::string::npos);
        QVERIFY(messages.Texts().empty());

        // A scatter report offers no page.
        Show(6000003);
        m_view->Refresh();
        QVERIFY(m_view->HasResults());
        m_view->ExecuteCommand(32892);
        QCOMPARE(patterns, (std::vector<std::string>{"*.csv", "*.*"}));
        QVERIFY(m_view->GetTip()->isVisible());
    }

    void validationMessages() {
        Show(6000002);
        CReport2* report = Report(6000002);
        // Stays in use after AddItem below, along with ratio, so the cases can edit both items of
        // the report in place.
        CReportItemDescription* item = report->GetItem(0);
        // Type 7 is the item that carries a formula. AddItem takes ownership, so the pointer is
        // fetched back from the report as item 1.
        auto formula = std::make_unique<CReportItemDescription>(&m_doc->GetHerd(), report);
        formula->ItemType = 7;
        formula->Label = "Ratio";
        report->AddItem(std::move(formula));
        CReportItemDescription* ratio = report->GetItem(1);
        // The cases run in order on the same report, each starting from what the one before left,
        // so they cannot be reordered or removed singly. A case usually repairs the last problem
        // and adds the next. The first shows that a formula finds a heading regardless of
        // capitals: [fresh "COUNT"] matches Fresh "count".
        struct Case {
            std::function<void()> change;
            QString message; // empty: valid
        } cases[] = {
            {[&] { ratio->Formula = "[fresh \"COUNT\"]/2"; }, ""},
            {[&] {
                 // Exactly 30 characters is still allowed; the next case has 31 and is refused.
                 // The formula names the heading in capitals and still finds it.
                 item->Label = std::string(30, 'h');
                 ratio->Formula = "[" + std::string(30, 'H') + "]+1";
             },
             ""},
            {[&] { item->Label = std::string(31, 'h'); },
             "The length of the column heading '" + QString(31, 'h') + "' may not exceed 30 characters."},
            {[&] { item->Label = ""; }, "No column heading was provided for column number 1"},
            {[&] {
                 // From here the formula names a heading that no longer exists, yet the message is
                 // about item 'Fresh': the earlier item's problem is reported first.
                 item->Label = "Fresh";
                 item->EventTypeID = -1;
             },
             "No event type has been defined for item 'Fresh'"},
            {[&] {
                 item->ItemType = 3;
                 item->PropertyName = "";
             },
             "No animal property has been defined for item 'Fresh'"},
            {[&] {
                 item->PropertyName = "Age";
                 item->QueryID = -1;
             },
             "No list has been defined for item 'Fresh'"},
            {[&] {
                 // The first item is complete again, so the check now gets as far as the formula
                 // item.
                 item->QueryID = 1000020;
                 ratio->Formula = "";
             },
             "No formula has been defined for item 'Ratio'"},
            {[&] { ratio->Formula = std::string(256, '1'); },
             "The formula for item 'Ratio' is too long. The maximum length is 255 characters."},
            {[&] { ratio->Formula = "[Ratio]+1"; },
             "There is an error in item 'Ratio': [RATIO] is not a valid heading name"},
            {[&] {
                 // Replaces the formula that named its own heading with a plain number, then puts
                 // the beginning, 1 May, after the stored ending date of 1 March 2024.
                 ratio->Formula = "1";
                 report->BeginDate = platform::DateTime(2024, 5, 1);
             },
             "The custom date range is invalid.  The beginning date cannot be later than the ending date."},
            {[&] {
                 // The dates still run backwards, but with the scatter style the message is about
                 // the X axis instead.
                 report->ReportStyle = 4;
                 report->XAxisPropertyName = "";
             },
             "No X axis property has been provided."},
            {[&] {
                 report->XAxisPropertyName = "Age";
                 report->YAxisPropertyName = "";
             },
             "No Y axis property has been provided."},
            {[&] {
                 report->YAxisPropertyName = "Age";
                 report->QueryID = -1;
             },
             "No list has been specified."},
        };
        for (const Case& c : cases) {
            // A new recorder for each case, so exactly one message is expected: validation stops
            // at the first problem it finds.
            vttest::MessageRecorder messages;
            c.change();
            const bool valid = m_view->Validate();
            QCOMPARE(valid, c.message.isEmpty());
            if (!valid) {
                QCOMPARE(messages.Texts().size(), size_t(1));
                QCOMPARE(QString::fromStdString(messages.Texts().front()), c.message);
            }
        }
    }

    // Saving refuses a name another report has in other capitals; a changed design asks before the
    // window closes, and Yes saves it.
    void saveAndCloseQuestion() {
        Show(6000002);
        CReport2* report = Report(6000002);
        // The same name as report 6000001 except for its capitals. Setting the field directly does
        // not mark the design changed, so the flag is set by hand to enable Save (32871).
        report->ReportDescription = "HERD SUMMARY";
        report->m_modified = true;
        QVERIFY(Enabled(*m_view, 32871));
        {
            vttest::MessageRecorder messages;
            QVERIFY(!m_view->Save());
            QCOMPARE(messages.Texts(), (std::vector<std::string>{"This report name is already in use."}));
        }
        report->ReportDescription = "Fresh cows";
        {
            vttest::MessageRecorder messages;
            // Cancel must keep the window open and leave the change unsaved; the same question is
            // then answered with Yes, which saves and lets the window close.
            messages.answers = {platform::IDCANCEL};
            QVERIFY(!m_view->CanCloseView());
            QCOMPARE(messages.Texts().front(),
                     std::string("Fresh cows: You have made changes to the design of this "
                                 "report but you have not saved the changes.  Do you want "
                                 "to save the changes before closing this report?"));
            messages.answers = {platform::IDYES};
            QVERIFY(m_view->CanCloseView());
        }
        QVERIFY(!report->m_modified);
        // A separate object with the same number, loaded anew, shows what was stored rather than
        // what the edited report still holds in memory.
        CReport2 stored(6000002, &m_doc->GetHerd());
        QVERIFY(stored.Load());
        QCOMPARE(stored.ReportDescription, std::string("Fresh cows"));
        QCOMPARE(stored.GetItemCount(), 1);

        // Without a design sheet the command says it is not available; an accepted sheet marks the
        // design changed.
        report->m_modified = false;
        // Stands in for the sheet and reports it as accepted without touching the report, so the
        // flag checked below can only have been set by the command.
        CReportView::SetDesignRunner([](CReportView&, CReport2&) { return true; });
        m_view->ExecuteCommand(32870);
        QVERIFY(report->m_modified);
    }
    // The sheet: the scatter style swaps the date and period choices for the scatter date and the
    // item list for the axes; its checks keep it open; OK hands the edited items to the report and
    // Cancel leaves them.
    void designSheet() {
        CReport2* report = Report(6000002);
        // No view is shown in this test, so the report has to be loaded here before the sheet is
        // built on it.
        QVERIFY(report->Load());
        QCOMPARE(report->GetItemCount(), 1);
        auto sheet = std::make_unique<CReportDesignSheet>(&m_doc->GetHerd(), report);
        sheet->show();
        CReportDesignGeneralPage* general = sheet->GetGeneralPage();
        QCOMPARE(general->m_title->text(), QString("Fresh \"bars\""));
        QVERIFY(general->m_from->isEnabled());
        // The button numbers are the stored style values: 4 is the scatter style of report
        // 6000003, and clicking 1 later gives ReportStyle 1.
        general->m_style->button(4)->click();
        QVERIFY(!general->m_range->button(1)->isEnabled());
        QVERIFY(general->m_scatterDate->button(0)->isEnabled());
        QVERIFY(!general->m_scatterDay->isEnabled());
        // The day field belongs to this choice alone among those tried; it was disabled under the
        // first one.
        general->m_scatterDate->button(2)->click();
        QVERIFY(general->m_scatterDay->isEnabled());
        // Widgets on a tab that is not current do not count as visible, so the data page must be
        // in front before its fields are checked.
        sheet->GetTabs()->setCurrentIndex(1);
        CReportDesignDataPage* data = sheet->GetDataPage();
        QVERIFY(data->m_x->isVisible());
        QVERIFY(!data->m_list->isVisible());
        sheet->GetTabs()->setCurrentIndex(0);
        general->m_style->button(1)->click();
        sheet->GetTabs()->setCurrentIndex(1);
        QVERIFY(data->m_list->isVisible());
        QVERIFY(!data->m_x->isVisible());
        QCOMPARE(data->m_list->topLevelItem(0)->text(0), QString("[Fresh \"count\"]"));
        QCOMPARE(data->m_list->topLevelItem(0)->text(1), QString("Count of Calving in \"In herd\""));

        // A new row has no list yet and is refused; with one it is taken.
        data->m_add->click();
        QCOMPARE(data->m_list->topLevelItem(1)->text(0), QString("[Heading]"));
        QCOMPARE(data->m_list->topLevelItem(1)->text(1), QString("# of Animals in (List)"));
        // The new row was added at the end and is the selected one, so it can move up but not
        // down.
        QVERIFY(data->m_up->isEnabled());
        QVERIFY(!data->m_down->isEnabled());
        {
            vttest::MessageRecorder messages;
            sheet->accept();
            QCOMPARE(messages.Texts(), (std::vector<std::string>{"Please select a check list."}));
            QVERIFY(sheet->isVisible());
        }
        // Choosing a list changes the row's text at once, from the (List) placeholder to the
        // list's name.
        data->m_itemList->setCurrentIndex(data->m_itemList->findText("In herd"));
        QCOMPARE(data->m_list->topLevelItem(1)->text(1), QString("# of Animals in \"In herd\""));
        // The selection moves with the row, so the new item is now row 0 and the old one row 1.
        data->m_up->click();
        QCOMPARE(data->GetSelectedRow(), 0);
        general->m_range->button(3)->click();
        general->m_from->setDate(QDate(2024, 5, 1));
        general->m_to->setDate(QDate(2024, 4, 1));
        {
            vttest::MessageRecorder messages;
            sheet->accept();
            QCOMPARE(messages.Texts(),
                     (std::vector<std::string>{"The 'From' date cannot be later than the 'To' date."}));
            // Repairs the dates and empties the name in one go, so the refusal that follows can
            // only come from the name.
            general->m_title->clear();
            general->m_to->setDate(QDate(2024, 6, 1));
            sheet->accept();
            QCOMPARE(messages.Texts().back(),
                     std::string("Enter a name for the report (up to 100 characters)."));
        }
        // The sheet already has two rows in a new order while the report still has one item: edits
        // stay in the sheet until OK is accepted.
        QCOMPARE(report->GetItemCount(), 1); // nothing taken while refused
        general->m_title->setText("Renamed");
        sheet->accept();
        QVERIFY(!sheet->isVisible());
        QCOMPARE(report->ReportDescription, std::string("Renamed"));
        QCOMPARE(report->ReportStyle, 1);
        QCOMPARE(report->BeginDate, platform::DateTime(2024, 5, 1));
        QCOMPARE(report->GetItemCount(), 2);
        // The order made with the Up button is kept: the added item first, the original second.
        QCOMPARE(report->GetItem(0)->Label, std::string("Heading"));
        QCOMPARE(report->GetItem(1)->Label, std::string("Fresh \"count\""));

        // Cancel after editing changes nothing.
        auto again = std::make_unique<CReportDesignSheet>(&m_doc->GetHerd(), report);
        again->show();
        again->GetTabs()->setCurrentIndex(1);
        // Selects the row that Delete will remove; after Cancel the report must still have both
        // items.
        again->GetDataPage()->SelectRow(0);
        again->GetDataPage()->m_delete->click();
        again->reject();
        QCOMPARE(report->GetItemCount(), 2);
    }
};

// Supplies main, which creates the application object and runs the slots. The .moc include has to
// follow the class, because Q_OBJECT is used here in a source file rather than a header.
QTEST_MAIN(ReportViewTest)
#include "ReportViewTest.moc"
