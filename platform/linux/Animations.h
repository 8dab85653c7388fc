#pragma once

namespace tolvane::Animations {

// Whether the desktop asks programs to keep still: GNOME's
// org.gnome.desktop.interface enable-animations set to false. False when the
// desktop has no such setting. Any thread; reads the setting each call.
bool off();

}  // namespace tolvane::Animations
