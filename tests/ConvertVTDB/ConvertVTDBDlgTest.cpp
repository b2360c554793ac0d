// The conversion program's window: the missing-argument state, a clean run that closes by itself.
#include "ConvertVTDBDlg.h"
#include "StagedHerd.h"
#include "StagedSource.h"

#include "support/DatabaseFiles.h"
#include "support/MessageRecorder.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class ConvertVTDBDlgTest : public QObject {
    Q_OBJECT

    static QString Text(QDialog& dialog, const char* id) { return dialog.findChild<QLabel*>(id)->text(); }

private slots:
    void missingArgumentsSayItAndCreateNothing() {
        vttest::TempFolder folder;
        vttest::MessageRecorder messages;
        for (const QStringList& args : {QStringList{}, QStringList{QString::fromStdString(folder.Path("a.hrd"))}}) {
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
        CConvertVTDBDlg dialog({QString::fromStdString(old), QString::fromStdString(folder.Path("New Herd.hrdx"))},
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
        CConvertVTDBDlg dialog({QString::fromStdString(old), QString::fromStdString(folder.Path("New.hrdx"))},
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
};

QTEST_MAIN(ConvertVTDBDlgTest)
#include "ConvertVTDBDlgTest.moc"
