/*
 * Reads typed dates against the order in which a locale writes day, month and year.
 * ShortDateFormat yields the pattern, DateOrderOf reduces a pattern to an order, and
 * ParseTypedDate takes that order as an argument, so parsing itself never consults the locale. The
 * parser splits the text into runs of digits, assigns the runs to year, month and day, and leaves
 * the calendar check to DateTime::SetDate.
 */
#include "platform/core/TypedDate.h"

#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <string>
#include <vector>

namespace platform {

QString ShortDateFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // The lookarounds match exactly two y's: "dd.MM.yy" becomes "dd.MM.yyyy", while an existing
    // "yyyy" stays as it is instead of being doubled.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

DateOrder DateOrderOf(const QString& format) {
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    const qsizetype year = format.indexOf(QLatin1Char('y'));
    // indexOf gives -1 for a letter that is absent, so each comparison first rules that out.
    if (year >= 0 && (day < 0 || year < day) && (month < 0 || year < month))
        return DateOrder::YearMonthDay;
    if (day >= 0 && month >= 0 && day < month)
        return DateOrder::DayMonthYear;
    return DateOrder::MonthDayYear;
}

std::optional<DateTime> ParseTypedDate(std::string_view text, DateOrder order) {
    auto isSeparator = [](char c) { return c == '/' || c == '.' || c == '-' || c == ' ' || c == '\t'; };
    // The numbers, as written (their digit count tells a year from a day).
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i; // blanks before the date
    // Starts true so that the first digit opens a part; parts.back() needs one to exist.
    bool separatorBefore = true;
    while (i < text.size()) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (separatorBefore)
                parts.emplace_back();
            parts.back() += c;
            separatorBefore = false;
            ++i;
        } else if (isSeparator(c) && !parts.empty()) {
            // One mark between two numbers ("/", "." or "-"), blanks around it allowed.
            int marks = 0;
            while (i < text.size() && isSeparator(text[i])) {
                if (text[i] != ' ' && text[i] != '\t')
                    ++marks;
                ++i;
            }
            // "1//15" counts two marks and "1/15/" ends on one, so both are refused; trailing
            // blanks alone count none and pass.
            if (marks > 1 || (marks == 1 && i == text.size()))
                return std::nullopt;
            separatorBefore = true;
        } else {
            return std::nullopt;
        }
    }
    if (parts.size() != 3)
        return std::nullopt;
    // Four digits at most also keep std::stoi below from overflowing.
    for (const std::string& p : parts)
        if (p.size() > 4)
            return std::nullopt;
    std::array<size_t, 3> at{}; // positions of year, month, day
    if (parts[0].size() == 4 || order == DateOrder::YearMonthDay)
        at = {0, 1, 2};
    else if (order == DateOrder::DayMonthYear)
        at = {2, 1, 0};
    else
        at = {2, 0, 1};
    const std::string& yearText = parts[at[0]];
    const std::string& monthText = parts[at[1]];
    const std::string& dayText = parts[at[2]];
    if (monthText.size() > 2 || dayText.size() > 2 || yearText.size() == 3)
        return std::nullopt;
    int year = std::stoi(yearText);
    // The digit count decides, not the value: "49" becomes 2049, but "0049" goes on as year 49.
    if (yearText.size() <= 2)
        year += year < 50 ? 2000 : 1900;
    DateTime date;
    if (!date.SetDate(year, std::stoi(monthText), std::stoi(dayText)))
        return std::nullopt;
    return date;
}

} // namespace platform
