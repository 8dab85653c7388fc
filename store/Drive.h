#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolvane {

// One volume the index knows: its identity, how it is shown, where it was
// last mounted and what the index remembers of it. `connected`, `raws` and
// `mountId` are filled in by drive discovery and never stored.
struct Drive {
  std::string id;
  std::string name;
  std::string mount;
  bool network = false;
  bool startup = false;
  bool connected = false;
  bool skip = false;
  std::optional<double> scanned;  // end of the last complete read, seconds since 1970
  std::int64_t unread = 0;
  std::int64_t raws = 0;
  std::string remote;  // reconnect address without password; empty when none
  // The mount the drive was found on, as the kernel numbers mounts; 0 when
  // unknown. A read checks that its folders lie on this very mount, which a
  // drive unmounted and mounted again no longer is.
  std::uint64_t mountId = 0;

  // A remembered network share that is away and may be reconnected.
  bool canConnect() const { return !connected && !skip && !remote.empty(); }

  bool operator==(const Drive&) const = default;
};

}  // namespace tolvane
