// The Production and Growth pages of the details window, driven as a user would.
#include "animaldetails/ui/AnimalDetailsProductionPages.h"

#include "application/ui/HerdWindowDocument.h"
#include "events/ui/AddMeasurementDlg.h"
#include "platform/core/Profile.h"
#include "platform/ui/ControlFactory.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/WizardDriver.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTGraph.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Bella calved on 1 March 2024 and has three test days (the last without milk); Tiny is a heifer
// weighed once. The herd measures in kilograms.
const char* const kHerd = R"sql(
    UPDATE Settings SET UseMetricMeasurements = 1 WHERE SpeciesID = 1;
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday) VALUES
        (1, 'Bella', 4, 'F', 0, 20220101000000), (2, 'Tiny', 4, 'F', 0, 20240101000000);
    INSERT INTO GroupMembership VALUES (1, 58), (2, 58);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
        (1, 1, 20240301000000, 0, 3000006);
    INSERT INTO Test (TestID, TestDate, TestType, UseIndividualMilkings) VALUES
        (1, 20240330000000, 0, 0), (2, 20240429000000, 0, 0), (3, 20240515000000, 0, 0);
    INSERT INTO Lactation (AnimalID, TestID, MilkQuantity, FatQuantity, ProteinQuantity, SCC) VALUES
        (1, 1, 60, 2.4, 1.9, 120), (1, 2, 70, 2.5, 2.1, 90), (1, 3, 0, NULL, NULL, 200);
    INSERT INTO Parlor (AnimalID, TestID, Milking, MilkQuantity) VALUES (1, 2, 1, 35), (1, 2, 2, 35);
    INSERT INTO Growth (AnimalID, Date, Weight, Height, BCS) VALUES (2, 20240301000000, 1000, NULL, 3.5);
    INSERT INTO StandardChart (ChartID, ChartName, XAxisProperty, YAxisProperty, QueryID) VALUES
        (7000001, 'Breed curve', 'last test dim', 'Last Milk Wt', -1),
        (7000002, 'Weights', 'Age (Days)', 'Last Weight', -1);
    INSERT INTO StandardChartLine VALUES (7000001, 0, 'Average', 255), (7000001, 1, 'Top', 65280);
    INSERT INTO StandardChartData VALUES (7000001, 0, 0, 10.7, 25), (7000001, 0, 1, 100, 30),
        (7000001, 1, 0, 10, 35);
)sql";

} // namespace

Q_DECLARE_METATYPE(Rows)

class DetailsProductionPagesTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    std::unique_ptr<CAnimalDetailsView> m_view;

    template <class Page> Page* Show(int animalID, int tab) {
        m_view = std::make_unique<CAnimalDetailsView>();
        m_doc->AddView(m_view.get());
        m_view->resize(900, 600);
        m_view->show();
        m_view->OnInitialUpdate();
        [&] { QVERIFY(m_view->ShowAnimal(animalID)); }();
        m_view->GetSheet()->setCurrentIndex(tab);
        return qobject_cast<Page*>(m_view->GetSheet()->currentWidget());
    }
    Rows Read(const std::string& sql) { return vttest::ReadRows(m_path, sql); }

private slots:
    void init() {
        m_doc = vttest::OpenFixtureHerd(m_settings.path(), m_folder, m_path, kHerd);
        QVERIFY(m_doc);
    }
    void cleanup() {
        m_view.reset();
        m_doc.reset();
    }

    // On a machine without the graph control the Production page shows its table, and Delete works
    // on it. (First, before any window has loaded the control library.)
    void productionTableWithoutTheGraphControl() {
        const QStringList folders = platform::ControlFactory::SearchFolders();
        QTemporaryDir controls;
        for (const QString& folder : folders)
            for (const QFileInfo& library : QDir(folder).entryInfoList({"*.so"}, QDir::Files))
                if (!library.fileName().contains("VTGraph"))
                    QFile::link(library.absoluteFilePath(), controls.filePath(library.fileName()));
        platform::ControlFactory::SetSearchFolders({controls.path()});
        vttest::MessageRecorder messages;
        // The user chose the growth graph on a machine that had the control.
        platform::Profile::WriteInt("Animal Details", "Growth View", 1);
        auto* page = Show<CAnimalDetailsLactationPage>(1, 4);
        platform::ControlFactory::SetSearchFolders(folders);
        QVERIFY(page);
        QVERIFY(!page->GetGraph()->IsCreated());
        CVTListCtrl* list = page->GetList();
        QVERIFY(list->isVisible());
        QCOMPARE(list->GetItemCount(), 2);
        list->setCurrentItem(list->topLevelItem(1));
        QVERIFY(page->findChild<QPushButton*>("1173")->isEnabled());
        QCOMPARE(platform::Profile::GetInt("Animal Details", "Show Lactation Data As Table", 0), 0);

        // The Growth page shows its table too, with its Delete, and offers no graph.
        m_view->GetSheet()->setCurrentIndex(5);
        auto* growth = qobject_cast<CAnimalDetailsGrowthPage*>(m_view->GetSheet()->currentWidget());
        QVERIFY(growth && growth->GetList()->isVisible());
        QVERIFY(growth->findChild<QRadioButton*>("1551")->isChecked());
        QVERIFY(!growth->findChild<QRadioButton*>("1552")->isEnabled());
        QVERIFY(!growth->findChild<QRadioButton*>("1725")->isEnabled());
        QCOMPARE(platform::Profile::GetInt("Animal Details", "Growth View", 0), 1);
        QVERIFY(messages.Texts().empty());
    }

    // The table shows the test days with milk in kilograms; the graph is shown instead unless the
    // table is asked for, and Delete works only on the table. A delete removes the day and its
    // milkings.
    void productionTableAndDelete() {
        vttest::MessageRecorder messages;
        auto* page = Show<CAnimalDetailsLactationPage>(1, 4);
        QVERIFY(page);
        QCOMPARE(m_view->GetSheet()->tabText(4), QString("Production"));
        CVTListCtrl* list = page->GetList();
        QCOMPARE(list->GetItemCount(), 2);
        QCOMPARE(QString::fromStdString(list->GetItemText(1, 2)), QString("31.75"));
        QCOMPARE(QString::fromStdString(list->GetItemText(1, 3)), QString("3.57%"));
        QCOMPARE(page->findChild<QGroupBox*>("1560")->title(), QString("305 Summary (In kg)"));
        // The projection starts from the last test, the one without milk.
        QVERIFY(!page->GetShown().projected.empty());
        QCOMPARE(page->GetShown().projected.front(), (std::pair<int, double>{76, 0}));

        // Turning the projection off takes it away at once, and is remembered.
        page->findChild<QCheckBox*>("2051")->click();
        QVERIFY(page->GetShown().projected.empty());
        QCOMPARE(platform::Profile::GetInt("Animal Details", "Show Projected Milk", 1), 0);

        auto* table = page->findChild<QCheckBox*>("2036");
        auto* remove = page->findChild<QPushButton*>("1173");
        QVERIFY(!table->isChecked());
        QVERIFY(!list->isVisible());
        list->setCurrentItem(list->topLevelItem(1));
        QVERIFY(!remove->isEnabled());
        table->click();
        QVERIFY(list->isVisible());
        QVERIFY(!page->findChild<QCheckBox*>("2051")->isVisible());
        QCOMPARE(platform::Profile::GetInt("Animal Details", "Show Lactation Data As Table", 0), 1);
        list->setCurrentItem(list->topLevelItem(1));
        QVERIFY(remove->isEnabled());
        remove->click();
        QCOMPARE(Read("SELECT TestID FROM Lactation ORDER BY TestID"), (Rows{{"1"}, {"3"}}));
        QCOMPARE(Read("SELECT count(*) FROM Parlor"), (Rows{{"0"}}));
        QCOMPARE(list->GetItemCount(), 1);
        QVERIFY(messages.Texts().empty());
    }

    // Only charts of milk against days in milk are offered to compare with; the choice is drawn and
    // remembered.
    void productionComparedWithAChart() {
        auto* page = Show<CAnimalDetailsLactationPage>(1, 4);
        auto* charts = page->findChild<QComboBox*>("1913");
        QCOMPARE(charts->count(), 2);
        QCOMPARE(charts->itemText(0), QString("--None--"));
        QCOMPARE(charts->itemText(1), QString("Breed curve"));
        QCOMPARE(charts->currentIndex(), 0);
        charts->setCurrentIndex(1);
        emit charts->activated(1);
        QCOMPARE(platform::Profile::GetInt("Animal Details", "LastChartID", -1), 7000001);
        QVERIFY(page->GetGraph()->IsCreated());
        QCOMPARE(page->GetComparisonLabels(), (std::vector<std::string>{"Average", "Top"}));
        // The next animal's page offers the same chart again.
        auto* next = Show<CAnimalDetailsLactationPage>(1, 4);
        QCOMPARE(next->findChild<QComboBox*>("1913")->currentIndex(), 1);
    }

    // A heifer shows the message instead of a table.
    void productionOfAHeifer() {
        auto* page = Show<CAnimalDetailsLactationPage>(2, 4);
        QCOMPARE(page->findChild<QLabel*>("1283")->text(),
                 QString("No lactation data was found for this animal."));
        QCOMPARE(page->findChild<QComboBox*>("1078")->count(), 0);
    }

    // The Growth page shows the stored pounds in kilograms; an added measurement typed in
    // kilograms is stored in pounds and shown back as typed.
    void growthAddAndDelete() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        auto* page = Show<CAnimalDetailsGrowthPage>(2, 5);
        QVERIFY(page);
        CVTListCtrl* list = page->GetList();
        QCOMPARE(list->GetItemCount(), 1);
        QCOMPARE(QString::fromStdString(list->GetItemText(0, 2)), QString("453.6"));
        vttest::WhenModal<CAddMeasurementDlg>([](CAddMeasurementDlg& dialog) {
            dialog.findChild<CVTDateCtrl*>("2077")->SetDate(platform::DateTime(2024, 6, 1));
            dialog.findChild<QLineEdit*>("1725")->setText("300");
            dialog.findChild<QLineEdit*>("1726")->setText("120");
            QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
        });
        page->findChild<QPushButton*>("1172")->click();
        QCOMPARE(Read("SELECT round(Weight, 2), round(Height, 2) FROM Growth WHERE Date >= 20240601000000"),
                 (Rows{{"661.38", "47.24"}}));
        page->FillGrowth();
        QCOMPARE(list->GetItemCount(), 2);
        QCOMPARE(QString::fromStdString(list->GetItemText(1, 2)), QString("300.0"));
        QCOMPARE(QString::fromStdString(list->GetItemText(1, 3)), QString("120.0"));

        // Sorted by weight, the selected row's own measurement goes.
        list->SortByColumn(2, false);
        QCOMPARE(QString::fromStdString(list->GetItemText(0, 2)), QString("300.0"));
        list->setCurrentItem(list->topLevelItem(0));
        page->findChild<QPushButton*>("1173")->click();
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"Are you sure you want to delete the selected measurement(s)?"});
        QCOMPARE(Read("SELECT Weight FROM Growth"), (Rows{{"1000"}}));

        // The graph disables Delete and enables the weight and height choice.
        page->findChild<QRadioButton*>("1552")->click();
        QVERIFY(!page->findChild<QPushButton*>("1173")->isEnabled());
        QVERIFY(page->findChild<QRadioButton*>("1726")->isEnabled());
        QCOMPARE(platform::Profile::GetInt("Animal Details", "Growth View", 0), 1);
    }

    // Pip's birth weight is in her Animal row and she was weighed again on her birthday: Delete on
    // either row takes away that measurement and never the other.
    void growthDeleteOnTheBirthdayRows_data() {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<Rows>("birth");
        QTest::addColumn<Rows>("weighings");
        QTest::newRow("the birth row") << "40.8" << Rows{{"", ""}} << Rows{{"100"}};
        QTest::newRow("the birthday weighing") << "45.4" << Rows{{"90", "30"}} << Rows{};
    }
    void growthDeleteOnTheBirthdayRows() {
        QFETCH(QString, weight);
        QFETCH(Rows, birth);
        QFETCH(Rows, weighings);
        m_doc->GetHerd().GetDatabase()->ExecuteSQL(
            "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed, Birthday, BirthWeight, "
            "BirthHeight) VALUES (3, 'Pip', 4, 'F', 0, 20240201000000, 90, 30);"
            "INSERT INTO GroupMembership VALUES (3, 58);"
            "INSERT INTO Growth (AnimalID, Date, Weight) VALUES (3, 20240201000000, 100);");
        QVERIFY(m_doc->GetHerd().LoadObjects());
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        auto* page = Show<CAnimalDetailsGrowthPage>(3, 5);
        CVTListCtrl* list = page->GetList();
        QCOMPARE(list->GetItemCount(), 2);
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (QString::fromStdString(list->GetItemText(row, 2)) == weight)
                list->setCurrentItem(list->topLevelItem(row));
        QCOMPARE(QString::fromStdString(list->GetItemText(list->indexOfTopLevelItem(list->currentItem()), 2)),
                 weight);
        page->findChild<QPushButton*>("1173")->click();
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"Are you sure you want to delete the selected measurement(s)?"});
        QCOMPARE(
            Read("SELECT ifnull(BirthWeight, ''), ifnull(BirthHeight, '') FROM Animal WHERE AnimalID = 3"),
            birth);
        QCOMPARE(Read("SELECT Weight FROM Growth WHERE AnimalID = 3"), weighings);
        page->FillGrowth();
        QCOMPARE(list->GetItemCount(), 1);
        QVERIFY(QString::fromStdString(list->GetItemText(0, 2)) != weight);
    }
};

QTEST_MAIN(DetailsProductionPagesTest)
#include "DetailsProductionPagesTest.moc"
