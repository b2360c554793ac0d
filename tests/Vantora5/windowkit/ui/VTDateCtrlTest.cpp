// The date field: its empty date and the change signal its owner reads the date at.
#include "windowkit/ui/VTDateCtrl.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QSignalSpy>
#include <QtTest>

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
};

QTEST_MAIN(VTDateCtrlTest)
#include "VTDateCtrlTest.moc"
