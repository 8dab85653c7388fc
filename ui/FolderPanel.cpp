/*
 * Adapts Qt's own folder dialog so that the typed name of a folder that does not exist yet can be
 * accepted. The constructor looks up the dialog's button and name field by object name; text
 * changes and the event filter both ask typedNewFolder() whether to turn the button back on.
 * accept() uses the same test to close the dialog itself and otherwise leaves the decision to
 * QFileDialog.
 */
#include "ui/FolderPanel.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace tolvane {

FolderPanel::FolderPanel(std::int64_t raws, QWidget* parent) : QFileDialog(parent) {
  setObjectName("copyFolder");
  // Must come before the findChild calls below, as only Qt's own dialog has these child widgets.
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::Directory);
  setOption(QFileDialog::ShowDirsOnly);
  setAcceptMode(QFileDialog::AcceptOpen);
  setLabelText(QFileDialog::Accept, tr("Copy Here"));
  setDirectory(QDir::home());
  setRaws(raws);
  // The panel turns its button off for a name that is not there; a name it
  // can make a folder of turns it back on.
  if (auto* buttons = findChild<QDialogButtonBox*>("buttonBox")) copyHere_ = buttons->button(QDialogButtonBox::Open);
  if (copyHere_) copyHere_->installEventFilter(this);
  if (auto* name = findChild<QLineEdit*>("fileNameEdit"))
    connect(name, &QLineEdit::textChanged, this, [this] {
      if (copyHere_ && typedNewFolder()) copyHere_->setEnabled(true);
    });
}

void FolderPanel::setRaws(std::int64_t raws) {
  const QString message = raws == 1
                              ? tr("Choose a folder for the raw. Nothing is overwritten.")
                              : tr("Choose a folder for %n raws. Nothing is overwritten.", "", static_cast<int>(raws));
  setWindowTitle(message);
  setAccessibleDescription(message);
}

bool FolderPanel::typedNewFolder() const {
  const auto* name = findChild<QLineEdit*>("fileNameEdit");
  if (!name || name->text().trimmed().isEmpty()) return false;
  const QStringList picked = selectedFiles();
  if (picked.isEmpty()) return false;
  const QFileInfo folder(picked.front());
  // Only the last level may be new: a/new passes when a exists, but a/b/new fails while b is
  // absent.
  return !folder.exists() && folder.dir().exists();
}

bool FolderPanel::eventFilter(QObject* watched, QEvent* event) {
  // Turning the button on sends EnabledChange again, but isEnabled() is then true, so it ends
  // there.
  if (watched == copyHere_ && event->type() == QEvent::EnabledChange && !copyHere_->isEnabled() && typedNewFolder())
    copyHere_->setEnabled(true);
  return QFileDialog::eventFilter(watched, event);
}

void FolderPanel::accept() {
  const QStringList picked = selectedFiles();
  if (picked.isEmpty()) return QFileDialog::accept();
  chosen_ = QFile::encodeName(QFileInfo(picked.front()).absoluteFilePath()).toStdString();
  // The panel's own check refuses a name that is not there.
  if (typedNewFolder()) return done(QDialog::Accepted);
  QFileDialog::accept();
}

}  // namespace tolvane
