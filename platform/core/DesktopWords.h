#pragma once

#include <string_view>
#include <vector>

// Marks a text for the window's catalogue in a translation context: lupdate
// reads it as QT_TRANSLATE_NOOP (ui/CMakeLists.txt), and the window
// translates it in that context (ui/Words). Plain C++ here.
#define TOLVANE_WORD(context, text) text

namespace tolvane {

// The window's texts that name a thing of the desktop it runs on, in one
// table: the Mac's, exactly as that build says them, and Linux's, where a Mac
// text would mislead (there is no Finder, no privacy page in the settings,
// no Keychain, and the startup disk is no Mac). Each entry is an English
// source text that the window translates; `blocked` takes the folder, its
// owner, its group and its permissions as %1 to %4 where the desktop has no
// settings page. To add a word: add a field here, fill it in both tables in
// DesktopWords.cpp with TOLVANE_WORD("DesktopWords", ...), and use it through ui/Words.
// Static data; any thread.
struct DesktopWords {
  const char* showIn;        // the button that shows the raw in the file manager
  const char* showRawIn;     // what Return does, in the help's list of shortcuts
  const char* thisComputer;  // the startup disk's name
  // Help: how to forget an old drive, how a NAS logs in, where the list is
  // kept and where NAS passwords stay.
  const char* forgetHelp;
  const char* loginHelp;
  const char* keptHelp;
  const char* passwordsHelp;
  // A drive whose top folder the system refused to open.
  const char* blocked;
  // The help topic "If a drive won't open", one paragraph each.
  std::vector<const char*> wontOpenHelp;
  // The button that opens the settings page where programs are let in, and
  // its tooltips for a NAS and for any other drive; null without such a page.
  const char* openSettings;
  const char* settingsTipNetwork;
  const char* settingsTipRemovable;

  // The Mac build's words.
  static const DesktopWords& forMac();
  // Linux's words for the file manager with this desktop file id
  // ("org.gnome.Nautilus.desktop", "org.kde.dolphin"...; the ".desktop" and
  // the case do not matter), or for the desktop named by XDG_CURRENT_DESKTOP
  // (`desktop`, "GNOME", "KDE", "ubuntu:GNOME"...) when the id is empty or
  // unknown, or "Show in File Manager" when neither tells.
  static const DesktopWords& forLinux(std::string_view fileManager, std::string_view desktop);
};

}  // namespace tolvane
