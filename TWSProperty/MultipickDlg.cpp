/*
 * Keeps two lists in step: ticking a choice appends it to the picked list, and unticking or
 * removing it takes it out. The order of the picked list is the order of the value, so moving or
 * dragging a row changes the value too. Changes are announced through Refresh. While the code
 * itself sets ticks, m_filling holds back the handler that would otherwise synchronise the lists
 * halfway. Closing only hides the dialog, so its lists stay filled for the next opening.
 */
#include "TWSProperty/MultipickDlg.h"

#include "TWSProperty/ChoiceList.h"
#include "TWSProperty/MultipickCtrl.h"
#include "TWSProperty/PropertyTexts.h"

#include <QCursor>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

CMultipickDlg::CMultipickDlg(CMultipickCtrl* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_owner(owner) {
    setWindowTitle(twsproperty::PropertyText("Check Items to be Included"));
    setSizeGripEnabled(false);

    // Created in the order of the picker's tab stops.
    m_close = new QPushButton(twsproperty::PropertyText("Close"), this);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_remove = new QToolButton(this);
    m_pickedList = new QListWidget(this);
    m_checkList = new QListWidget(this);
    m_close->setObjectName(QStringLiteral("2"));
    m_up->setObjectName(QStringLiteral("203"));
    m_down->setObjectName(QStringLiteral("204"));
    m_remove->setObjectName(QStringLiteral("205"));
    m_pickedList->setObjectName(QStringLiteral("202"));
    m_checkList->setObjectName(QStringLiteral("201"));

    // Push buttons in a dialog are auto-default, so Enter would press Close without this.
    for (QPushButton* b : {m_close}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_remove->setText(QStringLiteral("X"));
    m_up->setToolTip(QStringLiteral("^"));
    for (QToolButton* b : {m_up, m_down, m_remove}) {
        b->setFixedSize(22, 18);
        b->setFocusPolicy(Qt::StrongFocus);
    }

    m_pickedList->setDragDropMode(QAbstractItemView::InternalMove);
    m_pickedList->setDefaultDropAction(Qt::MoveAction);
    m_pickedList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_checkList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without tracking, itemEntered comes only while a mouse button is down, and the highlight
    // would not follow the pointer.
    m_checkList->setMouseTracking(true);
    m_checkList->setUniformItemSizes(true);

    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_up, &QToolButton::clicked, this, &CMultipickDlg::OnMoveUp);
    connect(m_down, &QToolButton::clicked, this, &CMultipickDlg::OnMoveDown);
    connect(m_remove, &QToolButton::clicked, this, &CMultipickDlg::OnRemove);
    // This signal also fires for ticks set by code. If SetValue were not guarded, ticking a choice
    // would add it to the picked list here and SetValue would then add it again.
    connect(m_checkList, &QListWidget::itemChanged, this, [this] {
        if (!m_filling)
            SyncPicked();
    });
    connect(m_checkList, &QListWidget::itemEntered, this,
            [this](QListWidgetItem* item) { m_checkList->setCurrentItem(item); });
    connect(m_pickedList, &QListWidget::currentRowChanged, this, &CMultipickDlg::UpdateButtons);
    // A drag moves rows inside the model without passing through OnMoveUp or OnMoveDown, so it is
    // reported from here.
    connect(m_pickedList->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        emit Refresh();
        UpdateButtons();
    });

    resize(240, 240);
    UpdateButtons();
}

int CMultipickDlg::ItemHeight() const {
    // The hint is -1 for an empty list. The fallback keeps the result above zero, which
    // PlacePicker needs because it divides by it.
    const int hint = m_checkList->sizeHintForRow(0);
    return hint > 0 ? hint : m_checkList->fontMetrics().height() + 2;
}

// Letter case is ignored, so a value "red" meets the choice "Red". The first match wins.
QListWidgetItem* CMultipickDlg::FindPicked(const QString& text) const {
    for (int i = 0; i < m_pickedList->count(); ++i)
        if (QString::compare(m_pickedList->item(i)->text(), text, Qt::CaseInsensitive) == 0)
            return m_pickedList->item(i);
    return nullptr;
}

QListWidgetItem* CMultipickDlg::FindChoice(const QString& text) const {
    for (int i = 0; i < m_checkList->count(); ++i)
        if (QString::compare(m_checkList->item(i)->text(), text, Qt::CaseInsensitive) == 0)
            return m_checkList->item(i);
    return nullptr;
}

// Rebuilds the check list with nothing ticked. The closing SyncPicked therefore takes out picked
// items that match a new choice, and a value to be kept must be set again afterwards.
void CMultipickDlg::SetChoices(const QString& list) {
    m_filling = true;
    m_checkList->clear();
    for (const QString& choice : twsproperty::SortedChoices(twsproperty::SplitMultiChoices(list))) {
        auto* item = new QListWidgetItem(choice, m_checkList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_filling = false;
    SyncPicked();
}

void CMultipickDlg::SetValue(const QString& list) {
    m_filling = true;
    for (int i = 0; i < m_checkList->count(); ++i)
        m_checkList->item(i)->setCheckState(Qt::Unchecked);
    m_pickedList->clear();
    // The picked list takes the order and spelling of the value, not of the choices. With choices
    // "A|B", the value "b|X|a" reads back as "b|a", since X matches no choice.
    for (const QString& wanted : twsproperty::SplitMultiChoices(list)) {
        if (QListWidgetItem* choice = FindChoice(wanted)) {
            choice->setCheckState(Qt::Checked);
            m_pickedList->addItem(wanted);
        }
    }
    m_filling = false;
    SyncPicked();
}

QString CMultipickDlg::GetValue() const {
    QStringList items;
    for (int i = 0; i < m_pickedList->count(); ++i)
        items << m_pickedList->item(i)->text();
    return twsproperty::JoinChoices(items);
}

void CMultipickDlg::SyncPicked() {
    // The loop runs over the check list, so deleting a picked item does not disturb the index.
    // Deleting a QListWidgetItem also takes it out of its list. A newly ticked choice goes to the
    // end, behind the earlier picks.
    for (int i = 0; i < m_checkList->count(); ++i) {
        const QListWidgetItem* choice = m_checkList->item(i);
        QListWidgetItem* picked = FindPicked(choice->text());
        if (choice->checkState() == Qt::Checked && !picked)
            m_pickedList->addItem(choice->text());
        else if (choice->checkState() != Qt::Checked && picked)
            delete picked;
    }
    emit Refresh();
    UpdateButtons();
}

void CMultipickDlg::UpdateButtons() {
    // A current row that is not selected counts as no row. With three items and the first one
    // selected, s is 0 and n is 3: up is off, down and remove are on.
    const int s = m_pickedList->currentItem() && m_pickedList->currentItem()->isSelected()
                      ? m_pickedList->currentRow()
                      : -1;
    const int n = m_pickedList->count();
    m_up->setEnabled(s > 0);
    m_down->setEnabled(s != -1 && s < n - 1);
    m_remove->setEnabled(s != -1);
}

void CMultipickDlg::OnMoveUp() {
    const int s = m_pickedList->currentRow();
    if (s < 1)
        return;
    // takeItem hands the item to the caller and insertItem gives it back to the list. The item is
    // made current again so that repeated clicks keep moving the same one.
    QListWidgetItem* item = m_pickedList->takeItem(s);
    m_pickedList->insertItem(s - 1, item);
    m_pickedList->setCurrentRow(s - 1);
    // Taking and inserting does not raise rowsMoved, so the change must be announced here.
    emit Refresh();
    UpdateButtons();
}

void CMultipickDlg::OnMoveDown() {
    const int s = m_pickedList->currentRow();
    if (s == -1 || s >= m_pickedList->count() - 1)
        return;
    QListWidgetItem* item = m_pickedList->takeItem(s);
    m_pickedList->insertItem(s + 1, item);
    m_pickedList->setCurrentRow(s + 1);
    emit Refresh();
    UpdateButtons();
}

void CMultipickDlg::OnRemove() {
    const int s = m_pickedList->currentRow();
    if (s == -1)
        return;
    // The list no longer owns a taken item; the pointer frees it on return, after its text has
    // served to find the choice.
    std::unique_ptr<QListWidgetItem> item(m_pickedList->takeItem(s));
    if (QListWidgetItem* choice = FindChoice(item->text())) {
        // The row is already gone, so the handler has nothing to synchronise and would only raise
        // an additional Refresh.
        m_filling = true;
        choice->setCheckState(Qt::Unchecked);
        m_filling = false;
    }
    // No neighbour stays current, so a second press cannot remove the next item by accident.
    m_pickedList->setCurrentRow(-1);
    m_pickedList->clearSelection();
    emit Refresh();
    UpdateButtons();
}

// Tries below the field, then above it, both at full height; failing that, it uses the space above
// for a field low on the screen, or else the space below, cut to whole rows.
QRect CMultipickDlg::PlacePicker(const QRect& field, const QRect& workArea, int count, int itemHeight,
                                 int borderWidth, int borderHeight) {
    // Room for two rows more than there are choices, and for five at least. Ten choices of 16
    // pixels with borders of 1 need 12 * 16 + 4 = 196.
    const int needed = std::max(count + 2, 5) * itemHeight + 2 * borderWidth + 2 * borderHeight;
    // Edges as exclusive right/bottom coordinates, as the arithmetic of the placement expects.
    const int fieldTop = field.top();
    const int fieldBottom = field.top() + field.height();
    const int areaTop = workArea.top();
    const int areaBottom = workArea.top() + workArea.height();
    int top;
    int bottom;
    // On an area from 0 to 768, those 196 pixels fit below a field at 100 to 120, giving 121 to
    // 317. For a field at 700 to 720 they do not, so the picker goes above, from 503 to 699.
    if (fieldBottom + needed <= areaBottom) {
        top = fieldBottom + 1;
        bottom = top + needed;
    } else if (fieldTop >= needed) {
        bottom = fieldTop - 1;
        top = bottom - needed;
    } else if (fieldTop > (areaBottom - areaTop) * 2 / 3) {
        top = areaTop;
        bottom = fieldTop - 1;
        // With 996 pixels needed and the field at 700, the span 0 to 699 leaves 697 inside the
        // borders. The top moves down to 9, where 688 makes 43 whole rows of 16.
        while (top < bottom && (bottom - top - 2 * borderWidth) % itemHeight != 0)
            ++top;
    } else {
        top = fieldBottom + 1;
        bottom = areaBottom;
        // Likewise below a field ending at 120: the span 121 to 768 shrinks to end at 763, which
        // leaves 640 pixels or 40 rows.
        while (bottom > top && (bottom - top - 2 * borderWidth) % itemHeight != 0)
            --bottom;
    }
    return QRect(field.left(), top, field.width(), bottom - top);
}

void CMultipickDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    const QSize b = m_up->size();
    // At 240 by 240 with buttons of 22 by 18, the check list is 118 wide and the right half starts
    // at 122. The picked list is 218 high, and the buttons stand at y 220 with x 122, 146, 170 and
    // 194.
    const int x0 = w / 2 + 2;
    m_checkList->setGeometry(0, 0, w / 2 - 2, h);
    m_pickedList->setGeometry(x0, 0, w - x0, h - b.height() - 4);
    const int y = h - b.height() - 2;
    m_up->move(x0, y);
    m_down->move(x0 + b.width() + 2, y);
    m_remove->move(x0 + 2 * (b.width() + 2), y);
    m_close->setGeometry(x0 + 3 * (b.width() + 2), y, m_close->sizeHint().width(), b.height());
}

void CMultipickDlg::keyPressEvent(QKeyEvent* event) {
    // Enter does nothing here; Escape hides the picker (reject).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CMultipickDlg::event(QEvent* event) {
    // The picker goes away when it loses the focus, except to a click on its own field, which
    // closes it itself.
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        // The cursor is mapped into the field because rect() is in the field's own coordinates. If
        // the picker hid itself for such a click, the field's press handler would find it hidden
        // and open it again.
        const bool onField = m_owner && m_owner->rect().contains(m_owner->mapFromGlobal(QCursor::pos()));
        if (!onField)
            hide();
    }
    return QDialog::event(event);
}

// Escape arrives here through QDialog. The picks were applied as they were made, so hiding does
// not undo them.
void CMultipickDlg::reject() {
    hide();
}
