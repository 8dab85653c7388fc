#include "platform/core/DesktopWords.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

// The Mac build's words are the texts the window was written with, exactly.
TEST(DesktopWords, TheMacsAreTheTextsAsWritten) {
  const DesktopWords& mac = DesktopWords::forMac();
  EXPECT_STREQ(mac.showIn, "Show in Finder");
  EXPECT_STREQ(mac.showRawIn, "Show the raw in Finder");
  EXPECT_STREQ(mac.thisComputer, "This Mac");
  EXPECT_STREQ(mac.blocked, "macOS hasn't let this app in");
  EXPECT_STREQ(mac.forgetHelp,
               "Untick a drive in Drives to leave it out. To remove an old drive, Control-click it and choose Forget "
               "This Drive.");
  EXPECT_STREQ(mac.loginHelp, "Connect works for a NAS the app has seen before. macOS handles the login.");
  EXPECT_STREQ(mac.passwordsHelp, "NAS passwords stay in your Mac's Keychain.");
  ASSERT_EQ(mac.wontOpenHelp.size(), 4u);
  EXPECT_STREQ(mac.wontOpenHelp[1], "1. Click Drives, then Open Settings beside the drive.");
  EXPECT_STREQ(mac.openSettings, "Open Settings");
  EXPECT_STREQ(mac.settingsTipNetwork, "Turn on Network Volumes for Tolvane, then Look Again");
  EXPECT_STREQ(mac.settingsTipRemovable, "Turn on Removable Volumes for Tolvane, then Look Again");
}

// Linux names the file manager that opens folders, by its desktop file, or
// else the one of the desktop that runs; one it does not know is "the file
// manager".
TEST(DesktopWords, LinuxNamesTheFileManagerOfTheDesktop) {
  const struct {
    const char* fileManager;
    const char* desktop;
    const char* showIn;
    const char* showRawIn;
  } cases[] = {
      {"org.gnome.Nautilus.desktop", "", "Show in Files", "Show the raw in Files"},
      {"ORG.KDE.DOLPHIN.DESKTOP", "GNOME", "Show in Dolphin", "Show the raw in Dolphin"},  // the folder app wins
      {"thunar.desktop", "", "Show in Thunar", "Show the raw in Thunar"},
      {"nemo.desktop", "", "Show in Nemo", "Show the raw in Nemo"},
      {"caja", "", "Show in Caja", "Show the raw in Caja"},
      {"pcmanfm-qt.desktop", "", "Show in PCManFM-Qt", "Show the raw in PCManFM-Qt"},
      {"", "ubuntu:GNOME", "Show in Files", "Show the raw in Files"},
      {"", "KDE", "Show in Dolphin", "Show the raw in Dolphin"},
      {"", "X-Cinnamon", "Show in Nemo", "Show the raw in Nemo"},
      {"", "XFCE", "Show in Thunar", "Show the raw in Thunar"},
      {"some.other.Browser.desktop", "MATE", "Show in Caja", "Show the raw in Caja"},
      {"some.other.Browser.desktop", "", "Show in File Manager", "Show the raw in the file manager"},
      {"", "", "Show in File Manager", "Show the raw in the file manager"},
      {"", "sway", "Show in File Manager", "Show the raw in the file manager"},
  };
  for (const auto& c : cases) {
    const DesktopWords& words = DesktopWords::forLinux(c.fileManager, c.desktop);
    EXPECT_STREQ(words.showIn, c.showIn) << c.fileManager << " on " << c.desktop;
    EXPECT_STREQ(words.showRawIn, c.showRawIn) << c.fileManager << " on " << c.desktop;
  }
}

// Whatever the file manager, Linux has no Mac, no settings page that lets
// programs in, and no Keychain; a refused drive says who its folder lets in.
TEST(DesktopWords, LinuxNeverNamesAMacThing) {
  for (const char* fileManager : {"org.gnome.Nautilus", "org.kde.dolphin", ""}) {
    const DesktopWords& words = DesktopWords::forLinux(fileManager, "");
    EXPECT_STREQ(words.thisComputer, "This Computer");
    EXPECT_EQ(words.openSettings, nullptr);
    EXPECT_EQ(words.settingsTipNetwork, nullptr);
    std::string all = std::string(words.showIn) + words.showRawIn + words.thisComputer + words.forgetHelp +
                      words.loginHelp + words.keptHelp + words.passwordsHelp + words.blocked;
    for (const char* line : words.wontOpenHelp) all += line;
    for (const char* mac : {"Finder", "Mac", "macOS", "Keychain", "Control-click", "Settings"})
      EXPECT_EQ(all.find(mac), std::string::npos) << mac << " in the words for " << fileManager;
    for (const char* place : {"%1", "%2", "%3", "%4"})
      EXPECT_NE(std::string(words.blocked).find(place), std::string::npos);
    EXPECT_NE(std::string(words.forgetHelp).find("right-click"), std::string::npos);
  }
}

}  // namespace
}  // namespace tolvane
