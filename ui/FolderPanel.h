#pragma once

#include <QFileDialog>
#include <cstdint>
#include <string>

class QPushButton;

namespace tolvane {

// The panel for choosing the folder a copy-out copies into: folders only,
// "Copy Here" on its button, a new folder can be made, and a typed name of a
// folder that is not there yet is taken as the choice (the copy-out makes
// it), as file managers do. Its title counts the raws to copy. Main thread
// only.
class FolderPanel : public QFileDialog {
  Q_OBJECT

 public:
  explicit FolderPanel(std::int64_t raws, QWidget* parent = nullptr);

  // The raws the copy-out would copy, as the title says.
  void setRaws(std::int64_t raws);

  // The folder chosen, as bytes for the model; empty until accepted.
  const std::string& chosen() const { return chosen_; }

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The typed name is of a folder not there yet, inside one that is.
  bool typedNewFolder() const;

  QPushButton* copyHere_ = nullptr;
  std::string chosen_;
};

}  // namespace tolvane
