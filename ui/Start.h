#pragma once

#include <QtGlobal>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

// What `tolvane` does before any window, model or index exists: the answers
// to --help and --version, and the one line that says why no window can
// open, instead of Qt's abort. Main thread, before the QApplication.
namespace Start {

// The exit status when the arguments asked only for the usage or the
// version (printed on stdout), else none. Arguments after "--" are files.
std::optional<int> answered(int argc, char** argv);

// Why there is no display to open the window on, when no platform was chosen
// (QT_QPA_PLATFORM, -platform, -display) and neither DISPLAY nor WAYLAND_DISPLAY is
// set; none otherwise.
std::optional<std::string> noDisplay(int argc, char** argv);

// While it lives, what Qt says while the QApplication is made is held back,
// and a failure to make it (a display that can't be reached, a platform that
// won't load) ends the process with one line on stderr and status 1 instead
// of Qt's abort. Once made, what was held back is passed on.
class Guard {
 public:
  Guard();
  ~Guard();
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
};

}  // namespace Start

}  // namespace tolvane
