// The bold and italic field.
#include "TWSProperty/WealthyEditCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QTextCursor>
#include <QtTest>

// The field's text has two forms, chosen by the bool argument: with true, [B] and [I] tags stand
// for formatting; with false, the text is taken and given as bare characters.
class WealthyEditTest : public QObject {
    Q_OBJECT
private slots:
    void boldOnHalfBoldMakesAllBoldThenPlain();
    void italicStateOfSelections();
    void emptyFieldWithBoldCaret();
    void readingKeepsTheSelection();
    void plainFormTakesTextLiterally();
    void pastedLinesBecomeOneLine();
};

namespace {
// Positions count visible characters, not tags. textCursor() returns a copy, so the changed cursor
// must be set back to take effect.
void Select(CWealthyEditCtrl& edit, int from, int to) {
    QTextCursor c = edit.textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
}
} // namespace

// The state is 2 for a mixed selection, 1 when all of it is bold and 0 when none is. A toggle on a
// mixed selection makes all of it bold, so plain text takes two.
void WealthyEditTest::boldOnHalfBoldMakesAllBoldThenPlain() {
    CWealthyEditCtrl edit;
    edit.SetMarkedText("[B]ab[/B]cd", true);
    Select(edit, 0, 4);
    QCOMPARE(edit.GetBoldState(), 2);
    edit.ToggleBold();
    QCOMPARE(edit.GetBoldState(), 1);
    QCOMPARE(edit.GetMarkedText(true), QString("[B]abcd[/B]"));
    edit.ToggleBold();
    QCOMPARE(edit.GetBoldState(), 0);
    QCOMPARE(edit.GetMarkedText(true), QString("abcd"));
}

void WealthyEditTest::italicStateOfSelections() {
    CWealthyEditCtrl edit;
    edit.SetMarkedText("a[I]bc[/I]d", true);
    Select(edit, 1, 3);
    QCOMPARE(edit.GetItalicState(), 1);
    QCOMPARE(edit.GetBoldState(), 0);
    edit.ToggleItalic();
    QCOMPARE(edit.GetMarkedText(true), QString("abcd"));
    Select(edit, 3, 4);
    edit.ToggleItalic();
    QCOMPARE(edit.GetMarkedText(true), QString("abc[I]d[/I]"));
}

// With no text, the caret's own format is written as an empty pair of tags, and the next letter
// typed falls inside it.
void WealthyEditTest::emptyFieldWithBoldCaret() {
    CWealthyEditCtrl edit;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    edit.setCurrentCharFormat(bold);
    QCOMPARE(edit.GetMarkedText(true), QString("[B][/B]"));
    QTest::keyClicks(&edit, "x");
    QCOMPARE(edit.GetMarkedText(true), QString("[B]x[/B]"));
}

void WealthyEditTest::readingKeepsTheSelection() {
    QWidget window;
    auto* edit = new CWealthyEditCtrl(&window);
    window.show();
    edit->setFocus();
    edit->SetMarkedText("x[B]bold[/B] y", true);
    // Positions 2 to 5 cover "old", a part of the bold word, so a read that moved the cursor or
    // selected everything would show up below.
    Select(*edit, 2, 5);
    QCOMPARE(edit->GetMarkedText(true), QString("x[B]bold[/B] y"));
    QCOMPARE(edit->textCursor().selectionStart(), 2);
    QCOMPARE(edit->textCursor().selectionEnd(), 5);
    QVERIFY(edit->isVisible());
    QCOMPARE(edit->GetMarkedText(false), QString("xbold y"));
}

void WealthyEditTest::plainFormTakesTextLiterally() {
    CWealthyEditCtrl edit;
    edit.SetMarkedText("[B]not a tag", false);
    QCOMPARE(edit.GetMarkedText(false), QString("[B]not a tag"));
    // The marked form gives literal brackets back without an escape.
    QCOMPARE(edit.GetMarkedText(true), QString("[B]not a tag"));
}

void WealthyEditTest::pastedLinesBecomeOneLine() {
    CWealthyEditCtrl edit;
    // Each line end must give one space, so the two characters \r\n must not give two.
    QApplication::clipboard()->setText("one\ntwo\r\nthree");
    edit.paste();
    QCOMPARE(edit.GetMarkedText(false), QString("one two three"));
    QCOMPARE(edit.document()->blockCount(), 1);
}

QTEST_MAIN(WealthyEditTest)
#include "WealthyEditTest.moc"
