#include "ui/Handover.h"

#include <unistd.h>

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

namespace tolvane {

namespace {

constexpr int waitMs = 3000;
constexpr char taken = 'k';  // the running instance's answer

}  // namespace

QString Handover::defaultName() { return QString("tolvane-%1").arg(getuid()); }

bool Handover::send(const QString& name, const std::vector<std::string>& paths) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(waitMs)) return false;
  QByteArray message;
  {
    QDataStream out(&message, QIODevice::WriteOnly);
    QList<QByteArray> list;
    for (const std::string& path : paths) list.append(QByteArray::fromStdString(path));
    out << list;
  }
  socket.write(message);
  if (!socket.waitForBytesWritten(waitMs)) return false;
  while (socket.bytesAvailable() < 1)
    if (!socket.waitForReadyRead(waitMs)) return false;
  char answer = 0;
  return socket.getChar(&answer) && answer == taken;
}

Handover::Handover(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { take(socket); });
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      take(socket);
    }
  });
}

Handover::~Handover() = default;

bool Handover::listen(const QString& name) {
  // Someone answering means another instance runs; otherwise a socket file
  // there is what an ended instance left behind. (Listening itself would
  // replace the file without a word: the socket is made aside and moved in.)
  QLocalSocket probe;
  probe.connectToServer(name);
  if (probe.waitForConnected(500)) return false;
  QLocalServer::removeServer(name);
  return server_->listen(name);
}

void Handover::take(QLocalSocket* socket) {
  QDataStream in(socket);
  in.startTransaction();
  QList<QByteArray> list;
  in >> list;
  if (!in.commitTransaction()) return;  // the rest has not come yet
  std::vector<std::string> paths;
  for (const QByteArray& path : list) paths.push_back(path.toStdString());
  socket->putChar(taken);
  socket->flush();
  emit received(paths);
}

}  // namespace tolvane
