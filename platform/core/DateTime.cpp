#include "platform/core/DateTime.h"

#include <QDateTime>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;

// Days from 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Constant-initialised: dates built during the static initialisation of other files need it.
constexpr int64_t kEpoch = DaysFromCivil(1899, 12, 30);
// The first and last day numbers (from the epoch) of the years a date can have.
constexpr int64_t kFirstDay = DaysFromCivil(kMinYear, 1, 1) - kEpoch;
constexpr int64_t kLastDay = DaysFromCivil(kMaxYear, 12, 31) - kEpoch;

// The day number and second of the day a serial stands for, rounded to the nearest second first so
// that 23:59:59.6 is the next day's midnight.
void SplitSerial(double serial, int64_t& dayNumber, int64_t& seconds) {
    const double whole = std::trunc(serial);
    const double frac = std::fabs(serial - whole);
    seconds = std::llround(frac * 86400.0);
    dayNumber = static_cast<int64_t>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++dayNumber; // the time of day always counts forwards, also before the epoch
    }
}

} // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return -1;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

DateTime::DateTime(double days) : m_days(days), m_status(std::isfinite(days) ? valid : invalid) {
    // Far outside the years (or beyond what a day number holds) first, then to the exact day.
    if (m_status == valid && std::fabs(days) > 4e6) {
        m_status = invalid;
    } else if (m_status == valid) {
        int64_t dayNumber = 0, seconds = 0;
        SplitSerial(days, dayNumber, seconds);
        if (dayNumber < kFirstDay || dayNumber > kLastDay)
            m_status = invalid;
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
}

DateTime DateTime::Invalid() {
    DateTime d;
    d.m_status = invalid;
    return d;
}

DateTime DateTime::Now() { return FromQDateTime(QDateTime::currentDateTime()); }

DateTime DateTime::Today() { return Now().DateOnly(); }

DateTime DateTime::FromQDateTime(const QDateTime& dt) {
    if (!dt.isValid())
        return Invalid();
    const QDate d = dt.date();
    const QTime t = dt.time();
    return DateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

DateTime DateTime::FromQDate(const QDate& d) {
    if (!d.isValid())
        return Invalid();
    return DateTime(d.year(), d.month(), d.day());
}

bool DateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
        m_days = 0;
        m_status = invalid;
        return false;
    }
    const double date = static_cast<double>(DaysFromCivil(year, month, day) - kEpoch);
    const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
    // Before the epoch the time of day still counts forwards from midnight: the fraction is added
    // to the absolute value, as the stored serial numbers of older programs have it.
    m_days = date >= 0 ? date + time : date - time;
    m_status = valid;
    return true;
}

std::optional<DateTime::Parts> DateTime::Split() const {
    if (m_status != valid)
        return std::nullopt;
    int64_t dayNumber = 0, seconds = 0;
    SplitSerial(m_days, dayNumber, seconds);
    Parts p{};
    CivilFromDays(dayNumber + kEpoch, p.year, p.month, p.day);
    if (p.year < kMinYear || p.year > kMaxYear)
        return std::nullopt;
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    return p;
}

int DateTime::GetYear() const { auto p = Split(); return p ? p->year : -1; }
int DateTime::GetMonth() const { auto p = Split(); return p ? p->month : -1; }
int DateTime::GetDay() const { auto p = Split(); return p ? p->day : -1; }
int DateTime::GetHour() const { auto p = Split(); return p ? p->hour : -1; }
int DateTime::GetMinute() const { auto p = Split(); return p ? p->minute : -1; }
int DateTime::GetSecond() const { auto p = Split(); return p ? p->second : -1; }

int DateTime::GetDayOfWeek() const {
    auto p = Split();
    if (!p)
        return -1;
    const int64_t days = DaysFromCivil(p->year, p->month, p->day); // 1970-01-01 was a Thursday
    return static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;
}

int DateTime::GetDayOfYear() const {
    auto p = Split();
    if (!p)
        return -1;
    return static_cast<int>(DaysFromCivil(p->year, p->month, p->day) - DaysFromCivil(p->year, 1, 1)) + 1;
}

DateTime DateTime::DateOnly() const {
    auto p = Split();
    if (!p)
        return *this;
    return DateTime(p->year, p->month, p->day);
}

namespace {
// The signed day count of Linearise back to a serial value.
double Serialise(double linear) {
    if (linear >= 0)
        return linear;
    const double whole = std::floor(linear);
    const double frac = linear - whole;
    return whole - frac;
}
} // namespace

DateTime DateTime::AddDays(double days) const {
    if (m_status != valid)
        return *this;
    return DateTime(Serialise(Linearise(m_days) + days));
}

double DateTime::DaysSince(const DateTime& other) const {
    if (m_status != valid || other.m_status != valid)
        return 0;
    return Linearise(m_days) - Linearise(other.m_days);
}

int DateTime::WholeDaysBetween(const DateTime& from, const DateTime& to) {
    const double diff = to.DaysSince(from);
    return static_cast<int>(diff >= 0 ? std::floor(diff + kTolerance) : -std::floor(-diff + kTolerance));
}

std::string DateTime::ToDBString() const {
    auto p = Split();
    if (!p)
        return {};
    // Digit by digit rather than through printf: every date a statement binds is written here. The
    // year lies within four digits (kMinYear to kMaxYear).
    std::string text(14, '0');
    auto put = [&text](size_t end, int value) {
        for (size_t i = end; value > 0; value /= 10)
            text[--i] = static_cast<char>('0' + value % 10);
    };
    put(4, p->year);
    put(6, p->month);
    put(8, p->day);
    put(10, p->hour);
    put(12, p->minute);
    put(14, p->second);
    return text;
}

DateTime DateTime::FromDBString(std::string_view text) {
    // Six numbers: four digits of year and two each of the rest. A value stored as an integer has
    // the same digits.
    if (text.size() != 14)
        return DateTime();
    int v[6];
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    size_t pos = 0;
    for (int i = 0; i < 6; ++i) {
        int n = 0;
        for (int k = 0; k < widths[i]; ++k) {
            const char c = text[pos++];
            if (c < '0' || c > '9')
                return DateTime();
            n = n * 10 + (c - '0');
        }
        v[i] = n;
    }
    return DateTime(v[0], v[1], v[2], v[3], v[4], v[5]);
}

std::string DateTime::ToIsoString() const {
    auto p = Split();
    if (!p)
        return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p->year, p->month, p->day, p->hour,
                  p->minute, p->second);
    return buf;
}

QDateTime DateTime::ToQDateTime() const {
    auto p = Split();
    if (!p)
        return QDateTime();
    return QDateTime(QDate(p->year, p->month, p->day), QTime(p->hour, p->minute, p->second));
}

} // namespace platform
