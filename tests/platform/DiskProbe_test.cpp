#include "platform/core/DiskProbe.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace tolvane {
namespace {

// A sysfs of a laptop: a fixed disk, a card reader on USB holding a card,
// an SD card in the laptop's own slot and the laptop's soldered-on eMMC.
class Removable : public testing::Test {
 protected:
  void SetUp() override {
    disk("8:0", "pci/ata1/block/sda", "0", "");
    disk("8:16", "pci/usb1/block/sdb", "1", "");
    disk("179:0", "pci/mmc0/mmc0:aaaa/block/mmcblk0", "0", "SD");
    disk("179:8", "pci/mmc1/mmc1:0001/block/mmcblk1", "0", "MMC");
  }

  // A disk and its first partition, numbered one above it.
  void disk(const std::string& number, const std::string& place, const std::string& removable,
            const std::string& type) {
    const std::string at = sys / ("devices/" + place);
    test::writeFile(at + "/removable", removable + "\n");
    if (!type.empty()) test::writeFile(at + "/device/type", type + "\n");
    const std::string partition = at + "/" + std::filesystem::path(place).filename().string() + "p1";
    test::writeFile(partition + "/partition", "1\n");
    const std::size_t colon = number.find(':');
    const std::string next = number.substr(0, colon + 1) + std::to_string(std::stoi(number.substr(colon + 1)) + 1);
    std::filesystem::create_directories(sys / "dev/block");
    std::filesystem::create_directory_symlink(at, sys / ("dev/block/" + number));
    std::filesystem::create_directory_symlink(partition, sys / ("dev/block/" + next));
  }

  test::TempDir sys;
};

TEST_F(Removable, CardsAndSticksAreRemovableAndSoAreTheirPartitions) {
  struct Case {
    unsigned major, minor;
    bool removable;
  };
  for (const Case c : {Case{8, 0, false}, Case{8, 1, false}, Case{8, 16, true}, Case{8, 17, true}, Case{179, 0, true},
                       Case{179, 1, true}, Case{179, 8, false}, Case{179, 9, false}, Case{0, 50, false}})
    EXPECT_EQ(DiskProbe::removable(c.major, c.minor, sys.path()), c.removable) << c.major << ":" << c.minor;
}

}  // namespace
}  // namespace tolvane
