// The window message sink shows a real message box and answers with the button the user pressed.
#include "platform/ui/WindowMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Runs `act` on the message box once it is open.
void WhenBoxOpens(std::function<void(QMessageBox*)> act) {
    // The timer fires once an event loop runs, which here is the one that serves the open box.
    // Call this before ShowMessage, which does not return until the box is answered.
    QTimer::singleShot(0, [act] {
        // Keeps processing events until the box is the active modal widget. On timeout the macro
        // returns from the lambda, so `act` is not called with a null pointer.
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        act(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
    });
}

} // namespace

class WindowMessageSinkTest : public QObject {
    Q_OBJECT
private slots:
    void answersWithThePressedButton() {
        platform::MessageSink previous = platform::InstallWindowMessageSink();
        platform::MessageRequest request;
        // The markup is there to show that the text reaches the box unchanged, tags included.
        request.text = "RFID tag <b>1</b> was not found.";
        request.caption = "Vantora5";
        request.buttons = platform::MsgButtons::YesNo;
        request.icon = platform::MsgIcon::Question;

        QString text, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Capturing locals by reference works because ShowMessage is still on the stack while this
        // runs. The properties are copied out before the click, since the click closes the box.
        WhenBoxOpens([&](QMessageBox* box) {
            text = box->text();
            caption = box->windowTitle();
            icon = box->icon();
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(platform::ShowMessage(request), int(platform::IDNO));
        QCOMPARE(text, QString("RFID tag <b>1</b> was not found."));
        QCOMPARE(caption, QString("Vantora5"));
        QCOMPARE(icon, QMessageBox::Question);

        WhenBoxOpens([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        QCOMPARE(platform::ShowMessage(request), int(platform::IDYES));

        // Escape backs out: Cancel where there is one.
        request.buttons = platform::MsgButtons::YesNoCancel;
        WhenBoxOpens([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(platform::ShowMessage(request), int(platform::IDCANCEL));

        // Enter presses the button the request names as its default, else the first.
        request.buttons = platform::MsgButtons::YesNo;
        // No is not the first button, so this answer can come only from the named default and not
        // from the fallback.
        request.defaultAnswer = platform::IDNO;
        WhenBoxOpens([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        QCOMPARE(platform::ShowMessage(request), int(platform::IDNO));
        // The request is reused, so the default has to be cleared; 0 names no button and Enter
        // falls to Yes.
        request.defaultAnswer = 0;
        WhenBoxOpens([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        QCOMPARE(platform::ShowMessage(request), int(platform::IDYES));

        request.buttons = platform::MsgButtons::Ok;
        WhenBoxOpens([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        QCOMPARE(platform::ShowMessage(request), int(platform::IDOK));
        platform::SetMessageSink(previous);
    }
};

// Supplies main, which creates the application object and runs the private slots as tests. The
// .moc include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(WindowMessageSinkTest)
#include "WindowMessageSinkTest.moc"
