// The query-criteria control as the list design sheet drives it through its wrapper: the field
// catalogue goes in, the check list's conditions are loaded, the user edits rows, and every
// criterion is read back in the form the check list stores.
#include "windowkit/ui/VTQuery.h"

#include "platform/core/DispatchException.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// A catalogue with a field of every type, as the document gives it.
struct CatalogueEntry {
    const char* name;
    short type;
    const char* unitsOrChoices;
};
const CatalogueEntry kCatalogue[] = {
    {"Barn Name", 1, ""},
    {"DIM", 0, "days"},
    {"Milk", 2, "lbs"},
    {"Due Date", 3, ""},
    {"Breed", 4, "Holstein|Jersey|Brown Swiss"},
    {"Lactation", 0, ""},
    {"Last Calving Date", 3, ""},
    {"Pen", 1, ""},
};
enum { kBarnName, kDim, kMilk, kDueDate, kBreed, kLactation, kLastCalving, kPen };

// A condition as the check list holds it and as it must come back.
struct Condition {
    long def;
    short op;
    QVariant value;
    bool show;
    bool orInd;
};

} // namespace

class VTQueryTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_page;
    CVTQuery* m_query = nullptr;

    int R() const { return m_query->Control()->logicalDpiY() * 20 / 96; }
    int H() const { return m_query->Control()->logicalDpiY() * 22 / 96; }
    // Centre of a cell of a table row (OR rows counted), by the table's column rules.
    QPoint Cell(int row, int column) const {
        const int w = m_query->Control()->width();
        const int edges[] = {0, R(), R() + w / 3, R() + w / 3 + 4 * R(), w - 2 * R(), w};
        return QPoint((edges[column] + edges[column + 1]) / 2, H() + R() * row + R() / 2);
    }
    void Click(int row, int column) {
        QTest::mouseClick(m_query->Control(), Qt::LeftButton, {}, Cell(row, column));
    }
    template <class T> T* Editor(const char* name) const { return m_query->Control()->findChild<T*>(name); }
    void Pick(QComboBox* combo, const QString& text) {
        QAbstractItemView* view = combo->view();
        QVERIFY(view->isVisible());
        const int target = combo->findText(text);
        QVERIFY2(target >= 0, qPrintable(text));
        int at = std::max(0, view->currentIndex().row());
        for (; at < target; ++at)
            QTest::keyClick(view, Qt::Key_Down);
        for (; at > target; --at)
            QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Return);
    }

    // The data page's loading: definitions in catalogue order, then the conditions.
    void Load(const std::vector<Condition>& conditions) {
        m_query->SetLanguageID(1);
        for (long i = 0; i < long(std::size(kCatalogue)); ++i)
            QCOMPARE(m_query->InsertFieldDef(kCatalogue[i].name, i, kCatalogue[i].type,
                                             kCatalogue[i].unitsOrChoices),
                     i);
        for (long n = m_query->GetNumFields(); n > 0; --n)
            m_query->DeleteField(0);
        for (long i = 0; i < long(conditions.size()); ++i) {
            const Condition& c = conditions[i];
            QCOMPARE(m_query->AddField(c.def, c.op, c.value, c.show), 0L);
            if (c.orInd)
                QCOMPARE(m_query->SetFieldBeginOR(i, true), 0L);
        }
    }
    // The data page's storing: every criterion with a field and a relationship.
    std::vector<Condition> Store() {
        std::vector<Condition> out;
        for (long i = 0; i < m_query->GetNumFields(); ++i) {
            const short op = m_query->GetFieldOperator(i);
            const long def = m_query->GetFieldDefID(i);
            if (op == -1 || def == -1)
                continue;
            out.push_back(
                {def, op, m_query->GetFieldValue(i), m_query->GetFieldShow(i), m_query->GetFieldBeginOR(i)});
        }
        return out;
    }
    static void CompareStored(const std::vector<Condition>& actual, const std::vector<Condition>& expected) {
        QCOMPARE(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const QByteArray at = "condition " + QByteArray::number(qulonglong(i));
            QVERIFY2(actual[i].def == expected[i].def, at);
            QVERIFY2(actual[i].op == expected[i].op, at);
            QVERIFY2(actual[i].value == expected[i].value, at + " " + actual[i].value.toString().toUtf8());
            QVERIFY2(actual[i].value.typeId() == expected[i].value.typeId(), at);
            QVERIFY2(actual[i].show == expected[i].show, at);
            QVERIFY2(actual[i].orInd == expected[i].orInd, at);
        }
    }

private slots:
    void init() {
        m_page = std::make_unique<QWidget>();
        m_page->resize(640, 360);
        m_query = new CVTQuery(m_page.get());
        QVERIFY2(m_query->Create("", QRect(10, 10, 620, 340), m_page.get(), 1195),
                 qPrintable(m_query->CreateError()));
        m_page->show();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    }
    void cleanup() { m_page.reset(); }

    void createsTheControlByItsIdentifier() {
        QCOMPARE(m_query->objectName(), QString("1195"));
        QVERIFY(m_query->Control());
        QCOMPARE(m_query->Control()->size(), QSize(620, 340));
        QVERIFY(!m_query->Create("", QRect(), m_page.get(), 1195)); // once only
        QCOMPARE(m_query->GetNumFields(), 0L);
        QCOMPARE(m_query->GetCurSel(), -1L);
        QCOMPARE(m_query->GetFieldDefID(0), -1L);
    }

    void aWrapperWithoutControlRefusesCalls() {
        CVTQuery idle;
        QVERIFY_THROWS_EXCEPTION(platform::DispatchException, idle.GetNumFields());
        QVERIFY_THROWS_EXCEPTION(platform::DispatchException, idle.SetCurSel(0));
    }

    void storedFormsComeBackExactly() {
        const std::vector<Condition> conditions = {
            // Every relationship of a number field, and each on a date with a relative date.
            {kDim, 0, 0, true, false},
            {kDim, 1, 60, true, false},
            {kDim, 2, 0, false, false},
            {kMilk, 3, 45.5, true, false},
            {kMilk, 4, 100.25, true, false},
            {kLactation, 5, 3, true, false},
            {kLactation, 6, 1, false, false},
            {kMilk, 7, 0.0, false, false},
            {kMilk, 8, 0.0, false, false},
            {kDueDate, 0, QString("D0"), true, true},
            {kDueDate, 1, QString("D0"), true, false},
            {kDueDate, 2, QString("D-1"), true, false},
            {kDueDate, 3, QString("W2"), true, false},
            {kDueDate, 4, QString("M-3"), true, true},
            {kLastCalving, 5, QString("Q-1"), true, false},
            {kLastCalving, 6, QString("Y-2"), true, false},
            {kLastCalving, 7, QString("D0"), false, false},
            {kLastCalving, 8, QString("D0"), false, false},
            // Text and choice fields with what they offer.
            {kBarnName, 0, QString(""), true, true},
            {kBarnName, 1, QString("Daisy"), true, false},
            {kPen, 2, QString("West Barn, pen 3"), true, false},
            {kBreed, 1, 0, true, false},
            {kBreed, 2, 2, true, false},
            {kBreed, 7, -1, false, false},
            {kBreed, 8, -1, false, false},
        };
        Load(conditions);
        QCOMPARE(m_query->GetNumFields(), long(conditions.size()));
        CompareStored(Store(), conditions);
        for (long i = 0; i < long(conditions.size()); ++i)
            QCOMPARE(m_query->GetFieldDefName(i), std::string(kCatalogue[conditions[i].def].name));
        QCOMPARE(m_query->GetFieldDefName(25), std::string());
    }

    void relativeDatesAreNormalised() {
        // Older lists may hold bare day counts or the alternative letters.
        struct {
            QVariant given;
            QString stored;
        } cases[] = {
            {QString("5"), "D5"},    {QString("-30"), "D-30"}, {QString(""), "D0"},
            {QVariant(), "D0"},      {QString("S-2"), "S-2"},  {QString("C1"), "C1"},
            {QString("A-1"), "A-1"}, {QString("W0"), "W0"},    {14, "D14"},
        };
        Load({});
        for (const auto& c : cases)
            QCOMPARE(m_query->AddField(kDueDate, 3, c.given, true), 0L);
        for (long i = 0; i < long(std::size(cases)); ++i)
            QCOMPARE(m_query->GetFieldValue(i), QVariant(cases[i].stored));
    }

    void theUserBuildsACriterion() {
        Load({{kDim, 4, 60, true, false}});
        QSignalSpy changed(m_query, &CVTQuery::QueryFieldChanged);
        QSignalSpy selected(m_query, &CVTQuery::CurSelChanged);
        // Field of the new-criterion row, chosen from its list by keyboard.
        Click(1, 1);
        QCOMPARE(selected.count(), 1);
        Pick(Editor<QComboBox>("fieldList"), "Due Date");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_query->GetNumFields(), 2L);
        QCOMPARE(m_query->GetCurSel(), 1L);
        // Relationship by mouse in its list.
        Click(1, 2);
        QComboBox* ops = Editor<QComboBox>("operatorList");
        QAbstractItemView* view = ops->view();
        QVERIFY(view->isVisible());
        const QModelIndex after = view->model()->index(ops->findText("on or after"), 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(after).center());
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(m_query->GetFieldOperator(1), short(6));
        // Value: three weeks from now.
        Click(1, 3);
        auto* spin = Editor<QWidget>("spin");
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(spin->findChild<QToolButton*>("spinUp"), Qt::LeftButton);
        Editor<QComboBox>("unitList")->showPopup();
        Pick(Editor<QComboBox>("unitList"), "Week(s)");
        Editor<QComboBox>("directionList")->showPopup();
        Pick(Editor<QComboBox>("directionList"), "From Now");
        // Not shown in the list.
        Click(1, 4);
        const int events = changed.count();
        QCOMPARE(events, 1 + 1 + 3 + 1 + 1 + 1);
        for (int i = 0; i < events; ++i)
            QCOMPARE(changed.at(i).at(0).value<long>(), 1L);
        CompareStored(Store(), {{kDim, 4, 60, true, false}, {kDueDate, 6, QString("W3"), false, false}});

        // A number typed into the first criterion: a letter among its digits is kept, not dropped
        // unseen, and leaves no value until the text is mended.
        Click(0, 3);
        auto* edit = Editor<QLineEdit>("wholeNumberEdit");
        QTRY_COMPARE(edit->selectedText(), QString("60"));
        QTest::keyClicks(edit, "9x0");
        QCOMPARE(edit->text(), QString("9x0"));
        QVERIFY(!m_query->GetFieldValue(0).isValid());
        QCOMPARE(m_query->GetFieldTypedText(0), QString("9x0"));
        edit->selectAll();
        QTest::keyClicks(edit, "90");
        QCOMPARE(m_query->GetFieldValue(0), QVariant(90));
        QCOMPARE(m_query->GetFieldTypedText(0), QString());
        QCOMPARE(changed.count(), events + 5);
    }

    void theSheetButtons() {
        Load({{kDim, 1, 1, true, false}, {kMilk, 1, 2.0, true, false}, {kBreed, 1, 1, true, false}});
        QSignalSpy selected(m_query, &CVTQuery::CurSelChanged);
        QSignalSpy changed(m_query, &CVTQuery::QueryFieldChanged);
        // OR on the selected criterion.
        Click(1, 0);
        QCOMPARE(m_query->GetCurSel(), 1L);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(m_query->SetFieldBeginOR(m_query->GetCurSel(), true), 0L);
        QVERIFY(m_query->GetFieldBeginOR(1));
        // Down: the criterion changes place, the OR row stays.
        QCOMPARE(m_query->MoveFieldDown(1), 0L);
        m_query->SetCurSel(2);
        QCOMPARE(selected.count(), 2);
        CompareStored(Store(),
                      {{kDim, 1, 1, true, false}, {kBreed, 1, 1, true, true}, {kMilk, 1, 2.0, true, false}});
        QCOMPARE(m_query->MoveFieldDown(2), 1L);
        // Insert before the selected criterion: the barn name with no relationship yet, which the
        // sheet does not store.
        QCOMPARE(m_query->InsertField(m_query->GetCurSel(), kBarnName, -1, QString(), true), 0L);
        QCOMPARE(m_query->GetNumFields(), 4L);
        QCOMPARE(Store().size(), size_t(3));
        // AND, then Delete of the first.
        QCOMPARE(m_query->SetFieldBeginOR(1, false), 0L);
        QCOMPARE(m_query->DeleteField(0), 0L);
        CompareStored(Store(), {{kBreed, 1, 1, true, false}, {kMilk, 1, 2.0, true, false}});
        QCOMPARE(changed.count(), 0);
        // A field the control does not know is refused through the wrapper.
        QVERIFY_THROWS_EXCEPTION(platform::DispatchException, m_query->SetField(0, 99, 1, 0, true));
        QCOMPARE(m_query->AddField(99, 1, 0, true), 1L);
        QCOMPARE(m_query->GetNumFields(), 3L);
    }
};

QTEST_MAIN(VTQueryTest)
#include "VTQueryTest.moc"
