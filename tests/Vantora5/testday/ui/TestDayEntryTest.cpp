// The test-day entry grid and the entry dialog for many animals, driven as a user would.
#include "application/ui/HerdWindowDocument.h"
#include "database/TranslationMap.h"
#include "database/Messages.h"
#include "model/Animal.h"
#include "model/NewAnimalRecord.h"
#include "platform/core/Profile.h"
#include "support/CsvReader.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/SystemLocale.h"
#include "support/TestHerdDocument.h"
#include "testday/ui/ConfirmationSound.h"
#include "testday/ui/EnterTestDataDlg.h"
#include "testday/ui/TestDayDataEntryDlg.h"
#include "windowkit/ui/HerdWindowServices.h"
#include "windowkit/ui/TWSGrid.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <QtTest>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Fresh cows Daisy (1), 9 (3), 10 (4) and "Bel, "B"" (6) calved in January 2024; Dry (2) was dried
// off on 10 March; Max (5) is a bull. Test 1 (1 March) keeps milkings combined and holds a row of
// cell count only for 9 and one of no milk but fat for 10; test 2 (15 March) records milkings.
const char* const kHerd = R"sql(
INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, PreviousLactations, Birthday) VALUES
    (1, 'Daisy', 4, 0, 'F', 0, 20210101000000), (2, 'Dry', 4, 0, 'F', 1, 20200101000000),
    (3, '9', 4, 0, 'F', 0, 20210101000000), (4, '10', 4, 0, 'F', 0, 20210101000000),
    (5, 'Max', 4, 0, 'M', 0, 20210101000000), (6, 'Bel, "B"', 4, 0, 'F', 0, 20210101000000);
INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES
    (1, 1, 20240110000000, 0, 3000006), (2, 2, 20230601000000, 0, 3000006), (3, 2, 20240310000000, 0, 3000007),
    (4, 3, 20240112000000, 0, 3000006), (5, 4, 20240113000000, 0, 3000006), (6, 6, 20240114000000, 0, 3000006);
INSERT INTO Test (TestID, TestDate, TestNotes, TestType, UseIndividualMilkings) VALUES
    (1, 20240301000000, 'March', NULL, 0), (2, 20240315000000, '', NULL, 1);
INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity, FatQuantity, SCC) VALUES
    (3, 1, 1, 0, NULL, 200), (4, 1, 1, 0, 1.0, NULL);
)sql";

// The herd's services for a tag no animal carries: the user describes the animal as Newbie.
class Services : public IHerdWindowServices {
public:
    explicit Services(vttest::TestHerdDocument& doc) : m_doc(doc) {}
    CVTDatabase* GetHerdDatabase() override { return m_doc.GetDatabase(); }
    Result OpenAnimalDetails(int) override { return Result::Done; }
    Result AskNewAnimal(const std::string& tag, CNewAnimalRecord& animal) override {
        asked = tag;
        animal.barnName = "Newbie";
        animal.rfid = tag;
        return Result::Done;
    }
    Result AddAnimalToHerd(int animalId) override {
        m_doc.GetObjectList().AddObject(std::make_unique<CAnimal>(animalId, &m_doc));
        return Result::Done;
    }
    std::string asked;

private:
    vttest::TestHerdDocument& m_doc;
};

} // namespace

class TestDayEntryTest : public QObject {
    Q_OBJECT
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    std::unique_ptr<vttest::TestHerdDocument> m_doc;
    std::unique_ptr<Services> m_services;
    int m_sounds = 0;

    std::string Value(const std::string& sql) { return vttest::ReadValue(m_path, sql); }
    Rows Read(const std::string& sql) { return vttest::ReadRows(m_path, sql); }

    std::unique_ptr<CTestDayDataEntryDlg> Grid(int testID, int milking, bool percent) {
        auto dialog = std::make_unique<CTestDayDataEntryDlg>(m_doc.get(), m_services.get());
        dialog->m_testID = testID;
        dialog->m_milking = milking;
        dialog->m_percentMode = percent;
        dialog->show();
        dialog->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(dialog.get())); }();
        return dialog;
    }
    QStringList Names(CTestDayDataEntryDlg& dialog) {
        QStringList names;
        for (int row = 0; row < dialog.GetGrid().GetNumRows(); ++row)
            names << dialog.GetGrid().GetValue(row, 0).toString();
        return names;
    }
    // Types into a cell's editor as a user does, or pastes over what it holds; an empty text clears
    // the cell.
    void TypeCell(CTestDayDataEntryDlg& dialog, int animalID, int column, const QString& text, bool paste = false) {
        const int row = dialog.FindRow(animalID);
        QVERIFY(row >= 0);
        dialog.GetGrid().SetActiveCell(row, column);
        QWidget* editor = QApplication::focusWidget();
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setCurrentIndex(box->findText(text));
            emit box->activated(box->currentIndex());
            return;
        }
        auto* edit = qobject_cast<QLineEdit*>(editor);
        QVERIFY2(edit, "the cell has a text editor");
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else if (paste) {
            QApplication::clipboard()->setText(text);
            QTest::keySequence(edit, QKeySequence::Paste);
        } else {
            QTest::keyClicks(edit, text);
        }
    }
    // The test days and milkings of the herd file, in one line.
    std::string Stored() {
        return Value("SELECT (SELECT GROUP_CONCAT(r, ' ') FROM (SELECT AnimalID || '/' || TestID || ':' || "
                     "MilkQuantity || ':' || IFNULL(FatQuantity, '-') || ':' || IFNULL(SCC, '-') AS r FROM "
                     "Lactation ORDER BY AnimalID, TestID)) || ' | ' || (SELECT GROUP_CONCAT(r, ' ') FROM (SELECT "
                     "AnimalID || '/' || Milking || ':' || MilkQuantity || ':' || IFNULL(MilkingTime, '-') || ':' "
                     "|| IFNULL(Conductivity, '-') AS r FROM Parlor ORDER BY AnimalID, Milking))");
    }
    QString Cell(CTestDayDataEntryDlg& dialog, int animalID, int column) {
        return dialog.GetGrid().GetValue(dialog.FindRow(animalID), column).toString();
    }

private slots:
    void initTestCase() {
        // The number tests run again on other systems' locales (tests/CMakeLists.txt).
        const QString problem = vttest::StartOnTheSystemLocale();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    void init() {
        m_folder = std::make_unique<vttest::TempFolder>();
        platform::Profile::SetFolderForTesting(m_folder->Path("settings"));
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        m_doc = std::make_unique<vttest::TestHerdDocument>(m_path);
        m_doc->LoadAnimals();
        m_services = std::make_unique<Services>(*m_doc);
        m_sounds = 0;
        SetConfirmationSoundPlayer([this] { ++m_sounds; });
    }
    void cleanup() {
        SetConfirmationSoundPlayer({});
        CHerdWindowDocument::SetFileChooser({});
        SetInterfaceLanguage(kEnglish);
        m_doc.reset();
    }

    // Only fresh cows are listed, in barn name order (9 before 10 only when the herd goes by
    // numbers); a row of cell count only shows its count and is saved again, a row without milk
    // shows no percentage.
    void gridListsFreshCowsAndKeepsCellCountRows() {
        vttest::MessageRecorder messages;
        auto grid = Grid(1, -1, true);
        // Dry was dried off after this test.
        QCOMPARE(Names(*grid), QStringList({"10", "9", "Bel, \"B\"", "Daisy", "Dry"}));
        QCOMPARE(grid->GetTitle()->text().section('\n', 1), QString("NOTES: March"));
        QCOMPARE(Cell(*grid, 3, 4), QString("200"));
        QCOMPARE(Cell(*grid, 3, 1), QString());
        QCOMPARE(Cell(*grid, 4, 2), QString()); // no milk: no percentage
        TypeCell(*grid, 3, 4, "250");
        grid->accept();
        QCOMPARE(grid->result(), int(QDialog::Accepted));
        QCOMPARE(Value("SELECT SCC FROM Lactation WHERE AnimalID = 3 AND TestID = 1"), std::string("250"));
        QVERIFY(messages.Texts().empty());

        m_doc->settings.UseAnimalNumbers = true;
        auto byNumber = Grid(1, -1, true);
        QCOMPARE(Names(*byNumber).mid(0, 2), QStringList({"9", "10"}));
    }

    // The checks of OK, each on its cell: fat beyond 40 %, fat without milk, and the question for a
    // large milk weight asked once for all rows.
    void gridChecksItsRows() {
        struct Case {
            QString milk, fat;
            int answer;
            std::string message; // empty: saved
        };
        const std::vector<Case> cases = {
            {"40", "50", platform::IDYES, "The value is out of range."},
            {"40", "40", platform::IDYES, ""},
            {"40", "0.009", platform::IDYES, "The value is out of range."},
            {"", "3.5", platform::IDYES,
             "No milk weight was found.  Enter a milk weight or remove the other values for this animal."},
            {"301", "3.5", platform::IDNO,
             "The milk weight you entered seems unusually large. Are you sure you want to continue?"},
        };
        for (const Case& c : cases) {
            vttest::MessageRecorder messages;
            messages.answers = {c.answer};
            auto grid = Grid(1, -1, true);
            TypeCell(*grid, 1, 1, c.milk);
            TypeCell(*grid, 1, 2, c.fat);
            TypeCell(*grid, 6, 1, "305");
            grid->accept();
            if (c.message.empty()) {
                QCOMPARE(grid->result(), int(QDialog::Accepted));
                QCOMPARE(messages.Texts(), std::vector<std::string>{
                                               "The milk weight you entered seems unusually large. Are you "
                                               "sure you want to continue?"});
            } else {
                QVERIFY2(!messages.Texts().empty() && messages.Texts().back() == c.message, qPrintable(c.fat));
                QVERIFY(grid->isVisible());
            }
        }
        // 40 lb with 3.5 % fat stores 1.4 lb of fat.
        QCOMPARE(Value("SELECT FatQuantity FROM Lactation WHERE AnimalID = 1 AND TestID = 1"), std::string("16.0"));
    }

    // A cell whose text is no number, or a negative weight, stops OK on that cell with its message;
    // no row of the test date changes (a row left with no readable milk would have been deleted).
    void gridRefusesWhatItCannotRead() {
        m_doc->GetDatabase()->ExecuteSQL("INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity, "
                                         "FatQuantity) VALUES (1, 1, 1, 40, NULL), (6, 1, 1, 30, 1.2)");
        const std::string before = Value("SELECT GROUP_CONCAT(AnimalID || ':' || MilkQuantity || ':' || "
                                         "IFNULL(FatQuantity, '-') || ':' || IFNULL(SCC, '-'), ' ') FROM "
                                         "(SELECT * FROM Lactation ORDER BY AnimalID, TestID)");
        for (const char* typed : {"4O", "1e3", "2,0x", "-3"}) {
            const QString text(typed);
            for (int column : {1, 2}) {
                vttest::MessageRecorder messages;
                auto grid = Grid(1, -1, true);
                for (int cow : {1, 6}) {
                    TypeCell(*grid, cow, column, text);
                    grid->accept();
                    const std::string expected =
                        text == "-3" ? "The value is out of range." : "Please enter a number.";
                    QCOMPARE(messages.Texts(), std::vector<std::string>{expected});
                    QVERIFY(grid->isVisible());
                    int row = -1, active = -1;
                    grid->GetGrid().GetActiveCell(&row, &active);
                    QCOMPARE(row, grid->FindRow(cow));
                    QCOMPARE(active, column);
                    if (text != "-3") // the cell goes on showing what was typed
                        QCOMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), text);
                    messages.messages.clear();
                    TypeCell(*grid, cow, column, column == 1 ? (cow == 1 ? "40" : "30") : "");
                }
                grid->reject();
            }
        }
        QCOMPARE(
            Value("SELECT GROUP_CONCAT(AnimalID || ':' || MilkQuantity || ':' || IFNULL(FatQuantity, '-') || "
                  "':' || IFNULL(SCC, '-'), ' ') FROM (SELECT * FROM Lactation ORDER BY AnimalID, TestID)"),
            before);
    }

    // A sign or a mark alone, a number beyond a double, letters among digits and pasted words, typed
    // or pasted into the milk, cell count, milking time and conductivity cells of a row with milk only
    // and of one with more: OK refuses each on its cell, which goes on showing the text, and no
    // stored row changes (taken for an empty cell, the text would delete a row or clear a value).
    void gridRefusesTextThatIsNoNumber() {
        // On test 1 Daisy has milk only and Bel milk with a cell count; on test 2 Daisy's first
        // milking has milk only and Bel's milk with its milking time and conductivity.
        m_doc->GetDatabase()->ExecuteSQL(
            "DELETE FROM Lactation; INSERT INTO Lactation (AnimalID, TestID, Lactation, MilkQuantity, FatQuantity, "
            "SCC) VALUES (1, 1, 1, 40, NULL, NULL), (6, 1, 1, 35, 1.2, 300), (1, 2, 1, 20, NULL, NULL), (6, 2, 1, "
            "18, NULL, NULL); INSERT INTO Parlor (AnimalID, TestID, Milking, MilkQuantity, MilkingTime, "
            "Conductivity) VALUES (1, 2, 1, 20, NULL, NULL), (6, 2, 1, 18, 280, 60)");
        const std::string before = Stored();
        const QString huge = "1" + QString(399, '0');
        struct Cell {
            int milking; // -1: milkings combined
            int column;
        };
        const Cell cells[] = {{-1, 1}, {-1, 4}, {1, 1}, {1, 4}, {1, 9}};
        for (const QString& text :
             {QString("-"), QString("."), huge, QString("18O"), QString("abc"), QString("x55")})
            for (bool paste : {false, true})
                for (const Cell& cell : cells)
                    for (int cow : {1, 6}) {
                        const QString where = QString("%1 %2 into column %3 of %4, milking %5")
                                                  .arg(paste ? "pasted" : "typed", text.left(8))
                                                  .arg(cell.column)
                                                  .arg(cow)
                                                  .arg(cell.milking);
                        vttest::MessageRecorder messages;
                        auto grid = Grid(cell.milking == -1 ? 1 : 2, cell.milking, false);
                        TypeCell(*grid, cow, cell.column, text, paste);
                        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                        QVERIFY2(edit, qPrintable(where));
                        grid->accept();
                        QVERIFY2(messages.Texts() == std::vector<std::string>{"Please enter a number."},
                                 qPrintable(where));
                        QVERIFY2(grid->isVisible(), qPrintable(where));
                        int row = -1, column = -1;
                        grid->GetGrid().GetActiveCell(&row, &column);
                        QVERIFY2(row == grid->FindRow(cow) && column == cell.column, qPrintable(where));
                        QVERIFY2(edit->text() == text, qPrintable(where));
                        grid->reject();
                    }
        QCOMPARE(Stored(), before);
    }

    // Each interface language reads its own marks and shows the value back in them, whatever the
    // system writes, and what it shows is read back as the same value; a text the language does not
    // read as a number is refused.
    void gridReadsTheLanguagesMarks() {
        const char* const kLarge =
            "The milk weight you entered seems unusually large. Are you sure you want to continue?";
        struct Case {
            int language;
            QString milk;
            QString shown;       // empty: not stored
            std::string refusal; // the message when not stored
        };
        const Case cases[] = {
            {kEnglish, "40.5", "40.50", ""},
            {kEnglish, "1,0", "", "Please enter a number."},
            {kEnglish, "1,000", "", kLarge}, // a thousand pounds; No
            {kSpanish, "40,5", "40,50", ""},
            {kSpanish, "40.5", "40,50", ""}, // the number pad's point
            {kSpanish, "1.000", "", "Please enter a number."},
            {kPortuguese, "40,25", "40,25", ""},
            {kTurkish, "0,5", "0,50", ""},
        };
        for (const Case& c : cases) {
            init();
            SetInterfaceLanguage(c.language);
            vttest::MessageRecorder messages;
            messages.answers = {platform::IDNO};
            const std::string before = Stored();
            {
                auto grid = Grid(1, -1, false);
                TypeCell(*grid, 1, 1, c.milk);
                grid->accept();
                if (c.shown.isEmpty()) {
                    QCOMPARE(messages.Texts(), std::vector<std::string>{c.refusal});
                    QVERIFY(grid->isVisible());
                    grid->reject();
                    QCOMPARE(Stored(), before);
                    cleanup();
                    continue;
                }
                QVERIFY2(messages.Texts().empty(), qPrintable(c.milk));
            }
            const std::string stored = vttest::ReadValue(
                m_path, "SELECT MilkQuantity FROM Lactation WHERE AnimalID = 1 AND TestID = 1");
            auto again = Grid(1, -1, false);
            const int row = again->FindRow(1);
            auto* milk = again->GetGrid().GetControl()->findChild<QLineEdit*>(QString("%1,1").arg(row));
            QVERIFY(milk);
            QCOMPARE(milk->text(), c.shown);
            TypeCell(*again, 1, 1, c.shown);
            again->accept();
            QVERIFY(messages.Texts().empty());
            QCOMPARE(vttest::ReadValue(
                         m_path, "SELECT MilkQuantity FROM Lactation WHERE AnimalID = 1 AND TestID = 1"),
                     stored);
            cleanup();
        }
    }

    // Milkings through the grid: each milking's row, the day as their sums, a cleared milking gone;
    // the parlour readings stored; the percent mode's share of the milk.
    void gridMilkingsKeepTheDayTotals() {
        vttest::MessageRecorder messages;
        {
            auto grid = Grid(2, 1, false);
            TypeCell(*grid, 1, 1, "30");
            TypeCell(*grid, 1, 2, "1.1");
            TypeCell(*grid, 1, 6, "Alarm");
            TypeCell(*grid, 1, 8, "Caution");
            grid->accept();
            QCOMPARE(grid->result(), int(QDialog::Accepted));
        }
        {
            auto grid = Grid(2, 2, false);
            TypeCell(*grid, 1, 1, "28");
            grid->accept();
        }
        QCOMPARE(Read("SELECT MilkQuantity, FatQuantity FROM Lactation WHERE AnimalID = 1 AND TestID = 2"),
                 (Rows{{"58.0", "1.1"}})); // the day is the sum of its milkings' values
        QCOMPARE(Read("SELECT Milking, TemperatureFlag, IFNULL(SCCIndication, '') FROM Parlor WHERE AnimalID = 1 "
                      "ORDER BY Milking"),
                 (Rows{{"1", "1", "Caution"}, {"2", "NULL", ""}}));
        {
            auto grid = Grid(2, 2, false);
            QCOMPARE(Cell(*grid, 1, 1), QString("28"));
            TypeCell(*grid, 1, 1, "");
            grid->accept();
        }
        QCOMPARE(Read("SELECT MilkQuantity, FatQuantity FROM Lactation WHERE AnimalID = 1 AND TestID = 2"),
                 (Rows{{"30.0", "1.1"}}));
        {
            auto grid = Grid(1, -1, true);
            TypeCell(*grid, 6, 1, "40");
            TypeCell(*grid, 6, 2, "3.5");
            grid->accept();
        }
        QCOMPARE(Value("SELECT FatQuantity FROM Lactation WHERE AnimalID = 6 AND TestID = 1"), std::string("1.4"));
        QVERIFY(messages.Texts().empty());
    }

    // Export writes the first five columns; a barn name with a comma and quotes reads back whole.
    void gridExportReadsBack() {
        vttest::MessageRecorder messages;
        const std::string path = m_folder->Path("grid.csv");
        CHerdWindowDocument::SetFileChooser([path](const FileRequest& request) {
            return request.defaultSuffix == "csv" ? path : std::string();
        });
        auto grid = Grid(1, -1, false);
        TypeCell(*grid, 6, 1, "40");
        TypeCell(*grid, 6, 2, "1.5");
        grid->findChild<QPushButton*>("1592")->click();
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto rows = vttest::ParseCsv(file.readAll().toStdString());
        QCOMPARE(rows.size(), size_t(6));
        QCOMPARE(rows[0], (std::vector<std::string>{"Barn Name/Number", "Milk (lbs)", "Fat (lbs)", "Pro (lbs)", "SCC"}));
        QCOMPARE(rows[3], (std::vector<std::string>{"Bel, \"B\"", "40.00", "1.50", "", ""}));
        QCOMPARE(rows[2], (std::vector<std::string>{"9", "", "", "", "200"}));
        QVERIFY(messages.Texts().empty());
    }

    // The dialog for many animals: a date, an entry added (with its sound), overwritten after the
    // question, shown in the list, deleted; an animal not in milk refused.
    void manyAnimalsAddOverwriteAndDelete() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES, platform::IDYES};
        CEnterTestDataDlg dialog(m_doc.get(), m_services.get());
        dialog.show();
        QComboBox* dates = dialog.GetDateList();
        dates->setCurrentIndex(dates->findData(1));
        emit dates->activated(dates->currentIndex());
        QCOMPARE(dialog.GetEntries()->GetItemCount(), 2);
        QVERIFY(dialog.GetBarnNames()->findText("Max") < 0);
        auto add = [&](const QString& name, const QString& milk, const QString& fat) {
            dialog.GetBarnNames()->setEditText(name);
            dialog.GetMilkEdit()->setText(milk);
            dialog.GetFatEdit()->setText(fat);
            dialog.findChild<QPushButton*>("1172")->click();
        };
        dialog.GetPercentButton()->setChecked(true);
        add("daisy", "40", "3.5");
        QCOMPARE(Read("SELECT MilkQuantity, FatQuantity FROM Lactation WHERE AnimalID = 1 AND TestID = 1"),
                 (Rows{{"40.0", "1.4"}}));
        QCOMPARE(m_sounds, 1);
        QCOMPARE(dialog.GetEntries()->GetItemCount(), 3);
        add("Daisy", "41", "");
        QCOMPARE(messages.Texts().back(),
                 std::string("There is already test data for this animal.  Do you want to overwrite this data?"));
        QCOMPARE(Value("SELECT MilkQuantity FROM Lactation WHERE AnimalID = 1 AND TestID = 1"), std::string("41.0"));
        QCOMPARE(dialog.GetEntries()->GetItemCount(), 3);
        add("Dry", "20", ""); // dried off after this test
        QCOMPARE(dialog.GetEntries()->GetItemCount(), 4);
        add("Nobody", "20", "");
        QCOMPARE(messages.Texts().back(), std::string("Select a barn name or number from the list."));
        CVTListCtrl* list = dialog.GetEntries();
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == "Daisy")
                list->setCurrentItem(list->topLevelItem(row));
        messages.answers = {platform::IDYES};
        dialog.findChild<QPushButton*>("1173")->click();
        QCOMPARE(Value("SELECT COUNT(*) FROM Lactation WHERE AnimalID = 1"), std::string("0"));
        QCOMPARE(dialog.GetEntries()->GetItemCount(), 3);
        dialog.reject();
    }

    // Enter in any entry field adds the row as Add does: it is listed and in the file, and the
    // fields are cleared for the next cow. The fat and protein columns name what they hold: shares
    // of the milk while "%" is chosen, weights otherwise.
    void manyAnimalsEnterAddsTheRow() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES, platform::IDYES}; // 9 and 10 have rows already
        CEnterTestDataDlg dialog(m_doc.get(), m_services.get());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QComboBox* dates = dialog.GetDateList();
        dates->setCurrentIndex(dates->findData(1));
        emit dates->activated(dates->currentIndex());
        dialog.GetPercentButton()->click();
        CVTListCtrl* list = dialog.GetEntries();
        QCOMPARE(list->GetColumnHeading(2), std::string("Fat %"));
        QCOMPARE(list->GetColumnHeading(3), std::string("Pro %"));
        auto* protein = dialog.findChild<QLineEdit*>("1170");
        auto* scc = dialog.findChild<QLineEdit*>("1171");
        QWindow* window = dialog.windowHandle();
        auto type = [&](QWidget* field, const QString& text) {
            field->setFocus();
            for (const QChar c : text)
                QTest::keyClick(window, c.toLatin1());
        };
        const struct {
            const char* cow;
            int animalID;
            QWidget* enterIn;
        } rows[] = {{"Daisy", 1, dialog.GetBarnNames()},
                    {"Dry", 2, dialog.GetMilkEdit()},
                    {"Bel, \"B\"", 6, dialog.GetFatEdit()},
                    {"9", 3, protein},
                    {"10", 4, scc}};
        for (const auto& row : rows) {
            dialog.GetBarnNames()->setEditText(row.cow);
            type(dialog.GetMilkEdit(), "40");
            type(dialog.GetFatEdit(), "3.5");
            type(protein, "3");
            type(scc, "150");
            row.enterIn->setFocus();
            QTest::keyClick(window, Qt::Key_Return);
            QVERIFY2(dialog.isVisible(), row.cow);
            QCOMPARE(
                Read("SELECT MilkQuantity, FatQuantity, ProteinQuantity, SCC FROM Lactation WHERE TestID = 1 "
                     "AND AnimalID = " +
                     std::to_string(row.animalID)),
                (Rows{{"40.0", "1.4", "1.2", "150"}}));
            QVERIFY2(dialog.GetMilkEdit()->text().isEmpty() && dialog.GetBarnNames()->currentText().isEmpty(),
                     row.cow);
            int listed = -1;
            for (int i = 0; i < list->GetItemCount(); ++i)
                if (list->GetItemText(i, 0) == row.cow)
                    listed = i;
            QVERIFY2(listed >= 0, row.cow);
            QCOMPARE(list->GetItemText(listed, 1), std::string("40.00"));
            QCOMPARE(list->GetItemText(listed, 2), std::string(" 3.50"));
            QCOMPARE(list->GetItemText(listed, 3), std::string(" 3.00"));
        }
        QCOMPARE(messages.messages.size(), size_t(2)); // only the two questions
        // Weights: the columns say so and show the stored weights.
        dialog.findChild<QRadioButton*>("1489")->click();
        QCOMPARE(list->GetColumnHeading(2), std::string("Fat (lbs)"));
        QCOMPARE(list->GetColumnHeading(3), std::string("Pro (lbs)"));
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i, 0) == "Daisy") {
                QCOMPARE(list->GetItemText(i, 2), std::string(" 1.40"));
                QCOMPARE(list->GetItemText(i, 3), std::string(" 1.20"));
            }
        dialog.reject();
    }

    // A negative fat, protein or cell count is refused in its field, and 9's stored day is kept.
    void manyAnimalsRefuseNegativeValues() {
        CEnterTestDataDlg dialog(m_doc.get(), m_services.get());
        dialog.show();
        QComboBox* dates = dialog.GetDateList();
        dates->setCurrentIndex(dates->findData(1));
        emit dates->activated(dates->currentIndex());
        auto* protein = dialog.findChild<QLineEdit*>("1170");
        auto* scc = dialog.findChild<QLineEdit*>("1171");
        for (QLineEdit* field : {dialog.GetFatEdit(), protein, scc}) {
            vttest::MessageRecorder messages;
            messages.answers = {platform::IDYES};
            dialog.GetBarnNames()->setEditText("9");
            dialog.GetMilkEdit()->setText("30");
            dialog.GetFatEdit()->clear();
            protein->clear();
            scc->clear();
            field->setText(field == scc ? "-100" : "-3");
            dialog.findChild<QPushButton*>("1172")->click();
            QCOMPARE(messages.Texts(), std::vector<std::string>{"The value is out of range."});
            QCOMPARE(dialog.focusWidget(), field);
            QCOMPARE(
                Read("SELECT MilkQuantity, IFNULL(FatQuantity, '-'), IFNULL(ProteinQuantity, '-'), SCC FROM "
                     "Lactation WHERE AnimalID = 3"),
                (Rows{{"0.0", "-", "-", "200"}}));
        }
        dialog.reject();
    }
};

QTEST_MAIN(TestDayEntryTest)
#include "TestDayEntryTest.moc"
