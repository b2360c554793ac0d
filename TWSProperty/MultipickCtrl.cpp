/*
 * Paints the picked items on one line and opens the picker on a left click or a key. The picker
 * holds both the choices and the value; the field keeps no copy and asks it whenever it paints.
 * The picker is made on first need, and its Refresh signal repaints the field. Just before
 * opening, PickerOpening runs the owner's code, which may delete or hide the field, so both input
 * handlers check for that before they go on.
 */
#include "TWSProperty/MultipickCtrl.h"

#include "TWSProperty/MultipickDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

CMultipickCtrl::CMultipickCtrl(QWidget* parent) : QWidget(parent) {
    // Strong focus lets Tab reach the field as well as a click, which the keys that open the
    // picker depend on.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

// Defined here because unique_ptr needs the complete picker type to delete it, and the header only
// declares that type.
CMultipickCtrl::~CMultipickCtrl() = default;

QSize CMultipickCtrl::sizeHint() const {
    return {120, fontMetrics().height() + 6};
}

CMultipickDlg* CMultipickCtrl::EnsurePicker() {
    if (!m_picker) {
        // The picker is also a Qt child of the field. The unique_ptr is destroyed before the
        // QWidget base, and the picker then leaves the child list, so it is deleted only once.
        m_picker = std::make_unique<CMultipickDlg>(this);
        connect(m_picker.get(), &CMultipickDlg::Refresh, this, qOverload<>(&QWidget::update));
    }
    return m_picker.get();
}

void CMultipickCtrl::SetChoices(const QString& list) {
    if (CMultipickDlg* picker = EnsurePicker())
        picker->SetChoices(list);
}

// Call SetChoices first: the picker drops items that match no choice, and loading new choices
// leaves them all unticked.
void CMultipickCtrl::SetValue(const QString& list) {
    if (CMultipickDlg* picker = EnsurePicker())
        picker->SetValue(list);
}

QString CMultipickCtrl::GetValue() const {
    // Reading the value does not create the picker; without one the value is empty.
    return m_picker ? m_picker->GetValue() : QString();
}

void CMultipickCtrl::ShowPicker() {
    CMultipickDlg* picker = EnsurePicker();
    if (!picker)
        return;
    // The picker is a window of its own, so the field's rectangle is needed in screen coordinates.
    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int frame = picker->CheckList()->frameWidth();
    const QRect place = CMultipickDlg::PlacePicker(field, area, picker->CheckList()->count(),
                                                   picker->ItemHeight(), frame, frame);
    picker->setGeometry(place);
    picker->show();
    picker->raise();
    picker->activateWindow();
    picker->CheckList()->setFocus();
}

void CMultipickCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        CMultipickDlg* picker = EnsurePicker();
        if (picker) {
            // The picker is still open here because it does not hide itself when the click that
            // takes its focus lands on this field.
            if (picker->isVisible()) {
                picker->hide();
            } else {
                // The pointer turns null if a slot deletes this field. It is tested before
                // isVisible, and the return also skips the base call, so nothing touches a deleted
                // object.
                const QPointer<CMultipickCtrl> alive(this);
                emit PickerOpening();
                if (!alive || !isVisible())
                    return; // the owner removed the field while refreshing it
                ShowPicker();
            }
        }
        m_buttonDown = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void CMultipickCtrl::mouseReleaseEvent(QMouseEvent* event) {
    m_buttonDown = false;
    update();
    QWidget::mouseReleaseEvent(event);
}

void CMultipickCtrl::keyPressEvent(QKeyEvent* event) {
    // Keyboard users open the picker as they would a drop-down list.
    const bool open = event->key() == Qt::Key_F4 || event->key() == Qt::Key_Space ||
                      ((event->modifiers() & Qt::AltModifier) && event->key() == Qt::Key_Down);
    if (open) {
        CMultipickDlg* picker = EnsurePicker();
        if (picker && !picker->isVisible()) {
            const QPointer<CMultipickCtrl> alive(this);
            emit PickerOpening();
            // As for the mouse, the field may be gone after the signal; from here on only the
            // event is used.
            if (alive && isVisible())
                ShowPicker();
        }
        // The key is consumed even when the picker was already open.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CMultipickCtrl::enterEvent(QEnterEvent* event) {
    m_hot = true;
    update();
    QWidget::enterEvent(event);
}

void CMultipickCtrl::leaveEvent(QEvent* event) {
    m_hot = false;
    update();
    QWidget::leaveEvent(event);
}

void CMultipickCtrl::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void CMultipickCtrl::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

QString CMultipickCtrl::FitText(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    QString cut = text;
    const QString dots = QStringLiteral("...");
    // If every character were 10 pixels wide, "ABCDEFGHIJ" in 80 pixels would become "ABCDE...".
    // When not even the dots fit, the loop ends on an empty text and the dots are returned alone.
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut + dots) > width)
        cut.chop(1);
    return cut + dots;
}

void CMultipickCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor window = pal.color(QPalette::Base);
    const QColor face = pal.color(QPalette::Button);
    const QColor shadow = pal.color(QPalette::Dark);
    const QColor light = pal.color(QPalette::Light);
    const QRect r = rect();
    p.fillRect(r, window);

    const int scrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (m_picker) {
        QFont font(QStringLiteral("Arial"));
        // Two thirds of the height, so 16 pixels for a field of 24. The lower bound is there
        // because a font's pixel size must be above zero.
        font.setPixelSize(std::max(1, r.height() * 2 / 3));
        p.setFont(font);
        QRect textRect = r;
        textRect.setLeft(r.left() + 6);
        textRect.setRight(r.right() - (scrollWidth - 3));
        // With a field 120 wide and a scroll bar extent of 17, the rectangle runs from 6 to 105
        // and the text gets 94 pixels. It thus ends at 99, short of the arrow box that starts at
        // 101.
        const QString shown = FitText(m_picker->GetValue(), QFontMetrics(font), textRect.width() - 6);
        p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

    // Hover, focus or a held button brings out the border; the handlers that change one of these
    // call update for that reason.
    const bool raised = m_hot || hasFocus() || m_buttonDown;
    auto frame = [&p](QRect f, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(f.topLeft(), f.topRight());
        p.drawLine(f.topLeft(), f.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(f.bottomLeft(), f.bottomRight());
        p.drawLine(f.topRight(), f.bottomRight());
    };
    // Dark above and light below make the field look sunken; otherwise both lines take the button
    // colour and the box looks flat.
    frame(r, raised ? shadow : face, raised ? light : face);
    frame(r.adjusted(1, 1, -1, -1), isEnabled() ? face : light, isEnabled() ? face : light);

    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = QRect(r.right() - 1 - scrollWidth, r.top() + 2, scrollWidth, r.height() - 4);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
    // The colours run the other way round here, so the arrow box stands out as a raised button.
    if (raised)
        frame(arrow.rect.adjusted(0, 0, -1, -1), window, shadow);
}
