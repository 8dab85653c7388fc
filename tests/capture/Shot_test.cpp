/*
 * Checks how Shot turns its capture text into a day number, a validity verdict and seconds since
 * 1970, and back into text. The three readings differ in strictness: a text may have a day or
 * seconds and still not be valid. ShotTimes compares all three per text, ShotCalendar looks only
 * at validity, and the remaining tests cover text() and equality.
 */
#include "capture/Shot.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

struct ShotCase {
  const char* captured;
  std::int64_t day;
  bool valid;
  std::optional<std::int64_t> seconds;
  friend void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.captured; }
};

class ShotTimes : public testing::TestWithParam<ShotCase> {};

TEST_P(ShotTimes, DayValidAndSeconds) {
  const ShotCase& c = GetParam();
  Shot shot;
  shot.captured = c.captured;
  EXPECT_EQ(shot.day(), c.day) << c.captured;
  EXPECT_EQ(shot.valid(), c.valid) << c.captured;
  EXPECT_EQ(shot.seconds(), c.seconds) << c.captured;
  // The index keeps a valid time as its seconds and gives back the same text.
  if (c.valid) {
    // A row marked valid must also give its seconds, since the optional is dereferenced here
    // unchecked.
    EXPECT_EQ(Shot::text(*c.seconds), c.captured);
  }
}

// Second -1 must round down to the previous day; division towards zero would land in 1970.
// 4107542399 is past the signed 32-bit range and is the last second of February 2100, which is no
// leap year, whereas 2000 is one.
TEST(Shot, TextOfSecondsBeforeAndLongAfter1970) {
  EXPECT_EQ(Shot::text(-1), "1969:12:31 23:59:59");
  EXPECT_EQ(Shot::text(0), "1970:01:01 00:00:00");
  EXPECT_EQ(Shot::text(4107542399), "2100:02:28 23:59:59");
  EXPECT_EQ(Shot::text(951782400), "2000:02:29 00:00:00");
}

// The expected day is the first ten characters read as a number without their colons, so
// "+2024:05:0" gives 2024050. Seconds apply no time zone: 2024:05:06 starts at 1714953600, and
// 07:08:09 adds 25689. The first day of 1970 and those before it have seconds but are not valid;
// 1970:01:02 is.
INSTANTIATE_TEST_SUITE_P(
    Shot, ShotTimes,
    testing::Values(ShotCase{"2024:05:06 07:08:09", 20240506, true, 1714979289},
                    ShotCase{"1970:01:02 00:00:00", 19700102, true, 86400},
                    ShotCase{"1970:01:01 00:00:00", 19700101, false, 0}, ShotCase{"", 0, false, std::nullopt},
                    // Month 0 counts back from March of year 0, not from the year before.
                    ShotCase{"0000:00:00 00:00:00", 0, false, -62169984000},
                    ShotCase{"2023:00:01 00:00:00", 20230001, false, 1669766400},
                    // A fraction written into the time: wrong length, five numbers.
                    ShotCase{"2024:05:06 07:08:09.25", 20240506, false, std::nullopt},
                    ShotCase{"2024-05-06 07:08:09", 0, false, std::nullopt},
                    // Seconds take the numbers as they come (a 13th month counts
                    // on), but such a time is not valid.
                    ShotCase{"2023:13:01 00:00:00", 20231301, false, 1704067200},
                    ShotCase{"2024:02:29 23:59:59", 20240229, true, 1709251199},
                    ShotCase{"1969:12:31 23:59:59", 19691231, false, -1},
                    ShotCase{"+2024:05:06 07:08:0", 2024050, false, 1714979280},
                    ShotCase{"2024:05:06  07:08:09", 20240506, false, 1714979289},
                    // Overflowing numbers give no seconds and do not stop anything.
                    ShotCase{"9999999999999999:01:01 00:00:00", 9999999999, false, std::nullopt},
                    ShotCase{"2024:05:06 99999999999999999:00:00", 20240506, false, std::nullopt},
                    ShotCase{"2024:05:06 07:08:99999999999999999999", 20240506, false, std::nullopt}));

struct CalendarCase {
  const char* captured;
  bool valid;
  friend void PrintTo(const CalendarCase& c, std::ostream* os) { *os << c.captured; }
};

class ShotCalendar : public testing::TestWithParam<CalendarCase> {};

TEST_P(ShotCalendar, IsValidOnlyOnARealDayAndTime) {
  Shot shot;
  shot.captured = GetParam().captured;
  EXPECT_EQ(shot.valid(), GetParam().valid) << shot.captured;
}

// Each text is 19 characters long, so length alone decides none of them. The refused ones fail on
// a range, on the calendar or on their form: a "T" for the space, a sign, or digits where the
// colons belong. Second 60 is refused too, so leap seconds are not valid.
INSTANTIATE_TEST_SUITE_P(
    Shot, ShotCalendar,
    testing::Values(CalendarCase{"2024:13:01 00:00:00", false}, CalendarCase{"2024:00:00 00:00:00", false},
                    CalendarCase{"2024:05:00 12:00:00", false}, CalendarCase{"2024:05:06 25:61:61", false},
                    CalendarCase{"2024:05:06 24:00:00", false}, CalendarCase{"2024:05:06 23:60:00", false},
                    CalendarCase{"2024:05:06 23:59:60", false}, CalendarCase{"9999:99:99 99:99:99", false},
                    CalendarCase{"2024050607080912345", false}, CalendarCase{"2024:02:30 12:00:00", false},
                    CalendarCase{"2023:02:29 12:00:00", false}, CalendarCase{"1900:02:29 12:00:00", false},
                    CalendarCase{"2024:04:31 12:00:00", false}, CalendarCase{"2024:05:06T07:08:09", false},
                    CalendarCase{"2024:05:06 07:08:-9", false}, CalendarCase{"2024:05:06 7:08:09 ", false},
                    CalendarCase{"2024:02:29 12:00:00", true}, CalendarCase{"2000:02:29 12:00:00", true},
                    CalendarCase{"2024:12:31 23:59:59", true}, CalendarCase{"2024:01:01 00:00:00", true},
                    CalendarCase{"9999:12:31 23:59:59", true}));

TEST(ShotTest, EqualOnlyWhenEveryFieldIs) {
  const Shot a{"2024:05:06 07:08:09", "25", "FUJIFILM", "X-T3", "Digital Camera X-T3 Ver3.00", "DSCF7522.RAF"};
  Shot b = a;
  EXPECT_EQ(a, b);
  b.software = "Adobe Lightroom";
  EXPECT_NE(a, b);
  // A default Shot equals one of six empty strings, which is what the header tests expect when
  // nothing was found. The extra parentheses keep the macro from splitting the braces at their
  // commas.
  EXPECT_EQ(Shot(), (Shot{"", "", "", "", "", ""}));
}

}  // namespace
}  // namespace tolvane
