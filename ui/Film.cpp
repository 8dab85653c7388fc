#include "ui/Film.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>

#include "store/IndexFile.h"

namespace tolvane {

namespace {

// How long the film may take to be ready.
constexpr int readyWithinMs = 1500;

// The film's resource as a URL the media backend opens; empty without it.
QUrl resourceUrl(const QString& resource) {
  if (!resource.startsWith(":/") || !QFile::exists(resource)) return {};
  return QUrl("qrc" + resource);
}

}  // namespace

Film::Film(const QString& resource, QObject* parent) : QObject(parent), player_(std::make_unique<QMediaPlayer>()) {
  // The film is never given a sound output: the jingle is its sound.
  const QUrl film = resourceUrl(resource);
  if (!film.isEmpty() && player_->isAvailable()) player_->setSource(film);
  deadline_.setSingleShot(true);
  deadline_.setInterval(readyWithinMs);
  connect(&deadline_, &QTimer::timeout, this, [this] { decide(false); });
  connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this, &Film::look);
}

Film::~Film() {
  stop();
  // Qt 6.4's GStreamer player, destroyed with a film set, can take its
  // decoder apart after its own members are gone and crash (seen as often as
  // one run in four while the film still loads). Without a film it has no
  // decoder left to take apart.
  player_->setSource(QUrl());
  if (jingle_) jingle_->setSource(QUrl());
}

QUrl Film::jingleFile(const std::string& folder) {
  for (const char* extension : {"wav", "m4a", "mp3"}) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(folder + "/jingle." + extension));
    if (QFile::exists(path)) return QUrl::fromLocalFile(path);
  }
  return QFile::exists(":/jingle.wav") ? QUrl("qrc:/jingle.wav") : QUrl();
}

void Film::start(bool sound, std::function<void(bool)> done) {
  done_ = std::move(done);
  if (sound) {
    const QUrl file = jingleFile(IndexFile::folder());
    if (!file.isEmpty()) {
      speaker_ = std::make_unique<QAudioOutput>();
      jingle_ = std::make_unique<QMediaPlayer>();
      jingle_->setAudioOutput(speaker_.get());
      // A file that is not sound is not played; the film goes on silent.
      connect(jingle_.get(), &QMediaPlayer::errorOccurred, this, [this] {
        if (jingle_) jingle_->stop();
      });
      jingle_->setSource(file);
    }
  }
  if (!done_) return;
  deadline_.start();
  look();
}

void Film::look() {
  if (!done_) return;  // not started, or decided
  switch (player_->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::BufferingMedia:
      player_->play();
      if (jingle_) jingle_->play();
      return decide(true);
    case QMediaPlayer::NoMedia:
    case QMediaPlayer::InvalidMedia:
      return decide(false);
    default:
      return;  // still loading: its next state is told
  }
}

void Film::decide(bool playing) {
  deadline_.stop();
  if (auto done = std::move(done_)) {
    done_ = nullptr;
    done(playing);
  }
}

void Film::stop() {
  // A film stopped before it was ready never starts.
  deadline_.stop();
  done_ = nullptr;
  player_->pause();
  if (jingle_) jingle_->stop();
}

}  // namespace tolvane
