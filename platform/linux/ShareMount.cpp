#include "platform/linux/ShareMount.h"

#include <gio/gio.h>

#include <memory>

#include "platform/core/NetworkShares.h"
#include "platform/linux/GioLoop.h"

namespace tolvane {

namespace {

using Done = std::function<void(const std::optional<std::string>&)>;

void finished(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Done> done(static_cast<Done*>(data));
  GError* error = nullptr;
  std::optional<std::string> reason;
  if (!g_file_mount_enclosing_volume_finish(G_FILE(source), result, &error) &&
      !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED))
    reason = error && error->message ? error->message : "it could not be mounted";
  g_clear_error(&error);
  g_object_unref(source);
  (*done)(reason);
}

}  // namespace

void ShareMount::start(GioLoop& loop, const std::string& address, Done done) {
  const std::string checked = NetworkShares::withoutPassword(address);
  if (checked.empty()) {
    loop.post([done] { done("the address isn't an smb, afp or nfs share"); });
    return;
  }
  loop.post([checked, done] {
    GFile* share = g_file_new_for_uri(checked.c_str());
    g_file_mount_enclosing_volume(share, G_MOUNT_MOUNT_NONE, nullptr, nullptr, finished, new Done(done));
  });
}

}  // namespace tolvane
