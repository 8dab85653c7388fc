#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tolvane {

class GioLoop;

// Mounts a network share from its address through GIO, which hands smb, afp
// and nfs to GVfs; credentials come from the desktop's keyring, never from
// this program, which holds no password and logs nothing. A share open to
// guests is mounted as a guest when its address names no user. The address is
// checked again here: an index file on disk must not be able to make the
// program open anything but an smb, afp or nfs share, and a password in it is
// dropped. Returns at once; `done` is called once on the loop's thread, with
// no text on success (or when the share is already mounted) or the reason.
namespace ShareMount {

void start(GioLoop& loop, const std::string& address,
           std::function<void(const std::optional<std::string>& error)> done);

}  // namespace ShareMount

}  // namespace tolvane
