#include "ui/AppPlatform.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace tolvane {

std::optional<std::string> AppPlatform::chooseFolder(const std::string& prompt, const std::string& message) {
  QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(message), QDir::homePath());
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(prompt));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

}  // namespace tolvane
