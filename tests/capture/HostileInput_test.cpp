#include <gtest/gtest.h>

#include "capture/PhotoHeader.h"
#include "samples/PhotoBytes.h"
#include "support/ShotPrint.h"

namespace tolvane {
namespace {

namespace pb = PhotoBytes;

// 999 EXIF pointers in the main IFD, all to one EXIF IFD of 999
// DateTimeOriginal entries with long values: a million entries to walk. Each
// text is read once, for the entry that is last to set its field.
std::string pointersToOneBigExifIfd() {
  const std::uint32_t exifAt = 8 + 2 + 12 * 999 + 4;
  const std::string at{static_cast<char>(exifAt & 0xFF), static_cast<char>(exifAt >> 8), 0, 0};
  const std::vector<pb::Entry> pointers(998, pb::Entry{34665, 4, 1, at});
  const std::vector<pb::Entry> times(999,
                                     pb::text(36867, std::string("2024:05:06 07:08:09\0", 20) + std::string(490, 'x')));
  return pb::tiff(pointers, times, pb::Order::little);
}

// One JPEG of 59 Exif segments, each a TIFF whose 998 EXIF pointers all lead
// to one EXIF IFD of 999 entries: a walk met again repeats the first.
std::string segmentsOfRepeatedPointers() {
  const std::uint32_t exifAt = 8 + 2 + 12 * 999 + 4;
  const std::string at{static_cast<char>(exifAt & 0xFF), static_cast<char>(exifAt >> 8), 0, 0};
  std::vector<pb::Entry> times(998, pb::Entry{36867, 2, 4, "abc"});
  times.push_back(pb::Entry{37521, 2, 3, "42"});
  const std::string tiff = pb::tiff(std::vector<pb::Entry>(998, pb::Entry{34665, 4, 1, at}), times, pb::Order::little);
  return pb::jpeg(std::vector<std::string>(59, pb::segment(0xE1, std::string("Exif\0\0", 6) + tiff)));
}

// A main IFD that points at its EXIF IFD, sets DateTimeOriginal itself, and
// points at the EXIF IFD again: the second walk sets the time once more.
std::string pointerMetAgain() {
  const std::uint32_t exifAt = 8 + 2 + 12 * 4 + 4;
  const pb::Entry pointer{34665, 4, 1, {static_cast<char>(exifAt), 0, 0, 0}};
  return pb::tiff({pointer, pb::text(36867, "2021:01:01 00:00:00"), pointer}, {pb::text(36867, "2020:02:02 00:00:00")},
                  pb::Order::little);
}

struct Hostile {
  const char* name;
  std::string bytes;
  std::optional<Shot> shot;
  friend void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }
};

class HostileInput : public testing::TestWithParam<Hostile> {};

TEST_P(HostileInput, EndsWithItsShot) {
  ByteReader reader(GetParam().bytes);
  EXPECT_EQ(PhotoHeader::read(reader), GetParam().shot);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HostileInput,
    testing::Values(
        Hostile{"ManyPointersToOneBigExifIfd", pointersToOneBigExifIfd(),
                Shot{"2024:05:06 07:08:09", "", "", "", "", ""}},
        Hostile{"PointerMetAgain", pointerMetAgain(), Shot{"2020:02:02 00:00:00", "", "", "", "", ""}},
        Hostile{"SegmentsOfRepeatedPointers", segmentsOfRepeatedPointers(), Shot{"", "42", "", "", "", ""}},
        // Segment lengths of 0 and 1 still move on; the walk ends at 60 markers.
        Hostile{"SegmentsOfNoLength", "\xFF\xD8" + std::string(200, '\xFF') + std::string("\x00\x00", 2), Shot()},
        Hostile{"SegmentLengthOne", "\xFF\xD8" + std::string("\xFF\xE1\x00\x01", 4) + std::string(100, '\xFF'), Shot()},
        // An APP1 longer than the file: its XMP packet cannot be read.
        Hostile{"XmpPastTheEnd",
                pb::jpeg({pb::xmpSegment(pb::xmpPacket({{"crs:RawFileName", "A.RAF"}}))}).substr(0, 100), Shot()},
        Hostile{"RafPointingAtItself", std::string("FUJIFILMCCD-RAW ") + std::string(68, '\0') + std::string(4, '\0'),
                Shot()},
        Hostile{"RafPointingFarAway", std::string("FUJIFILMCCD-RAW ") + std::string(68, '\0') + "\xFF\xFF\xFF\xF0",
                Shot()},
        Hostile{"IfdOffsetAtTheTop", std::string("MM\0\x2A\xFF\xFF\xFF\xFF", 8) + std::string(8, '\0'), Shot()},
        Hostile{"IfdAtItsOwnHeader", std::string("II\x2A\0\x07\0\0\0", 8) + std::string(8, '\0'), Shot()},
        // CMT1 as the window's last four bytes is not looked into.
        Hostile{"BoxTypeAtTheWindowEnd", std::string(4, '\0') + "ftypcrx " + std::string(16384 - 16, '\0') + "CMT1",
                Shot()}),
    [](const testing::TestParamInfo<Hostile>& info) { return info.param.name; });

}  // namespace
}  // namespace tolvane
