// The editors' sidecars beside a raw, found and copied under the raw's new
// name, never over a different file.
#include "copying/Sidecars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "copying/Copier.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

std::vector<std::string> lasts(std::vector<std::string> paths) {
  for (std::string& p : paths) p = std::filesystem::path(p).filename().string();
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(Sidecars, EveryEditorsSidecarBesideTheRawIsFoundAndNothingElse) {
  TempDir dir;
  for (const char* name :
       {"DSCF7522.RAF", "DSCF7522.xmp", "DSCF7522.RAF.xmp", "DSCF7522.RAF.pp3", "DSCF7522.RAF.dop", "DSCF7522.on1",
        // Not this raw's: another frame, another raw of the frame, a JPEG's.
        "DSCF7523.xmp", "DSCF7522.NEF.xmp", "DSCF7522.JPG", "DSCF7522.JPG.xmp", "DSCF7522.RAF.bak"})
    writeFile(dir / name, name);
  std::filesystem::create_directory(dir / "DSCF7522.RAF.pp3.d");
  EXPECT_EQ(lasts(Sidecars::beside(dir / "DSCF7522.RAF")),
            (std::vector<std::string>{"DSCF7522.RAF.dop", "DSCF7522.RAF.pp3", "DSCF7522.RAF.xmp", "DSCF7522.on1",
                                      "DSCF7522.xmp"}));
}

TEST(Sidecars, AnUpperCaseSuffixIsASidecarAndALinkedOrFolderOneIsNot) {
  TempDir dir;
  writeFile(dir / "IMG_0001.CR3", "raw");
  writeFile(dir / "IMG_0001.XMP", "xmp");
  writeFile(dir / "elsewhere", "x");
  std::filesystem::create_symlink(dir / "elsewhere", dir / "IMG_0001.CR3.pp3");
  std::filesystem::create_directory(dir / "IMG_0001.on1");
  EXPECT_EQ(lasts(Sidecars::beside(dir / "IMG_0001.CR3")), (std::vector<std::string>{"IMG_0001.XMP"}));
}

struct Rename {
  const char* sidecar;
  const char* raw;
  const char* landed;
  const char* named;
};

TEST(Sidecars, TakeTheNameTheirRawLandedUnder) {
  for (const Rename& r : {Rename{"DSCF7522.xmp", "DSCF7522.RAF", "DSCF7522.RAF", "DSCF7522.xmp"},
                          Rename{"DSCF7522.xmp", "DSCF7522.RAF", "DSCF7522_b2.RAF", "DSCF7522_b2.xmp"},
                          Rename{"DSCF7522.RAF.xmp", "DSCF7522.RAF", "DSCF7522_b2.RAF", "DSCF7522_b2.RAF.xmp"},
                          Rename{"DSCF7522.RAF.pp3", "DSCF7522.RAF", "DSCF7522_b13.RAF", "DSCF7522_b13.RAF.pp3"},
                          Rename{"a.b.NEF.dop", "a.b.NEF", "a.b_b2.NEF", "a.b_b2.NEF.dop"},
                          Rename{"RAW.on1", "RAW", "RAW_b2", "RAW_b2.on1"}})
    EXPECT_EQ(Sidecars::renamed(r.sidecar, r.raw, r.landed), r.named) << r.sidecar << " " << r.landed;
}

TEST(CopyAs, CopiesUnderTheGivenNameAndNeverOverADifferentFile) {
  TempDir dir;
  writeFile(dir / "a/DSCF7522.xmp", "rating 5");
  std::filesystem::create_directory(dir / "out");
  EXPECT_EQ(Copier::copyAs(dir / "a/DSCF7522.xmp", dir / "out", "DSCF7522_b2.xmp"),
            (Copier::Result{Copier::Result::copied, dir / "out/DSCF7522_b2.xmp"}));
  EXPECT_EQ(readFile(dir / "out/DSCF7522_b2.xmp"), "rating 5");
  // The same bytes again: already there.
  EXPECT_EQ(Copier::copyAs(dir / "a/DSCF7522.xmp", dir / "out", "DSCF7522_b2.xmp").is, Copier::Result::already);
  // Edited since: the name holds a different file, which stays as it was,
  // and no _b name is made in its place.
  writeFile(dir / "a/DSCF7522.xmp", "rating 1");
  try {
    Copier::copyAs(dir / "a/DSCF7522.xmp", dir / "out", "DSCF7522_b2.xmp");
    FAIL() << "copied over a different file";
  } catch (const Copier::Failed& e) {
    EXPECT_EQ(e.fault, (Copier::Fault{Copier::Fault::Step::taken, "DSCF7522.xmp", "DSCF7522_b2.xmp", 0}));
  }
  EXPECT_EQ(readFile(dir / "out/DSCF7522_b2.xmp"), "rating 5");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "out"), {}), 1);
}

}  // namespace
}  // namespace tolvane
