#include <cstdio>

#include "match/FinderSteps.h"

namespace tolvane {

namespace {

// Year, month and day of a count of days since 1970-01-01, in the proleptic
// Gregorian calendar, as YYYYMMDD.
std::int64_t civilDay(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // March is 0
  const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return year * 10000 + month * 100 + day;
}

}  // namespace

std::int64_t FinderSteps::dayBefore(std::int64_t day) {
  if (day <= 0) return 0;
  // Noon of the day as a capture text, so that the arithmetic is the one
  // every capture time goes through.
  char noon[64];
  std::snprintf(noon, sizeof noon, "%04lld:%02lld:%02lld 12:00:00", static_cast<long long>(day / 10000),
                static_cast<long long>(day / 100 % 100), static_cast<long long>(day % 100));
  const std::int64_t before = Shot::seconds(noon).value_or(0) - 86400;
  const std::int64_t days = before / 86400 - (before % 86400 < 0 ? 1 : 0);
  return civilDay(days);
}

}  // namespace tolvane
