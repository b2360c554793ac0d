// The checked tree, the check list box, the colour combo box, the coloured label and the hover
// button, driven with the mouse.
#include "windowkit/ui/CheckedTreeCtrl.h"
#include "windowkit/ui/ColorComboBox.h"
#include "windowkit/ui/MyCheckListBox.h"
#include "windowkit/ui/VTButton.h"
#include "windowkit/ui/VTStatic.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The box is measured at the moment of the click, in viewport coordinates, so the tree must
// already be laid out with the item's parents expanded. If the item has no box, QVERIFY records
// the failure and leaves this helper only: no click is sent and the calling test goes on to its
// next comparison.
void ClickBox(CCheckedTreeCtrl& tree, QTreeWidgetItem* item) {
    const QRect box = tree.StateImageRect(item);
    QVERIFY(!box.isEmpty());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, box.center());
}

// Lists the states in the order of the items given: 0 is checked, 1 unchecked, 3 no check box.
// Comparing the whole list also catches a click that changed an item it should have left alone.
std::vector<int> States(const CCheckedTreeCtrl& tree, const std::vector<QTreeWidgetItem*>& items) {
    std::vector<int> out;
    for (auto* i : items)
        out.push_back(tree.GetCheckState(i));
    return out;
}

} // namespace

class SmallControlsTest : public QObject {
    Q_OBJECT
private slots:
    // Radio mode allows one checked item across the whole tree, not one per branch: parent and
    // children here exclude each other.
    void radioTreeRules() {
        CCheckedTreeCtrl tree;
        tree.SetRadioMode(true);
        QTreeWidgetItem* animals = tree.InsertCheckItem("Animals", CCheckedTreeCtrl::kUnchecked);
        QTreeWidgetItem* cows = tree.InsertCheckItem("Cows", CCheckedTreeCtrl::kUnchecked, animals);
        QTreeWidgetItem* heifers = tree.InsertCheckItem("Heifers", CCheckedTreeCtrl::kUnchecked, animals);
        // Comes after the inserts, since the children need an expanded parent to have a box on
        // screen to click.
        tree.expandAll();
        tree.resize(300, 200);
        tree.show();
        const std::vector<QTreeWidgetItem*> all{animals, cows, heifers};

        ClickBox(tree, cows);
        QCOMPARE(States(tree, all), (std::vector<int>{1, 0, 1}));
        ClickBox(tree, heifers);
        QCOMPARE(States(tree, all), (std::vector<int>{1, 1, 0}));
        QCOMPARE(tree.GetCurrentRadioItem(), heifers);
        // Clicking the checked item unchecks it, leaving none checked; again checks it.
        ClickBox(tree, heifers);
        QCOMPARE(States(tree, all), (std::vector<int>{1, 1, 1}));
        ClickBox(tree, heifers);
        QCOMPARE(States(tree, all), (std::vector<int>{1, 1, 0}));
        // Checking the parent takes the mark from its child Heifers and passes nothing down: {1,
        // 1, 0} becomes {0, 1, 1}.
        ClickBox(tree, animals);
        QCOMPARE(States(tree, all), (std::vector<int>{0, 1, 1}));
    }

    // Inserting a checked item does not uncheck earlier ones, even in radio mode; a later
    // SetCheckState does, but only for the current radio item.
    void radioTreeInsertedChecked() {
        CCheckedTreeCtrl tree;
        tree.SetRadioMode(true);
        QTreeWidgetItem* a = tree.InsertCheckItem("A", CCheckedTreeCtrl::kChecked);
        QTreeWidgetItem* b = tree.InsertCheckItem("B", CCheckedTreeCtrl::kChecked);
        // Radio mode has no partly checked state, so this item reads back as unchecked, 1.
        QTreeWidgetItem* c = tree.InsertCheckItem("C", CCheckedTreeCtrl::kPartlyChecked);
        QTreeWidgetItem* d = tree.InsertCheckItem("D", CCheckedTreeCtrl::kNoCheckBox);
        // Both stay checked; the last one inserted is the current radio item.
        QCOMPARE(States(tree, {a, b, c, d}), (std::vector<int>{0, 0, 1, 3}));
        QCOMPARE(tree.GetCurrentRadioItem(), b);
        // Only b, the current radio item, gives up its mark. A was checked on insertion and stays
        // so, hence {0, 1, 0, 3}.
        tree.SetCheckState(c, CCheckedTreeCtrl::kChecked);
        QCOMPARE(States(tree, {a, b, c, d}), (std::vector<int>{0, 1, 0, 3}));
        tree.SetCheckState(c, 7); // not a state: nothing
        QCOMPARE(tree.GetCheckState(c), 0);
        QVERIFY(tree.StateImageRect(d).isEmpty());
    }

    void checkTreeClicks() {
        QWidget dialog;
        dialog.resize(400, 300);
        CCheckedTreeCtrl tree(&dialog);
        // The offset makes dialog and viewport coordinates differ, so a press reported in the
        // wrong system fails the comparison below.
        tree.move(10, 20);
        QTreeWidgetItem* top = tree.InsertCheckItem("Lists", CCheckedTreeCtrl::kUnchecked);
        QTreeWidgetItem* one = tree.InsertCheckItem("Dry cows", CCheckedTreeCtrl::kChecked, top);
        QTreeWidgetItem* two = tree.InsertCheckItem("Fresh cows", CCheckedTreeCtrl::kChecked, top);
        tree.resize(300, 200);
        dialog.show();
        tree.expandAll();
        QSignalSpy pressed(&tree, &CCheckedTreeCtrl::pressed);
        // Check boxes are independent of each other.
        ClickBox(tree, one);
        QCOMPARE(States(tree, {top, one, two}), (std::vector<int>{1, 1, 0}));
        QCOMPARE(pressed.count(), 1);
        // The owner hears of the press in its own coordinates.
        QCOMPARE(pressed[0][0].toPoint(), tree.viewport()->mapTo(&dialog, tree.StateImageRect(one).center()));
        // A partly checked item and all below it become unchecked.
        tree.SetCheckState(top, CCheckedTreeCtrl::kPartlyChecked);
        ClickBox(tree, top);
        QCOMPARE(States(tree, {top, one, two}), (std::vector<int>{1, 1, 1}));

        // Without pass-through a click on a label neither selects nor edits; the expand button
        // still collapses.
        const QRect label = tree.visualItemRect(two);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(label.right() - 5, label.center().y()));
        QVERIFY(tree.selectedItems().isEmpty());
        // The expand button lies in the indentation left of the item's rectangle, so half an
        // indentation back hits its middle. This click comes last because collapsing hides the
        // item whose label was measured above.
        const QRect topRect = tree.visualItemRect(top);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                          QPoint(topRect.left() - tree.indentation() / 2, topRect.center().y()));
        QVERIFY(!top->isExpanded());

        CCheckedTreeCtrl passing;
        passing.SetPassClicksThrough(true);
        QTreeWidgetItem* item = passing.InsertCheckItem("Lists", CCheckedTreeCtrl::kUnchecked);
        passing.resize(300, 200);
        passing.show();
        const QRect r = passing.visualItemRect(item);
        QTest::mouseClick(passing.viewport(), Qt::LeftButton, {}, QPoint(r.right() - 5, r.center().y()));
        QCOMPARE(passing.selectedItems().size(), 1);
    }

    // Indexes are row positions after sorting: Daisy goes in at 0 and pushes Rosa to 1. User data
    // is therefore set once both are in. An index past the end, such as 9, reads as unchecked with
    // data 0.
    void checkListBox() {
        CMyCheckListBox list;
        list.setSortingEnabled(true);
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        const int rosa = list.AddString("Rosa");
        QCOMPARE(rosa, 0);
        const int daisy = list.AddString("Daisy");
        QCOMPARE(daisy, 0); // sorted into place
        list.SetItemUserData(0, 57);
        list.SetItemUserData(1, 58);
        QCOMPARE(list.GetItemUserData(0), uint64_t(57));
        QVERIFY(!list.GetCheck(0));
        QVERIFY(!list.GetCheck(9));
        QCOMPARE(list.GetItemUserData(9), uint64_t(0));
        list.resize(200, 200);
        list.show();

        // The check box column is as wide as the row is high, edge included: in a row 20 high, an
        // offset of 20 toggles and 21 selects.
        const QRect r0 = list.visualItemRect(list.item(0));
        // Exactly at the edge of the check box column: toggles, and the selection stays as it was.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          QPoint(r0.left() + r0.height(), r0.center().y()));
        QVERIFY(list.GetCheck(0));
        QVERIFY(list.selectedItems().isEmpty());
        // One pixel further: selects.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          QPoint(r0.left() + r0.height() + 1, r0.center().y()));
        QVERIFY(list.GetCheck(0));
        QCOMPARE(list.selectedItems().size(), 1);

        // With both selected, a check click gives both the new state.
        list.selectAll();
        const QRect r1 = list.visualItemRect(list.item(1));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(r1.left() + 2, r1.center().y()));
        QVERIFY(list.GetCheck(1));
        QVERIFY(list.GetCheck(0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(r1.left() + 2, r1.center().y()));
        QVERIFY(!list.GetCheck(1));
        QVERIFY(!list.GetCheck(0));
        QCOMPARE(list.selectedItems().size(), 2);
    }

    // Black is the answer both for an empty list and for no selection, so it does not prove that
    // black was picked.
    void colourComboBox() {
        CColorComboBox combo;
        QCOMPARE(combo.GetSelectedColor(), QColor(0, 0, 0));
        combo.AddStandardColors();
        QCOMPARE(combo.count(), 15);
        std::vector<QColor> colours;
        CColorComboBox::GetStandardColors(colours);
        QCOMPARE(colours.front(), QColor(0, 0, 128));
        QCOMPARE(colours.back(), QColor(192, 192, 192));
        combo.setCurrentIndex(-1);
        QCOMPARE(combo.GetSelectedColor(), QColor(0, 0, 0));
        combo.SelectColor(QColor(128, 128, 0));
        QCOMPARE(combo.currentIndex(), 9);
        QVERIFY(combo.itemText(9).isEmpty());
        // A colour that is not in the list leaves the selection where it was, at 9.
        combo.SelectColor(QColor(1, 2, 3));
        QCOMPARE(combo.currentIndex(), 9);
        QCOMPARE(combo.GetSelectedColor(), QColor(128, 128, 0));
        combo.show();
        // Grabbing renders the widget, which runs its painting code; the colours drawn are not
        // compared.
        QVERIFY(!combo.grab().isNull());
    }

    void labelAndButton() {
        CVTStatic label("Contents");
        QCOMPARE(label.GetTextColor(), QColor(0, 0, 127));
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 127));
        // Copied before any style is set, so the later comparison shows that switching bold and
        // underline off restores the font exactly.
        const QFont own = label.font();
        label.SetBold(true);
        label.SetUnderline(true);
        QVERIFY(label.font().bold());
        QVERIFY(label.font().underline());
        label.SetBold(false);
        label.SetUnderline(false);
        QCOMPARE(label.font(), own);
        label.SetHandCursor(true);
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        label.show();
        QSignalSpy clicked(&label, &CVTStatic::clicked);
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);

        CVTButton button;
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!button.IsHovering());
        button.show();
        // Enter and leave are sent by hand so the result does not depend on where the real pointer
        // is. sendEvent delivers at once, so the hover state can be read on the next line.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&button, &enter);
        QVERIFY(button.IsHovering());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QVERIFY(!button.IsHovering());
    }
};

QTEST_MAIN(SmallControlsTest)
#include "SmallControlsTest.moc"
