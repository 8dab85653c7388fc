#pragma once

#include <QCoreApplication>
#include <QFileDialog>
#include <memory>

#include "platform/linux/DesktopPlatform.h"

namespace tolvane {

// The desktop platform of the window: the live desktop, with the folder
// chooser of the copy-out as a Qt dialog over the main window. Main thread
// for chooseFolder, as for every Platform.
class AppPlatform : public DesktopPlatform {
  Q_DECLARE_TR_FUNCTIONS(AppPlatform)

 public:
  std::optional<std::string> chooseFolder(std::size_t raws) override;

  // The chooser for a copy-out of `raws` raws: folders only, a new one may
  // be made, "Copy Here" on its button and what it is for above.
  static std::unique_ptr<QFileDialog> folderChooser(std::size_t raws, QWidget* parent);
};

}  // namespace tolvane
