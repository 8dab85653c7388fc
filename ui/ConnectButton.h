#pragma once

#include <QPushButton>
#include <vector>

#include "store/Drive.h"

namespace tolvane {

class Model;

// A small button that asks the desktop to mount remembered network shares
// again: "Connect" for one, "Connect All" for several. While every one of
// its drives is being connected it reads "Connecting…" and cannot be
// pressed. Main thread only.
class ConnectButton : public QPushButton {
  Q_OBJECT

 public:
  ConnectButton(Model& model, std::vector<Drive> drives, QWidget* parent = nullptr);

  void setDrives(std::vector<Drive> drives);
  bool busy() const;

 private:
  void showState();

  Model& model_;
  std::vector<Drive> drives_;
};

}  // namespace tolvane
