/*
 * Supplies the texts that depend on the desktop: one table for the Mac, one for each known Linux
 * file manager and a generic Linux one. forLinux looks for the file manager's id first, then for
 * the desktop names, and falls back to the generic table. Each table is built on the first call
 * that needs it, kept in a function-local static and handed out by reference, so callers may hold
 * on to it while the program runs.
 */
#include "platform/core/DesktopWords.h"

#include <algorithm>
#include <string>

#include "base/Unicode.h"

namespace tolvane {

namespace {

// Copied into each Linux table by linuxWords. It is initialised with this file's other globals, so
// forLinux must not run from another file's static initialisers, where this list might still be
// unbuilt.
const std::vector<const char*> linuxWontOpen{
    TOLVANE_WORD("DesktopWords", "Linux lets the app read a drive when the drive's folders let your user in."),
    TOLVANE_WORD("DesktopWords",
                 "1. Click Drives. The drive that wouldn't open says who owns its folder and what its "
                 "permissions are."),
    TOLVANE_WORD("DesktopWords",
                 "2. Give your user read access: ask the drive's owner, or change the folder's permissions "
                 "in the file manager's Properties, or with chmod in a terminal."),
    TOLVANE_WORD("DesktopWords", "3. Come back and click Look Again."),
};

// Linux's words for one file manager: the two that name it, the rest shared.
DesktopWords linuxWords(const char* showIn, const char* showRawIn) {
  // The values go in by position and must follow the field order of DesktopWords. Most are plain
  // strings, so two swapped neighbours would still compile and show the wrong text. The three
  // nulls at the end are the settings button and its tooltips.
  return DesktopWords{
      showIn,
      showRawIn,
      TOLVANE_WORD("DesktopWords", "This Computer"),
      TOLVANE_WORD("DesktopWords",
                   "Untick a drive in Drives to leave it out. To remove an old drive, right-click it and "
                   "choose Forget This Drive."),
      TOLVANE_WORD("DesktopWords",
                   "Connect works for a NAS the app has seen before. GVfs handles the login, as the file "
                   "manager does."),
      TOLVANE_WORD("DesktopWords",
                   "It keeps a list of names, sizes, dates and camera models on this computer. It sends "
                   "nothing over the internet."),
      TOLVANE_WORD("DesktopWords", "NAS passwords stay with GVfs, in your desktop's keyring."),
      TOLVANE_WORD("DesktopWords",
                   "%1 doesn't let you in: it belongs to %2 (group %3), with permissions %4. Ask its owner "
                   "for access, or change its permissions, then Look Again"),
      linuxWontOpen,
      nullptr,
      nullptr,
      nullptr,
  };
}

struct FileManager {
  std::vector<std::string_view> ids;       // desktop file ids, lower case, without ".desktop"
  std::vector<std::string_view> desktops;  // XDG_CURRENT_DESKTOP names whose file manager it is, lower case
  DesktopWords words;
};

// Both lists in a row must be lower case, since forLinux lowers its input and then compares whole
// strings. No id or desktop name stands in two rows, so the row order does not affect the result.
const std::vector<FileManager>& fileManagers() {
  static const std::vector<FileManager> all{
      {{"org.gnome.nautilus", "nautilus", "io.elementary.files", "org.gnome.files"},
       {"gnome", "ubuntu", "unity", "budgie", "pantheon", "gnome-classic", "gnome-flashback"},
       linuxWords(TOLVANE_WORD("DesktopWords", "Show in Files"),
                  TOLVANE_WORD("DesktopWords", "Show the raw in Files"))},
      {{"org.kde.dolphin", "dolphin"},
       {"kde"},
       linuxWords(TOLVANE_WORD("DesktopWords", "Show in Dolphin"),
                  TOLVANE_WORD("DesktopWords", "Show the raw in Dolphin"))},
      {{"thunar", "org.xfce.thunar"},
       {"xfce"},
       linuxWords(TOLVANE_WORD("DesktopWords", "Show in Thunar"),
                  TOLVANE_WORD("DesktopWords", "Show the raw in Thunar"))},
      {{"nemo"},
       {"x-cinnamon", "cinnamon"},
       linuxWords(TOLVANE_WORD("DesktopWords", "Show in Nemo"), TOLVANE_WORD("DesktopWords", "Show the raw in Nemo"))},
      {{"caja"},
       {"mate"},
       linuxWords(TOLVANE_WORD("DesktopWords", "Show in Caja"), TOLVANE_WORD("DesktopWords", "Show the raw in Caja"))},
      {{"pcmanfm-qt"},
       {"lxqt"},
       linuxWords(TOLVANE_WORD("DesktopWords", "Show in PCManFM-Qt"),
                  TOLVANE_WORD("DesktopWords", "Show the raw in PCManFM-Qt"))},
      {{"pcmanfm"},
       {"lxde"},
       linuxWords(TOLVANE_WORD("DesktopWords", "Show in PCManFM"),
                  TOLVANE_WORD("DesktopWords", "Show the raw in PCManFM"))},
  };
  return all;
}

// Lowers the case first, so the suffix is found in any case. For example
// "org.gnome.Nautilus.desktop" has 26 characters, loses the last 8 and becomes
// "org.gnome.nautilus". A lone ".desktop" becomes empty, which forLinux treats as no id.
std::string bare(std::string_view id) {
  std::string out = Unicode::lower(id);
  if (out.ends_with(".desktop")) out.resize(out.size() - 8);
  return out;
}

}  // namespace

const DesktopWords& DesktopWords::forMac() {
  // Filled by position too, in the order of the struct's fields. Here `blocked` holds no %1 to %4,
  // and the settings button and both tooltips are set.
  static const DesktopWords words{
      TOLVANE_WORD("DesktopWords", "Show in Finder"),
      TOLVANE_WORD("DesktopWords", "Show the raw in Finder"),
      TOLVANE_WORD("DesktopWords", "This Mac"),
      TOLVANE_WORD("DesktopWords",
                   "Untick a drive in Drives to leave it out. To remove an old drive, Control-click it and "
                   "choose Forget This Drive."),
      TOLVANE_WORD("DesktopWords", "Connect works for a NAS the app has seen before. macOS handles the login."),
      TOLVANE_WORD("DesktopWords",
                   "It keeps a list of names, sizes, dates and camera models on this Mac. It sends nothing "
                   "over the internet."),
      TOLVANE_WORD("DesktopWords", "NAS passwords stay in your Mac's Keychain."),
      TOLVANE_WORD("DesktopWords", "macOS hasn't let this app in"),
      {TOLVANE_WORD("DesktopWords", "macOS asks before it lets any app read your drives."),
       TOLVANE_WORD("DesktopWords", "1. Click Drives, then Open Settings beside the drive."),
       TOLVANE_WORD("DesktopWords",
                    "2. Find Tolvane and turn on Network Volumes, Removable Volumes or the folder it needs."),
       TOLVANE_WORD("DesktopWords", "3. Come back and click Look Again.")},
      TOLVANE_WORD("DesktopWords", "Open Settings"),
      TOLVANE_WORD("DesktopWords", "Turn on Network Volumes for Tolvane, then Look Again"),
      TOLVANE_WORD("DesktopWords", "Turn on Removable Volumes for Tolvane, then Look Again"),
  };
  return words;
}

const DesktopWords& DesktopWords::forLinux(std::string_view fileManager, std::string_view desktop) {
  const std::string id = bare(fileManager);
  for (const FileManager& known : fileManagers())
    if (!id.empty() && std::find(known.ids.begin(), known.ids.end(), id) != known.ids.end()) return known.words;
  // XDG_CURRENT_DESKTOP is a colon-separated list, the most specific first.
  const std::string names = Unicode::lower(desktop);
  // For "foo:kde" (7 characters) the first pass takes "foo" from 0 to 3 and the second takes "kde"
  // from 4 to 7, which picks Dolphin's row. Without a match `at` would become 8 and end the loop.
  // An empty text gets one pass with an empty name, which no row lists.
  for (std::size_t at = 0; at <= names.size();) {
    // After the last colon find gives npos; min turns it into the end of the text. Otherwise `end
    // + 1` would wrap to 0 and the loop would start over.
    const std::size_t end = std::min(names.find(':', at), names.size());
    const std::string_view name = std::string_view(names).substr(at, end - at);
    for (const FileManager& known : fileManagers())
      if (std::find(known.desktops.begin(), known.desktops.end(), name) != known.desktops.end()) return known.words;
    at = end + 1;
  }
  static const DesktopWords unknown = linuxWords(TOLVANE_WORD("DesktopWords", "Show in File Manager"),
                                                 TOLVANE_WORD("DesktopWords", "Show the raw in the file manager"));
  return unknown;
}

}  // namespace tolvane
