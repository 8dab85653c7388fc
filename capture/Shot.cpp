#include "capture/Shot.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace tolvane {

namespace {

// A decimal integer with an optional leading sign and nothing else.
std::optional<std::int64_t> integer(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  }
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Days from 1970-01-01 of a proleptic Gregorian date, with the numbers taken
// as they come (a month of 13 simply counts on), checked against overflow.
std::optional<std::int64_t> daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Only January and February count as months 10 and 11 of the year before;
  // any other number, 0 and negatives too, counts from March of its own year.
  const bool early = m == 1 || m == 2;
  std::int64_t year, month, days;
  if (__builtin_sub_overflow(y, early ? 1 : 0, &year)) return std::nullopt;
  if (__builtin_add_overflow(m, early ? 9 : -3, &month)) return std::nullopt;
  const std::int64_t era = year / 400;
  const std::int64_t yoe = year - era * 400;
  std::int64_t monthDays;
  if (__builtin_mul_overflow(month, 153, &monthDays) || __builtin_add_overflow(monthDays, 2, &monthDays))
    return std::nullopt;
  if (__builtin_mul_overflow(era, 146097, &days)) return std::nullopt;
  if (__builtin_add_overflow(days, yoe * 365 + yoe / 4 - yoe / 100, &days)) return std::nullopt;
  if (__builtin_add_overflow(days, monthDays / 5, &days)) return std::nullopt;
  if (__builtin_add_overflow(days, d, &days)) return std::nullopt;
  if (__builtin_sub_overflow(days, 719469, &days)) return std::nullopt;
  return days;
}

// Two decimal digits at text[at], or -1.
int twoDigits(std::string_view text, std::size_t at) {
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

// True when text is a date and time that the calendar and the clock hold, in
// the EXIF form YYYY:MM:DD HH:MM:SS: a month from 1 to 12, a day that month
// has (29 February only in a leap year), an hour below 24, minutes and
// seconds below 60.
bool onCalendar(std::string_view text) {
  if (text.size() != 19) return false;
  for (std::size_t at : {4, 7, 13, 16})
    if (text[at] != ':') return false;
  if (text[10] != ' ') return false;
  const int century = twoDigits(text, 0), yearInCentury = twoDigits(text, 2);
  const int month = twoDigits(text, 5), day = twoDigits(text, 8);
  const int hour = twoDigits(text, 11), minute = twoDigits(text, 14), second = twoDigits(text, 17);
  if (century < 0 || yearInCentury < 0 || month < 1 || month > 12 || day < 1) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  const int year = century * 100 + yearInCentury;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return day <= monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

std::string Shot::text(std::int64_t seconds) {
  // Days and the second of the day, then the civil date of the day count
  // (the inverse of daysFromCivil, for the proleptic Gregorian calendar).
  std::int64_t days = seconds / 86400, of = seconds % 86400;
  if (of < 0) {
    of += 86400;
    --days;
  }
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char out[96];
  std::snprintf(out, sizeof out, "%04lld:%02lld:%02lld %02lld:%02lld:%02lld", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(of / 3600),
                static_cast<long long>(of / 60 % 60), static_cast<long long>(of % 60));
  return out;
}

std::int64_t Shot::day() const {
  // The first ten characters (not bytes), without their colons.
  std::string digits;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < captured.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(captured[i]);
    if ((c & 0xC0) != 0x80 && ++characters > 10) break;
    if (c != ':') digits.push_back(static_cast<char>(c));
  }
  return integer(digits).value_or(0);
}

bool Shot::valid() const { return onCalendar(captured) && day() > 19700101; }

std::optional<std::int64_t> Shot::seconds(std::string_view text) {
  std::vector<std::int64_t> numbers;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(": ", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) {
      if (auto n = integer(text.substr(start, end - start))) numbers.push_back(*n);
    }
    start = end + 1;
  }
  if (numbers.size() != 6) return std::nullopt;
  auto days = daysFromCivil(numbers[0], numbers[1], numbers[2]);
  if (!days) return std::nullopt;
  std::int64_t total, part;
  if (__builtin_mul_overflow(*days, 86400, &total)) return std::nullopt;
  if (__builtin_mul_overflow(numbers[3], 3600, &part) || __builtin_add_overflow(total, part, &total))
    return std::nullopt;
  if (__builtin_mul_overflow(numbers[4], 60, &part) || __builtin_add_overflow(total, part, &total)) return std::nullopt;
  if (__builtin_add_overflow(total, numbers[5], &total)) return std::nullopt;
  return total;
}

}  // namespace tolvane
