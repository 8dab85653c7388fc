#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <string>

class QLabel;

namespace tolvane {

class ElidedLabel;
class Thumb;

// One picture of the result view with its captions: the preview (dragged
// out as its file), the title in small grey type and the file's name. Main
// thread only.
class Frame : public QWidget {
  Q_OBJECT

 public:
  explicit Frame(QWidget* parent = nullptr);

  // "Not connected", in the user's language.
  static QString notConnected();

  // `missing` is shown in place of the picture when `path` is none.
  void show(const QString& title, const QString& name, const std::optional<std::string>& path,
            const QString& missing = notConnected());

  Thumb* thumb() const { return thumb_; }
  QLabel* title() const { return title_; }
  ElidedLabel* name() const { return name_; }

 private:
  Thumb* thumb_;
  QLabel* title_;
  ElidedLabel* name_;
};

}  // namespace tolvane
