// The dialog that picks one reminder an event type creates.
#include "events/ui/ReminderDlg.h"
#include "database/Globals.h"
#include "model/EventType.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Drives the reminder dialog through simulated keys and clicks, finding its controls by the object
// names "1228" to "1230" and its buttons by "1" and "2". Before each test, init builds a fresh
// herd file, opens it and loads the event types that fill the type list; cleanup closes the
// document. A MessageRecorder collects the message texts, so refusals can be compared word for
// word. One test takes a new entry from refusal to acceptance, the other presets an entry and
// cancels.
class ReminderDlgTest : public QObject {
    Q_OBJECT
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::unique_ptr<vttest::TestHerdDocument> m_doc;

    // Ctrl+A selects the old text, so the typed keys replace it instead of being appended. An
    // empty text sends no keys at all, so Backspace has to delete the selection.
    static void Type(QLineEdit* edit, const QString& text) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }
    static void ClickOK(QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    }

private slots:
    void init() {
        m_folder = std::make_unique<vttest::TempFolder>();
        m_doc = std::make_unique<vttest::TestHerdDocument>(vttest::MakeHerdFile(*m_folder, "herd.hrdx"));
        CEventType::LoadAll(m_doc.get(), m_doc->GetObjectList());
    }
    // The document goes before its folder: the next init replaces m_folder while m_doc is already
    // empty.
    void cleanup() { m_doc.reset(); }

    void aNewEntryNeedsATypeAndDaysFromOneToAThousand() {
        vttest::MessageRecorder messages;
        CReminderDlg dialog(m_doc.get(), kCalving, "Calving");
        dialog.show();
        auto* types = dialog.findChild<QComboBox*>("1228");
        auto* days = dialog.findChild<QLineEdit*>("1229");
        QCOMPARE(dialog.windowTitle(), QString("Event Reminder"));
        QCOMPARE(dialog.findChild<QLabel*>("1230")->text(),
                 QString("When event 'Calving' occurs, remind me of this event type:"));
        QCOMPARE(types->currentIndex(), -1);
        QCOMPARE(types->count(), m_doc->GetObjectList().GetCount()); // every event type of the herd
        QCOMPARE(types->itemText(0), QString("Heat"));
        QVERIFY(days->text().isEmpty());

        // With both fields blank, just the type is complained about, so it is checked before the
        // days.
        ClickOK(dialog);
        QCOMPARE(messages.Texts(), std::vector<std::string>{"Please select an event type."});
        QCOMPARE(dialog.focusWidget(), types);
        types->setFocus();
        QTest::keyClicks(types, "Dry");
        QCOMPARE(types->currentText(), QString("Dry Off"));
        const std::vector<std::pair<QString, std::string>> refused = {
            {"", "Please enter an integer."},
            {"0", "Please enter an integer between 1 and 1000."},
            {"1001", "Please enter an integer between 1 and 1000."},
            {"ten", "Please enter an integer."},
        };
        for (const auto& [text, message] : refused) {
            // Cleared on each round because Texts() is compared as a whole list, which must hold
            // this round's message alone.
            messages.messages.clear();
            Type(days, text);
            ClickOK(dialog);
            QCOMPARE(messages.Texts(), std::vector<std::string>{message});
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.focusWidget(), days);
        }
        Type(days, "60");
        ClickOK(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_resultingEventTypeID, int(kDryOff));
        QCOMPARE(dialog.m_days, 60);
    }

    void editingPresetsTheEntryAndCancelKeepsIt() {
        vttest::MessageRecorder messages;
        CReminderDlg dialog(m_doc.get(), kCalving, "Calving");
        // Both members are set before show(), and the controls must then display them.
        dialog.m_resultingEventTypeID = 3000057;
        dialog.m_days = 14;
        dialog.show();
        QCOMPARE(dialog.findChild<QComboBox*>("1228")->currentText(), QString("Post-Partum Check"));
        QCOMPARE(dialog.findChild<QLineEdit*>("1229")->text(), QString("14"));
        Type(dialog.findChild<QLineEdit*>("1229"), "30");
        QTest::mouseClick(dialog.findChild<QPushButton*>("2"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The typed 30 stays in the edit field; the members keep 3000057 and 14.
        QCOMPARE(dialog.m_resultingEventTypeID, 3000057);
        QCOMPARE(dialog.m_days, 14);
        QVERIFY(messages.Texts().empty());
    }
};

QTEST_MAIN(ReminderDlgTest)
#include "ReminderDlgTest.moc"
