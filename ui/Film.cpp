#include "ui/Film.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>

#include "store/IndexFile.h"

namespace tolvane {

namespace {

constexpr int waitMs = 10;
constexpr int mostWaits = 150;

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
  poll_.setInterval(waitMs);
  connect(&poll_, &QTimer::timeout, this, &Film::look);
}

Film::~Film() { stop(); }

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
  waited_ = 0;
  look();
}

void Film::look() {
  const QMediaPlayer::MediaStatus status = player_->mediaStatus();
  bool playing = false;
  if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
      status == QMediaPlayer::BufferingMedia) {
    player_->play();
    if (jingle_) jingle_->play();
    playing = true;
  } else if (status != QMediaPlayer::NoMedia && status != QMediaPlayer::InvalidMedia && waited_ < mostWaits) {
    ++waited_;
    if (!poll_.isActive()) poll_.start();
    return;
  }
  poll_.stop();
  if (auto done = std::move(done_)) {
    done_ = nullptr;
    done(playing);
  }
}

void Film::stop() {
  poll_.stop();
  player_->pause();
  if (jingle_) jingle_->stop();
}

}  // namespace tolvane
