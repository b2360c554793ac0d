/*
 * Checks the conversion of an old herd file from the dialog's input checks to the separate
 * converter program, and the help pages opened from a dialog's help button. The conversion tests
 * replace the file chooser, the converter or the program it runs, so no real herd is converted.
 * The help tests write small pages into a temporary folder and name it in the HelpFolder setting
 * before the button is clicked. Messages go to a recorder, whose prepared answers stand in for the
 * user. All the tests share one settings folder, so a test sets the values it depends on.
 */
#include "application/ui/VantoraApp.h"
#include "database/TranslationMap.h"
#include "database/ui/ConvertDatabaseDlg.h"
#include "platform/core/Profile.h"
#include "support/MessageRecorder.h"
#include "windowkit/ui/BrowserView.h"
#include "windowkit/ui/HelpButton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <filesystem>
#include <fstream>

namespace {
// Creates missing parent folders first, so a page such as English/Topic.htm can be written in one
// call. The stream is closed on return, so the file is complete for whoever reads it next.
void Write(const QString& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path.toStdString()).parent_path());
    std::ofstream(path.toStdString()) << text;
}
} // namespace

class ConvertAndHelpTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void init() { platform::Profile::SetFolderForTesting(m_settings.path().toStdString()); }

    void convertedNameReplacesOnlyTheExtension() {
        QCOMPARE(ConvertedHerdName("/farm/Farm.HRD"), std::string("/farm/Farm.hrdx"));
        // The dot in farm.data belongs to the folder. The name itself has no extension, so .hrdx
        // is added and nothing is cut off.
        QCOMPARE(ConvertedHerdName("/farm.data/herd"), std::string("/farm.data/herd.hrdx"));
    }

    void dialogChecksItsInputs() {
        QTemporaryDir dir;
        const QString old = dir.filePath("Old Farm.hrd");
        Write(old, "old");
        vttest::MessageRecorder messages;
        CConvertDatabaseDlg dialog;
        int asked = 0;
        // Returns an empty name for both kinds of dialog, which counts as cancelled. The boxes
        // must then stay empty.
        dialog.SetFileChooser([&](bool save, const std::string&) {
            ++asked;
            return save ? std::string() : std::string(); // cancelled
        });
        std::vector<std::pair<std::string, std::string>> conversions;
        bool succeed = false;
        // Records the call and returns what succeed holds at that moment, so the test can switch
        // from failure to success without a new dialog.
        dialog.SetConverter([&](const std::string& from, const std::string& to) {
            conversions.emplace_back(from, to);
            return succeed;
        });
        dialog.show();
        QTRY_COMPARE(asked, 1); // the old-file dialog opens with the dialog
        QVERIFY(dialog.OldFileBox()->text().isEmpty());
        QVERIFY(dialog.NewFileBox()->text().isEmpty());
        // Presses the button that starts the conversion. The three calls below meet the checks in
        // turn: no old file, no new file, then an old file that does not exist.
        auto convert = [&] { dialog.findChild<QPushButton*>("1")->click(); };
        convert();
        // The spaces around the name are deliberate. The expected message shows the path without
        // them, so the dialog trims its input.
        dialog.OldFileBox()->setText("   " + dir.filePath("missing.hrd") + "  ");
        convert();
        dialog.NewFileBox()->setText(dir.filePath("new.hrdx"));
        convert();
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{
                     "Please enter the name of the file to be converted or click the '...' button to browse for the file.",
                     "Please enter the name of the file to be created or click the '...' button.",
                     "The file " + dir.filePath("missing.hrd").toStdString() + " could not be found."}));
        // None of the refused attempts may reach the converter.
        QVERIFY(conversions.empty());
        dialog.OldFileBox()->setText(old);
        convert(); // the converter fails: the dialog stays open
        // Exactly one conversion, although the button has now been pressed four times.
        QCOMPARE(conversions.size(), size_t(1));
        QVERIFY(dialog.isVisible());
        succeed = true;
        convert();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The caller reads the new file's name and the wish to open it from these members after
        // the dialog has been accepted.
        QCOMPARE(dialog.m_strNewFile, dir.filePath("new.hrdx").toStdString());
        QVERIFY(dialog.m_bOpenWhenFinished);
        QCOMPARE(messages.messages.back().text, std::string("Vantora has successfully converted your herd database!"));
    }

    void browsingKeepsANewPathAlreadyChosen() {
        CConvertDatabaseDlg dialog;
        std::string next;
        // Captures next by reference, so each click gets the name set just before it.
        dialog.SetFileChooser([&](bool, const std::string&) { return next; });
        dialog.show();
        next = "/farm/a.hrd";
        dialog.findChild<QPushButton*>("1985")->click();
        // The new name is derived from the old one because the box was still empty.
        QCOMPARE(dialog.NewFileBox()->text(), QString("/farm/a.hrdx"));
        next = "/farm/b.hrd";
        dialog.findChild<QPushButton*>("1985")->click();
        QCOMPARE(dialog.OldFileBox()->text(), QString("/farm/b.hrd"));
        // The second choice changes only the old name. The new box already held /farm/a.hrdx, and
        // that must not turn into /farm/b.hrdx.
        QCOMPARE(dialog.NewFileBox()->text(), QString("/farm/a.hrdx"));
    }

    void converterProgramExitCodes() {
        QTemporaryDir dir;
        vttest::MessageRecorder messages;
        CVantoraApp app({"vantora"});
        const QString converter = dir.filePath("ConvertVTDB");
        // A stand-in converter: writes the target, then ends with the exit code it is told.
        Write(converter, "#!/bin/sh\necho converted > \"$2\"\nexit $(cat \"$1\")\n");
        // The script has to be executable, or it could not be started as a program.
        std::filesystem::permissions(converter.toStdString(), std::filesystem::perms::owner_all);
        app.SetConverterPathForTesting(converter.toStdString());
        const QString old = dir.filePath("old.hrd"), target = dir.filePath("new.hrdx");
        // The old file's content is the exit code the script returns: 0 for success here, 1 for
        // failure below.
        Write(old, "0");
        QVERIFY(app.RunConverter(old.toStdString(), target.toStdString()));
        Write(old, "1"); // a cancelled conversion leaves its file but fails
        // The target exists from the first run, so the program asks before overwriting and needs
        // an answer ready.
        messages.answers.push_back(platform::IDYES); // overwrite the earlier result
        // The script writes the target even when it ends with 1, so success has to be judged by
        // the exit code and not by the file being there.
        QVERIFY(!app.RunConverter(old.toStdString(), target.toStdString()));
        QCOMPARE(messages.Texts().back(), std::string("The database conversion was not successful."));
        messages.answers.push_back(platform::IDNO);
        // Taken before the call, so the difference shows that declining adds just the question and
        // no report of a failed conversion.
        const size_t before = messages.messages.size();
        QVERIFY(!app.RunConverter(old.toStdString(), target.toStdString()));
        QCOMPARE(messages.messages.size(), before + 1); // only the question
    }

    void helpButtonShowsTheTopicPage() {
        QTemporaryDir help;
        Write(help.filePath("English/Topic.htm"), "<p>English topic</p>");
        Write(help.filePath("English/Only.htm"), "<p>Only English</p>");
        Write(help.filePath("Spanish/Topic.htm"), "<p>Tema</p>");
        platform::Profile::WriteString("Settings", "HelpFolder", help.path().toStdString()); // no trailing slash
        vttest::MessageRecorder messages;
        QDialog dialog;
        dialog.setWindowTitle("Semen Inventory");
        // Declared after the dialog, so it is destroyed first and the dialog does not delete a
        // child that lives on the stack.
        CHelpButton button(&dialog);
        dialog.show();
        button.click();
        // Without a topic the click gives a message, and no page is looked for.
        QCOMPARE(messages.Texts(), std::vector<std::string>{"No help topic is associated with this dialog."});

        SetInterfaceLanguage(kSpanish);
        button.SetHelpTopic("Topic");
        button.click();
        QVERIFY(button.GetHelpWindow());
        // Both languages have this topic, so the page of the interface language wins.
        QCOMPARE(button.GetHelpWindow()->GetPagePath(), (help.path() + "/Spanish/Topic.htm").toStdString());
        QCOMPARE(button.GetHelpWindow()->windowTitle(), QString("Help on Semen Inventory"));
        CHelpDlg* first = button.GetHelpWindow();
        first->GetBrowser()->ExecuteCommand(ID_BROWSER_CLOSE);
        QVERIFY(!first->isVisible());
        button.click();
        QCOMPARE(button.GetHelpWindow(), first); // the same window, shown again
        QVERIFY(first->isVisible());

        CHelpButton other(&dialog);
        other.SetHelpTopic("Only");
        other.click();
        // The Spanish folder has no such page, so the English one is shown instead of a message.
        QCOMPARE(other.GetHelpWindow()->GetPagePath(), (help.path() + "/English/Only.htm").toStdString());
        CHelpButton missing(&dialog);
        missing.SetHelpTopic("Nothing");
        missing.click();
        QCOMPARE(messages.Texts().back(), std::string("No help file was found for this topic."));
        // The language is global to the process and is put back for the tests that follow.
        SetInterfaceLanguage(kEnglish);
    }

    // The help of a dialog that runs modally can be used while the dialog is open: it lies beside
    // the dialog inside the screen, takes clicks and keys, and scrolls.
    void helpOfAModalDialogIsUsableBesideIt() {
        QTemporaryDir help;
        std::string page = "<h1>Topic</h1>";
        // Two hundred lines make the page taller than its window; otherwise it could not scroll.
        for (int i = 0; i < 200; ++i)
            page += "<p>Line " + std::to_string(i) + " of the help.</p>";
        Write(help.filePath("English/Topic.htm"), page);
        platform::Profile::WriteString("Settings", "HelpFolder", help.path().toStdString());
        vttest::MessageRecorder messages;
        QDialog dialog;
        dialog.setWindowTitle("Semen Inventory");
        dialog.setGeometry(80, 80, 360, 240);
        auto* button = new CHelpButton(&dialog);
        button->SetHelpTopic("Topic");
        bool checked = false;
        // Set before exec, which blocks. The checks run inside the dialog's own modal loop, where
        // other windows are normally shut off from input.
        QTimer::singleShot(0, [&] {
            QVERIFY(QApplication::activeModalWidget() == &dialog);
            // Sent to the native window and not to the button, so the click passes through Qt's
            // modal blocking as a real one would.
            QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {},
                              button->mapTo(&dialog, button->rect().center()));
            CHelpDlg* window = button->GetHelpWindow();
            QVERIFY(window && window->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QRect screen = dialog.screen()->availableGeometry();
            QVERIFY(screen.contains(window->frameGeometry()));
            QVERIFY(!window->frameGeometry().intersects(dialog.frameGeometry()));
            QSignalSpy loaded(window->GetBrowser(), &CBrowserView::loadFinished);
            QVERIFY(loaded.wait(20000));
            // Keys reach the page: it scrolls to its end.
            QWebEnginePage* web = window->GetBrowser()->GetWebView()->page();
            window->activateWindow();
            window->GetBrowser()->GetWebView()->setFocus();
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == window, 5000);
            // The page may not take keys as soon as it has loaded, so End is pressed up to five
            // times, stopping once the page has moved.
            for (int i = 0; i < 5 && web->scrollPosition().y() <= 0; ++i) {
                QTest::keyClick(window->windowHandle(), Qt::Key_End);
                QTest::qWait(300);
            }
            QTRY_VERIFY_WITH_TIMEOUT(web->scrollPosition().y() > 0, 10000);
            // A click on its Close button closes it; the dialog is still open.
            QToolBar* bar = window->GetBrowser()->GetToolBar();
            QWidget* close = nullptr;
            // The tool button is found through its action's command number, independent of its
            // text or position.
            for (QAction* action : bar->actions())
                if (action->data().toInt() == ID_BROWSER_CLOSE)
                    close = bar->widgetForAction(action);
            QVERIFY(close);
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              close->mapTo(window, close->rect().center()));
            QVERIFY(!window->isVisible());
            QVERIFY(dialog.isVisible());
            // Reached only when all the checks above have passed, since a failing one leaves the
            // lambda early. The check after exec therefore also catches a timer that stopped
            // halfway.
            checked = true;
            dialog.reject();
        });
        dialog.exec();
        QVERIFY(checked);
        QVERIFY(messages.messages.empty());
    }

    void helpWindowGoesBesideItsDialog() {
        const QRect area(0, 0, 1000, 800);
        // The dialog ends at x = 500, leaving 500 on the right and 100 on the left. The help takes
        // the right side, from the dialog's top down to the area's edge: 800 - 100 = 700 high.
        QCOMPARE(CHelpButton::PlaceBeside(QRect(100, 100, 400, 300), area), QRect(500, 100, 500, 700));
        // Only 20 remain on the right (1000 - 980) but 600 on the left, so the help goes left.
        QCOMPARE(CHelpButton::PlaceBeside(QRect(600, 100, 380, 300), area), QRect(0, 100, 600, 700));
        // The sides leave just 100 and 50. Above the dialog there are 300 and below it 200, so the
        // help goes above, from the dialog's left edge to the right end of the area: 1000 - 100 =
        // 900 wide.
        QCOMPARE(CHelpButton::PlaceBeside(QRect(100, 300, 850, 300), area), QRect(100, 0, 900, 300));
    }
};

int main(int argc, char** argv) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The scheme has to be registered before the application object exists, hence a main of its
    // own here.
    RegisterVantoraUrlScheme();
    QApplication app(argc, argv);
    ConvertAndHelpTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ConvertAndHelpTest.moc"
