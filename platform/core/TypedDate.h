#pragma once
// Dates as users type and read them in their short form ("1/15/2023", "15/01/2023", "15.01.2023"):
// the form the interface language writes, and the one reader of a date typed whole.
#include "platform/core/DateTime.h"

#include <QString>
#include <optional>
#include <string_view>

namespace platform {

// The order of day, month and year in a short date form.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The default locale's short date form with a four-digit year: a two-digit year shown would hide
// which century a typed year was taken for.
QString ShortDateFormat();
// The order of the parts of a date form such as "M/d/yyyy" or "dd.MM.yyyy" (Qt's letters).
DateOrder DateOrderOf(const QString& format);

// A date typed whole: three numbers in the given order, separated by "/", ".", "-" or blanks, with or
// without leading zeros. A year of one or two digits is 2000-2049 for 0-49 and 1950-1999 for 50-99;
// a four-digit year stands as typed, and a four-digit first number is a year in any order
// ("2023-01-15"). Anything else is no date: a day the month does not have, month 13, a missing or
// extra part, letters.
std::optional<DateTime> ParseTypedDate(std::string_view text, DateOrder order);

} // namespace platform
