/*
 * Mounts an ext4 image on a new folder under /mnt, and removes that folder even when mounting
 * failed.
 */
#include "support/SecondDrive.h"

#include <stdlib.h>
#include <unistd.h>

namespace tolvane::test {

SecondDrive::SecondDrive() {
  if (geteuid() != 0) return;
  char folder[] = "/mnt/tolvane-test-XXXXXX";
  if (!mkdtemp(folder)) return;
  at = folder;
  image = std::make_unique<Mounted>(at);
  if (!image->ext4(images / "drive.img", 64, 4096)) image.reset();
}

SecondDrive::~SecondDrive() {
  // rmdir fails on a folder still mounted.
  image.reset();
  if (!at.empty()) rmdir(at.c_str());
}

}  // namespace tolvane::test
