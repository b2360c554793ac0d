// The event type editor: what it shows, what it refuses, and the rows its OK writes.
#include "database/Globals.h"
#include "events/ui/EventTypeEditDlg.h"
#include "events/ui/ReminderDlg.h"
#include "model/EventType.h"
#include "model/ui/EventTypeArgDlg.h"
#include "model/ui/GroupComboBox.h"
#include "support/HerdFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestHerdDocument.h"
#include "windowkit/ui/VTListCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <sqlite3.h>

namespace {

constexpr int kGeneralMedical = 3000011;
constexpr int kJ5 = 3000055;
constexpr int kNewType = 3000060;

// A type the explorer has just made, and a sick cow's treatments: an event and a reminder that carry
// both items of General Medical (73 Diagnosis, 74 Treatment).
const char* const kExtra = R"sql(
    INSERT INTO EventType VALUES (3000060, 'New Event Type', 1, 7, 0, -1, 'New E', -1);
    INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (1, 'Daisy', 4, 'F', 0);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (1, 1, '20240301000000', 0, 3000011);
    INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID) VALUES (2, 1, '20240310000000', 1, 3000011);
    INSERT INTO EventArg VALUES (1, 73, 'Ketosis', 'Diagnosis');
    INSERT INTO EventArg VALUES (1, 74, 'Penicillin', 'Treatment');
    INSERT INTO EventArg VALUES (2, 74, 'Penicillin', 'Treatment');
)sql";

// Ctrl+A selects the old text, which the first typed character replaces. With an empty text no
// character would follow, so Backspace has to clear the field.
void Type(QLineEdit* edit, const QString& text) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// findChild returns null for an unknown identifier and also for a control of another class than T.
// qFatal then ends the run and names the identifier, instead of a crash at the first use of the
// pointer.
template <class T> T* Child(QWidget& dialog, const char* id) {
    T* child = dialog.findChild<T*>(id);
    if (!child)
        qFatal("no control %s", id);
    return child;
}

// Check boxes and radio buttons are clicked on their box, buttons in their middle.
void Click(QWidget& dialog, const char* id) {
    // A check box can be much wider than its box and text, and Qt ignores clicks beside them. A
    // click in the middle, the default, could therefore miss; 6 pixels from the left edge at half
    // height lands on the box.
    auto* button = Child<QAbstractButton>(dialog, id);
    if (qobject_cast<QPushButton*>(button))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Acts on the dialog a button opens as soon as it shows; a dialog the action leaves open is
// cancelled.
template <class Dialog, class Act> void WhenShown(Act act) {
    // Must be called before the click that opens the dialog. That click blocks in the dialog's own
    // event loop, and the zero timer fires there, when the dialog is the active modal widget. The
    // action is copied into the timer because this function returns before it runs.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QWidget* active = QApplication::activeModalWidget();
            qWarning("the expected dialog did not open (%s)",
                     active ? active->metaObject()->className() : "none");
            // A wrong modal dialog is closed too, because the click that opened it would otherwise
            // keep waiting and the test would hang.
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                other->reject();
            return;
        }
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

void ClickRow(CVTListCtrl* list, const QString& text, bool twice = false) {
    // findItems looks in the first column and wants the whole text, so a row is found by its item
    // or event name.
    const auto items = list->findItems(text, Qt::MatchExactly);
    if (items.isEmpty())
        qFatal("no row %s", qPrintable(text));
    // Item views take their mouse events on the viewport, and visualItemRect is in viewport
    // coordinates, so the click goes there and not to the list widget itself.
    const QPoint at = list->visualItemRect(items.front()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) // a double click follows a first press on the same row
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Gives one string per row with its cells joined by " | ", such as "Post-Partum Check | 14". The
// test class has a Rows of its own for SQL, which hides this one, so the tests call it as ::Rows.
QStringList Rows(CVTListCtrl* list) {
    QStringList rows;
    for (int r = 0; r < list->GetItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            cells << QString::fromStdString(list->GetItemText(r, c));
        rows << cells.join(" | ");
    }
    return rows;
}

} // namespace

class EventTypeEditDlgTest : public QObject {
    Q_OBJECT
    std::unique_ptr<vttest::TempFolder> m_folder;
    std::string m_path;
    // Declared last and so destroyed first, before the folder that holds its file.
    std::unique_ptr<vttest::TestHerdDocument> m_doc;

    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        return vttest::ReadRows(m_path, sql);
    }
    std::string Value(const std::string& sql) { return vttest::ReadValue(m_path, sql); }
    // The columns come in the order of the query, split by |, for example "J-5
    // Vaccination|J-5|0|0|-1|-1"; -1 in the last two means no group and no cut-off type.
    // rows.at(0) throws when the type has no row, so a missing type cannot pass as an empty text.
    std::string TypeRow(int id) {
        const auto rows = Rows("SELECT EventName, AbbreviatedEventName, EventCost, DeleteRemindersWithin, "
                               "AutoMoveToGroup, CutoffEventTypeID FROM EventType WHERE EventTypeID = " +
                               std::to_string(id));
        std::string text;
        for (const auto& cell : rows.at(0))
            text += (text.empty() ? "" : "|") + cell;
        return text;
    }
    // ArgChoices itself holds its choices split by |, so a line can have more parts than the ten
    // columns read: "Oral|Injection" fills two places. An empty column leaves nothing between two
    // bars, and a null one reads NULL.
    QString ArgRows(int typeID) {
        std::string text;
        for (const auto& row :
             Rows("SELECT EventTypeArgID, SeqNbr, ArgPrompt, AbbreviatedArgPrompt, ArgType, "
                  "ArgChoices, MinVal, MaxVal, Required, CanDelete FROM EventTypeArg "
                  "WHERE EventTypeID = " +
                  std::to_string(typeID) + " ORDER BY SeqNbr, EventTypeArgID")) {
            std::string line;
            for (const auto& cell : row)
                line += (line.empty() ? "" : "|") + cell;
            text += line + "\n";
        }
        return QString::fromStdString(text);
    }
    CEventType* Object(int id) { return m_doc->GetObjectList().FindByID<CEventType>(id); }

    // Adds an item through the item dialog: a prompt, a type button and its entries.
    static void AddItem(CEventTypeEditDlg& dialog, const QString& prompt, const char* typeButton,
                        const QStringList& entries) {
        // entries holds control identifiers and texts in turn: {"1216", "1", "1217", "10"} types 1
        // into 1216 and 10 into 1217. The i + 1 test drops an identifier without a text. The
        // handler is set first, since the click on 1521 returns when the item dialog has closed.
        WhenShown<CEventTypeArgDlg>([=](CEventTypeArgDlg& item) {
            Type(Child<QLineEdit>(item, "1524"), prompt);
            Click(item, typeButton);
            for (int i = 0; i + 1 < entries.size(); i += 2)
                Type(Child<QLineEdit>(item, qPrintable(entries[i])), entries[i + 1]);
            Click(item, "1");
        });
        Click(dialog, "1521");
    }

private slots:
    void init() {
        m_folder = std::make_unique<vttest::TempFolder>();
        // kExtra goes into the file before the document opens it, so that the extra type is there
        // when LoadAll fills the object list.
        m_path = vttest::MakeHerdFile(*m_folder, "herd.hrdx", kExtra);
        m_doc = std::make_unique<vttest::TestHerdDocument>(m_path);
        m_doc->LoadAnimals();
        CEventType::LoadAll(m_doc.get(), m_doc->GetObjectList());
    }
    void cleanup() { m_doc.reset(); }

    void openingShowsTheType() {
        // The symbol has to be set before the dialog is made, because it becomes part of the cost
        // label.
        m_doc->currencySymbol = "€";
        CEventTypeEditDlg dialog(m_doc.get(), kGeneralMedical);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Event Type"));
        QCOMPARE(Child<QLineEdit>(dialog, "1205")->text(), QString("General Medical"));
        QVERIFY(Child<QLineEdit>(dialog, "1205")->isEnabled());
        QCOMPARE(Child<QLineEdit>(dialog, "1840")->text(), QString("Med"));
        QCOMPARE(Child<QLineEdit>(dialog, "1718")->text(), QString("0.00"));
        QCOMPARE(Child<QLabel>(dialog, "1717")->text(), QString("Cost:   €"));
        auto* items = Child<CVTListCtrl>(dialog, "1519");
        // The description of an item is cut after 30 characters and ended with dots: "From: Milk
        // Fever, Ketosis, Dis" is 30 long. The text for Treatment has 28 characters and is shown
        // whole.
        QCOMPARE(::Rows(items), QStringList({"Diagnosis | From: Milk Fever, Ketosis, Dis... | Yes",
                                             "Treatment | Text from 0 to 50 characters | No"}));
        QCOMPARE(QString::fromStdString(items->GetColumnHeading(2)), QString("Required?"));
        // Edit (1530) and delete (1523) act on the selected row, so they stay disabled until there
        // is one.
        QVERIFY(!Child<QPushButton>(dialog, "1530")->isEnabled());
        QVERIFY(!Child<QPushButton>(dialog, "1523")->isEnabled());
        ClickRow(items, "Treatment");
        QVERIFY(Child<QPushButton>(dialog, "1530")->isEnabled());
        QVERIFY(Child<QPushButton>(dialog, "1523")->isEnabled());
        QVERIFY(!Child<QCheckBox>(dialog, "2047")->isChecked());
        // General Medical has -1 for both its group and its cut-off type, so the two lists are
        // disabled.
        QVERIFY(!Child<CGroupComboBox>(dialog, "1000")->isEnabled());
        QCOMPARE(Child<CGroupComboBox>(dialog, "1000")->currentText(), QString("(none)"));
        QVERIFY(!Child<QComboBox>(dialog, "1001")->isEnabled());

        CEventTypeEditDlg calving(m_doc.get(), kCalving);
        calving.show();
        QVERIFY(!Child<QLineEdit>(calving, "1205")->isEnabled()); // a built-in type keeps its name
        QCOMPARE(::Rows(Child<CVTListCtrl>(calving, "1208")), QStringList{"Post-Partum Check | 14"});
        // Calving moves the animal to group 58, which the list shows by its name, Milkers.
        QVERIFY(Child<QCheckBox>(calving, "2047")->isChecked());
        QCOMPARE(Child<CGroupComboBox>(calving, "1000")->currentText(), QString("Milkers"));
        CEventTypeEditDlg heat(m_doc.get(), kHeat);
        heat.show();
        QVERIFY(Child<QCheckBox>(heat, "1986")->isChecked());
        QCOMPARE(Child<QComboBox>(heat, "1001")->currentText(), QString("Calving"));
    }

    void okWithoutChangesKeepsTheRowAndAsksNothing() {
        vttest::MessageRecorder messages;
        const std::string before = TypeRow(kJ5);
        // The first 0 is the cost, the second DeleteRemindersWithin. That 0 is a value of its own,
        // unlike the -1 of General Medical, and an OK without changes must not turn one into the
        // other.
        QCOMPARE(before, std::string("J-5 Vaccination|J-5|0|0|-1|-1"));
        CEventTypeEditDlg dialog(m_doc.get(), kJ5);
        dialog.show();
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(messages.Texts().empty());
        QCOMPARE(TypeRow(kJ5), before); // the reminders it settles stay as they were
        QCOMPARE(Object(kJ5)->DeleteRemindersWithin, 0);
        // OK rebuilds the derived data of the type once even when nothing was changed; after a
        // refused or failed OK the list of rebuilds stays empty.
        QCOMPARE(m_doc->derivedRebuilds, std::vector<int>{kJ5});
    }

    // Qt Test finds this by its _data suffix and runs refusedEntries once per row, with init and
    // cleanup around it, so a row starts from a fresh file. The last column lists the messages in
    // the order they are expected.
    void refusedEntries_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<bool>("autoMove");
        QTest::addColumn<bool>("cutoff");
        QTest::addColumn<QStringList>("messages");
        const QString renamed =
            "You have changed the name of this event type.  This may cause some of your lists "
            "and reports to no longer work correctly.  Are you sure you want to continue?";
        QTest::newRow("empty name") << kNewType << ""
                                    << "0" << false << false << QStringList{"You must enter a name."};
        // Spaces alone count as an empty name.
        QTest::newRow("blank name") << kNewType << "   "
                                    << "0" << false << false << QStringList{"You must enter a name."};
        // Names are compared without regard to case, so hEAT meets Heat.
        QTest::newRow("name of another type")
            << kNewType << "hEAT"
            << "0" << false << false << QStringList{"This event type name is already in use."};
        // For this type the rename question comes first; once it is answered Yes, the name check
        // finds Dry Off. The rows for kNewType expect no such question.
        QTest::newRow("renamed, then taken")
            << kGeneralMedical << "dry off"
            << "0" << false << false << QStringList{renamed, "This event type name is already in use."};
        QTest::newRow("not an amount") << kNewType << "Hoof Trim"
                                       << "12x" << false << false << QStringList{"Please enter a currency."};
        QTest::newRow("auto-move without group")
            << kNewType << "Hoof Trim"
            << "0" << true << false << QStringList{"Select the destination group or remove the check mark."};
        QTest::newRow("cut-off without type")
            << kNewType << "Hoof Trim"
            << "0" << false << true
            << QStringList{"Select a \"Don't Show\" event type or remove the check mark."};
    }
    void refusedEntries() {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, cost);
        QFETCH(bool, autoMove);
        QFETCH(bool, cutoff);
        QFETCH(QStringList, messages);
        vttest::MessageRecorder recorder;
        // Yes is prepared for the row that asks about the rename. With No the dialog would stop at
        // that question and not reach the check of the name.
        recorder.answers = {platform::IDYES};
        const std::string before = TypeRow(type);
        CEventTypeEditDlg dialog(m_doc.get(), type);
        dialog.show();
        Type(Child<QLineEdit>(dialog, "1205"), name);
        Type(Child<QLineEdit>(dialog, "1718"), cost);
        if (autoMove)
            Click(dialog, "2047");
        if (cutoff)
            Click(dialog, "1986");
        Click(dialog, "1");
        std::vector<std::string> expected;
        for (const QString& m : messages)
            expected.push_back(m.toStdString());
        QCOMPARE(recorder.Texts(), expected);
        QVERIFY(dialog.isVisible());
        QCOMPARE(TypeRow(type), before);
        QVERIFY(m_doc->derivedRebuilds.empty());
    }

    void renamingAsksExceptForANewType() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDNO};
        CEventTypeEditDlg dialog(m_doc.get(), kGeneralMedical);
        dialog.show();
        Type(Child<QLineEdit>(dialog, "1205"), "Sick Call");
        Click(dialog, "1");
        QCOMPARE(messages.Texts().size(), size_t(1));
        QVERIFY(dialog.isVisible());
        QCOMPARE(TypeRow(kGeneralMedical), std::string("General Medical|Med|0|-1|-1|-1"));

        // The recorder still answers No, so a question about the new type would both be recorded
        // and keep its OK from passing.
        messages.messages.clear();
        CEventTypeEditDlg fresh(m_doc.get(), kNewType);
        fresh.show();
        Type(Child<QLineEdit>(fresh, "1205"), "Hoof Trim");
        // An emptied abbreviation is filled with the first five characters of the name: "Hoof
        // Trim" gives "Hoof " with the space kept.
        Type(Child<QLineEdit>(fresh, "1840"), "");
        Type(Child<QLineEdit>(fresh, "1718"), "12.5");
        Click(fresh, "1");
        QVERIFY(messages.Texts().empty());
        QCOMPARE(fresh.result(), int(QDialog::Accepted));
        QCOMPARE(TypeRow(kNewType), std::string("Hoof Trim|Hoof |12.5|7|-1|-1"));
        QCOMPARE(Object(kNewType)->EventName, std::string("Hoof Trim"));
        QCOMPARE(Object(kNewType)->AbbreviatedEventName, std::string("Hoof "));
        // 12.5 is 12 whole units and 5000 ten-thousandths.
        QCOMPARE(Object(kNewType)->EventCost, platform::Currency::FromUnits(12, 5000));
    }

    void addedItemsTakeTheNextIdentifiersAndPositions() {
        vttest::MessageRecorder messages;
        CEventTypeEditDlg dialog(m_doc.get(), kGeneralMedical);
        dialog.show();
        // 80 is the highest EventTypeArgID in the file, so the two new items become 81 and 82.
        // Their SeqNbr 2 and 3 continue after the 0 and 1 of the stored items.
        AddItem(dialog, "Dose", "1494", {"1216", "1", "1217", "10"});
        // AddItem fills line edits alone, so the item with choices gets its own handler, which
        // types one choice per line into a plain text field. The spaces around " Oral " and
        // "Injection  " show that choices are trimmed. 1456 marks the item as required.
        WhenShown<CEventTypeArgDlg>([](CEventTypeArgDlg& item) {
            Type(Child<QLineEdit>(item, "1524"), "Route");
            Click(item, "1527");
            auto* choices = Child<QPlainTextEdit>(item, "1220");
            choices->setFocus();
            QTest::keyClicks(choices, " Oral ");
            QTest::keyClick(choices, Qt::Key_Return);
            QTest::keyClicks(choices, "Injection  ");
            Click(item, "1456");
            Click(item, "1");
        });
        Click(dialog, "1521");
        QCOMPARE(::Rows(Child<CVTListCtrl>(dialog, "1519")),
                 QStringList({"Diagnosis | From: Milk Fever, Ketosis, Dis... | Yes",
                              "Treatment | Text from 0 to 50 characters | No",
                              "Dose | Number between 1 and 10 | No", "Route | From: Oral, Injection | Yes"}));
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(messages.Texts().empty());
        // Dose is a number item without choices, hence the empty place after its type 2. Route,
        // type 4, carries 0 and 50 as limits although none were entered for it.
        QCOMPARE(ArgRows(kGeneralMedical),
                 QString("73|0|Diagnosis|Diag|4|Milk Fever|Ketosis|Displaced Abomasum|Retained Placenta|"
                         "Metritis|Pneumonia|Lameness|Scours|Hardware|Other|0|50|1|1\n"
                         "74|1|Treatment|Trmt|1|NULL|0|50|0|1\n"
                         "81|2|Dose|Dose|2||1|10|0|1\n"
                         "82|3|Route|Route|4|Oral|Injection|0|50|1|1\n"));
        QCOMPARE(Object(kGeneralMedical)->GetArgCount(), 4); // read again from the file
    }

    void anItemAddedAndDeletedAgainWritesNothing() {
        vttest::MessageRecorder messages;
        const QString before = ArgRows(kGeneralMedical);
        CEventTypeEditDlg dialog(m_doc.get(), kGeneralMedical);
        dialog.show();
        // An item that is taken out again before OK has no row in the file, so there is nothing to
        // ask about and no identifier is used up: the maximum stays at 80.
        AddItem(dialog, "Temporary", "1483", {});
        ClickRow(Child<CVTListCtrl>(dialog, "1519"), "Temporary");
        Click(dialog, "1523");
        QCOMPARE(Child<CVTListCtrl>(dialog, "1519")->GetItemCount(), 2);
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(messages.Texts().empty()); // no deletion question
        QCOMPARE(ArgRows(kGeneralMedical), before);
        QCOMPARE(Value("SELECT MAX(EventTypeArgID) FROM EventTypeArg"), std::string("80"));
    }

    void deletingAStoredItemRemovesItsValuesFromEveryEvent() {
        vttest::MessageRecorder messages;
        CEventTypeEditDlg dialog(m_doc.get(), kGeneralMedical);
        dialog.show();
        ClickRow(Child<CVTListCtrl>(dialog, "1519"), "Treatment");
        // This takes the item off the dialog's list; the file keeps it until OK is pressed and the
        // question is answered Yes.
        Click(dialog, "1523");
        QCOMPARE(::Rows(Child<CVTListCtrl>(dialog, "1519")).size(), 1);
        const std::string question =
            "You have deleted one or more additional event information items.  All data "
            "related to these items will be removed for all events and reminders.  Are you "
            "sure you want to continue?";
        messages.answers = {platform::IDNO};
        Click(dialog, "1");
        QCOMPARE(messages.Texts(), std::vector<std::string>{question});
        QVERIFY(dialog.isVisible());
        QCOMPARE(::Rows(Child<CVTListCtrl>(dialog, "1519")).size(), 1); // still gone from the list
        // The two values are those of event 1 and reminder 2 from kExtra, and No must leave both
        // in place.
        QCOMPARE(Value("SELECT COUNT(*) FROM EventArg WHERE EventTypeArgID = 74"), std::string("2"));
        messages.answers = {platform::IDYES};
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Value("SELECT COUNT(*) FROM EventArg WHERE EventTypeArgID = 74"), std::string("0"));
        QCOMPARE(Value("SELECT COUNT(*) FROM EventTypeArg WHERE EventTypeArgID = 74"), std::string("0"));
        QCOMPARE(Value("SELECT COUNT(*) FROM EventArg WHERE EventTypeArgID = 73"), std::string("1"));
        QCOMPARE(Object(kGeneralMedical)->GetArgCount(), 1);
    }

    void editingAStoredItemRewritesItsRow() {
        vttest::MessageRecorder messages;
        CEventTypeEditDlg dialog(m_doc.get(), kGeneralMedical);
        dialog.show();
        WhenShown<CEventTypeArgDlg>([](CEventTypeArgDlg& item) {
            QCOMPARE(Child<QLineEdit>(item, "1524")->text(), QString("Treatment"));
            // Raises the upper length of the text item from 50 to 80, which the list shows at once
            // and OK writes to MaxVal.
            Type(Child<QLineEdit>(item, "1533"), "80");
            Click(item, "1");
        });
        ClickRow(Child<CVTListCtrl>(dialog, "1519"), "Treatment", true);
        QCOMPARE(::Rows(Child<CVTListCtrl>(dialog, "1519")).at(1),
                 QString("Treatment | Text from 0 to 80 characters | No"));
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Value("SELECT MaxVal FROM EventTypeArg WHERE EventTypeArgID = 74"), std::string("80"));
        // The row is rewritten under its identifier 74, and the two stored values that refer to it
        // must survive the change.
        QCOMPARE(Value("SELECT COUNT(*) FROM EventArg WHERE EventTypeArgID = 74"), std::string("2"));
    }

    void itemsVantoraNeedsCannotBeEditedOrDeleted() {
        vttest::MessageRecorder messages;
        CEventTypeEditDlg dialog(m_doc.get(), kCalving);
        dialog.show();
        auto* items = Child<CVTListCtrl>(dialog, "1519");
        ClickRow(items, "Number of Live Young");
        // Both buttons are enabled for such a row, and the refusal comes as a message. No handler
        // is set for an item dialog, because none may open here.
        Click(dialog, "1530");
        Click(dialog, "1523");
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{
                     "This event information cannot be edited because it is required by Vantora.",
                     "This event information cannot be deleted because it is required by Vantora."}));
        QCOMPARE(items->GetItemCount(), 2);
    }

    void remindersAndTheAutomaticMoveAreWrittenOnOK() {
        vttest::MessageRecorder messages;
        CEventTypeEditDlg dialog(m_doc.get(), kCalving);
        dialog.show();
        auto* reminders = Child<CVTListCtrl>(dialog, "1208");
        // The handlers are set one at a time, right before the click that opens their dialog. Set
        // together, both timers would fire inside the first dialog and the second action would
        // meet the wrong reminder.
        WhenShown<CReminderDlg>([](CReminderDlg& reminder) {
            QCOMPARE(Child<QLabel>(reminder, "1230")->text(),
                     QString("When event 'Calving' occurs, remind me of this event type:"));
            auto* types = Child<QComboBox>(reminder, "1228");
            types->setFocus();
            QTest::keyClicks(types, "Dry");
            Type(Child<QLineEdit>(reminder, "1229"), "200");
            Click(reminder, "1");
        });
        Click(dialog, "1211");
        WhenShown<CReminderDlg>([](CReminderDlg& reminder) {
            QCOMPARE(Child<QLineEdit>(reminder, "1229")->text(), QString("14"));
            Type(Child<QLineEdit>(reminder, "1229"), "21");
            Click(reminder, "1");
        });
        ClickRow(reminders, "Post-Partum Check", true);
        // An edited reminder keeps its place and a new one goes to the end. ORDER BY rowid in the
        // query below checks that the rows are written in that order too.
        QCOMPARE(::Rows(reminders), QStringList({"Post-Partum Check | 21", "Dry Off | 200"}));
        Click(dialog, "2047"); // no automatic move any more
        QCOMPARE(Child<CGroupComboBox>(dialog, "1000")->currentText(), QString("(none)"));
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(messages.Texts().empty());
        const auto rows =
            Rows("SELECT ResultingExpectedEventTypeID, ResultingExpectedEventDays, "
                 "ComputeFromLastEventID FROM ResultingExpectedEvent WHERE EventTypeID = 3000006 "
                 "ORDER BY rowid");
        QCOMPARE(rows, (std::vector<std::vector<std::string>>{{"3000057", "21", "NULL"},
                                                              {"3000007", "200", "NULL"}}));
        QCOMPARE(TypeRow(kCalving), std::string("Calving|Clvng|0|-1|-1|-1"));
        QCOMPARE(Object(kCalving)->AutoMoveToGroup, -1);
        QCOMPARE(Object(kCalving)->GetExpectedEventCount(), 2);
    }

    void aReminderDeletedAndTheCutOffChosen() {
        vttest::MessageRecorder messages;
        CEventTypeEditDlg dialog(m_doc.get(), kCalving);
        dialog.show();
        ClickRow(Child<CVTListCtrl>(dialog, "1208"), "Post-Partum Check");
        Click(dialog, "1526");
        // List 1001 is disabled until box 1986 is ticked, so this click has to come before the
        // typing.
        Click(dialog, "1986");
        auto* cutoff = Child<QComboBox>(dialog, "1001");
        cutoff->setFocus();
        QTest::keyClicks(cutoff, "Dry");
        Click(dialog, "1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Value("SELECT COUNT(*) FROM ResultingExpectedEvent WHERE EventTypeID = 3000006"),
                 std::string("0"));
        // 58 is the group for the automatic move, which was not touched and has to stay; 3000007
        // is Dry Off, the cut-off just chosen.
        QCOMPARE(TypeRow(kCalving), std::string("Calving|Clvng|0|-1|58|3000007"));
    }

    // Another copy of the program holds the file: nothing is written, and the type in memory keeps
    // what the file has.
    void aFailedWriteLeavesTheTypeAsTheFileHasIt() {
        vttest::MessageRecorder messages;
        messages.answers = {platform::IDYES};
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock but still lets others read, so the dialog can load
        // the type and check the name, and the failure comes at the write.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
        CEventTypeEditDlg dialog(m_doc.get(), kGeneralMedical);
        dialog.show();
        // A rename and a new item are saved by the same OK, so the checks below cover both the
        // type's own row and its items, in memory and in the file.
        Type(Child<QLineEdit>(dialog, "1205"), "Sick Call");
        AddItem(dialog, "Dose", "1494", {});
        Click(dialog, "1");
        // The first message is the rename question, answered Yes, and the second is the error. Its
        // fixed first line alone is compared; the text after the line break is left open.
        QCOMPARE(messages.Texts().size(), size_t(2));
        QVERIFY(messages.Texts()[1].rfind("Error updating event type in database:\n", 0) == 0);
        QVERIFY(dialog.isVisible());
        QCOMPARE(Object(kGeneralMedical)->EventName, std::string("General Medical"));
        QCOMPARE(Object(kGeneralMedical)->GetArgCount(), 2);
        QVERIFY(m_doc->derivedRebuilds.empty());
        sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(TypeRow(kGeneralMedical), std::string("General Medical|Med|0|-1|-1|-1"));
        QCOMPARE(Value("SELECT COUNT(*) FROM EventTypeArg WHERE EventTypeID = 3000011"), std::string("2"));
    }
};

QTEST_MAIN(EventTypeEditDlgTest)
#include "EventTypeEditDlgTest.moc"
