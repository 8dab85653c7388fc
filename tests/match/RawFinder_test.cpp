/*
 * Two tables of inputs and expected results pin down helpers of FinderSteps that work on plain
 * values: the calendar step back by one day and the test for editing software in a JPEG's software
 * text. No files, index or shared state are involved, so the tests can run in any order.
 */
#include "match/RawFinder.h"

#include <gtest/gtest.h>

#include "match/FinderSteps.h"

namespace tolvane {
namespace {

TEST(RawFinderTest, DayBeforeAcrossMonthLeapDayAndYearEnds) {
  // Days are decimal numbers of year, month and day, so stepping back is calendar work and not a
  // subtraction: 20200301 gives 20200229. The year 2000 divides by 400 and has a leap day, 1900
  // does not. Zero stands for no day, and it and negative input give 0.
  const std::vector<std::pair<std::int64_t, std::int64_t>> days{{20200312, 20200311},
                                                                {20200401, 20200331},
                                                                {20200301, 20200229},
                                                                {20190301, 20190228},
                                                                {20000301, 20000229},
                                                                {19000301, 19000228},
                                                                {20200229, 20200228},
                                                                {20210101, 20201231},
                                                                {20240101, 20231231},
                                                                {19700101, 19691231},
                                                                {0, 0},
                                                                {-20200312, 0}};
  for (const auto& [day, before] : days) EXPECT_EQ(FinderSteps::dayBefore(day), before) << day;
}

TEST(RawFinderTest, EditedInAnyMixOfCase) {
  // A program's name counts anywhere in the text, as in "made with GiMp". "Capture" alone must
  // stay false, so both words of "Capture One" are needed, and a camera's own firmware text is no
  // edit.
  const std::vector<std::pair<const char*, bool>> texts{{"Adobe Photoshop Lightroom Classic 12.0 (Macintosh)", true},
                                                        {"ADOBE", true},
                                                        {"Capture One 23 Macintosh", true},
                                                        {"CAPTURE ONE", true},
                                                        {"DxO PhotoLab 6", true},
                                                        {"darkTable 4.2.1", true},
                                                        {"made with GiMp", true},
                                                        {"Photos 8.0", true},
                                                        {"Affinity Photo 2", true},
                                                        {"Luminar Neo", true},
                                                        {"Snapseed", true},
                                                        {"Excire Foto", true},
                                                        {"Digital Camera X-T3 Ver3.00", false},
                                                        {"Capture", false},
                                                        {"", false}};
  for (const auto& [software, edited] : texts) EXPECT_EQ(FinderSteps::edited(software), edited) << software;
}

}  // namespace
}  // namespace tolvane
