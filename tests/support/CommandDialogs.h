#pragma once
// Driving a modal dialog that a herd command opens, as a user would: type into its fields, run the
// command and work on the dialog while it is shown.
#include "platform/core/DateTime.h"
#include "platform/ui/CommandTarget.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace vttest {

// Replaces the field's text by typing.
inline void TypeText(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The day number the profile remembers for a date.
inline int DayNumber(const QDate& date) {
    return static_cast<int>(platform::DateTime(date.year(), date.month(), date.day()).Days());
}

// Runs the command; when it opens a modal dialog of type T, `work` drives it and the dialog is then
// closed unless `work` closed it. False when the command was not handled or opened no such dialog.
template <class T>
bool RunCommandDialog(platform::CommandTarget& target, int command, const std::function<void(T*)>& work) {
    bool seen = false;
    // Owned here, so that a command that opens no dialog leaves no timer behind.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        work(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer.start(0);
    const bool handled = target.ExecuteCommand(command);
    return handled && seen;
}

} // namespace vttest
