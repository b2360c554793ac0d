#include "reports/ui/QueryView.h"

#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "billing/ui/ReturnHeifersToCustomerDlg.h"
#include "model/Animal.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandTarget.h"
#include "reports/Query.h"
#include "reports/ui/QueryDesignSheet.h"
#include "support/ApplicationWindows.h"
#include "support/CsvReader.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/RecordingImport.h"
#include "support/WizardDriver.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Cows in milk: Daisy and the cow whose barn name holds a comma and a quote are fresh, Bella is dry,
// Abby a heifer. A second list that does not refresh itself.
const char* const kHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, Birthday, USAIN, Tag)
        VALUES (1, 'Daisy', 4, 0, 'F', 1, 20200101000000, '840003001', 'T1'),
               (2, 'Clo, "Big" Ver', 4, 0, 'F', 0, 20210101000000, '840003002', ''),
               (3, 'Bella', 4, 0, 'F', 2, 20190101000000, '', 'T3'),
               (4, 'Abby', 4, 0, 'F', 0, 20230101000000, '840003004', 'T4');
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58), (4, 58);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
        (11, 1, 20240101000000, 0, 3000006), (21, 2, 20240201000000, 0, 3000006),
        (31, 3, 20230101000000, 0, 3000006), (32, 3, 20231101000000, 0, 3000007);
    INSERT INTO Query (QueryID, Description, AutoRefresh, SummaryData, DefaultEventTypeID)
        VALUES (1000014, 'Cows in Milk', 1, 2 + 16, 3000004), (1000015, 'Dry Cows', 0, 0, NULL);
    INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch, SortCode)
        VALUES (1000014, 0, 'Barn Name', 0, '', 1, 0, 1, 0),
               (1000014, 1, 'Lactation Status', 1, 'Fresh', 0, 0, 1, 0),
               (1000014, 2, 'In Herd', 1, 'Yes', 0, 0, 1, 0),
               (1000014, 3, 'Previous Lactations', 0, '', 1, 0, 0, -1),
               (1000015, 0, 'Barn Name', 0, '', 1, 0, 1, 0),
               (1000015, 1, 'Lactation Status', 1, 'Dry', 0, 0, 1, 0);
    INSERT INTO GroupMembership SELECT c.id, g.GroupID FROM [Group] g,
        (SELECT 1000014 AS id UNION SELECT 1000015) c WHERE g.GroupTypeID = 2 AND g.ParentGroupID = -1;
)sql";

bool Enabled(platform::CommandTarget& target, int id) {
    platform::CommandUpdate update;
    update.id = id;
    return target.UpdateCommand(update) && update.enabled;
}

std::string ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

class QueryViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    std::unique_ptr<CQueryView> m_view;
    std::vector<std::string> m_pages;
    std::vector<std::string> m_pagePaths;

    CQuery* List(int id) { return m_doc->GetHerd().GetObjectList().FindByID<CQuery>(id); }
    void Show(int listID) {
        m_view = std::make_unique<CQueryView>();
        m_doc->AddView(m_view.get());
        m_view->resize(800, 500);
        m_view->show();
        m_view->OnInitialUpdate();
        m_view->SetQuery(List(listID));
        QVERIFY(m_view->LoadQuery());
        m_view->GenerateList();
    }
    QStringList Column(CVTListCtrl* list, int column) {
        QStringList texts;
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts << QString::fromStdString(list->GetItemText(row, column));
        return texts;
    }
    // The herd's file with more rows in it, opened again.
    void Reopen(const std::string& sql) {
        m_view.reset();
        m_doc.reset();
        vttest::MakeDatabaseFile(m_path, sql);
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(m_path));
    }
    void SelectRow(int row) {
        m_view->GetMainList()->clearSelection();
        m_view->GetMainList()->topLevelItem(row)->setSelected(true);
    }

private slots:
    void init() {
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        QDir().mkpath(folder);
        platform::Profile::SetFolderForTesting(folder.toStdString());
        m_folder = std::make_unique<vttest::TempFolder>();
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(m_path));
        m_pages.clear();
        m_pagePaths.clear();
        CHerdWindowDocument::SetPageShower([this](platform::TemporaryFile page) {
            m_pages.push_back(ReadAll(page.Path()));
            m_pagePaths.push_back(page.Path());
            return true;
        });
    }
    void cleanup() {
        m_view.reset();
        m_doc.reset();
        CHerdWindowDocument::SetPageShower({});
        CHerdWindowDocument::SetFileChooser({});
        CHerdWindowDocument::SetAddEventDialogRunner({});
        CQueryView::SetDesignRunner({});
    }

    // The explorer's Open on a check list opens its window in the program, or brings back the open one.
    void explorerOpensTheListWindowOnce() {
        vttest::MessageRecorder messages;
        const QString folder = m_settings.path() + "/app";
        vttest::StartWithoutWelcome(folder);
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        CExplorerView* explorer = vttest::FindView<CExplorerView>(*herd);
        QVERIFY(explorer);
        int listsGroup = -1;
        for (const auto& group : herd->GetHerd().GetGroups())
            if (group->GroupTypeID == kGroupCheckLists && group->ParentGroupID == -1)
                listsGroup = group->GroupID;
        QVERIFY(explorer->SelectGroup(listsGroup));
        CVTListCtrl* list = explorer->GetList();
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->topLevelItem(row)->setSelected(list->GetItemText(row, 0) == "Cows in Milk");
        QVERIFY(Enabled(*explorer, 32842));
        auto listViews = [herd] {
            std::vector<CQueryView*> views;
            for (platform::View* view : herd->GetViews())
                if (auto* v = dynamic_cast<CQueryView*>(view))
                    views.push_back(v);
            return views;
        };
        explorer->ExecuteCommand(32842);
        QCOMPARE(listViews().size(), size_t(1));
        CQueryView* view = listViews().front();
        QCOMPARE(view->GetObjectID(), 1000014);
        QCOMPARE(Column(view->GetMainList(), 0), (QStringList{"Daisy", "Clo, \"Big\" Ver"}));
        QCOMPARE(view->GetParentFrame()->windowTitle(), QString("Check List - Cows in Milk"));
        herd->GetMdiArea()->setActiveSubWindow(explorer->GetParentFrame());
        explorer->ExecuteCommand(32842);
        QCOMPARE(listViews().size(), size_t(1));
        QCOMPARE(herd->GetMdiArea()->activeSubWindow(), view->GetParentFrame());
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }

    // The rows meet the list, sorted by the condition that carries the sort; the summary rows follow.
    void cowsInMilkShowTheirValuesAndSummary() {
        vttest::MessageRecorder messages;
        Show(1000014);
        CVTListCtrl* rows = m_view->GetMainList();
        QCOMPARE(rows->GetColumnCount(), 3); // the right-aligned last column gets a filler
        QCOMPARE(QString::fromStdString(rows->GetColumnHeading(1)), QString("Previous Lactations"));
        QCOMPARE(Column(rows, 0), (QStringList{"Daisy", "Clo, \"Big\" Ver"}));
        QCOMPARE(Column(rows, 1), (QStringList{"1", "0"}));
        QCOMPARE(m_view->GetStatus()->text(), QString("Animals (2 selected)"));
        CVTListCtrl* summary = m_view->GetSummaryList();
        QVERIFY(!summary->isHidden());
        QCOMPARE(Column(summary, 0), (QStringList{"AVG", "STD DEV"}));
        QCOMPARE(Column(summary, 1), (QStringList{"0.50", "0.71"}));
        QTRY_VERIFY(m_view->GetProgressPanel()->isHidden()); // the toolbar lays it out again
        QVERIFY(Enabled(*m_view, 32917));
        QVERIFY(!Enabled(*m_view, 32837));
        QVERIFY(messages.Texts().empty());

        // A list that does not refresh itself keeps its rows until Refresh.
        Show(1000015);
        QCOMPARE(m_view->GetStatus()->text(), QString("Press Refresh to update the list."));
        QCOMPARE(m_view->GetMainList()->GetItemCount(), 0);
        m_view->ExecuteCommand(32836);
        QCOMPARE(Column(m_view->GetMainList(), 0), (QStringList{"Bella"}));
        QVERIFY(m_view->GetSummaryList()->isHidden());
        m_doc->UpdateAllViews(0);
        QCOMPARE(m_view->GetStatus()->text(), QString("Press Refresh to update the list."));
        QCOMPARE(m_view->GetMainList()->GetItemCount(), 1);
    }

    // After events for some animals, a list that refreshes itself brings their rows alone up to date:
    // one that no longer meets it leaves, one that meets it now comes in its sorted place, the other
    // rows stay as they were, and the summary and the count follow.
    void eventsForSomeAnimalsUpdateTheirRowsOnly() {
        vttest::MessageRecorder messages;
        Show(1000014);
        CVTListCtrl* rows = m_view->GetMainList();
        QCOMPARE(Column(rows, 0), (QStringList{"Daisy", "Clo, \"Big\" Ver"}));
        QTreeWidgetItem* clo = rows->topLevelItem(1);
        clo->setSelected(true);
        // Daisy is dried off and Bella calves again.
        vttest::MakeDatabaseFile(m_path, "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, "
                                         "EventTypeID) VALUES (12, 1, 20240301000000, 0, 3000007), "
                                         "(33, 3, 20240301000000, 0, 3000006)");
        CVantoraDoc& herd = m_doc->GetHerd();
        for (int id : {1, 3})
            herd.GetObjectList().FindByID<CAnimal>(id)->ResetEvents();
        herd.UpdateAnimalViews({1, 3});
        QCOMPARE(Column(rows, 0), (QStringList{"Bella", "Clo, \"Big\" Ver"}));
        QCOMPARE(Column(rows, 1), (QStringList{"2", "0"}));
        QCOMPARE(rows->topLevelItem(1), clo);
        QVERIFY(clo->isSelected());
        QCOMPARE(m_view->GetStatus()->text(), QString("Animals (2 selected)"));
        QCOMPARE(Column(m_view->GetSummaryList(), 1), (QStringList{"1.00", "1.41"}));
        QVERIFY(messages.Texts().empty());
    }

    // A stored choice that is none of the choices in any language says so in the status line
    // rather than leaving the list silently empty, and saving the list keeps the stored text.
    void storedChoiceMatchingNoChoiceIsShown() {
        vttest::MessageRecorder messages;
        m_doc->GetHerd().GetDatabase()->ExecuteSQL(
            "UPDATE QueryField SET Value = 'Frisch' WHERE QueryID = 1000014 AND SeqNbr = 1");
        Show(1000014);
        QCOMPARE(m_view->GetMainList()->GetItemCount(), 0);
        QCOMPARE(m_view->GetStatus()->text(),
                 QString("Animals (0 selected)\nThe value \"Frisch\" of the condition on Lactation Status is "
                         "none of its choices: the condition selects no animal."));
        // Design then OK on its conditions changes nothing; saving keeps the stored text.
        platform::Profile::WriteInt("Settings", "ListDesignLastPage", 1);
        bool designed = false;
        vttest::WhenModal<CQueryDesignPropertySheet>([&designed](CQueryDesignPropertySheet& sheet) {
            designed = sheet.GetDataPage()->IsInitialized();
            sheet.accept();
        });
        m_view->ExecuteCommand(32893);
        QVERIFY(designed);
        QVERIFY(!m_view->IsDesignChanged());
        QVERIFY(List(1000014)->Save());
        QCOMPARE(
            vttest::ReadValue(m_path, "SELECT Value FROM QueryField WHERE QueryID = 1000014 AND SeqNbr = 1"),
            std::string("Frisch"));
        QVERIFY(messages.Texts().empty());

        // A choice the list holds again is shown without the note.
        m_doc->GetHerd().GetDatabase()->ExecuteSQL(
            "UPDATE QueryField SET Value = 'fresh' WHERE QueryID = 1000014 AND SeqNbr = 1");
        List(1000014)->Unload();
        Show(1000014);
        QCOMPARE(m_view->GetStatus()->text(), QString("Animals (2 selected)"));
    }

    // A condition whose property went with its event type's old name is left out of the selection;
    // the status line names it rather than show the wider list without a word.
    void conditionSetAsideIsNamed() {
        Reopen(
            "INSERT INTO Query (QueryID, Description, AutoRefresh) VALUES (1000016, 'Recently Treated', 1);"
            "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd,"
            " IncludeInHotSynch, SortCode) VALUES (1000016, 0, 'In Herd', 1, 'Yes', 0, 0, 0, 0),"
            " (1000016, 1, 'Barn Name', 0, '', 1, 0, 0, 1),"
            " (1000016, 2, 'Last General Medical Date', 6, 'D-14', 1, 0, 0, 0);"
            "UPDATE EventType SET EventName = 'Treatment' WHERE EventTypeID = 3000011;");
        vttest::MessageRecorder messages;
        Show(1000016);
        QCOMPARE(m_view->GetMainList()->GetItemCount(), 4);
        QCOMPARE(
            m_view->GetStatus()->text(),
            QString("Animals (4 selected)\nThe condition on Last General Medical Date is left out: the herd "
                    "has no property of that name."));
        QVERIFY(messages.Texts().empty());
    }

    // Sorted by the latest vaccination first, the cows never vaccinated come after the others, as
    // they do sorted the other way by a click on the heading.
    void animalsWithoutAValueSortLast() {
        Reopen(
            "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES"
            " (41, 1, 20240105000000, 0, 3000008), (42, 3, 20240301000000, 0, 3000008);"
            "INSERT INTO Query (QueryID, Description, AutoRefresh) VALUES (1000017, 'Vaccination List', 1);"
            "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd,"
            " IncludeInHotSynch, SortCode) VALUES (1000017, 0, 'In Herd', 1, 'Yes', 0, 0, 0, 0),"
            " (1000017, 1, 'Barn Name', 0, '', 1, 0, 0, 0),"
            " (1000017, 2, 'Last General Vaccination Date', 0, '', 1, 0, 0, -1);");
        Show(1000017);
        CVTListCtrl* rows = m_view->GetMainList();
        QCOMPARE(Column(rows, 0), (QStringList{"Bella", "Daisy", "Abby", "Clo, \"Big\" Ver"}));
        QCOMPARE(Column(rows, 1).mid(2), (QStringList{"", ""}));
        emit rows->header()->sectionClicked(1);
        QVERIFY(!rows->IsSortDescending());
        QCOMPARE(Column(rows, 0), (QStringList{"Daisy", "Bella", "Abby", "Clo, \"Big\" Ver"}));
        // The printed list follows the window's order.
        m_view->ExecuteCommand(57607);
        QCOMPARE(m_pages.size(), size_t(1));
        const std::string& page = m_pages.front();
        QVERIFY(page.find("Daisy") < page.find("Bella"));
        QVERIFY(page.find("Bella") < page.find("Abby"));
    }

    // The comma-separated export reads back as shown; No to the question adds to the file.
    void csvExportReadsBackAndAppends() {
        Show(1000014);
        const std::string path = m_folder->Path("cows.csv");
        int asked = 0;
        CHerdWindowDocument::SetFileChooser([&](const FileRequest& request) {
            ++asked;
            if (request.patterns != std::vector<std::string>{"*.csv", "*.txt", "*.*"})
                return std::string();
            return path;
        });
        vttest::MessageRecorder messages;
        m_view->ExecuteCommand(32917);
        QCOMPARE(asked, 1);
        QCOMPARE(messages.Texts(), (std::vector<std::string>{"List data exported to " + path}));
        // The headings as the list shows them (the herd's word for the barn name), without the filler.
        const std::vector<std::vector<std::string>> header = {
            {m_view->GetMainList()->GetColumnHeading(0), "Previous Lactations"}};
        const std::vector<std::vector<std::string>> cows = {{"Daisy", "1"}, {"Clo, \"Big\" Ver", "0"}};
        std::vector<std::vector<std::string>> expected = header;
        expected.insert(expected.end(), cows.begin(), cows.end());
        QCOMPARE(vttest::ParseCsv(ReadAll(path)), expected);

        messages.messages.clear();
        messages.answers = {platform::IDNO, platform::IDOK};
        m_view->ExportToFile(path, false);
        QCOMPARE(messages.messages.size(), size_t(2));
        expected.insert(expected.end(), header.begin(), header.end());
        expected.insert(expected.end(), cows.begin(), cows.end());
        QCOMPARE(vttest::ParseCsv(ReadAll(path)), expected);

        messages.answers = {platform::IDCANCEL};
        m_view->ExportToFile(path, false);
        QCOMPARE(vttest::ParseCsv(ReadAll(path)), expected);
    }

    // The I.D.ology file goes by the file's own extension; an animal without an RFID number stops it.
    void idologyExportByExtension() {
        Show(1000014);
        vttest::MessageRecorder messages;
        const std::string path = m_folder->Path("rod.TXT");
        m_view->ExportToFile(path, false);
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"The value Clo, \"Big\" Ver holds a comma, which an "
                                           "I.D.ology file cannot carry. Nothing was exported."}));
        QVERIFY(!QFile::exists(QString::fromStdString(path)));
    }

    void printedListAndDetails() {
        Show(1000014);
        m_view->ExecuteCommand(57607);
        QCOMPARE(m_pages.size(), size_t(1));
        const std::string& page = m_pages.front();
        QVERIFY(page.find("<b>Cows in Milk<br></b>") != std::string::npos);
        QVERIFY(page.find("2 Animals Selected") != std::string::npos);
        QVERIFY(page.find("As Of") == std::string::npos);
        QVERIFY(page.find("<nobr>Daisy</nobr>") != std::string::npos);
        QVERIFY(page.find(">\nClo, &quot;Big&quot; Ver</td>") != std::string::npos);
        QVERIFY(page.find("<b>STD DEV</b>") != std::string::npos);

        SelectRow(0);
        m_view->ExecuteCommand(32901);
        QCOMPARE(m_pages.size(), size_t(2));
        QVERIFY(m_pages.back().find("<title>Animal Details</title>") != std::string::npos);
    }

    // Add Event goes to the event dialog with the list's selected animals and event type; the
    // commands whose windows are not part of this version say so.
    void commandsOnSelectedAnimals() {
        Show(1000014);
        vttest::MessageRecorder messages;
        QVERIFY(!Enabled(*m_view, 32819));
        m_view->GetMainList()->topLevelItem(1)->setSelected(true);
        m_view->GetMainList()->topLevelItem(0)->setSelected(true);
        QVERIFY(Enabled(*m_view, 32819));
        QVERIFY(!Enabled(*m_view, 32805));
        std::vector<int> animals;
        int type = 0;
        CHerdWindowDocument::SetAddEventDialogRunner(
            [&](CHerdWindowDocument&, const std::vector<int>& ids, int eventType, bool reminder, QWidget*) {
                animals = ids;
                type = reminder ? -2 : eventType;
                return IHerdWindowServices::Result::Done;
            });
        m_view->ExecuteCommand(32819);
        QCOMPARE(animals, (std::vector<int>{2, 1}));
        QCOMPARE(type, 3000004);
        // The new event regenerated the list.
        QCOMPARE(m_view->GetMainList()->selectedItems().size(), 0);
        SelectRow(0);
        m_view->ExecuteCommand(32895);
        QCOMPARE(type, -2);
        messages.messages.clear();
        // Returning heifers opens its dialog on the selected animal.
        SelectRow(0);
        int returnRows = -1;
        vttest::WhenModal<CReturnHeifersToCustomerDlg>([&returnRows](CReturnHeifersToCustomerDlg& dialog) {
            returnRows = dialog.GetAnimalList()->count();
            dialog.reject();
        });
        m_view->ExecuteCommand(32925);
        QCOMPARE(returnRows, 1);
        // Export Selected Animals writes the selected animals into a transfer file that imports.
        vttest::TempFolder folder;
        const std::string path = folder.Path("list.vtf");
        CHerdWindowDocument::SetFileChooser([&](const FileRequest&) { return path; });
        messages.messages.clear();
        SelectRow(0);
        m_view->ExecuteCommand(33030);
        CHerdWindowDocument::SetFileChooser({});
        QCOMPARE(QString::fromStdString(messages.Texts().empty() ? std::string() : messages.Texts().back()),
                 QString::fromStdString("1 animals were exported to " + path));
        QCOMPARE(vttest::ImportTransferFile(folder, path).size(), size_t(1));
    }

    // A changed design is saved under a name no other list has, or dropped when the user says No.
    void changedDesignIsSavedOrDropped() {
        Show(1000014);
        vttest::MessageRecorder messages;
        // Design opens the list design sheet; Cancel changes nothing.
        bool shown = false;
        vttest::WhenModal<CQueryDesignPropertySheet>([&shown](CQueryDesignPropertySheet& sheet) {
            shown = true;
            sheet.reject();
        });
        m_view->ExecuteCommand(32893);
        QVERIFY(shown);
        QVERIFY(messages.Texts().empty());
        QVERIFY(!m_view->IsDesignChanged());
        CQueryView::SetDesignRunner([](CQueryView&, CQuery& list, bool newList) {
            list.Description = "DRY COWS";
            return !newList;
        });
        m_view->ExecuteCommand(32893);
        QVERIFY(m_view->IsDesignChanged());
        QVERIFY(Enabled(*m_view, 32837));
        messages.messages.clear();
        m_view->ExecuteCommand(32837);
        QCOMPARE(messages.Texts(), (std::vector<std::string>{"This list name is already in use."}));
        QVERIFY(m_view->IsDesignChanged());

        messages.messages.clear();
        messages.answers = {platform::IDCANCEL};
        QVERIFY(!m_view->CanCloseView());
        messages.answers = {platform::IDNO};
        QVERIFY(m_view->CanCloseView());
        QVERIFY(!List(1000014)->IsLoaded());
    }

    // The herd's two printed summaries each get a page of their own.
    void semenAndTechnicianPages() {
        vttest::MessageRecorder messages;
        m_doc->ExecuteCommand(32918);
        m_doc->ExecuteCommand(33039);
        QCOMPARE(m_pages.size(), size_t(2));
        QVERIFY(m_pages[0].find("<title>Semen Inventory Summary</title>") != std::string::npos);
        QVERIFY(m_pages[1].find("<title>Technician AI Breeding Performance Report</title>") !=
                std::string::npos);
        QVERIFY(messages.Texts().empty());
    }
};

QTEST_MAIN(QueryViewTest)
#include "QueryViewTest.moc"
