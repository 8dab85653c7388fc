/*
 * Runs the application inside a test: gives it a desktop and an index in temporary folders, opens
 * paths in it, answers its folder panel and saves what its widgets show. The waits spin the event
 * loop until the model or the panel reaches the wanted state; when time runs out, the caller
 * learns it from a false, a null or an empty text and has to check for it.
 */
#include "UiTest.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "model/Model.h"
#include "ui/FolderPanel.h"

namespace tolvane::test {

void useOwnDesktop(const QTemporaryDir& config, const QTemporaryDir& data) {
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
  // Exec is the command true, which does nothing and succeeds, so launching this entry opens no
  // real file manager.
  writeFile(data.path().toStdString() + "/applications/org.gnome.Nautilus.desktop",
            "[Desktop Entry]\nType=Application\nName=Files\nExec=true %U\nMimeType=inode/directory;\n");
  writeFile(config.path().toStdString() + "/mimeapps.list",
            "[Default Applications]\ninode/directory=org.gnome.Nautilus.desktop\n");
}

void screenshot(QWidget* widget, const QString& name) {
  // Children added to a shown widget are shown by a queued call: let it run.
  QCoreApplication::processEvents();
  QDir().mkpath(TOLVANE_SCREENSHOTS);
  // On failure QVERIFY records it and returns from this helper alone; the calling test runs on.
  QVERIFY(widget->grab().save(QString(TOLVANE_SCREENSHOTS) + "/" + name + ".png"));
}

Window::Window(std::vector<Volume> volumes) {
  platform.setVolumes(std::move(volumes));
  app = std::make_unique<App>(platform, dir / "index.db");
}

// The App goes first, while the platform and the folder with its index still exist.
Window::~Window() { app.reset(); }

MainWindow* Window::show() {
  // The opening would cover the window; the tests of the opening play it.
  app->setPlaying(false);
  MainWindow* main = app->showMain();
  if (!QTest::qWaitForWindowExposed(main)) return nullptr;
  waitIdle();
  return main;
}

bool Window::waitIdle() {
  return QTest::qWaitFor([&] { return model().idle(); }, 20000);
}

bool Window::drop(const std::vector<std::string>& paths) {
  model().open(paths);
  // The walk has to end before the wait for idle starts; each may take 20 seconds.
  return QTest::qWaitFor([&] { return !model().walking(); }, 20000) && waitIdle();
}

QString chooseFolder(App& app, const std::string& folder) {
  if (!QTest::qWaitFor([&] { return app.folderPanel() && app.folderPanel()->isVisible(); }, 5000)) return {};
  FolderPanel* panel = app.folderPanel();
  // Read before the click, after which the panel goes away.
  const QString title = panel->windowTitle();
  auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
  auto* buttons = panel->findChild<QDialogButtonBox*>("buttonBox");
  if (!name || !buttons) return {};
  // Pasted rather than typed key by key: the field's completer would take
  // the keys of a long path.
  name->setText(QFile::decodeName(QByteArray::fromStdString(folder)));
  QPushButton* copyHere = buttons->button(QDialogButtonBox::Open);
  // Clicking a disabled button does nothing, so that case gives up here instead of waiting for a
  // panel that stays open.
  if (!copyHere || copyHere->text() != "Copy Here" || !copyHere->isEnabled()) return {};
  copyHere->click();
  if (!QTest::qWaitFor([&] { return !app.folderPanel(); }, 5000)) return {};
  return title;
}

std::string Window::picture(const std::string& name) {
  const std::string path = dir / name;
  // Lets a name carry folders of its own, as in "trip/a.jpg".
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(QColor(90, 120, 160));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  writeFile(path, bytes.toStdString());  // the name's bytes as they are
  return path;
}

}  // namespace tolvane::test
