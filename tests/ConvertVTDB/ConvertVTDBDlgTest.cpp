// The conversion program's window: the missing-argument state, a clean run that closes by itself,
// the program itself refusing what it cannot convert, Cancel while an old table is read, a damaged
// old file ending with its errors shown, and unattended runs ending by themselves.
#include "ConvertVTDBDlg.h"
#include "JetFileWriter.h"
#include "MdbSource.h"
#include "OldHerdStaging.h"
#include "StagedHerd.h"
#include "StagedSource.h"

#include "platform/core/FileAccess.h"
#include "support/BackupFixtures.h"
#include "support/DatabaseFiles.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <optional>

namespace {

constexpr int kLogEntries = 3000;
const char* const kErrorsFinal =
    "There were some errors during conversion.  See the message area for details.";

// An old herd in the Access format holding every table the conversion reads: the version row of
// the last old version, and a long ErrorLog; the other tables are empty.
vttest::JetFileLayout WriteOldAccessHerd(const std::string& path) {
    auto type = [](JetType t) { return static_cast<int>(t); };
    auto value = [](auto member, auto v) { return vttest::JetValue(member, v); };
    std::vector<vttest::JetTable> tables;
    for (const std::string& name : COldHerdStaging::TablesToLoad()) {
        vttest::JetTable table{
            name, {{name == "ReportQueryToUse" ? "ReportID" : "Unused", type(JetType::Long)}}, {}};
        if (name == "Version") {
            table.columns = {{"MajorVersionNumber", type(JetType::Long)},
                             {"MinorVersionNumber", type(JetType::Long)},
                             {"VersionDate", type(JetType::DateTime)},
                             {"EditionNumber", type(JetType::Long)}};
            table.rows.push_back({{value(&CSourceValue::integer, 4), value(&CSourceValue::integer, 100),
                                   value(&CSourceValue::date, platform::DateTime(1899, 12, 30)),
                                   value(&CSourceValue::integer, 0)}});
        } else if (name == "ErrorLog") {
            table.columns = {{"EntryID", type(JetType::Long)},
                             {"Source", type(JetType::Text)},
                             {"Severity", type(JetType::Long)},
                             {"EntryDate", type(JetType::DateTime)},
                             {"Message", type(JetType::Text)}};
            for (int i = 1; i <= kLogEntries; ++i)
                table.rows.push_back(
                    {{value(&CSourceValue::integer, i), value(&CSourceValue::text, "VTASynch"),
                      value(&CSourceValue::integer, 1),
                      value(&CSourceValue::date, platform::DateTime(2024, 1, 1).AddDays(i % 300)),
                      value(&CSourceValue::text, std::to_string(i) + ":Animal added")}});
        }
        tables.push_back(std::move(table));
    }
    return vttest::WriteJetFile(path, vttest::JetVersion::Jet4, tables);
}

// That old herd with the second data page of its ErrorLog overwritten with zeros; returns the page.
uint32_t WriteDamagedOldAccessHerd(const std::string& path) {
    const uint32_t page = WriteOldAccessHerd(path).dataPages.at("ErrorLog").at(1);
    vttest::ZeroJetPage(path, vttest::JetVersion::Jet4, page);
    return page;
}

// The reader of old files, telling after every row it hands out of a table how many it has.
class WatchedSource : public IOldHerdSource {
public:
    explicit WatchedSource(std::function<void(const std::string& table, int rows)> afterRow)
        : m_afterRow(std::move(afterRow)) {}
    bool Open(const std::string& path, std::string& error) override { return m_reader.Open(path, error); }
    bool OpenTable(const std::string& table, std::vector<CSourceColumn>& columns,
                   std::string& error) override {
        m_table = table;
        m_rows = 0;
        return m_reader.OpenTable(table, columns, error);
    }
    int NextRow(std::vector<CSourceValue>& row, std::string& error) override {
        const int got = m_reader.NextRow(row, error);
        if (got == 1)
            m_afterRow(m_table, ++m_rows);
        return got;
    }
    std::vector<std::string> TakeWarnings() override { return m_reader.TakeWarnings(); }
    void Close() override { m_reader.Close(); }

private:
    CMdbSource m_reader;
    std::function<void(const std::string&, int)> m_afterRow;
    std::string m_table;
    int m_rows = 0;
};

} // namespace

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

    // The user presses Cancel while the rows of a long old table are read: the question comes at
    // once, and Yes stops the reading at the next row. Nothing is made, and the old file is as it was.
    void cancelWhileAnOldTableIsReadStopsThere() {
        vttest::TempFolder folder;
        const std::string old = folder.Path("Old Herd.hrd");
        WriteOldAccessHerd(old);
        const std::string oldBytes = vttest::ReadFileBytes(old);
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        QPushButton* cancel = nullptr;
        int logRows = 0;
        auto source = std::make_unique<WatchedSource>([&](const std::string& table, int rows) {
            if (table != "ErrorLog")
                return;
            logRows = rows;
            if (rows == 50)
                QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
        });
        CConvertVTDBDlg dialog({old, folder.Path("New.hrdx")}, std::move(source));
        cancel = dialog.findChild<QPushButton*>("2");
        dialog.show();
        QTRY_COMPARE(Text(dialog, "1002"), QString("The conversion was cancelled by the user."));
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Are you sure you want to stop the conversion?"});
        QCOMPARE(logRows, 50);
        QVERIFY(!dialog.IsSuccess());
        QCOMPARE(cancel->text(), QString("Close"));
        QCOMPARE(vttest::ReadFileBytes(old), oldBytes);
        QCOMPARE(vttest::FileNamesIn(folder.Path("")), std::vector<std::string>{"Old Herd.hrd"});
    }

    // A data page of the old file lost: the run ends with its error in the message area and the
    // final message about errors, the herd made of what could be read.
    void aDamagedOldFileEndsWithItsErrorShown() {
        vttest::TempFolder folder;
        const std::string old = folder.Path("Old Herd.hrd"), target = folder.Path("New.hrdx");
        const uint32_t page = WriteDamagedOldAccessHerd(old);
        vttest::MessageRecorder messages;
        CConvertVTDBDlg dialog({old, target}, std::make_unique<CMdbSource>());
        dialog.show();
        QTRY_COMPARE(dialog.findChild<QPushButton*>("2")->text(), QString("Close"));
        QCOMPARE(messages.Texts(), std::vector<std::string>{kErrorsFinal});
        QVERIFY(dialog.IsSuccess());
        QCOMPARE(dialog.GetConversion()->GetErrorCount(), 1);
        const QString area = dialog.findChild<QPlainTextEdit*>("1006")->toPlainText();
        QVERIFY2(area.contains(QString::fromStdString(
                     "Error: Cannot process table ErrorLog in source database: Page " + std::to_string(page) +
                     " of table ErrorLog does not belong to the table.")),
                 qPrintable(area));
        const int copied = std::stoi(vttest::ReadValue(target, "SELECT COUNT(*) FROM ErrorLog"));
        QVERIFY2(copied > 0 && copied < kLogEntries, qPrintable(QString::number(copied)));
    }

    // Run unattended, the window ends by itself once everything is in the log: after missing
    // arguments, a failure, and a run with errors (whose message area follows the final message).
    void anUnattendedRunEndsByItself() {
        vttest::TempFolder folder;
        const std::string damaged = folder.Path("Damaged.hrd");
        const uint32_t page = WriteDamagedOldAccessHerd(damaged);
        struct Case {
            std::vector<std::string> arguments;
            int result;
            std::vector<std::string> logged; // each message, or its first line
        };
        const Case cases[] = {
            {{folder.Path("None.hrd")}, QDialog::Rejected, {"Missing one or more arguments to ConvertVTDB!"}},
            {{folder.Path("None.hrd"), folder.Path("None.hrdx")},
             QDialog::Rejected,
             {"Cannot open file " + folder.Path("None.hrd") + ": The file does not exist."}},
            {{damaged, folder.Path("Damaged.hrdx")},
             QDialog::Accepted,
             {kErrorsFinal, "Error: Cannot process table ErrorLog in source database: Page " +
                                std::to_string(page) + " of table ErrorLog does not belong to the table."}},
        };
        for (const Case& c : cases) {
            vttest::MessageRecorder messages;
            CConvertVTDBDlg dialog(c.arguments, std::make_unique<CMdbSource>());
            dialog.SetUnattended(true);
            // Were the window to wait for Close, this ends it with a result no run gives.
            QTimer::singleShot(60000, &dialog, [&dialog] { dialog.done(99); });
            QCOMPARE(dialog.exec(), c.result);
            QCOMPARE(dialog.IsSuccess(), c.result == QDialog::Accepted);
            std::vector<std::string> logged;
            for (const std::string& text : messages.Texts())
                logged.push_back(text.substr(0, text.find('\n')));
            QCOMPARE(logged, c.logged);
        }
    }

    // The program itself, run unattended, ends with its exit code after logging: 1 after a failure,
    // 0 after a run with errors, whose message area is in the log.
    void theProgramRunUnattendedExitsWithItsCode() {
        vttest::TempFolder folder;
        const std::string damaged = folder.Path("Damaged.hrd");
        const uint32_t page = WriteDamagedOldAccessHerd(damaged);
        struct Case {
            std::string source;
            int exitCode;
            std::vector<std::string> inLog;
        };
        const Case cases[] = {
            {folder.Path("None.hrd"),
             1,
             {"Cannot open file " + folder.Path("None.hrd") + ": The file does not exist.\n"}},
            {damaged,
             0,
             {std::string(kErrorsFinal) + "\n",
              "Error: Cannot process table ErrorLog in source database: Page " + std::to_string(page) +
                  " of table ErrorLog does not belong to the table.\n"}},
        };
        for (const Case& c : cases) {
            const std::string log = folder.Path("converter.log");
            QFile::remove(QString::fromStdString(log));
            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("VANTORA_MESSAGE_LOG", QString::fromStdString(log));
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            program.setProcessEnvironment(environment);
            program.start(
                QCoreApplication::applicationDirPath() + "/ConvertVTDB",
                {QString::fromStdString(c.source), QString::fromStdString(folder.Path("New.hrdx"))});
            QVERIFY(program.waitForFinished(60000));
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), c.exitCode);
            const std::string logged = vttest::ReadFileBytes(log);
            for (const std::string& text : c.inLog)
                QVERIFY2(logged.find(text) != std::string::npos, logged.c_str());
            QCOMPARE(QFile::exists(QString::fromStdString(folder.Path("New.hrdx"))), c.exitCode == 0);
        }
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
