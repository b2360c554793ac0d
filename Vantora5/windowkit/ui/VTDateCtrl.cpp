/*
 * Joins a check box and a date picker into one field: the check box says whether there is a date,
 * and the picker keeps its value even while the box is unchecked. Changes made by the user and by
 * code run through the same child signals into Notify, which decides whether the owner hears of
 * them. SetDate, ClearDate and SetAllowEmpty raise m_settingFromCode around their changes so that
 * Notify stays quiet.
 */
#include "windowkit/ui/VTDateCtrl.h"

#include "database/Messages.h"
#include "platform/core/TypedDate.h"
#include "platform/ui/TypedDateEntry.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>

platform::TypedDateEntry* TakeTypedDates(QDateTimeEdit* picker) {
    picker->setDisplayFormat(platform::ShortDateFormat());
    auto* typed = new platform::TypedDateEntry(picker);
    // The example is built at each refusal from the picker's own locale and format, so it matches
    // what the field shows at that moment. With picker as context, the connection ends when the
    // picker is destroyed.
    QObject::connect(typed, &platform::TypedDateEntry::refused, picker, [picker] {
        const QString example = picker->locale().toString(QDate::currentDate(), picker->displayFormat());
        ShowMessageText(FormatTranslated("Please enter a date such as %s.", example.toStdString().c_str()),
                        platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    });
    return typed;
}

CVTDateCtrl::CVTDateCtrl(QWidget* parent, bool allowEmpty) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_check = new QCheckBox(this);
    m_check->setObjectName("empty");
    m_picker = new QDateTimeEdit(QDate::currentDate(), this);
    m_picker->setCalendarPopup(true);
    // SetDate reads these limits back and treats a date outside them as no date.
    m_picker->setMinimumDate(QDate(1601, 1, 1));
    m_picker->setMaximumDate(QDate(9999, 12, 31));
    layout->addWidget(m_check);
    layout->addWidget(m_picker, 1);
    setFocusProxy(m_picker);
    m_check->setChecked(true);
    SetAllowEmpty(allowEmpty);

    connect(m_picker, &QDateTimeEdit::dateTimeChanged, this, [this] { Notify(); });
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        m_picker->setEnabled(on);
        Notify();
    });
    m_picker->installEventFilter(this);
    m_typed = TakeTypedDates(m_picker);
    // The calendar's window is the popup, and that is what hides when it closes, so the filter
    // goes there. Without the calendar popup switched on above, calendarWidget would return null.
    if (QCalendarWidget* calendar = m_picker->calendarWidget())
        calendar->window()->installEventFilter(this);
}

void CVTDateCtrl::SetAllowEmpty(bool allow) {
    m_allowEmpty = allow;
    m_check->setVisible(allow);
    if (!allow && !m_check->isChecked()) {
        // The flag silences only Notify; the toggled handler still runs and enables the picker
        // again, so the field takes up the date the picker kept.
        m_settingFromCode = true;
        m_check->setChecked(true);
        m_settingFromCode = false;
    }
}

bool CVTDateCtrl::IsEmpty() const {
    return m_allowEmpty && !m_check->isChecked();
}

platform::DateTime CVTDateCtrl::GetDate(bool withTime) const {
    if (IsEmpty())
        return platform::DateTime::Null();
    const QDateTime dt = m_picker->dateTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    return withTime ? platform::DateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second())
                    : platform::DateTime(d.year(), d.month(), d.day());
}

void CVTDateCtrl::SetDate(const platform::DateTime& date, bool withTime) {
    platform::DateTime value;
    if (date.IsValid())
        value = withTime ? platform::DateTime(date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(),
                                              date.GetMinute(), date.GetSecond())
                         : platform::DateTime(date.GetYear(), date.GetMonth(), date.GetDay());
    const QDate qd = value.IsValid() ? QDate(value.GetYear(), value.GetMonth(), value.GetDay()) : QDate();
    // A date in the year 1500 lies below the minimum of 1601 and is handled just like an invalid
    // one.
    if (!value.IsValid() || qd < m_picker->minimumDate() || qd > m_picker->maximumDate()) {
        ClearDate();
        return;
    }
    m_settingFromCode = true;
    m_picker->setDateTime(QDateTime(qd, QTime(value.GetHour(), value.GetMinute(), value.GetSecond())));
    m_check->setChecked(true);
    m_settingFromCode = false;
}

void CVTDateCtrl::ClearDate() {
    // Without the empty check box the field always holds a date.
    if (!m_allowEmpty)
        return;
    m_settingFromCode = true;
    // The picker keeps its value, so checking the box again brings the former date back.
    m_check->setChecked(false);
    m_settingFromCode = false;
}

void CVTDateCtrl::Notify() {
    if (!m_settingFromCode)
        emit dateChanged();
}

bool CVTDateCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picker && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up and Down step the value, which signals through dateTimeChanged, and Left and Right
        // only move within the text, so none of them needs a signal here.
        if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
            Notify();
    } else if (watched != m_picker && event->type() == QEvent::Hide) {
        Notify(); // the calendar closed, whether or not a date was chosen
    }
    // The events are only observed: the base class answers false, and they go on to the picker or
    // the popup.
    return QWidget::eventFilter(watched, event);
}
