#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace tolvane {

// Hands the files of a second start to the instance already running, over a
// local socket named per user, so that one process at a time owns the index.
// Main thread only.
class Handover : public QObject {
  Q_OBJECT

 public:
  // The socket name of this user's instance.
  static QString defaultName();

  // Gives `paths` (bytes as given, possibly none) to the instance listening
  // on `name` and waits up to a few seconds for it to take them. False when
  // no instance answered: the caller is the first.
  static bool send(const QString& name, const std::vector<std::string>& paths);

  explicit Handover(QObject* parent = nullptr);
  ~Handover() override;

  // Starts listening on `name`, taking over a socket left by an instance
  // that ended without closing it. False when the name cannot be taken.
  bool listen(const QString& name);

 signals:
  // A second start handed these files over (none: it only asked to be seen).
  void received(const std::vector<std::string>& paths);

 private:
  void take(QLocalSocket* socket);

  QLocalServer* server_;
};

}  // namespace tolvane
