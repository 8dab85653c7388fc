#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

class QListWidget;
class QScrollArea;
class QSplitter;

namespace tolvane {

// The help window's content: the topics in a sidebar and the chosen topic's
// text beside it, selectable. All of it is fixed text, in the user's
// language, with the keys and the desktop's words of the platform it runs
// on. Main thread only.
class HelpView : public QWidget {
  Q_OBJECT

 public:
  struct Topic {
    QString id;         // the title in English, what identifies it
    QString title;      // the title as shown
    QString icon;       // a symbol name
    QStringList lines;  // the paragraphs, in order
  };
  static std::vector<Topic> topics();

  explicit HelpView(QWidget* parent = nullptr);

  // The chosen topic's id; none when the user chose none.
  std::optional<QString> pick() const { return pick_; }
  void setPick(std::optional<QString> id);

  QListWidget* sidebar() const { return sidebar_; }
  // The detail's column: the title, then one label per line. Null while no
  // topic is chosen.
  QWidget* detail() const { return detail_; }

 private:
  void showPick();

  std::optional<QString> pick_;
  QSplitter* split_;
  QListWidget* sidebar_;
  QScrollArea* scroll_;
  QWidget* detail_ = nullptr;
};

// The help window: one at most, titled "Tolvane Help". Esc and Ctrl+W (⌘W)
// close it.
class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  HelpView* view() const { return view_; }

 private:
  HelpView* view_;
};

}  // namespace tolvane
