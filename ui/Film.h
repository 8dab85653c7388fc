#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>

class QAudioOutput;
class QMediaPlayer;

namespace tolvane {

// The players of one showing of the opening: the film, always silent, and
// the jingle, found afresh by every `start`: jingle.wav, .m4a or .mp3 in the
// support folder, in that order, else the program's own.
//
// Main thread only. Without the film resource, or without a media backend,
// the film player stays empty and `start` reports failure at once.
class Film : public QObject {
  Q_OBJECT

 public:
  // `resource` names the film among the program's resources.
  explicit Film(const QString& resource = ":/opening.mp4", QObject* parent = nullptr);
  ~Film() override;

  QMediaPlayer& player() const { return *player_; }
  // The jingle's player; none until `start` finds one, and none without sound.
  QMediaPlayer* jingle() const { return jingle_.get(); }

  // Prepares the jingle when `sound` is on, then waits for the film to be
  // ready, as the film player tells its state, for at most 1.5 seconds
  // without blocking the event loop, and starts film and jingle. `done` is
  // called once: true when the film is playing, false when there is no film,
  // it is broken or it was not ready in time; at once when there is no film
  // at all.
  void start(bool sound, std::function<void(bool playing)> done);
  // Pauses the film and stops the jingle.
  void stop();

  // The jingle to play from `folder`: jingle.wav, jingle.m4a or jingle.mp3
  // there, else the program's own; an empty URL when there is none at all.
  static QUrl jingleFile(const std::string& folder);

 private:
  // The film's state as its player tells it; decides once it can.
  void look();
  void decide(bool playing);

  std::unique_ptr<QMediaPlayer> player_;
  std::unique_ptr<QMediaPlayer> jingle_;
  std::unique_ptr<QAudioOutput> speaker_;
  QTimer deadline_;  // single shot: the film was not ready in time
  std::function<void(bool)> done_;
};

}  // namespace tolvane
