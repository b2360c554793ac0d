/*
 * Runs the synchronisation log's view against a real herd file and checks what it lists, which
 * commands it enables, what it deletes and what it prints. Each test gets its own settings folder,
 * herd file, document and view, built before it and torn down after it, so deletions and settings
 * in one test don't reach the next. The tests drive the view by command number, answer its
 * questions through a message recorder, then compare the list with the rows in the file.
 */
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/LogView.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandTarget.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Entries of both synchronisation sources, one of another source, a message naming animal 17 and
// one whose leading number is 0; severities 1 to 3 and one unknown.
const char* const kLog = "INSERT INTO ErrorLog VALUES "
                         "(1, 'VTASynch', 1, 20240101000000, '17:Weight refused'), "
                         "(2, 'HotSynch', 2, 20240301000000, '5:Handheld message'), "
                         "(3, 'Backup', 3, 20240401000000, 'Not shown'), "
                         "(4, 'VTASynch', 5, 20240201000000, '0:Whole text'), "
                         "(5, 'VTASynch', 3, 20231201000000, '<script>alert(1)</script>');\n";

// False both when the target does not handle the command and when it handles it but leaves it
// disabled, so a negative check cannot tell the two apart.
bool Enabled(platform::CommandTarget& target, int id) {
    platform::CommandUpdate update;
    update.id = id;
    return target.UpdateCommand(update) && update.enabled;
}

// Reads the cells from top to bottom, so comparing the result checks the row order as well as the
// texts.
QStringList Column(const CVTListCtrl* list, int column) {
    QStringList out;
    for (int row = 0; row < list->GetItemCount(); ++row)
        out << QString::fromStdString(list->GetItemText(row, column));
    return out;
}

} // namespace

class LogViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Members are destroyed in reverse order: the view goes before the document it is attached to,
    // and the document before the folder that holds its file.
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    std::unique_ptr<CLogView> m_view;

private slots:
    void init() {
        // Static, so the count carries on from test to test and each one starts with an empty
        // settings folder.
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        QDir().mkpath(folder);
        platform::Profile::SetFolderForTesting(folder.toStdString());
        m_folder = std::make_unique<vttest::TempFolder>();
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kLog);
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(m_path));
        m_view = std::make_unique<CLogView>();
        m_doc->AddView(m_view.get());
        m_view->OnInitialUpdate();
        m_view->LoadEntries();
    }
    void cleanup() {
        m_view.reset();
        m_doc.reset();
        // The page shower is shared by all documents and may hold a lambda that refers to a test's
        // local variables, so it is cleared even when the test fails early.
        CHerdWindowDocument::SetPageShower({});
    }

    void listsTheSynchronisationEntriesNewestFirst() {
        CVTListCtrl* list = m_view->GetList();
        QCOMPARE(Column(list, 0), (QStringList{"Mar 1, 2024", "Feb 1, 2024", "Jan 1, 2024", "Dec 1, 2023"}));
        QCOMPARE(Column(list, 1), (QStringList{"Warning", "?", "Information", "Error"}));
        // The leading number is dropped only for entry 1, from VTASynch with animal 17. The
        // HotSynch entry keeps its "5:" and the number 0 stays as part of the text.
        QCOMPARE(Column(list, 2), (QStringList{"5:Handheld message", "0:Whole text", "Weight refused",
                                               "<script>alert(1)</script>"}));
        QCOMPARE(QString::fromStdString(list->GetColumnHeading(2)), QString("Message"));
        QCOMPARE(CLogView::AnimalOfMessage("17:Weight refused"), 17);
        // A result of -1 can mean a written -1 or no number at all.
        QCOMPARE(CLogView::AnimalOfMessage("-1:x"), -1);
        QCOMPARE(CLogView::AnimalOfMessage("no colon"), -1);
    }

    void deleteCommandsFollowTheList() {
        CVTListCtrl* list = m_view->GetList();
        list->clearSelection();
        QVERIFY(!Enabled(*m_view, 32935));
        QVERIFY(Enabled(*m_view, 32936));
        // Row 2 is entry 1, the third newest.
        list->topLevelItem(2)->setSelected(true);
        QVERIFY(Enabled(*m_view, 32935));

        vttest::MessageRecorder messages;
        messages.answers = {platform::IDNO};
        m_view->ExecuteCommand(32935);
        QCOMPARE(list->GetItemCount(), 4);
        messages.answers = {platform::IDYES};
        // Run again without a new selection, so the refusal must have left the row selected.
        m_view->ExecuteCommand(32935);
        QCOMPARE(messages.Texts().back(), std::string("Delete selected log entries?"));
        QCOMPARE(Column(list, 2),
                 (QStringList{"5:Handheld message", "0:Whole text", "<script>alert(1)</script>"}));
        // Read from the file itself: entry 1 is gone, and the unlisted Backup entry 3 remains.
        QCOMPARE(vttest::ReadRows(m_path, "SELECT EntryID FROM ErrorLog ORDER BY EntryID"),
                 (std::vector<std::vector<std::string>>{{"2"}, {"3"}, {"4"}, {"5"}}));
    }

    void deleteAllRemovesOnlyWhatTheLogShows() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        m_view->ExecuteCommand(32936);
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Delete all log entries?"});
        QCOMPARE(m_view->GetList()->GetItemCount(), 0);
        QVERIFY(!Enabled(*m_view, 32936));
        QCOMPARE(vttest::ReadRows(m_path, "SELECT EntryID, Source FROM ErrorLog"),
                 (std::vector<std::vector<std::string>>{{"3", "Backup"}}));
    }

    void printedLogShowsMessagesAsText() {
        std::string page;
        CHerdWindowDocument::SetPageShower([&](platform::TemporaryFile file) {
            std::ifstream in(file.Path());
            std::stringstream s;
            s << in.rdbuf();
            page = s.str();
            return true;
        });
        // Set before printing, because the border="0" expected below depends on it.
        platform::Profile::WriteInt("Settings", "ShowGridLinesInPrintedLists", 0);
        m_view->ExecuteCommand(57607);
        QVERIFY(page.find("<title>Messages</title>") != std::string::npos);
        QVERIFY(page.find("&lt;script&gt;alert(1)&lt;/script&gt;</td>") != std::string::npos);
        QVERIFY(page.find("<script>") == std::string::npos);
        QVERIFY(page.find("<table border=\"0\" cellpadding=\"1\" cellspacing=\"0\" width=\"100%\">") !=
                std::string::npos);
        QVERIFY(page.find("bordercolor") == std::string::npos);
        // Severity 5 has no name and prints as "?". It belongs to the second newest entry, row 1
        // counted from 0, hence the odd style.
        QVERIFY(page.find("class=\"tablecell-odd\">\n?</td>") != std::string::npos);
    }
};

QTEST_MAIN(LogViewTest)
#include "LogViewTest.moc"
