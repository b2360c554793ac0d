// An error that escapes a window's handler, as the program's application object meets it: the
// user sees it, the program goes on, and what the handler began in the herd file is rolled back.
#include "application/ui/GuardedApplication.h"

#include "database/VTDatabase.h"
#include "database/VTTransactionGuard.h"
#include "support/DatabaseFiles.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

class GuardedApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void anErrorInADialogHandlerIsShownAndTheProgramGoesOn() {
        vttest::TempFolder folder;
        const std::string path = vttest::MakeHerdFile(folder, "herd.hrdx");
        const std::string before = vttest::ReadValue(path, "SELECT COUNT(*) FROM Animal");
        CVTDatabase database;
        database.Open(path, true);
        vttest::MessageRecorder messages;

        QDialog dialog;
        auto* failing = new QPushButton("Go", &dialog);
        int clicks = 0;
        connect(failing, &QPushButton::clicked, &dialog, [&] {
            ++clicks;
            CVTTransactionGuard guard(database);
            database.ExecuteSQL("INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES "
                                "(9, 'Half', 4, 'F', 0)");
            throw std::runtime_error("the row went missing");
        });
        // The dialog is modal: its handler runs inside the dialog's own event loop.
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(failing, Qt::LeftButton);
            QTest::mouseClick(failing, Qt::LeftButton);
            dialog.reject();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));

        QCOMPARE(clicks, 2);
        QCOMPARE(messages.Texts(), (std::vector<std::string>{"Unknown error: the row went missing",
                                                             "Unknown error: the row went missing"}));
        QCOMPARE(messages.messages.front().icon, platform::MsgIcon::Error);
        QVERIFY(!database.IsInTransaction());
        QCOMPARE(vttest::ReadValue(path, "SELECT COUNT(*) FROM Animal"), before);
        database.Close();
    }
};

int main(int argc, char** argv) {
    CGuardedApplication application(argc, argv);
    GuardedApplicationTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "GuardedApplicationTest.moc"
