#include <gtest/gtest.h>

#include <filesystem>

#include "capture/PhotoHeader.h"
#include "support/ShotPrint.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

struct Sample {
  const char* file;
  Shot shot;
};

// What our reading rules give for each real file. Where ExifTool reads more
// (the CIFF block inside ExifTool.jpg, the X3F header of Sigma.x3f), our rules
// read the Exif main IFD only, or nothing; Photoshop.psd's software comes from
// the image-properties reader.
const std::vector<Sample> samples{
    {"Apple.jpg", {"2016:09:28 18:18:05", "813", "Apple", "iPhone 7", "10.0.2", ""}},
    {"Canon.jpg", {"2003:12:04 06:46:52", "", "Canon", "Canon EOS DIGITAL REBEL", "", ""}},
    {"CanonRaw.cr2", {"2005:08:03 18:59:18", "", "Canon", "Canon EOS 350D DIGITAL", "", ""}},
    {"CanonRaw.cr3", {"2018:02:21 12:08:56", "21", "Canon", "Canon EOS M50", "", ""}},
    {"DNG.dng", {"2005:08:03 18:59:18", "", "Canon", "Canon EOS 350D DIGITAL", "", ""}},
    {"ExifTool.jpg", {"2001:05:19 18:36:41", "", "FUJIFILM", "FinePix2400Zoom", "Adobe Photoshop 7.0", ""}},
    {"ExifTool.tif", {"", "", "Canon", "Canon EOS DIGITAL REBEL", "GraphicConverter", ""}},
    {"ExtendedXMP.jpg", {}},
    {"FujiFilm.jpg",
     {"2001:05:19 18:36:41", "", "FUJIFILM", "FinePix2400Zoom", "Digital Camera FinePix2400Zoom Ver1.70", ""}},
    {"FujiFilm.raf",
     {"2007:05:22 13:58:30", "", "FUJIFILM", "FinePix S5Pro", "Digital Camera FinePix S5Pro   Ver1.06", ""}},
    {"Nikon.jpg", {"2001:08:01 12:57:23", "", "NIKON", "E775", "E775v1.3u", ""}},
    {"Nikon.nef", {"2004:06:09 16:02:35", "00", "NIKON CORPORATION", "NIKON D70", "Nikon Capture Editor 4.3.1 W", ""}},
    {"PNG.png", {}},
    {"Photoshop.psd", {"", "", "", "", "Adobe Photoshop 7.0", ""}},
    {"QuickTime.heic", {}},
    {"RIFF.webp", {}},
    {"Sigma.x3f", {}},
    {"XMP.jpg", {"2001:05:19 18:36:41", "", "FUJIFILM", "FinePix2400Zoom", "Adobe Photoshop 7.0", ""}},
};

TEST(SamplesTest, RealFilesGiveTheirShot) {
  if (!std::filesystem::is_directory(TOLVANE_SAMPLES)) GTEST_SKIP() << "no samples at " << TOLVANE_SAMPLES;
  for (const Sample& sample : samples) {
    const std::string path = std::string(TOLVANE_SAMPLES) + "/" + sample.file;
    if (!std::filesystem::exists(path)) {
      ADD_FAILURE() << "missing sample " << path;
      continue;
    }
    EXPECT_EQ(PhotoHeader::read(path), sample.shot) << sample.file;
    // The same bytes held in memory read the same way, the fallback included.
    ByteReader memory(test::readFile(path));
    EXPECT_EQ(PhotoHeader::read(memory), sample.shot) << sample.file << " from memory";
  }
}

}  // namespace
}  // namespace tolvane
