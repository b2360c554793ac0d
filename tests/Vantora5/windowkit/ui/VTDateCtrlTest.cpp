// The date field: its empty date, the change signal its owner reads the date at, and dates typed
// whole as a user types them, through the window.
#include "windowkit/ui/VTDateCtrl.h"

#include "database/TranslationMap.h"
#include "platform/core/TypedDate.h"
#include "platform/ui/TypedDateEntry.h"
#include "support/MessageRecorder.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A dialog as the program's are: a field before the date, the date, and a default OK that reads
// the date the moment it is pressed.
struct DateDialog {
    QDialog dialog;
    QLineEdit* before = new QLineEdit(&dialog);
    CVTDateCtrl* field = new CVTDateCtrl(&dialog);
    QLineEdit* after = new QLineEdit(&dialog);
    QPushButton* ok = new QPushButton("OK", &dialog);
    platform::DateTime readOnOK;

    DateDialog() {
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* w : std::initializer_list<QWidget*>{before, field, after, ok})
            layout->addWidget(w);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, [this] {
            readOnOK = field->GetDate();
            dialog.accept();
        });
        field->SetDate(platform::DateTime(2020, 6, 18));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }
    // Keys as the keyboard sends them: to the window, which hands them to the focused control.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(dialog.windowHandle(), key, modifiers);
    }
    void Type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(dialog.windowHandle(), c.toLatin1());
    }
    // Into the date by Tab from the field before it (the picker's first part is selected), or by
    // selecting all of it.
    void Enter(const QString& how) {
        if (how == "tab") {
            before->setFocus();
            Key(Qt::Key_Tab);
        } else {
            field->GetPicker()->setFocus();
            Key(Qt::Key_A, Qt::ControlModifier);
        }
    }
    QString Shown(const platform::DateTime& date) const {
        return QLocale().toString(date.ToQDateTime().date(), field->GetPicker()->displayFormat());
    }
};

} // namespace

class VTDateCtrlTest : public QObject {
    Q_OBJECT
private slots:
    void emptyDate() {
        CVTDateCtrl field(nullptr, true);
        field.SetDate(platform::DateTime(2024, 1, 5));
        QVERIFY(!field.IsEmpty());
        field.SetDate(platform::DateTime::Null());
        QVERIFY(field.IsEmpty());
        QVERIFY(field.GetDate().IsNull());
        field.SetDate(platform::DateTime::Invalid());
        QVERIFY(field.IsEmpty());
        field.SetDate(platform::DateTime(2024, 1, 5));
        field.ClearDate();
        QVERIFY(field.IsEmpty());
        QVERIFY(field.GetDate(true).IsNull());
        // The user ticks the box: a date again.
        field.show();
        QTest::mouseClick(field.GetCheckBox(), Qt::LeftButton);
        QVERIFY(!field.IsEmpty());
        QCOMPARE(field.GetDate(), platform::DateTime(2024, 1, 5));
    }

    void aFieldWithoutEmptyDateKeepsItsDate() {
        CVTDateCtrl field;
        QVERIFY(!field.AllowsEmpty());
        field.SetDate(platform::DateTime(2023, 12, 31));
        field.SetDate(platform::DateTime::Null());
        field.ClearDate();
        QVERIFY(!field.IsEmpty());
        QCOMPARE(field.GetDate(), platform::DateTime(2023, 12, 31));
    }

    void timeOfDayOnlyWhenAsked() {
        CVTDateCtrl field;
        field.SetDate(platform::DateTime(2024, 3, 1, 15, 30, 0), false);
        QCOMPARE(field.GetDate(true), platform::DateTime(2024, 3, 1));
        field.SetDate(platform::DateTime(2024, 3, 1, 15, 30, 20), true);
        QCOMPARE(field.GetDate(true), platform::DateTime(2024, 3, 1, 15, 30, 20));
        QCOMPARE(field.GetDate(false), platform::DateTime(2024, 3, 1));
    }

    void changeSignal() {
        CVTDateCtrl field(nullptr, true);
        field.GetPicker()->setDisplayFormat("yyyy-MM-dd");
        QSignalSpy spy(&field, &CVTDateCtrl::dateChanged);
        field.SetDate(platform::DateTime(2024, 1, 5));
        field.ClearDate();
        field.SetDate(platform::DateTime(2024, 1, 5));
        QCOMPARE(spy.count(), 0); // the program's own changes are not reported
        field.show();
        QApplication::setActiveWindow(&field);
        field.GetPicker()->setFocus();

        // An arrow that does not change the date: nothing.
        QTest::keyClick(field.GetPicker(), Qt::Key_Left);
        QCOMPARE(spy.count(), 0);
        // An arrow that changes the date: through the change only.
        field.GetPicker()->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(field.GetPicker(), Qt::Key_Up);
        QCOMPARE(field.GetDate(), platform::DateTime(2024, 1, 6));
        QCOMPARE(spy.count(), 1);
        // Any other key is reported before the field handles it, and still reaches the field.
        spy.clear();
        field.GetPicker()->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClick(field.GetPicker(), Qt::Key_0);
        QTest::keyClick(field.GetPicker(), Qt::Key_9);
        QVERIFY(spy.count() >= 2);
        QCOMPARE(field.GetDate(), platform::DateTime(2024, 1, 9));
        for (Qt::Key key : {Qt::Key_Delete, Qt::Key_F4, Qt::Key_Tab}) {
            spy.clear();
            QTest::keyClick(field.GetPicker(), key);
            QVERIFY2(spy.count() >= 1, QTest::toString(key));
        }

        // Emptying by the box and closing the calendar without a choice.
        spy.clear();
        QTest::mouseClick(field.GetCheckBox(), Qt::LeftButton);
        QVERIFY(field.IsEmpty());
        QCOMPARE(spy.count(), 1);
        spy.clear();
        QWidget* calendar = field.GetPicker()->calendarWidget()->window();
        calendar->show();
        calendar->hide();
        QCOMPARE(spy.count(), 1);
    }

    // A date typed whole in the short form of the interface language, into a field entered by Tab
    // or selected whole, is that date: Enter takes it to the dialog's default button, Tab on to the
    // next field.
    void aDateTypedWholeIsThatDate_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        const struct {
            int language;
            const char* typed;
            QDate date;
        } cases[] = {{kEnglish, "01/15/23", {2023, 1, 15}},    {kEnglish, "1/15/23", {2023, 1, 15}},
                     {kEnglish, "11/05/24", {2024, 11, 5}},    {kEnglish, "3/7/25", {2025, 3, 7}},
                     {kEnglish, "12/25/2026", {2026, 12, 25}}, {kSpanish, "15/01/23", {2023, 1, 15}},
                     {kPortuguese, "7/3/25", {2025, 3, 7}},    {kTurkish, "15.01.2023", {2023, 1, 15}}};
        for (const auto& c : cases)
            for (const char* how : {"tab", "select all"})
                QTest::addRow("%d %s %s", c.language, c.typed, how) << c.language << how << c.typed << c.date;
    }
    void aDateTypedWholeIsThatDate() {
        QFETCH(int, language);
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        SetInterfaceLanguage(language);
        vttest::MessageRecorder messages;
        const platform::DateTime expected = platform::DateTime::FromQDate(date);
        {
            // Enter presses OK with the date typed.
            DateDialog d;
            QSignalSpy changes(d.field, &CVTDateCtrl::dateChanged);
            d.Enter(how);
            d.Type(typed);
            QCOMPARE(d.field->GetTypedEntry()->TypedText(), typed);
            d.Key(Qt::Key_Return);
            QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
            QCOMPARE(d.readOnOK, expected);
            QVERIFY(changes.count() >= 1);
        }
        {
            // Tab leaves the field with the date shown in the language's form, four-digit year.
            DateDialog d;
            d.Enter(how);
            d.Type(typed);
            d.Key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), d.after);
            QCOMPARE(d.field->GetDate(), expected);
            QCOMPARE(d.field->GetPicker()->text(), d.Shown(expected));
            QVERIFY(d.field->GetPicker()->text().contains(QString::number(date.year())));
        }
        QVERIFY(messages.messages.empty());
        SetInterfaceLanguage(kEnglish);
    }

    // Text that is no date is refused as it is left, however the user leaves it, and stays to be
    // mended; nothing reads another date meanwhile. Escape gives the field back its date.
    void textThatIsNoDateIsRefused() {
        SetInterfaceLanguage(kEnglish);
        vttest::MessageRecorder messages;
        DateDialog d;
        const platform::DateTime before = d.field->GetDate();
        const std::string refusal =
            "Please enter a date such as " +
            QLocale().toString(QDate::currentDate(), platform::ShortDateFormat()).toStdString() + ".";
        d.Enter("tab");
        d.Type("13/45/23");
        d.Key(Qt::Key_Tab);
        QCOMPARE(messages.Texts(), std::vector<std::string>{refusal});
        QLineEdit* line = d.field->GetTypedEntry()->GetTypingLine();
        QCOMPARE(QApplication::focusWidget(), line);
        QCOMPARE(line->text(), QString("13/45/23"));
        QCOMPARE(d.field->GetDate(), before);
        // Enter and a click on OK are refused alike; the dialog stays open and has read nothing.
        d.Key(Qt::Key_Return);
        QTest::mouseClick(d.ok, Qt::LeftButton);
        QCOMPARE(messages.Texts().size(), size_t(3));
        QVERIFY(d.dialog.isVisible());
        QVERIFY(!d.readOnOK.IsValid());
        // Mended, it is taken.
        d.Key(Qt::Key_A, Qt::ControlModifier);
        d.Type("12/31/24");
        QTest::mouseClick(d.ok, Qt::LeftButton);
        QCOMPARE(d.readOnOK, platform::DateTime(2024, 12, 31));

        DateDialog again;
        again.Enter("select all");
        again.Type("2/30/2024");
        again.Key(Qt::Key_Escape);
        QVERIFY(again.dialog.isVisible());
        QVERIFY(!again.field->GetTypedEntry()->IsTyping());
        QCOMPARE(again.field->GetDate(), platform::DateTime(2020, 6, 18));
        QCOMPARE(again.field->GetPicker()->text(), again.Shown(platform::DateTime(2020, 6, 18)));
        QCOMPARE(messages.Texts().size(), size_t(3));
    }

    // Digits alone still fill the picker's parts one after another, as before.
    void digitsAloneFillTheParts() {
        SetInterfaceLanguage(kEnglish);
        DateDialog d;
        d.Enter("tab");
        d.Type("0310");
        QVERIFY(!d.field->GetTypedEntry()->IsTyping());
        QCOMPARE(d.field->GetDate(), platform::DateTime(2020, 3, 10));
    }
};

QTEST_MAIN(VTDateCtrlTest)
#include "VTDateCtrlTest.moc"
