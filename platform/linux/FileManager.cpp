#include "platform/linux/FileManager.h"

#include <gio/gio.h>

#include <QtCore/QStringList>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <set>

#include "base/Log.h"
#include "base/Path.h"
#include "platform/linux/Desktop.h"

namespace tolvane {

namespace {

// The file URI of an absolute path, every byte that needs it escaped.
std::string uri(const std::string& path) {
  std::string out;
  if (gchar* text = g_filename_to_uri(path.c_str(), nullptr, nullptr)) {
    out = text;
    g_free(text);
  }
  return out;
}

// True when a file manager took the call, or may still be taking it.
bool showItems(const std::vector<std::string>& uris) {
  QStringList list;
  for (const std::string& item : uris) list << QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size()));
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                     "org.freedesktop.FileManager1", "ShowItems");
  call << list << QString();
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
  if (reply.type() != QDBusMessage::ErrorMessage) return true;
  // A file manager that is slow to start may show the files yet; opening the
  // folders as well would show them twice.
  return reply.errorName() == "org.freedesktop.DBus.Error.NoReply" ||
         reply.errorName() == "org.freedesktop.DBus.Error.Timeout";
}

// A file manager that selects the files it is given on its command line:
// its program, the options before the files, and its desktop entry.
struct Selecting {
  const char* program;
  std::vector<const char*> options;
  const char* entry;
};
const Selecting selecting[] = {{"nautilus", {"--select"}, "org.gnome.Nautilus.desktop"},
                               {"dolphin", {"--select"}, "org.kde.dolphin.desktop"},
                               {"nemo", {}, "nemo.desktop"},
                               {"caja", {"--select"}, "caja.desktop"},
                               {"thunar", {}, "thunar.desktop"}};

// Runs a selecting file manager on the paths: the one that opens folders
// here when it is one of them, else the first installed. The paths go to
// it as they are, without a shell. False when none is installed or it would
// not start.
bool selectWithCommand(const std::vector<std::string>& paths, const std::string& handler) {
  std::vector<const Selecting*> order;
  for (const Selecting& s : selecting)
    if (g_ascii_strcasecmp(handler.c_str(), s.entry) == 0) order.push_back(&s);
  for (const Selecting& s : selecting) order.push_back(&s);
  for (const Selecting* s : order) {
    gchar* program = g_find_program_in_path(s->program);
    if (!program) continue;
    std::vector<gchar*> argv{program};
    for (const char* option : s->options) argv.push_back(const_cast<gchar*>(option));
    for (const std::string& path : paths) argv.push_back(const_cast<gchar*>(path.c_str()));
    argv.push_back(nullptr);
    GError* error = nullptr;
    const gboolean started =
        g_spawn_async(nullptr, argv.data(), nullptr,
                      static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
                      nullptr, nullptr, &error);
    if (error) {
      Log::failure(std::string("revealing files with ") + s->program, error->message);
      g_error_free(error);
    }
    g_free(program);
    if (started) return true;
  }
  return false;
}

// Each containing folder opened with the application that opens folders
// here, unless that is this program, which would only start again.
void openFolders(const std::vector<std::string>& paths, const std::string& handler) {
  if (handler.empty() || handler == "tolvane.desktop") {
    Log::failure("revealing " + std::to_string(paths.size()) + " files", "no file manager opens folders here");
    return;
  }
  std::set<std::string> opened;
  for (const std::string& path : paths) {
    const std::string folder = uri(Path::parent(path).empty() ? "/" : Path::parent(path));
    if (folder.empty() || !opened.insert(folder).second) continue;
    g_app_info_launch_default_for_uri(folder.c_str(), nullptr, nullptr);
  }
}

}  // namespace

void FileManager::show(const std::vector<std::string>& paths) {
  std::vector<std::string> uris;
  for (const std::string& path : paths)
    if (std::string item = uri(path); !item.empty()) uris.push_back(item);
  if (uris.empty() || showItems(uris)) return;
  const std::string handler = Desktop::fileManager();
  if (selectWithCommand(paths, handler)) return;
  openFolders(paths, handler);
}

}  // namespace tolvane
