/*
 * Keeps the label and the enabled state in step with the model: a new set of drives and each
 * connectingChanged both end in showState, which asks busy. A click hands all the drives to the
 * model.
 */
#include "ui/ConnectButton.h"

#include <algorithm>

#include "model/Model.h"
#include "ui/Type.h"

namespace tolvane {

ConnectButton::ConnectButton(Model& model, std::vector<Drive> drives, QWidget* parent)
    : QPushButton(parent), model_(model) {
  Type::small(this);
  connect(this, &QPushButton::clicked, this, [this] { model_.connect(drives_); });
  connect(&model_, &Model::connectingChanged, this, &ConnectButton::showState);
  setDrives(std::move(drives));
}

void ConnectButton::setDrives(std::vector<Drive> drives) {
  drives_ = std::move(drives);
  showState();
}

bool ConnectButton::busy() const {
  const std::set<std::string>& connecting = model_.connecting();
  // The empty check is needed because all_of is true for no drives. With two drives and one
  // connecting, the button stays enabled as "Connect All".
  return !drives_.empty() &&
         std::all_of(drives_.begin(), drives_.end(), [&](const Drive& d) { return connecting.count(d.id) > 0; });
}

void ConnectButton::showState() {
  const bool now = busy();
  setText(now ? tr("Connecting…") : drives_.size() > 1 ? tr("Connect All") : tr("Connect"));
  setEnabled(!now);
}

}  // namespace tolvane
