/*
 * Feeds hand-built picture bytes to PhotoHeader::read and compares the result with a whole Shot.
 * Table rows share one parameterized test that goes through a file on disk; the single tests cover
 * byte order, segment order, the fallback reader, bytes in memory and threads. Two outcomes are
 * kept apart throughout: input under 16 bytes gives no Shot at all, while longer input with
 * nothing readable gives an empty one.
 */
#include "capture/PhotoHeader.h"

#include <gtest/gtest.h>

#include <thread>

#include "samples/PhotoBytes.h"
#include "support/ShotPrint.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

namespace pb = PhotoBytes;

// DateTime is left empty here and only DateTimeOriginal is set, so a row that expects cameraShot
// proves the time came from the latter.
const pb::Facts camera{"FUJIFILM", "X-T3", "", "", "2024:05:06 07:08:09", "25"};
const Shot cameraShot{"2024:05:06 07:08:09", "25", "FUJIFILM", "X-T3", "", ""};

std::string xmpJpeg(const std::vector<std::pair<std::string, std::string>>& properties, bool elements = false) {
  return pb::jpeg({pb::xmpSegment(pb::xmpPacket(properties, elements))});
}

// A JPEG of `fill` comment segments, then `last`.
std::string afterComments(int fill, const std::string& last) {
  // Each comment segment uses up one marker of the walk, so `last` sits at marker fill + 1: with
  // 59 it is the 60th and is read, with 60 it is the 61st and is not.
  std::vector<std::string> segments(static_cast<std::size_t>(fill), pb::segment(0xFE, "comment"));
  segments.push_back(last);
  return pb::jpeg(segments);
}

// A valid capture time from XMP keeps the fallback reader out of cases that
// are about what our own parsing leaves empty.
const std::string xmpTime = pb::xmpSegment(pb::xmpPacket({{"exif:DateTimeOriginal", "2024-05-06T07:08:09"}}));

// A JPEG with an Exif main IFD of these entries, then the XMP time.
std::string exifThenTime(const std::vector<pb::Entry>& main) {
  // The XMP packet holds only a time, so make and model in the result can come from `main` alone.
  return pb::jpeg({pb::segment(0xE1, std::string("Exif\0\0", 6) + pb::tiff(main, {}, pb::Order::big)), xmpTime});
}

// One row: the bytes and the shot they give. `name` becomes part of the test's name, so it may
// hold only letters, digits and underscores. PrintTo shows that name in place of the binary bytes.
// An empty optional means that read gives no Shot.
struct Case {
  const char* name;
  std::string bytes;
  std::optional<Shot> shot;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class PhotoHeaderCases : public testing::TestWithParam<Case> {};

TEST_P(PhotoHeaderCases, GiveTheirShot) {
  const Case& c = GetParam();
  test::TempDir dir;
  // The file has no extension, so the name gives no hint of the format and the result rests on the
  // bytes.
  test::writeFile(dir / "picture", c.bytes);
  EXPECT_EQ(PhotoHeader::read(dir / "picture"), c.shot);
}

// The shot expected from exifThenTime: the time is xmpTime's in Exif notation, and there is no
// subsecond because the packet gives none.
Shot timed(std::string make, std::string model = "") {
  return Shot{"2024:05:06 07:08:09", "", std::move(make), std::move(model), "", ""};
}

std::vector<pb::Entry> makes(int count, const std::string& make) {
  return std::vector<pb::Entry>(count, pb::text(271, make));
}

// Many rows come in pairs around a limit. Text of 510 characters plus its NUL counts 511 and is
// kept; one more reads as empty. A CR3 cut to 16384 bytes still gives its shot, one cut to 16383
// does not. RafOffsetCutOff ends at byte 86, halfway through the four-byte JPEG offset at 84. In
// ValueOffsetPastTheEnd 20 bytes cannot fit in the entry's own four, so those hold an offset,
// 0xFFFF0000. XmpAmpersand shows entities undone once only: "&amp;amp;" becomes "&amp;".
INSTANTIATE_TEST_SUITE_P(
    Synthetic, PhotoHeaderCases,
    testing::Values(
        Case{"TenBytes", std::string(10, '\0'), std::nullopt},
        Case{"FifteenBytes", std::string(15, '\xFF'), std::nullopt},
        Case{"SixteenZeros", std::string(16, '\0'), Shot()}, Case{"CameraJpeg", pb::cameraJpeg(camera), cameraShot},
        Case{"DateTimeWhenNothingBetter", pb::cameraJpeg({"Canon", "", "", "2020:01:02 03:04:05", "", ""}),
             Shot{"2020:01:02 03:04:05", "", "Canon", "", "", ""}},
        Case{"NoDateTimeFromSoftware", pb::cameraJpeg({"Canon", "", "Adobe Lightroom", "2020:01:02 03:04:05", "", ""}),
             Shot{"", "", "Canon", "", "Adobe Lightroom", ""}},
        Case{"XmpRawNameAttribute", xmpJpeg({{"crs:RawFileName", "DSCF7522.RAF"}}),
             Shot{"", "", "", "", "", "DSCF7522.RAF"}},
        Case{"XmpRawNameElement", xmpJpeg({{"crs:RawFileName", "DSCF7522.RAF"}}, true),
             Shot{"", "", "", "", "", "DSCF7522.RAF"}},
        Case{"XmpAmpersand", xmpJpeg({{"crs:RawFileName", "A&amp;B&amp;amp;.RAF"}}),
             Shot{"", "", "", "", "", "A&B&amp;.RAF"}},
        Case{"XmpPreservedName", xmpJpeg({{"xmpMM:PreservedFileName", "IMG_1.CR3"}}, true),
             Shot{"", "", "", "", "", "IMG_1.CR3"}},
        Case{"XmpIsoTime", xmpJpeg({{"exif:DateTimeOriginal", "2024-05-06T07:08:09.250+01:00"}}),
             Shot{"2024:05:06 07:08:09", "", "", "", "", ""}},
        Case{"XmpShortTimePassedOver",
             xmpJpeg({{"exif:DateTimeOriginal", "2024-05-06T07:08"}, {"photoshop:DateCreated", "2021-02-03T04:05:06"}}),
             Shot{"2021:02:03 04:05:06", "", "", "", "", ""}},
        Case{"XmpModelOnlyWhenNone",
             pb::jpeg({pb::exifSegment(camera),
                       pb::xmpSegment(pb::xmpPacket({{"tiff:Model", "Other"},
                                                     {"exif:DateTimeOriginal", "2001-01-01T00:00:00"}}))}),
             cameraShot},
        Case{"ZeroTimeComesBackEmpty", pb::cameraJpeg({"Canon", "", "", "", "0000:00:00 00:00:00", ""}),
             Shot{"", "", "Canon", "", "", ""}},
        Case{"ThirteenthMonthComesBackEmpty", pb::cameraJpeg({"Canon", "", "", "", "2024:13:01 00:00:00", ""}),
             Shot{"", "", "Canon", "", "", ""}},
        Case{"ThirtiethFebruaryComesBackEmpty", pb::cameraJpeg({"Canon", "", "", "", "2023:02:30 10:00:00", ""}),
             Shot{"", "", "Canon", "", "", ""}},
        Case{"SixtiethMarkerExamined", afterComments(59, pb::xmpSegment(pb::xmpPacket({{"crs:RawFileName", "A.RAF"}}))),
             Shot{"", "", "", "", "", "A.RAF"}},
        Case{"SixtyFirstMarkerNot", afterComments(60, pb::xmpSegment(pb::xmpPacket({{"crs:RawFileName", "A.RAF"}}))),
             Shot()},
        Case{"FillBytesCountAsMarkers",
             afterComments(0, std::string(60, '\xFF') + pb::xmpSegment(pb::xmpPacket({{"crs:RawFileName", "A.RAF"}}))),
             Shot()},
        Case{"IfdOfZeroEntries", exifThenTime({}), timed("")},
        Case{"IfdOf999Entries", exifThenTime(makes(999, "Canon")), timed("Canon")},
        Case{"IfdOf1000EntriesIgnored", exifThenTime(makes(1000, "Canon")), timed("")},
        Case{"Text511", exifThenTime({pb::text(271, std::string(510, 'c'))}), timed(std::string(510, 'c'))},
        Case{"Text512ReadAsEmpty", exifThenTime({pb::text(271, std::string(511, 'c'))}), timed("")},
        Case{"WrongTypeEmptiesTheField", exifThenTime({pb::text(271, "Canon"), {271, 7, 6, "Nikon"}}), timed("")},
        Case{"LaterTagWins", exifThenTime({pb::text(272, "A"), pb::text(272, "B")}), timed("", "B")},
        Case{"TextTrimmedAndRepaired", exifThenTime({pb::text(271, " \tCa\xFFnon \t")}), timed("Ca\xEF\xBF\xBDnon")},
        Case{"ValueOffsetPastTheEnd", exifThenTime({{271, 2, 20, std::string("\xFF\xFF\x00\x00", 4)}}), timed("")},
        Case{"Raf", pb::raf(pb::cameraJpeg(camera)), cameraShot},
        Case{"RafOffsetCutOff", pb::raf(pb::cameraJpeg(camera)).substr(0, 86), Shot()},
        Case{"Cr3", pb::isoMedia(camera), cameraShot},
        Case{"Cr3ShorterThan64KiB", pb::isoMedia(camera).substr(0, 16384), cameraShot},
        Case{"Cr3ShorterThan16KiB", pb::isoMedia(camera).substr(0, 16383), Shot()},
        Case{"Cr3BoxesBeyondTheWindow", pb::isoMedia(camera, "crx ", 70000), Shot()}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The raw formats the index holds, by the layouts of their headers: TIFF
// structures under the magic numbers their makers put in place of TIFF's
// (which is not checked), Minolta's MRW blocks (read by the image-properties
// reader), and formats that carry nothing a reader knows.
const pb::Facts minolta{"Minolta Co., Ltd.", "DiMAGE A1", "", "", "2004:01:02 03:04:05", ""};
const Shot minoltaShot{"2004:01:02 03:04:05", "", "Minolta Co., Ltd.", "DiMAGE A1", "", ""};

// A TIFF structure whose bytes 2 and 3 are `magic`.
std::string withMagic(const pb::Facts& facts, const char* magic) {
  std::string bytes = pb::tiff(facts, pb::Order::little);
  // Bytes 0 and 1 keep the "II" byte-order mark, without which the offsets could not be read. The
  // count 2 is needed because "U\0" contains a NUL.
  bytes.replace(2, 2, magic, 2);
  return bytes;
}

// Runs the same test body as Synthetic under a second prefix, which must differ from the first.
// The last two rows expect an empty Shot, not a missing one: they are long enough to be examined
// but hold no known structure.
INSTANTIATE_TEST_SUITE_P(
    RawLayouts, PhotoHeaderCases,
    testing::Values(Case{"TiffLittleEndian_NEF_ARQ_K25_DCS_CAP", pb::tiff(minolta, pb::Order::little), minoltaShot},
                    Case{"TiffBigEndian_MOS_MEF_MFW", pb::tiff(minolta, pb::Order::big), minoltaShot},
                    Case{"PanasonicAndLeica_RAW_RW2_RWL", withMagic(minolta, "U\0"), minoltaShot},
                    Case{"Olympus_ORF_ORI", withMagic(minolta, "RO"), minoltaShot},
                    Case{"Minolta_MRW", pb::mrw(minolta), minoltaShot},
                    Case{"Arri_ARI", std::string("ARRI\x12\x34\x56\x78", 8) + std::string(4096, '\0'), Shot()},
                    Case{"BareSensorData_BAY_MDC_PXN", std::string(8192, '\x5a'), Shot()}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(PhotoHeaderTest, BothByteOrdersGiveTheSameShot) {
  const pb::Facts facts{"NIKON CORPORATION", "NIKON D70", "Ver1.00", "", "2004:06:09 16:02:35", "00"};
  const Shot expected{"2004:06:09 16:02:35", "00", "NIKON CORPORATION", "NIKON D70", "Ver1.00", ""};
  test::TempDir dir;
  // Each order is read both as a bare TIFF and inside a JPEG's Exif segment, against one expected
  // shot. The subsecond "00" must stay text, since a number would lose a zero.
  for (pb::Order order : {pb::Order::little, pb::Order::big}) {
    test::writeFile(dir / "raw.nef", pb::tiff(facts, order));
    EXPECT_EQ(PhotoHeader::read(dir / "raw.nef"), expected);
    test::writeFile(dir / "shot.jpg", pb::jpeg({pb::exifSegment(facts, order)}));
    EXPECT_EQ(PhotoHeader::read(dir / "shot.jpg"), expected);
  }
}

// XmpModelOnlyWhenNone covers the opposite order: there Exif comes first and the XMP model and
// time are passed over.
TEST(PhotoHeaderTest, ExifAndXmpAreBothReadInFileOrder) {
  test::TempDir dir;
  test::writeFile(dir / "a.jpg", pb::jpeg({pb::xmpSegment(pb::xmpPacket({{"tiff:Model", "From XMP"}})),
                                           pb::exifSegment({"", "From Exif", "", "", "2024:05:06 07:08:09", ""})}));
  // The XMP came first and set the model; Exif's main IFD then overwrote it.
  EXPECT_EQ(PhotoHeader::read(dir / "a.jpg"), (Shot{"2024:05:06 07:08:09", "", "", "From Exif", "", ""}));
}

// When our own parsing finds no valid time, the image-properties reader's
// fields replace ours, as it reads them (untrimmed).
TEST(PhotoHeaderTest, FallbackReadsWhatOurParsingPassesOver) {
  test::TempDir dir;
  // Sixty comments put the Exif at the 61st marker, beyond our own walk, so all the expected
  // fields come from the fallback. The space kept in "Canon " shows it, as our own parsing trims
  // text.
  test::writeFile(dir / "late.jpg",
                  afterComments(60, pb::exifSegment({"Canon ", "", "", "", "2019:03:04 05:06:07", "5"})));
  EXPECT_EQ(PhotoHeader::read(dir / "late.jpg"), (Shot{"2019:03:04 05:06:07", "5", "Canon ", "", "", ""}));
}

TEST(PhotoHeaderTest, ReadsBytesHeldInMemoryAsItReadsFiles) {
  ByteReader memory(pb::cameraJpeg(camera));
  EXPECT_EQ(PhotoHeader::read(memory), cameraShot);
  ByteReader tooShort(std::string(15, '\0'));
  EXPECT_EQ(PhotoHeader::read(tooShort), std::nullopt);
}

// Reading runs on many threads at once; files without a capture time of
// their own go through the image-properties reader, XMP parsing included.
TEST(PhotoHeaderTest, ReadsOnManyThreadsAtOnce) {
  test::TempDir dir;
  // One file for each route: a time found by our own parsing, no time from either reader, and a
  // time that only the fallback reaches. In the second, the raw name our parsing found must
  // survive the fallback.
  const std::vector<std::pair<std::string, Shot>> files{
      {dir / "dated.jpg", cameraShot},
      {dir / "undated.jpg", Shot{"", "", "", "", "", "DSCF1.RAF"}},
      {dir / "late.jpg", Shot{"2019:03:04 05:06:07", "", "Sony", "", "", ""}}};
  test::writeFile(files[0].first, pb::cameraJpeg(camera));
  test::writeFile(files[1].first, xmpJpeg({{"crs:RawFileName", "DSCF1.RAF"}, {"dc:format", "image/jpeg"}}));
  test::writeFile(files[2].first, afterComments(60, pb::exifSegment({"Sony", "", "", "", "2019:03:04 05:06:07", ""})));
  std::vector<std::thread> threads;
  // One slot per thread, so counting needs no lock. With vector<bool> neighbouring slots would
  // share a byte and the writes would race.
  std::vector<int> wrong(8, 0);
  for (std::size_t t = 0; t < wrong.size(); ++t) {
    // `t` is copied because the loop changes it while threads run; the rest is captured by
    // reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 60; ++i) {
        // Starting at `t` staggers the threads so that different files are read at the same
        // moment: thread 2 on its third pass takes (2 + 2) % 3 = 1, the undated file. Sixty passes
        // read each file 20 times.
        const auto& [path, shot] = files[(t + static_cast<std::size_t>(i)) % files.size()];
        wrong[t] += PhotoHeader::read(path) != shot;
      }
    });
  }
  // The counts may be read only after every thread has ended.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

}  // namespace
}  // namespace tolvane
