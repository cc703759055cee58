/*
 * Checks how dates are written as text and read back, how ticks and time spans are reckoned, and
 * where the current time comes from. Formatting and parsing run over tables of cases, with
 * expected dates built by one helper that rejects impossible ones. Two tests change process-wide
 * state, the time zone and the fixed clock, and each must put it back before it ends, or later
 * tests would see the wrong time.
 */
#include <gtest/gtest.h>

#include "platform/base/clock.h"

using namespace plat;

namespace {

// DateTime::make returns nothing for an impossible date. Throwing here makes a mistyped table
// entry fail the test instead of being dereferenced.
DateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
  auto t = DateTime::make(y, mo, d, h, mi, s, ms);
  if (!t) throw std::logic_error("bad test date");
  return *t;
}

TEST(Clock, FormatsLikeDotNet) {
  struct Case {
    DateTime t;
    const char* fmt;
    const char* want;
  };
  // Midnight and noon both show as 12 on a 12-hour clock. With 500 ms, "fffff" pads to 50000 while
  // "FFFFF" drops the trailing zeros and leaves 5. Quotes and a backslash keep letters as plain
  // text, and the percent sign lets a lone "d" stand for the day.
  const Case cases[] = {
      // The save slot key: 12-hour clock without a marker.
      {at(2024, 3, 7, 0, 5, 9), "yyyy-MM-dd hh:mm:ss", "2024-03-07 12:05:09"},
      {at(2024, 3, 7, 12, 30, 0), "yyyy-MM-dd hh:mm:ss", "2024-03-07 12:30:00"},
      {at(2024, 3, 7, 13, 0, 1), "yyyy-MM-dd hh:mm:ss", "2024-03-07 01:00:01"},
      {at(2024, 3, 7, 23, 59, 59), "yyyy-MM-dd hh:mm:ss", "2024-03-07 11:59:59"},
      {at(2024, 3, 7, 11, 59, 59), "yyyy-MM-dd hh:mm:ss", "2024-03-07 11:59:59"},
      {at(2024, 3, 7, 0, 5, 9), "yyyy-MM-dd HH:mm:ss", "2024-03-07 00:05:09"},
      {at(2024, 3, 7, 13, 0, 1), "h:m:s tt", "1:0:1 PM"},
      {at(2024, 3, 7, 0, 0, 0), "hh tt t", "12 AM A"},
      {at(2024, 3, 7, 12, 0, 0), "hh tt", "12 PM"},
      {at(2024, 3, 7, 9, 4, 3), "H", "9"},
      {at(2999, 12, 31, 9, 4, 3), "d/M/yy", "31/12/99"},
      {at(2024, 1, 1, 0, 0, 0), "ddd dddd MMM MMMM", "Mon Monday Jan January"},
      {at(2024, 3, 7, 1, 2, 3, 45), "ss.fff ss.FFF", "03.045 03.045"},
      {at(2024, 3, 7, 1, 2, 3, 500), "fffff|FFFFF|F", "50000|5|5"},
      {at(2024, 3, 7, 1, 2, 3), "'yyyy' \"MM\" \\d %d", "yyyy MM d 7"},
      {at(2024, 3, 7, 1, 2, 3), "yyyy年MM月dd日", "2024年03月07日"},
      {at(5, 3, 7, 1, 2, 3), "yyyy", "0005"},
  };
  for (const auto& c : cases) EXPECT_EQ(Clock::format(c.t, c.fmt), c.want) << c.fmt;
}

TEST(Clock, ParsesWhatItFormats) {
  const char* formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd hh:mm:ss tt", "dd MMMM yyyy h:mm tt", "yyyy/MM/dd HH:mm:ss.fff"};
  const DateTime times[] = {at(2024, 3, 7, 0, 5, 9), at(2024, 2, 29, 12, 0, 0), at(1999, 12, 31, 23, 59, 59, 123),
                            at(2024, 7, 1, 13, 7, 0)};
  for (const char* f : formats) {
    for (const DateTime& t : times) {
      // Text is compared, not time, because a format may lose part of it: 23:59:59.123 written
      // without fractions comes back as 23:59:59.000, yet prints the same.
      std::string text = Clock::format(t, f);
      auto back = Clock::parse(text, f);
      ASSERT_TRUE(back) << text << " / " << f;
      // Only what the format shows comes back.
      EXPECT_EQ(Clock::format(*back, f), text);
    }
  }
  // Compares with a known date, since mistakes that cancel out between format() and parse() would
  // pass the loop.
  EXPECT_EQ(Clock::parse("2024-03-07 13:00:01", "yyyy-MM-dd HH:mm:ss"), at(2024, 3, 7, 13, 0, 1));
}

TEST(Clock, TwelveHourTextWithoutMarkerReadsAsWritten) {
  // The slot key loses AM/PM: "01" comes back as 1 o'clock, "12" as noon.
  EXPECT_EQ(Clock::parse("2024-03-07 01:00:01", "yyyy-MM-dd hh:mm:ss"), at(2024, 3, 7, 1, 0, 1));
  EXPECT_EQ(Clock::parse("2024-03-07 12:05:09", "yyyy-MM-dd hh:mm:ss"), at(2024, 3, 7, 12, 5, 9));
  // With a marker, 12 AM is hour 0, 12 PM stays 12, and 1 PM becomes 13.
  EXPECT_EQ(Clock::parse("12:05 AM", "hh:mm tt")->hour(), 0);
  EXPECT_EQ(Clock::parse("12:05 PM", "hh:mm tt")->hour(), 12);
  EXPECT_EQ(Clock::parse("01:05 PM", "hh:mm tt")->hour(), 13);
}

TEST(Clock, RefusesTextThatDoesNotFit) {
  // Each text breaks one rule: a day, month, hour or minute out of range, missing seconds, a
  // trailing space, the wrong separator, nothing at all, or digits that are not ASCII.
  const char* bad[] = {"2023-02-29 00:00:00", "2024-13-01 00:00:00", "2024-01-01 24:00:00", "2024-01-01 00:60:00",
                       "2024-01-01 00:00", "2024-01-01 00:00:00 ", "2024/01/01 00:00:00", "", "二〇二四-01-01 00:00:00"};
  for (const char* t : bad) EXPECT_FALSE(Clock::parse(t, "yyyy-MM-dd HH:mm:ss")) << t;
  EXPECT_FALSE(Clock::parse("00:05", "hh:mm"));  // 12-hour clocks have no hour 0
  EXPECT_FALSE(DateTime::make(2023, 4, 31));
  EXPECT_FALSE(DateTime::make(0, 1, 1));
}

TEST(Clock, TicksAndSpansMatchDotNet) {
  // new DateTime(2000, 1, 1).Ticks
  EXPECT_EQ(at(2000, 1, 1, 0, 0, 0).ticks, 630822816000000000LL);
  EXPECT_EQ(at(1, 1, 1, 0, 0, 0).ticks, 0);
  DateTime a = at(2024, 3, 1, 23, 0, 0), b = at(2024, 2, 28, 1, 2, 3);
  TimeSpan s = Clock::between(b, a);
  // The order of the two dates does not matter; the span is never negative here.
  EXPECT_EQ(s, Clock::between(a, b));
  EXPECT_EQ(s.days(), 2);  // 2024 is a leap year: 28 Feb -> 1 Mar is two days
  // From 01:02:03 to 23:00:00 is 21:57:57 on top of the two whole days.
  EXPECT_EQ(s.hours(), 21);
  EXPECT_EQ(s.minutes(), 57);
  EXPECT_EQ(s.seconds(), 57);
  EXPECT_EQ(a + TimeSpan::fromSeconds(3600), at(2024, 3, 2, 0, 0, 0));
  // Days count from Sunday as 0.
  EXPECT_EQ(at(2024, 3, 7, 0, 0, 0).dayOfWeek(), 4);  // a Thursday
}

TEST(Clock, NowIsTheLocalTime) {
  setenv("TZ", "Asia/Shanghai", 1);
  // The C library picks up a changed TZ through tzset(), so it is called after setting and again
  // after removing it.
  tzset();
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  DateTime now = Clock::now();
  unsetenv("TZ");
  tzset();
  EXPECT_EQ(now.year(), local.tm_year + 1900);
  EXPECT_EQ(now.month(), local.tm_mon + 1);
  // The minute may turn between the two readings. Counting minutes of the day keeps 10:59 and
  // 11:00 one apart.
  EXPECT_NEAR(now.hour() * 60 + now.minute(), local.tm_hour * 60 + local.tm_min, 1);
}

}  // namespace

// Tests stand the clock still and walk it by hand; letting go gives the real clock back.
TEST(Clock, AFixedClockStandsStillUntilReleased) {
  auto t = *DateTime::make(2030, 1, 2, 20, 0, 0);
  Clock::fix(t);
  EXPECT_EQ(Clock::now(), t);
  // Both ways of asking for the time obey the fixed clock.
  EXPECT_EQ(DateTime::now(), t);
  Clock::fix(t + TimeSpan::fromSeconds(1));
  EXPECT_EQ(Clock::now().second(), 1);
  // Without this release every later test in the process would still read 2030.
  Clock::fix(std::nullopt);
  EXPECT_LT(Clock::now().year(), 2030);
}
