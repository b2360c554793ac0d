// The conversion program's window: the missing-argument state, a clean run that closes by itself,
// and the program itself refusing what it cannot convert.
#include "ConvertVTDBDlg.h"
#include "StagedHerd.h"
#include "MdbSource.h"
#include "StagedSource.h"

#include "platform/core/FileAccess.h"
#include "support/BackupFixtures.h"
#include "support/DatabaseFiles.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <optional>

class ConvertVTDBDlgTest : public QObject {
    Q_OBJECT

    static QString Text(QDialog& dialog, const char* id) { return dialog.findChild<QLabel*>(id)->text(); }

private slots:
    void missingArgumentsSayItAndCreateNothing() {
        vttest::TempFolder folder;
        vttest::MessageRecorder messages;
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{}, std::vector<std::string>{folder.Path("a.hrd")}}) {
            CConvertVTDBDlg dialog(args, std::make_unique<CStagedSource>());
            dialog.show();
            QTRY_COMPARE(Text(dialog, "1005"), QString("Missing one or more arguments to ConvertVTDB!"));
            QCOMPARE(dialog.findChild<QPushButton*>("2")->text(), QString("Close"));
            QVERIFY(!dialog.IsSuccess());
            QTest::mouseClick(dialog.findChild<QPushButton*>("2"), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        }
        QVERIFY(messages.messages.empty());
    }

    void aCleanRunClosesByItself() {
        vttest::TempFolder folder;
        const std::string old = folder.Path("Old Herd.hrd");
        vttest::MakeStagedOldHerd(old);
        vttest::AddMissingTables(old);
        // The stray animal of an unknown breed is the one warning: warnings alone need no answer.
        vttest::MessageRecorder messages;
        CConvertVTDBDlg dialog({old, folder.Path("New Herd.hrdx")},
                               std::make_unique<CStagedSource>());
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(dialog.IsSuccess());
        QVERIFY(messages.messages.empty());
        QCOMPARE(dialog.GetConversion()->GetWarningCount(), 1);
        QCOMPARE(vttest::ReadValue(folder.Path("New Herd.hrdx"), "SELECT COUNT(*) FROM Animal"), std::string("2"));
    }

    void cancelAsksAndStopsAtTheNextRow() {
        vttest::TempFolder folder;
        const std::string old = folder.Path("Old Herd.hrd");
        vttest::MakeStagedOldHerd(old);
        vttest::AddMissingTables(old);
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDNO, platform::IDYES};
        CConvertVTDBDlg dialog({old, folder.Path("New.hrdx")},
                               std::make_unique<CStagedSource>());
        // The user presses Cancel twice while the rows are copied: No, then Yes.
        int presses = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            if (dialog.findChild<QLabel*>("1002")->text().startsWith("Converting data") && presses < 2) {
                ++presses;
                QMetaObject::invokeMethod(&dialog, "reject");
            }
        });
        timer.start(0);
        dialog.show();
        QTRY_COMPARE(Text(dialog, "1002"), QString("The conversion was cancelled by the user."));
        QCOMPARE(messages.Texts(), (std::vector<std::string>{"Are you sure you want to stop the conversion?",
                                                             "Are you sure you want to stop the conversion?"}));
        QVERIFY(!dialog.IsSuccess());
        QCOMPARE(dialog.findChild<QPushButton*>("2")->text(), QString("Close"));
        QVERIFY(!QFile::exists(QString::fromStdString(folder.Path("New.hrdx"))));
    }

    // A file that cannot be read, a folder and the old file named as its own destination, given to
    // the program with its reader of old files: each is refused with its reason, the run fails (exit
    // code 1), and the old file stays as it was.
    void whatCannotBeConvertedIsRefusedAndTheOldFileKept() {
        vttest::TempFolder folder;
        const std::string old = folder.Path("Old Herd.hrd");
        const std::string oldBytes = std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(4076, 'x');
        vttest::WriteFileBytes(old, oldBytes);
        QVERIFY(QDir().mkdir(QString::fromStdString(folder.Path("Herds"))));
        const std::string sameFile =
            "The converted herd database must be saved under another name than the herd database that is converted.";
        struct Case {
            std::string source;
            std::string destination;
            bool unreadable;
            std::string message;
        };
        const Case cases[] = {
            {old, folder.Path("New.hrdx"), true, "Cannot open file " + old + ": Permission denied"},
            {folder.Path("Herds"), folder.Path("New.hrdx"), false,
             "Cannot open file " + folder.Path("Herds") + ": The file is not a regular file."},
            {folder.Path("None.hrd"), folder.Path("New.hrdx"), false,
             "Cannot open file " + folder.Path("None.hrd") + ": The file does not exist."},
            {old, old, false, sameFile},
            // The same file through another spelling of its path.
            {old, folder.Path("Herds/../Old Herd.hrd"), false, sameFile},
        };
        for (const Case& c : cases) {
            // The suite runs as the superuser, whom no permission stops: the reader is told to fail.
            std::optional<platform::testing::ScopedReadFailure> unreadable;
            if (c.unreadable)
                unreadable.emplace(old, EACCES);
            vttest::MessageRecorder messages;
            CConvertVTDBDlg dialog({c.source, c.destination}, std::make_unique<CMdbSource>());
            dialog.show();
            QTRY_COMPARE(dialog.findChild<QPushButton*>("2")->text(), QString("Close"));
            QVERIFY(!dialog.IsSuccess());
            QCOMPARE(messages.Texts(), std::vector<std::string>{c.message});
            QCOMPARE(vttest::ReadFileBytes(old), oldBytes);
            QVERIFY(!QFile::exists(QString::fromStdString(folder.Path("New.hrdx"))));
        }
    }
};

QTEST_MAIN(ConvertVTDBDlgTest)
#include "ConvertVTDBDlgTest.moc"
