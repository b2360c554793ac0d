// The grid control as the program's dialogs use it: created by the control factory, driven
// through CTWSGrid, typed into with the keyboard, its events heard through the wrapper.
#include "windowkit/ui/TWSGrid.h"

#include "database/TranslationMap.h"

#include "platform/core/DispatchException.h"
#include "platform/core/MessageSink.h"
#include "platform/core/Variant.h"
#include "platform/ui/ControlFactory.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using platform::Currency;
using platform::DateTime;
using platform::DispatchException;

namespace {
// Where a user clicks a check box: on its box, wherever the style puts it in the cell.
QPoint IndicatorCentre(QCheckBox* check) {
    QStyleOptionButton option;
    option.initFrom(check);
    return check->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, check).center();
}
} // namespace

namespace {

// A dialog holding a grid as the entry dialogs do: the control is created with the dialog, and
// the dialog does not open without it.
class HostDialog : public QDialog {
public:
    HostDialog() {
        resize(700, 420);
        m_created = m_grid.Create(this, 1877, QRect(10, 10, 680, 300), &m_error);
        auto* ok = new QPushButton("OK", this);
        ok->setGeometry(10, 350, 80, 30);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    int exec() override { return m_created ? QDialog::exec() : -1; }

    CTWSGrid m_grid;
    bool m_created = false;
    QString m_error;
};

// Every signal of the wrapper, recorded in order as "Name(args)".
class EventLog : public QObject {
public:
    explicit EventLog(CTWSGrid& grid) {
        connect(&grid, &CTWSGrid::RowAdded, this,
                [this](int r) { m_events << QString("RowAdded(%1)").arg(r); });
        connect(&grid, &CTWSGrid::RowDeleted, this,
                [this](int r) { m_events << QString("RowDeleted(%1)").arg(r); });
        connect(&grid, &CTWSGrid::CellChanged, this,
                [this](int r, int c) { m_events << QString("CellChanged(%1,%2)").arg(r).arg(c); });
        connect(&grid, &CTWSGrid::CurSelChanged, this, [this] { m_events << "CurSelChanged"; });
        connect(&grid, &CTWSGrid::SetFocus, this, [this] { m_events << "SetFocus"; });
        connect(&grid, &CTWSGrid::KillFocus, this, [this] { m_events << "KillFocus"; });
    }
    // The events other than focus events.
    QStringList Changes() const {
        QStringList out;
        for (const QString& e : m_events)
            if (e != "SetFocus" && e != "KillFocus")
                out << e;
        return out;
    }
    QStringList m_events;
};

template <typename T> T* Cell(CTWSGrid& grid, int visibleRow, int col) {
    return grid.GetControl()->findChild<T*>(QString("%1,%2").arg(visibleRow).arg(col),
                                            Qt::FindDirectChildrenOnly);
}

QWidget* Focus() {
    return QApplication::focusWidget();
}

void Type(const QString& keys) {
    QTest::keyClicks(Focus(), keys);
}
void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Focus(), key, mods);
}

std::pair<int, int> ActiveCell(CTWSGrid& grid) {
    int r = -2, c = -2;
    grid.GetActiveCell(&r, &c);
    return {r, c};
}

long RefusalCode(const std::function<void()>& call) {
    try {
        call();
    } catch (const DispatchException& e) {
        return e.Code();
    }
    return 0;
}

constexpr int kWhole = tws::kColWholeNumber, kNumber = tws::kColNumber, kDate = tws::kColDate,
              kChoice = tws::kColChoice, kCurrency = tws::kColCurrency, kText = tws::kColText,
              kStatic = tws::kColReadOnlyText, kCheck = tws::kColCheckBox;

} // namespace

class TWSGridTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void newGridAndRefusedCalls();
    void columnsInsertAtTheirIndex();
    void valuesOfEveryTypeShowInTheirEditors();
    void typedNumbersAndTexts();
    void numberCellsThatKeepTheTypedText();
    void commaDecimalInSpanish();
    void tabWalksTheCellsAndScrolls();
    void enterEscapeAndArrows();
    void choiceLists();
    void dateCellsAndTheClearedDate();
    void checkBoxes();
    void deletingRows();
    void theNewRow();
    void hostCallsRaiseNoEvents();
    void moveAndActiveCell();
    void choicesReachTheEditorsOnScreen();
    void tabAtEveryEdgeWithTheNewRow();
    void propertyPage();
    void aboutBox();
    void thousandRowsKeepOneEditorRowPerScreenRow();
    void clearAndRefill();
    void hostClearsTheGridFromAnEvent();
    void missingControlLibrary();

private:
    std::unique_ptr<HostDialog> m_dialog;
    CTWSGrid& Grid() { return m_dialog->m_grid; }
    void Show() {
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    }
};

void TWSGridTest::initTestCase() {
    SetInterfaceLanguage(kEnglish);
    platform::SetMessageSink([](const platform::MessageRequest& request) -> int {
        qFatal("unexpected message box: %s", request.text.c_str());
        return platform::IDOK;
    });
}

void TWSGridTest::init() {
    m_dialog = std::make_unique<HostDialog>();
    QVERIFY2(m_dialog->m_created, qPrintable(m_dialog->m_error));
}

void TWSGridTest::newGridAndRefusedCalls() {
    CTWSGrid& grid = Grid();
    QCOMPARE(grid.GetNumRows(), 0);
    QCOMPARE(grid.GetCurSel(), -1);
    QCOMPARE(grid.GetControl()->objectName(), QString("1877"));
    Show();
    QCOMPARE(ActiveCell(grid), std::make_pair(-1, -1));

    grid.InsertColumn(0, "Cow", kText, 50);
    grid.InsertColumn(1, "Milk", kNumber, 50);
    for (int i = 0; i < 3; ++i)
        grid.InsertRow(0);
    QCOMPARE(grid.GetNumRows(), 3);
    grid.SetValue(1, 0, QString("Daisy"));
    EventLog log(grid);

    const long invalid = tws::kErrInvalidArgument;
    const struct {
        const char* what;
        std::function<void()> call;
        long code;
    } cases[] = {
        {"GetValue row past end", [&] { grid.GetValue(3, 0); }, invalid},
        {"GetValue negative column", [&] { grid.GetValue(0, -1); }, invalid},
        {"SetValue column past end", [&] { grid.SetValue(1, 2, QString("x")); }, invalid},
        {"SetValue negative row", [&] { grid.SetValue(-1, 0, QString("x")); }, invalid},
        {"DeleteRow past end", [&] { grid.DeleteRow(3); }, invalid},
        {"SetChoices column past end", [&] { grid.SetChoices(2, "A\tB"); }, invalid},
        {"GetItemData", [&] { grid.GetItemData(5); }, invalid},
        {"SetItemData", [&] { grid.SetItemData(-1, 4); }, invalid},
        {"GetItemData64", [&] { grid.GetItemData64(3); }, invalid},
        {"SetItemData64", [&] { grid.SetItemData64(3, 4); }, invalid},
        {"SetActiveCell column", [&] { grid.SetActiveCell(0, 2); }, invalid},
        {"SetActiveCell row", [&] { grid.SetActiveCell(7, 0); }, invalid},
        {"EnsureVisible row", [&] { grid.EnsureVisible(3); }, invalid},
        {"InsertRow past end", [&] { grid.InsertRow(4); }, invalid},
        {"InsertRow negative", [&] { grid.InsertRow(-1); }, invalid},
        {"InsertColumn past end", [&] { grid.InsertColumn(3, "X", kText, 10); }, invalid},
        {"InsertColumn with rows", [&] { grid.InsertColumn(1, "X", kText, 10); }, invalid},
        {"CurSel past end", [&] { grid.SetCurSel(3); }, invalid},
        {"CurSel below none", [&] { grid.SetCurSel(-2); }, invalid},
        {"InsertColumn type 0", [&] { grid.InsertColumn(0, "X", 0, 10); }, invalid},
        {"InsertColumn type 9", [&] { grid.InsertColumn(0, "X", 9, 10); }, invalid},
        {"SetNumRows", [&] { grid.SetNumRows(5); }, tws::kErrSetNotSupported},
    };
    for (const auto& c : cases)
        QVERIFY2(RefusalCode(c.call) == c.code, c.what);
    // Nothing changed, nothing was raised.
    QCOMPARE(grid.GetNumRows(), 3);
    QCOMPARE(grid.GetValue(1, 0).toString(), QString("Daisy"));
    QCOMPARE(grid.GetItemData(1), 0);
    QCOMPARE(grid.GetCurSel(), -1);
    QVERIFY(log.m_events.isEmpty());

    // A wrapper whose control was never created refuses too, rather than crashing.
    CTWSGrid unbound;
    QCOMPARE(RefusalCode([&] { unbound.GetNumRows(); }), tws::kErrNoControl);
}

void TWSGridTest::columnsInsertAtTheirIndex() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Cow", kStatic, 40);
    grid.InsertColumn(1, "Milk", kNumber, 30);
    grid.InsertColumn(1, "Lactation", kWhole | tws::kColRightAlign, 30);
    auto* header = grid.GetControl()->findChild<QHeaderView*>();
    QStringList names;
    for (int c = 0; c < header->count(); ++c)
        names << header->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(names, QStringList({"Cow", "Lactation", "Milk"}));
    grid.InsertRow(0);
    Show();
    grid.SetValue(0, 1, 3);
    grid.SetValue(0, 2, 31.25);
    QCOMPARE(Cell<QLineEdit>(grid, 0, 1)->text(), QString("3"));
    QCOMPARE(Cell<QLineEdit>(grid, 0, 1)->alignment() & Qt::AlignRight, Qt::AlignRight);
    QCOMPARE(Cell<QLineEdit>(grid, 0, 2)->text(), QString("31.25"));
    // The columns share the width by their percentages, left to right.
    QVERIFY(Cell<QLabel>(grid, 0, 0)->x() < Cell<QLineEdit>(grid, 0, 1)->x());
    QVERIFY(Cell<QLineEdit>(grid, 0, 1)->x() < Cell<QLineEdit>(grid, 0, 2)->x());
}

void TWSGridTest::valuesOfEveryTypeShowInTheirEditors() {
    CTWSGrid& grid = Grid();
    const int widths = 12;
    grid.InsertColumn(0, "Whole", kWhole, widths);
    grid.InsertColumn(1, "Number", kNumber | tws::kColRightAlign, widths);
    grid.InsertColumn(2, "Date", kDate, widths);
    grid.InsertColumn(3, "Choice", kChoice, widths);
    grid.InsertColumn(4, "Amount", kCurrency, widths);
    grid.InsertColumn(5, "Text", kText, widths);
    grid.InsertColumn(6, "Note", kStatic, widths);
    grid.InsertColumn(7, "Done", kCheck | tws::kColThreeState, widths);
    grid.SetChoices(3, "Alarm\tOK");
    grid.InsertRow(0);
    grid.InsertRow(1);
    Show();

    // A blank row: today in the date column, empty elsewhere.
    QCOMPARE(grid.GetValue(0, 2).value<DateTime>(), DateTime::Today());
    for (int c : {0, 1, 3, 4, 5, 6, 7})
        QVERIFY(!grid.GetValue(0, c).isValid());
    QCOMPARE(Cell<QComboBox>(grid, 0, 3)->currentIndex(), -1);

    const QVariant values[] = {QVariant(5),
                               QVariant(3.14159),
                               QVariant::fromValue(DateTime(2026, 3, 9)),
                               QVariant(QString("ok")),
                               QVariant::fromValue(Currency::FromDouble(12.5)),
                               QVariant(QString("Daisy")),
                               QVariant(QString("read only")),
                               QVariant(2)};
    for (int c = 0; c < 8; ++c)
        QVERIFY(grid.SetValue(1, c, values[c]));
    QCOMPARE(Cell<QLineEdit>(grid, 1, 0)->text(), QString("5"));
    QCOMPARE(Cell<QLineEdit>(grid, 1, 1)->text(), QString("3.14"));
    QCOMPARE(Cell<QWidget>(grid, 1, 2)->findChild<QDateEdit*>()->text(), QString("3/9/2026"));
    QCOMPARE(Cell<QComboBox>(grid, 1, 3)->currentText(), QString("OK")); // letter case ignored
    QCOMPARE(Cell<QLineEdit>(grid, 1, 4)->text(), QString("12.5"));
    QCOMPARE(Cell<QLineEdit>(grid, 1, 5)->text(), QString("Daisy"));
    QCOMPARE(Cell<QLabel>(grid, 1, 6)->text(), QString(" read only"));
    QCOMPARE(Cell<QCheckBox>(grid, 1, 7)->checkState(), Qt::PartiallyChecked);
    // The host reads back exactly what it set.
    for (int c = 0; c < 8; ++c)
        QCOMPARE(grid.GetValue(1, c), values[c]);

    // A value of another type is kept but shows as an empty cell.
    const QVariant wrong[] = {QVariant(QString("5")),
                              QVariant(3),
                              QVariant(QString("x")),
                              QVariant(7),
                              QVariant(1.5),
                              QVariant(8),
                              QVariant(9),
                              QVariant(QString("1"))};
    for (int c = 0; c < 8; ++c)
        grid.SetValue(1, c, wrong[c]);
    QCOMPARE(Cell<QLineEdit>(grid, 1, 0)->text(), QString());
    QCOMPARE(Cell<QLineEdit>(grid, 1, 1)->text(), QString());
    QCOMPARE(Cell<QComboBox>(grid, 1, 3)->currentIndex(), -1);
    QCOMPARE(Cell<QLineEdit>(grid, 1, 4)->text(), QString());
    QCOMPARE(Cell<QLineEdit>(grid, 1, 5)->text(), QString());
    QCOMPARE(Cell<QLabel>(grid, 1, 6)->text(), QString());
    QCOMPARE(Cell<QCheckBox>(grid, 1, 7)->checkState(), Qt::Unchecked);
    QCOMPARE(grid.GetValue(1, 0), QVariant(QString("5")));

    grid.SetItemData(1, 42);
    grid.SetItemData64(1, int64_t(1) << 40);
    QCOMPARE(grid.GetItemData(1), 42);
    QCOMPARE(grid.GetItemData64(1), int64_t(1) << 40);
    QCOMPARE(grid.GetItemData64(0), int64_t(0));
}

void TWSGridTest::typedNumbersAndTexts() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Number", kNumber, 25);
    grid.InsertColumn(1, "Whole", kWhole, 25);
    grid.InsertColumn(2, "Text", kText | tws::kColUpperCase, 25);
    grid.InsertColumn(3, "Amount", kCurrency, 25);
    grid.InsertRow(0);
    grid.InsertRow(1);
    Show();
    grid.SetActiveCell(1, 0);
    EventLog log(grid);

    Type("1");
    QCOMPARE(grid.GetValue(1, 0), QVariant(1.0));
    Type("2");
    QCOMPARE(grid.GetValue(1, 0), QVariant(12.0));
    Type("a");
    QVERIFY(!grid.GetValue(1, 0).isValid());
    QCOMPARE(log.Changes(), QStringList({"CellChanged(1,0)", "CurSelChanged", "CellChanged(1,0)",
                                         "CurSelChanged", "CellChanged(1,0)", "CurSelChanged"}));
    QCOMPARE(Cell<QLineEdit>(grid, 1, 0)->text(), QString("12a")); // as typed while in the cell
    Key(Qt::Key_Tab);
    QCOMPARE(Cell<QLineEdit>(grid, 1, 0)->text(), QString()); // not a number: shown empty
    QCOMPARE(grid.GetTypedText(1, 0), QString());
    QCOMPARE(ActiveCell(grid), std::make_pair(1, 1));

    // Whole numbers are read as every number a user types: grouped, with a sign, never as the
    // leading digits of a text that is no number.
    Type("-4x2");
    QCOMPARE(Cell<QLineEdit>(grid, 1, 1)->text(), QString("-4x2"));
    QVERIFY(!grid.GetValue(1, 1).isValid());
    Key(Qt::Key_A, Qt::ControlModifier);
    Type("1,500");
    QCOMPARE(grid.GetValue(1, 1), QVariant(1500));
    Key(Qt::Key_A, Qt::ControlModifier);
    Type("2.5");
    QVERIFY(!grid.GetValue(1, 1).isValid());
    Cell<QLineEdit>(grid, 1, 1)->selectAll();
    QApplication::clipboard()->setText("-5");
    Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid.GetValue(1, 1), QVariant(-5));
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    QVERIFY(!grid.GetValue(1, 1).isValid()); // cleared whole number: empty

    Key(Qt::Key_Tab);
    Type("holstein");
    QCOMPARE(grid.GetValue(1, 2), QVariant(QString("HOLSTEIN")));
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    QCOMPARE(grid.GetValue(1, 2), QVariant(QString(""))); // cleared text: an empty text

    Key(Qt::Key_Tab);
    Type("12.75");
    QCOMPARE(grid.GetValue(1, 3).value<Currency>(), Currency::FromDouble(12.75));
    Key(Qt::Key_A, Qt::ControlModifier);
    Type("1,5"); // a grouping comma in English is no amount
    QVERIFY(!grid.GetValue(1, 3).isValid());

    // Back in the number cell, 3 reads 3.00 once the cell is left.
    grid.SetActiveCell(0, 0);
    Type("3");
    QCOMPARE(Cell<QLineEdit>(grid, 0, 0)->text(), QString("3"));
    Key(Qt::Key_Tab);
    QCOMPARE(Cell<QLineEdit>(grid, 0, 0)->text(), QString("3.00"));
    QCOMPARE(grid.GetValue(0, 0), QVariant(3.0));
}

void TWSGridTest::numberCellsThatKeepTheTypedText() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Milk", kNumber | tws::kColKeepTypedText, 25);
    grid.InsertColumn(1, "Fat", kNumber | tws::kColKeepTypedText, 25);
    grid.InsertColumn(2, "SCC", kWhole | tws::kColKeepTypedText, 25);
    grid.InsertColumn(3, "Price", kCurrency | tws::kColKeepTypedText, 25);
    grid.InsertRow(0);
    Show();
    // A sign or a mark alone, letters among digits, a number beyond a double: none is a number of
    // any kind, each stays shown for the host to refuse.
    const QString huge = "1" + QString(399, '0');
    for (int col : {0, 2, 3})
        for (const QString& text : {QString("-"), QString("."), QString("18O"), huge}) {
            grid.SetActiveCell(0, col);
            Key(Qt::Key_A, Qt::ControlModifier);
            Type(text);
            Key(Qt::Key_Tab);
            QVERIFY2(!grid.GetValue(0, col).isValid(), qPrintable(text));
            QCOMPARE(grid.GetTypedText(0, col), text);
            QCOMPARE(Cell<QLineEdit>(grid, 0, col)->text(), text);
        }
    grid.SetActiveCell(0, 2);
    Key(Qt::Key_A, Qt::ControlModifier);
    Type("300");
    QCOMPARE(grid.GetValue(0, 2), QVariant(300));
    QCOMPARE(grid.GetTypedText(0, 2), QString());
    grid.SetActiveCell(0, 0);
    Type("4O");
    Key(Qt::Key_Tab);
    // Not a number: the value stays empty, the text stays shown and the host can read it.
    QVERIFY(!grid.GetValue(0, 0).isValid());
    QCOMPARE(Cell<QLineEdit>(grid, 0, 0)->text(), QString("4O"));
    QCOMPARE(grid.GetTypedText(0, 0), QString("4O"));
    QCOMPARE(grid.GetTypedText(0, 1), QString());
    // A number typed over it, or a value the host sets, replaces it.
    grid.SetActiveCell(0, 0);
    Key(Qt::Key_A, Qt::ControlModifier);
    Type("4");
    QCOMPARE(grid.GetTypedText(0, 0), QString());
    QCOMPARE(grid.GetValue(0, 0), QVariant(4.0));
    grid.SetActiveCell(0, 1);
    Type("x");
    QCOMPARE(grid.GetTypedText(0, 1), QString("x"));
    grid.SetValue(0, 1, 2.5);
    QCOMPARE(grid.GetTypedText(0, 1), QString());
    QCOMPARE(Cell<QLineEdit>(grid, 0, 1)->text(), QString("2.50"));
}

void TWSGridTest::commaDecimalInSpanish() {
    SetInterfaceLanguage(kSpanish);
    auto restore = qScopeGuard([] { SetInterfaceLanguage(kEnglish); });
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Milk", kNumber, 50);
    grid.InsertColumn(1, "Price", kCurrency, 50);
    grid.InsertRow(0);
    Show();
    grid.SetActiveCell(0, 0);
    Type("3,5");
    QCOMPARE(grid.GetValue(0, 0), QVariant(3.5));
    Key(Qt::Key_Tab);
    QCOMPARE(Cell<QLineEdit>(grid, 0, 0)->text(), QString("3,50"));
    Type("0,25");
    QCOMPARE(grid.GetValue(0, 1).value<Currency>(), Currency::FromDouble(0.25));
    // The point is still understood, and two separators are no number.
    grid.SetActiveCell(0, 0);
    Type("7.5");
    QCOMPARE(grid.GetValue(0, 0), QVariant(7.5));
    Type(",1");
    QVERIFY(!grid.GetValue(0, 0).isValid());
}

void TWSGridTest::tabWalksTheCellsAndScrolls() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Cow", kStatic, 30);
    grid.InsertColumn(1, "Milk", kNumber, 35);
    grid.InsertColumn(2, "Fat", kNumber, 35);
    grid.BeginUpdate();
    for (int r = 0; r < 40; ++r) {
        grid.InsertRow(r);
        grid.SetValue(r, 0, QString("Cow %1").arg(r));
    }
    grid.EndUpdate();
    Show();
    auto* firstLabel = Cell<QLabel>(grid, 0, 0);
    QVERIFY(Cell<QWidget>(grid, 5, 0));
    int visible = 0;
    while (Cell<QWidget>(grid, visible, 0))
        ++visible;
    QVERIFY(visible > 3 && visible < 40);

    grid.SetActiveCell(0, 1);
    Key(Qt::Key_Tab);
    QCOMPARE(ActiveCell(grid), std::make_pair(0, 2));
    Key(Qt::Key_Tab); // the read-only column is no stop
    QCOMPARE(ActiveCell(grid), std::make_pair(1, 1));
    Key(Qt::Key_Backtab);
    QCOMPARE(ActiveCell(grid), std::make_pair(0, 2));

    // At the last screen row, Tab scrolls one row.
    grid.SetActiveCell(visible - 1, 2);
    QCOMPARE(firstLabel->text(), QString(" Cow 0"));
    Key(Qt::Key_Tab);
    QCOMPARE(ActiveCell(grid), std::make_pair(visible, 1));
    QCOMPARE(firstLabel->text(), QString(" Cow 1"));
    // Shift+Tab at the first screen row scrolls back.
    grid.SetActiveCell(1, 1);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(ActiveCell(grid), std::make_pair(0, 2));
    QCOMPARE(firstLabel->text(), QString(" Cow 0"));
    // From the first cell Shift+Tab wraps to the last cell of the last row; Tab wraps back.
    grid.SetActiveCell(0, 1);
    Key(Qt::Key_Backtab);
    QCOMPARE(ActiveCell(grid), std::make_pair(39, 2));
    Key(Qt::Key_Tab);
    QCOMPARE(ActiveCell(grid), std::make_pair(0, 1));
    QCOMPARE(firstLabel->text(), QString(" Cow 0"));
    // The focus never leaves the grid.
    QVERIFY(grid.GetControl()->isAncestorOf(Focus()));
}

void TWSGridTest::enterEscapeAndArrows() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Note", kText, 40);
    grid.InsertColumn(1, "Result", kChoice, 30);
    grid.InsertColumn(2, "Date", kDate, 30);
    grid.SetChoices(1, "Pregnant\tOpen\tRecheck");
    grid.InsertRow(0);
    grid.SetValue(0, 2, QVariant::fromValue(DateTime(2026, 5, 20)));
    Show();
    EventLog log(grid);

    // Arrows move the caret in a text cell and change nothing.
    grid.SetActiveCell(0, 0);
    Type("ab");
    log.m_events.clear();
    Key(Qt::Key_Left);
    Type("X");
    QCOMPARE(grid.GetValue(0, 0), QVariant(QString("aXb")));
    QCOMPARE(log.Changes(), QStringList({"CellChanged(0,0)", "CurSelChanged"}));

    // In a choice cell Down picks the next item.
    grid.SetActiveCell(0, 1);
    log.m_events.clear();
    Key(Qt::Key_Down);
    QCOMPARE(grid.GetValue(0, 1), QVariant(QString("Pregnant")));
    Key(Qt::Key_Down);
    QCOMPARE(grid.GetValue(0, 1), QVariant(QString("Open")));
    QCOMPARE(log.Changes(),
             QStringList({"CellChanged(0,1)", "CurSelChanged", "CellChanged(0,1)", "CurSelChanged"}));

    // In a date cell Up steps the month field; the arrow itself reports nothing more.
    grid.SetActiveCell(0, 2);
    log.m_events.clear();
    Key(Qt::Key_Up);
    QCOMPARE(grid.GetValue(0, 2).value<DateTime>(), DateTime(2026, 6, 20));
    QCOMPARE(log.Changes(), QStringList({"CellChanged(0,2)"}));
    QCOMPARE(grid.GetCurSel(), 0);

    // Escape closes the dialog; what was typed stays in the grid for the dialog to ignore.
    grid.SetActiveCell(0, 0);
    Type("Z");
    Key(Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(grid.GetValue(0, 0), QVariant(QString("Z")));

    // Enter in a cell is the dialog's OK.
    Show();
    grid.SetActiveCell(0, 0);
    Type("done");
    Key(Qt::Key_Return);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(grid.GetValue(0, 0), QVariant(QString("done")));
}

void TWSGridTest::choiceLists() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Result", kChoice, 50);
    grid.InsertColumn(1, "Breed", kChoice | tws::kColEditableChoice | tws::kColSorted, 50);
    grid.SetChoices(0, "A\t\tB\t");
    grid.SetChoices(1, "Holstein\tAyrshire\tJersey");
    grid.InsertRow(0);
    grid.InsertRow(1);
    Show();
    auto* box = Cell<QComboBox>(grid, 0, 0);
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(1), QString()); // the empty piece is a choice, the trailing TAB is not
    auto* breeds = Cell<QComboBox>(grid, 0, 1);
    QCOMPARE(breeds->itemText(0), QString("Ayrshire")); // sorted

    // SetChoices keeps a shown value that is still a choice and clears one that is not.
    grid.SetValue(0, 0, QString("B"));
    grid.SetValue(1, 0, QString("B"));
    grid.SetChoices(0, "B\tC");
    QCOMPARE(Cell<QComboBox>(grid, 0, 0)->currentText(), QString("B"));
    grid.SetChoices(0, "C\tD");
    QCOMPARE(Cell<QComboBox>(grid, 0, 0)->currentIndex(), -1);
    QCOMPARE(grid.GetValue(0, 0), QVariant(QString("B"))); // the value itself is the host's

    // An editable choice completes what is typed with the first matching item.
    EventLog log(grid);
    grid.SetActiveCell(1, 1);
    log.m_events.clear();
    Type("je");
    QCOMPARE(grid.GetValue(1, 1), QVariant(QString("Jersey")));
    QCOMPARE(breeds->findChild<QLineEdit*>() ? Cell<QComboBox>(grid, 1, 1)->lineEdit()->selectedText()
                                             : QString(),
             QString("rsey"));
    QCOMPARE(log.Changes().count("CellChanged(1,1)"), 2); // once per key
    // Any text is allowed in an editable choice.
    Key(Qt::Key_A, Qt::ControlModifier);
    Type("Kerry");
    QCOMPARE(grid.GetValue(1, 1), QVariant(QString("Kerry")));
    Key(Qt::Key_Tab);
    QCOMPARE(Cell<QComboBox>(grid, 1, 1)->currentText(), QString("Kerry"));
}

void TWSGridTest::dateCellsAndTheClearedDate() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Due", kDate | tws::kColAllowNoDate, 50);
    grid.InsertColumn(1, "Seen", kDate, 50);
    grid.InsertRow(0);
    grid.InsertRow(1);
    Show();
    // A new cell of a column that allows no date holds no date, shown as an empty field.
    QVERIFY(grid.GetValue(0, 0).value<DateTime>().IsNull());
    auto* due = Cell<QWidget>(grid, 0, 0);
    auto* field = due->findChild<QDateEdit*>();
    QCOMPARE(field->text().trimmed(), QString());

    grid.SetValue(0, 0, QVariant::fromValue(DateTime(2026, 1, 15)));
    QCOMPARE(field->text(), QString("1/15/2026"));
    EventLog log(grid);
    // The user clears the date with the check box.
    auto* check = due->findChild<QCheckBox*>();
    QVERIFY(check && check->isChecked());
    QTest::mouseClick(check, Qt::LeftButton, {}, IndicatorCentre(check));
    QVERIFY(grid.GetValue(0, 0).value<DateTime>().IsNull());
    QCOMPARE(grid.GetValue(0, 0).typeId(), qMetaTypeId<DateTime>());
    QCOMPARE(field->text().trimmed(), QString());
    QVERIFY(!field->text().contains("1899"));
    QCOMPARE(log.Changes(),
             QStringList({"CurSelChanged", "CellChanged(0,0)"})); // the click also focuses the cell
    // Switching it back on gives today.
    QTest::mouseClick(check, Qt::LeftButton, {}, IndicatorCentre(check));
    QCOMPARE(grid.GetValue(0, 0).value<DateTime>(), DateTime::Today());

    // Day 0 and a day count both show as a date would: day 0 as no date.
    grid.SetValue(1, 0, QVariant::fromValue(DateTime(0.0)));
    QCOMPARE(Cell<QWidget>(grid, 1, 0)->findChild<QDateEdit*>()->text().trimmed(), QString());
    grid.SetValue(1, 1, QVariant(DateTime(2026, 2, 1).Days()));
    QCOMPARE(Cell<QWidget>(grid, 1, 1)->findChild<QDateEdit*>()->text(), QString("2/1/2026"));
    // An empty value in a column without the check box shows no stale date of another row.
    grid.SetValue(1, 1, QVariant());
    QCOMPARE(Cell<QWidget>(grid, 1, 1)->findChild<QDateEdit*>()->text().trimmed(), QString());
    QVERIFY(!Cell<QWidget>(grid, 1, 1)->findChild<QCheckBox*>());

    // Typing a day is reported for the key and again for the change it makes.
    grid.SetActiveCell(0, 1);
    log.m_events.clear();
    auto* seen = Cell<QWidget>(grid, 0, 1)->findChild<QDateEdit*>();
    seen->setSelectedSection(QDateTimeEdit::MonthSection);
    Type("7");
    QCOMPARE(grid.GetValue(0, 1).value<DateTime>().GetMonth(), 7);
    QVERIFY(log.Changes().count("CellChanged(0,1)") >= 2);
    QVERIFY(!log.Changes().contains("CurSelChanged"));
}

void TWSGridTest::checkBoxes() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Done", kCheck, 30);
    grid.InsertColumn(1, "Cow", kText, 70);
    grid.SetEnableNewRow(true);
    grid.InsertRow(0);
    Show();
    EventLog log(grid);
    auto* check = Cell<QCheckBox>(grid, 0, 0);
    QTest::mouseClick(check, Qt::LeftButton, {}, IndicatorCentre(check));
    QCOMPARE(grid.GetValue(0, 0), QVariant(1));
    QCOMPARE(log.Changes(), QStringList({"CellChanged(0,0)"}));
    // A check box in the new row stores its state there without making it a row.
    log.m_events.clear();
    auto* newRowCheck = Cell<QCheckBox>(grid, 1, 0);
    QTest::mouseClick(newRowCheck, Qt::LeftButton, {}, IndicatorCentre(newRowCheck));
    QCOMPARE(grid.GetValue(1, 0), QVariant(1));
    QCOMPARE(log.Changes(), QStringList({"CellChanged(1,0)"}));
    QCOMPARE(grid.GetNumRows(), 1);
    QCOMPARE(grid.GetCurSel(), -1); // check boxes leave the current row alone
}

void TWSGridTest::deletingRows() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Cow", kText, 100);
    for (int r = 0; r < 4; ++r) {
        grid.InsertRow(r);
        grid.SetValue(r, 0, QString("Cow %1").arg(r));
    }
    Show();
    EventLog log(grid);
    grid.SetCurSel(3);
    QVERIFY(grid.DeleteRow(1));
    QCOMPARE(grid.GetNumRows(), 3);
    QCOMPARE(grid.GetValue(1, 0), QVariant(QString("Cow 2")));
    QCOMPARE(Cell<QLineEdit>(grid, 1, 0)->text(), QString("Cow 2"));
    QVERIFY(!Cell<QLineEdit>(grid, 3, 0));
    // The current row was past the end: it moved, and the host hears of it.
    QCOMPARE(grid.GetCurSel(), 2);
    QCOMPARE(log.Changes(), QStringList({"CurSelChanged"}));
    log.m_events.clear();
    grid.SetCurSel(1);
    QVERIFY(grid.DeleteRow(2));
    QCOMPARE(grid.GetCurSel(), 1);
    QVERIFY(log.Changes().isEmpty());

    grid.DeleteAllRows();
    QCOMPARE(grid.GetNumRows(), 0);
    QCOMPARE(grid.GetCurSel(), -1);
    QCOMPARE(log.Changes(), QStringList({"CurSelChanged"}));
    log.m_events.clear();
    grid.DeleteAllRows(); // nothing stored: nothing happens
    QVERIFY(log.Changes().isEmpty());
    QVERIFY(!Cell<QLineEdit>(grid, 0, 0));
}

void TWSGridTest::theNewRow() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Cow", kText, 50);
    grid.InsertColumn(1, "Milk", kNumber, 50);
    grid.SetEnableNewRow(true);
    QCOMPARE(grid.GetNumRows(), 0);
    QVERIFY(!grid.DeleteRow(0));
    QCOMPARE(grid.GetNumRows(), 0);
    QCOMPARE(RefusalCode([&] { grid.InsertRow(1); }), tws::kErrInvalidArgument); // rows go before it
    Show();
    // Only the first cell of the new row is shown.
    QVERIFY(Cell<QLineEdit>(grid, 0, 0)->isVisible());
    QVERIFY(!Cell<QLineEdit>(grid, 0, 1)->isVisible());

    EventLog log(grid);
    grid.SetActiveCell(0, 0);
    log.m_events.clear();
    Type("D");
    QCOMPARE(log.Changes(), QStringList({"RowAdded(0)", "CellChanged(0,0)", "CurSelChanged"}));
    QCOMPARE(grid.GetNumRows(), 1);
    QCOMPARE(grid.GetCurSel(), 0);
    Type("aisy");
    QCOMPARE(grid.GetValue(0, 0), QVariant(QString("Daisy")));
    QCOMPARE(Cell<QLineEdit>(grid, 0, 0)->text(), QString("Daisy"));
    QCOMPARE(log.Changes().count("RowAdded(0)"), 1);
    QVERIFY(Cell<QLineEdit>(grid, 0, 1)->isVisible());
    QVERIFY(Cell<QLineEdit>(grid, 1, 0)->isVisible());
    QVERIFY(!Cell<QLineEdit>(grid, 1, 1)->isVisible());

    Key(Qt::Key_Tab);
    Type("21.5");
    QCOMPARE(grid.GetValue(0, 1), QVariant(21.5));
    Key(Qt::Key_Tab); // on to the new row's first cell
    QCOMPARE(ActiveCell(grid), std::make_pair(1, 0));
    log.m_events.clear();
    Type("Bella");
    QCOMPARE(log.Changes().first(), QString("RowAdded(1)"));
    QCOMPARE(grid.GetNumRows(), 2);
    QVERIFY(!grid.DeleteRow(2));
    QVERIFY(grid.DeleteRow(0));
    QCOMPARE(grid.GetValue(0, 0), QVariant(QString("Bella")));

    // DeleteAllRows leaves exactly the new row.
    grid.DeleteAllRows();
    QCOMPARE(grid.GetNumRows(), 0);
    QVERIFY(Cell<QLineEdit>(grid, 0, 0)->isVisible());
    QVERIFY(!Cell<QLineEdit>(grid, 1, 0));
    // Switching the new row off takes the blank row away.
    grid.SetEnableNewRow(false);
    QCOMPARE(grid.GetNumRows(), 0);
    QCOMPARE(RefusalCode([&] { grid.GetValue(0, 0); }), tws::kErrInvalidArgument);
}

void TWSGridTest::hostCallsRaiseNoEvents() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Result", kChoice, 50);
    grid.InsertColumn(1, "Milk", kNumber, 50);
    Show();
    EventLog log(grid);
    grid.InsertRow(0);
    grid.InsertRow(1);
    grid.SetChoices(0, "A\tB");
    grid.SetValue(0, 0, QString("A"));
    grid.SetValue(1, 1, 4.5);
    grid.SetCurSel(1);
    grid.EnsureVisible(1);
    grid.BeginUpdate();
    grid.InsertRow(2);
    grid.EndUpdate();
    grid.SetFontSize(16);
    QCOMPARE(grid.GetFontSize(), 16);
    QCOMPARE(grid.GetCurSel(), 0); // a new font puts the current row back to the top
    QVERIFY(log.m_events.isEmpty());
    QCOMPARE(grid.GetValue(1, 1), QVariant(4.5));
    QCOMPARE(Cell<QLineEdit>(grid, 1, 1)->text(), QString("4.50"));
    // Properties the program never uses are kept as set.
    grid.SetGridName("Test day");
    grid.SetAllowDelete(true);
    QCOMPARE(grid.GetGridName(), QString("Test day"));
    QVERIFY(grid.GetAllowDelete());
    QVERIFY(!grid.GetAllowMove());
    grid.SetCurSel(-1);
    QCOMPARE(grid.GetCurSel(), -1);
    QVERIFY(log.m_events.isEmpty());
}

void TWSGridTest::moveAndActiveCell() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Milk", kNumber, 30);
    grid.InsertColumn(1, "Cow", kStatic, 30);
    grid.InsertColumn(2, "Fat", kNumber, 40);
    for (int r = 0; r < 3; ++r)
        grid.InsertRow(r);
    Show();
    EventLog log(grid);
    grid.SetActiveCell(0, 0);
    QCOMPARE(log.m_events.last(), QString("SetFocus"));
    grid.MoveActiveCell(false);
    QCOMPARE(ActiveCell(grid), std::make_pair(0, 2)); // the read-only column is skipped
    QVERIFY(log.m_events.contains("KillFocus"));
    grid.MoveActiveCell(false);
    QCOMPARE(ActiveCell(grid), std::make_pair(1, 0));
    grid.SetActiveCell(2, 2);
    grid.MoveActiveCell(false);
    QCOMPARE(ActiveCell(grid), std::make_pair(0, 0));
    grid.MoveActiveCell(true);
    QCOMPARE(ActiveCell(grid), std::make_pair(2, 2));
    QCOMPARE(grid.GetCurSel(), 2);
    // Outside the grid: no active cell, and moving does nothing.
    m_dialog->findChild<QPushButton*>()->setFocus();
    QCOMPARE(ActiveCell(grid), std::make_pair(-1, -1));
    grid.MoveActiveCell(false);
    QCOMPARE(ActiveCell(grid), std::make_pair(-1, -1));
    QCOMPARE(log.m_events.last(), QString("KillFocus"));
}

void TWSGridTest::choicesReachTheEditorsOnScreen() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Result", kChoice, 50);
    grid.InsertColumn(1, "Note", kText, 50);
    grid.SetChoices(0, "Open\tPregnant");
    for (int r = 0; r < 3; ++r) {
        grid.InsertRow(r);
        grid.SetValue(r, 0, QString("Open"));
    }
    Show();
    const auto items = [&](int visibleRow) {
        QStringList texts;
        auto* box = Cell<QComboBox>(grid, visibleRow, 0);
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };

    // Changed inside BeginUpdate/EndUpdate, with a row added meanwhile: every editor on screen,
    // old or new, offers the new list once EndUpdate has run.
    grid.BeginUpdate();
    grid.SetChoices(0, "Open\tPregnant\tRecheck");
    grid.InsertRow(3);
    grid.SetValue(1, 0, QString("Recheck"));
    grid.SetValue(3, 0, QString("Pregnant"));
    grid.EndUpdate();
    const QStringList three{"Open", "Pregnant", "Recheck"};
    for (int v = 0; v < 4; ++v)
        QCOMPARE(items(v), three);
    QCOMPARE(Cell<QComboBox>(grid, 1, 0)->currentText(), QString("Recheck"));
    QCOMPARE(Cell<QComboBox>(grid, 3, 0)->currentText(), QString("Pregnant"));

    // Changed outside a bracket: at once; a value that is no longer a choice shows no selection
    // and stays stored.
    grid.SetChoices(0, "Pregnant\tRecheck");
    for (int v = 0; v < 4; ++v)
        QCOMPARE(items(v), QStringList({"Pregnant", "Recheck"}));
    QCOMPARE(Cell<QComboBox>(grid, 0, 0)->currentIndex(), -1);
    QCOMPARE(grid.GetValue(0, 0), QVariant(QString("Open")));
    QCOMPARE(Cell<QComboBox>(grid, 1, 0)->currentText(), QString("Recheck"));

    // A bracket with nothing but the new list: the user picks from it at once.
    grid.BeginUpdate();
    grid.SetChoices(0, "Dry\tOpen");
    grid.EndUpdate();
    QCOMPARE(items(2), QStringList({"Dry", "Open"}));
    QCOMPARE(Cell<QComboBox>(grid, 2, 0)->currentText(), QString("Open"));
    grid.SetActiveCell(2, 0);
    Key(Qt::Key_Up);
    QCOMPARE(grid.GetValue(2, 0), QVariant(QString("Dry")));
}

void TWSGridTest::tabAtEveryEdgeWithTheNewRow() {
    // The new row shows only its first cell; read-only there, it has no cell to walk to.
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Cow", kStatic, 30);
    grid.InsertColumn(1, "Milk", kNumber, 35);
    grid.InsertColumn(2, "Fat", kNumber, 35);
    grid.SetEnableNewRow(true);
    const int rows = 30;
    grid.BeginUpdate();
    for (int r = 0; r < rows; ++r)
        grid.InsertRow(r);
    grid.EndUpdate();
    Show();
    int visible = 0;
    while (Cell<QWidget>(grid, visible, 0))
        ++visible;
    QVERIFY(visible > 3 && visible < rows);

    // Forward through every cell and the wrap, then back the whole way.
    grid.SetActiveCell(0, 1);
    for (int step = 1; step <= 2 * rows; ++step) {
        Key(Qt::Key_Tab);
        const int at = step % (2 * rows);
        QCOMPARE(ActiveCell(grid), std::make_pair(at / 2, 1 + at % 2));
    }
    for (int step = 1; step <= 2 * rows; ++step) {
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        const int at = (2 * rows - step) % (2 * rows);
        QCOMPARE(ActiveCell(grid), std::make_pair(at / 2, 1 + at % 2));
    }
    // At the edges of the screen and of the rows, with the host's own moves too.
    const struct {
        int row, col;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::pair<int, int> after;
    } edges[] = {
        {rows - 1, 2, Qt::Key_Tab, Qt::NoModifier, {0, 1}},
        {0, 1, Qt::Key_Backtab, Qt::NoModifier, {rows - 1, 2}},
        {0, 1, Qt::Key_Tab, Qt::ShiftModifier, {rows - 1, 2}},
        {visible - 1, 2, Qt::Key_Tab, Qt::NoModifier, {visible, 1}},
        {visible, 1, Qt::Key_Backtab, Qt::NoModifier, {visible - 1, 2}},
    };
    for (const auto& edge : edges) {
        grid.SetActiveCell(edge.row, edge.col);
        Key(edge.key, edge.mods);
        QCOMPARE(ActiveCell(grid), edge.after);
        QVERIFY(grid.GetControl()->isAncestorOf(Focus()));
    }
    grid.SetActiveCell(rows - 1, 2);
    grid.MoveActiveCell(false);
    QCOMPARE(ActiveCell(grid), std::make_pair(0, 1));
    grid.MoveActiveCell(true);
    QCOMPARE(ActiveCell(grid), std::make_pair(rows - 1, 2));
    QCOMPARE(grid.GetNumRows(), rows);
}

void TWSGridTest::propertyPage() {
    QWidget parent;
    QString error;
    QWidget* page = platform::ControlFactory::Create(tws::kGridPropPageProgId, &parent, &error);
    QVERIFY2(page, qPrintable(error));
    QCOMPARE(page->windowTitle(), QString("General"));
    QCOMPARE(page->findChild<QLabel*>()->text(),
             QString("TODO: Place controls to manipulate properties of TWSGrid Control on this dialog."));
    // The protocol design dialog's handle is the same grid handle.
    CGrid handle;
    QVERIFY(handle.Create(&parent, 1877, QRect(0, 0, 200, 100), &error));
    QCOMPARE(handle.GetNumRows(), 0);
}

void TWSGridTest::aboutBox() {
    QString title, text;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        title = box->windowTitle();
        text = box->findChild<QLabel*>("AboutText")->text();
        QTest::mouseClick(box->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
    });
    Grid().AboutBox();
    QCOMPARE(title, QString("About TWSGrid Control"));
    QCOMPARE(text, QString("TWSGrid Control, Version 1.0"));
}

void TWSGridTest::thousandRowsKeepOneEditorRowPerScreenRow() {
    CTWSGrid& grid = Grid();
    for (int c = 0; c < 20; ++c)
        grid.InsertColumn(c, QString("C%1").arg(c), kText, 5);
    grid.BeginUpdate();
    for (int r = 0; r < 1000; ++r) {
        grid.InsertRow(r);
        grid.SetValue(r, 0, QString("row %1").arg(r));
    }
    grid.EndUpdate();
    Show();
    QCOMPARE(grid.GetNumRows(), 1000);
    int visible = 0;
    while (Cell<QWidget>(grid, visible, 0))
        ++visible;
    QVERIFY(visible > 0 && visible < 30);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int editors = grid.GetControl()->findChildren<QLineEdit*>().size();
    QCOMPARE(editors, visible * 20);

    auto* bar = grid.GetControl()->findChild<QScrollBar*>();
    QVERIFY(bar->isEnabled());
    bar->setValue(bar->maximum());
    QCOMPARE(Cell<QLineEdit>(grid, visible - 1, 0)->text(), QString("row 999"));
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(Cell<QLineEdit>(grid, visible - 1, 0)->text(), QString("row 998"));
    grid.EnsureVisible(500);
    QCOMPARE(Cell<QLineEdit>(grid, 0, 0)->text(), QString("row 500"));
    grid.SetActiveCell(10, 3);
    QCOMPARE(Cell<QLineEdit>(grid, 0, 0)->text(), QString("row 10"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(grid.GetControl()->findChildren<QLineEdit*>().size(), editors);
    // A larger window shows more rows, and all of them once they fit.
    m_dialog->resize(700, 2000);
    grid.GetControl()->resize(680, 1900);
    int more = 0;
    while (Cell<QWidget>(grid, more, 0))
        ++more;
    QVERIFY(more > visible);
}

void TWSGridTest::clearAndRefill() {
    CTWSGrid& grid = Grid();
    Show();
    EventLog log(grid);
    for (int round = 0; round < 50; ++round) {
        grid.Clear();
        grid.InsertColumn(0, "Cow", kText, 50);
        grid.InsertColumn(1, "Milk", kNumber, 50);
        grid.InsertRow(0);
        grid.InsertRow(1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(grid.GetControl()->findChildren<QLineEdit*>().size(), 4);
    log.m_events.clear();
    grid.SetActiveCell(1, 1);
    Type("8");
    QCOMPARE(grid.GetValue(1, 1), QVariant(8.0));
    QVERIFY(log.Changes().contains("CellChanged(1,1)"));
    m_dialog->findChild<QPushButton*>()->setFocus();
    log.m_events.clear();
    grid.Clear();
    QCOMPARE(log.m_events, QStringList({"CurSelChanged"})); // rows were stored
    QCOMPARE(grid.GetNumRows(), 0);
    QCOMPARE(grid.GetCurSel(), -1);
    QCOMPARE(RefusalCode([&] { grid.SetChoices(0, "A"); }), tws::kErrInvalidArgument);
}

void TWSGridTest::hostClearsTheGridFromAnEvent() {
    CTWSGrid& grid = Grid();
    grid.InsertColumn(0, "Cow", kText, 100);
    grid.SetEnableNewRow(true);
    grid.InsertRow(0);
    Show();
    int calls = 0;
    connect(&grid, &CTWSGrid::CellChanged, this, [&](int, int) {
        ++calls;
        grid.DeleteAllRows(); // the editor being typed in goes away under the user's key
    });
    grid.SetActiveCell(1, 0);
    Type("ab");
    QCOMPARE(grid.GetNumRows(), 0);
    QVERIFY(calls >= 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid.SetActiveCell(0, 0);
    Type("c");
    QCOMPARE(grid.GetNumRows(), 0);
}

void TWSGridTest::missingControlLibrary() {
    const QStringList folders = platform::ControlFactory::SearchFolders();
    QTemporaryDir empty;
    platform::ControlFactory::SetSearchFolders({empty.path()});
    auto restore = qScopeGuard([&] { platform::ControlFactory::SetSearchFolders(folders); });
    int messages = 0;
    auto previous = platform::SetMessageSink([&](const platform::MessageRequest&) {
        ++messages;
        return int(platform::IDOK);
    });
    HostDialog dialog;
    QVERIFY(!dialog.m_created);
    QVERIFY(!dialog.m_error.isEmpty());
    QVERIFY(!dialog.m_grid.IsCreated());
    QCOMPARE(dialog.exec(), -1);
    QCOMPARE(messages, 0);
    platform::SetMessageSink(previous);
}

QTEST_MAIN(TWSGridTest)
#include "TWSGridTest.moc"
