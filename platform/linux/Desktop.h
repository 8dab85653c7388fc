#pragma once

#include <string>

#include "platform/core/DesktopWords.h"

namespace tolvane::Desktop {

// The desktop file id of the file manager that opens folders here
// ("org.gnome.Nautilus.desktop"): GIO's default application for folders, as
// the user's and the system's mimeapps.list choose it; empty when none is
// set. Any thread.
std::string fileManager();

// The words of the desktop the program runs on (platform/core/DesktopWords.h):
// Linux's, for that file manager or else for XDG_CURRENT_DESKTOP; the Mac's
// on a Mac. Looked up once, on the first call; any thread.
const DesktopWords& words();

}  // namespace tolvane::Desktop
