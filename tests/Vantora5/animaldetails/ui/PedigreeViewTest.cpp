/*
 * Drives the pedigree and progeny windows of a running program on a small herd file and checks the
 * HTML pages they leave on disk. Each test starts from its own settings folder and herd file,
 * opens windows by command number or through ShowPedigreeView, and picks them out by the order in
 * which they were opened. A dialog is answered by a callback that has to be set before the command
 * that shows it. Results are then read back from the window, the profile and the page file.
 */
#include "animaldetails/ui/PedigreeView.h"

#include "animaldetails/ui/AnimalDetailsView.h"
#include "animaldetails/ui/PedigreeViewOptionsDlg.h"
#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "database/Messages.h"
#include "platform/core/Profile.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineView>
#include <QtTest>
#include <filesystem>

namespace {

// Bella: dam Daisy, sire the bull Max. Daisy: dam Rosie.
const char* const kHerd =
    "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, SireID, DamID, Birthday) VALUES "
    "(1, 'Bella', 4, 'F', 0, 4, 2, 20200301000000), (2, 'Daisy', 4, 'F', 0, NULL, 3, 20170301000000), "
    "(3, 'Rosie', 4, 'F', 0, NULL, NULL, NULL), (4, 'Max', 4, 'M', 0, NULL, NULL, NULL);\n"
    "INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58), (4, 58);\n";

// A file that can't be opened gives an empty string. A check that some text is absent would pass
// on that, so pair it with one for text that must be there.
std::string FileText(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

class PedigreeViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Owns the folder that m_path lies in. init() replaces it for each test, which gives every
    // test an unchanged herd.
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;

    // Keeps the order of GetViews(), so the tests can use [0], [1] and [2] for the first, second
    // and third window opened. The pointers are not owned, and the list is built afresh on each
    // call, so ask again after a command that opens or closes a window.
    std::vector<CPedigreeView*> Views(CHerdWindowDocument& herd) {
        std::vector<CPedigreeView*> views;
        for (platform::View* view : herd.GetViews())
            if (auto* pedigree = dynamic_cast<CPedigreeView*>(view))
                views.push_back(pedigree);
        return views;
    }

private slots:
    // Runs before each test. The counter gives the settings folders the names /1 and /2, so
    // profile values saved by one test can't change the defaults the next one expects.
    void init() {
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        vttest::StartWithoutWelcome(folder);
        m_folder = std::make_unique<vttest::TempFolder>();
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
    }
    // The chooser is static and its lambda refers to a local string of the test that set it, so it
    // must not outlive that test. Qt Test runs this after a failed check too.
    void cleanup() { CHerdWindowDocument::SetFileChooser({}); }

    // Show Pedigree and Show Progeny of the explorer and of the animal details open one window per
    // animal and mode, each with its own page; links open the details of the animal they name.
    void windowsFromTheExplorerAndTheDetails() {
        vttest::MessageRecorder messages;
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        CExplorerView* explorer = vttest::FindView<CExplorerView>(*herd);
        QVERIFY(explorer && explorer->SelectGroup(58));
        CVTListCtrl* list = explorer->GetList();
        // Sets the selection on every row, not just Bella's, so any row selected earlier is
        // cleared and the commands act on her alone.
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->topLevelItem(row)->setSelected(list->GetItemText(row, 0) == "Bella");
        platform::CommandUpdate update;
        update.id = 32805;
        QVERIFY(explorer->UpdateCommand(update) && update.enabled);
        explorer->ExecuteCommand(32805);
        explorer->ExecuteCommand(32939);
        QCOMPARE(Views(*herd).size(), size_t(2));
        CPedigreeView* pedigree = Views(*herd)[0];
        CPedigreeView* progeny = Views(*herd)[1];
        QCOMPARE(pedigree->GetObjectID(), 1);
        QVERIFY(!pedigree->IsProgenyMode() && progeny->IsProgenyMode());
        QCOMPARE(pedigree->GetParentFrame()->windowTitle(), QString("Pedigree View - Bella"));
        QCOMPARE(progeny->GetParentFrame()->windowTitle(), QString("Progeny View - Bella"));
        QVERIFY(pedigree->GetPageFile() != progeny->GetPageFile());
        // Kept as a string because it is compared with the export later on. The links are bare
        // animal IDs, such as "2" for Daisy.
        const std::string page = FileText(pedigree->GetPageFile());
        QVERIFY(Contains(page, "<a href=\"2\">Daisy</a>"));
        QVERIFY(Contains(page, "<a href=\"3\">Rosie</a>"));
        QVERIFY(Contains(page, "<a href=\"4\">Max</a>"));
        QVERIFY(Contains(FileText(progeny->GetPageFile()), "Progeny for Bella"));

        // Asked again: the open window comes back.
        herd->GetMdiArea()->setActiveSubWindow(explorer->GetParentFrame());
        explorer->ExecuteCommand(32805);
        QCOMPARE(Views(*herd).size(), size_t(2));
        // The explorer was made active just before the command, so this shows that the command
        // brought the existing window forward.
        QCOMPARE(herd->GetMdiArea()->activeSubWindow(), pedigree->GetParentFrame());

        // A link to an animal opens its details; the page itself is let through.
        const QString folder = QFileInfo(QString::fromStdString(pedigree->GetPageFile())).absolutePath();
        // False lets the browser load the address, true means the view has dealt with it. The
        // relative link "2" resolves against the page's folder, hence folder + "/2" for Daisy.
        QVERIFY(!pedigree->OnLink(QUrl::fromLocalFile(QString::fromStdString(pedigree->GetPageFile()))));
        QVERIFY(pedigree->OnLink(QUrl::fromLocalFile(folder + "/2")));
        // Waits with the event loop running, since the details window need not be open yet when
        // OnLink returns.
        QTRY_VERIFY(vttest::FindView<CAnimalDetailsView>(*herd));
        CAnimalDetailsView* details = vttest::FindView<CAnimalDetailsView>(*herd);
        QCOMPARE(details->GetObjectID(), 2);

        // The details' own Show Progeny opens Daisy's progeny.
        details->ExecuteCommand(32939);
        QCOMPARE(Views(*herd).size(), size_t(3));
        QCOMPARE(Views(*herd)[2]->GetObjectID(), 2);
        QVERIFY(Views(*herd)[2]->IsProgenyMode());
        QVERIFY(Contains(FileText(Views(*herd)[2]->GetPageFile()), "<a href=\"1\">Bella</a>"));

        // Export copies the page; closing the window removes its page.
        const std::string exported = m_folder->Path("pedigree.html");
        // Answers the file question of the export command, so it has to be set before that command
        // runs.
        CHerdWindowDocument::SetFileChooser([&](const FileRequest&) { return exported; });
        pedigree->ExecuteCommand(32927);
        QCOMPARE(FileText(exported), page);
        // Copied before the close, because the view can't be asked once its window is gone. The
        // removal is waited for, as it may come after close() returns.
        const std::string pageFile = pedigree->GetPageFile();
        pedigree->GetParentFrame()->close();
        QTRY_VERIFY(!std::filesystem::exists(pageFile));
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }

    // Setup: the generations and the property lists go back to the window, into the profile of the
    // mode, and onto the page.
    void setupChangesThePage() {
        vttest::MessageRecorder messages;
        auto app = vttest::StartProgram();
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd && herd->GetHerd().ShowPedigreeView(1, false));
        CPedigreeView* view = Views(*herd).front();
        QVERIFY(Contains(FileText(view->GetPageFile()), "<b>IV</b>"));
        // Proves that the callback ran. Without it, a dialog that never appeared would skip all
        // the checks inside unnoticed.
        bool shown = false;
        vttest::WhenShown<CPedigreeViewOptionsDlg>([&](CPedigreeViewOptionsDlg& dialog) {
            shown = true;
            QVERIFY(dialog.findChild<QRadioButton*>("1794")->isChecked()); // 4
            QVERIFY(dialog.findChild<QCheckBox*>("2046")->isHidden());
            dialog.findChild<QRadioButton*>("1791")->click(); // 2
            dialog.findChild<QRadioButton*>("1020")->click(); // dams
            auto* list = dialog.findChild<QListWidget*>("1388");
            QCOMPARE(list->count(), 1); // Birthday
            auto* add = dialog.findChild<QComboBox*>("1799");
            QCOMPARE(add->itemData(0).toInt(), -1); // the placeholder first
            const int tag = add->findText(QString::fromStdString(Translate("Notes")));
            // Rules out both -1, for text not found, and 0, the placeholder.
            QVERIFY(tag > 0);
            add->setCurrentIndex(tag);
            // Qt sends activated only for a choice made by the user, so after setCurrentIndex the
            // test has to emit it itself.
            emit add->activated(tag);
            QCOMPARE(list->count(), 2);
            QCOMPARE(list->currentRow(), 1);
            // The list goes from Birthday, Notes to Notes, Birthday, and the selection moves with
            // Notes from row 1 to row 0.
            dialog.findChild<QPushButton*>("1502")->click(); // Up
            QCOMPARE(list->currentRow(), 0);
            add->setCurrentIndex(tag);
            // The second Notes is refused with the one message checked after the dialog, and the
            // list stays at two.
            emit add->activated(tag); // already there
            QCOMPARE(list->count(), 2);
            // Birthday is now in row 1. Removing it leaves Notes alone, which is what
            // damProperties and DamProperty1 must hold afterwards.
            list->setCurrentRow(1);
            dialog.findChild<QPushButton*>("1505")->click(); // Remove Birthday
            QCOMPARE(list->count(), 1);
            dialog.findChild<QPushButton*>("1")->click();
        });
        view->ExecuteCommand(32926);
        QVERIFY(shown);
        QCOMPARE(messages.Texts(), std::vector<std::string>{"This property is already selected."});
        QCOMPARE(view->GetOptions().generations, 2);
        QCOMPARE(view->GetOptions().damProperties, std::vector<std::string>{"Notes"});
        QCOMPARE(platform::Profile::GetInt("Pedigree", "NumGenerations", 0), 2);
        QCOMPARE(platform::Profile::GetString("Pedigree", "DamProperty1", ""), std::string("Notes"));
        // The 0 is the default passed in: a setup made in pedigree mode must leave the progeny
        // settings alone.
        QCOMPARE(platform::Profile::GetInt("Progeny", "NumGenerations", 0), 0);
        const std::string page = FileText(view->GetPageFile());
        QVERIFY(Contains(page, "<b>II</b>"));
        // The tags matter here: "<b>II</b>" does not occur within "<b>III</b>", so the two checks
        // together show that the page stops at the second generation.
        QVERIFY(!Contains(page, "<b>III</b>"));

        // In progeny mode the dialog edits the daughters' list and offers the culled box.
        QVERIFY(herd->GetHerd().ShowPedigreeView(1, true));
        // Still true from the first dialog, so it must be cleared to prove anything about the
        // second.
        shown = false;
        vttest::WhenShown<CPedigreeViewOptionsDlg>([&](CPedigreeViewOptionsDlg& dialog) {
            shown = true;
            QVERIFY(dialog.findChild<QRadioButton*>("1001")->isHidden());
            // The button that stood for dams in pedigree mode is reused for the daughters and is
            // already chosen when the dialog opens.
            QVERIFY(dialog.findChild<QRadioButton*>("1020")->isChecked());
            QCOMPARE(dialog.findChild<QRadioButton*>("1020")->text(), QString("Daughters"));
            QVERIFY(!dialog.findChild<QCheckBox*>("2046")->isHidden());
            dialog.findChild<QCheckBox*>("2046")->setChecked(true);
            dialog.findChild<QPushButton*>("1")->click();
        });
        Views(*herd)[1]->ExecuteCommand(32926);
        QVERIFY(shown);
        QCOMPARE(platform::Profile::GetInt("Progeny", "OmitCulledAnimals", 0), 1);
        app->ExitInstance();
    }
};

QTEST_MAIN(PedigreeViewTest)
#include "PedigreeViewTest.moc"
