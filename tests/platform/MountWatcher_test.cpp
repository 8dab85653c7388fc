#include "platform/core/MountWatcher.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

Volume volume(std::string path, std::optional<std::string> uuid, std::optional<std::string> name = std::nullopt) {
  Volume v;
  v.path = std::move(path);
  v.uuid = std::move(uuid);
  v.name = std::move(name);
  return v;
}

TEST(MountWatcher, ChangesAreMatchedByMountPoint) {
  const std::vector<Volume> before{volume("/", "root"), volume("/media/a", "1", "A"), volume("/media/b", "2"),
                                   volume("/media/c", "3", "C")};
  const std::vector<Volume> after{volume("/", "root"), volume("/media/a", "1", "Photos"), volume("/media/c", "4", "C"),
                                  volume("/media/d", std::nullopt)};
  EXPECT_EQ(MountWatcher::changes(before, after), (std::vector<VolumeEvent>{{VolumeEvent::unmounted, "/media/b"},
                                                                            {VolumeEvent::unmounted, "/media/c"},
                                                                            {VolumeEvent::renamed, "/media/a"},
                                                                            {VolumeEvent::mounted, "/media/c"},
                                                                            {VolumeEvent::mounted, "/media/d"}}));
  EXPECT_TRUE(MountWatcher::changes(after, after).empty());
}

}  // namespace
}  // namespace tolvane
