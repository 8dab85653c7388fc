#pragma once

#include <QToolButton>
#include <functional>

namespace tolvane {

// A borderless button showing only the help symbol; it opens the help
// window. Main thread only.
class HelpButton : public QToolButton {
  Q_OBJECT

 public:
  // `help` opens the help window or brings it forward.
  explicit HelpButton(std::function<void()> help, QWidget* parent = nullptr);
};

}  // namespace tolvane
