#pragma once

#include <QFileDialog>
#include <string>
#include <vector>

namespace tolvane {

// The panel for choosing pictures: several at once, folders as well as
// files, showing only images and folders. Its own list lets folders be
// chosen beside files, which the plain file modes do not. Main thread only.
class OpenPanel : public QFileDialog {
  Q_OBJECT

 public:
  static QString message() { return tr("Choose a JPEG, several, or a folder of them."); }

  explicit OpenPanel(QWidget* parent = nullptr);

  // What the user chose, in the panel's order, as bytes for the model.
  std::vector<std::string> chosen() const { return chosen_; }

  void accept() override;

 private:
  std::vector<std::string> chosen_;
};

}  // namespace tolvane
