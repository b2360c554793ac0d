// The query-criteria control driven as a user and as the host drive it: clicks on its cells, keys
// in its editors, and the events it raises.
#include "VTQuery/VTQueryCtrl.h"
#include "VTQuery/QueryAutomation.h"
#include "VTQuery/VTComboBox.h"
#include "VTQuery/VTSpinButtonCtrl.h"
#include "VTQuery/VTStringEdit.h"
#include "platform/core/DispatchException.h"
#include "platform/core/Text.h"
#include "platform/ui/ControlFactory.h"
#include "support/SystemLocale.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// Each value is the index its definition gets in init(), so the two lists must keep the same
// order. A test that inserts another definition shifts the later ones, and these names are then
// off by one for them.
enum Def { kBarnName, kDim, kMilk, kDueDate, kBreed };

} // namespace

// Drives one control through clicks, keys and host calls. Qt Test runs each private slot as a
// test, with init() before it and cleanup() after it, so a test starts with five field
// definitions, no criteria and nothing selected. The tests compare three views of the same state:
// the value the host reads, the text in the cell and the events counted by the spies.
class VTQueryCtrlTest : public QObject {
    Q_OBJECT

private:
    // Owns the control as its parent widget. Resetting it deletes the control, so m_ctrl is valid
    // only between init() and cleanup().
    std::unique_ptr<QWidget> m_host;
    CVTQueryCtrl* m_ctrl = nullptr;
    // The spies count the control's events. They are created after the set-up calls, and tests
    // clear them again once their own criteria are in place.
    std::unique_ptr<QSignalSpy> m_fieldChanged;
    std::unique_ptr<QSignalSpy> m_curSelChanged;

    // Finds an editor by its object name, so the names are part of what these tests rely on. The
    // result is null when no child has both that name and the type T.
    template <class T> T* Editor(const char* name) { return m_ctrl->findChild<T*>(name); }
    // The row counts table rows from the top, which includes OR rows and the new-criterion row, so
    // it can differ from a criterion index. Column 0 is the marker, 1 the field, 2 the
    // relationship, 3 the value and 4 the show tick. The click goes straight to the control, even
    // where an editor lies over the cell.
    void Click(int row, int column) {
        QTest::mouseClick(m_ctrl, Qt::LeftButton, {}, m_ctrl->CellRect(row, column).center());
    }
    // Picks an entry of an open drop-down list with the keyboard, as a user would.
    void PickFromOpenList(QComboBox* combo, const QString& text) {
        QAbstractItemView* view = combo->view();
        QVERIFY(view->isVisible());
        const int target = combo->findText(text);
        QVERIFY2(target >= 0, qPrintable(text));
        // A list with no current entry reports row -1, which is counted as 0. At most one of the
        // two loops then runs: from 1 to 3 presses Down twice, from 3 to 1 presses Up twice.
        const int from = std::max(0, view->currentIndex().row());
        for (int i = from; i < target; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        for (int i = from; i > target; --i)
            QTest::keyClick(view, Qt::Key_Up);
        // Moving through the open list only highlights entries. Return makes the choice and must
        // also close the list.
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(!view->isVisible());
    }
    void ClearSpies() {
        m_fieldChanged->clear();
        m_curSelChanged->clear();
    }

private slots:
    void initTestCase() {
        // A run on another system's locale must really have it, or it proves nothing.
        const QString problem = vttest::StartOnTheSystemLocale();
        // An empty text means success. When initTestCase() fails, Qt Test skips the test functions
        // altogether, so no result is reported from the wrong locale.
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    void init() {
        // The marks outlive a single test. A failed check leaves its test at once, before any
        // reset at the test's end, so they are set here for the next one.
        platform::SetInterfaceNumberMarks(platform::kPointDecimal);
        m_host = std::make_unique<QWidget>();
        m_ctrl = new CVTQueryCtrl(m_host.get()); // owned by the host
        // The width of 620 is used again in the expected column edges and in the scrolling test,
        // so a change here must be made there too.
        m_ctrl->setGeometry(0, 0, 620, 300);
        m_host->resize(620, 300);
        m_ctrl->SetLanguageID(1);
        // The second argument is the position, and the last one depends on the type: a unit shown
        // after the number for DIM and Milk, or the entries of the choice list separated by bars
        // for Breed.
        m_ctrl->InsertFieldDef("Barn Name", 0, kTextField, "");
        m_ctrl->InsertFieldDef("DIM", 1, kWholeNumberField, "days");
        m_ctrl->InsertFieldDef("Milk", 2, kDecimalField, "lbs");
        m_ctrl->InsertFieldDef("Due Date", 3, kDateField, "");
        m_ctrl->InsertFieldDef("Breed", 4, kChoiceField, "Holstein|Jersey|Brown Swiss");
        m_host->show();
        // Keyboard focus is given only to an active window, and the typing tests wait for their
        // editor to have focus or selected text.
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
        m_fieldChanged = std::make_unique<QSignalSpy>(m_ctrl, SIGNAL(QueryFieldChanged(long)));
        m_curSelChanged = std::make_unique<QSignalSpy>(m_ctrl, SIGNAL(CurSelChanged()));
    }
    void cleanup() {
        // The spies are connected to the control, so they go before the host takes the control
        // down.
        m_fieldChanged.reset();
        m_curSelChanged.reset();
        m_host.reset();
    }

    void factoryOffersControlAndPage() {
        QWidget parent;
        QWidget* control = platform::ControlFactory::Create(kVTQueryCtrlProgId, &parent);
        QVERIFY(control);
        // The factory hands out a plain QWidget, so the host side is reached by a cast to the
        // automation interface and the events are looked up by their signature in the meta-object.
        auto* automation = qobject_cast<QueryAutomation*>(control);
        QVERIFY(automation);
        QCOMPARE(automation->GetNumFields(), 0L);
        QCOMPARE(automation->GetCurSel(), -1L);
        QVERIFY(control->metaObject()->indexOfSignal("QueryFieldChanged(long)") >= 0);
        QVERIFY(control->metaObject()->indexOfSignal("CurSelChanged()") >= 0);
        QWidget* page = platform::ControlFactory::Create(kVTQueryPropPageProgId, &parent);
        QVERIFY(page);
        QCOMPARE(page->windowTitle(), QString("General"));
        QString error;
        // An unknown name gives a null result and fills in the error text; nothing is thrown.
        QVERIFY(!platform::ControlFactory::Create("VTQUERY.Nothing.1", &parent, &error));
        QVERIFY(!error.isEmpty());
    }

    void aboutBoxAndPropertyPage() {
        QString title, text;
        // AboutBox() does not return until the box is closed, so the work on the box must be
        // queued beforehand. The timer fires inside the box's own event loop. The captured strings
        // are still alive then, because the call below has not yet returned.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            title = box->windowTitle();
            for (QLabel* label : box->findChildren<QLabel*>())
                text += label->text();
            auto* ok = box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            // Closing the box ends its event loop. Without this click AboutBox() would not return
            // and the run would hang.
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        m_ctrl->AboutBox();
        QCOMPARE(title, QString("About VTQuery Control"));
        QCOMPARE(text, QString("VTQuery Control, Version 4.100"));
        QWidget parent;
        QWidget* page = platform::ControlFactory::Create(kVTQueryPropPageProgId, &parent);
        QVERIFY(page);
        QCOMPARE(page->findChild<QLabel*>()->text(),
                 QString("TODO: Place controls to manipulate properties of VTQuery Control on this dialog."));
    }

    void fieldListFollowsInsertedDefinitions() {
        m_ctrl->AddField(kMilk, 1, 3.0, true);
        // Inside the list: the later definitions move up and the criterion keeps its field.
        QCOMPARE(m_ctrl->InsertFieldDef("Age", 1, kWholeNumberField, "months"), 1L);
        // The criterion was added with definition 2. The insertion at 1 moves Milk to 3, and the
        // criterion's index has to move with it, or it would now point at DIM.
        QCOMPARE(m_ctrl->GetFieldDefID(0), long(kMilk + 1));
        QCOMPARE(m_ctrl->GetFieldDefName(0), std::string("Milk"));
        // AddFieldDef appends: five definitions plus the inserted one take indexes 0 to 5, so this
        // one gets 6.
        QCOMPARE(m_ctrl->AddFieldDef("Zone", kTextField, ""), 6L);
        auto* fields = Editor<QComboBox>("fieldList");
        QCOMPARE(fields->count(), 7);
        for (int i = 0; i < fields->count(); ++i) {
            // The list is sorted by name, so a position in it says nothing about the definition.
            // The index travels as item data, and the name it leads to must match the text shown.
            const long def = fields->itemData(i).toLongLong();
            QCOMPARE(fields->itemText(i).toStdString(), m_ctrl->Criteria().FieldDefs()[def].m_name);
            if (i > 0)
                QVERIFY(fields->itemText(i - 1) < fields->itemText(i));
        }
        Click(0, 1);
        QCOMPARE(fields->currentText(), QString("Milk"));
        // The click dropped the list down. It is closed so that no open popup is left behind.
        fields->hidePopup();
    }

    void hostWordsReplaceBuiltInOnes() {
        m_ctrl->AddField(kDim, 4, 3, true);
        QCOMPARE(m_ctrl->CellText(0, 2), QString("more than"));
        // The host's word takes effect at once, also for a criterion that is already shown. It was
        // given under language 1 and does not carry over to language 4, which shows its built-in
        // word.
        m_ctrl->AddTranslation("more than", "above");
        QCOMPARE(m_ctrl->CellText(0, 2), QString("above"));
        m_ctrl->SetLanguageID(4);
        QCOMPARE(m_ctrl->CellText(0, 2), QString("maior que"));
    }

    void emptyTableShowsHeadingAndStar() {
        QCOMPARE(m_ctrl->GetNumFields(), 0L);
        QCOMPARE(m_ctrl->GetCurSel(), -1L);
        // An index without a criterion gives -1 as its definition.
        QCOMPARE(m_ctrl->GetFieldDefID(0), -1L);
        QCOMPARE(m_ctrl->HeadingText(1), QString("Field"));
        QCOMPARE(m_ctrl->HeadingText(2), QString("R'ship"));
        QCOMPARE(m_ctrl->HeadingText(3), QString("Value"));
        QCOMPARE(m_ctrl->HeadingText(4), QString("Show?"));
        // Sizes follow the screen resolution in whole pixels: 96 dpi gives rows of 20 and a
        // heading of 22, while 120 dpi gives 25 and 27, the half pixel being cut off.
        QCOMPARE(m_ctrl->RowHeight(), m_ctrl->logicalDpiY() * 20 / 96);
        QCOMPARE(m_ctrl->HeadingHeight(), m_ctrl->logicalDpiY() * 22 / 96);
        // Column edges from the width: marker R, field a third, relationship 4R, show 2R.
        const int r = m_ctrl->RowHeight();
        // With rows of 20 pixels and a width of 620, the columns start at 0, 20, 226, 306 and 580.
        // The value column takes what the others leave, here 274 pixels.
        QCOMPARE(m_ctrl->CellRect(0, 0), QRect(0, m_ctrl->HeadingHeight(), r, r));
        QCOMPARE(m_ctrl->CellRect(0, 1).left(), r);
        QCOMPARE(m_ctrl->CellRect(0, 2).left(), r + 620 / 3);
        QCOMPARE(m_ctrl->CellRect(0, 3).left(), r + 620 / 3 + 4 * r);
        QCOMPARE(m_ctrl->CellRect(0, 4), QRect(620 - 2 * r, m_ctrl->HeadingHeight(), 2 * r, r));
        for (int column = 1; column <= 3; ++column)
            QCOMPARE(m_ctrl->CellText(0, column), QString());
        // The star: black in the middle of the marker cell.
        const QImage image = m_ctrl->grab().toImage();
        const QRect marker = m_ctrl->CellRect(0, 0);
        QCOMPARE(QColor(image.pixel(marker.center())), QColor(Qt::black));
    }

    void criteriaOfEveryTypeAreShown() {
        // AddField takes the definition, the relationship code, the value and the show flag, and
        // returns 0 when the criterion is accepted.
        QCOMPARE(m_ctrl->AddField(kBarnName, 1, QString("Daisy"), true), 0L);
        QCOMPARE(m_ctrl->AddField(kDim, 5, 150, true), 0L);
        QCOMPARE(m_ctrl->AddField(kMilk, 4, 12.34, false), 0L);
        // A bare count is accepted as days, so -7 is shown as 7 days ago.
        QCOMPARE(m_ctrl->AddField(kDueDate, 3, QString("-7"), true), 0L);
        QCOMPARE(m_ctrl->AddField(kBreed, 2, 1, true), 0L);
        QCOMPARE(m_ctrl->AddField(kDim, 8, 0, true), 0L);
        // Inserts before criterion 5, which pushes the last DIM criterion to 6. A relationship of
        // -1 is one not yet chosen and is shown as a question mark.
        QCOMPARE(m_ctrl->InsertField(5, kBarnName, -1, QString(), true), 0L);
        // The flag belongs to criterion 4, Breed, and draws an extra row above it. The table then
        // has nine rows: seven criteria, the OR row and the empty new-criterion row.
        QCOMPARE(m_ctrl->SetFieldBeginOR(4, true), 0L);
        const QStringList expected[] = {
            {"Barn Name", "equals", "Daisy"},
            {"DIM", "no more than", "150 days"},
            {"Milk", "more than", "12.3 lbs"},
            {"Due Date", "before", "7 days ago"},
            {"-- OR --", "-- OR --", "-- OR --"},
            {"Breed", "not equals", "Jersey"},
            {"Barn Name", "?", ""},
            {"DIM", "is defined", ""},
            {"", "", ""},
        };
        for (int row = 0; row < 9; ++row)
            for (int column = 1; column <= 3; ++column)
                QCOMPARE(m_ctrl->CellText(row, column), expected[row][column - 1]);
        // The OR row is not counted as a criterion.
        QCOMPARE(m_ctrl->GetNumFields(), 7L);
        QCOMPARE(m_fieldChanged->count(), 0); // the host's calls raise no events
        QCOMPARE(m_curSelChanged->count(), 0);
    }

    void wordsFollowTheLanguage() {
        m_ctrl->AddField(kDim, 5, 150, true);
        m_ctrl->AddField(kDim, 1, 150, true);
        m_ctrl->SetFieldBeginOR(1, true);
        m_ctrl->SetLanguageID(3);
        QCOMPARE(m_ctrl->GetLanguageID(), 3L);
        QCOMPARE(m_ctrl->HeadingText(1), QString("sütun"));
        QCOMPARE(m_ctrl->HeadingText(2), QString("ilişki"));
        QCOMPARE(m_ctrl->HeadingText(3), QString("değer"));
        QCOMPARE(m_ctrl->HeadingText(4), QString("Göster?"));
        // Language 3 has its own headings, but this relationship and the OR row are still shown in
        // English.
        QCOMPARE(m_ctrl->CellText(0, 2), QString("no more than"));
        QCOMPARE(m_ctrl->CellText(1, 1), QString("-- OR --"));
        m_ctrl->SetLanguageID(2);
        QCOMPARE(m_ctrl->CellText(1, 1), QString("-- O --"));
        // The unit came from the host with the field definition, so it stays as given whatever the
        // language.
        QCOMPARE(m_ctrl->CellText(0, 3), QString("150 days"));
        // The lists of the date editors take their new words as soon as the language changes,
        // before an editor has been opened.
        auto* units = Editor<QComboBox>("unitList");
        QCOMPARE(units->itemText(0), QString("Día(s)"));
        QCOMPARE(Editor<QComboBox>("directionList")->itemText(1), QString("Desde ahora"));
    }

    void choosingAFieldForTheNewRow() {
        m_ctrl->AddField(kDim, 1, 12, true);
        ClearSpies();
        Click(1, 1);
        QCOMPARE(m_curSelChanged->count(), 1);
        // CurSelChanged was raised although the index still reads -1, so a host cannot rely on the
        // index alone to tell the new row from no selection.
        QCOMPARE(m_ctrl->GetCurSel(), -1L); // the new-criterion row is no criterion yet
        auto* fields = Editor<QComboBox>("fieldList");
        QVERIFY(fields->isVisible());
        QCOMPARE(fields->geometry(), m_ctrl->CellRect(1, 1));
        // Sorted by name, the definition index as item data.
        QCOMPARE(fields->itemText(0), QString("Barn Name"));
        QCOMPARE(fields->itemText(4), QString("Milk"));
        // The sorted order is Barn Name, Breed, DIM, Due Date, Milk, so position 1 holds Breed,
        // whose definition index is 4.
        QCOMPARE(fields->itemData(1).toInt(), kBreed);
        PickFromOpenList(fields, "DIM");
        QCOMPARE(m_fieldChanged->count(), 1);
        QCOMPARE(m_fieldChanged->at(0).at(0).value<long>(), 1L);
        // Picking a field in the new row creates the criterion. It starts with relationship 0,
        // meaning none, and becomes the selected one; a fresh empty row follows at index 2.
        QCOMPARE(m_ctrl->GetNumFields(), 2L);
        QCOMPARE(m_ctrl->GetFieldDefID(1), long(kDim));
        QCOMPARE(m_ctrl->GetFieldOperator(1), short(0));
        QCOMPARE(m_ctrl->GetFieldShow(1), false); // DIM is already shown above
        QCOMPARE(m_ctrl->GetCurSel(), 1L);
        QCOMPARE(m_ctrl->GetFieldDefID(2), -1L);
        // Choosing a field of another type by mouse.
        Click(1, 1);
        QAbstractItemView* view = fields->view();
        QVERIFY(view->isVisible());
        const QModelIndex due = view->model()->index(fields->findText("Due Date"), 0);
        // An item view takes its mouse events on the viewport, and visualRect() is given in
        // viewport coordinates, so both must be used together.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(due).center());
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(m_ctrl->GetFieldDefID(1), long(kDueDate));
        // A change of field type starts the value afresh, here as an empty text. The criterion is
        // changed in place and the count stays at 2.
        QCOMPARE(m_ctrl->GetFieldValue(1), QVariant(QString()));
        QCOMPARE(m_ctrl->GetNumFields(), 2L);
    }

    void choosingARelationship() {
        m_ctrl->AddField(kDueDate, 0, QString("D-7"), true);
        ClearSpies();
        Click(0, 2);
        auto* ops = Editor<QComboBox>("operatorList");
        QVERIFY(ops->isVisible());
        QStringList words;
        for (int i = 0; i < ops->count(); ++i)
            words << ops->itemText(i);
        // The words depend on the field type: code 1 reads as on for a date and as equals for the
        // other types.
        QCOMPARE(words, QStringList({"(none)", "on", "not on", "before", "after", "on or before",
                                     "on or after", "is defined", "is undefined"}));
        PickFromOpenList(ops, "on or after");
        QCOMPARE(m_ctrl->GetFieldOperator(0), short(6));
        QCOMPARE(m_fieldChanged->count(), 1);
        QCOMPARE(m_ctrl->CellText(0, 2), QString("on or after"));
        // Keyboard on the closed list steps through the relationships too.
        QVERIFY(ops->isVisible());
        QTest::keyClick(ops, Qt::Key_Down);
        // One step down goes from 6 to 8, because the list shows is defined, code 8, before is
        // undefined, code 7. The code is therefore not the position in the list.
        QCOMPARE(m_ctrl->GetFieldOperator(0), short(8));
        QCOMPARE(m_fieldChanged->count(), 2);
    }

    void typingWholeNumbers() {
        m_ctrl->AddField(kDim, 4, 150, true);
        ClearSpies();
        Click(0, 3);
        auto* edit = Editor<QLineEdit>("wholeNumberEdit");
        QVERIFY(edit->isVisible());
        QCOMPARE(edit->text(), QString("150"));
        QTRY_VERIFY(edit->hasFocus());
        // The text must be fully selected before typing starts, or the keys would be added to 150
        // instead of replacing it. Focus and selection may arrive only after pending events have
        // run, so both checks wait.
        QTRY_COMPARE(edit->selectedText(), QString("150"));
        QTest::keyClicks(edit, "-21");
        QCOMPARE(edit->text(), QString("-21"));
        QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(-21));
        // Each key that changes the text raises an event, so the three characters of -21 give
        // three.
        QCOMPARE(m_fieldChanged->count(), 3);
        // A letter is kept, not dropped unseen: the value is empty while the text is no number.
        QTest::keyClick(edit, Qt::Key_A);
        QCOMPARE(edit->text(), QString("-21a"));
        QVERIFY(!m_ctrl->GetFieldValue(0).isValid());
        QCOMPARE(m_ctrl->GetFieldTypedText(0), QString("-21a"));
        QCOMPARE(m_fieldChanged->count(), 4);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(-2));
        // The typed text is kept only while it is no number. The first Backspace gives -21 and the
        // second -2, each with its own event, which brings the count to 6.
        QCOMPARE(m_ctrl->GetFieldTypedText(0), QString());
        QCOMPARE(m_ctrl->CellText(0, 3), QString("-2 days"));
        QCOMPARE(m_fieldChanged->count(), 6);
    }

    void typingDecimals() {
        m_ctrl->AddField(kMilk, 6, 50.0, true);
        Click(0, 3);
        auto* edit = Editor<QLineEdit>("decimalEdit");
        QVERIFY(edit->isVisible());
        // The edit shows at least one decimal, even for a whole value.
        QCOMPARE(edit->text(), QString("50.0"));
        QTRY_COMPARE(edit->selectedText(), QString("50.0"));
        QTest::keyClicks(edit, "72.5");
        QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(72.5));
        ClearSpies();
        // A second point makes no number: kept as typed, the value empty.
        QTest::keyClick(edit, Qt::Key_Period);
        QCOMPARE(edit->text(), QString("72.5."));
        QCOMPARE(m_fieldChanged->count(), 1);
        QVERIFY(!m_ctrl->GetFieldValue(0).isValid());
        QCOMPARE(m_ctrl->GetFieldTypedText(0), QString("72.5."));
    }

    // The value edits read what is typed with the interface language's marks, on any system; text
    // that is no number stays in the edit and in the cell, its value empty for the host to refuse.
    void numbersOfTheLanguage_data() {
        QTest::addColumn<bool>("spanish");
        QTest::addColumn<int>("def");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("cell");
        // An invalid QVariant stands for an empty value. Rows that expect it also expect the cell
        // to show the typed text without a unit.
        const QVariant none;
        QTest::newRow("English grouping") << false << int(kDim) << "1,500" << QVariant(1500) << "1500 days";
        QTest::newRow("English decimal")
            << false << int(kMilk) << "1,000.5" << QVariant(1000.5) << "1000.5 lbs";
        // A comma with three digits after it is read as grouping, as in 1,500, but with one digit
        // after it the text is no number.
        QTest::newRow("English, no decimal comma") << false << int(kMilk) << "3,5" << none << "3,5";
        QTest::newRow("English lone point") << false << int(kMilk) << "." << none << ".";
        QTest::newRow("English lone sign") << false << int(kDim) << "-" << none << "-";
        QTest::newRow("English letter among digits") << false << int(kDim) << "18O" << none << "18O";
        QTest::newRow("English exponent") << false << int(kMilk) << "1e5" << none << "1e5";
        QTest::newRow("Spanish decimal comma") << true << int(kMilk) << "3,5" << QVariant(3.5) << "3,5 lbs";
        // A point is read as the decimal mark here because one digit follows it. With three
        // digits, as in 12.500, it could also be grouping, so that text is given no value rather
        // than a guessed one.
        QTest::newRow("Spanish number pad point")
            << true << int(kMilk) << "12.5" << QVariant(12.5) << "12,5 lbs";
        // The decimal comma settles that the point is grouping. The criterion holds 1500.26, and
        // the cell rounds it to one decimal and leaves the grouping out.
        QTest::newRow("Spanish grouped")
            << true << int(kMilk) << "1.500,26" << QVariant(1500.26) << "1500,3 lbs";
        QTest::newRow("Spanish, a thousand or one") << true << int(kMilk) << "12.500" << none << "12.500";
        QTest::newRow("Spanish whole, a thousand or one") << true << int(kDim) << "1.500" << none << "1.500";
        QTest::newRow("Spanish lone sign") << true << int(kMilk) << "-" << none << "-";
        // 400 nines are beyond the range of a double, which ends near 1.8e308, so the text is kept
        // and the value is empty.
        QTest::newRow("Spanish 400 digits")
            << true << int(kMilk) << QString(400, '9') << none << QString(400, '9');
    }
    void numbersOfTheLanguage() {
        QFETCH(bool, spanish);
        QFETCH(int, def);
        QFETCH(QString, typed);
        QFETCH(QVariant, value);
        QFETCH(QString, cell);
        // The marks must be set before the click, because the edit writes its starting text with
        // them.
        platform::SetInterfaceNumberMarks(spanish ? platform::kCommaDecimal : platform::kPointDecimal);
        m_ctrl->AddField(def, 4, def == kDim ? QVariant(150) : QVariant(50.0), true);
        Click(0, 3);
        auto* edit = Editor<QLineEdit>(def == kDim ? "wholeNumberEdit" : "decimalEdit");
        QVERIFY(edit->isVisible());
        QTRY_COMPARE(edit->selectedText(), edit->text());
        ClearSpies();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(m_ctrl->GetFieldValue(0), value);
        QCOMPARE(m_ctrl->GetFieldTypedText(0), value.isValid() ? QString() : typed);
        // One event for each character, also while the text is for the moment no number: 1,500
        // passes through 1, with a trailing comma and still counts 5.
        QCOMPARE(m_fieldChanged->count(), typed.size());
        // Dropping the selection hides the edit, so the cell itself has to show the value or the
        // kept text.
        m_ctrl->SetCurSel(-1);
        QVERIFY(edit->isHidden());
        QCOMPARE(m_ctrl->CellText(0, 3), cell);
        // Back in the cell, the edit shows the number in a form it reads back, or the text as typed.
        Click(0, 3);
        // The edit may show a number in another form than was typed, for example without its
        // grouping, so a number is compared by what it reads as. Kept text must come back letter
        // for letter.
        if (value.isValid())
            QVERIFY(platform::ParseTypedNumber(edit->text().toStdString(),
                                               platform::InterfaceNumberMarks()) == value.toDouble());
        else
            QCOMPARE(edit->text(), typed);
        platform::SetInterfaceNumberMarks(platform::kPointDecimal);
    }

    // Pasted text is taken whole and read as typed text is: what is no number is kept, not refused
    // back to the old text nor read as its leading digits.
    void pastedTextIsKeptNotRead() {
        // Relationships 3 and 4 both take a value, so a click on either value cell opens an edit.
        // An empty brace in the table below is an invalid value, meaning the text is kept as
        // typed.
        m_ctrl->AddField(kDim, 3, 150, true);
        m_ctrl->AddField(kMilk, 4, 40.0, true);
        const struct {
            int row;
            const char* editor;
            QString pasted;
            QVariant value;
        } cases[] = {
            {0, "wholeNumberEdit", "abc", {}},         {0, "wholeNumberEdit", "x55", {}},
            {0, "wholeNumberEdit", "18O", {}},         {0, "wholeNumberEdit", "-", {}},
            {0, "wholeNumberEdit", "1,500", 1500},     {1, "decimalEdit", ".", {}},
            {1, "decimalEdit", QString(400, '1'), {}}, {1, "decimalEdit", "n/a", {}},
            {1, "decimalEdit", "35.5", 35.5},
        };
        for (const auto& c : cases) {
            Click(c.row, 3);
            auto* edit = Editor<QLineEdit>(c.editor);
            QVERIFY(edit->isVisible());
            // Selecting the whole text makes the paste replace it; otherwise the result would mix
            // the old and the new text. The cases for one row follow each other on the same
            // criterion, so each starts from what the previous one left.
            QTest::keySequence(edit, QKeySequence::SelectAll);
            QApplication::clipboard()->setText(c.pasted);
            QTest::keySequence(edit, QKeySequence::Paste);
            QCOMPARE(edit->text(), c.pasted);
            QCOMPARE(m_ctrl->GetFieldValue(c.row), c.value);
            QCOMPARE(m_ctrl->GetFieldTypedText(c.row), c.value.isValid() ? QString() : c.pasted);
        }
    }

    // A value the control shows for typing reads back as the same value: with the language's decimal
    // mark and every decimal the criterion holds. Left untouched, the value stays as it was.
    void shownValuesReadBack() {
        platform::SetInterfaceNumberMarks(platform::kCommaDecimal);
        m_ctrl->AddField(kMilk, 4, 12.34, true);
        m_ctrl->AddField(kDim, 4, 1500, true);
        // The cell rounds to one decimal, while the edit below shows 12,34. If the edit showed the
        // rounded form, typing it again would turn 12.34 into 12.3.
        QCOMPARE(m_ctrl->CellText(0, 3), QString("12,3 lbs"));
        QCOMPARE(m_ctrl->CellText(1, 3), QString("1500 days"));
        Click(0, 3);
        auto* edit = Editor<QLineEdit>("decimalEdit");
        QCOMPARE(edit->text(), QString("12,34"));
        // Opening the edit alone must leave the value untouched.
        QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(12.34));
        const QString shown = edit->text();
        QTRY_COMPARE(edit->selectedText(), shown);
        // Types the shown text over itself, so the decimal comma written by the control is read
        // back by the control.
        QTest::keyClicks(edit, shown);
        QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(12.34));
        Click(1, 3);
        auto* whole = Editor<QLineEdit>("wholeNumberEdit");
        QCOMPARE(whole->text(), QString("1500"));
        QTRY_COMPARE(whole->selectedText(), QString("1500"));
        QTest::keyClicks(whole, "1500");
        QCOMPARE(m_ctrl->GetFieldValue(1), QVariant(1500));
        platform::SetInterfaceNumberMarks(platform::kPointDecimal);
    }

    void typingText() {
        m_ctrl->AddField(kBarnName, 1, QString("Daisy"), true);
        Click(0, 3);
        auto* edit = Editor<QLineEdit>("textEdit");
        QVERIFY(edit->isVisible());
        QTRY_COMPARE(edit->selectedText(), QString("Daisy"));
        ClearSpies();
        QTest::keyClicks(edit, "Bella ");
        // The letter is sent with its key code and its text both given, as it lies outside ASCII.
        // With the six characters before it, it makes seven events.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Udiaeresis, QString::fromUtf8("Ü"), Qt::NoModifier);
        QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(QString::fromUtf8("Bella Ü")));
        QCOMPARE(m_fieldChanged->count(), 7);
    }

    void noValueEditorWithoutAValue() {
        // Codes 0 and 7, none and is undefined, take no value. The 150 passed in must not be
        // shown, and no editor may open for it.
        m_ctrl->AddField(kDim, 0, 150, true);
        m_ctrl->AddField(kDim, 7, 150, true);
        for (int row = 0; row < 2; ++row) {
            Click(row, 3);
            for (const char* name : {"wholeNumberEdit", "textEdit", "decimalEdit", "choiceList", "unitList"})
                QVERIFY(!Editor<QWidget>(name)->isVisible());
            QCOMPARE(m_ctrl->CellText(row, 3), QString());
        }
    }

    void relativeDateEditors() {
        m_ctrl->AddField(kDueDate, 3, QString("D0"), true);
        ClearSpies();
        Click(0, 3);
        auto* count = Editor<QLabel>("countDisplay");
        auto* spin = Editor<CVTSpinButtonCtrl>("spin");
        auto* units = Editor<QComboBox>("unitList");
        auto* direction = Editor<QComboBox>("directionList");
        for (QWidget* w : std::initializer_list<QWidget*>{count, spin, units, direction})
            QVERIFY(w->isVisible());
        QVERIFY(!units->view()->isVisible()); // the date lists do not drop down
        QCOMPARE(count->text(), QString("0"));
        QCOMPARE(units->currentIndex(), 0);
        QCOMPARE(direction->currentIndex(), 0);
        // Down at 0 stays at 0, in the past.
        QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
        // The count stops at 0 instead of crossing over into the future, so D0 stays D0.
        QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(QString("D0")));
        QCOMPARE(count->text(), QString("0"));
        QCOMPARE(direction->currentIndex(), 0);
        QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
        QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
        // The count shows its size without a sign and the direction is a list of its own. Up
        // therefore moves further from today in the chosen direction: in the past, two steps from
        // D0 give D-2.
        QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(QString("D-2")));
        QCOMPARE(count->text(), QString("2"));
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(QString("D-3")));
        // Four steps, four events: the Down at 0 counts too, although it left the value the same.
        QCOMPARE(m_fieldChanged->count(), 4);
        QTest::keyClick(units, Qt::Key_Down);
        QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(QString("W-3")));
        // A click on the cell leaves this list closed, so it is opened here before an entry is
        // picked.
        units->showPopup();
        PickFromOpenList(units, "Month(s)");
        QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(QString("M-3")));
        direction->showPopup();
        PickFromOpenList(direction, "From Now");
        QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(QString("M3")));
        QCOMPARE(m_ctrl->CellText(0, 3), QString("3 months from now"));
        // Three more events: the key on the closed unit list and one for each picked entry. Moving
        // the highlight inside an open list raises none.
        QCOMPARE(m_fieldChanged->count(), 7);
        // Placing the editors again reads the stored form back.
        m_ctrl->SetCurSel(-1);
        Click(0, 3);
        // M3 has to be split again into its three parts: count 3, months at position 2 of the
        // units and from now at position 1 of the directions.
        QCOMPARE(count->text(), QString("3"));
        QCOMPARE(units->currentIndex(), 2);
        QCOMPARE(direction->currentIndex(), 1);
    }

    void secondUnitIsWeeksInEveryLanguage() {
        m_ctrl->AddField(kDueDate, 3, QString("D-5"), true);
        for (long language : {1L, 2L, 3L, 4L}) {
            m_ctrl->SetLanguageID(language);
            // Puts the value back to days, since the previous round left W-5. Dropping the
            // selection afterwards makes the next click place the editors from this value.
            m_ctrl->SetField(0, kDueDate, 3, QString("D-5"), true);
            m_ctrl->SetCurSel(-1);
            Click(0, 3);
            auto* units = Editor<QComboBox>("unitList");
            units->showPopup();
            PickFromOpenList(units, units->itemText(1));
            // The letter stored depends on the position in the list and not on the word shown
            // there, so a translation cannot change what the host gets.
            QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(QString("W-5")));
        }
    }

    void choosingAChoice() {
        // A value of -1 means that no choice has been made, and the list then opens without a
        // current entry.
        m_ctrl->AddField(kBreed, 1, -1, true);
        ClearSpies();
        Click(0, 3);
        auto* choices = Editor<QComboBox>("choiceList");
        QVERIFY(choices->isVisible());
        QCOMPARE(choices->count(), 3);
        QCOMPARE(choices->currentIndex(), -1);
        PickFromOpenList(choices, "Brown Swiss");
        // The stored value is the position in the list the host gave, counted from 0: Holstein 0,
        // Jersey 1, Brown Swiss 2.
        QCOMPARE(m_ctrl->GetFieldValue(0), QVariant(2));
        QCOMPARE(m_ctrl->CellText(0, 3), QString("Brown Swiss"));
        QCOMPARE(m_fieldChanged->count(), 1);
    }

    void showTickFlips() {
        m_ctrl->AddField(kDim, 1, 3, true);
        ClearSpies();
        Click(0, 4);
        QCOMPARE(m_ctrl->GetFieldShow(0), false);
        QCOMPARE(m_fieldChanged->count(), 1);
        // The first click on the tick does two things, selecting the row and flipping the tick, so
        // both events come.
        QCOMPARE(m_curSelChanged->count(), 1);
        Click(0, 4);
        QCOMPARE(m_ctrl->GetFieldShow(0), true);
        QCOMPARE(m_fieldChanged->count(), 2);
        // The new-criterion row has no tick to flip.
        Click(1, 4);
        QCOMPARE(m_fieldChanged->count(), 2);
        // Reading the flag of a row that is no criterion gives true.
        QCOMPARE(m_ctrl->GetFieldShow(1), true);
    }

    void clicksOutsideTheRowsAndOnSeparators() {
        m_ctrl->AddField(kDim, 1, 3, true);
        m_ctrl->AddField(kMilk, 1, 3.0, true);
        // The table now shows DIM in row 0, the OR row in 1, Milk in 2 and the new-criterion row
        // in 3, while Milk is still criterion 1.
        m_ctrl->SetFieldBeginOR(1, true);
        Click(2, 1); // Milk, after the OR row
        QCOMPARE(m_ctrl->GetCurSel(), 1L);
        Editor<QComboBox>("fieldList")->hidePopup();
        ClearSpies();
        Click(1, 3); // the OR row
        // A click on the OR row keeps the selection and raises no event, but it does put the open
        // editors away.
        QCOMPARE(m_ctrl->GetCurSel(), 1L);
        QCOMPARE(m_curSelChanged->count(), 0);
        for (const char* name : {"fieldList", "operatorList", "decimalEdit"})
            QVERIFY(!Editor<QWidget>(name)->isVisible());
        // Below the last row and on the heading: no selection, and the host hears of it.
        QTest::mouseClick(m_ctrl, Qt::LeftButton, {}, QPoint(100, m_ctrl->CellRect(3, 1).bottom() + 5));
        QCOMPARE(m_ctrl->GetCurSel(), -1L);
        QCOMPARE(m_curSelChanged->count(), 1);
        Click(0, 1);
        Editor<QComboBox>("fieldList")->hidePopup();
        QTest::mouseClick(m_ctrl, Qt::LeftButton, {}, QPoint(100, 5));
        QCOMPARE(m_ctrl->GetCurSel(), -1L);
        // Three changes since the spies were cleared: the click below the rows, the one on DIM and
        // the one on the heading.
        QCOMPARE(m_curSelChanged->count(), 3);
        QCOMPARE(m_fieldChanged->count(), 0);
        // The event names the row among all rows, the OR row above included.
        Click(2, 4);
        QCOMPARE(m_ctrl->GetCurSel(), 1L);
        QCOMPARE(m_fieldChanged->count(), 1);
        // The same click gives two different numbers: the selection is criterion 1, and the event
        // carries table row 2. A host must not use one for the other.
        QCOMPARE(m_fieldChanged->at(0).at(0).value<long>(), 2L);
    }

    void selectionThroughCurSel() {
        m_ctrl->AddField(kDim, 1, 3, true);
        m_ctrl->AddField(kMilk, 1, 3.0, true);
        // An index beyond the criteria is ignored: the selection stays as it was and no event is
        // raised.
        m_ctrl->SetCurSel(5);
        QCOMPARE(m_ctrl->GetCurSel(), -1L);
        QCOMPARE(m_curSelChanged->count(), 0);
        m_ctrl->SetCurSel(1);
        QCOMPARE(m_ctrl->GetCurSel(), 1L);
        QCOMPARE(m_curSelChanged->count(), 1);
        // A host that answers CurSelChanged by setting CurSel again is not called back.
        int calls = 0;
        // The handler sets the selection from inside the event. The count of 1 further down shows
        // that this inner call raises no second event; if it did, the handler would call itself
        // without end.
        connect(m_ctrl, &CVTQueryCtrl::CurSelChanged, m_ctrl, [&] {
            ++calls;
            m_ctrl->SetCurSel(0);
        });
        m_ctrl->SetCurSel(0);
        QCOMPARE(calls, 1);
        QCOMPARE(m_ctrl->GetCurSel(), 0L);
        // The selected row carries the triangle.
        const QImage image = m_ctrl->grab().toImage();
        const QRect marker = m_ctrl->CellRect(0, 0);
        QCOMPARE(QColor(image.pixel(marker.center())), QColor(Qt::black));
        // The unselected row must not be black at the same spot, which proves that the black pixel
        // above comes from the selection mark.
        QVERIFY(QColor(image.pixel(m_ctrl->CellRect(1, 0).center())) != QColor(Qt::black));
    }

    void hostButtonsKeepTheEditorsRight() {
        m_ctrl->AddField(kDim, 1, 3, true);
        m_ctrl->AddField(kMilk, 1, 3.0, true);
        Click(1, 3);
        QVERIFY(Editor<QWidget>("decimalEdit")->isVisible());
        // A field that does not exist is refused outright and changes nothing.
        QVERIFY_THROWS_EXCEPTION(platform::DispatchException, m_ctrl->SetField(0, 42, 1, 0, true));
        QCOMPARE(m_ctrl->GetFieldDefID(0), long(kDim));
        QCOMPARE(m_ctrl->MoveFieldUp(1), 0L);
        m_ctrl->SetCurSel(0);
        QCOMPARE(m_ctrl->GetFieldDefName(0), std::string("Milk"));
        // Moving sets the active column to none: no editor stays over a cell.
        QVERIFY(!Editor<QWidget>("decimalEdit")->isVisible());
        QVERIFY(!Editor<QWidget>("wholeNumberEdit")->isVisible());
        // Both criteria are deleted through index 0, as the second one moves up. With nothing
        // left, the selection falls back to none.
        QCOMPARE(m_ctrl->DeleteField(0), 0L);
        QCOMPARE(m_ctrl->GetFieldDefName(0), std::string("DIM"));
        QCOMPARE(m_ctrl->DeleteField(0), 0L);
        QCOMPARE(m_ctrl->GetCurSel(), -1L);
    }

    void insertingUnderAnOpenEditorPlacesItAgain() {
        m_ctrl->AddField(kDim, 1, 3, true);
        m_ctrl->AddField(kMilk, 1, 3.0, true);
        Click(1, 3);
        auto* decimal = Editor<QLineEdit>("decimalEdit");
        QVERIFY(decimal->isVisible());
        // The sheet's Insert button: the barn name with no relationship yet, before the selection.
        QCOMPARE(m_ctrl->InsertField(m_ctrl->GetCurSel(), kBarnName, -1, QString(), true), 0L);
        QCOMPARE(m_ctrl->GetFieldDefName(1), std::string("Barn Name"));
        QVERIFY(!decimal->isVisible());
        auto* text = Editor<QLineEdit>("textEdit");
        QVERIFY(text->isVisible());
        // The new criterion's empty text must be shown, not the 3.0 of the criterion that moved
        // down to index 2. A relationship of -1 still allows a value to be entered, unlike 0.
        QCOMPARE(text->text(), QString());
        QCOMPARE(m_ctrl->GetFieldValue(2), QVariant(3.0));
    }

    void languageChangeKeepsTheDateEditorsInStep() {
        m_ctrl->AddField(kDueDate, 3, QString("Q2"), true);
        Click(0, 3);
        m_ctrl->SetLanguageID(4);
        // The lists get new words under an open editor. They must come back to the same entries,
        // quarters and from now, or the editors would no longer match the stored Q2.
        QCOMPARE(Editor<QComboBox>("unitList")->currentText(), QString("trimestre(s)"));
        QCOMPARE(Editor<QComboBox>("directionList")->currentText(), QString("a partir de agora"));
    }

    void scrolling() {
        // Five whole rows and three pixels of a sixth. The part row is not counted among the rows
        // that fit, and it must not change the page step.
        m_ctrl->resize(620, m_ctrl->HeadingHeight() + 5 * m_ctrl->RowHeight() + 3);
        // Eleven criteria and the new-criterion row make twelve rows, enough to bring up the
        // scroll bar.
        for (int i = 0; i < 11; ++i)
            m_ctrl->AddField(kDim, 1, i, true);
        auto* bar = m_ctrl->findChild<QScrollBar*>();
        QVERIFY(bar->isVisible());
        QCOMPARE(m_ctrl->WholeRowsThatFit(), 5);
        // Columns leave room for the scroll bar.
        QCOMPARE(m_ctrl->CellRect(0, 4).right(), 620 - bar->width() - 1);
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(m_ctrl->FirstVisibleRow(), 0);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(m_ctrl->FirstVisibleRow(), 5);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // A second page would lead to row 10, but the position is held at 12 - 5 = 7.
        QCOMPARE(m_ctrl->FirstVisibleRow(), 7); // 12 rows: the last stays at the bottom
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(m_ctrl->FirstVisibleRow(), 7);
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(m_ctrl->FirstVisibleRow(), 6);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(m_ctrl->FirstVisibleRow(), 1);
        // A click lands on the row drawn there.
        Click(3, 1);
        // With row 1 at the top, row 3 is drawn third, so its editor lies two row heights below
        // the heading.
        QCOMPARE(m_ctrl->GetCurSel(), 3L);
        auto* fields = Editor<QComboBox>("fieldList");
        fields->hidePopup();
        QCOMPARE(fields->geometry().top(), m_ctrl->HeadingHeight() + 2 * m_ctrl->RowHeight());
        // Scrolling the selected row out of sight hides its editor.
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // The page step moves the top from 1 to 6, which leaves row 3 above the visible part.
        QVERIFY(!fields->isVisible());
        // Deleting rows at the end brings the table back over what is left.
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(m_ctrl->FirstVisibleRow(), 7);
        for (int i = 0; i < 4; ++i)
            m_ctrl->DeleteField(m_ctrl->GetNumFields() - 1);
        // Seven criteria and the new-criterion row are left, eight rows in all. The old top row 7
        // would show almost nothing, so the position must be brought back within the new range.
        QCOMPARE(m_ctrl->FirstVisibleRow(), bar->maximum());
        QVERIFY(m_ctrl->FirstVisibleRow() <= 8 - 5 + 1);
        // Rows that all fit again bring the scroll bar down.
        m_ctrl->resize(620, 600);
        QVERIFY(!bar->isVisible());
        // Once the bar is gone the user has no means to scroll back, so the table must return to
        // its first row by itself.
        QCOMPARE(m_ctrl->FirstVisibleRow(), 0);
    }
};

// Supplies main(), which creates the QApplication that widgets need and runs the private slots.
// The class is declared in a source file, so its generated meta-object code has to be included
// after it.
QTEST_MAIN(VTQueryCtrlTest)
#include "VTQueryCtrlTest.moc"
