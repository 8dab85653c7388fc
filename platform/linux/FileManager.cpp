#include "platform/linux/FileManager.h"

#include <gio/gio.h>

#include <QtCore/QStringList>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <set>

#include "base/Path.h"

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

void openFolders(const std::vector<std::string>& paths) {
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
  openFolders(paths);
}

}  // namespace tolvane
