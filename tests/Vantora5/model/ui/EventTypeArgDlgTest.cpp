// The dialog that defines one additional information item of an event type.
#include "model/ui/EventTypeArgDlg.h"
#include "database/TranslationMap.h"
#include "model/EventType.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Ctrl+A selects the old text so that the typed text replaces it. Empty text would send no key at
// all and leave the old text standing, so that case presses Backspace on the selection instead.
// Going through key events rather than setText() lets validators and edit signals act as they do
// for a user.
void Type(QLineEdit* edit, const QString& text) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Types the lines into the choices edit, as the user would, one line after the other.
void TypeLines(QPlainTextEdit* edit, const QStringList& lines) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    // Return goes in before every line but the first, so n lines give n - 1 line breaks and no
    // blank line at the end. An empty string in the list becomes a blank line, which the choices
    // test relies on.
    for (int i = 0; i < lines.size(); ++i) {
        if (i)
            QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, lines[i]);
    }
}

} // namespace

// The tests work the dialog through its widgets and read the outcome from its m_ members, its
// result and the recorded messages. Controls are found by object name. The pairs of limits are
// 1532/1533 for text, 1216/1217 for whole numbers and 1535/1219 for decimals, with the types
// chosen by 1483, 1494 and 1525. 1527 chooses a list typed in 1220. Each test builds its own
// dialogs.
class EventTypeArgDlgTest : public QObject {
    Q_OBJECT

    template <class T> static T* Child(QWidget& dialog, const char* id) {
        // The lookup needs both the name and the widget class to match. A miss ends the whole run
        // through qFatal, which names the control, because a QVERIFY here could not return from a
        // function that has a value to give back.
        T* child = dialog.findChild<T*>(id);
        if (!child)
            qFatal("no control %s", id);
        return child;
    }
    // OK may be refused, and then the dialog stays open, so a test can correct its entries and
    // call this again on the same dialog.
    static void ClickOK(QDialog& dialog) {
        QTest::mouseClick(Child<QPushButton>(dialog, "1"), Qt::LeftButton);
    }
    static void ChooseType(QDialog& dialog, const char* id) {
        QTest::mouseClick(Child<QRadioButton>(dialog, id), Qt::LeftButton);
    }

private slots:
    void theTypeButtonsEnableTheirLimits() {
        CEventTypeArgDlg dialog(nullptr);
        dialog.show();
        // A dialog that was given no values starts as a text item, with only the text limits open
        // for typing. The limits of the other types already hold their defaults, such as 100 for
        // the decimal To.
        QVERIFY(Child<QRadioButton>(dialog, "1483")->isChecked());
        QVERIFY(Child<QLineEdit>(dialog, "1532")->isEnabled());
        QVERIFY(!Child<QLineEdit>(dialog, "1216")->isEnabled());
        QVERIFY(!Child<QPlainTextEdit>(dialog, "1220")->isEnabled());
        QCOMPARE(Child<QLineEdit>(dialog, "1533")->text(), QString("50"));
        QCOMPARE(Child<QLineEdit>(dialog, "1219")->text(), QString("100"));
        ChooseType(dialog, "1494");
        // The member follows the click at once, without waiting for OK.
        QCOMPARE(dialog.m_ArgType, int(kArgWhole));
        QVERIFY(!Child<QRadioButton>(dialog, "1483")->isChecked());
        QVERIFY(Child<QLineEdit>(dialog, "1216")->isEnabled());
        QVERIFY(!Child<QLineEdit>(dialog, "1532")->isEnabled());
        ChooseType(dialog, "1527");
        QVERIFY(Child<QPlainTextEdit>(dialog, "1220")->isEnabled());
        QVERIFY(!Child<QLineEdit>(dialog, "1216")->isEnabled());
        ChooseType(dialog, "1017"); // a sire's name has no limits
        for (const char* id : {"1532", "1533", "1216", "1217", "1535", "1219"})
            QVERIFY(!Child<QLineEdit>(dialog, id)->isEnabled());
        QVERIFY(!Child<QPlainTextEdit>(dialog, "1220")->isEnabled());
    }

    void refusedEntries_data() {
        // Each row names the radio button to click, the entries to type as pairs of control and
        // text, the one message expected and the control that must have the focus afterwards.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("entries"); // control id, text, ...
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString from = "The 'From' field cannot be greater than the 'To' field.";
        // 10 is greater than 5, and the focus belongs on the From field although both fields were
        // typed in.
        QTest::newRow("text from above to")
            << "1483" << QStringList{"1532", "10", "1533", "5"} << from << "1532";
        // 101 is the first length over the limit of 100.
        QTest::newRow("text longer than 100")
            << "1483" << QStringList{"1533", "101"} << "The 'To' field cannot be more than 100 characters."
            << "1533";
        QTest::newRow("text length not a number")
            << "1483" << QStringList{"1532", "-1"} << "Please enter a positive integer."
            << "1532";
        QTest::newRow("whole from above to")
            << "1494" << QStringList{"1216", "6", "1217", "5"} << from << "1216";
        QTest::newRow("whole not a number")
            << "1494" << QStringList{"1217", "5.5"} << "Please enter an integer."
            << "1217";
        QTest::newRow("decimal from above to")
            << "1525" << QStringList{"1535", "2.5", "1219", "1"} << from << "1535";
        QTest::newRow("decimal not a number")
            << "1525" << QStringList{"1535", "abc"} << "Please enter a number."
            << "1535";
        // These are 25 digits, while a double keeps about 17 at most. Reading them would quietly
        // give a different number, so the entry is refused as not being a number.
        QTest::newRow("decimal longer than a double holds")
            << "1525" << QStringList{"1219", "1234567890123456789012345"} << "Please enter a number."
            << "1219";
        // A comma in English groups three digits. With two digits after it, "1,00" is neither 100
        // nor 1, and guessing either would store a limit the user did not mean.
        QTest::newRow("whole grouped wrongly")
            << "1494" << QStringList{"1217", "1,00"} << "Please enter an integer."
            << "1217";
        // The row's empty text replaces the "Dose" that the test types first, so this row and the
        // next reach OK with a bad prompt and nothing else wrong.
        QTest::newRow("no prompt") << "1494" << QStringList{"1524", ""}
                                   << "The Prompt must be from 1 to 50 characters long."
                                   << "1524";
        QTest::newRow("prompt of 51") << "1494" << QStringList{"1524", QString(51, 'p')}
                                      << "The Prompt must be from 1 to 50 characters long."
                                      << "1524";
    }
    void refusedEntries() {
        QFETCH(QString, type);
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        vttest::MessageRecorder messages;
        CEventTypeArgDlg dialog(nullptr);
        dialog.show();
        // A valid prompt comes first, so that the only thing wrong at OK is what the row types.
        // The type has to be chosen before the entries, because the limits of the other types are
        // disabled and a disabled edit takes no keys.
        Type(Child<QLineEdit>(dialog, "1524"), "Dose");
        ChooseType(dialog, qPrintable(type));
        // The list is read in steps of two, so {"1532", "10", "1533", "5"} types 10 into 1532 and
        // then 5 into 1533.
        for (int i = 0; i + 1 < entries.size(); i += 2)
            Type(Child<QLineEdit>(dialog, qPrintable(entries[i])), entries[i + 1]);
        ClickOK(dialog);
        // The whole list is compared, so a second message for the same click would fail the test
        // too.
        QCOMPARE(messages.Texts(), std::vector<std::string>{message.toStdString()});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget()->objectName(), focus);
    }

    // Decimal limits are shown in the form the interface language reads back: OK keeps a limit the
    // user did not touch, in every language, and a limit typed with the language's marks is read.
    void untouchedDecimalLimitsAreKeptInEveryLanguage() {
        // The language is shared by the whole program. The guard sets it back even when a failed
        // check returns from the middle of the loop, so the tests that follow still run in
        // English.
        auto restore = qScopeGuard([] { SetInterfaceLanguage(kEnglish); });
        struct Case {
            int language;
            const char* shown;
            const char* typed;
        };
        // Each case holds 12.345 as it must be shown and 1500.25 as a user might type it. In
        // Spanish and Turkish the point groups and the comma divides, so "1.500,25" is 1500.25.
        // The Portuguese case types no grouping mark.
        for (const Case& c : {Case{kEnglish, "12.345", "1,500.25"}, Case{kSpanish, "12,345", "1.500,25"},
                              Case{kTurkish, "12,345", "1.500,25"}, Case{kPortuguese, "12,345", "1500,25"}}) {
            SetInterfaceLanguage(c.language);
            vttest::MessageRecorder messages;
            CEventTypeArgDlg dialog(nullptr);
            dialog.m_ArgType = kArgDecimal;
            dialog.m_prompt = "Dose";
            // Three decimals make a mix-up visible: shown as "12.345" in Spanish, the limit would
            // be read back as 12345, and rounding to two decimals would lose the 5.
            dialog.m_minValFloat = 12.345;
            dialog.m_maxValFloat = 2000;
            dialog.show();
            QCOMPARE(Child<QLineEdit>(dialog, "1535")->text(), QString(c.shown));
            // The limit is shown without a grouping mark, as "2000" in all four languages.
            QCOMPARE(Child<QLineEdit>(dialog, "1219")->text(), QString("2000"));
            ClickOK(dialog);
            QVERIFY2(messages.Texts().empty(), c.shown);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.m_minValFloat, 12.345);

            // The second dialog tests the other direction. Only the To limit is typed, and the
            // From limit stays at its default.
            CEventTypeArgDlg typed(nullptr);
            typed.m_ArgType = kArgDecimal;
            typed.m_prompt = "Dose";
            typed.show();
            Type(Child<QLineEdit>(typed, "1219"), c.typed);
            ClickOK(typed);
            QVERIFY2(messages.Texts().empty(), c.typed);
            QCOMPARE(typed.m_maxValFloat, 1500.25);
        }
    }

    // From is refused only when it is greater than To, so 5 and 5 is a valid range that allows a
    // single value.
    void limitsOfEqualValuesAreAccepted() {
        CEventTypeArgDlg dialog(nullptr);
        dialog.show();
        Type(Child<QLineEdit>(dialog, "1524"), "Somatic cells");
        ChooseType(dialog, "1494");
        Type(Child<QLineEdit>(dialog, "1216"), "5");
        Type(Child<QLineEdit>(dialog, "1217"), "5");
        QTest::mouseClick(Child<QCheckBox>(dialog, "1456"), Qt::LeftButton);
        ClickOK(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_minValue, 5);
        QCOMPARE(dialog.m_maxValue, 5);
        QCOMPARE(dialog.m_prompt, std::string("Somatic cells"));
        // A short prompt left empty is filled with the first five characters of the prompt, so
        // "Somatic cells" gives "Somat". One that was typed is kept, as "Rt" is in the next test.
        QCOMPARE(dialog.m_shortPrompt, std::string("Somat")); // an empty short prompt
        QCOMPARE(dialog.m_required, 1);
    }

    void choicesAreTrimmedLinesAndMustFit() {
        vttest::MessageRecorder messages;
        CEventTypeArgDlg dialog(nullptr);
        dialog.show();
        Type(Child<QLineEdit>(dialog, "1524"), "Route");
        Type(Child<QLineEdit>(dialog, "1841"), "Rt");
        ChooseType(dialog, "1527");
        auto* choices = Child<QPlainTextEdit>(dialog, "1220");
        // Nothing is left of these two lines once they are trimmed, so they count as no choices at
        // all.
        TypeLines(choices, {"   ", ""});
        ClickOK(dialog);
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"You have not entered any choices. Put one choice on each line."});
        QCOMPARE(dialog.focusWidget(), choices);

        // A pasted list longer than the file keeps is refused, not cut.
        QApplication::clipboard()->setText(QString(1000, 'a') + "\n" + QString(1048, 'b'));
        // The pasted text is 1000 + 1 + 1048 = 2049 characters. The choices alone make exactly
        // 2048, so it is the separator between them that takes the list over the limit.
        choices->setFocus();
        QTest::keyClick(choices, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(choices, Qt::Key_V, Qt::ControlModifier);
        // The recorder keeps collecting, so it is emptied to compare only what the next click
        // reports.
        messages.messages.clear();
        ClickOK(dialog);
        QCOMPARE(messages.Texts(),
                 std::vector<std::string>{"The choices together cannot be longer than 2048 characters."});
        QVERIFY(dialog.isVisible());

        // Five lines give three choices: the blank ones are dropped, the others lose their outer
        // spaces, and the rest is joined with '|' in the order typed.
        TypeLines(choices, {"  Oral ", "", "   ", " Injection", "Topical  "});
        ClickOK(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_choices, std::string("Oral|Injection|Topical"));
        QCOMPARE(dialog.m_shortPrompt, std::string("Rt"));
    }

    void anItemOpensWithItsValues() {
        CEventTypeArgDlg dialog(nullptr);
        // The members are set after the constructor has run and before show(), so the controls
        // have to take their values later than construction.
        dialog.m_ArgType = kArgChoice;
        dialog.m_prompt = "Quarter";
        dialog.m_choices = "LF|RF|LR|RR";
        dialog.m_minValFloat = 0.25;
        dialog.show();
        QVERIFY(Child<QRadioButton>(dialog, "1527")->isChecked());
        QCOMPARE(Child<QPlainTextEdit>(dialog, "1220")->toPlainText(), QString("LF\nRF\nLR\nRR"));
        // The decimal limit is filled in although the item is a choice, so the fields of types
        // that are not chosen show their values too.
        QCOMPARE(Child<QLineEdit>(dialog, "1535")->text(), QString("0.25"));
        QCOMPARE(Child<QLineEdit>(dialog, "1524")->text(), QString("Quarter"));
    }
};

// The macro supplies main() with a QApplication, which widgets need. The .moc include below it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(EventTypeArgDlgTest)
#include "EventTypeArgDlgTest.moc"
