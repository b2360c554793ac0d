#pragma once
// The date editor of the grid's date cells: a date field in the user's short date format with a
// drop-down calendar and, where a cell may hold no date, a check box that clears it. "No date"
// shows as an empty field. Every change, every closing of the calendar and every key other than
// the arrows is reported with dateCommand(), which the grid takes as the cell's change.
#include "platform/core/DateTime.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;

class CPXDateCtrl : public QWidget {
    Q_OBJECT
public:
    CPXDateCtrl(QWidget* parent, bool allowNone);

    // The shown date at 00:00:00; a null date when no date is shown.
    platform::DateTime GetDate() const;
    // Shows the date; a null or invalid date shows no date.
    void SetDate(const platform::DateTime& date);
    bool IsNone() const { return m_none; }
    void SetNone();
    bool AllowsNone() const { return m_check != nullptr; }

    QDateEdit* DateEdit() const { return m_edit; }
    QCheckBox* NoneCheckBox() const { return m_check; }

signals:
    void dateCommand();
    void focusEntered();
    void focusLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowNone(bool none);
    void OnFocusChanged(QWidget* old, QWidget* now);

    QCheckBox* m_check = nullptr;
    QDateEdit* m_edit;
    QWidget* m_calendar;
    bool m_none = false;
    bool m_byCode = false; // our own changes are not the user's
};
