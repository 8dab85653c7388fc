#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace tolvane {

// Hands the files of a second start to the window of the same desktop
// session, over a local socket in a folder that only this user may enter
// (SessionSocket), so that one window per session owns the drop. Windows of
// other sessions open the index beside it. A socket, folder or peer of
// another user is never spoken to: nothing is sent there and nothing is
// taken from it. Main thread only.
class Handover : public QObject {
  Q_OBJECT

 public:
  // The socket of this session's window, or none, with the reason in
  // `why`, when no folder for it can be trusted.
  static std::optional<QString> sessionPath(std::string& why);

  enum class Sent {
    taken,    // the window took the files
    none,     // no window answered: the caller is the first
    refused,  // the socket there, or the process behind it, is another user's: nothing was sent
  };
  // Gives `paths` (bytes as given, possibly none) to the window listening on
  // `path`, to join its list when `adding`, and waits up to a few seconds
  // for it to take them. When refused, `why` says whose it is.
  static Sent send(const QString& path, const std::vector<std::string>& paths, bool adding, std::string& why);

  explicit Handover(QObject* parent = nullptr);
  ~Handover() override;

  // Starts listening on `path`, taking over a socket left by an instance
  // that ended without closing it. False when the path cannot be taken.
  // Connections of another user are closed unread.
  bool listen(const QString& path);

 signals:
  // A second start handed these files over (none: it only asked to be seen),
  // to join the list when `adding`.
  void received(const std::vector<std::string>& paths, bool adding);

 private:
  void take(QLocalSocket* socket);

  QLocalServer* server_;
};

}  // namespace tolvane
