#include "platform/ui/TypedDateEntry.h"

#include "platform/core/TypedDate.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWindow>
#include <functional>

namespace platform {

namespace {

// A key that types a character, as opposed to one that moves, deletes or calls a command.
bool TypesCharacter(const QKeyEvent* key) {
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The keys the typing line keeps for its own editing, with or without Control, and the modifier keys
// pressed on their own (the Control of a Ctrl+A).
bool IsLineEditingKey(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        break;
    }
    if (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Z:
    case Qt::Key_Y:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
        return true;
    default:
        return !(key->modifiers() & Qt::ControlModifier) &&
               (key->key() < Qt::Key_F1 || key->key() > Qt::Key_F35);
    }
}

// Watches the whole application while text is being typed: a click anywhere else first takes the
// text as the date, and is dropped when the text is refused.
class ApplicationWatcher : public QObject {
public:
    explicit ApplicationWatcher(std::function<bool(QObject*, QEvent*)> handler)
        : m_handler(std::move(handler)) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> m_handler;
};

} // namespace

TypedDateEntry::TypedDateEntry(QDateTimeEdit* picker) : QObject(picker), m_picker(picker) {
    m_line = new QLineEdit(picker);
    m_line->setObjectName("typedDate");
    m_line->setFrame(false);
    m_line->hide();
    m_watcher = new ApplicationWatcher(
        [this](QObject* watched, QEvent* event) { return ApplicationEvent(watched, event); });
    m_watcher->setParent(this);
    picker->installEventFilter(this);
    m_line->installEventFilter(this);
    // A date the program puts in the picker while text waits replaces that text.
    connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_typing && !m_settingDate)
            StopTyping();
    });
}

TypedDateEntry::~TypedDateEntry() {
    if (m_typing)
        qApp->removeEventFilter(m_watcher);
}

bool TypedDateEntry::IsTyping() const {
    return m_typing;
}

QString TypedDateEntry::TypedText() const {
    return m_typing ? m_line->text() : QString();
}

std::optional<DateTime> TypedDateEntry::DateOf(const QString& text) const {
    if (!m_picker)
        return std::nullopt;
    const std::optional<DateTime> date =
        ParseTypedDate(text.toStdString(), DateOrderOf(m_picker->displayFormat()));
    if (!date)
        return std::nullopt;
    const QDate day = date->ToQDateTime().date();
    if (day < m_picker->minimumDate() || day > m_picker->maximumDate())
        return std::nullopt;
    return date;
}

bool TypedDateEntry::Commit() {
    if (!m_typing || !m_picker)
        return true;
    const std::optional<DateTime> date = DateOf(m_line->text());
    if (!date) {
        Refuse();
        return false;
    }
    StopTyping();
    m_settingDate = true;
    // Only the day is typed; a time of day the picker holds stays.
    m_picker->setDateTime(QDateTime(date->ToQDateTime().date(), m_picker->time()));
    m_settingDate = false;
    return true;
}

void TypedDateEntry::Cancel() {
    if (m_typing)
        StopTyping();
}

void TypedDateEntry::StartTyping(const QString& text) {
    m_keys.clear();
    // The digits the picker took were the start of this date, not parts of their own.
    m_settingDate = true;
    if (m_picker->dateTime() != m_before)
        m_picker->setDateTime(m_before);
    m_settingDate = false;
    PlaceLine();
    m_line->setText(text);
    m_line->show();
    m_line->raise();
    m_line->setFocus(Qt::OtherFocusReason);
    m_line->end(false);
    m_typing = true;
    qApp->installEventFilter(m_watcher);
}

void TypedDateEntry::StopTyping() {
    m_typing = false;
    m_clickRefused = false;
    qApp->removeEventFilter(m_watcher);
    const bool hadFocus = m_line->hasFocus();
    if (hadFocus && m_picker)
        m_picker->setFocus(Qt::OtherFocusReason);
    m_line->hide();
    m_line->clear();
}

void TypedDateEntry::Refuse() {
    m_refusing = true;
    emit refused(m_line->text());
    m_refusing = false;
    if (m_typing) {
        m_line->setFocus(Qt::OtherFocusReason);
        m_line->selectAll();
    }
}

void TypedDateEntry::PlaceLine() {
    for (QLineEdit* inner : m_picker->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (inner == m_line)
            continue;
        m_line->setGeometry(inner->geometry());
        m_line->setFont(inner->font());
        m_line->setAlignment(inner->alignment());
        return;
    }
    m_line->setGeometry(m_picker->rect());
}

bool TypedDateEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_line)
        return LineEvent(event);
    if (watched == m_picker)
        return PickerEvent(event);
    return false;
}

bool TypedDateEntry::PickerEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!TypesCharacter(key) || m_picker->isReadOnly()) {
            m_keys.clear(); // moving between parts starts the typing afresh
            return false;
        }
        if (m_keys.isEmpty())
            m_before = m_picker->dateTime();
        if (IsDigit(key->text().at(0))) {
            m_keys += key->text();
            return false;
        }
        // A separator: what is being typed is a whole date.
        StartTyping(m_keys + key->text());
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
        m_keys.clear();
        return false;
    case QEvent::Wheel:
        // The wheel steps the date that was typed, or nothing when it is no date.
        return m_typing && !Commit();
    case QEvent::Resize:
        if (m_typing)
            PlaceLine();
        return false;
    default:
        return false;
    }
}

bool TypedDateEntry::LineEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // A shortcut (a menu's key, a button's Alt+letter) acts on the date typed, or waits.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!m_typing || IsLineEditingKey(key) || Commit())
            return false;
        event->accept();
        m_swallowKey = key->key();
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (m_swallowKey != 0 && key->key() == m_swallowKey) {
            m_swallowKey = 0;
            return true;
        }
        m_swallowKey = 0;
        m_clickRefused = false;
        switch (key->key()) {
        case Qt::Key_Escape:
            Cancel();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Taken as the date, the key goes on to the window (a dialog's default button).
            return !Commit();
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            if (!Commit())
                return true;
            // Tab leaves the field rather than moving to the picker's next part.
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            m_picker->setCurrentSectionIndex(forward ? m_picker->sectionCount() - 1 : 0);
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(m_picker, &copy);
            return true;
        }
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            if (!Commit())
                return true;
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(m_picker, &copy);
            return true;
        }
        default:
            return false;
        }
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window in front (the refusal's own message among them) keeps the text waiting.
        if (!m_typing || m_refusing || reason == Qt::ActiveWindowFocusReason ||
            reason == Qt::PopupFocusReason)
            return false;
        // The click that moved the focus is dropped too when the date is refused.
        m_clickRefused = !Commit() && reason == Qt::MouseFocusReason;
        return false;
    }
    default:
        return false;
    }
}

bool TypedDateEntry::ApplicationEvent(QObject* watched, QEvent* event) {
    if (!m_typing || m_refusing)
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    // A click reaches its window before the widget under it, and that widget takes the focus before
    // it sees the click: the date is decided at the window, so a refused click changes nothing.
    QWidget* widget = qobject_cast<QWidget*>(watched);
    if (auto* window = qobject_cast<QWindow*>(watched)) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window) {
                widget = top->childAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                if (!widget)
                    widget = top;
            }
    }
    if (!widget || widget == m_line || m_line->isAncestorOf(widget))
        return false;
    // The typing line's own menu.
    if (widget->window()->windowType() == Qt::Popup)
        return false;
    // A click that took the focus first (sent to the widget itself) was refused as the focus left.
    if (m_clickRefused || Commit()) {
        const bool refused = m_clickRefused;
        m_clickRefused = false;
        if (!refused)
            return false;
    }
    // Taken here: the click goes to no widget, nor to the window behind it.
    event->accept();
    return true;
}

} // namespace platform
