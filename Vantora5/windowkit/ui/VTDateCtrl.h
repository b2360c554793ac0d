#pragma once
// The program's date field: a date picker read and written as platform::DateTime. A field that
// allows an empty date has a check box in front; unchecked, the field holds no date. The field
// signals dateChanged whenever its date may have changed: the date changed, the empty check box
// was toggled, the calendar closed, or a key other than the four arrows was pressed (before the
// picker handles the key). Its owner reads the date again at each signal. Setting the date from
// code does not signal. A date typed whole in the short form of the interface language ("1/15/2023",
// "15/01/23") becomes that date as the user leaves the field; text that is no date is refused with a
// message and stays in the field until mended.
#include "platform/core/DateTime.h"

#include <QWidget>

class QCheckBox;
class QDateTimeEdit;
namespace platform {
class TypedDateEntry;
}

// Gives a date picker that stands alone (a range's ends in a dialog) what the program's date field
// has: the short date form of the interface language and dates typed whole, refused with the same
// message.
platform::TypedDateEntry* TakeTypedDates(QDateTimeEdit* picker);

class CVTDateCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CVTDateCtrl(QWidget* parent = nullptr, bool allowEmpty = false);

    void SetAllowEmpty(bool allow);
    bool AllowsEmpty() const { return m_allowEmpty; }

    // No date (null) when empty; else the date, with its time of day only when asked.
    platform::DateTime GetDate(bool withTime = false) const;
    bool IsEmpty() const;
    // A null or invalid date empties a field that allows it; a field that does not keeps its date.
    void SetDate(const platform::DateTime& date, bool withTime = false);
    void ClearDate();
    void Initialize() {}

    QDateTimeEdit* GetPicker() const { return m_picker; }
    QCheckBox* GetCheckBox() const { return m_check; }
    platform::TypedDateEntry* GetTypedEntry() const { return m_typed; }

signals:
    void dateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Notify();

    QCheckBox* m_check;
    QDateTimeEdit* m_picker;
    platform::TypedDateEntry* m_typed;
    bool m_allowEmpty = false;
    bool m_settingFromCode = false;
};
