// The flat combo box, the flat edit and the zoom dialog as the grid and the property list use them.
#include "TWSGrid/FlatComboBox.h"
#include "TWSGrid/FlatEdit.h"
#include "TWSGrid/ZoomDlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

namespace {
// Runs `act` on the zoom dialog once it is shown modally.
void WhenZoomOpens(std::function<void(CZoomDlg*)> act) {
    // Call this before OnZoom, which does not return while the dialog is open. The timer fires
    // from the dialog's own event loop, when the dialog is the active modal widget. The action has
    // to close the dialog, or OnZoom keeps waiting and the test hangs.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<CZoomDlg*>(QApplication::activeModalWidget());
        // A failed check leaves this lambda alone, not the test function, so the action is skipped
        // while the test carries on.
        QVERIFY(dialog);
        act(dialog);
    });
}
} // namespace

// Each private slot is one test with its own widgets. Two things outlive a single test: the
// rectangle the zoom dialog remembers and the clipboard. The tests reach into the dialog by object
// name: "202" is the text, "1" takes the text over and "2" drops it.
class FlatControlsTest : public QObject {
    Q_OBJECT
private slots:
    void typeAheadCompletesWithFirstMatch();
    void typeAheadKeepsUnmatchedTextAndCaret();
    void typeAheadCanBeSwitchedOff();
    void altCharacterIsSwallowed();
    void focusIsReported();
    void flatEditHoverAndFocus();
    void zoomReplacesTextLikeTyping();
    void zoomOnReadOnlyChangesNothing();
    void zoomRemembersItsRectangle();
    void zoomKeepsButtonsTopRight();
    void cutWithoutSelectionChangesNothing();
};

void FlatControlsTest::typeAheadCompletesWithFirstMatch() {
    QWidget window;
    auto* box = new CCJFlatComboBox(&window);
    // The box has a line edit only once it is editable; before that lineEdit() returns null.
    box->setEditable(true);
    box->addItems({"Calf", "Cow", "Cowshed"});
    // Adding items to an empty combo box selects the first one. Index -1 clears the text, so the
    // typing starts from an empty field.
    box->setCurrentIndex(-1);
    window.show();
    box->setFocus();
    QSignalSpy texts(box, &CCJFlatComboBox::editChange);
    QSignalSpy selections(box, &QComboBox::currentIndexChanged);
    // The match ignores case and goes by list order: "c" finds Calf, then "co" finds Cow before
    // Cowshed. What the user did not type stays selected.
    QTest::keyClicks(box, "co");
    QCOMPARE(box->lineEdit()->text(), QString("Cow"));
    QCOMPARE(box->lineEdit()->selectedText(), QString("w"));
    // The completion moves the current index to 1, yet currentIndexChanged must stay silent, as
    // the last check of this block shows. Listeners learn of typing through editChange.
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(texts.count(), 2); // one per key
    QCOMPARE(texts.at(0).at(0).toString(), QString("Calf"));
    QCOMPARE(texts.at(1).at(0).toString(), QString("Cow"));
    QCOMPARE(selections.count(), 0);
    // The next key replaces the selected completion.
    QTest::keyClicks(box, "ws");
    // "w" overwrites the selected "w" and gives Cow again, now typed in full. "s" then makes
    // "Cows", whose first match is Cowshed with "hed" selected.
    QCOMPARE(box->lineEdit()->text(), QString("Cowshed"));
    QCOMPARE(box->lineEdit()->selectedText(), QString("hed"));
}

void FlatControlsTest::typeAheadKeepsUnmatchedTextAndCaret() {
    QWidget window;
    auto* box = new CCJFlatComboBox(&window);
    box->setEditable(true);
    box->addItems({"Calf", "Cow"});
    box->setCurrentIndex(-1);
    window.show();
    box->setFocus();
    QSignalSpy texts(box, &CCJFlatComboBox::editChange);
    QTest::keyClicks(box, "bu");
    QCOMPARE(box->lineEdit()->text(), QString("bu"));
    // Neither "b" nor "bu" starts an entry, but both keys are still reported, with the text as it
    // stands.
    QCOMPARE(texts.count(), 2);
    QCOMPARE(texts.last().at(0).toString(), QString("bu"));
    QCOMPARE(box->lineEdit()->cursorPosition(), 2);
    QVERIFY(!box->lineEdit()->hasSelectedText());
    // Typing inside the text (caret not at the end) leaves the caret there.
    box->lineEdit()->setText("Cw");
    // The caret sits between "C" and "w", so typing "o" gives Cow with the caret at 2. A
    // completion that reset the caret to the end would leave it at 3.
    box->lineEdit()->setCursorPosition(1);
    QTest::keyClick(box, Qt::Key_O);
    QCOMPARE(box->lineEdit()->text(), QString("Cow"));
    QCOMPARE(box->lineEdit()->cursorPosition(), 2);
}

void FlatControlsTest::typeAheadCanBeSwitchedOff() {
    QWidget window;
    auto* box = new CCJFlatComboBox(&window);
    box->m_autoComplete = false;
    box->setEditable(true);
    box->addItems({"Calf", "Cow"});
    box->setCurrentIndex(-1);
    window.show();
    box->setFocus();
    QTest::keyClicks(box, "co");
    // With completion on, the same two keys give "Cow", as the first test shows.
    QCOMPARE(box->lineEdit()->text(), QString("co"));
}

void FlatControlsTest::altCharacterIsSwallowed() {
    QWidget window;
    auto* box = new CCJFlatComboBox(&window);
    // The box is not editable and shows Calf, the first item added. A plain "c" could move such a
    // box on to Cow, which is why the text is checked as well as the shortcut.
    box->addItems({"Calf", "Cow"});
    auto* action = new QAction(&window);
    action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
    window.addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);
    window.show();
    // A window's shortcuts work while it is active. Without this wait the action would stay silent
    // for the wrong reason and the test would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(triggered.count(), 0);
    QCOMPARE(box->currentText(), QString("Calf"));
}

void FlatControlsTest::focusIsReported() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new CCJFlatComboBox;
    auto* edit = new CTWSGEditFlat;
    layout->addWidget(box);
    layout->addWidget(edit);
    QSignalSpy boxIn(box, &CCJFlatComboBox::focusEntered);
    QSignalSpy boxOut(box, &CCJFlatComboBox::focusLeft);
    QSignalSpy editIn(edit, &CTWSGEditFlat::focusEntered);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The count of one holds even if activating the window already gave the box the focus, because
    // focusing a focused widget sends no new event.
    box->setFocus();
    QCOMPARE(box->CurrentLook(), CCJFlatComboBox::Raised);
    // One move of the focus must give one report from each side and turn the box from Raised back
    // to Flat.
    edit->setFocus();
    QCOMPARE(boxIn.count(), 1);
    QCOMPARE(boxOut.count(), 1);
    QCOMPARE(editIn.count(), 1);
    QCOMPARE(box->CurrentLook(), CCJFlatComboBox::Flat);
}

void FlatControlsTest::flatEditHoverAndFocus() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new CTWSGEditFlat;
    auto* other = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus is parked elsewhere first, because an edit that has it counts as hot without any
    // mouse.
    other->setFocus();
    QVERIFY(!edit->IsHot());
    // Enter and leave are sent as events, so the result does not hang on where the real mouse
    // pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(edit, &enter);
    QVERIFY(edit->IsHot());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(edit, &leave);
    QVERIFY(!edit->IsHot());
    edit->setFocus();
    QVERIFY(edit->IsHot());
    QApplication::sendEvent(edit, &leave);
    QVERIFY(edit->IsHot()); // focused: stays sunken
}

void FlatControlsTest::zoomReplacesTextLikeTyping() {
    CTWSGEditFlat edit;
    edit.setText("short note");
    // QLineEdit emits textEdited for user edits but not for setText. A count of one therefore
    // shows that the zoomed text arrives as a user's edit, and as a single one although 18 keys
    // were typed in the dialog.
    QSignalSpy edited(&edit, &QLineEdit::textEdited);
    WhenZoomOpens([](CZoomDlg* dialog) {
        auto* text = dialog->findChild<QPlainTextEdit*>("202");
        QCOMPARE(text->toPlainText(), QString("short note"));
        text->selectAll();
        QTest::keyClicks(text, "a much longer note");
        QTest::mouseClick(dialog->findChild<QToolButton*>("1"), Qt::LeftButton);
    });
    edit.OnZoom();
    QCOMPARE(edit.text(), QString("a much longer note"));
    QCOMPARE(edited.count(), 1);

    // The second round types into the dialog but leaves with "2", so both the text and the count
    // must stay as the first round left them.
    WhenZoomOpens([](CZoomDlg* dialog) {
        auto* text = dialog->findChild<QPlainTextEdit*>("202");
        QTest::keyClicks(text, "xyz");
        QTest::mouseClick(dialog->findChild<QToolButton*>("2"), Qt::LeftButton);
    });
    edit.OnZoom();
    QCOMPARE(edit.text(), QString("a much longer note"));
    QCOMPARE(edited.count(), 1);
}

void FlatControlsTest::zoomOnReadOnlyChangesNothing() {
    CTWSGEditFlat edit;
    edit.setText("fixed");
    edit.setReadOnly(true);
    QSignalSpy edited(&edit, &QLineEdit::textEdited);
    WhenZoomOpens([](CZoomDlg* dialog) {
        auto* text = dialog->findChild<QPlainTextEdit*>("202");
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->toPlainText(), QString("fixed"));
        QTest::keyClicks(text, "changed");
        QCOMPARE(text->toPlainText(), QString("fixed"));
        // The dialog is accepted, not cancelled, so the unchanged text comes from the edit being
        // read-only and not from dropped input.
        dialog->accept();
    });
    edit.OnZoom();
    QCOMPARE(edit.text(), QString("fixed"));
    QCOMPARE(edited.count(), 0);
}

void FlatControlsTest::zoomRemembersItsRectangle() {
    CTWSGEditFlat first;
    CTWSGEditFlat second;
    // Set in one edit's dialog and looked for in another's, because the rectangle belongs to the
    // dialog class and not to an edit. It is remembered even when the dialog is rejected.
    const QRect moved(40, 50, 600, 320);
    WhenZoomOpens([moved](CZoomDlg* dialog) {
        dialog->setGeometry(moved);
        dialog->reject();
    });
    first.OnZoom();
    QRect seen;
    // Capturing by reference works because the lambda runs inside OnZoom, while `seen` is still
    // alive.
    WhenZoomOpens([&seen](CZoomDlg* dialog) {
        seen = dialog->geometry();
        dialog->reject();
    });
    second.OnZoom();
    // Sizes are compared and positions are not, as a window system may place a window where it
    // likes.
    QCOMPARE(seen.size(), moved.size());
    QCOMPARE(CZoomDlg::RememberedRect().size(), moved.size());
}

void FlatControlsTest::zoomKeepsButtonsTopRight() {
    CTWSGEditFlat edit;
    WhenZoomOpens([](CZoomDlg* dialog) {
        dialog->resize(500, 300);
        // Lets pending resize and layout events run before the geometry is read.
        QApplication::processEvents();
        auto* ok = dialog->findChild<QToolButton*>("1");
        auto* cancel = dialog->findChild<QToolButton*>("2");
        auto* text = dialog->findChild<QPlainTextEdit*>("202");
        // QRect::right() is the last pixel inside, x + width - 1, so equal values mean the button
        // touches the edge with no gap.
        QCOMPARE(ok->geometry().right(), dialog->rect().right());
        QCOMPARE(ok->geometry().top(), 0);
        QCOMPARE(cancel->geometry().top(), ok->height() + 3);
        // The text gets what the buttons leave: with a button 40 wide that is 500 - 40 - 3 = 457,
        // at the full height of 300.
        QCOMPARE(text->geometry().width(), 500 - ok->width() - 3);
        QCOMPARE(text->geometry().height(), 300);
        dialog->reject();
    });
    edit.OnZoom();
}

void FlatControlsTest::cutWithoutSelectionChangesNothing() {
    // A known text goes onto the clipboard first, so a cut that wrote an empty text there would
    // show up.
    QApplication::clipboard()->setText("before");
    CTWSGEditFlat edit;
    edit.setText("cell");
    edit.setCursorPosition(2);
    edit.cut();
    QCOMPARE(edit.text(), QString("cell"));
    QCOMPARE(QApplication::clipboard()->text(), QString("before"));
}

// Supplies main() with the QApplication that widgets need. The moc file has to be included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(FlatControlsTest)
#include "FlatControlsTest.moc"
