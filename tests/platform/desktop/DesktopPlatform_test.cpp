#include "platform/linux/DesktopPlatform.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "DesktopSession.h"
#include "platform/core/Url.h"
#include "platform/linux/Desktop.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;

// The deadline only ends a test that would otherwise hang.
constexpr auto patience = 30s;

// A file manager on the test's session bus that records the URIs of every
// ShowItems call.
class FakeFileManager {
 public:
  FakeFileManager() {
    std::promise<bool> ready;
    loop.post([&] { ready.set_value(start()); });
    up = ready.get_future().get();
  }
  ~FakeFileManager() {
    loop.post([this] {
      if (bus) {
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
      }
    });
  }

  bool up = false;

  std::vector<std::string> nextCall() {
    std::unique_lock<std::mutex> lock(m);
    if (!called.wait_for(lock, patience, [&] { return !calls.empty(); })) return {};
    return calls.front();
  }

 private:
  bool start() {
    const std::string& address = test::DesktopSession::current->bus;
    if (address.empty()) return false;
    bus = g_dbus_connection_new_for_address_sync(address.c_str(),
                                                 GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                      G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                 nullptr, nullptr, nullptr);
    if (!bus) return false;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
        "<node><interface name='org.freedesktop.FileManager1'><method name='ShowItems'>"
        "<arg type='as' name='uris' direction='in'/><arg type='s' name='startup' direction='in'/>"
        "</method></interface></node>",
        nullptr);
    static const GDBusInterfaceVTable table{[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                               GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
                                              auto* self = static_cast<FakeFileManager*>(data);
                                              const gchar** uris = nullptr;
                                              const gchar* startup = nullptr;
                                              g_variant_get(parameters, "(^a&s&s)", &uris, &startup);
                                              std::vector<std::string> call;
                                              for (const gchar** u = uris; u && *u; ++u) call.push_back(*u);
                                              g_free(uris);
                                              {
                                                std::lock_guard<std::mutex> lock(self->m);
                                                self->calls.push_back(call);
                                              }
                                              self->called.notify_all();
                                              g_dbus_method_invocation_return_value(invocation, nullptr);
                                            },
                                            nullptr,
                                            nullptr,
                                            {}};
    const guint object = g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", node->interfaces[0],
                                                           &table, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    GVariant* reply =
        g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "RequestName", g_variant_new("(su)", "org.freedesktop.FileManager1", 4u),
                                    G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    guint32 answer = 0;
    if (reply) {
      g_variant_get(reply, "(u)", &answer);
      g_variant_unref(reply);
    }
    return object > 0 && answer == 1;  // the primary owner
  }

  GioLoop loop;
  GDBusConnection* bus = nullptr;
  std::mutex m;
  std::condition_variable called;
  std::vector<std::vector<std::string>> calls;
};

std::string fileUri(const std::string& path) { return "file://" + Url::encode(path, Url::Part::path); }

TEST(DesktopReveal, TheFileManagerShowsTheFilesByTheirBytes) {
  FakeFileManager fileManager;
  if (!fileManager.up) GTEST_SKIP() << "no session bus";
  test::TempDir dir;
  const std::vector<std::string> paths{dir / "caf\xE9 100%.RAF", dir / "DSCF7522.RAF"};
  DesktopPlatform platform;
  platform.reveal(paths);
  EXPECT_EQ(fileManager.nextCall(), (std::vector<std::string>{fileUri(paths[0]), fileUri(paths[1])}));
}

// PATH as a folder of the test's own, holding the programs put in it, for as
// long as it lives: no file manager of the machine's is found.
class OwnPath {
 public:
  OwnPath() : was_(std::getenv("PATH") ? std::getenv("PATH") : "") { setenv("PATH", dir.path().c_str(), 1); }
  ~OwnPath() { setenv("PATH", was_.c_str(), 1); }
  // A program that writes each of its arguments on a line of `record`.
  void recorder(const std::string& name, const std::string& record) {
    test::writeFile(dir / name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record + "'; done\n");
    std::filesystem::permissions(dir / name, std::filesystem::perms::owner_all);
  }
  test::TempDir dir;

 private:
  std::string was_;
};

// What `record` holds once something was written there, or at the deadline.
std::string waitFor(const std::string& record) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (test::readFile(record).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(50ms);
  return test::readFile(record);
}

// Without a file manager on the bus, one that selects files from its command
// line is run on them, the files given as their bytes; its folders are not
// opened as well.
TEST(DesktopReveal, WithoutAFileManagerOnTheBusOneThatSelectsFromItsCommandLineShowsThem) {
  if (test::DesktopSession::current->bus.empty()) GTEST_SKIP() << "no session bus";
  OwnPath path;
  test::TempDir dir;
  const std::string record = dir / "dolphin-args";
  path.recorder("dolphin", record);
  const std::vector<std::string> files{dir / "caf\xE9/DSCF7522.RAF", dir / "-x/DSCF7523.RAF"};
  DesktopPlatform platform;
  platform.reveal(files);
  EXPECT_EQ(waitFor(record), "--select\n" + files[0] + "\n" + files[1] + "\n");
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(test::readFile(test::DesktopSession::current->opened), "");
}

// Where Tolvane is what opens folders (an older version registered itself
// for them), revealing never starts it again: nothing is opened.
TEST(DesktopReveal, TolvaneItselfIsNeverTheFileManager) {
  test::DesktopSession& session = *test::DesktopSession::current;
  if (session.bus.empty()) GTEST_SKIP() << "no session bus";
  OwnPath path;
  test::TempDir dir;
  const std::string record = dir / "tolvane-args";
  path.recorder("tolvane-recorder", record);
  const std::string mimeapps = session.folder + "/config/mimeapps.list";
  const std::string before = test::readFile(mimeapps);
  test::writeFile(session.folder + "/data/applications/tolvane.desktop",
                  "[Desktop Entry]\nType=Application\nName=Tolvane\nExec=" + (path.dir / "tolvane-recorder") +
                      " %U\nMimeType=inode/directory;\n");
  test::writeFile(mimeapps, "[Default Applications]\ninode/directory=tolvane.desktop\n");
  ASSERT_EQ(Desktop::fileManager(), "tolvane.desktop");
  DesktopPlatform platform;
  platform.reveal({dir / "DSCF7522.RAF"});
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(test::readFile(record), "");
  test::writeFile(mimeapps, before);
  std::filesystem::remove(session.folder + "/data/applications/tolvane.desktop");
}

TEST(DesktopReveal, WithoutAnyFileManagerTheFolderIsOpened) {
  if (test::DesktopSession::current->bus.empty()) GTEST_SKIP() << "no session bus";
  OwnPath path;
  test::TempDir dir;
  test::writeFile(dir / "a b/DSCF7522.RAF", "raw");
  DesktopPlatform platform;
  platform.reveal({dir / "a b/DSCF7522.RAF", dir / "a b/DSCF7523.RAF"});
  const std::string& record = test::DesktopSession::current->opened;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (test::readFile(record).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(50ms);
  // GIO hands a local folder to the application as its path.
  EXPECT_EQ(test::readFile(record), dir / "a b" + "\n");
}

std::optional<std::string> connect(DesktopPlatform& platform, const std::string& address) {
  std::promise<std::optional<std::string>> result;
  platform.connect(address, [&](const std::optional<std::string>& error) { result.set_value(error); });
  auto future = result.get_future();
  if (future.wait_for(patience) != std::future_status::ready) return "no answer";
  return future.get();
}

TEST(DesktopConnect, OnlySmbAfpAndNfsSharesAreOpened) {
  DesktopPlatform platform;
  for (const char* address :
       {"https://nas/photos", "file:///etc/passwd", "sftp://bob@nas/x", "smb://nas/my photos", "/home/bob", ""})
    EXPECT_EQ(connect(platform, address), "the address isn't an smb, afp or nfs share") << address;
}

TEST(DesktopConnect, AShareThatWillNotMountGivesTheReason) {
  DesktopPlatform platform;
  const auto error = connect(platform, "smb://127.0.0.1:9/photos");
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->empty());
  EXPECT_NE(*error, "no answer");
}

// Where GIO's volume monitor was made and where it went: GIO finalizes it on
// the thread that lets go of it last.
struct MonitorThreads {
  std::mutex m;
  std::optional<std::thread::id> loop, finalized;
};

TEST(DesktopVolumes, TheVolumeMonitorGoesOnTheThreadItWasMadeOn) {
  MonitorThreads seen;
  auto platform = std::make_unique<DesktopPlatform>();
  platform->watchVolumes([](const VolumeEvent&) {});
  // connect answers on the GIO thread, after the monitor was made there.
  std::promise<void> watched;
  platform->connect("https://nas/photos", [&](const std::optional<std::string>&) {
    GVolumeMonitor* monitor = g_volume_monitor_get();
    g_object_weak_ref(
        G_OBJECT(monitor),
        [](gpointer data, GObject*) {
          auto* threads = static_cast<MonitorThreads*>(data);
          std::lock_guard<std::mutex> lock(threads->m);
          threads->finalized = std::this_thread::get_id();
        },
        &seen);
    g_object_unref(monitor);
    std::lock_guard<std::mutex> lock(seen.m);
    seen.loop = std::this_thread::get_id();
    watched.set_value();
  });
  ASSERT_EQ(watched.get_future().wait_for(patience), std::future_status::ready);
  // Going at once, while the GIO thread may not have run anything posted yet.
  platform.reset();
  std::lock_guard<std::mutex> lock(seen.m);
  ASSERT_TRUE(seen.finalized.has_value());
  EXPECT_EQ(*seen.finalized, *seen.loop);
}

// The file manager is the application the session's mimeapps.list gives
// folders to; one the table does not know gives the general words.
TEST(DesktopWordsHere, TheFileManagerIsTheOneThatOpensFoldersInThisSession) {
  EXPECT_EQ(Desktop::fileManager(), "tolvane-test-folders.desktop");
  EXPECT_STREQ(Desktop::words().showIn, "Show in File Manager");
  EXPECT_STREQ(Desktop::words().thisComputer, "This Computer");
}

}  // namespace
}  // namespace tolvane
