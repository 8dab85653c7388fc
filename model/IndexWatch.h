#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <string>

namespace tolvane {

// Tells when the index file at `path` may have changed under another
// connection: a write to the file or to its write-ahead journal beside it,
// or the journal made or removed in their folder. Whether anything changed
// is for the caller to ask the index (PhotoIndex::changesByOthers). The
// kernel tells of each write (inotify), so an index nobody writes costs
// nothing. `touched` comes a moment after the first write of a quiet spell,
// then at most once every two seconds while writes go on, and once after
// the last. Main thread only.
class IndexWatch : public QObject {
  Q_OBJECT

 public:
  explicit IndexWatch(const std::string& path, QObject* parent = nullptr);

 signals:
  void touched();

 private:
  void written();
  void folderChanged();

  QString index_;
  QString journal_;
  QFileSystemWatcher watcher_;
  QTimer due_;           // single shot: when `touched` is next told
  QElapsedTimer since_;  // since `touched` was last told
};

}  // namespace tolvane
