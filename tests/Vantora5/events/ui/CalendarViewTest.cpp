#include "events/ui/CalendarView.h"

#include "animaldetails/ui/AnimalDetailsView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandRouter.h"
#include "support/ApplicationWindows.h"
#include "support/BackupFixtures.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"

#include <QEventLoop>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <filesystem>

namespace {

// Bella with five events on 12 February 2024 and a reminder on the 20th.
const char* const kHerd =
    "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (1, 'Bella', 4, 'F', 0);\n"
    "INSERT INTO GroupMembership VALUES (1, 58);\n"
    "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES "
    "(1, 1, 20240212000000, 0, 3000001), (2, 1, 20240212000000, 0, 3000002), (3, 1, 20240212000000, 0, "
    "3000004), "
    "(4, 1, 20240212000000, 0, 3000007), (5, 1, 20240212000000, 0, 3000008), (6, 1, 20240220000000, 1, "
    "3000004);\n";

std::string FileText(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The script's result in the page shown; invalid when it gave none in time.
QVariant RunScript(QWebEngineView* web, const QString& script) {
    QVariant result;
    QEventLoop loop;
    web->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

// The display of the 12th's fifth event row, once the page is in.
QString FifthRow(QWebEngineView* web) {
    return RunScript(web,
                     "var r = document.getElementById('Day12Row4'); r ? getComputedStyle(r).display : ''")
        .toString();
}

} // namespace

class CalendarViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;

private slots:
    void init() {
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        vttest::StartWithoutWelcome(folder);
        m_folder = std::make_unique<vttest::TempFolder>();
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
    }
    void cleanup() { CHerdWindowDocument::SetFileChooser({}); }

    // The View menu's Calendar opens one calendar per herd on this month; the month links page
    // through the months, the toolbar switches to reminders, the animal links open the details, a
    // crowded day shows the rest of its events in the page, and Save writes the page without links.
    void calendarFromTheMenu() {
        vttest::MessageRecorder messages;
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        platform::CommandRouter& router = app->GetMainFrame()->GetRouter();
        router.Execute(33002);
        auto* view = vttest::FindView<CCalendarView>(*herd);
        QVERIFY(view);
        QCOMPARE(view->GetParentFrame()->windowTitle(), QString("Calendar View -- Events"));
        platform::DateTime from;
        platform::DateTime to;
        view->GetFilter()->GetDateRange(from, to);
        QCOMPARE(from.GetMonth(), platform::DateTime::Today().GetMonth());
        router.Execute(33002);
        QCOMPARE(herd->GetViews().size(), size_t(2)); // the explorer and the one calendar

        // February 2024 through the month links.
        view->GetFilter()->SetMonth(2024, 1);
        const QString folder = QFileInfo(QString::fromStdString(view->GetPageFile())).absolutePath();
        QVERIFY(view->OnLink(QUrl::fromLocalFile(folder + "/Next")));
        QTRY_VERIFY(Contains(FileText(view->GetPageFile()), "February 2024"));
        std::string page = FileText(view->GetPageFile());
        QVERIFY(Contains(page, "<a href='ID1'>Bella</a> (heat)"));
        QVERIFY(Contains(page, "2 more"));

        // In the page, "more" shows the day's hidden rows.
        QTRY_COMPARE_WITH_TIMEOUT(FifthRow(view->GetWebView()), QString("none"), 30000);
        RunScript(view->GetWebView(), "document.querySelector('#MoreDay12Row a').click(); 0");
        QCOMPARE(FifthRow(view->GetWebView()), QString("table-row"));
        QCOMPARE(
            RunScript(view->GetWebView(), "document.getElementById('MoreDay12Row').style.display").toString(),
            QString("none"));

        // Reminders of the same month.
        view->ExecuteCommand(33004);
        QCOMPARE(view->GetParentFrame()->windowTitle(), QString("Calendar View -- Reminders"));
        page = FileText(view->GetPageFile());
        QVERIFY(Contains(page, "Calendar of Future Events"));
        QVERIFY(Contains(page, "<a href='ID1'>Bella</a> (pospg)"));
        QVERIFY(!Contains(page, "(heat)"));
        platform::CommandUpdate update;
        update.id = 33004;
        QVERIFY(view->UpdateCommand(update) && update.checked);

        // Saved: every event, no links.
        const std::string saved = m_folder->Path("calendar.html");
        CHerdWindowDocument::SetFileChooser([&](const FileRequest&) { return saved; });
        view->ExecuteCommand(33003);
        view->ExecuteCommand(57603);
        const std::string savedPage = FileText(saved);
        QVERIFY(Contains(savedPage, "Bella (dry)"));
        QVERIFY(!Contains(savedPage, "href="));
        QVERIFY(Contains(savedPage, "February 2024"));
        // Saved over the herd that is open: refused with the reason, the herd as it was.
        const std::string herdBytes = vttest::ReadFileBytes(m_path);
        CHerdWindowDocument::SetFileChooser([&](const FileRequest&) { return m_path; });
        view->ExecuteCommand(57603);
        QCOMPARE(messages.Texts().size(), size_t(1));
        QVERIFY2(Contains(messages.Texts()[0], "is open"), messages.Texts()[0].c_str());
        QVERIFY(vttest::ReadFileBytes(m_path) == herdBytes);
        messages.messages.clear();

        // An animal link opens its details.
        QVERIFY(view->OnLink(QUrl::fromLocalFile(folder + "/ID1")));
        QTRY_VERIFY(vttest::FindView<CAnimalDetailsView>(*herd));
        QCOMPARE(vttest::FindView<CAnimalDetailsView>(*herd)->GetObjectID(), 1);

        QVERIFY(view->OnLink(QUrl::fromLocalFile(folder + "/Previous")));
        QTRY_VERIFY(Contains(FileText(view->GetPageFile()), "January 2024"));
        const std::string pageFile = view->GetPageFile();
        view->GetParentFrame()->close();
        QTRY_VERIFY(!std::filesystem::exists(pageFile));
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }
};

QTEST_MAIN(CalendarViewTest)
#include "CalendarViewTest.moc"
