#include "platform/linux/ShareMount.h"

#include <gio/gio.h>

#include <memory>

#include "platform/core/NetworkShares.h"
#include "platform/core/Url.h"
#include "platform/linux/GioLoop.h"

namespace tolvane {

namespace {

using Done = std::function<void(const std::optional<std::string>&)>;

// One mount request: what to call at the end, and the mount operation
// through which GVfs asks its questions.
struct Request {
  Done done;
  GMountOperation* questions;
  bool guest;  // the address names no user, so a guest login is what it asks for
  bool askedBefore = false;
  ~Request() { g_object_unref(questions); }
};

// GVfs asks for a login once the desktop's keyring has none. A share open to
// guests is mounted as a guest when the address names no user, once; any
// other question is refused, since this program holds no password. Without
// a mount operation to ask, GVfs refuses even a guest share.
void askPassword(GMountOperation* operation, gchar*, gchar*, gchar*, GAskPasswordFlags flags, gpointer data) {
  Request& request = *static_cast<Request*>(data);
  const bool anonymous = request.guest && !request.askedBefore && (flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED);
  request.askedBefore = true;
  if (anonymous) g_mount_operation_set_anonymous(operation, TRUE);
  g_mount_operation_reply(operation, anonymous ? G_MOUNT_OPERATION_HANDLED : G_MOUNT_OPERATION_ABORTED);
}

void askQuestion(GMountOperation* operation, gchar*, gchar**, gpointer) {
  g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
}

void finished(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Request> request(static_cast<Request*>(data));
  const Done& done = request->done;
  GError* error = nullptr;
  std::optional<std::string> reason;
  if (!g_file_mount_enclosing_volume_finish(G_FILE(source), result, &error) &&
      !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED))
    reason = error && error->message ? error->message : "it could not be mounted";
  g_clear_error(&error);
  g_object_unref(source);
  done(reason);
}

}  // namespace

void ShareMount::start(GioLoop& loop, const std::string& address, Done done) {
  const std::string checked = NetworkShares::withoutPassword(address);
  if (checked.empty()) {
    loop.post([done] { done("the address isn't an smb, afp or nfs share"); });
    return;
  }
  const std::optional<Url> url = Url::parse(checked);
  const bool guest = !url || !url->user || url->user->empty();
  loop.post([checked, done, guest] {
    GFile* share = g_file_new_for_uri(checked.c_str());
    auto* request = new Request{done, g_mount_operation_new(), guest};
    g_signal_connect(request->questions, "ask-password", G_CALLBACK(askPassword), request);
    g_signal_connect(request->questions, "ask-question", G_CALLBACK(askQuestion), request);
    g_file_mount_enclosing_volume(share, G_MOUNT_MOUNT_NONE, request->questions, nullptr, finished, request);
  });
}

}  // namespace tolvane
