#include "platform/linux/GioLoop.h"

#include <glib.h>

namespace tolvane {

GioLoop::GioLoop() : context(g_main_context_new()), loop(g_main_loop_new(context, FALSE)) {
  thread = std::thread([this] {
    g_main_context_push_thread_default(context);
    g_main_loop_run(loop);
    g_main_context_pop_thread_default(context);
  });
}

GioLoop::~GioLoop() {
  // Quitting from inside the loop: a quit from outside could come before the
  // loop starts and be lost.
  post([this] { g_main_loop_quit(loop); });
  thread.join();
  g_main_loop_unref(loop);
  g_main_context_unref(context);
}

void GioLoop::post(std::function<void()> work) {
  g_main_context_invoke_full(
      context, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(work)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace tolvane
