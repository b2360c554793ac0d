#include "reports/ui/QueryDesignSheet.h"

#include "application/ui/HerdWindowDocument.h"
#include "database/TranslationMap.h"
#include "platform/core/Profile.h"
#include "reports/Query.h"
#include "reports/ui/QueryView.h"
#include "support/ApplicationWindows.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/SystemLocale.h"
#include "support/WizardDriver.h"
#include "windowkit/ui/VTDateCtrl.h"
#include "windowkit/ui/VTListCtrl.h"
#include "windowkit/ui/VTQuery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// One list with every kind of condition: an OR group, a sort, synchronisation flags on some.
const char* const kHerd = R"sql(
    INSERT INTO Animal (AnimalID, BarnName, BreedID, DoNotBreed, Sex, Birthday) VALUES (1, 'Daisy', 4, 0, 'F', 20200101000000);
    INSERT INTO GroupMembership VALUES (1, 58);
    INSERT INTO Query (QueryID, Description, AutoRefresh, SummaryData, AdditionalData, AdditionalDataMonths,
                       DefaultEventTypeID, RFIDNote)
        VALUES (1000014, 'Cows in Milk', 1, 2, 0x1 | 0x400 | 0x8000, 45, 3000004, 'MILK');
    INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, IncludeInHotSynch, SortCode)
        VALUES (1000014, 0, 'Barn Name', 0, '', 1, 0, 1, 0),
               (1000014, 1, 'Previous Lactations', 6, '1', 1, 0, 0, -1),
               (1000014, 2, 'In Herd', 1, 'Yes', 0, 0, 1, 0),
               (1000014, 3, 'Birthday', 3, 'M-6', 1, 1, 0, 0),
               (1000014, 4, 'Last Milk Wt', 4, '50.5', 1, 0, 1, 0);
)sql";

struct Condition {
    std::string name, value;
    int op, show, orInd, sync, sort;
    bool operator==(const Condition&) const = default;
};

std::vector<Condition> Conditions(const CQuery& list) {
    std::vector<Condition> out;
    for (int i = 0; i < list.GetFieldCount(); ++i) {
        const CQueryField* c = list.GetField(i);
        out.push_back({c->GetFieldName(), c->GetStoredValue(), c->OperatorCode, c->Show, c->ORInd,
                       c->IncludeInHotSynch, c->SortCode});
    }
    return out;
}

QString Describe(const std::vector<Condition>& conditions) {
    QStringList out;
    for (const Condition& c : conditions)
        out << QString("%1 %2 '%3' show%4 or%5 sync%6 sort%7")
                   .arg(QString::fromStdString(c.name))
                   .arg(c.op)
                   .arg(QString::fromStdString(c.value))
                   .arg(c.show)
                   .arg(c.orInd)
                   .arg(c.sync)
                   .arg(c.sort);
    return out.join("\n");
}

} // namespace

class QueryDesignSheetTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<CHerdWindowDocument> m_doc;
    std::unique_ptr<CQueryView> m_view;
    std::unique_ptr<CQueryDesignPropertySheet> m_sheet;
    std::vector<Condition> m_stored;

    CQuery* List() { return m_doc->GetHerd().GetObjectList().FindByID<CQuery>(1000014); }
    // The sheet of the list, shown (not modal) on one page.
    void Open(int page) {
        platform::Profile::WriteInt("Settings", "ListDesignLastPage", page);
        m_sheet = std::make_unique<CQueryDesignPropertySheet>(&m_doc->GetHerd(), m_view.get(), false);
        QVERIFY(m_sheet->GetDataPage()->IsControlCreated());
        m_sheet->show();
        QCOMPARE(m_sheet->GetTabs()->currentIndex(), page);
    }
    CVTQuery& Criteria() { return *m_sheet->GetDataPage()->m_criteria; }
    void Click(QPushButton* button) {
        QVERIFY(button->isEnabled());
        button->click();
    }

private slots:
    void initTestCase() {
        // A run on another system's locale must really have it, or it proves nothing.
        const QString problem = vttest::StartOnTheSystemLocale();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    void init() {
        SetInterfaceLanguage(kEnglish);
        vttest::UseNewSettingsFolder(m_settings.path());
        m_folder = std::make_unique<vttest::TempFolder>();
        const std::string path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kHerd);
        m_doc = std::make_unique<CHerdWindowDocument>();
        QVERIFY(m_doc->Open(path));
        m_view = std::make_unique<CQueryView>();
        m_doc->AddView(m_view.get());
        m_view->OnInitialUpdate();
        m_view->SetQuery(List());
        QVERIFY(m_view->LoadQuery());
        m_stored = Conditions(*List());
        QCOMPARE(m_stored.size(), size_t(5));
    }
    void cleanup() {
        m_sheet.reset();
        m_view.reset();
        m_doc.reset();
        CQueryView::SetDesignRunner({});
    }

    // The conditions go into the control and come back unchanged: values of every type, the OR
    // group, the sort and the synchronisation flags (which the control does not know).
    void conditionsRoundTripThroughTheControl() {
        Open(1);
        QCOMPARE(Criteria().GetNumFields(), 5L);
        QCOMPARE(Criteria().GetFieldValue(1).toInt(), 1);
        QCOMPARE(Criteria().GetFieldValue(2).toInt(), 0); // "Yes", the first choice
        QCOMPARE(Criteria().GetFieldValue(3).toString(), QString("M-6"));
        QCOMPARE(Criteria().GetFieldValue(4).toDouble(), 50.5);
        QVERIFY(Criteria().GetFieldBeginOR(3));
        QVERIFY(!Criteria().GetFieldBeginOR(4));
        Criteria().SetCurSel(1);
        QVERIFY(m_sheet->GetDataPage()->m_descending->isChecked());
        QVERIFY(m_sheet->GetDataPage()->m_or->isEnabled());
        Criteria().SetCurSel(3);
        QVERIFY(!m_sheet->GetDataPage()->m_descending->isChecked());
        QVERIFY(m_sheet->GetDataPage()->m_and->isEnabled());
        m_sheet->accept();
        QCOMPARE(m_sheet->result(), int(QDialog::Accepted));
        QCOMPARE(Describe(Conditions(*List())), Describe(m_stored));
        // Only the buttons mark the design as changed.
        QVERIFY(!m_view->IsDesignChanged());
    }

    // The sort stays with its condition when rows move, are inserted before it or deleted above it;
    // a row whose relationship was never chosen is dropped; OR and AND change the groups.
    void sortFollowsItsRowAndIncompleteRowsAreDropped() {
        Open(1);
        CQueryDesignDataPage& page = *m_sheet->GetDataPage();
        Criteria().SetCurSel(1);
        Click(page.m_up); // Previous Lactations now first
        QCOMPARE(Criteria().GetCurSel(), 0L);
        QVERIFY(page.m_descending->isChecked());
        Criteria().SetCurSel(1);
        QVERIFY(!page.m_descending->isChecked());
        Click(page.m_insert); // a new row without relationship before Barn Name
        Click(page.m_delete); // ... and Barn Name's place: the new row goes
        Criteria().SetCurSel(1);
        Click(page.m_insert); // a second one stays without relationship
        Criteria().SetCurSel(4);
        Click(page.m_and); // Birthday joins the first group
        Criteria().SetCurSel(5);
        Click(page.m_or); // Last Milk Wt begins one
        QVERIFY(m_view->IsDesignChanged());
        m_sheet->accept();
        QCOMPARE(m_sheet->result(), int(QDialog::Accepted));
        std::vector<Condition> expected = {m_stored[1], m_stored[0], m_stored[2], m_stored[3], m_stored[4]};
        expected[3].orInd = 0;
        expected[4].orInd = 1;
        QCOMPARE(Describe(Conditions(*List())), Describe(expected));
    }

    // Ascending on another row moves the sort there; deleting the sorted row drops the sort.
    void sortChoiceAndDeletedSortRow() {
        Open(1);
        CQueryDesignDataPage& page = *m_sheet->GetDataPage();
        Criteria().SetCurSel(4);
        page.m_ascending->click();
        QVERIFY(page.m_ascending->isChecked());
        Criteria().SetCurSel(1);
        QVERIFY(!page.m_descending->isChecked() && !page.m_ascending->isChecked());
        Click(page.m_delete);
        m_sheet->accept();
        std::vector<Condition> expected = {m_stored[0], m_stored[2], m_stored[3], m_stored[4]};
        expected[3].sort = 1;
        QCOMPARE(Describe(Conditions(*List())), Describe(expected));
        // The stored list keeps what the sheet made.
        QVERIFY(List()->Save());
        List()->Unload();
        QVERIFY(List()->Load());
        QCOMPARE(Describe(Conditions(*List())), Describe(expected));
    }

    // The General page shows and writes the list's settings; an empty name and an empty table are
    // refused with their messages.
    void generalPageAndRefusals() {
        Open(0);
        CQueryDesignGeneralPage& general = *m_sheet->GetGeneralPage();
        QCOMPARE(general.m_name->text(), QString("Cows in Milk"));
        QCOMPARE(general.m_rfidNote->text(), QString("MILK"));
        QCOMPARE(general.m_eventType->currentData().toInt(), 3000004);
        QCOMPARE(general.m_eventType->itemText(0), QString("-- None --"));
        QVERIFY(general.m_autoRefresh->isChecked());
        vttest::MessageRecorder messages;
        general.m_name->clear();
        m_sheet->accept();
        QCOMPARE(messages.Texts(), (std::vector<std::string>{"Please enter a name for the check list."}));
        QCOMPARE(messages.messages.front().icon, platform::MsgIcon::Error);
        QVERIFY(m_sheet->isVisible());

        general.m_name->setText("Fresh Cows");
        QTest::keyClicks(general.m_rfidNote, "ab");
        general.m_eventType->setCurrentIndex(0);
        general.m_autoRefresh->setChecked(false);
        m_sheet->GetTabs()->setCurrentIndex(1);
        for (long n = Criteria().GetNumFields(); n > 0; --n)
            Criteria().DeleteField(0);
        messages.messages.clear();
        m_sheet->accept();
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"Enter at least one field for the check list."}));
        QCOMPARE(m_sheet->GetTabs()->currentIndex(), 1);
        QCOMPARE(List()->GetFieldCount(), 5);

        m_sheet->reject();
        QCOMPARE(List()->Description, std::string("Cows in Milk"));
        QCOMPARE(platform::Profile::GetInt("Settings", "ListDesignLastPage", -1), 1);
        Open(0);
        m_sheet->GetGeneralPage()->m_name->setText("Fresh Cows");
        QTest::keyClicks(m_sheet->GetGeneralPage()->m_rfidNote, "ab");
        m_sheet->GetGeneralPage()->m_eventType->setCurrentIndex(0);
        m_sheet->accept();
        QCOMPARE(List()->Description, std::string("Fresh Cows"));
        QCOMPARE(List()->RFIDNote, std::string("MILKAB"));
        QCOMPARE(List()->DefaultEventTypeID, -1);
        QCOMPARE(List()->GetFieldCount(), 5); // the Data page was never shown
    }

    // The Additional Data page: one group at a time, and a missing day count is 30.
    void additionalDataPage() {
        Open(2);
        CQueryDesignAdditionalDataPage& page = *m_sheet->GetAdditionalDataPage();
        // A stored list with both groups shows both; OK keeps the test-day figures.
        QVERIFY(page.m_testDayGroup->isChecked());
        QVERIFY(page.m_milkingGroup->isChecked());
        QCOMPARE(page.m_testDayDays->text(), QString("45"));
        m_sheet->accept();
        QCOMPARE(List()->AdditionalData, 0x1 | 0x400);
        QCOMPARE(List()->SummaryData, 2);

        Open(2);
        CQueryDesignAdditionalDataPage& again = *m_sheet->GetAdditionalDataPage();
        again.m_milkingGroup->click();
        QVERIFY(!again.m_testDayGroup->isChecked());
        QVERIFY(again.m_milkingBoxes.front().first->isEnabled());
        QVERIFY(!again.m_testDayBoxes.front().first->isEnabled());
        again.m_milkingBoxes.front().first->setChecked(true);
        again.m_milkingDays->clear();
        again.m_summaryBoxes.back().first->setChecked(true);
        m_sheet->accept();
        QCOMPARE(List()->AdditionalData, 0x8000);
        QCOMPARE(List()->AdditionalDataMonths, 30);
        QCOMPARE(List()->SummaryData, 2 | 32);
    }

    // The list view's Design command runs the sheet; OK marks the design as changed, and a new list
    // opens on its General page whatever page was last used.
    void designCommandRunsTheSheet() {
        platform::Profile::WriteInt("Settings", "ListDesignLastPage", 2);
        List()->Description = "New Check List";
        int page = -1;
        vttest::WhenModal<CQueryDesignPropertySheet>([&page](CQueryDesignPropertySheet& sheet) {
            page = sheet.GetTabs()->currentIndex();
            sheet.GetGeneralPage()->m_name->setText("Heifers");
            sheet.accept();
        });
        m_view->ExecuteCommand(32893);
        QCOMPARE(page, 0);
        QVERIFY(m_view->IsDesignChanged());
        QCOMPARE(List()->Description, std::string("Heifers"));
    }

    // A list stored with two sorted conditions: the sheet shows the first, as the list view sorts
    // by it, and Design then OK without a change leaves the list and its changed flag alone. Choosing
    // a sort then leaves exactly one.
    void okWithoutAChangeKeepsTheSortAndTheFlag() {
        List()->GetField(4)->SortCode = 1;
        List()->AdditionalData = 0x1 | 0x400; // one family of columns, as the sheet keeps it
        m_stored = Conditions(*List());
        for (const int page : {0, 1, 2}) {
            platform::Profile::WriteInt("Settings", "ListDesignLastPage", page);
            bool first = false, later = true;
            vttest::WhenModal<CQueryDesignPropertySheet>([&](CQueryDesignPropertySheet& sheet) {
                sheet.GetTabs()->setCurrentIndex(1);
                CQueryDesignDataPage& data = *sheet.GetDataPage();
                data.m_criteria->SetCurSel(1);
                first = data.m_descending->isChecked();
                data.m_criteria->SetCurSel(4);
                later = data.m_ascending->isChecked() || data.m_descending->isChecked();
                sheet.accept();
            });
            m_view->ExecuteCommand(32893);
            QVERIFY(first);
            QVERIFY(!later);
            QCOMPARE(Describe(Conditions(*List())), Describe(m_stored));
            QVERIFY(!m_view->IsDesignChanged());
        }

        vttest::WhenModal<CQueryDesignPropertySheet>([](CQueryDesignPropertySheet& sheet) {
            sheet.GetTabs()->setCurrentIndex(1);
            CQueryDesignDataPage& data = *sheet.GetDataPage();
            data.m_criteria->SetCurSel(3);
            data.m_ascending->click();
            sheet.accept();
        });
        m_view->ExecuteCommand(32893);
        QVERIFY(m_view->IsDesignChanged());
        std::vector<Condition> expected = m_stored;
        expected[1].sort = 0;
        expected[3].sort = 1;
        expected[4].sort = 0;
        QCOMPARE(Describe(Conditions(*List())), Describe(expected));
    }

    // The first sorted condition is not shown as a column: the window sorts by the first shown
    // sorted one, and the sheet shows that sort, not the hidden one; OK without a change keeps both
    // stored sorts.
    void aHiddenSortShowsAsTheWindowSorts() {
        List()->GetField(1)->Show = false;
        List()->GetField(4)->SortCode = 1;
        m_stored = Conditions(*List());
        m_view->GenerateList();
        CVTListCtrl* rows = m_view->GetMainList();
        QCOMPARE(QString::fromStdString(rows->GetColumnHeading(rows->GetSortColumn())),
                 QString("Last Milk Wt (Lbs)"));
        QVERIFY(!rows->IsSortDescending());

        bool hiddenSorted = true, shownAscending = false;
        vttest::WhenModal<CQueryDesignPropertySheet>([&](CQueryDesignPropertySheet& sheet) {
            sheet.GetTabs()->setCurrentIndex(1);
            CQueryDesignDataPage& data = *sheet.GetDataPage();
            data.m_criteria->SetCurSel(1);
            hiddenSorted = data.m_ascending->isChecked() || data.m_descending->isChecked();
            data.m_criteria->SetCurSel(4);
            shownAscending = data.m_ascending->isChecked() && !data.m_descending->isChecked();
            sheet.accept();
        });
        m_view->ExecuteCommand(32893);
        QVERIFY(!hiddenSorted);
        QVERIFY(shownAscending);
        QCOMPARE(Describe(Conditions(*List())), Describe(m_stored));
    }

    // A number condition typed so that it is no number in the interface language is refused on OK
    // with its row made the selection, every stored condition unchanged; mended, it is stored.
    void numberConditionsTypedWrongAreRefused_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mended");
        QTest::addColumn<QString>("stored");
        QTest::newRow("English lone point") << int(kEnglish) << 4 << "."
                                            << "1,012.5"
                                            << "1012.50";
        QTest::newRow("Spanish, a thousand or twelve") << int(kSpanish) << 4 << "12.500"
                                                       << "12,5"
                                                       << "12.50";
        QTest::newRow("English lone sign") << int(kEnglish) << 1 << "-"
                                           << "2"
                                           << "2";
        QTest::newRow("Spanish letter among digits") << int(kSpanish) << 1 << "1O"
                                                     << "1.000.000"
                                                     << "1000000";
    }
    void numberConditionsTypedWrongAreRefused() {
        QFETCH(int, language);
        QFETCH(int, condition);
        QFETCH(QString, typed);
        QFETCH(QString, mended);
        QFETCH(QString, stored);
        SetInterfaceLanguage(language);
        Open(1);
        QWidget* control = Criteria().Control();
        // A click on the condition's value cell, right of its relationship, opens its edit.
        Criteria().SetCurSel(condition);
        const QRect relationship = control->findChild<QWidget*>("operatorList")->geometry();
        QTest::mouseClick(control, Qt::LeftButton, {},
                          QPoint(relationship.right() + 10, relationship.center().y()));
        auto* edit = control->findChild<QLineEdit*>(condition == 4 ? "decimalEdit" : "wholeNumberEdit");
        QVERIFY(edit && edit->isVisible());
        QTRY_COMPARE(edit->selectedText(), edit->text());
        QTest::keyClicks(edit, typed);
        Criteria().SetCurSel(0); // another row, before OK

        vttest::MessageRecorder messages;
        m_sheet->GetTabs()->setCurrentIndex(0);
        m_sheet->accept();
        QCOMPARE(messages.Texts(), (std::vector<std::string>{"Please enter a number."}));
        QCOMPARE(messages.messages.front().icon, platform::MsgIcon::Error);
        QVERIFY(m_sheet->isVisible());
        QCOMPARE(m_sheet->GetTabs()->currentIndex(), 1);
        QCOMPARE(Criteria().GetCurSel(), long(condition));
        QCOMPARE(Criteria().GetFieldTypedText(condition), typed);
        QCOMPARE(Describe(Conditions(*List())), Describe(m_stored));

        // The refused row's edit is open again with the text as typed.
        QVERIFY(edit->isVisible());
        QCOMPARE(edit->text(), typed);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, mended);
        m_sheet->accept();
        QCOMPARE(messages.Texts().size(), size_t(1));
        QCOMPARE(m_sheet->result(), int(QDialog::Accepted));
        std::vector<Condition> expected = m_stored;
        expected[static_cast<size_t>(condition)].value = stored.toStdString();
        QCOMPARE(Describe(Conditions(*List())), Describe(expected));
    }
};

QTEST_MAIN(QueryDesignSheetTest)
#include "QueryDesignSheetTest.moc"
