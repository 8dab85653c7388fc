#pragma once

#include <QApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "support/ScriptedDesktop.h"
#include "support/TempDir.h"
#include "support/Volumes.h"
#include "ui/App.h"
#include "ui/Look.h"
#include "ui/Translations.h"

namespace tolvane::test {

// Saves what the widget shows into the build folder's screenshots/, for a
// reviewer to look at.
void screenshot(QWidget* widget, const QString& name);

// Answers the copy-out's folder panel of `app` as a user does: waits for
// it, types `folder` in its name field and presses "Copy Here". Returns the
// panel's title, or an empty text when no panel came or the button would not
// press.
QString chooseFolder(App& app, const std::string& folder);
// A label's text with the spaces that keep a capture time on one line
// written as plain spaces, to compare with what a reader sees.
inline QString seen(QString text) { return text.replace(QChar::Nbsp, ' '); }

// The application on an index in a temporary folder and a scripted desktop
// without drives unless a test plugs some in. Main thread only.
struct Window {
  explicit Window(std::vector<Volume> volumes = {});
  ~Window();

  Model& model() { return app->model(); }
  // Shows the main window without the opening and waits until it is exposed
  // and the model idle.
  MainWindow* show();
  // Opens the paths as a drop would, and waits until they are answered.
  bool drop(const std::vector<std::string>& paths);
  bool waitIdle();
  // A small real JPEG in the temporary folder.
  std::string picture(const std::string& name);

  TempDir dir;
  ScriptedDesktop platform;
  std::unique_ptr<App> app;
};

// Settings and data in folders of the test's own, on a desktop whose file
// manager is GNOME's Files (its desktop file and the user's mimeapps.list
// choosing it for folders, as GNOME has them), so that the window says "Show
// in Files". Before the QApplication.
void useOwnDesktop(const QTemporaryDir& config, const QTemporaryDir& data);

}  // namespace tolvane::test

// A QTest main on the offscreen platform, with settings in a folder of the
// test's own, the window's dark look and its catalogue for the locale the
// tests run in (English's, unless a test installs another).
#define TOLVANE_UI_TEST_MAIN(TestClass)                                                          \
  int main(int argc, char** argv) {                                                              \
    QTemporaryDir config, data;                                                                  \
    tolvane::test::useOwnDesktop(config, data);                                                  \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication app(argc, argv);                                                                \
    QApplication::setOrganizationName("Tolvane");                                                \
    QApplication::setApplicationName("Tolvane");                                                 \
    tolvane::Translations::install(QLocale());                                                   \
    tolvane::Look::apply(app);                                                                   \
    TestClass test;                                                                              \
    return QTest::qExec(&test, argc, argv);                                                      \
  }
