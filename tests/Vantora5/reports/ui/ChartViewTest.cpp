/*
 * Runs the chart window and its design dialog on a small herd written by SQL. Before each test,
 * init makes a new profile folder and herd file and opens the document. Show then attaches a view
 * to that document, loads a chart into it and generates the plot, and the tests send commands by
 * number and look at the dots, the prompt and the saved rows. The dialog tests use the document's
 * herd without a view, and the explorer test starts the whole program on the same file. cleanup
 * drops the view before its document and clears the design runner, which belongs to the class and
 * not to one view.
 */
#include "reports/ui/ChartView.h"

#include "application/ui/ExplorerView.h"
#include "application/ui/HerdWindowDocument.h"
#include "application/ui/MainFrame.h"
#include "application/ui/VantoraApp.h"
#include "platform/core/Profile.h"
#include "platform/ui/CommandTarget.h"
#include "reports/StandardChart.h"
#include "reports/ui/ChartDesignDlg.h"
#include "reports/ui/ChartEditingCtrl.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "windowkit/ui/ColorComboBox.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Three heifers in the list "Heifers" (barn names beginning with H), two of them weighed; a cow
// outside it; a weight-by-age chart on the list and one whose list is gone.
const char* const kHerd =
    "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES "
    "(1, 'Hazel', 4, 'F', 0, 20240101000000), (2, 'Holly', 4, 'F', 0, 20230601000000), "
    "(3, 'Hope', 4, 'F', 0, 20240301000000), (4, 'Bella', 4, 'F', 0, 20200101000000);\n"
    "INSERT INTO GroupMembership VALUES (1, 58), (2, 58), (3, 58), (4, 58);\n"
    "INSERT INTO Growth (AnimalID, Date, Weight) VALUES (1, 20240601000000, 300), (2, 20240601000000, 650), "
    "(4, 20240601000000, 1400);\n"
    "INSERT INTO Query (QueryID, Description) VALUES (1000001, 'Heifers'), (1000002, 'Cows');\n"
    "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, "
    "IncludeInHotSynch, "
    "SortCode) VALUES (1000001, 0, 'Barn Name', 9, 'H', 1, 0, 0, 0);\n"
    "INSERT INTO StandardChart (ChartID, ChartName, XAxisProperty, XAxisLabel, XAxisMinValue, XAxisMaxValue, "
    "YAxisProperty, YAxisLabel, YAxisMinValue, YAxisMaxValue, QueryID, AutoRefresh) VALUES "
    "(7000001, 'Heifer Growth', 'Age', 'Age (months)', 0, 600, 'Last Weight', 'Weight (lbs)', 0, 1500, "
    "1000001, 1), "
    "(7000002, 'Orphan', 'Age', 'Age', 0, 30, 'Last Weight', 'Weight', 0, 1500, 1000099, 0);\n"
    "INSERT INTO StandardChartLine VALUES (7000001, 0, 'Target', 128);\n"
    "INSERT INTO GroupMembership SELECT c.id, g.GroupID FROM [Group] g, (SELECT 7000001 AS id UNION SELECT "
    "7000002) c WHERE g.GroupTypeID = 9 AND g.ParentGroupID = -1;\n"
    "INSERT INTO StandardChartData VALUES (7000001, 0, 0, 0, 90), (7000001, 0, 1, 24, 1300);\n";

// True only if the target answers for the command and leaves it enabled. A command the target does
// not answer for reads the same as a disabled one.
bool Enabled(platform::CommandTarget& target, int id) {
    platform::CommandUpdate update;
    update.id = id;
    return target.UpdateCommand(update) && update.enabled;
}

} // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it. Members are
// destroyed in reverse order, so the view goes before its document and the document before the
// folder with its file.
class ChartViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    std::unique_ptr<CChartView> m_view;

    // Gives the document's own object, not a copy, so a change made through it is what the view
    // sees next. The result is null when no chart has the ID.
    CStandardChart* Chart(int id) { return m_doc->GetHerd().GetObjectList().FindByID<CStandardChart>(id); }
    // The order matters: the view joins the document before its initial update, and the chart is
    // loaded and set before the plot is generated. A failed check in here returns from Show, not
    // from the test that called it.
    void Show(int chartID) {
        m_view = std::make_unique<CChartView>();
        m_doc->AddView(m_view.get());
        m_view->resize(700, 500);
        m_view->show();
        m_view->OnInitialUpdate();
        CStandardChart* chart = Chart(chartID);
        QVERIFY(chart && chart->Load());
        m_view->SetChart(chart);
        m_view->GenerateChart();
    }
    QString Prompt() const { return m_view->GetPrompt()->text(); }

private slots:
    void init() {
        // The counter outlives the single test and gives each one its own profile folder, so a
        // setting stored by one test cannot change the next.
        static int run = 0;
        const QString folder = m_settings.path() + QString("/%1").arg(++run);
        QDir().mkpath(folder);
        platform::Profile::SetFolderForTesting(folder.toStdString());
        m_folder = std::make_unique<vttest::TempFolder>();
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(m_path));
    }
    void cleanup() {
        // The document still lists the view, so the view has to go first.
        m_view.reset();
        m_doc.reset();
        // The runner is static and would stay for the next test. One test gives it a lambda that
        // refers to a local variable, which is gone by the time cleanup runs.
        CChartView::SetDesignRunner({});
    }

    // The explorer's Open on a chart opens its window in the program, or brings back the open one.
    void explorerOpensTheChartWindowOnce() {
        vttest::MessageRecorder messages;
        const QString folder = m_settings.path() + "/app";
        vttest::StartWithoutWelcome(folder);
        auto app = vttest::StartProgram();
        // The program opens its own document on the file that init has already opened in m_doc.
        // The views counted below are those of this second document. The cast gives null if
        // opening failed.
        auto* herd = dynamic_cast<CHerdWindowDocument*>(app->OpenDocumentFile(m_path));
        QVERIFY(herd);
        CExplorerView* explorer = vttest::FindView<CExplorerView>(*herd);
        QVERIFY(explorer);
        // Looks for the top-level group of charts, the one with no parent. kHerd puts both charts
        // into it, hence the two rows expected in the list.
        int chartsGroup = -1;
        for (const auto& group : herd->GetHerd().GetGroups())
            if (group->GroupTypeID == kGroupCharts && group->ParentGroupID == -1)
                chartsGroup = group->GroupID;
        QVERIFY(explorer->SelectGroup(chartsGroup));
        CVTListCtrl* list = explorer->GetList();
        QCOMPARE(list->GetItemCount(), 2);
        // Goes by name because the order of the rows is not assumed, and clears the other row, so
        // that exactly one chart is selected.
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->topLevelItem(row)->setSelected(list->GetItemText(row, 0) == "Heifer Growth");
        QVERIFY(Enabled(*explorer, 32842));
        // Collects the views anew at each call, since the command under test changes the
        // document's list.
        auto chartViews = [herd] {
            std::vector<CChartView*> views;
            for (platform::View* view : herd->GetViews())
                if (auto* chart = dynamic_cast<CChartView*>(view))
                    views.push_back(chart);
            return views;
        };
        explorer->ExecuteCommand(32842);
        QCOMPARE(chartViews().size(), size_t(1));
        CChartView* view = chartViews().front();
        QCOMPARE(view->GetObjectID(), 7000001);
        QCOMPARE(view->GetPlot()->GetScatterPointCount(), 2);
        QCOMPARE(view->GetParentFrame()->windowTitle(), QString("Standard Chart - Heifer Growth"));
        // The explorer is made active again first. Otherwise the chart's window would already be
        // in front, and the check after the second Open would prove nothing.
        herd->GetMdiArea()->setActiveSubWindow(explorer->GetParentFrame());
        explorer->ExecuteCommand(32842);
        // Still one view: the second Open found the chart's window by its object and made no
        // other.
        QCOMPARE(chartViews().size(), size_t(1));
        QCOMPARE(herd->GetMdiArea()->activeSubWindow(), view->GetParentFrame());
        QVERIFY(messages.Texts().empty());
        app->ExitInstance();
    }

    // A dot needs an animal from the chart's list with a value for both axes. Hazel and Holly have
    // a birthday and a weight, so two dots are left of the four animals.
    void dotsAreTheListsAnimalsWithBothValues() {
        Show(7000001);
        CChartEditingCtrl* plot = m_view->GetPlot();
        QCOMPARE(plot->GetScatterPointCount(), 2); // Hope has no weight, Bella is not in the list
        QStringList names;
        for (int i = 0; i < plot->GetScatterPointCount(); ++i)
            names << QString::fromStdString(plot->GetScatterPoint(i).label);
        // Sorted because the order of the dots is not part of the rule.
        names.sort();
        QCOMPARE(names, (QStringList{"Hazel", "Holly"}));
        for (int i = 0; i < plot->GetScatterPointCount(); ++i) {
            const auto& dot = plot->GetScatterPoint(i);
            QCOMPARE(dot.y, dot.label == "Hazel" ? 300.0 : 650.0);
        }
        QCOMPARE(Prompt(), QString("Click on a dot for animal details"));
        QVERIFY(m_view->GetProgress()->isHidden());
        QCOMPARE(m_doc->GetViews().size(), size_t(1));
        QCOMPARE(m_view->GetObjectID(), 7000001);

        // The tip names the animal under the mouse; a click on the dot asks for its details.
        const auto& dot = plot->GetScatterPoint(0);
        const ChartPixel pixel = plot->ScreenPixel(dot.x, dot.y);
        // One pixel beside the dot still counts as being on it.
        const QPointF at(pixel.x + 1, pixel.y);
        // The event is built by hand and sent straight to the plot, so the test does not depend on
        // where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(plot, &move);
        QVERIFY(plot->GetTooltip()->isVisible());
        QCOMPARE(plot->GetTooltip()->text(), QString::fromStdString(dot.label));
        QSignalSpy clicked(plot, &CChartEditingCtrl::dotClicked);
        // Cuts only the connections from the plot to the view. The spy keeps its own and still
        // counts the clicks.
        plot->disconnect(m_view.get()); // the details window is not part of this test
        // Two pixels below the dot is a hit. The click after it, three pixels to the right, is a
        // miss, and the count stays at 1.
        QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(pixel.x, pixel.y + 2));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.front().front().toInt(), dot.animalID);
        QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(pixel.x + 3, pixel.y));
        QCOMPARE(clicked.size(), 1);
    }

    void chartWithoutAutoRefreshWaitsForRefreshAndMissingListIsNamed() {
        // This chart has AutoRefresh 0, so generating it only shows the prompt. Its QueryID,
        // 1000099, matches no list in kHerd, and that comes to light only when the refresh command
        // looks for the list.
        Show(7000002);
        QCOMPARE(Prompt(), QString("Press Refresh to update the chart."));
        QCOMPARE(m_view->GetPlot()->GetScatterPointCount(), 0);
        m_view->ExecuteCommand(32973);
        QCOMPARE(Prompt(), QString("No list defined for chart"));

        // Set on the document's own chart, so the view uses the new list at the next refresh
        // without being told.
        Chart(7000002)->QueryID = 1000002; // a list that selects nobody
        m_view->ExecuteCommand(32973);
        QCOMPARE(Prompt(), QString("No data were found for this chart"));
    }

    void designedChartIsSavedAndCloseAsksFirst() {
        Show(7000001);
        // A chart just loaded has nothing to save, so the save command starts out disabled.
        QVERIFY(!Enabled(*m_view, 32975));
        int designed = 0;
        // Takes the place of the modal dialog, which would wait for a user. It works on a copy of
        // the chart, and returning true stands for OK, after which the view takes the changes
        // over.
        CChartView::SetDesignRunner([&designed](CVantoraDoc&, CStandardChart& copy, int id) {
            designed = id;
            copy.ChartName = "Heifer Weights";
            // The third point: kHerd gives the line two, so the saved chart must have 3 rows.
            copy.AddPoint(0, 12, 700);
            return true;
        });
        m_view->ExecuteCommand(32974);
        QCOMPARE(designed, 7000001);
        QVERIFY(Enabled(*m_view, 32975));
        // The document's chart has the new name at once, but the file does not until the save
        // command runs.
        QCOMPARE(Chart(7000001)->ChartName, std::string("Heifer Weights"));

        vttest::MessageRecorder messages;
        // Cancel as the answer to the question must keep the window open and the chart unsaved.
        messages.answers = {platform::IDCANCEL};
        QVERIFY(!m_view->CanCloseView());
        // The name has 14 characters, and the colon and blank make 16. Only this start is
        // compared, which shows that the question uses the new name.
        QCOMPARE(messages.Texts().back().substr(0, 16), std::string("Heifer Weights: "));
        m_view->ExecuteCommand(32975);
        QVERIFY(!Enabled(*m_view, 32975));
        QVERIFY(m_view->CanCloseView());
        // Read from the file by SQL, not through the document, so it proves that the chart was
        // really stored.
        QCOMPARE(vttest::ReadRows(m_path, "SELECT ChartName FROM StandardChart WHERE ChartID = 7000001"),
                 (std::vector<std::vector<std::string>>{{"Heifer Weights"}}));
        QCOMPARE(vttest::ReadRows(m_path, "SELECT COUNT(*) FROM StandardChartData WHERE ChartID = 7000001"),
                 (std::vector<std::vector<std::string>>{{"3"}}));

        // A design the user cancels changes nothing.
        CChartView::SetDesignRunner([](CVantoraDoc&, CStandardChart& copy, int) {
            copy.ChartName = "Changed";
            return false;
        });
        m_view->ExecuteCommand(32974);
        QCOMPARE(Chart(7000001)->ChartName, std::string("Heifer Weights"));
        QVERIFY(!Enabled(*m_view, 32975));
    }

    void printsToAPage() {
        Show(7000001);
        const QString pdf = QString::fromStdString(m_folder->Path("chart.pdf"));
        {
            // The block destroys the writer before the size is read, so the PDF is finished by
            // then.
            QPdfWriter writer(pdf);
            QVERIFY(m_view->PrintTo(writer));
        }
        // A rough check that a page came out. What is drawn on it is not compared.
        QVERIFY(QFileInfo(pdf).size() > 1000);
    }

    // --- The design dialog ---

    void designDialogRefusesWhatCannotBeDrawn() {
        // The dialog gets a separate chart filled from the stored one, so its edits don't reach
        // the document.
        CStandardChart chart(&m_doc->GetHerd());
        Chart(7000001)->Load();
        Chart(7000001)->CopyTo(&chart);
        // Fractional ends, to show that the dialog works in whole numbers: 0.5 and 2.5 appear as 0
        // and 2 in its fields.
        chart.XAxisMinValue = 0.5;
        chart.XAxisMaxValue = 2.5;
        // One field is changed per case, and the message names the rule it breaks. The second name
        // differs from the stored "Orphan" only in its capital, so names are compared without
        // regard to case.
        struct Case {
            int control;
            const char* text;
            const char* message;
        } cases[] = {
            {1916, "", "Please enter a chart name."},
            {1916, "orphan", "This chart name is already in use."},
            {1919, "", "Please enter a min and max range for the X axis."},
            {1919, "10", "The X axis range is invalid.  Min cannot be greater than max."},
            {1921, "1500", "The Y axis range is invalid.  Min cannot be greater than max."}, // equal ends
            {1710, "", "Please enter a label for the X axis."},
        };
        for (const Case& c : cases) {
            // A new dialog on the same chart for each case. The fields start at 0 and 2 every
            // time, which also shows that a refused OK writes nothing into the chart. The last
            // argument is the chart's own ID, which keeps its own name from counting as taken.
            CChartDesignDlg dialog(&m_doc->GetHerd(), &chart, 7000001);
            dialog.show();
            QCOMPARE(dialog.Control<QLineEdit>(1919)->text(), QString("0"));
            QCOMPARE(dialog.Control<QLineEdit>(1920)->text(), QString("2"));
            // With 5 as the upper end, the 10 typed in one case is a minimum above the maximum,
            // while the other cases keep a valid X range of 0 to 5.
            dialog.Control<QLineEdit>(1920)->setText("5");
            dialog.Control<QLineEdit>(c.control)->setText(c.text);
            vttest::MessageRecorder messages;
            dialog.Control<QPushButton>(1)->click();
            QCOMPARE(messages.Texts(), std::vector<std::string>{c.message});
            QVERIFY(dialog.isVisible());
        }
        // The chart's own name may stay; 5 and 5 would be refused, 0 and 5 pass.
        CChartDesignDlg dialog(&m_doc->GetHerd(), &chart, 7000001);
        dialog.show();
        QCOMPARE(dialog.Control<QComboBox>(1326)->currentText(), QString("Heifers"));
        QCOMPARE(dialog.Control<QComboBox>(1917)->currentText(), QString("Age"));
        // A range is a whole number as every whole number is typed; "12.5" is none, not 12.
        vttest::MessageRecorder messages;
        for (const char* typed : {"12.5", "l2", "-"}) {
            dialog.Control<QLineEdit>(1920)->setText(typed);
            dialog.Control<QPushButton>(1)->click();
            QCOMPARE(messages.Texts(), std::vector<std::string>{"Please enter an integer."});
            // The cursor goes back to the field that has to be corrected.
            QCOMPARE(dialog.focusWidget(), dialog.Control<QLineEdit>(1920));
            // Cleared so that each input is compared with its own single message.
            messages.messages.clear();
        }
        dialog.Control<QLineEdit>(1920)->setText("12");
        dialog.Control<QPushButton>(1)->click();
        QVERIFY(messages.Texts().empty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The chart takes what the field showed, so the 0.5 it had before the dialog is now 0.
        QCOMPARE(chart.XAxisMinValue, 0.0);
        QCOMPARE(chart.XAxisMaxValue, 12.0);
        QCOMPARE(chart.XAxisProperty, std::string("Age"));
    }

    void linesAreDrawnWithTheMouse() {
        CStandardChart chart(&m_doc->GetHerd());
        chart.QueryID = 1000001;
        // The ID -1 stands for a new chart that the herd does not hold yet.
        CChartDesignDlg dialog(&m_doc->GetHerd(), &chart, -1);
        dialog.resize(800, 600);
        dialog.show();
        QVERIFY(!dialog.Control<QPushButton>(1173)->isEnabled());
        // A click described in the values of the axes, not in pixels, and passed to the dialog's
        // handlers directly.
        ChartPointInfo click;
        click.x = 10;
        click.y = 10;
        dialog.OnChartLButtonUp(click); // no line selected: nothing
        // Adds a line and makes it the current one, which clicks on the plot then extend.
        dialog.Control<QPushButton>(1348)->click();
        QCOMPARE(chart.GetLineCount(), 1);
        QCOMPARE(chart.GetLine(0)->LineColor, 0x800000); // navy
        QCOMPARE(dialog.GetCurrentLine(), 0);
        QVERIFY(dialog.Control<QPushButton>(1173)->isEnabled());

        // A left click on the plot adds a point where it was released.
        CChartEditingCtrl* plot = dialog.GetPlot();
        // Goes the other way, from axis values to a pixel for a real mouse click. A pixel covers a
        // small span of values, so the point comes back close to 50 and not exactly 50.
        const ChartPixel pixel = plot->ScreenPixel(50, 50);
        QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(pixel.x, pixel.y));
        QCOMPARE(chart.GetLine(0)->XValues.size(), size_t(1));
        QVERIFY(std::abs(chart.GetLine(0)->XValues[0] - 50) < 1);
        click.x = 20;
        click.y = 20;
        dialog.OnChartLButtonUp(click);
        // A right click farther than a twentieth of a range from every point removes nothing.
        click.x = 26;
        dialog.OnChartRButtonUp(click);
        QCOMPARE(chart.GetLine(0)->XValues.size(), size_t(2));
        click.x = 24;
        dialog.OnChartRButtonUp(click);
        QCOMPARE(chart.GetLine(0)->XValues.size(), size_t(1));

        // An emptied label is refused when the line is left.
        dialog.Control<QLineEdit>(1513)->setText("");
        vttest::MessageRecorder messages;
        // Adding a line means leaving the current one, so its label is checked first. The refusal
        // adds nothing, and the count stays at 1.
        dialog.Control<QPushButton>(1348)->click();
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Type a label for this line."});
        QCOMPARE(chart.GetLineCount(), 1);
        dialog.Control<QLineEdit>(1513)->setText("Target");
        dialog.Control<QPushButton>(1348)->click();
        QCOMPARE(chart.GetLineCount(), 2);
        QCOMPARE(chart.GetLineLabel(0), std::string("Target"));
        QCOMPARE(chart.GetLine(1)->LineColor, 0x008000); // green: navy is taken

        // Deleting the last line selects the one before; deleting the only one selects none.
        dialog.Control<QPushButton>(1173)->click();
        QCOMPARE(dialog.GetCurrentLine(), 0);
        QCOMPARE(dialog.Control<QLineEdit>(1513)->text(), QString("Target"));
        // With no line left the index is -1, and the delete button and label field are disabled
        // because they have nothing to act on.
        dialog.Control<QPushButton>(1173)->click();
        QCOMPARE(dialog.GetCurrentLine(), -1);
        QVERIFY(!dialog.Control<QPushButton>(1173)->isEnabled());
        QVERIFY(!dialog.Control<QLineEdit>(1513)->isEnabled());
    }
};

// Supplies main with an application object for the widgets. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(ChartViewTest)
#include "ChartViewTest.moc"
