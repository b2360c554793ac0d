// The property-list control as the program meets it: created by the control factory and driven
// through the wrapper, with the user at the keyboard.
#include "windowkit/ui/TWSProperty.h"

#include "TWSProperty/PropertyAutomation.h"
#include "database/TranslationMap.h"
#include "platform/ui/ControlFactory.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace twsproperty;

namespace {

QStringList ItemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The picker window of a multi-choice field, when it is shown.
QWidget* OpenPicker() {
    // The picker is a top-level window of its own, so a search below the control would miss it;
    // its title is the key. A picker that still exists but is hidden counts as closed, which lets
    // tests check closing with !OpenPicker().
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String("Check Items to be Included"))
            return w;
    return nullptr;
}

// True only when the call throws a DispatchException carrying exactly this code. A call that
// returns normally and one that throws another code both give false, and an exception of another
// type passes through to the test.
bool Throws(const std::function<void()>& call, long code) {
    try {
        call();
    } catch (const platform::DispatchException& e) {
        return e.Code() == code;
    }
    return false;
}

} // namespace

// QtTest runs the private slots as tests, apart from initTestCase, init and cleanup and the slots
// ending in _data, which feed rows to the test of the same name. The helpers below sit outside the
// slots section so that they are not run as tests. Each test, and each data row, starts with a new
// dialog and an empty control, so no test depends on rows left by another.
class TWSPropertyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyControlRefusesRowAccess();
    void insertRowPlacesAndKeepsHostData();
    void textRowsEditedByKeyboard();
    void wholeNumberRowsReadAsNumbers_data();
    void wholeNumberRowsReadAsNumbers();
    void wholeNumberRowWrittenByHost();
    void choiceRowsEditedByKeyboard();
    void trueFalseRowEditedByKeyboard();
    void dateRowEditedByKeyboard();
    void multiChoiceRowEditedByKeyboard();
    void richTextRowEditedByKeyboardAndMenu();
    void choiceListStrings_data();
    void choiceListStrings();
    void multiChoiceValues_data();
    void multiChoiceValues();
    void markupRoundTrips_data();
    void markupRoundTrips();
    void relationshipColumnShowsAndHidesTheField();
    void enumListFetchedOnceOrEveryTime();
    void enumListForMultiChoice();
    void editableChoiceKeepsTypedTextAcrossFetch();
    void hostClearingWhileAnsweringIsSafe();
    void tabWalksRowsInCreationOrder();
    void tabLeavesEveryKindOfField();
    void clearStartsIdentifiersAgain();
    void setActiveRowScrollsIntoView();
    void aboutBoxShowsItsTexts();
    void propertyPage();
    void wrapperWithoutControlRefusesCalls();

private:
    // Asks the application for the focus, so it follows the keyboard after a Tab or an arrow key.
    // FieldOf, by contrast, moves the focus first and asks the host dialog.
    QWidget* FocusField() const { return QApplication::focusWidget(); }
    QWidget* FieldOf(long row);

    // The dialog is declared before the wrapper so that, should both still exist at destruction,
    // the wrapper goes first, the same order cleanup uses. m_control is a borrowed pointer: init
    // sets it again for each test, and nothing here deletes it.
    std::unique_ptr<QDialog> m_host;
    std::unique_ptr<CTWSProperty> m_prop;
    QWidget* m_control = nullptr;
};

// Several tests compare shown words such as "Don't Care", "True" and "&Bold", so the language is
// fixed once before any control is made.
void TWSPropertyTest::initTestCase() {
    SetInterfaceLanguage(kEnglish);
}

// The dialog must exist before Create, which takes it as the parent. The number 1231 passed here
// comes back as the control's object name, "1231".
void TWSPropertyTest::init() {
    m_host = std::make_unique<QDialog>();
    m_host->resize(360, 200);
    m_prop = std::make_unique<CTWSProperty>();
    std::string error;
    QVERIFY2(m_prop->Create(m_host.get(), QRect(10, 10, 340, 166), 1231, &error), error.c_str());
    m_control = m_prop->GetControl();
    QCOMPARE(m_control->objectName(), QString("1231"));
    m_host->show();
    // Keyboard tests need an active window: without one QApplication::focusWidget() gives null and
    // FocusField would have nothing to send keys to.
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
}

void TWSPropertyTest::cleanup() {
    m_prop.reset();
    m_host.reset();
}

// The value field of a row: the window that takes the focus when the row is made active with the
// relationship column hidden.
QWidget* TWSPropertyTest::FieldOf(long row) {
    // This moves the focus as a side effect, so calling it only to get a pointer still changes the
    // active row. With the relationship column showing it would return the relationship box, and
    // for a row without a field it would return whatever had the focus before.
    m_prop->SetActiveRow(row);
    return m_host->focusWidget();
}

void TWSPropertyTest::emptyControlRefusesRowAccess() {
    QCOMPARE(m_prop->GetNumRows(), 0L);
    // -1 stands for no active row, both here and when a row without a field is asked to become
    // active.
    QCOMPARE(m_prop->GetActiveRow(), -1L);
    QVERIFY(m_prop->GetShowRelationshipColumn());
    QVERIFY(m_prop->GetVisible());
    // Each call is wrapped on its own so that one throw does not hide the calls after it. Row 0 is
    // already out of range while the control is empty, and a negative insert position is refused
    // in the same way.
    const std::vector<std::function<void()>> calls = {
        [&] { m_prop->GetValue(0); },
        [&] { m_prop->SetValue(0, 1); },
        [&] { m_prop->GetType(0); },
        [&] { m_prop->GetRelationship(0); },
        [&] { m_prop->SetRelationship(0, 1); },
        [&] { m_prop->SetRow(0, 1, 1); },
        [&] { m_prop->GetItemData(0); },
        [&] { m_prop->SetItemData64(0, 5); },
        [&] { m_prop->SetChoiceList(0, "a|b"); },
        [&] { m_prop->SetActiveRow(0); },
        [&] { m_prop->InsertRow(-1, "Bad", 1, ""); },
    };
    for (const auto& call : calls)
        QVERIFY(Throws(call, kInvalidArgument));
    // Setting the row count fails with a code of its own even for a plausible number; rows come
    // only from InsertRow.
    QVERIFY(Throws([&] { m_prop->SetNumRows(3); }, kSetNotSupported));

    m_prop->InsertRow(1, "Beyond the end", 1, ""); // ignored without a complaint
    QCOMPARE(m_prop->GetNumRows(), 0L);
    m_prop->InsertRow(0, "Cost", 1, "");
    // With one row the valid range is 0 to 0, so an index equal to the count is refused just as -1
    // is, and neither failed read adds a row.
    QVERIFY(Throws([&] { m_prop->GetValue(1); }, kInvalidArgument));
    QVERIFY(Throws([&] { m_prop->GetValue(-1); }, kInvalidArgument));
    QCOMPARE(m_prop->GetNumRows(), 1L);
}

void TWSPropertyTest::insertRowPlacesAndKeepsHostData() {
    m_prop->BeginUpdate();
    m_prop->InsertRow(0, "First", 1, "");
    m_prop->InsertRow(1, "Second", 3, "");
    // Inserting at 0 pushes the others down: First moves to row 1 and Second to row 2. That is why
    // the types below read 1 and 3 at those places.
    m_prop->InsertRow(0, "New first", 0x40002, "x|y");
    m_prop->EndUpdate();
    QCOMPARE(m_prop->GetNumRows(), 3L);
    // 0x40002 is 262144 + 2, flag bits plus type 2. GetType returns the whole number, so a caller
    // that wants the bare type has to mask the flags off itself.
    QCOMPARE(m_prop->GetType(0), 262146L); // flag bits come back too
    QCOMPARE(m_prop->GetType(1), 1L);
    QCOMPARE(m_prop->GetType(2), 3L);

    m_prop->SetItemData(1, -7);
    // The value needs 37 bits, so storage or a return type of only 32 bits would cut it and fail
    // the comparison below.
    m_prop->SetItemData64(1, 0x123456789ALL);
    QCOMPARE(m_prop->GetItemData(1), -7);
    QCOMPARE(m_prop->GetItemData64(1), 0x123456789ALL);
    // Row 0 was never given data: both numbers start at zero, and writing to row 1 must not touch
    // its neighbour.
    QCOMPARE(m_prop->GetItemData(0), 0);
    QCOMPARE(m_prop->GetItemData64(0), 0LL);
    m_prop->SetItemData(1, 3);
    QCOMPARE(m_prop->GetItemData64(1), 0x123456789ALL); // the two are separate

    // A row of a type the control does not know shows its label only.
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(3, "Not shown", 255, "");
    // There is no field to take the focus, so this call neither throws nor makes the row active,
    // and the active row stays at -1. The value of such a row is an invalid QVariant, not an error
    // value.
    m_prop->SetActiveRow(3);
    QCOMPARE(m_prop->GetValue(3), QVariant());
    QCOMPARE(m_prop->GetActiveRow(), -1L);
}

void TWSPropertyTest::textRowsEditedByKeyboard() {
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "Note", 1, "");
    m_prop->InsertRow(1, "Code", 1 | FlagUpperCase, "");
    // FieldOf both activates the row and gives the target for the keys. The typed text is read
    // back only after the second row has been edited, which shows that moving on keeps the first
    // row's text.
    QTest::keyClicks(FieldOf(0), "Heat seen");
    QCOMPARE(m_prop->GetActiveRow(), 0L);
    QTest::keyClicks(FieldOf(1), "ab1c");
    QCOMPARE(m_prop->GetActiveRow(), 1L);
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("Heat seen")));
    QCOMPARE(m_prop->GetValue(1), QVariant(QString("AB1C")));

    m_prop->SetValue(0, QString("Written"));
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("Written")));
    // An empty QVariant clears the text, and the row then reads as an empty string, not as an
    // invalid value.
    m_prop->SetValue(0, QVariant());
    QCOMPARE(m_prop->GetValue(0), QVariant(QString()));
}

void TWSPropertyTest::wholeNumberRowsReadAsNumbers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("value");
    // An error value stands for text that is not a whole number. The test compares it with
    // IsErrorValue instead of by equality.
    const QVariant error = MakeErrorValue();
    QTest::newRow("plain") << "42" << QVariant(42);
    QTest::newRow("spaces round it") << "  42 " << QVariant(42);
    QTest::newRow("negative") << "-17" << QVariant(-17);
    QTest::newRow("plus sign") << "+8" << QVariant(8);
    QTest::newRow("lone minus") << "-" << error; // a sign alone is no number, not 0
    QTest::newRow("lone plus") << "+" << error;
    // Grouping commas are dropped before the number is read, so "1,500" gives 1500; a decimal
    // point is not dropped or rounded, and "4.2" is an error.
    QTest::newRow("grouped") << "1,500" << QVariant(1500);
    QTest::newRow("decimal point") << "4.2" << error;
    QTest::newRow("exponent") << "1e3" << error;
    QTest::newRow("letters") << "12a" << error;
    QTest::newRow("empty") << "" << error;
    QTest::newRow("only spaces") << "   " << error;
    // 2147483647 is the largest 32-bit signed number. One more must give an error instead of
    // wrapping round to -2147483648.
    QTest::newRow("largest") << "2147483647" << QVariant(2147483647);
    QTest::newRow("too large") << "2147483648" << error;
    QTest::newRow("far too large") << "99999999999999999999" << error;
}

void TWSPropertyTest::wholeNumberRowsReadAsNumbers() {
    QFETCH(QString, typed);
    QFETCH(QVariant, value);
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "Live young", 3, "");
    // The empty case sends no keys at all, so it also checks what an untouched whole-number row
    // reads as.
    QTest::keyClicks(FieldOf(0), typed);
    const QVariant read = m_prop->GetValue(0);
    if (IsErrorValue(value)) {
        QVERIFY2(IsErrorValue(read), qPrintable(read.toString()));
        // The wrapper turns an error value into empty text, so a caller that only prints values
        // shows nothing for a bad number.
        QCOMPARE(CTWSProperty::ValueText(read), std::string());
    } else {
        // The type is checked apart from the value because QVariant can treat numbers of different
        // types as equal: a 64-bit 42 would pass the next line alone.
        QCOMPARE(read.metaType().id(), int(QMetaType::Int));
        QCOMPARE(read, value);
    }
}

void TWSPropertyTest::wholeNumberRowWrittenByHost() {
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "Live young", 3, "");
    m_prop->SetValue(0, 12);
    QCOMPARE(m_prop->GetValue(0), QVariant(12));
    // Tabbing in selects the whole text, so typing replaces it.
    m_prop->InsertRow(1, "Other", 1, "");
    // Row 1 gets the focus first so that Tab has somewhere to come from; with two rows it wraps
    // round to row 0. If the old text were not selected there, the 7 would be added to 12 instead
    // of replacing it.
    QTest::keyClicks(FieldOf(1), "x");
    QTest::keyClick(FieldOf(1), Qt::Key_Tab);
    QTest::keyClicks(FocusField(), "7");
    QCOMPARE(m_prop->GetValue(0), QVariant(7));
    // The variant's type decides, not its text: the string "12" is not converted, although typing
    // the same two characters would give 12.
    m_prop->SetValue(0, QString("12")); // not a whole-number value: the field empties
    QVERIFY(IsErrorValue(m_prop->GetValue(0)));
}

void TWSPropertyTest::choiceRowsEditedByKeyboard() {
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "Colour", 2, "Red|Blue|Green");
    m_prop->InsertRow(1, "Animal", 2 | FlagEditable, "Cow|Calf");
    m_prop->InsertRow(2, "Sorted", 2 | FlagSorted, "pear|Apple|fig");
    m_prop->InsertRow(3, "Shout", 2 | FlagEditable | FlagUpperCase | FlagNoTypeAhead, "COW|CALF");

    // The two kinds of choice row differ when nothing is chosen: a fixed list reads as an error
    // value, while an editable one reads as the empty text in its edit part.
    QVERIFY(IsErrorValue(m_prop->GetValue(0))); // nothing chosen yet
    QCOMPARE(m_prop->GetValue(1), QVariant(QString()));
    QTest::keyClick(FieldOf(0), Qt::Key_B);
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("Blue")));
    QTest::keyClick(FieldOf(0), Qt::Key_Down);
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("Green")));

    // Type-ahead completes "co" to the list's first match, and the value takes the item's own
    // spelling, "Cow", not the typed letters.
    QTest::keyClicks(FieldOf(1), "co");
    QCOMPARE(m_prop->GetValue(1), QVariant(QString("Cow")));
    auto* animal = qobject_cast<QComboBox*>(FieldOf(1));
    QVERIFY(animal);
    // The completed text has to be selected first, or "Bull" would be joined to "Cow". An editable
    // row then keeps typed text that is not in its list.
    animal->lineEdit()->selectAll();
    QTest::keyClicks(FieldOf(1), "Bull");
    QCOMPARE(m_prop->GetValue(1), QVariant(QString("Bull")));

    auto* sorted = qobject_cast<QComboBox*>(FieldOf(2));
    QCOMPARE(ItemsOf(sorted), QStringList({"Apple", "fig", "pear"}));

    // "CALF" begins with these letters, so with type-ahead on the value would grow to "CALF".
    // FlagNoTypeAhead leaves just the two letters, put in upper case.
    QTest::keyClicks(FieldOf(3), "ca");
    QCOMPARE(m_prop->GetValue(3), QVariant(QString("CA"))); // upper case, no completion

    // Written by the host: matched without regard to case; no match clears the choice.
    m_prop->SetValue(0, QString("red"));
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("Red")));
    m_prop->SetValue(0, QString("Purple"));
    QVERIFY(IsErrorValue(m_prop->GetValue(0)));
    // A host write is held to the list even on an editable row: "Heifer" is not a choice and
    // empties the field, although "Bull" could be typed there by hand.
    m_prop->SetValue(1, QString("Heifer"));
    QCOMPARE(m_prop->GetValue(1), QVariant(QString()));
}

void TWSPropertyTest::trueFalseRowEditedByKeyboard() {
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "Pregnant", 5, "ignored|list");
    auto* box = qobject_cast<QComboBox*>(FieldOf(0));
    // A true/false row brings its own two words in this order, whatever list was given at the
    // insert. Down therefore goes from True to False.
    QCOMPARE(ItemsOf(box), QStringList({"True", "False"}));
    // Unlike a choice row, a new true/false row reads as 0 at once and never needs an error value
    // to mean not chosen.
    QCOMPARE(m_prop->GetValue(0), QVariant(0));
    QTest::keyClick(box, Qt::Key_T);
    QCOMPARE(m_prop->GetValue(0), QVariant(1));
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(m_prop->GetValue(0), QVariant(0));

    // Any number but zero should count as true, and it reads back as 1, not as the 7 that was
    // written.
    m_prop->SetValue(0, 7);
    QCOMPARE(box->currentText(), QString("True"));
    QCOMPARE(m_prop->GetValue(0), QVariant(1));
    m_prop->SetValue(0, QString("False")); // a string is not a true/false value: kept
    QCOMPARE(m_prop->GetValue(0), QVariant(1));
    // A bool is accepted as well as a number, while the string above was ignored.
    m_prop->SetValue(0, false);
    QCOMPARE(m_prop->GetValue(0), QVariant(0));
}

void TWSPropertyTest::dateRowEditedByKeyboard() {
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "Due", 4, "");
    // A new field holds a date from the start, with the time of its making.
    const QVariant initial = m_prop->GetValue(0);
    QVERIFY(initial.canConvert<platform::DateTime>());
    QVERIFY(initial.value<platform::DateTime>().IsValid());

    // The time of day is not shown in the field. It is written here so that the later comparison
    // proves that editing the date leaves 10:30:00 alone.
    m_prop->SetValue(0, QVariant::fromValue(platform::DateTime(2024, 3, 15, 10, 30, 0)));
    QWidget* field = FieldOf(0);
    // The focus may sit on the date edit itself or on the line edit inside it, so the cast is
    // tried on the field and then on its parent.
    auto* edit = qobject_cast<QDateTimeEdit*>(field) ? qobject_cast<QDateTimeEdit*>(field)
                                                     : qobject_cast<QDateTimeEdit*>(field->parentWidget());
    QVERIFY(edit);
    QCOMPARE(edit->text(), QString("3/15/2024"));
    // Home puts the cursor in the first section, the month in "3/15/2024", so Up steps 3 to 4 and
    // not the day or the year.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Up); // month
    QCOMPARE(m_prop->GetValue(0).value<platform::DateTime>(), platform::DateTime(2024, 4, 15, 10, 30, 0));

    // Something that is not a date leaves the field as it was.
    m_prop->SetValue(0, QString("tomorrow"));
    QCOMPARE(m_prop->GetValue(0).value<platform::DateTime>(), platform::DateTime(2024, 4, 15, 10, 30, 0));
}

void TWSPropertyTest::multiChoiceRowEditedByKeyboard() {
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "Treatments", 6, "Vaccine|Antibiotic|Hoof trim");
    m_prop->InsertRow(1, "Note", 1, "");
    QCOMPARE(m_prop->GetValue(0), QVariant(QString()));
    // Space opens the picker from the keyboard. The test then waits for that window to become
    // active, since it sends further keys to it and checks where its focus goes.
    QTest::keyClick(FieldOf(0), Qt::Key_Space);
    QWidget* picker = OpenPicker();
    QVERIFY(picker);
    QVERIFY(QTest::qWaitForWindowActive(picker));
    auto* checks = picker->findChild<QListWidget*>("201");
    QVERIFY(checks);
    QCOMPARE(checks->item(0)->text(), QString("Antibiotic")); // sorted
    // Check the third choice and then the first: they are picked in that order.
    checks->setFocus();
    // The sorted list is Antibiotic, Hoof trim, Vaccine, so row 2 is Vaccine, and Home goes to
    // Antibiotic.
    checks->setCurrentRow(2);
    QTest::keyClick(checks, Qt::Key_Space);
    QTest::keyClick(checks, Qt::Key_Home);
    QTest::keyClick(checks, Qt::Key_Space);
    // Tab moves inside the picker, not among the rows behind it.
    QTest::keyClick(checks, Qt::Key_Tab);
    QVERIFY(picker->focusWidget() != checks);
    QVERIFY(picker->isAncestorOf(picker->focusWidget()));
    QCOMPARE(m_prop->GetActiveRow(), 0L);
    checks->setFocus();
    // Escape closes the picker without undoing the checks. The value follows the order of picking,
    // "Vaccine|Antibiotic", which differs from the sorted order on screen.
    QTest::keyClick(checks, Qt::Key_Escape);
    QVERIFY(!OpenPicker());
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("Vaccine|Antibiotic")));
}

void TWSPropertyTest::richTextRowEditedByKeyboardAndMenu() {
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "Comment", 7, "");
    QWidget* field = FieldOf(0);
    auto* rich = qobject_cast<QTextEdit*>(field);
    QVERIFY(rich);
    QTest::keyClicks(field, "abc");
    QTest::keyClick(field, Qt::Key_Return); // one line only
    // The caret stands after c. Left puts it between b and c, and Shift+Left then selects just the
    // b, which is the letter to be made bold.
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);

    // The right button opens the Bold/Italic menu; B chooses Bold.
    const QPoint where = rich->viewport()->rect().center();
    // The event goes to the viewport because that is the part of a QTextEdit that receives mouse
    // input. The menu must open without waiting for a choice: if sendEvent blocked, the lines that
    // trigger an action would not be reached. The same event is sent again further down.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, where, rich->viewport()->mapToGlobal(where));
    QApplication::sendEvent(rich->viewport(), &menuEvent);
    auto* menu = m_control->findChild<QMenu*>();
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(0)->text(), QString("&Bold"));
    QCOMPARE(menu->actions().at(1)->text(), QString("&Italic"));
    QVERIFY(!menu->actions().at(0)->isChecked());
    menu->actions().at(0)->trigger();
    menu->close();
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("a[B]b[/B]c")));

    // Typing at the end stays plain; italic on the whole text, then a mixed selection made bold.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, "d");
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("a[B]b[/B]cd")));
    rich->selectAll();
    QApplication::sendEvent(rich->viewport(), &menuEvent);
    // The menu is looked up again, since the pointer from the first opening need not be the one
    // now shown.
    menu = m_control->findChild<QMenu*>();
    QVERIFY(menu);
    QVERIFY(menu->actions().at(0)->isChecked()); // a mixed selection shows checked
    // Only Italic is triggered, so bold stays on the b alone and the italic pair encloses the
    // whole text.
    menu->actions().at(1)->trigger();
    menu->close();
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("[I]a[B]b[/B]cd[/I]")));
}

void TWSPropertyTest::choiceListStrings_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("items");
    // Tabs are looked for first: each tab ends an item, and what follows the last tab is split at
    // the bars. A separator at the very end adds no empty item, while one between two others does.
    QTest::newRow("bars") << "Heat|Breeding|Calving" << QStringList{"Heat", "Breeding", "Calving"};
    QTest::newRow("tabs") << "Heat\tBreeding" << QStringList{"Heat", "Breeding"};
    QTest::newRow("empty between bars") << "a||b" << QStringList{"a", "", "b"};
    QTest::newRow("empty first") << "|a" << QStringList{"", "a"};
    QTest::newRow("bar at the end") << "a|b|" << QStringList{"a", "b"};
    QTest::newRow("tab at the end") << "a\t" << QStringList{"a"};
    // The part before the tab stays whole as "a|b" and only the rest, "c|d", is split. A list that
    // uses tabs can thus hold bars in its items, except after the last tab.
    QTest::newRow("bar inside a tab item") << "a|b\tc|d" << QStringList{"a|b", "c", "d"};
    QTest::newRow("tabs first, then bars") << "x|y\tz\tu|v" << QStringList{"x|y", "z", "u", "v"};
    QTest::newRow("two tabs") << "a\t\tb" << QStringList{"a", "", "b"};
    // The bar ends one item that happens to be empty, so the list has one entry; the empty string
    // below has no item to end and gives none.
    QTest::newRow("only a bar") << "|" << QStringList{""};
    QTest::newRow("nothing") << "" << QStringList{};
    QTest::newRow("one item") << "Holstein" << QStringList{"Holstein"};
    QTest::newRow("accents") << "Ñandú|Süt|Leite" << QStringList{"Ñandú", "Süt", "Leite"};
}

void TWSPropertyTest::choiceListStrings() {
    QFETCH(QString, list);
    QFETCH(QStringList, items);
    m_prop->SetShowRelationshipColumn(false);
    // The same string goes in both ways, at the insert and through SetChoiceList, and the second
    // must replace the old two items, not add to them.
    m_prop->InsertRow(0, "Inserted", 2, list.toStdString());
    m_prop->InsertRow(1, "Set later", 2, "old|list");
    m_prop->SetChoiceList(1, list.toStdString());
    QCOMPARE(ItemsOf(qobject_cast<QComboBox*>(FieldOf(0))), items);
    QCOMPARE(ItemsOf(qobject_cast<QComboBox*>(FieldOf(1))), items);
}

void TWSPropertyTest::multiChoiceValues_data() {
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    // GREEN matches the choice green without regard to case, yet it reads back as the host wrote
    // it. A single-choice row differs here: "red" reads back there as the list's "Red".
    QTest::newRow("value order and case kept") << "red|blue|green"
                                               << "GREEN|red"
                                               << "GREEN|red";
    QTest::newRow("not a choice dropped") << "red|blue"
                                          << "purple|blue"
                                          << "blue";
    // Repeated picks are not merged, so a value of two equal items keeps both.
    QTest::newRow("twice picked twice") << "red|blue"
                                        << "red|red"
                                        << "red|red";
    QTest::newRow("nothing") << "red|blue"
                             << ""
                             << "";
    // Multi-choice rows split at bars only: this string holds two choices, one with a tab inside.
    // On a single-choice row the same string would give three items.
    QTest::newRow("tab is no separator") << "a\tb|c"
                                         << "a\tb|c"
                                         << "a\tb|c";
    QTest::newRow("empty choice") << "a||b"
                                  << "b||a"
                                  << "b||a";
    QTest::newRow("no choices") << ""
                                << "a|b"
                                << "";
}

void TWSPropertyTest::multiChoiceValues() {
    QFETCH(QString, choices);
    QFETCH(QString, written);
    QFETCH(QString, read);
    // The relationship column is left showing, so the value is written and read although no
    // relationship has been chosen for the row.
    m_prop->InsertRow(0, "Pick", 6, choices.toStdString());
    m_prop->SetValue(0, written);
    QCOMPARE(m_prop->GetValue(0), QVariant(read));
}

void TWSPropertyTest::markupRoundTrips_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("plain");
    QTest::newRow("bold word") << "x[B]bold[/B] y"
                               << "x[B]bold[/B] y"
                               << "xbold y";
    // Tags switch bold and italic on and off independently and need not nest. Italic ends after b
    // while bold runs on over c, and the text read back keeps that overlap, with the tags in upper
    // case.
    QTest::newRow("lower-case tags") << "[i]a[b]b[/i]c[/b]"
                                     << "[I]a[B]b[/I]c[/B]"
                                     << "abc";
    // A style still on at the end of the text gets its closing tag when read, so what comes back
    // can be longer than what was written.
    QTest::newRow("italic to the end") << "ab[I]c"
                                       << "ab[I]c[/I]"
                                       << "abc";
    QTest::newRow("bold to the end") << "[B]ab"
                                     << "[B]ab[/B]"
                                     << "ab";
    // When both styles change at the same place, the bold tag is written before the italic one, at
    // the closing as well as at the opening. The order in which the host wrote them is lost.
    QTest::newRow("both open at the end") << "[I][B]z"
                                          << "[B][I]z[/B][/I]"
                                          << "z";
    // Unknown tags are dropped together with their word, so text in square brackets does not
    // survive in a rich-text row.
    QTest::newRow("other word in brackets") << "a[note]b"
                                            << "ab"
                                            << "ab";
    // Without a closing bracket only the "[" itself is lost and the text after it stays. Empty
    // brackets, in the next case, lose their "[" in the same way and keep the "]".
    QTest::newRow("bracket never closed") << "a[b c"
                                          << "ab c"
                                          << "ab c";
    QTest::newRow("empty brackets") << "a[]b"
                                    << "a]b"
                                    << "a]b";
    QTest::newRow("closing tag without opening") << "a[/B]b"
                                                 << "ab"
                                                 << "ab";
    QTest::newRow("plain") << "Holstein"
                           << "Holstein"
                           << "Holstein";
    QTest::newRow("nothing") << ""
                             << ""
                             << "";
    // Styles belong to characters. With no character between the tags there is nothing to carry
    // bold, so nothing is read back.
    QTest::newRow("only tags") << "[B][/B]"
                               << ""
                               << "";
    QTest::newRow("bold and italic apart") << "[B]a[/B][I]b[/I]"
                                           << "[B]a[/B][I]b[/I]"
                                           << "ab";
    QTest::newRow("accents") << "[B]Ñ[/B]ü"
                             << "[B]Ñ[/B]ü"
                             << "Ñü";
}

void TWSPropertyTest::markupRoundTrips() {
    QFETCH(QString, written);
    QFETCH(QString, read);
    QFETCH(QString, plain);
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "Comment", 7, "");
    m_prop->SetValue(0, written);
    QCOMPARE(m_prop->GetValue(0), QVariant(read));
    QCOMPARE(qobject_cast<QTextEdit*>(FieldOf(0))->toPlainText(), plain);
    // What was read writes back to the same text.
    m_prop->SetValue(0, read);
    // One pass may change the markup, as "[I][B]z" becomes "[B][I]z[/B][/I]", but a second pass
    // must change nothing more.
    QCOMPARE(m_prop->GetValue(0), QVariant(read));
}

void TWSPropertyTest::relationshipColumnShowsAndHidesTheField() {
    m_prop->InsertRow(0, "Weight", 3, "");
    m_prop->InsertRow(1, "Note", 1, "");
    // -1 means that nothing has been picked yet, which is not the same as the first entry, Don't
    // Care.
    QCOMPARE(m_prop->GetRelationship(0), short(-1));
    m_prop->SetActiveRow(0);
    // With the column showing, making a row active puts the focus on its relationship box and not
    // on its value field.
    auto* relationship = qobject_cast<QComboBox*>(m_host->focusWidget());
    QVERIFY(relationship);
    QCOMPARE(ItemsOf(relationship),
             QStringList({"Don't Care", "Equals", "Not Equals", "Less Than", "Less Than or Equal",
                          "Greater Than", "Greater Than or Equal"}));
    // No value field until a relationship other than Don't Care is chosen.
    auto visibleEdits = [&] {
        int n = 0;
        // Line edits that sit inside a combo box are left out, so that only the value fields of
        // these two rows are counted.
        for (QLineEdit* e : m_control->findChildren<QLineEdit*>())
            if (e->isVisible() && !qobject_cast<QComboBox*>(e->parentWidget()))
                ++n;
        return n;
    };
    QCOMPARE(visibleEdits(), 0);
    QTest::keyClick(relationship, Qt::Key_Down); // Don't Care
    QCOMPARE(m_prop->GetRelationship(0), short(RelDontCare));
    QCOMPARE(visibleEdits(), 0);
    QTest::keyClick(relationship, Qt::Key_Down); // Equals: the field shows and takes the focus
    QCOMPARE(m_prop->GetRelationship(0), short(RelEquals));
    QCOMPARE(visibleEdits(), 1);
    QVERIFY(qobject_cast<QLineEdit*>(FocusField()));
    QTest::keyClicks(FocusField(), "450");
    QCOMPARE(m_prop->GetValue(0), QVariant(450));
    // The focus is in the number field after typing, where Home would only move the caret. Making
    // the row active again brings it back to the relationship box, and choosing Don't Care then
    // hides the field.
    m_prop->SetActiveRow(0);
    QTest::keyClick(FocusField(), Qt::Key_Home); // back to Don't Care
    QCOMPARE(m_prop->GetRelationship(0), short(RelDontCare));
    QCOMPARE(visibleEdits(), 0);

    // The host's writes: known codes are selected; a code the row lacks changes nothing.
    QVERIFY(m_prop->SetRow(1, RelContains, QString("milk")));
    QCOMPARE(m_prop->GetRelationship(1), short(RelContains));
    // A text row offers Contains but not Less Than, so this write is ignored without an error and
    // both relationship and value stay.
    m_prop->SetRelationship(1, RelLessThan);
    QCOMPARE(m_prop->GetRelationship(1), short(RelContains));
    QCOMPARE(m_prop->GetValue(1), QVariant(QString("milk")));

    // With the column hidden every value field shows.
    m_prop->SetShowRelationshipColumn(false);
    QVERIFY(!relationship->isVisible());
    // Row 0 is still at Don't Care, yet its field now shows: the relationship hides a field only
    // while the column is there.
    QCOMPARE(visibleEdits(), 2);
}

void TWSPropertyTest::enumListFetchedOnceOrEveryTime() {
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "Once", 2 | FlagFetchOnce, "not|used");
    m_prop->InsertRow(1, "Always", 2 | FlagFetchAlways, "");
    m_prop->InsertRow(2, "Never", 2, "Plain|Other");
    m_prop->InsertRow(3, "True or false", 5 | FlagFetchAlways, "");
    m_prop->InsertRow(4, "Unanswered", 2 | FlagFetchOnce, "");
    QList<long> asked;
    // Every call is recorded before it is answered, so asked holds both the number and the order
    // of the questions. For row 1 the count goes into the text, which lets the test tell a fresh
    // answer from an old one.
    m_prop->SetGetEnumListHandler([&asked](long row) -> std::string {
        asked << row;
        if (row == 0)
            return "Angus\tJersey";
        if (row == 1)
            return "Bull " + std::to_string(asked.size()) + "|Cow";
        return {};
    });
    auto* once = qobject_cast<QComboBox*>(FieldOf(0));
    QCOMPARE(once->count(), 0); // the insert's list is not used: it is fetched
    auto openList = [](QWidget* box) {
        // F4 opens the list and is the moment at which a row may ask. The list is closed again so
        // that the next key reaches the box and not an open popup.
        QTest::keyClick(box, Qt::Key_F4);
        auto* combo = qobject_cast<QComboBox*>(box);
        QCOMPARE(combo->view()->isVisible(), combo->count() > 0); // an empty list does not drop down
        combo->hidePopup();
    };

    // The list is fetched before the written value is matched; against the empty list "jersey"
    // would find nothing.
    m_prop->SetValue(0, QString("jersey"));
    QCOMPARE(asked, QList<long>({0}));
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("Jersey")));
    openList(once);
    m_prop->SetValue(0, QString("Angus"));
    QCOMPARE(asked, QList<long>({0})); // once only
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("Angus")));

    m_prop->SetValue(1, QString("cow"));
    QCOMPARE(asked, QList<long>({0, 1}));
    openList(FieldOf(1));
    QCOMPARE(asked, QList<long>({0, 1, 1}));
    QCOMPARE(m_prop->GetValue(1), QVariant(QString("Cow"))); // kept across the refill
    openList(FieldOf(1));
    // Three questions came from row 1, one for the write and one for each opening, after the
    // single one from row 0. The fourth call overall therefore names its item "Bull 4". Reading
    // the value and making the row active ask nothing.
    QCOMPARE(asked.size(), 4);
    QCOMPARE(ItemsOf(qobject_cast<QComboBox*>(FieldOf(1))), QStringList({"Bull 4", "Cow"}));

    // Rows without the flags, and true/false rows whatever their flags, never ask.
    m_prop->SetValue(2, QString("Other"));
    openList(FieldOf(2));
    m_prop->SetValue(3, 1);
    openList(FieldOf(3));
    QCOMPARE(asked.size(), 4);

    // An empty answer is an empty list, and the row counts as loaded.
    m_prop->SetValue(4, QString("x"));
    openList(FieldOf(4));
    // The write asked for the list and the opening after it did not ask again. If loaded were
    // judged by the list having items, row 4 would appear here twice.
    QCOMPARE(asked, QList<long>({0, 1, 1, 1, 4}));
    QCOMPARE(qobject_cast<QComboBox*>(FieldOf(4))->count(), 0);
    QVERIFY(IsErrorValue(m_prop->GetValue(4)));

    // SetChoiceList loads the list too.
    m_prop->InsertRow(5, "Given", 2 | FlagFetchOnce, "");
    // Giving the list counts as the one load. Had the row asked on the write below, the handler's
    // empty answer would have left "q" without a match.
    m_prop->SetChoiceList(5, "p|q");
    m_prop->SetValue(5, QString("q"));
    QCOMPARE(asked.size(), 5);
    QCOMPARE(m_prop->GetValue(5), QVariant(QString("q")));
}

void TWSPropertyTest::enumListForMultiChoice() {
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "Once", 6 | FlagFetchOnce, "x|y");
    m_prop->InsertRow(1, "Always", 6 | FlagFetchAlways, "a|b|c");
    QList<long> asked;
    m_prop->SetGetEnumListHandler([&asked](long row) -> std::string {
        asked << row;
        return row == 0 ? "a|b|c" : "a|c";
    });
    // The list from the insert, "x|y", has neither of these, so the value holds only if the
    // fetched "a|b|c" is in place before the picks are matched.
    m_prop->SetValue(0, QString("b|a"));
    QCOMPARE(asked, QList<long>({0}));
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("b|a")));
    QTest::keyClick(FieldOf(0), Qt::Key_Space);
    QVERIFY(OpenPicker());
    QCOMPARE(asked, QList<long>({0}));
    OpenPicker()->hide();

    // Opening asks again and keeps the picks that are still choices.
    m_prop->SetValue(1, QString("c|b"));
    // The write made the row ask, and the answer "a|c" has no b, so only c is left of "c|b"
    // although the inserted list had all three.
    QCOMPARE(m_prop->GetValue(1), QVariant(QString("c")));
    m_prop->SetChoiceList(1, "a|b|c");
    // A fetch-always row asks on this write too, even straight after SetChoiceList, which is why
    // asked gains a second 1 below.
    m_prop->SetValue(1, QString("b|a"));
    QCOMPARE(asked, QList<long>({0, 1, 1}));
    QWidget* field = FieldOf(1);
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(OpenPicker());
    QCOMPARE(asked, QList<long>({0, 1, 1, 1}));
    QCOMPARE(m_prop->GetValue(1), QVariant(QString("a")));
    // Clicking the field while the picker is open closes it without asking.
    QTest::mouseClick(field, Qt::LeftButton);
    // The click has to be taken as closing the picker. If it closed and opened it again, the
    // picker would be visible and a fifth question recorded.
    QVERIFY(!OpenPicker());
    QCOMPARE(asked.size(), 4);
}

void TWSPropertyTest::editableChoiceKeepsTypedTextAcrossFetch() {
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "Sire", 2 | FlagEditable | FlagFetchAlways, "");
    m_prop->SetGetEnumListHandler([](long) -> std::string { return "Bull|Cow"; });
    QWidget* box = FieldOf(0);
    // The list is still empty while Sam is typed, so nothing can be completed. F4 then replaces
    // the whole list, and the edit text must survive although the new list has no such item.
    QTest::keyClicks(box, "Sam");
    QTest::keyClick(box, Qt::Key_F4);
    qobject_cast<QComboBox*>(box)->hidePopup();
    QCOMPARE(ItemsOf(qobject_cast<QComboBox*>(box)), QStringList({"Bull", "Cow"}));
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("Sam")));
}

void TWSPropertyTest::hostClearingWhileAnsweringIsSafe() {
    m_prop->SetShowRelationshipColumn(false);
    // The handler removes every row, the asking one included, and still returns an answer. Control
    // code that calls the handler must check afterwards that its row still exists before it uses
    // the row or the answer.
    m_prop->SetGetEnumListHandler([this](long) -> std::string {
        m_prop->Clear();
        return "a|b";
    });
    for (long type : {2L, 6L}) {
        m_prop->InsertRow(0, "Fetched", type | FlagFetchAlways, "");
        // A choice row asks when F4 opens its list and a multi-choice row when Space opens its
        // picker, so each type goes through its own opening code. The late answer must not bring
        // back a row or show a picker.
        QTest::keyClick(FieldOf(0), type == 2 ? Qt::Key_F4 : Qt::Key_Space);
        QCOMPARE(m_prop->GetNumRows(), 0L);
        QVERIFY(!OpenPicker());
        QTest::qWait(0); // the removed windows go at the next turn of the event loop
        m_prop->InsertRow(0, "Fetched", type | FlagFetchAlways, "");
        // Writing a value asks as well and so meets the same clearing from another path. It has to
        // return quietly with the row gone, without an exception.
        m_prop->SetValue(0, QString("a"));
        QCOMPARE(m_prop->GetNumRows(), 0L);
    }
}

void TWSPropertyTest::tabWalksRowsInCreationOrder() {
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "A", 1, "");
    m_prop->InsertRow(1, "B", 3, "");
    m_prop->InsertRow(2, "C", 7, "");
    // The rows now stand as A, Inserted, B, C at 0 to 3 but were made in the order 0, 2, 3, 1.
    // From row 0, Tab therefore visits 2, 3, 1 and then 0 again.
    m_prop->InsertRow(1, "Inserted", 1, ""); // made last: reached last
    m_prop->SetValue(0, QString("abc"));
    m_prop->SetValue(3, QString("hello"));
    m_prop->SetActiveRow(0);
    QList<long> visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(FocusField(), Qt::Key_Tab);
        visited << m_prop->GetActiveRow();
    }
    QCOMPARE(visited, QList<long>({2, 3, 1, 0})); // wraps round to the first
    // Tabbing into a text field selects all of it: typing replaces it.
    QTest::keyClicks(FocusField(), "x");
    QCOMPARE(m_prop->GetValue(0), QVariant(QString("x")));
    // Going back may arrive as Tab with Shift or as Backtab, and both must work. From row 0 the
    // step back wraps to row 1, the row made last.
    QTest::keyClick(FocusField(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(m_prop->GetActiveRow(), 1L);
    QTest::keyClick(FocusField(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(m_prop->GetActiveRow(), 3L);
    // Into a rich-text field nothing is selected: typing adds.
    QTest::keyClick(FocusField(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(m_prop->GetActiveRow(), 2L);
    QTest::keyClick(FocusField(), Qt::Key_Tab);
    QCOMPARE(m_prop->GetActiveRow(), 3L);
    QTest::keyClick(FocusField(), Qt::Key_End);
    QTest::keyClicks(FocusField(), "!");
    QCOMPARE(m_prop->GetValue(3), QVariant(QString("hello!")));
    // Ctrl+Tab is not the control's.
    QTest::keyClick(FieldOf(0), Qt::Key_Tab, Qt::ControlModifier);
    // A plain Tab from row 0 would lead to row 2, the second row made, so any other active row
    // shows that the control left the key alone.
    QVERIFY(m_prop->GetActiveRow() != 2L);
}

void TWSPropertyTest::tabLeavesEveryKindOfField() {
    m_prop->SetShowRelationshipColumn(false);
    m_prop->InsertRow(0, "Text", 1, "");
    m_prop->InsertRow(1, "Choice", 2 | FlagEditable, "a|b");
    m_prop->InsertRow(2, "Number", 3, "");
    m_prop->InsertRow(3, "Date", 4, "");
    m_prop->InsertRow(4, "Yes or no", 5, "");
    m_prop->InsertRow(5, "Several", 6, "a|b");
    m_prop->InsertRow(6, "Rich", 7, "");
    // The last row has no field to stop at. Seven steps over eight rows therefore come back to row
    // 0, and the label-only row appears in neither direction.
    m_prop->InsertRow(7, "Label only", 255, "");
    m_prop->SetActiveRow(0);
    QList<long> forward;
    for (int i = 0; i < 7; ++i) {
        // Fields treat Tab differently by themselves: a QTextEdit, for one, puts a tab into its
        // text by default. The control has to take the key first, whichever widget holds the
        // focus.
        QTest::keyClick(FocusField(), Qt::Key_Tab);
        forward << m_prop->GetActiveRow();
    }
    QCOMPARE(forward, QList<long>({1, 2, 3, 4, 5, 6, 0}));
    QList<long> backward;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(FocusField(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << m_prop->GetActiveRow();
    }
    QCOMPARE(backward, QList<long>({6, 5, 4, 3, 2, 1, 0}));
}

void TWSPropertyTest::clearStartsIdentifiersAgain() {
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (int i = 0; i < 5; ++i)
            m_prop->InsertRow(i, "Row", 3, "");
        // Clearing five rows must also start the numbering afresh, so that the next row's widgets
        // are again "100" for the relationship and "101" for the value. Three rounds show that
        // nothing piles up.
        m_prop->Clear();
        m_control->update();
        QCOMPARE(m_prop->GetNumRows(), 0L);
        m_prop->InsertRow(0, "Weight", 3, "");
        auto* relationship = m_control->findChild<QComboBox*>("100");
        QVERIFY(relationship);
        auto* field = m_control->findChild<QLineEdit*>("101");
        QVERIFY(field);
        // The test does not run the event loop between the clearing and these lookups. Boxes of
        // removed rows must already be out of the control's children, or the name could match an
        // old one and the count would exceed one.
        QCOMPARE(m_control->findChildren<QComboBox*>().size(), 1);
        // Notifications still reach the row.
        relationship->setFocus();
        // End picks Greater Than or Equal, the last entry of a whole-number row. That the row's
        // relationship changes and its field shows proves that the reused names lead to the new
        // row and not to a removed one.
        QTest::keyClick(relationship, Qt::Key_End); // the last word
        QCOMPARE(m_prop->GetRelationship(0), short(RelGreaterOrEqual));
        QVERIFY(field->isVisible());
        QVERIFY(field->hasFocus());
        m_prop->Clear();
    }
}

void TWSPropertyTest::setActiveRowScrollsIntoView() {
    m_prop->SetShowRelationshipColumn(false);
    m_prop->BeginUpdate();
    for (int i = 0; i < 20; ++i)
        m_prop->InsertRow(i, "Row " + std::to_string(i), 1, "");
    m_prop->EndUpdate();
    // The first row's value field is "101" even with the relationship column hidden, so it can be
    // held on to as a mark for what has scrolled away.
    QWidget* firstField = m_control->findChild<QWidget*>("101");
    QVERIFY(firstField->isVisible());
    // The order mixes long jumps down and up and both ends of the list, so scrolling is tried in
    // each direction and at its limits.
    for (long row : {15L, 19L, 2L, 0L, 10L}) {
        m_prop->SetActiveRow(row);
        QCOMPARE(m_prop->GetActiveRow(), row);
        QVERIFY(FocusField()->isVisible());
    }
    m_prop->SetActiveRow(19);
    // A field scrolled out of view is really hidden, not just moved, so visibility of a field
    // cannot be taken to mean that its row exists.
    QVERIFY(!firstField->isVisible());

    m_prop->SetVisible(false);
    QVERIFY(!m_prop->GetVisible());
    QVERIFY(!m_control->isVisible());
    m_prop->SetVisible(true);
    QVERIFY(m_control->isVisible());
}

void TWSPropertyTest::aboutBoxShowsItsTexts() {
    QString title;
    QStringList texts;
    // AboutBox waits until the dialog is closed, so the check is queued beforehand and runs inside
    // the dialog's own event loop. It must accept the dialog, or AboutBox would not return; the
    // texts are copied out because they are compared only afterwards.
    QTimer::singleShot(0, [&] {
        QWidget* about = QApplication::activeModalWidget();
        QVERIFY(about);
        title = about->windowTitle();
        for (QLabel* label : about->findChildren<QLabel*>())
            texts << label->text();
        static_cast<QDialog*>(about)->accept();
    });
    m_prop->AboutBox();
    QCOMPARE(title, QString("About TWSProperty Control"));
    QVERIFY(texts.contains("TWSProperty Control, Version 4.0"));
}

void TWSPropertyTest::propertyPage() {
    QString error;
    // The page is made by its program identifier through the factory and not through the wrapper.
    // The error text is shown only if no page comes back.
    QWidget* page = platform::ControlFactory::Create(VT_PROPERTY_PROPPAGE_PROGID, m_host.get(), &error);
    QVERIFY2(page, qPrintable(error));
    QCOMPARE(page->windowTitle(), QString("General"));
    QCOMPARE(page->findChild<QLabel*>()->text(),
             QString("TWSProperty Control has no properties to set here."));
}

void TWSPropertyTest::wrapperWithoutControlRefusesCalls() {
    CTWSProperty unbound;
    QVERIFY(Throws([&] { unbound.GetNumRows(); }, kInvalidArgument));
    QWidget plain;
    // Attaching to a widget that is not this control is refused and leaves the wrapper unbound, so
    // the call after it fails just as the first one did.
    QVERIFY(!unbound.Attach(&plain));
    QVERIFY(Throws([&] { unbound.InsertRow(0, "x", 1, ""); }, kInvalidArgument));
    // A second wrapper bound to the same control sees the same rows.
    m_prop->InsertRow(0, "Shared", 1, "");
    // Rows belong to the control and not to the wrapper: the second wrapper sees the row inserted
    // through the first one.
    CTWSProperty second;
    QVERIFY(second.Attach(m_control));
    QCOMPARE(second.GetNumRows(), 1L);
}

// The class with Q_OBJECT is defined in a source file, so its generated code has to be included at
// the end, after the class is complete.
QTEST_MAIN(TWSPropertyTest)
#include "TWSPropertyTest.moc"
