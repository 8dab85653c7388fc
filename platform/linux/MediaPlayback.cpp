#include "platform/linux/MediaPlayback.h"

#include <gst/gst.h>

namespace tolvane::MediaPlayback {

namespace {

// What Qt's GStreamer player puts together for a film and its sound: the
// core elements and those of the base and good plugin sets.
constexpr const char* needed[] = {"queue",    "tee",          "input-selector", "identity",     "capsfilter",
                                  "fakesink", "appsink",      "uridecodebin",   "audioconvert", "audioresample",
                                  "volume",   "videoconvert", "videoscale",     "autoaudiosink"};

bool ask() {
  GError* error = nullptr;
  if (!gst_init_check(nullptr, nullptr, &error)) {
    g_clear_error(&error);
    return false;
  }
  for (const char* name : needed) {
    GstElementFactory* factory = gst_element_factory_find(name);
    if (!factory) return false;
    gst_object_unref(factory);
  }
  return true;
}

}  // namespace

bool works() {
  static const bool answer = ask();
  return answer;
}

}  // namespace tolvane::MediaPlayback
