#pragma once

#include "platform/linux/DesktopPlatform.h"

namespace tolvane {

// The desktop platform of the window: the live desktop, with the folder
// chooser of the copy-out as a Qt dialog over the main window. Main thread
// for chooseFolder, as for every Platform.
class AppPlatform : public DesktopPlatform {
 public:
  std::optional<std::string> chooseFolder(const std::string& prompt, const std::string& message) override;
};

}  // namespace tolvane
