#pragma once
// Driving a modal dialog that a herd command opens, as a user would: type into its fields, run the
// command and work on the dialog while it is shown.
#include "shell/ui/HerdWindowDocument.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace vttest {

// Replaces the field's text by typing.
inline void TypeText(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// A file's bytes; empty when it cannot be read.
inline std::string FileContents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs the herd's command, which must open a modal dialog of type T, and lets `work` drive it;
// the dialog is closed afterwards unless `work` closed it.
template <class T>
void RunCommandDialog(CHerdWindowDocument& doc, int command, const std::function<void(T*)>& work) {
    bool seen = false;
    QTimer::singleShot(0, &doc, [&] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        work(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    QVERIFY(doc.ExecuteCommand(command));
    QVERIFY(seen);
}

} // namespace vttest
