#pragma once
// Local date and time, formatting with .NET-style custom format text, time spans.
//
// Format letters: yyyy yy y (year), MM M (month), MMM MMMM (Jan, January), dd d (day),
// ddd dddd (Mon, Monday), HH H (24-hour), hh h (12-hour, 12 for 0 and 12), mm m (minute),
// ss s (second), f..fffffff / F..FFFFFFF (fraction, F drops trailing zeros), tt t (AM/PM,
// A/P). 'text' and "text" are literal, \x is a literal x, %x lets one letter stand alone.
// Any other character is copied. A format of a single letter is read as that custom letter.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// A length of time in 100 ns ticks, as .NET counts.
struct TimeSpan {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  int64_t ticks = 0;

  static TimeSpan fromSeconds(double s) { return {static_cast<int64_t>(s * kTicksPerSecond)}; }
  double totalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  double totalMinutes() const { return totalSeconds() / 60; }
  double totalHours() const { return totalSeconds() / 3600; }
  double totalDays() const { return totalSeconds() / 86400; }
  // Components of the span, truncated toward zero as .NET does.
  int days() const { return static_cast<int>(ticks / (86400 * kTicksPerSecond)); }
  int hours() const { return static_cast<int>(ticks / (3600 * kTicksPerSecond) % 24); }
  int minutes() const { return static_cast<int>(ticks / (60 * kTicksPerSecond) % 60); }
  int seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
  TimeSpan abs() const { return {ticks < 0 ? -ticks : ticks}; }
  auto operator<=>(const TimeSpan&) const = default;
};

// A local civil date and time (no zone), stored as ticks since 0001-01-01 00:00.
struct DateTime {
  int64_t ticks = 0;

  // Fields out of range (month 13, 31 April, hour 24...) give nothing.
  static std::optional<DateTime> make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                      int millisecond = 0);
  static DateTime now();

  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  int millisecond() const;
  int dayOfWeek() const;  // 0 = Sunday

  DateTime operator+(TimeSpan s) const { return {ticks + s.ticks}; }
  DateTime operator-(TimeSpan s) const { return {ticks - s.ticks}; }
  TimeSpan operator-(DateTime o) const { return {ticks - o.ticks}; }
  auto operator<=>(const DateTime&) const = default;
};

struct Clock {
  static DateTime now() { return DateTime::now(); }
  // Stands the device clock still at `t` (tests and scripts walk it by hand, across days);
  // nothing goes back to the real clock. Every DateTime::now() reads it.
  static void fix(std::optional<DateTime> t);
  static std::string format(const DateTime& t, std::string_view fmt);
  // Exact parse of text written with `fmt`. 12-hour hours without a tt field are taken as
  // written (12 stays 12), as .NET does.
  static std::optional<DateTime> parse(std::string_view text, std::string_view fmt);
  // The absolute length of time between two moments.
  static TimeSpan between(const DateTime& a, const DateTime& b) { return (a - b).abs(); }
  static TimeSpan sinceNow(const DateTime& t) { return between(now(), t); }
};

}  // namespace plat
