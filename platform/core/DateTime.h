#pragma once
// A calendar date and time counted in days since midnight of 30 December 1899, with the three states
// the herd data needs: a valid date, an invalid one (a date that does not exist) and no date at all.
// Two valid dates less than half a second apart are the same date.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QDateTime;
class QDate;

namespace platform {

class DateTime {
public:
    enum Status { valid = 0, invalid = 1, null = 2 };

    // Half a second in days: dates closer than this are equal.
    static constexpr double kTolerance = 5.787037037037037e-6;

    DateTime() = default; // no date
    explicit DateTime(double days);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static DateTime Null() { return DateTime(); }
    static DateTime Invalid();
    static DateTime Now();   // local time of the system clock
    static DateTime Today(); // today at 00:00:00
    static DateTime FromQDateTime(const QDateTime& dt);
    static DateTime FromQDate(const QDate& d);

    Status GetStatus() const { return m_status; }
    void SetStatus(Status s) { m_status = s; }
    bool IsValid() const { return m_status == valid; }
    bool IsNull() const { return m_status == null; }

    // Sets the date (and time); an impossible date leaves the value invalid.
    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
    bool SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }

    double Days() const { return m_days; }

    // Parts of a valid date; -1 when not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 Sunday .. 7 Saturday
    int GetDayOfYear() const; // 1 .. 366

    // The same day at 00:00:00.
    DateTime DateOnly() const;

    DateTime AddDays(double days) const;
    // Difference in days (this - other); 0 when either is not valid.
    double DaysSince(const DateTime& other) const;
    // Whole days from `from` to `to`, counted with the half-second tolerance (negative when `to`
    // is earlier).
    static int WholeDaysBetween(const DateTime& from, const DateTime& to);

    // Comparisons: valid dates compare with the tolerance; a null or invalid date is equal only to
    // one of the same state and is neither before nor after any date.
    // They are inline: record walks over a whole herd compare dates millions of times.
    bool operator==(const DateTime& o) const {
        if (m_status != valid || o.m_status != valid)
            return m_status == o.m_status;
        return std::fabs(Linearise(m_days) - Linearise(o.m_days)) < kTolerance;
    }
    bool operator!=(const DateTime& o) const { return !(*this == o); }
    bool operator<(const DateTime& o) const {
        if (m_status != valid || o.m_status != valid)
            return false;
        return Linearise(m_days) < Linearise(o.m_days) - kTolerance;
    }
    bool operator>(const DateTime& o) const { return o < *this; }
    bool operator<=(const DateTime& o) const {
        if (m_status != valid || o.m_status != valid)
            return false;
        return *this < o || *this == o;
    }
    bool operator>=(const DateTime& o) const { return o <= *this; }

    // The 14-digit stored form YYYYMMDDhhmmss; empty for a date that is not valid.
    std::string ToDBString() const;
    // Reads six numbers in the stored form (14 digits, possibly stored as an integer). Six numbers
    // give that date (invalid when it does not exist); anything else gives no date.
    static DateTime FromDBString(std::string_view text);

    // ISO form "YYYY-MM-DD hh:mm:ss" for logs and tests; empty when not valid.
    std::string ToIsoString() const;
    QDateTime ToQDateTime() const; // invalid QDateTime when not valid

private:
    // Serial values before the epoch keep their time of day as a positive fraction; this turns them
    // into a plain signed day count.
    static double Linearise(double serial) {
        if (serial >= 0)
            return serial;
        const double whole = std::ceil(serial); // towards zero for negatives
        return whole + std::fabs(serial - whole);
    }
    struct Parts {
        int year, month, day, hour, minute, second;
    };
    std::optional<Parts> Split() const;

    double m_days = 0.0;
    Status m_status = null;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month); // -1 outside 1..12

} // namespace platform
