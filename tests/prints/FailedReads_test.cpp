#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "capture/ByteReader.h"
#include "capture/PhotoHeader.h"
#include "prints/Previews.h"
#include "prints/PrintMaker.h"
#include "support/pictures/CameraRaws.h"
#include "support/pictures/Lookalikes.h"

namespace tolvane::test {
namespace {

constexpr char taken[] = "2024:05:06 07:08:09";

// A reader of `bytes` whose reads fail from byte `failsFrom` on, as a
// share's client does once its server has gone.
std::unique_ptr<ByteReader> failingFrom(const std::string& bytes, std::int64_t failsFrom) {
  const auto held = std::make_shared<const std::string>(bytes);
  return std::make_unique<ByteReader>(
      ByteReader::Source{[held, failsFrom](char* into, std::int64_t count, std::int64_t offset) -> std::int64_t {
                           if (offset >= failsFrom) return -1;
                           if (offset >= static_cast<std::int64_t>(held->size())) return 0;
                           count = std::min(count, failsFrom - offset);
                           return static_cast<std::int64_t>(held->copy(into, static_cast<std::size_t>(count),
                                                                       static_cast<std::size_t>(offset)));
                         },
                         [held] { return static_cast<std::int64_t>(held->size()); }},
      "raw");
}

// A raw whose reading fails part way gives no capture time and no print, as
// a file that would not open does, so both are read again later; read
// whole, the same bytes give both. Failing from the start, after the first
// page, where the print's preview lies and where the capture time's text
// lies, on every kind of raw, and with the header and the print read by one
// reader as look harder reads them.
TEST(FailedReads, ARawWhoseReadingFailsPartWayGivesNoTimeAndNoPrint) {
  PhotoBytes::Facts facts;
  facts.make = "Maker";
  facts.model = "Camera";
  facts.dateTimeOriginal = taken;
  for (const RawKindFacts& kind : rawKinds()) {
    SCOPED_TRACE(kind.extension);
    const std::string bytes = cameraRaw(kind.kind, sceneOriginal(3), facts);
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    const auto whole = failingFrom(bytes, size + 1);
    const std::optional<Shot> shot = PhotoHeader::read(*whole);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->captured, taken);
    const PrintMaker::Made print = PrintMaker::make(*whole, "raw");
    ASSERT_TRUE(print.opened && print.print);
    const auto preview = Previews::smallest(*whole);
    ASSERT_TRUE(preview);
    EXPECT_FALSE(whole->failed());

    struct Case {
      const char* where;
      std::int64_t failsFrom;
      bool headerFails, printFails;  // what the failure is sure to reach
    };
    const std::int64_t text = static_cast<std::int64_t>(bytes.find(taken));
    for (const Case& c : {Case{"from the start", 0, true, true},
                          Case{"after the first page", ByteReader::pageSize, false, false},
                          Case{"at the preview", preview->offset + preview->length / 2, false, true},
                          Case{"at the capture time", text, true, false}}) {
      SCOPED_TRACE(c.where);
      const auto forHeader = failingFrom(bytes, c.failsFrom);
      const std::optional<Shot> got = PhotoHeader::read(*forHeader);
      if (forHeader->failed()) {
        EXPECT_FALSE(got);
      } else {
        ASSERT_TRUE(got);
        EXPECT_EQ(got->captured, taken);
      }
      if (c.headerFails) {
        EXPECT_TRUE(forHeader->failed());
      }

      const auto forPrint = failingFrom(bytes, c.failsFrom);
      const PrintMaker::Made made = PrintMaker::make(*forPrint, "raw");
      if (c.printFails) {
        EXPECT_TRUE(forPrint->failed());
      }
      if (forPrint->failed()) {
        EXPECT_FALSE(made.opened);
        EXPECT_FALSE(made.print);
      } else {
        EXPECT_TRUE(made.opened);
        EXPECT_EQ(made.print, print.print);
      }

      const auto forBoth = failingFrom(bytes, c.failsFrom);
      const std::optional<Shot> first = PhotoHeader::read(*forBoth);
      const PrintMaker::Made second = PrintMaker::make(*forBoth, "raw");
      EXPECT_EQ(first.has_value(), !forHeader->failed());
      EXPECT_EQ(second.opened, !forBoth->failed());
      EXPECT_EQ(second.print, forBoth->failed() ? std::nullopt : print.print);
    }
  }
}

}  // namespace
}  // namespace tolvane::test
