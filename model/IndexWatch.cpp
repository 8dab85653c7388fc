#include "model/IndexWatch.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace tolvane {

namespace {

// A commit writes its pages in a burst: the first word waits for the end
// of it. A long read elsewhere commits every moment: words come at most
// this often, so that the answers follow without searching all the time.
constexpr qint64 settleMs = 250;
constexpr qint64 spacingMs = 2000;

}  // namespace

IndexWatch::IndexWatch(const std::string& path, QObject* parent)
    : QObject(parent), index_(QFile::decodeName(QByteArray::fromStdString(path))), journal_(index_ + "-wal") {
  due_.setSingleShot(true);
  connect(&due_, &QTimer::timeout, this, [this] {
    since_.start();
    emit touched();
  });
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &IndexWatch::written);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &IndexWatch::folderChanged);
  watcher_.addPath(QFileInfo(index_).absolutePath());
  watcher_.addPath(index_);
  if (QFileInfo::exists(journal_)) watcher_.addPath(journal_);
}

void IndexWatch::written() {
  if (due_.isActive()) return;
  const qint64 wait = since_.isValid() ? std::max(settleMs, spacingMs - since_.elapsed()) : settleMs;
  due_.start(int(wait));
}

void IndexWatch::folderChanged() {
  // A file that is removed leaves the watch: the journal (or an index put
  // in place anew) is watched again once it is there.
  const QStringList watched = watcher_.files();
  for (const QString& file : {index_, journal_})
    if (!watched.contains(file) && QFileInfo::exists(file)) watcher_.addPath(file);
  written();
}

}  // namespace tolvane
