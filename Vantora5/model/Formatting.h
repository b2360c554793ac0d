#pragma once
// How property values are written wherever they are shown: whole numbers, decimals with "." as
// decimal point, money, and dates in the display form of the interface language.
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

#include <string>
#include <string_view>

std::string FormatInteger(int value);
std::string FormatDecimal(double value, int decimals);
// Whole units, ".", two digits of cents (further decimals are dropped, not rounded). With the
// symbol: "$12.50" (the symbol in front; "$" when none is given), or "12.50(000)TL" in Turkish.
std::string FormatCurrency(const platform::Currency& value, const char* symbol, bool withSymbol);
// "Jan 5, 2024" in English, "5 ene 2024" in the other languages; "Jan 2024" / "ene 2024" with the
// month-and-year flag; "" for no date.
std::string FormatDisplayDate(const platform::DateTime& date, bool monthAndYearOnly = false);
// Reads the display form back (hyphens may stand for blanks); a two-digit year 51..99 is 19xx and
// 0..50 is 20xx. A day the month does not have is refused.
bool ParseDisplayDate(std::string_view text, platform::DateTime& date);
// The twelve month names of the current language, loaded on first use.
const std::string& GetMonthName(int month);
// Forgets the loaded month names, so the next use loads those of the current language.
void ResetMonthNames();
