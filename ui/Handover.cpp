#include "ui/Handover.h"

#include <unistd.h>

#include <QDataStream>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/core/SessionSocket.h"

namespace tolvane {

namespace {

constexpr int waitMs = 3000;
constexpr char taken = 'k';  // the running instance's answer
// Leads the list of files that join the window's list (tolvane --add): the
// files handed over are absolute paths, so no file can be taken for it.
const QByteArray addingMark = "--add";

// Whether the process at the other end of `socket` runs as this user.
bool sameUser(const QLocalSocket& socket) { return SessionSocket::peer(int(socket.socketDescriptor())) == getuid(); }

}  // namespace

std::optional<QString> Handover::sessionPath(std::string& why) {
  const std::optional<std::string> path = SessionSocket::path(why);
  if (!path) return std::nullopt;
  return QFile::decodeName(QByteArray::fromStdString(*path));
}

Handover::Sent Handover::send(const QString& path, const std::vector<std::string>& paths, bool adding,
                              std::string& why) {
  if (auto foreign = SessionSocket::foreignFile(QFile::encodeName(path).toStdString())) {
    why = *foreign;
    return Sent::refused;
  }
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(waitMs)) return Sent::none;
  if (!sameUser(socket)) {
    socket.abort();
    why = "The window listening on " + QFile::encodeName(path).toStdString() + " runs as another user";
    return Sent::refused;
  }
  QByteArray message;
  {
    QDataStream out(&message, QIODevice::WriteOnly);
    QList<QByteArray> list;
    if (adding) list.append(addingMark);
    for (const std::string& path : paths) list.append(QByteArray::fromStdString(path));
    out << list;
  }
  socket.write(message);
  if (!socket.waitForBytesWritten(waitMs)) return Sent::none;
  while (socket.bytesAvailable() < 1)
    if (!socket.waitForReadyRead(waitMs)) return Sent::none;
  char answer = 0;
  return socket.getChar(&answer) && answer == taken ? Sent::taken : Sent::none;
}

Handover::Handover(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      if (!sameUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { take(socket); });
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      take(socket);
    }
  });
}

Handover::~Handover() = default;

bool Handover::listen(const QString& path) {
  // Someone answering means another instance runs; otherwise a socket file
  // there is what an ended instance left behind. (Listening itself would
  // replace the file without a word: the socket is made aside and moved in.)
  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(500)) return false;
  QLocalServer::removeServer(path);
  return server_->listen(path);
}

void Handover::take(QLocalSocket* socket) {
  QDataStream in(socket);
  in.startTransaction();
  QList<QByteArray> list;
  in >> list;
  if (!in.commitTransaction()) return;  // the rest has not come yet
  const bool adding = !list.isEmpty() && list.front() == addingMark;
  if (adding) list.removeFirst();
  std::vector<std::string> paths;
  for (const QByteArray& path : list) paths.push_back(path.toStdString());
  socket->putChar(taken);
  socket->flush();
  emit received(paths, adding);
}

}  // namespace tolvane
