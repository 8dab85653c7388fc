#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "store/Drive.h"
#include "support/Shares.h"

namespace tolvane::test {

// A test on the guest share of a Samba server of its own, reached through a
// GVfs desktop session of its own; skipped, with the reason, where either
// cannot run on this machine. The server goes last.
class GvfsShareTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!samba.skip.empty()) GTEST_SKIP() << samba.skip;
    if (!desktop.skip.empty()) GTEST_SKIP() << desktop.skip;
  }

  // Puts the desktop's session bus into this process's environment, for a
  // test whose code calls GIO itself: GIO keeps the first bus it meets.
  void takeTheDesktopsBus() const {
    for (const std::string& variable : desktop.env()) {
      const std::size_t equals = variable.find('=');
      setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
    }
  }

  // Mounts the guest share; fails the test when it cannot be.
  std::string mountPhotos() {
    std::string error;
    const std::optional<std::string> at = desktop.mount(samba.url("photos"), "", &error);
    EXPECT_TRUE(at) << error;
    return at.value_or("");
  }

  // The guest share as the index knows it, connected; its mount is
  // `mountPhotos()`'s.
  static Drive photosShare() {
    Drive share{};
    share.id = "net:127.0.0.1/photos";
    share.network = true;
    share.connected = true;
    return share;
  }

  SambaServer samba;
  GvfsDesktop desktop;
};

}  // namespace tolvane::test
