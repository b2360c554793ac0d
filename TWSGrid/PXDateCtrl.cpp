/*
 * Wraps a QDateEdit so that it can also hold "no date", which QDateEdit itself cannot. The state
 * lives in m_none, while the field is set to a marker date that it displays as blank. ShowNone
 * switches between the two states, and m_byCode is raised around changes made here so that they
 * are not reported as the user's. User actions arrive through the check box, dateChanged and the
 * event filter, and leave as dateCommand().
 */
#include "TWSGrid/PXDateCtrl.h"

#include "TWSGrid/TypedDates.h"
#include "platform/core/TypedDate.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace {
// Below every real date; the field shows it as an empty text.
const QDate kNoDate(1752, 9, 14);
} // namespace

CPXDateCtrl::CPXDateCtrl(QWidget* parent, bool allowNone) : QWidget(parent), m_edit(new QDateEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    if (allowNone) {
        m_check = new QCheckBox(this);
        m_check->setChecked(true);
        layout->addWidget(m_check);
        connect(m_check, &QCheckBox::clicked, this, [this](bool checked) {
            if (m_byCode)
                return;
            // Ticking the box starts from today, since clearing replaced the earlier date by the
            // marker. The flag holds back dateChanged, so the click is reported once, below.
            if (checked) {
                ShowNone(false);
                m_byCode = true;
                m_edit->setDate(QDate::currentDate());
                m_byCode = false;
            } else {
                ShowNone(true);
            }
            emit dateCommand();
        });
    }
    layout->addWidget(m_edit, 1);
    m_edit->setDisplayFormat(platform::ShortDateFormat());
    m_edit->setCalendarPopup(true);
    // QDateEdit shows its special value text for the minimum date alone, so the marker has to be
    // the minimum; an empty text would switch that display off.
    m_edit->setMinimumDate(kNoDate);
    m_edit->setSpecialValueText(QStringLiteral(" "));
    m_edit->setDate(QDate::currentDate());
    m_calendar = m_edit->calendarWidget();
    m_calendar->installEventFilter(this);
    // A date typed whole; this editor's own handling of keys (an empty field starts from today) comes
    // first, so it is installed after.
    tws::AttachTypedDates(m_edit);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_edit, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (m_byCode)
            return;
        if (date == kNoDate) // stepped down onto the empty marker: stay on a real date
            return;
        emit dateCommand();
    });
    connect(qApp, &QApplication::focusChanged, this, &CPXDateCtrl::OnFocusChanged);
}

void CPXDateCtrl::OnFocusChanged(QWidget* old, QWidget* now) {
    // focusChanged covers the whole application. Comparing both ends means that a move between the
    // check box and the field counts neither as entering nor as leaving.
    const bool wasInside = old && (old == this || isAncestorOf(old));
    const bool isInside = now && (now == this || isAncestorOf(now));
    if (!wasInside && isInside)
        emit focusEntered();
    else if (wasInside && !isInside)
        emit focusLeft();
}

platform::DateTime CPXDateCtrl::GetDate() const {
    if (m_none)
        return platform::DateTime::Null();
    return platform::DateTime::FromQDate(m_edit->date());
}

void CPXDateCtrl::SetDate(const platform::DateTime& date) {
    if (!date.IsValid()) {
        SetNone();
        return;
    }
    // ShowNone ends with m_byCode false, so it must run before the flag is raised; otherwise
    // setDate below would be reported as a user's change.
    ShowNone(false);
    m_byCode = true;
    if (m_check)
        m_check->setChecked(true);
    m_edit->setDate(QDate(date.GetYear(), date.GetMonth(), date.GetDay()));
    m_byCode = false;
}

void CPXDateCtrl::SetNone() {
    m_byCode = true;
    if (m_check)
        m_check->setChecked(false);
    m_byCode = false;
    ShowNone(true);
}

void CPXDateCtrl::ShowNone(bool none) {
    m_none = none;
    m_byCode = true;
    if (none)
        m_edit->setDate(kNoDate);
    m_byCode = false;
    // With the check box, the field is switched off while empty, as the user cleared it.
    if (m_check)
        m_edit->setEnabled(!none);
}

bool CPXDateCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                           key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
        if (m_none && !m_check) {
            // An empty field without the check box starts from today when the user edits it.
            ShowNone(false);
            m_byCode = true;
            m_edit->setDate(QDate::currentDate());
            m_byCode = false;
        }
        // This runs before the field has handled the key; a date that the key changes is reported
        // again by dateChanged. Arrows are reported through dateChanged alone.
        if (!arrow)
            emit dateCommand();
    } else if (watched == m_edit && event->type() == QEvent::MouseButtonPress && m_none && !m_check) {
        ShowNone(false);
        m_byCode = true;
        m_edit->setDate(QDate::currentDate());
        m_byCode = false;
    } else if (watched == m_calendar && event->type() == QEvent::Hide) {
        // Closing the calendar counts even when the date stayed the same, so a user can confirm
        // the date already shown.
        emit dateCommand();
    }
    return QWidget::eventFilter(watched, event);
}
