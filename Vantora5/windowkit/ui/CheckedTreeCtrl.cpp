/*
 * Keeps each item's check state as a number in the item's own data and shows it as the item's
 * icon. SetImage writes number and icon together, so what is drawn matches what GetCheckState
 * reads. The pictures are drawn from the widget's style once, at the first insert or state change.
 * A mouse press is told to the owner first, then tested against the icon's rectangle to change the
 * state, and last handed to the base tree where that is allowed.
 */
#include "windowkit/ui/CheckedTreeCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {
constexpr int kStateRole = Qt::UserRole + 10;
}

CCheckedTreeCtrl::CCheckedTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
}

// The pictures are kept for all items, so the mode read here decides their look for good: changing
// the radio mode later does not redraw them.
void CCheckedTreeCtrl::BuildImages() {
    if (m_imagesReady)
        return;
    m_imagesReady = true;
    auto draw = [this](QStyle::PrimitiveElement element, QStyle::StateFlag state) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = QRect(1, 1, 14, 14);
        // Replaces the state initFrom took from the widget, so a hover or focus at this moment is
        // not painted into the shared picture.
        option.state = QStyle::State_Enabled | state;
        style()->drawPrimitive(element, &option, &p, this);
        return QIcon(pixmap);
    };
    const QStyle::PrimitiveElement box =
        m_radioMode ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox;
    m_images[0] = draw(box, QStyle::State_On);
    m_images[1] = draw(box, QStyle::State_Off);
    m_images[2] = draw(QStyle::PE_IndicatorCheckBox, QStyle::State_NoChange);
}

void CCheckedTreeCtrl::SetImage(QTreeWidgetItem* item, int state) {
    item->setData(0, kStateRole, state);
    // State 3 gets an empty icon; the range test also keeps the index inside the three pictures.
    item->setIcon(0, state >= 0 && state <= 2 ? m_images[state] : QIcon());
}

QTreeWidgetItem* CCheckedTreeCtrl::InsertCheckItem(const QString& text, int state, QTreeWidgetItem* parent,
                                                   QTreeWidgetItem* after) {
    BuildImages();
    QTreeWidgetItem* item = nullptr;
    if (parent)
        item = after ? new QTreeWidgetItem(parent, after) : new QTreeWidgetItem(parent);
    else
        item = after ? new QTreeWidgetItem(this, after) : new QTreeWidgetItem(this);
    item->setText(0, text);
    // A partly checked state cannot be inserted: it shows as unchecked.
    SetImage(item, state == kNoCheckBox ? kNoCheckBox : (state == kChecked ? kChecked : kUnchecked));
    // Remembered here so that SetCheckState knows which item to uncheck when another is checked in
    // radio mode.
    if (state == kChecked)
        m_currentRadio = item;
    return item;
}

int CCheckedTreeCtrl::GetCheckState(const QTreeWidgetItem* item) const {
    if (!item)
        return kNoCheckBox;
    const QVariant v = item->data(0, kStateRole);
    // An item that was not given a state, such as one added through the base class, counts as
    // having no box.
    return v.isValid() ? v.toInt() : kNoCheckBox;
}

void CCheckedTreeCtrl::SetCheckState(QTreeWidgetItem* item, int state) {
    if (!item || state < kChecked || state > kNoCheckBox)
        return;
    BuildImages();
    SetImage(item, state);
    // With A current, checking B draws B checked, sets A to unchecked and makes B current. The
    // test against the item itself keeps a second check of B from unchecking it.
    if (m_radioMode && state == kChecked) {
        if (m_currentRadio && m_currentRadio != item)
            SetImage(m_currentRadio, kUnchecked);
        m_currentRadio = item;
    }
}

// Walks the items and not the visible rows, so children of a collapsed item are unchecked too.
void CCheckedTreeCtrl::UncheckBranch(QTreeWidgetItem* item) {
    SetCheckState(item, kUnchecked);
    for (int i = 0; i < item->childCount(); ++i)
        UncheckBranch(item->child(i));
}

// Asks the style where it puts the decoration of this row, so the area that takes clicks follows
// indentation, scrolling and icon size.
QRect CCheckedTreeCtrl::StateImageRect(QTreeWidgetItem* item) {
    if (!item || GetCheckState(item) == kNoCheckBox)
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualItemRect(item);
    option.index = indexFromItem(item);
    // The style leaves room for an icon only when these features are set; without them the
    // rectangle would not match the drawn box.
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.icon = item->icon(0);
    option.text = item->text(0);
    option.decorationSize = iconSize();
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

void CCheckedTreeCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // The event's position is in viewport coordinates. The owner hears of the press before any
    // state changes, so GetCheckState still gives it the old state.
    if (parentWidget())
        emit pressed(viewport()->mapTo(parentWidget(), pos), event->button());
    if (event->button() != Qt::LeftButton)
        return; // the right button is only told to the owner
    QTreeWidgetItem* item = itemAt(pos);
    if (item && StateImageRect(item).contains(pos)) {
        switch (GetCheckState(item)) {
        case kUnchecked:
            SetCheckState(item, kChecked);
            break;
        case kChecked:
            SetCheckState(item, kUnchecked);
            break;
        case kPartlyChecked:
            UncheckBranch(item);
            break;
        default:
            break;
        }
    }
    // Left of the item's own rectangle lies its expand button.
    const bool onExpandButton = item && pos.x() < visualItemRect(item).left();
    // The toggle above is already done. Without the pass-through the base tree does not see the
    // press, so the click does not select the item.
    if (m_passClicksThrough || onExpandButton)
        QTreeWidget::mousePressEvent(event);
}

void CCheckedTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second quick click on a box toggles again; labels get no double-click handling without
    // the pass-through (no editing, no expanding).
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(pos);
    if (event->button() == Qt::LeftButton && item && StateImageRect(item).contains(pos)) {
        // The whole press handler runs again, so the owner is told of this second click as well.
        mousePressEvent(event);
        return;
    }
    if (m_passClicksThrough)
        QTreeWidget::mouseDoubleClickEvent(event);
}
