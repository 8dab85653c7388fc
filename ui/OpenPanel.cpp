#include "ui/OpenPanel.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QTreeView>
#include <set>
#include <utility>

#include "base/FrameKey.h"

namespace tolvane {

namespace {

// Every image the system can read, and the camera raws; folders always show.
QString imageFilter() {
  std::set<QString> extensions;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) extensions.insert(QString(format));
  for (const char* extra : {"jpg", "jpeg", "heic", "heif", "psd", "webp", "tif", "tiff", "png"})
    extensions.insert(extra);
  for (const auto& raw : FrameKey::rawExts()) extensions.insert(QString::fromStdString(std::string(raw)));
  QStringList patterns;
  for (const QString& ext : extensions) patterns << "*." + ext << "*." + ext.toUpper();
  return OpenPanel::tr("Images (%1)", "the file name patterns").arg(patterns.join(' '));
}

}  // namespace

OpenPanel::OpenPanel(QWidget* parent) : QFileDialog(parent) {
  setObjectName("open");
  setWindowTitle(tr("Open"));
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::ExistingFiles);
  setAcceptMode(QFileDialog::AcceptOpen);
  setNameFilter(imageFilter());
  // The filter's label reads "Images": its hundred patterns would fill the
  // box. Wide enough for the size, kind and date columns to show whole.
  setOption(QFileDialog::HideNameFilterDetails);
  resize(860, 520);
  setDirectory(QDir::home());
  setAccessibleDescription(message());
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    auto* text = new QLabel(message(), this);
    text->setObjectName("message");
    grid->addWidget(text, grid->rowCount(), 0, 1, grid->columnCount());
  }
  // Let folders be picked together with files in the panel's own lists.
  for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
    if (view->objectName() == "listView" || view->objectName() == "treeView")
      view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The detail columns wide enough for a size, a kind and a date; the name
  // takes the rest. Fixed widths: measuring a folder of thousands of
  // photographs for them would be slow.
  if (auto* tree = findChild<QTreeView*>("treeView")) {
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setStretchLastSection(false);
    for (const auto& [column, width] : {std::pair{1, 90}, std::pair{2, 130}, std::pair{3, 150}})
      tree->setColumnWidth(column, width);
  }
}

void OpenPanel::accept() {
  // Whatever is selected in the lists, folders included, is the choice;
  // a name only typed in goes the panel's own way.
  QStringList picked;
  auto* files = findChild<QFileSystemModel*>();
  for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
    if (view->objectName() != "listView" && view->objectName() != "treeView") continue;
    if (!view->isVisible() || !view->selectionModel()) continue;
    for (const QModelIndex& at : view->selectionModel()->selectedRows()) {
      QModelIndex source = at;
      if (auto* proxy = qobject_cast<const QAbstractProxyModel*>(at.model())) source = proxy->mapToSource(at);
      if (files) picked << files->filePath(source);
    }
  }
  if (picked.isEmpty()) picked = selectedFiles();
  if (picked.isEmpty()) return QFileDialog::accept();
  chosen_.clear();
  for (const QString& path : picked) chosen_.push_back(QFile::encodeName(path).toStdString());
  done(QDialog::Accepted);
}

}  // namespace tolvane
