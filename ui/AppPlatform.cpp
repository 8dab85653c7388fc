/*
 * Asks for the copy-out's folder with a modal Qt dialog and returns the choice as a file name in
 * bytes.
 */
#include "ui/AppPlatform.h"

#include <QApplication>
#include <QDir>

namespace tolvane {

std::unique_ptr<QFileDialog> AppPlatform::folderChooser(std::size_t raws, QWidget* parent) {
  // One raw has its own sentence, so that it reads well even without a translation for %n.
  const QString message = raws == 1
                              ? tr("Choose a folder for the raw. Nothing is overwritten.")
                              : tr("Choose a folder for %n raws. Nothing is overwritten.", "", static_cast<int>(raws));
  auto dialog = std::make_unique<QFileDialog>(parent, message, QDir::homePath());
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setLabelText(QFileDialog::Accept, tr("Copy Here"));
  return dialog;
}

std::optional<std::string> AppPlatform::chooseFolder(std::size_t raws) {
  // With no active window the parent is null and the dialog stands alone.
  const std::unique_ptr<QFileDialog> dialog = folderChooser(raws, QApplication::activeWindow());
  // Cancelling gives no folder, which the caller must tell from a path.
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return QFile::encodeName(dialog->selectedFiles().front()).toStdString();
}

}  // namespace tolvane
