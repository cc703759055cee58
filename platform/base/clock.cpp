/*
 * Converts between a tick count and calendar fields, and between those and text. Ticks split into
 * a day number and a time of day; the day number goes through a pair of inverse calendar
 * functions. Formatting and parsing share one tokenizer, so both read a format string alike. The
 * current time comes from the system's local time unless a fixed value has been stored, and that
 * value is an atomic shared by all threads.
 */
#include "platform/base/clock.h"

#include <sys/time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdio>
#include <ctime>

namespace plat {
namespace {

constexpr int64_t kTicksPerDay = 86400 * TimeSpan::kTicksPerSecond;
constexpr int64_t kTicksPerMs = 10'000;

constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                  "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days since 0001-01-01 in the proleptic Gregorian calendar (after H. Hinnant).
int64_t daysFromCivil(int64_t y, int m, int d) {
  // Years are counted from 1 March, so the leap day falls at the end and January and February
  // belong to the year before. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, giving
  // 584388 + 135080 - 306 = 719162.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0..399.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // (153 * mp + 2) / 5 is the number of days before month mp counted from March: 0, 31, 61, 92 and
  // so on.
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // 0000-03-01 is 306 days before 0001-01-01
}

struct Civil {
  int year, month, day;
};

// Inverse of daysFromCivil. Day 719162 becomes 719468, which is era 4 and doe 135080; then yoe
// 369, doy 306 and mp 10 lead back to 1 January 1970.
Civil civilFromDays(int64_t z) {
  z += 306;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last term matters on the final day of the
  // 400 years, where it keeps yoe at 399.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(y + (m <= 2)), m, d};
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : days[m - 1];
}

// Rounds down, not toward zero, so ticks before year 1 still get a time of day of 0 or more: tick
// -1 is day -1, on its last tick.
int64_t dayPart(int64_t ticks) { return ticks >= 0 ? ticks / kTicksPerDay : (ticks - kTicksPerDay + 1) / kTicksPerDay; }
int64_t timeOfDay(int64_t ticks) { return ticks - dayPart(ticks) * kTicksPerDay; }

// Widens with zeros but does not cut: 2024 at width 3 stays "2024".
std::string padded(int64_t v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
  return buf;
}

// 0 and 12 both give 12, and 13 gives 1.
int hour12(int h) { return h % 12 == 0 ? 12 : h % 12; }

// Length of the run of `c` starting at i.
size_t runLength(std::string_view fmt, size_t i) {
  size_t n = 1;
  while (i + n < fmt.size() && fmt[i + n] == fmt[i]) ++n;
  return n;
}

// One token of the format: either a field letter with its run length or literal text.
struct Token {
  char letter = 0;  // 0 = literal
  size_t count = 0;
  std::string literal;
};

template <class F>
void tokenize(std::string_view fmt, F&& emit) {
  for (size_t i = 0; i < fmt.size();) {
    char c = fmt[i];
    if (c == '\'' || c == '"') {
      size_t end = fmt.find(c, i + 1);
      // An unclosed quote takes the rest of the format as literal text.
      if (end == std::string_view::npos) end = fmt.size();
      emit(Token{0, 0, std::string(fmt.substr(i + 1, end - i - 1))});
      i = end + 1;
    } else if (c == '\\') {
      emit(Token{0, 0, i + 1 < fmt.size() ? std::string(1, fmt[i + 1]) : std::string()});
      i += 2;
    } else if (c == '%') {
      // Emits nothing but ends a run of letters, so "d%d" is two single-letter fields instead of
      // one "dd".
      ++i;
    } else if (std::string_view("yMdHhmsfFt").find(c) != std::string_view::npos) {
      size_t n = runLength(fmt, i);
      emit(Token{c, n, {}});
      i += n;
    } else {
      emit(Token{0, 0, std::string(1, c)});
      ++i;
    }
  }
}

std::string fraction(int64_t ticksOfSecond, size_t count, bool trim) {
  count = std::min<size_t>(count, 7);
  // Padding to 7 digits first puts the leading zeros in place, and the rest is cut off, not
  // rounded. 1,200,000 ticks become "1200000": "fff" gives "120" and "FFF" gives "12".
  std::string digits = padded(ticksOfSecond, 7).substr(0, count);
  if (trim)
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return digits;
}

}  // namespace

std::optional<DateTime> DateTime::make(int year, int month, int day, int hour, int minute, int second, int ms) {
  // The month must be checked before daysInMonth, which uses it as an array index.
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 || ms > 999)
    return std::nullopt;
  int64_t t = daysFromCivil(year, month, day) * kTicksPerDay;
  t += ((hour * 60LL + minute) * 60 + second) * TimeSpan::kTicksPerSecond + ms * kTicksPerMs;
  return DateTime{t};
}

namespace {
// A fixed clock; kNotFixed is the real one. Atomic: the save writer's thread may read the time.
constexpr int64_t kNotFixed = INT64_MIN;
std::atomic<int64_t> fixedTicks{kNotFixed};
}  // namespace

void Clock::fix(std::optional<DateTime> t) { fixedTicks.store(t ? t->ticks : kNotFixed); }

DateTime DateTime::now() {
  if (int64_t fixed = fixedTicks.load(); fixed != kNotFixed) return DateTime{fixed};
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::time_t secs = tv.tv_sec;
  std::tm local{};
  localtime_r(&secs, &local);
  // The seconds are held at 59 because make refuses a leap second's 60. Microseconds are added
  // afterwards as 10 ticks each, since make takes whole milliseconds.
  auto d = make(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec > 59 ? 59 : local.tm_sec, 0);
  return DateTime{d ? d->ticks + tv.tv_usec * 10 : 0};
}

int DateTime::year() const { return civilFromDays(dayPart(ticks)).year; }
int DateTime::month() const { return civilFromDays(dayPart(ticks)).month; }
int DateTime::day() const { return civilFromDays(dayPart(ticks)).day; }
int DateTime::hour() const { return static_cast<int>(timeOfDay(ticks) / (3600 * TimeSpan::kTicksPerSecond)); }
int DateTime::minute() const { return static_cast<int>(timeOfDay(ticks) / (60 * TimeSpan::kTicksPerSecond) % 60); }
int DateTime::second() const { return static_cast<int>(timeOfDay(ticks) / TimeSpan::kTicksPerSecond % 60); }
int DateTime::millisecond() const { return static_cast<int>(timeOfDay(ticks) / kTicksPerMs % 1000); }
// 0001-01-01 was a Monday.
int DateTime::dayOfWeek() const { return static_cast<int>((dayPart(ticks) % 7 + 7 + 1) % 7); }

std::string Clock::format(const DateTime& t, std::string_view fmt) {
  std::string out;
  int64_t subSecond = timeOfDay(t.ticks) % TimeSpan::kTicksPerSecond;
  tokenize(fmt, [&](const Token& tok) {
    size_t n = tok.count;
    switch (tok.letter) {
      case 0: out += tok.literal; break;
      // For the year 2005, "y" gives "5", "yy" gives "05" and longer runs give "2005".
      case 'y': out += n == 2 ? padded(t.year() % 100, 2) : n == 1 ? std::to_string(t.year() % 100) : padded(t.year(), static_cast<int>(n)); break;
      case 'M': out += n >= 4 ? kMonths[t.month() - 1] : n == 3 ? std::string(kMonths[t.month() - 1], 3) : padded(t.month(), static_cast<int>(n)); break;
      case 'd': out += n >= 4 ? kDays[t.dayOfWeek()] : n == 3 ? std::string(kDays[t.dayOfWeek()], 3) : padded(t.day(), static_cast<int>(n)); break;
      case 'H': out += padded(t.hour(), n >= 2 ? 2 : 1); break;
      case 'h': out += padded(hour12(t.hour()), n >= 2 ? 2 : 1); break;
      case 'm': out += padded(t.minute(), n >= 2 ? 2 : 1); break;
      case 's': out += padded(t.second(), n >= 2 ? 2 : 1); break;
      case 'f': out += fraction(subSecond, n, false); break;
      case 'F': out += fraction(subSecond, n, true); break;
      case 't': out += n >= 2 ? (t.hour() < 12 ? "AM" : "PM") : (t.hour() < 12 ? "A" : "P"); break;
    }
  });
  return out;
}

std::optional<DateTime> Clock::parse(std::string_view text, std::string_view fmt) {
  // Fields the format does not mention keep these values, so a time alone lands on 0001-01-01.
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int64_t frac = 0;
  int pm = -1;  // -1 no designator, 0 AM, 1 PM
  bool twelve = false, ok = true;
  size_t pos = 0;
  // Reads up to maxLen digits at pos and moves past them. With fewer than minLen it fails and
  // leaves pos where it was.
  auto digits = [&](size_t minLen, size_t maxLen) -> std::optional<int> {
    size_t n = 0;
    int v = 0;
    while (n < maxLen && pos + n < text.size() && text[pos + n] >= '0' && text[pos + n] <= '9') {
      v = v * 10 + (text[pos + n] - '0');
      ++n;
    }
    if (n < minLen) return std::nullopt;
    pos += n;
    return v;
  };
  // Matches a name exactly, capitals included; len 0 means the whole name, otherwise its first len
  // letters.
  auto word = [&](auto& names, size_t len) -> std::optional<int> {
    for (size_t i = 0; i < names.size(); ++i) {
      std::string_view name = names[i];
      if (len) name = name.substr(0, len);
      if (text.substr(pos, name.size()) == name) {
        pos += name.size();
        return static_cast<int>(i);
      }
    }
    return std::nullopt;
  };
  tokenize(fmt, [&](const Token& tok) {
    // The tokenizer cannot be stopped early, so tokens after a failure are skipped. This also
    // protects substr, which throws if a mismatched literal has pushed pos past the end.
    if (!ok) return;
    size_t n = tok.count;
    std::optional<int> v;
    switch (tok.letter) {
      case 0:
        ok = text.substr(pos, tok.literal.size()) == tok.literal;
        pos += tok.literal.size();
        return;
      case 'y':
        // Longer runs accept up to 5 digits, but make refuses years above 9999.
        v = n <= 2 ? digits(n, 2) : digits(n, 5);
        if (v && n <= 2) *v += 2000;  // two-digit years land in this century
        if (v) year = *v;
        break;
      case 'M':
        v = n >= 3 ? word(kMonths, n == 3 ? 3 : 0) : digits(n, 2);
        if (v) month = n >= 3 ? *v + 1 : *v;
        break;
      case 'd':
        v = n >= 3 ? word(kDays, n == 3 ? 3 : 0) : digits(n, 2);
        // A day name is read past and sets no field.
        if (v && n <= 2) day = *v;
        break;
      case 'H': if ((v = digits(std::min<size_t>(n, 2), 2))) hour = *v; break;
      case 'h': if ((v = digits(std::min<size_t>(n, 2), 2))) { hour = *v; twelve = true; } break;
      case 'm': if ((v = digits(std::min<size_t>(n, 2), 2))) minute = *v; break;
      case 's': if ((v = digits(std::min<size_t>(n, 2), 2))) second = *v; break;
      case 'f':
      case 'F': {
        size_t start = pos;
        // "F" may match no digits at all, because formatting drops trailing zeros.
        v = digits(tok.letter == 'f' ? std::min<size_t>(n, 7) : 0, std::min<size_t>(n, 7));
        if (v) {
          frac = *v;
          // Scales what was read to ticks: "12" becomes 1,200,000, or 0.12 s.
          for (size_t k = pos - start; k < 7; ++k) frac *= 10;
        }
        break;
      }
      case 't': {
        std::string_view am = n >= 2 ? "AM" : "A", pmText = n >= 2 ? "PM" : "P";
        if (text.substr(pos, am.size()) == am) v = 0;
        else if (text.substr(pos, pmText.size()) == pmText) v = 1;
        // Both designators have the same length, so am.size() serves either.
        if (v) { pm = *v; pos += am.size(); }
        break;
      }
    }
    ok = v.has_value();
  });
  // Text left over after the last token is a failure too.
  if (!ok || pos != text.size()) return std::nullopt;
  if (twelve && (hour < 1 || hour > 12)) return std::nullopt;
  // 12 AM is hour 0, 12 PM stays 12 and 1 PM becomes 13.
  if (pm == 0 && hour == 12) hour = 0;
  if (pm == 1 && hour < 12) hour += 12;
  auto d = DateTime::make(year, month, day, hour, minute, second, 0);
  if (!d) return std::nullopt;
  return DateTime{d->ticks + frac};
}

}  // namespace plat
