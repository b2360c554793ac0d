// The four controls speak the program's interface language, whatever the system's is: the
// program's own language setting decides how typed numbers are read and shown, and the words of
// the controls' menus and about boxes. The same test also runs on systems whose locales write
// numbers otherwise (see tests/CMakeLists.txt), where every language must read and show the same.
#include "database/TranslationMap.h"
#include "platform/core/MessageSink.h"
#include "platform/core/Variant.h"
#include "platform/ui/ControlFactory.h"
#include "support/SystemLocale.h"
#include "windowkit/ui/TWSGrid.h"
#include "windowkit/ui/TWSProperty.h"

#include "TWSProperty/PropertyAutomation.h"
#include "VTGraph/GraphAutomation.h"
#include "VTQuery/QueryAutomation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using platform::Currency;

namespace {

// Asked again for every use, because changing the active cell moves the focus. It is null while no
// window of the program has the focus, so tests wait for an active window first.
QWidget* Focus() {
    return QApplication::focusWidget();
}

// Finds a cell's widget by its object name, row then column, such as "0,2" for the date cell of
// the first row. The result is null when no direct child has that name or when it is not a T, so
// the caller must ask for the type the column really uses.
template <typename T> T* Cell(CTWSGrid& grid, int visibleRow, int col) {
    return grid.GetControl()->findChild<T*>(QString("%1,%2").arg(visibleRow).arg(col),
                                            Qt::FindDirectChildrenOnly);
}

// The texts of the menu that the right button opens on target (a menu run modally or popped up).
QStringList MenuTexts(QWidget* target) {
    QStringList texts;
    const auto read = [&texts] {
        // With no menu open the list stays empty, and the caller's comparison fails instead of the
        // run hanging.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // An entry such as "Cut", a tab and its key is reduced to "Cut", and separators are left
        // out, so the result holds just the words in menu order.
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section('\t', 0, 0); // without the shortcut
        // A menu run modally keeps sendEvent from returning until it is closed.
        menu->close();
    };
    // Queued before the event is sent: a modal menu blocks sendEvent, and the timer then fires
    // inside the menu's own loop. For a menu that is only popped up, sendEvent returns at once and
    // processEvents below gives the timer its turn.
    QTimer::singleShot(0, read);
    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();
    return texts;
}

// The title and texts of the modal box that call opens; the box is closed by its button.
QStringList ModalTexts(const std::function<void()>& call) {
    QStringList texts;
    // Queued before call for the same reason as in MenuTexts: call does not return while the box
    // is open, so the reading has to happen in the box's own event loop.
    QTimer::singleShot(0, [&texts] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        // The order is fixed: title, then labels that have text, then buttons. The expected lists
        // in the about box table follow it, for example "About TWSGrid Control", "TWSGrid Control,
        // Version 1.0", "OK".
        texts << box->windowTitle();
        for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
            texts << button->text();
        // Ends the modal loop so that call can return. The cast needs the box to be a QDialog.
        static_cast<QDialog*>(box)->accept();
    });
    call();
    return texts;
}

// A dialog holding a grid with a number, an amount, a date and a whole-number column, one row.
struct GridHost {
    GridHost() {
        dialog.resize(500, 200);
        // A constructor cannot report a QtTest failure to its test, so created and error carry the
        // result out and each test checks them before it touches the grid.
        created = grid.Create(&dialog, 1877, QRect(10, 10, 480, 150), &error);
        if (!created)
            return;
        // The insertion order fixes the column numbers the tests use: 0 number, 1 amount, 2 date,
        // 3 whole number.
        grid.InsertColumn(0, "Milk", tws::kColNumber, 25);
        grid.InsertColumn(1, "Price", tws::kColCurrency, 25);
        grid.InsertColumn(2, "Date", tws::kColDate, 30);
        grid.InsertColumn(3, "Count", tws::kColWholeNumber, 20);
        grid.InsertRow(0);
        dialog.show();
    }
    // Declared before the grid so that it is destroyed after it; the grid was created inside this
    // dialog.
    QDialog dialog;
    CTWSGrid grid;
    bool created = false;
    QString error;
};

// A dialog holding a property list without its relationship column.
struct PropertyHost {
    PropertyHost() {
        dialog.resize(360, 200);
        // Unlike GridHost, this leaves the dialog hidden: each test inserts its own rows first and
        // then shows it.
        created = prop.Create(&dialog, QRect(10, 10, 340, 166), 1231, &error);
        if (created)
            prop.SetShowRelationshipColumn(false);
    }
    QDialog dialog;
    CTWSProperty prop;
    bool created = false;
    std::string error;
};

} // namespace

// The tests are driven by tables: each function ending in _data fills one, and QtTest runs the
// test of the same name once for each row. Each test sets the interface language before it creates
// a control, and cleanup puts English back.
class ControlLanguageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void gridReadsAndShowsNumbersOfTheLanguage_data();
    void gridReadsAndShowsNumbersOfTheLanguage();
    void gridReadsDigitGrouping_data();
    void gridReadsDigitGrouping();
    void propertyListReadsWholeNumbersOfTheLanguage_data();
    void propertyListReadsWholeNumbersOfTheLanguage();
    void propertyListSpeaksTheLanguage_data();
    void propertyListSpeaksTheLanguage();
    void aboutBoxesSpeakTheLanguage_data();
    void aboutBoxesSpeakTheLanguage();
};

void ControlLanguageTest::initTestCase() {
    // A run on another system's locale must really have it, or it proves nothing.
    const QString problem = vttest::StartOnTheSystemLocale();
    // A failure here makes QtTest skip all the tests, so none can pass on the wrong locale.
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Nobody is there to answer a message box, so one that appears would leave the run waiting.
    // qFatal ends the run with the box's text instead, and the return value only satisfies the
    // signature.
    platform::SetMessageSink([](const platform::MessageRequest& request) -> int {
        qFatal("unexpected message box: %s", request.text.c_str());
        return platform::IDOK;
    });
}

// Runs after every table row, failed ones included, so one row's language does not carry over into
// the next.
void ControlLanguageTest::cleanup() {
    SetInterfaceLanguage(kEnglish);
}

// An invalid stored value means the typed text is not a number in that language. The shown column
// is the cell's text after leaving it, with two decimals and the language's own mark: 3.5 becomes
// "3,50" in Spanish and "3.50" in English.
void ControlLanguageTest::gridReadsAndShowsNumbersOfTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("cellMenu");
    QTest::addColumn<QString>("dateMenuSelectAll");
    const QStringList spanish{"Cortar", "Copiar", "Pegar", "Seleccionar todo", "Ampliar..."};
    const QStringList english{"Cut", "Copy", "Paste", "Select All", "Zoom..."};
    QTest::newRow("Spanish") << int(kSpanish) << "3,5" << QVariant(3.5) << "3,50" << spanish
                             << "&Seleccionar todo";
    // Spanish also takes a single point as the decimal mark, but shows the value with a comma
    // again.
    QTest::newRow("Spanish, with a point")
        << int(kSpanish) << "3.5" << QVariant(3.5) << "3,50" << spanish << "&Seleccionar todo";
    QTest::newRow("English") << int(kEnglish) << "3.5" << QVariant(3.5) << "3.50" << english << "&Select All";
    // The comma only groups digits in English, and one digit after it is no group of three, so
    // nothing is stored and the cell ends up empty.
    QTest::newRow("English, no decimal comma")
        << int(kEnglish) << "3,5" << QVariant() << "" << english << "&Select All";
    QTest::newRow("Portuguese") << int(kPortuguese) << "3,5" << QVariant(3.5) << "3,50"
                                << QStringList{"Recortar", "Copiar", "Colar", "Selecionar tudo", "Ampliar..."}
                                << "&Selecionar tudo";
    QTest::newRow("Turkish") << int(kTurkish) << "3,5" << QVariant(3.5) << "3,50"
                             << QStringList{"Kes", "Kopyala", "Yapıştır", "Tümünü Seç", "Büyüt..."}
                             << "&Tümünü Seç";
}

void ControlLanguageTest::gridReadsAndShowsNumbersOfTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QFETCH(QStringList, cellMenu);
    QFETCH(QString, dateMenuSelectAll);
    SetInterfaceLanguage(language);
    GridHost host;
    QVERIFY2(host.created, qPrintable(host.error));
    // Key presses go to the focus widget, which exists only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&host.dialog));
    CTWSGrid& grid = host.grid;
    grid.SetActiveCell(0, 0);
    QTest::keyClicks(Focus(), typed);
    // Read while the cell is still being edited: the value must follow the typing and not wait
    // until the cell is left. For a rejected text, both sides are invalid variants, which compare
    // equal.
    QCOMPARE(grid.GetValue(0, 0), stored);
    // Leaving the cell is what puts the number into its display form, so the text is compared only
    // after Tab.
    QTest::keyClick(Focus(), Qt::Key_Tab);
    QCOMPARE(Cell<QLineEdit>(grid, 0, 0)->text(), shown);

    QCOMPARE(MenuTexts(Cell<QLineEdit>(grid, 0, 1)), cellMenu);
    // A date cell is a container with the date editor inside it, so it is fetched as a plain
    // widget and searched.
    QDateEdit* date = Cell<QWidget>(grid, 0, 2)->findChild<QDateEdit*>();
    QVERIFY(date);
    const QStringList dateMenu = MenuTexts(date);
    // Only one entry is looked for, because Qt adds its own entries to a date editor's menu, such
    // as those for stepping up and down.
    QVERIFY2(dateMenu.contains(dateMenuSelectAll), qPrintable(dateMenu.join(", ")));
}

// Rows with read set to false expect no stored value and an empty cell; their value column is just
// a filler.
void ControlLanguageTest::gridReadsDigitGrouping_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("col"); // 0 number, 1 amount, 3 whole number
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    // Grouping is accepted when typed but not shown again. The amount column also drops empty
    // decimals, giving "1500", while the number column keeps two, so 1500.5 shows as "1500.50".
    QTest::newRow("English amount") << int(kEnglish) << 1 << "1,500.00" << true << 1500.0 << "1500";
    QTest::newRow("English amount, no decimals") << int(kEnglish) << 1 << "1,500" << true << 1500.0 << "1500";
    QTest::newRow("English millions")
        << int(kEnglish) << 1 << "-12,345,678.5" << true << -12345678.5 << "-12345678.5";
    QTest::newRow("English number") << int(kEnglish) << 0 << "1,500.5" << true << 1500.5 << "1500.50";
    // The next three rows each break one grouping rule: a group has exactly three digits ("1,50"),
    // that holds for the last group too ("1,500,00"), and no grouping may follow the decimal mark
    // ("1.500,000").
    QTest::newRow("English short group") << int(kEnglish) << 1 << "1,50" << false << 0.0 << "";
    QTest::newRow("English grouped decimals") << int(kEnglish) << 1 << "1,500,00" << false << 0.0 << "";
    QTest::newRow("English group after the point") << int(kEnglish) << 1 << "1.500,000" << false << 0.0 << "";
    QTest::newRow("Spanish amount") << int(kSpanish) << 1 << "1.500,00" << true << 1500.0 << "1500";
    // Two points cannot both be decimal marks, so they must be grouping and the text reads as
    // 1500000.
    QTest::newRow("Spanish millions") << int(kSpanish) << 1 << "1.500.000" << true << 1500000.0 << "1500000";
    QTest::newRow("Spanish one point is a decimal point")
        << int(kSpanish) << 0 << "1.5" << true << 1.5 << "1,50";
    // "1.500" could mean 1.5 or 1500, so it is refused rather than guessed. "1.5" above is clear
    // because one digit is no group, and "0.500" below because no grouped number starts with a
    // lone zero.
    QTest::newRow("Spanish one point before three digits reads two ways")
        << int(kSpanish) << 1 << "1.500" << false << 0.0 << "";
    QTest::newRow("Spanish one point after a zero") << int(kSpanish) << 0 << "0.500" << true << 0.5 << "0,50";
    // The comma settles what the point means: with a decimal comma present, the point can only be
    // grouping.
    QTest::newRow("Spanish number") << int(kSpanish) << 0 << "1.500,5" << true << 1500.5 << "1500,50";
    QTest::newRow("Spanish short group") << int(kSpanish) << 1 << "1.50,0" << false << 0.0 << "";
    QTest::newRow("English whole") << int(kEnglish) << 3 << "1,500" << true << 1500.0 << "1500";
    QTest::newRow("English whole, decimals") << int(kEnglish) << 3 << "2.5" << false << 0.0 << "";
    QTest::newRow("Spanish whole millions")
        << int(kSpanish) << 3 << "-1.500.000" << true << -1500000.0 << "-1500000";
    // The column does not settle the doubt: "1.500" is refused here as well, although only 1500
    // would be a whole number.
    QTest::newRow("Spanish whole reads two ways") << int(kSpanish) << 3 << "1.500" << false << 0.0 << "";
    // No language reads these as numbers: a sign or a mark alone, exponents, words, a number beyond
    // a double or longer than a double holds exactly.
    const QString huge = "1" + QString(399, '0');
    // Two languages, three columns and nine texts give 54 rows. The long text is 1 followed by 399
    // zeros, far beyond the largest double of about 1.8e308, and the last has 25 digits where a
    // double keeps about 17. Row names are cut to 25 characters to stay readable.
    for (int language : {int(kEnglish), int(kSpanish)})
        for (int col : {0, 1, 3})
            for (const QString& text :
                 {QString("-"), QString("."), QString(","), QString("1e5"), QString("inf"), QString("1,2,3"),
                  QString("x55"), huge, QString("1234567890123456789012345")})
                QTest::addRow("%s %d %s", language == kEnglish ? "English" : "Spanish", col,
                              qPrintable(text.left(25)))
                    << language << col << text << false << 0.0 << "";
}

void ControlLanguageTest::gridReadsDigitGrouping() {
    QFETCH(int, language);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(bool, read);
    QFETCH(double, value);
    QFETCH(QString, shown);
    SetInterfaceLanguage(language);
    GridHost host;
    QVERIFY2(host.created, qPrintable(host.error));
    QVERIFY(QTest::qWaitForWindowActive(&host.dialog));
    CTWSGrid& grid = host.grid;
    grid.SetActiveCell(0, col);
    QTest::keyClicks(Focus(), typed);
    const QVariant stored = grid.GetValue(0, col);
    // Validity comes first, because converting an invalid variant would give 0 and hide the
    // difference between no value and zero.
    QCOMPARE(stored.isValid(), read);
    // The amount column stores a Currency, so the expected double is converted to that type before
    // comparing; the other columns compare as doubles.
    if (read && col == 1)
        QCOMPARE(stored.value<Currency>(), Currency::FromDouble(value));
    else if (read)
        QCOMPARE(stored.toDouble(), value);
    // Moves to the date column, which no row of the table types into, so the tested cell is always
    // left and shows its final text.
    grid.SetActiveCell(0, 2);
    QCOMPARE(Cell<QLineEdit>(grid, 0, col)->text(), shown);
    if (read) { // what is shown reads back as the same value
        grid.SetActiveCell(0, col);
        // The cell still holds this text, so typing has to replace it: "1500" typed over "1500"
        // must not become "15001500".
        QTest::keyClicks(Focus(), shown);
        const QVariant again = grid.GetValue(0, col);
        if (col == 1)
            QCOMPARE(again.value<Currency>(), stored.value<Currency>());
        else
            QCOMPARE(again.toDouble(), stored.toDouble());
    }
}

// A whole-number row of the property list reads what the user typed as every number a user types
// is read; text that is no whole number is no value, and the host can read it to refuse it.
void ControlLanguageTest::propertyListReadsWholeNumbersOfTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("value"); // invalid: an error value
    QTest::newRow("English grouped") << int(kEnglish) << "1,500" << QVariant(1500);
    // Blanks around the number are ignored.
    QTest::newRow("English signed") << int(kEnglish) << " -12 " << QVariant(-12);
    QTest::newRow("English decimals") << int(kEnglish) << "1.5" << QVariant();
    QTest::newRow("Spanish grouped") << int(kSpanish) << "1.500.000" << QVariant(1500000);
    // The same rule as in the grid: one point before three digits is ambiguous, while the two
    // points in the row above are not.
    QTest::newRow("Spanish reads two ways") << int(kSpanish) << "1.500" << QVariant();
    QTest::newRow("Portuguese") << int(kPortuguese) << "250" << QVariant(250);
    QTest::newRow("sign alone") << int(kEnglish) << "-" << QVariant();
    // The last character is the letter O, not a zero.
    QTest::newRow("letters") << int(kTurkish) << "18O" << QVariant();
    // One more than 2147483647, the largest signed 32-bit integer.
    QTest::newRow("too large") << int(kEnglish) << "2147483648" << QVariant();
}

void ControlLanguageTest::propertyListReadsWholeNumbersOfTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, typed);
    QFETCH(QVariant, value);
    SetInterfaceLanguage(language);
    PropertyHost h;
    QVERIFY2(h.created, h.error.c_str());
    CTWSProperty& prop = h.prop;
    QDialog& host = h.dialog;
    prop.InsertRow(0, "Count", 3, "");
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    prop.SetActiveRow(0);
    // The active row's editor takes the focus inside the dialog. The cast gives null for another
    // kind of widget, which the next check turns into a failure instead of a crash.
    auto* field = qobject_cast<QLineEdit*>(host.focusWidget());
    QVERIFY(field);
    QTest::keyClicks(field, typed);
    const QVariant read = prop.GetValue(0);
    // A good number leaves no typed text behind. A bad one gives an error value, and GetTypedText
    // returns exactly what was typed, so that a host can quote it.
    if (value.isValid()) {
        QCOMPARE(read, value);
        QCOMPARE(prop.GetTypedText(0), QString());
    } else {
        QVERIFY(twsproperty::IsErrorValue(read));
        QCOMPARE(prop.GetTypedText(0), typed);
    }
    field->clear();
    // An empty field has an error value too, so the value alone cannot tell a missing number from
    // a mistyped one; the typed text can.
    QVERIFY(twsproperty::IsErrorValue(prop.GetValue(0)));
    QCOMPARE(prop.GetTypedText(0), QString()); // empty is no typing mistake
}

// The ampersands mark the access keys and are part of the compared text, so they must sit where
// each translation puts them, as in "Cor&tar" and "Cu&t".
void ControlLanguageTest::propertyListSpeaksTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("richMenu");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("pickerTitle");
    QTest::addColumn<QString>("aboutTitle");
    QTest::newRow("Spanish") << int(kSpanish) << QStringList{"&Negrita", "&Cursiva"} << "Cor&tar"
                             << "Marque los elementos que desea incluir"
                             << "Acerca del control TWSProperty";
    QTest::newRow("English") << int(kEnglish) << QStringList{"&Bold", "&Italic"} << "Cu&t"
                             << "Check Items to be Included"
                             << "About TWSProperty Control";
    QTest::newRow("Portuguese") << int(kPortuguese) << QStringList{"&Negrito", "&Itálico"} << "Recor&tar"
                                << "Marque os itens a incluir"
                                << "Sobre o controle TWSProperty";
}

void ControlLanguageTest::propertyListSpeaksTheLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, richMenu);
    QFETCH(QString, cut);
    QFETCH(QString, pickerTitle);
    QFETCH(QString, aboutTitle);
    SetInterfaceLanguage(language);
    PropertyHost h;
    QVERIFY2(h.created, h.error.c_str());
    CTWSProperty& prop = h.prop;
    QDialog& host = h.dialog;
    // Three row types are used because each brings up a different editor: a line edit, a rich text
    // field and a widget whose click opens a picker.
    prop.InsertRow(0, "Note", 1, "");
    prop.InsertRow(1, "Comment", 7, "");
    prop.InsertRow(2, "Treatments", 6, "Vaccine|Antibiotic");
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));

    prop.SetActiveRow(0);
    auto* text = qobject_cast<QLineEdit*>(host.focusWidget());
    QVERIFY(text);
    QTest::keyClicks(text, "abc");
    const QStringList textMenu = MenuTexts(text);
    QVERIFY2(textMenu.contains(cut), qPrintable(textMenu.join(", ")));

    prop.SetActiveRow(1);
    auto* rich = qobject_cast<QTextEdit*>(host.focusWidget());
    QVERIFY(rich);
    // A QTextEdit is a scroll area and gets its mouse and menu events through its viewport, so the
    // event is sent there.
    QCOMPARE(MenuTexts(rich->viewport()), richMenu);

    prop.SetActiveRow(2);
    QTest::mouseClick(host.focusWidget(), Qt::LeftButton);
    QWidget* picker = nullptr;
    // The picker is a window of its own, so it is searched for among the top-level widgets and
    // recognized by its class name. Hidden windows are passed over, since one may still exist
    // after use.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("CMultipickDlg"))
            picker = w;
    QVERIFY(picker);
    QCOMPARE(picker->windowTitle(), pickerTitle);
    // Put away before the about box opens, so that ModalTexts finds that box and not the picker.
    picker->hide();

    const QStringList about = ModalTexts([&] { prop.AboutBox(); });
    QVERIFY(!about.isEmpty());
    // Only the title is checked; the about box of this control has no column in the table of the
    // next test.
    QCOMPARE(about.first(), aboutTitle);
}

// Each list is one whole box in the order ModalTexts returns it. The graph control has a second
// line of text, so its list has four entries instead of three.
void ControlLanguageTest::aboutBoxesSpeakTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QStringList>("query");
    QTest::addColumn<QStringList>("graph");
    QTest::newRow("Spanish")
        << int(kSpanish)
        << QStringList{"Acerca del control TWSGrid", "Control TWSGrid, versión 1.0", "Aceptar"}
        << QStringList{"Acerca del control VTQuery", "Control VTQuery, versión 4.100", "Aceptar"}
        << QStringList{"Acerca del control VTGraph", "Control VTGraph, versión 4.100",
                       "Líneas, barras y puntos de dispersión en hasta tres escalas", "Aceptar"};
    QTest::newRow("English") << int(kEnglish)
                             << QStringList{"About TWSGrid Control", "TWSGrid Control, Version 1.0", "OK"}
                             << QStringList{"About VTQuery Control", "VTQuery Control, Version 4.100", "OK"}
                             << QStringList{"About VTGraph Control", "VTGraph Control, Version 4.100",
                                            "Lines, bars and scatter points on up to three scales", "OK"};
}

void ControlLanguageTest::aboutBoxesSpeakTheLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, grid);
    QFETCH(QStringList, query);
    QFETCH(QStringList, graph);
    SetInterfaceLanguage(language);
    GridHost host;
    QVERIFY2(host.created, qPrintable(host.error));
    QCOMPARE(ModalTexts([&] { host.grid.AboutBox(); }), grid);

    // Never shown: the about boxes open even though the controls' parent stays hidden.
    QWidget parent;
    QString error;
    // A new query control speaks the interface language until its host says otherwise.
    QWidget* queryControl = platform::ControlFactory::Create(kVTQueryCtrlProgId, &parent, &error);
    QVERIFY2(queryControl, qPrintable(error));
    // The factory returns a plain widget, so the cast both gives access to AboutBox and proves
    // that the program ID produced the expected class.
    auto* queryAutomation = qobject_cast<QueryAutomation*>(queryControl);
    QVERIFY(queryAutomation);
    QCOMPARE(ModalTexts([&] { queryAutomation->AboutBox(); }), query);

    QWidget* graphControl = platform::ControlFactory::Create(kVTGraphProgId, &parent, &error);
    QVERIFY2(graphControl, qPrintable(error));
    auto* graphAutomation = qobject_cast<GraphAutomation*>(graphControl);
    QVERIFY(graphAutomation);
    QCOMPARE(ModalTexts([&] { graphAutomation->AboutBox(); }), graph);
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ControlLanguageTest)
#include "ControlLanguageTest.moc"
