// Every page the program writes, opened from its window as a user opens it, with markup and
// character references in each herd text it shows: a browser reads each text as the text it is, in
// the page and in the file the user saves or exports, and no markup in them runs as script.
#include "animaldetails/ui/AnimalDetailsView.h"
#include "animaldetails/ui/AnimalEventView.h"
#include "animaldetails/ui/PedigreeView.h"
#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/LogView.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "billing/ui/InvoicesDlg.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "events/ui/CalendarView.h"
#include "events/ui/ProtocolView.h"
#include "model/Formatting.h"
#include "platform/ui/CommandRouter.h"
#include "reports/ui/QueryView.h"
#include "reports/ui/ReportView.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "windowkit/ui/BrowserView.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QtTest>
#include <memory>
#include <set>

namespace {

// Markup that runs as script wherever it is taken for markup: once with an end tag, once without a
// "/" for the texts that a path would split (group names).
const std::string kScript = "<script>window.vtInjected=1</script>";
const std::string kImage = "<img src=x onerror=\"window.vtInjected=1\">";

const std::string kCow = "Cow" + kScript + "&lt;c";
const std::string kDam = "Dam<i>x</i>&lt;d";
const std::string kSire = "Sire<b>y</b>&lt;s";
const std::string kGroup = "Pen" + kImage + "&lt;g";
const std::string kList = "List</title>" + kScript + "&lt;l";
const std::string kReport = "Rpt</title>" + kScript + "&lt;r";
const std::string kGraph = "Bars</title>" + kScript + "&lt;b";
const std::string kLabel = "<b>Cows</b>&lt;w"; // a heading holds 30 characters at most
const std::string kProtocol = "Proto</title>" + kScript + "&lt;p";
const std::string kNotes = "Note" + kImage + "&lt;n";
const std::string kMessage = "Log" + kScript + "&lt;m";
const std::string kCustomer = "Cust" + kImage + "&lt;u";
const std::string kFarm = "Farm" + kImage + "&lt;f";
// The herd file's name, in the header of most pages.
const std::string kFileName = "Herd<b>&lt;h.hrdx";

std::string Sql(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

// The cow (daughter of the dam and the sire) calved today, with notes, in a protocol she started
// today; she is raised for a customer who has an invoice. A list and two reports of the herd, and
// a message in the log. Each {name} stands for a text of the herd.
const char* const kHerd = R"sql(
    INSERT INTO Customer (CustomerID, CustomerName, City, State, Zip)
        VALUES (9000001, {customer}, 'Lodi', 'CA', '95240');
    INSERT INTO BillingProfile VALUES (8000001, 'Heifers', 0, 0);
    INSERT INTO PeriodicCharge VALUES (8000001, 0, 'Board', 0, 2.5, 0, 100000);
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday, SireID, DamID, PreviousLactations,
                        CustomerID, BillingProfileID)
        VALUES (1, {cow}, 4, 'F', 0, 20220101000000, 3, 2, 0, 9000001, 8000001),
               (2, {dam}, 4, 'F', 0, 20180101000000, NULL, NULL, 2, NULL, NULL),
               (3, {sire}, 4, 'M', 0, 20170101000000, NULL, NULL, 0, NULL, NULL);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58);
    UPDATE [Group] SET GroupName = {group} WHERE GroupID = 58;
    UPDATE HerdInfo SET FarmName = {farm}, FarmCity = 'Galt', FarmState = 'CA';
    INSERT INTO Invoice VALUES (1, {today}, 9000001, NULL);
    INSERT INTO ProtocolType VALUES (10000001, {protocol});
    INSERT INTO ProtocolTypeEventType VALUES (10000001, 3000006, 0), (10000001, 3000001, 14);
    INSERT INTO Protocol (ProtocolID, ProtocolTypeID, AnimalID, StartDate) VALUES (1, 10000001, 1, {today});
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes, ProtocolID)
        VALUES (1, 1, {today}, 0, 3000006, {notes}, 1);
    INSERT INTO Query (QueryID, Description, AutoRefresh) VALUES (1000014, {list}, 1);
    INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch, SortCode)
        VALUES (1000014, 0, 'In Herd', 1, 'Yes', 0, 0, 0, 0), (1000014, 1, 'Barn Name', 0, '', 1, 0, 0, 1),
               (1000014, 2, 'Group', 0, '', 1, 0, 0, 0);
    INSERT INTO Report2 (ReportID, ReportDescription, ReportOrganization, ReportStyle, ReportDateRange, BeginDate,
                         EndDate, AutoRefresh, GroupBy, ScatterGraphDateType, QueryID)
        VALUES (6000001, {report}, 1, 1, 0, NULL, NULL, 1, 2, 0, NULL),
               (6000002, {graph}, 1, 2, 0, NULL, NULL, 1, 2, 0, NULL);
    INSERT INTO ReportItemDescription (ReportID, SequenceNumber, QueryID, ItemType, EventTypeID, PropertyName,
                                       Formula, Label)
        VALUES (6000001, 0, 1000014, 0, -1, '', '', {label}), (6000002, 0, 1000014, 0, -1, '', '', {label});
    INSERT INTO ErrorLog VALUES (1, 'VTASynch', 3, {today}, {message});
)sql";

std::string HerdSql() {
    const std::pair<const char*, std::string> texts[] = {{"{customer}", kCustomer},
                                                         {"{cow}", kCow},
                                                         {"{dam}", kDam},
                                                         {"{sire}", kSire},
                                                         {"{group}", kGroup},
                                                         {"{farm}", kFarm},
                                                         {"{protocol}", kProtocol},
                                                         {"{notes}", kNotes},
                                                         {"{list}", kList},
                                                         {"{report}", kReport},
                                                         {"{graph}", kGraph},
                                                         {"{label}", kLabel},
                                                         {"{message}", "0:" + kMessage},
                                                         {"{today}", GetToday().ToDBString()}};
    std::string sql = kHerd;
    for (const auto& [name, text] : texts)
        for (size_t at = sql.find(name); at != std::string::npos; at = sql.find(name, at + 1))
            sql.replace(at, std::string_view(name).size(), Sql(text));
    return sql;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// What a browser makes of a page: its title, its text, and whether anything in it ran as script
// (scripts are on here, so markup taken for script would run).
struct Reading {
    bool loaded = false;
    QString title;
    QString text;
    bool ran = true;
};

Reading Read(const std::string& path) {
    Reading reading;
    QWebEnginePage page;
    QEventLoop loop;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
        reading.loaded = ok;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    page.load(QUrl::fromLocalFile(Q(path)));
    loop.exec();
    if (!reading.loaded)
        return reading;
    QVariant result;
    QEventLoop wait;
    page.runJavaScript("JSON.stringify([document.title, document.body ? document.body.textContent : '', "
                       "typeof window.vtInjected])",
                       [&](const QVariant& value) {
                           result = value;
                           wait.quit();
                       });
    QTimer::singleShot(30000, &wait, &QEventLoop::quit);
    wait.exec();
    const QJsonArray values = QJsonDocument::fromJson(result.toString().toUtf8()).array();
    reading.title = values.at(0).toString();
    reading.text = values.at(1).toString();
    reading.ran = values.at(2).toString() != "undefined";
    return reading;
}

// The page shows its title and each text as written, and nothing in it ran.
void ExpectShownAsText(const std::string& path, const std::string& title,
                       const std::vector<std::string>& texts) {
    QVERIFY2(!path.empty(), "no page");
    const Reading reading = Read(path);
    QVERIFY2(reading.loaded, path.c_str());
    QVERIFY2(!reading.ran, path.c_str());
    QCOMPARE(reading.title, Q(title));
    for (const std::string& text : texts)
        QVERIFY2(reading.text.contains(Q(text)),
                 qPrintable(Q(text) + " is not in: " + reading.text.left(3000)));
}

} // namespace

class PrintedPagesTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<CVantoraApp> m_app;
    CHerdWindowDocument* m_herd = nullptr;
    std::string m_chosen; // what the file dialogs answer
    int m_saved = 0;

    CVantoraDoc& Herd() { return m_herd->GetHerd(); }
    std::string NextSavePath() { return m_folder->Path("saved" + std::to_string(++m_saved) + ".html"); }
    std::set<CBrowserView*> Pages() {
        std::set<CBrowserView*> pages;
        for (platform::View* view : m_herd->GetViews())
            if (auto* page = dynamic_cast<CBrowserView*>(view))
                pages.insert(page);
        return pages;
    }
    // Runs the command that prints a page and returns the page window it opened.
    template <class Print> CBrowserView* PrintedPage(Print print) {
        const std::set<CBrowserView*> before = Pages();
        print();
        for (CBrowserView* page : Pages())
            if (!before.count(page))
                return page;
        return nullptr;
    }
    // The page and the copy that Save as HTML writes of it show the texts as text.
    void ExpectPageAndSavedCopy(CBrowserView* page, const std::string& title,
                                const std::vector<std::string>& texts) {
        QVERIFY(page);
        ExpectShownAsText(page->GetFile(), title, texts);
        if (QTest::currentTestFailed())
            return;
        const std::string saved = NextSavePath();
        page->SetSavePathChooser([saved] { return saved; });
        QVERIFY(page->ExecuteCommand(ID_BROWSER_SAVE_HTML));
        ExpectShownAsText(saved, title, texts);
    }
    std::vector<int> Cow() { return {1}; }

private slots:
    void initTestCase() {
        vttest::StartWithoutWelcome(m_settings.path() + "/app");
        m_folder = std::make_unique<vttest::TempFolder>();
        const std::string path = vttest::MakeHerdFile(*m_folder, kFileName, HerdSql());
        m_app = vttest::StartProgram();
        m_herd = dynamic_cast<CHerdWindowDocument*>(m_app->OpenDocumentFile(path));
        QVERIFY(m_herd);
        CHerdWindowDocument::SetFileChooser([this](const FileRequest&) { return m_chosen; });
    }
    void cleanupTestCase() {
        CHerdWindowDocument::SetFileChooser({});
        m_herd = nullptr;
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
    }

    void checkList() {
        vttest::MessageRecorder messages;
        QVERIFY(Herd().ShowCheckListView(1000014));
        auto* view = vttest::FindView<CQueryView>(*m_herd);
        QVERIFY(view);
        QCOMPARE(view->GetMainList()->GetItemCount(), 3);
        ExpectPageAndSavedCopy(PrintedPage([view] { view->ExecuteCommand(57607); }), kList,
                               {kList, kCow, kDam, kSire, kGroup, kFileName});
        // The details of the selected animal, printed from the list.
        view->GetMainList()->clearSelection();
        for (int row = 0; row < view->GetMainList()->GetItemCount(); ++row)
            view->GetMainList()->topLevelItem(row)->setSelected(view->GetMainList()->GetItemText(row, 0) ==
                                                                kCow);
        ExpectPageAndSavedCopy(PrintedPage([view] { view->ExecuteCommand(32901); }),
                               Translate("Animal Details"), {kCow, kNotes, kGroup, kFileName});
        QVERIFY(messages.Texts().empty());
    }

    // A text report and a graph report: the page, and the HTML file Export writes of it.
    void reports() {
        vttest::MessageRecorder messages;
        for (auto [id, name] : {std::pair{6000001, kReport}, std::pair{6000002, kGraph}}) {
            QVERIFY(Herd().ShowReportView(id));
            CReportView* view = nullptr;
            for (platform::View* v : m_herd->GetViews())
                if (auto* report = dynamic_cast<CReportView*>(v); report && report->GetObjectID() == id)
                    view = report;
            QVERIFY(view);
            QTRY_VERIFY(view->HasResults());
            ExpectShownAsText(view->GetHtmlPath(), name, {kLabel, kFileName});
            const std::string exported = NextSavePath();
            QVERIFY(view->ExportToFile(exported));
            ExpectShownAsText(exported, name, {kLabel, kFileName});
        }
        QVERIFY(messages.Texts().empty());
    }

    // The calendar of this month, and the page its Save writes (with the herd's header).
    void calendar() {
        vttest::MessageRecorder messages;
        m_app->GetMainFrame()->GetRouter().Execute(33002);
        auto* view = vttest::FindView<CCalendarView>(*m_herd);
        QVERIFY(view);
        QTRY_VERIFY(view->HasPage());
        const std::string title = Translate("Calendar of Past Events");
        ExpectShownAsText(view->GetPageFile(), title, {kCow});
        m_chosen = NextSavePath();
        QVERIFY(view->ExecuteCommand(57603));
        ExpectShownAsText(m_chosen, title, {kCow, kFileName});
        QVERIFY(messages.Texts().empty());
    }

    // The cow's pedigree and the sire's progeny, and the files their Export writes.
    void pedigreeAndProgeny() {
        vttest::MessageRecorder messages;
        for (auto [id, progeny] : {std::pair{1, false}, std::pair{3, true}}) {
            QVERIFY(Herd().ShowPedigreeView(id, progeny));
            CPedigreeView* view = nullptr;
            for (platform::View* v : m_herd->GetViews())
                if (auto* pedigree = dynamic_cast<CPedigreeView*>(v);
                    pedigree && pedigree->GetObjectID() == id && pedigree->IsProgenyMode() == progeny)
                    view = pedigree;
            QVERIFY(view && view->HasPage());
            const std::string title = FormatTranslated(progeny ? "Progeny for %s" : "Pedigree for %s",
                                                       (progeny ? kSire : kCow).c_str());
            const std::vector<std::string> texts = {kCow, kSire, kFileName};
            ExpectShownAsText(view->GetPageFile(), title, texts);
            m_chosen = NextSavePath();
            QVERIFY(view->ExecuteCommand(32927));
            ExpectShownAsText(m_chosen, title, texts);
            if (!progeny) {
                ExpectShownAsText(view->GetPageFile(), title, {kDam});
            }
        }
        QVERIFY(messages.Texts().empty());
    }

    void protocol() {
        vttest::MessageRecorder messages;
        QVERIFY(Herd().ShowProtocolView(10000001));
        auto* view = vttest::FindView<CProtocolView>(*m_herd);
        QVERIFY(view);
        ExpectPageAndSavedCopy(PrintedPage([view] { view->ExecuteCommand(57607); }), kProtocol,
                               {kProtocol, kCow, kFileName});
        QVERIFY(messages.Texts().empty());
    }

    // The details window's own printout, and the events listing of the cow.
    void detailsAndEvents() {
        vttest::MessageRecorder messages;
        QVERIFY(Herd().OpenAnimalDetails(1, nullptr));
        auto* details = vttest::FindView<CAnimalDetailsView>(*m_herd);
        QVERIFY(details);
        ExpectPageAndSavedCopy(PrintedPage([details] { details->ExecuteCommand(57607); }), kCow,
                               {kCow, kNotes, kGroup, kFileName});

        QVERIFY(Herd().ShowEventsView(Cow()));
        auto* events = vttest::FindView<CAnimalEventView>(*m_herd);
        QVERIFY(events);
        ExpectPageAndSavedCopy(PrintedPage([events] { events->ExecuteCommand(57607); }),
                               FormatTranslated("Events - %s", kCow.c_str()), {kCow, kNotes, kFileName});
        QVERIFY(messages.Texts().empty());
    }

    // The explorer's printed list of the cow's group.
    void explorerList() {
        vttest::MessageRecorder messages;
        auto* explorer = vttest::FindView<CExplorerView>(*m_herd);
        QVERIFY(explorer && explorer->SelectGroup(58));
        ExpectPageAndSavedCopy(PrintedPage([explorer] { explorer->ExecuteCommand(57607); }), kGroup,
                               {kGroup, kCow, kDam, kSire, kFileName});
        QVERIFY(messages.Texts().empty());
    }

    void messages() {
        vttest::MessageRecorder recorder;
        QVERIFY(Herd().ShowLogView());
        auto* view = vttest::FindView<CLogView>(*m_herd);
        QVERIFY(view);
        ExpectPageAndSavedCopy(PrintedPage([view] { view->ExecuteCommand(57607); }), Translate("Messages"),
                               {kMessage});
        QVERIFY(recorder.Texts().empty());
    }

    // The customer's invoice, with the farm's name in its header.
    void invoice() {
        vttest::MessageRecorder messages;
        CInvoicesDlg dialog(&Herd());
        dialog.show();
        CVTListCtrl* list = dialog.GetInvoiceList();
        QCOMPARE(list->GetItemCount(), 1);
        list->topLevelItem(0)->setSelected(true);
        ExpectShownAsText(dialog.GetPagePath(), Translate("Invoice"), {kCustomer, kFarm, kCow});
        QVERIFY(messages.Texts().empty());
    }
};

QTEST_MAIN(PrintedPagesTest)
#include "PrintedPagesTest.moc"
