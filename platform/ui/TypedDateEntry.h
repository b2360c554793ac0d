#pragma once
// Typing a whole date into a date picker. The picker edits a date part by part and moves on to the
// next part by itself, so a date typed with its separators ("01/15/23") would land in the wrong
// parts. Digits alone still go to the picker's parts; the first separator (or any other character)
// turns what is being typed into plain text, shown in a line over the picker, that becomes the
// picker's date as the user leaves it: Enter, Tab, a click elsewhere or a shortcut. Text that is no
// date is refused: `refused` is emitted (the owner says so at once), the text stays for the user to
// mend and nothing else happens; Escape gives the picker back the date it had.
#include "platform/core/DateTime.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QDateTimeEdit;
class QEvent;
class QLineEdit;

namespace platform {

class TypedDateEntry : public QObject {
    Q_OBJECT
public:
    // Works for `picker`, whose child it becomes.
    explicit TypedDateEntry(QDateTimeEdit* picker);
    ~TypedDateEntry() override;

    // Whether typed text waits to become the date, and that text.
    bool IsTyping() const;
    QString TypedText() const;
    // Takes the typed text as the picker's date. True when nothing was typed or the text is a date
    // (the picker then shows it); false after `refused`, with the text kept.
    bool Commit();
    // Drops the typed text; the picker keeps the date it had before the typing.
    void Cancel();
    // The date the text stands for in the picker's form and range; none when it is no such date.
    std::optional<DateTime> DateOf(const QString& text) const;

    // The line the text is typed in while typing.
    QLineEdit* GetTypingLine() const { return m_line; }

signals:
    void refused(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PickerEvent(QEvent* event);
    bool LineEvent(QEvent* event);
    bool ApplicationEvent(QObject* watched, QEvent* event);
    void StartTyping(const QString& text);
    void StopTyping();
    void Refuse();
    void PlaceLine();

    QPointer<QDateTimeEdit> m_picker;
    QLineEdit* m_line = nullptr;
    // The digits the picker has taken since the user began typing, and its date before them.
    QString m_keys;
    QDateTime m_before;
    QObject* m_watcher = nullptr; // the application's filter while typing
    bool m_typing = false;
    bool m_settingDate = false;
    bool m_refusing = false;
    bool m_clickRefused = false; // the click that took the focus away met a refusal
    // A key whose shortcut was held back by a refusal: its press is dropped too.
    int m_swallowKey = 0;
};

} // namespace platform
