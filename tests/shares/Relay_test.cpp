// The share harness's slow network: SSHFS through a relay that holds every
// packet, as a NAS over Wi-Fi answers.
#include "support/Relay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "drives/FolderListing.h"
#include "drives/Scanner.h"
#include "support/PhotoDrive.h"
#include "support/Shares.h"

namespace tolvane {
namespace {

double secondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A folder listed over SSHFS through a relay of 20 ms each way takes at
// least a round trip of 40 ms, the bytes it carried are counted both ways,
// and a read of the share through it stores what a direct read stores.
TEST(RelayTest, AShareThroughItAnswersLateAndItsBytesAreCounted) {
  test::SshServer server;
  if (!server.skip.empty()) GTEST_SKIP() << server.skip;
  test::TempDir served, home;
  for (int i = 0; i < 20; ++i)
    test::writeFile(served / ("DCIM/" + std::to_string(100 + i % 4) + "/DSCF70" + std::to_string(10 + i) + ".RAF"),
                    test::raw("2024:05:06 07:08:" + std::to_string(10 + i)));
  test::Relay relay(server.port, 20);
  ASSERT_TRUE(relay.skip.empty()) << relay.skip;
  std::optional<test::SshfsMount> nas;
  nas.emplace(server, served.path(), home / "nas", relay.port);
  if (!nas->skip.empty()) GTEST_SKIP() << nas->skip;
  const std::uint64_t before = relay.toClient();
  EXPECT_GE(secondsOf([&] { FolderListing::entries(home / "nas/DCIM/101", false); }), 0.04);
  EXPECT_GT(relay.toClient(), before);
  EXPECT_GT(relay.toServer(), 0u);

  PhotoIndex index(home / "index.db");
  const Drive drive = test::savedDrive(index, "nas", home / "nas", true);
  EXPECT_EQ(Scanner().scan(drive, index), Scanner::Outcome::done(0));
  EXPECT_EQ(index.byKey("DSCF7029", false).size(), 1u);
  std::size_t stored = 0;
  for (const auto& [path, dir] : index.dirs("nas")) stored += index.undated(dir.id).size();
  EXPECT_EQ(stored, 20u);
  nas.reset();  // unmounted before the relay goes
}

}  // namespace
}  // namespace tolvane
