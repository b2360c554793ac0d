#pragma once
// The dialogs of the dated exports, opened through their herd command and driven as a user would.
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
inline void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The day number the profile remembers for a date.
inline int DayNumber(const QDate& date) {
    return static_cast<int>(platform::DateTime(date.year(), date.month(), date.day()).Days());
}

// Runs the command; when it opens the dialog, the steps run on it and the dialog is then closed.
// False when the command opened no such dialog.
template <class Dialog>
bool RunCommandDialog(platform::CommandTarget& target, int command,
                      const std::function<void(Dialog*)>& steps) {
    bool seen = false;
    // Owned here, so that a command that opens no dialog leaves no timer behind.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        steps(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer.start(0);
    target.ExecuteCommand(command);
    return seen;
}

} // namespace vttest
