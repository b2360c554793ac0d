// The multi-choice field and its picker.
#include "TWSProperty/MultipickCtrl.h"
#include "TWSProperty/MultipickDlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// The field's value is the picked items joined by "|", in the order of the picked list, while the
// list with the check boxes is sorted. The tests change one of the two lists and look at the
// other, or at the value. Buttons are found by object name: "203" moves up, "204" moves down,
// "205" removes and "2" closes.
class MultipickTest : public QObject {
    Q_OBJECT
private slots:
    void choicesSortedAndValueKept();
    void checkingWithTheMouseAppendsInClickOrder();
    void buttonsFollowThePickedSelection();
    void pickerPlacement_data();
    void pickerPlacement();
    void longTextIsCut();
    void closeAndEscapeHideThePicker();
    void pickerHidesWhenItLosesTheFocus();
    void pickerSpeaksTheInterfaceLanguage();
};

namespace {
QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}
// Reads the items from top to bottom, so the result is in the order of the sorted list and says
// nothing about the order of picking.
QStringList Checked(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            texts << list->item(i)->text();
    return texts;
}
} // namespace

void MultipickTest::choicesSortedAndValueKept() {
    CMultipickCtrl field;
    QCOMPARE(field.GetValue(), QString()); // no picker yet: nothing
    field.SetChoices("red|blue|green");
    // The value is matched to the choices without regard to case: "Green" checks the box "green".
    // The picked list and the value keep the spelling that was given.
    field.SetValue("Green|red");
    CMultipickDlg* picker = field.Picker();
    QCOMPARE(Texts(picker->CheckList()), QStringList({"blue", "green", "red"}));
    QCOMPARE(Checked(picker->CheckList()), QStringList({"green", "red"}));
    QCOMPARE(Texts(picker->PickedList()), QStringList({"Green", "red"}));
    QCOMPARE(field.GetValue(), QString("Green|red"));
    // New choices uncheck everything: picks among them leave, others stay.
    field.SetChoices("red|yellow");
    // "red" is among the new choices, so it is unchecked and leaves. "Green" is not among them, so
    // nothing removes it.
    QCOMPARE(field.GetValue(), QString("Green"));
}

void MultipickTest::checkingWithTheMouseAppendsInClickOrder() {
    CMultipickCtrl field;
    field.SetChoices("a|b|c|d");
    field.SetValue("c");
    CMultipickDlg* picker = field.Picker();
    // The picker is shown first because the clicks below need items that have been laid out.
    picker->show();
    QListWidget* checks = picker->CheckList();
    // Clicks the check box itself, since a click on the item's text selects the item without
    // checking it. The style is asked where it draws the box, as that differs between platforms.
    auto clickBox = [checks](int row) {
        const QRect r = checks->visualItemRect(checks->item(row));
        QStyleOptionViewItem option;
        option.initFrom(checks);
        option.rect = r;
        // Without this feature flag the style takes the item to have no check box and gives no
        // usable rectangle.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            checks->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, checks);
        QTest::mouseClick(checks->viewport(), Qt::LeftButton, {}, box.center());
    };
    clickBox(3);
    clickBox(0);
    // Row 3 is "d" and row 0 is "a". Both go behind the "c" that was already there, in click order
    // and not by the alphabet.
    QCOMPARE(field.GetValue(), QString("c|d|a"));
    clickBox(3); // unchecking takes it out
    QCOMPARE(field.GetValue(), QString("c|a"));
}

void MultipickTest::buttonsFollowThePickedSelection() {
    CMultipickCtrl field;
    field.SetChoices("a|b|c");
    field.SetValue("a|b|c");
    CMultipickDlg* picker = field.Picker();
    auto* up = picker->findChild<QToolButton*>("203");
    auto* down = picker->findChild<QToolButton*>("204");
    auto* remove = picker->findChild<QToolButton*>("205");
    QListWidget* picked = picker->PickedList();
    // With no picked item selected there is nothing to move or remove, so all three buttons are
    // off.
    QVERIFY(!up->isEnabled() && !down->isEnabled() && !remove->isEnabled());
    picked->setCurrentRow(0);
    QVERIFY(!up->isEnabled() && down->isEnabled() && remove->isEnabled());
    picked->setCurrentRow(2);
    QVERIFY(up->isEnabled() && !down->isEnabled());
    // "c" changes places with "b" and the selection goes along to row 1. That is why the next
    // click on "down" moves the same item back.
    up->click();
    QCOMPARE(field.GetValue(), QString("a|c|b"));
    QCOMPARE(picked->currentRow(), 1);
    down->click();
    QCOMPARE(field.GetValue(), QString("a|b|c"));
    // Takes out "c", which is in row 2 again, and unchecks it in the other list. The selection is
    // gone afterwards, so a row has to be chosen before each further removal.
    remove->click();
    QCOMPARE(field.GetValue(), QString("a|b"));
    QCOMPARE(Checked(picker->CheckList()), QStringList({"a", "b"}));
    QVERIFY(!up->isEnabled() && !down->isEnabled() && !remove->isEnabled());
    picked->setCurrentRow(1);
    remove->click();
    picked->setCurrentRow(0);
    remove->click(); // the last one
    QCOMPARE(field.GetValue(), QString());
    QVERIFY(!up->isEnabled() && !down->isEnabled() && !remove->isEnabled());
}

void MultipickTest::pickerPlacement_data() {
    QTest::addColumn<QRect>("field");
    QTest::addColumn<int>("count");
    QTest::addColumn<QRect>("placed");
    // Work area 0..1000 high, items 10 pixels, borders 1: 3 choices need 5 x 10 + 4 = 54.
    QTest::newRow("below") << QRect(10, 100, 80, 20) << 3 << QRect(10, 121, 80, 54);
    // Below, 981 + 54 would pass 1000. Above, the picker ends one pixel before the field, so its
    // top is 960 - 1 - 54 = 905.
    QTest::newRow("above") << QRect(10, 960, 80, 20) << 3 << QRect(10, 905, 80, 54);
    // 98 choices need 1004: fits neither side; the larger side is filled with whole items.
    QTest::newRow("fills above") << QRect(10, 700, 80, 20) << 98 << QRect(10, 7, 80, 692);
    // From 321 to 1000 there are 679 pixels. Less 2 for the borders that is 677, enough for 67
    // whole items, so the height is 670 + 2 = 672. Above the field at 700 the same sum gives 69
    // items, 692 pixels, and a top of 699 - 692 = 7.
    QTest::newRow("fills below") << QRect(10, 300, 80, 20) << 98 << QRect(10, 321, 80, 672);
}

void MultipickTest::pickerPlacement() {
    QFETCH(QRect, field);
    QFETCH(int, count);
    QFETCH(QRect, placed);
    const QRect r = CMultipickDlg::PlacePicker(field, QRect(0, 0, 1200, 1000), count, 10, 1, 1);
    QCOMPARE(r, placed);
    // Holds for the pickers that were cut to fit: 692 - 2 = 690 is 69 items. An uncut one of 54
    // leaves 52, which is no multiple of 10.
    if (count > 10)
        QCOMPARE((r.height() - 2) % 10, 0);
}

void MultipickTest::longTextIsCut() {
    const QFont font("Arial", 10);
    const QFontMetrics metrics(font);
    QCOMPARE(CMultipickCtrl::FitText("short", metrics, 200), QString("short"));
    // 80 letters are far wider than 100 pixels, so the text is cut. The width checked below
    // includes the three dots.
    const QString cut = CMultipickCtrl::FitText(QString(80, QChar('x')), metrics, 100);
    QVERIFY(cut.endsWith("..."));
    QVERIFY(cut.startsWith("xxx"));
    QVERIFY(metrics.horizontalAdvance(cut) <= 100);
}

void MultipickTest::closeAndEscapeHideThePicker() {
    QWidget window;
    auto* field = new CMultipickCtrl(&window);
    field->setGeometry(10, 10, 120, 20);
    field->SetChoices("a|b");
    window.show();
    QSignalSpy opening(field, &CMultipickCtrl::PickerOpening);
    // Each click that opens the picker reports PickerOpening once, which makes two by the end of
    // the test.
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(opening.size(), 1);
    CMultipickDlg* picker = field->Picker();
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->windowTitle(), QString("Check Items to be Included"));
    QTest::keyClick(picker, Qt::Key_Return); // Enter does nothing
    QVERIFY(picker->isVisible());
    QTest::keyClick(picker, Qt::Key_Escape);
    QVERIFY(!picker->isVisible());
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(picker->isVisible());
    // The close button hides the picker just as Escape does; the picker is the same object
    // throughout.
    picker->findChild<QPushButton*>("2")->click();
    QVERIFY(!picker->isVisible());
    QCOMPARE(opening.size(), 2);
    QCOMPARE(field->GetValue(), QString()); // it keeps what it holds while hidden
}

void MultipickTest::pickerHidesWhenItLosesTheFocus() {
    QWidget window;
    auto* field = new CMultipickCtrl(&window);
    field->setGeometry(10, 10, 120, 20);
    field->SetChoices("a|b");
    window.show();
    QTest::mouseClick(field, Qt::LeftButton);
    CMultipickDlg* picker = field->Picker();
    // The picker has to be active first, or there would be no focus for it to lose.
    QVERIFY(QTest::qWaitForWindowActive(picker));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Retries for a while, because the picker may learn of losing the focus a little later than
    // the other window becomes active.
    QTRY_VERIFY(!picker->isVisible());
}

void MultipickTest::pickerSpeaksTheInterfaceLanguage() {
    const QLocale before;
    // The default locale is read when the picker is created, so it has to be Spanish before
    // EnsurePicker.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    CMultipickCtrl field;
    CMultipickDlg* picker = field.EnsurePicker();
    // Restored before the checks because a failing QCOMPARE leaves the function at once and the
    // tests after it would run in Spanish. The picker keeps the texts it was created with.
    QLocale::setDefault(before);
    QCOMPARE(picker->windowTitle(), QString("Marque los elementos que desea incluir"));
    QCOMPARE(picker->findChild<QPushButton*>("2")->text(), QString("Cerrar"));
}

// The tests need a QApplication for their windows, and this macro's main() creates it before
// running the slots.
QTEST_MAIN(MultipickTest)
#include "MultipickTest.moc"
