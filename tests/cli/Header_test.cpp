/*
 * Runs `header` as a child process and checks that every file given yields one JSON line, with
 * "shot" null where nothing could be read from it. Whether that null is a failure depends on its
 * cause: a readable file without a shot leaves status 0, while one that cannot be read, or needs
 * libraries that won't load, gives status 1 and a reason on stderr. Inputs are made in temporary
 * folders, apart from two system paths used for awkward reads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "samples/PhotoBytes.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

TEST(CliHeader, OneLineOfJsonPerFileWithNullWhenThereIsNoShot) {
  test::TempDir dir;
  // The answer is put together from two segments: the EXIF one gives camera, time and "subsec",
  // the XMP one gives "rawName".
  test::writeFile(
      dir / "DSCF7522.JPG",
      PhotoBytes::jpeg({PhotoBytes::exifSegment({"FUJIFILM", "X-T3", "", "", "2024:05:06 07:08:09", "25"}),
                        PhotoBytes::xmpSegment(PhotoBytes::xmpPacket({{"crs:RawFileName", "DSCF7522.RAF"}}))}));
  // Ten bytes that are no picture: they can be read, so the result is null without a word on
  // stderr.
  test::writeFile(dir / "short", "0123456789");
  auto ran = test::run({TOLVANE_CLI, "header", dir / "DSCF7522.JPG", dir / "short"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  EXPECT_EQ(test::lines(ran.out),
            (std::vector<std::string>{
                R"({"path":")" + dir / "DSCF7522.JPG" +
                    R"(","shot":{"captured":"2024:05:06 07:08:09","subsec":"25","make":"FUJIFILM","model":"X-T3",)"
                    R"("software":"","rawName":"DSCF7522.RAF"}})",
                R"({"path":")" + dir / "short" + R"(","shot":null})"}));
}

TEST(CliHeader, AFileThatCannotBeReadIsSaidOnStderrAndFails) {
  test::TempDir dir;
  test::writeFile(dir / "DSCF7522.JPG",
                  PhotoBytes::cameraJpeg({"FUJIFILM", "X-T3", "", "", "2024:05:06 07:08:09", ""}));
  // Nothing ever writes to this pipe, so a command that simply opened it for reading would wait
  // for ever. It has to be told apart by its type, as does /dev/zero, which has no end.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct Case {
    std::string path, why;
  };
  for (const Case& c : {Case{dir / "missing", "No such file or directory"}, Case{dir.path(), "it's a folder"},
                        Case{dir / "fifo", "it isn't a regular file"}, Case{"/dev/zero", "it isn't a regular file"},
                        // a file that opens but whose reads fail, as a drive pulled out mid-read
                        Case{"/proc/self/mem", "Input/output error"}}) {
    // The good picture goes first, to show that a failure beside it takes away neither its line
    // nor its place: the second line belongs to the second argument.
    auto ran = test::run({TOLVANE_CLI, "header", dir / "DSCF7522.JPG", c.path});
    EXPECT_EQ(ran.status, 1) << c.path;
    // Compared whole, so that nothing is said about the good picture.
    EXPECT_EQ(ran.err, c.path + ": " + c.why + "\n");
    const auto lines = test::lines(ran.out);
    ASSERT_EQ(lines.size(), 2u) << ran.out;
    EXPECT_EQ(lines[1], R"({"path":")" + c.path + R"(","shot":null})");
  }
}

// An installation without the module of picture libraries reads what its
// own parsing can, and fails, saying why, for a file that needed them: a
// HEIC without Canon's boxes, an undated JPEG, each of which the libraries
// read as undated where they are.
TEST(CliHeader, AFileThatNeedsThePictureLibrariesFailsWhereTheyCannotBeLoaded) {
  test::TempDir dir;
  namespace fs = std::filesystem;
  const fs::path cli = TOLVANE_CLI;
  fs::create_directories(dir / "bin/lib/tolvane");
  fs::copy_file(cli, dir / "bin/tolvane-cli");
  // The program finds its modules relative to its own place. Copying this one and leaving out
  // tolvane-image-libraries.so gives an installation that lacks just the picture libraries.
  fs::copy_file(cli.parent_path() / "lib/tolvane/tolvane-cli-index.so", dir / "bin/lib/tolvane/tolvane-cli-index.so");
  test::writeFile(dir / "dated.jpg", PhotoBytes::cameraJpeg({"FUJIFILM", "X-T3", "", "", "2024:05:06 07:08:09", ""}));
  // The length is passed because the bytes contain zeros, at which a plain C string would end. The
  // literal is split after \x18 since the f of "ftyp" is a hex digit and would be drawn into the
  // escape. 0x18 is 24, the size of this first box: six groups of four bytes.
  test::writeFile(dir / "IMG_0001.HEIC", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24) + std::string(40, '\0'));
  test::writeFile(dir / "undated.jpg", PhotoBytes::cameraJpeg({"FUJIFILM", "X-T3", "", "", "", ""}));
  for (const std::string name : {"IMG_0001.HEIC", "undated.jpg"}) {
    // The full program is run first on the same file, so that the failure below can come only from
    // the missing module.
    const auto whole = test::run({TOLVANE_CLI, "header", dir / name});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_NE(whole.out.find(R"("captured":"")"), std::string::npos) << whole.out;

    // dated.jpg needs no library, and its line must still carry the capture time.
    const auto without = test::run({dir / "bin/tolvane-cli", "header", dir / "dated.jpg", dir / name});
    EXPECT_EQ(without.status, 1) << name;
    EXPECT_NE(without.err.find(dir / name + ": the picture libraries could not be loaded: "), std::string::npos)
        << without.err;
    EXPECT_NE(without.err.find("tolvane-image-libraries.so"), std::string::npos) << without.err;
    const auto lines = test::lines(without.out);
    ASSERT_EQ(lines.size(), 2u) << without.out;
    EXPECT_NE(lines[0].find(R"("captured":"2024:05:06 07:08:09")"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], R"({"path":")" + dir / name + R"(","shot":null})");
  }
}

TEST(CliHeader, NeedsAFile) {
  // Without a file the command answers with its usage and status 2, not with empty output.
  auto ran = test::run({TOLVANE_CLI, "header"});
  EXPECT_EQ(ran.status, 2);
  EXPECT_NE(ran.err.find("usage: tolvane-cli header FILE..."), std::string::npos) << ran.err;
}

}  // namespace
}  // namespace tolvane
