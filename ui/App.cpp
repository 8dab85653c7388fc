#include "ui/App.h"

#include <QApplication>
#include <QIcon>
#include <QPlainTextEdit>
#include <QSettings>
#include <QThreadPool>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/ShareCalls.h"
#include "model/Model.h"
#include "platform/linux/DesktopPlatform.h"
#include "selfcheck/SelfCheck.h"
#include "ui/FolderPanel.h"
#include "ui/Handover.h"
#include "ui/HelpView.h"
#include "ui/Look.h"
#include "ui/MainWindow.h"
#include "ui/OpenPanel.h"
#include "ui/Start.h"
#include "ui/Translations.h"

namespace tolvane {

namespace {

// A stored Boolean, or none when the key holds nothing or something else.
// The settings file keeps Booleans as the words true and false.
std::optional<bool> storedBool(const char* key) {
  const QVariant value = QSettings().value(key);
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  const QString word = value.toString();
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

void store(const char* key, bool on) {
  QSettings settings;
  settings.setValue(key, on);
  settings.sync();
}

}  // namespace

App::App(Platform& platform, std::optional<std::string> indexPath, QObject* parent)
    : QObject(parent),
      platform_(platform),
      indexPath_(std::move(indexPath)),
      playing_(storedBool("splash").value_or(true)) {}

App::~App() {
  // The model's work stops waiting for shares that do not answer, so that
  // the program ends at once.
  ShareCalls::abandonAll();
  delete help_;
  delete main_;
}

Model& App::model() {
  if (!model_) {
    model_ = std::make_unique<Model>(platform_, indexPath_);
    // Raws imported while the window stayed open are found without Look
    // Through the Drives Again: an unchanged read costs a few per cent of
    // listing the drive.
    model_->readAgainOnDrop(10 * 60);
  }
  return *model_;
}

MainWindow* App::showMain() {
  if (!main_) {
    main_ = new MainWindow(*this);
    main_->setAttribute(Qt::WA_DeleteOnClose);
  }
  main_->show();
  main_->raise();
  main_->activateWindow();
  delegate_.ready([this](const std::vector<std::string>& paths, bool adding) { model().open(paths, adding); });
  return main_;
}

HelpWindow* App::showHelp() {
  if (!help_) {
    help_ = new HelpWindow;
    help_->setAttribute(Qt::WA_DeleteOnClose);
  }
  help_->show();
  help_->raise();
  help_->activateWindow();
  return help_;
}

void App::choose(QWidget* parent, bool adding) {
  if (panel_) {
    panel_->raise();
    return;
  }
  panel_ = new OpenPanel(parent);
  panel_->setAttribute(Qt::WA_DeleteOnClose);
  panel_->setWindowModality(Qt::WindowModal);
  connect(panel_, &QDialog::accepted, this, [this, panel = panel_, adding] {
    if (!panel->chosen().empty()) model().open(panel->chosen(), adding);
  });
  panel_->open();
}

void App::copyOut(QWidget* parent) {
  Model& m = model();
  if (m.copyableCount() == 0 || m.copying()) return;
  if (folderPanel_) {
    folderPanel_->raise();
    return;
  }
  folderPanel_ = new FolderPanel(m.copyableCount(), parent);
  folderPanel_->setAttribute(Qt::WA_DeleteOnClose);
  folderPanel_->setWindowModality(Qt::WindowModal);
  // Answers that arrive while it is open change what it counts.
  connect(&m, &Model::countsChanged, folderPanel_, [this] {
    if (folderPanel_ && model().copyableCount() > 0) folderPanel_->setRaws(model().copyableCount());
  });
  connect(folderPanel_, &QDialog::accepted, this,
          [this, panel = folderPanel_] { model().copyOut(panel->chosen(), true); });
  folderPanel_->open();
}

void App::findFromList(QWidget* parent, const QString& text) {
  if (list_) {
    if (!text.isEmpty()) list_->field()->setPlainText(text);
    list_->raise();
    return;
  }
  list_ = new ListPanel(text, parent);
  list_->setAttribute(Qt::WA_DeleteOnClose);
  list_->setWindowModality(Qt::WindowModal);
  connect(list_, &QDialog::accepted, this, [this, panel = list_] { model().openList(panel->names()); });
  list_->open();
}

bool App::splash() const { return storedBool("splash").value_or(true); }
void App::setSplash(bool on) { store("splash", on); }
bool App::jingle() const { return storedBool("jingle").value_or(true); }
void App::setJingle(bool on) { store("jingle", on); }

void App::setPlaying(bool on) {
  if (on == playing_) return;
  playing_ = on;
  emit playingChanged();
}

int App::main(int argc, char** argv) {
  if (SelfCheck::asked(argc, argv)) return SelfCheck::run(argc, argv);
  if (const std::optional<int> status = Start::answered(argc, argv)) return *status;
  if (const std::optional<std::string> why = Start::noDisplay(argc, argv)) {
    std::fprintf(stderr, "tolvane: %s\n", why->c_str());
    return 1;
  }
  std::optional<Start::Guard> guard(std::in_place);
  QApplication application(argc, argv);
  guard.reset();
  QApplication::setApplicationName("Tolvane");
  QApplication::setOrganizationName("Tolvane");
  QApplication::setDesktopFileName("tolvane");
  QApplication::setWindowIcon(QIcon(":/tolvane.svg"));
  Translations::install();
  Look::apply(application);
  // Qt's own pool (smooth scaling, the opening's decoding) lets a thread go
  // after 2 seconds without work instead of 30, so the idle window keeps none.
  QThreadPool::globalInstance()->setExpiryTimeout(2000);

  // The arguments left once Qt has taken its own are files, as bytes; "--"
  // ends the options, so that a file may begin with "-".
  std::vector<std::string> paths;
  bool files = false;
  bool adding = false;  // --add: the files join the window's list
  for (int k = 1; k < argc; ++k) {
    if (!files && std::strcmp(argv[k], "--") == 0) {
      files = true;
      continue;
    }
    if (!files && std::strcmp(argv[k], "--add") == 0) {
      adding = true;
      continue;
    }
    if (!files && argv[k][0] == '-') {
      std::fprintf(stderr, "tolvane: unknown option %s (tolvane --help lists them)\n", argv[k]);
      return 2;
    }
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(argv[k], failed);
    paths.push_back(failed ? std::string(argv[k]) : absolute.string());
  }

  // The window of this desktop session takes the files when there is one.
  // Where no socket can be trusted (a folder or a listener of another
  // user), this window opens on its own and nothing is said to anyone.
  std::string why;
  std::optional<QString> socket = Handover::sessionPath(why);
  if (socket) {
    const Handover::Sent sent = Handover::send(*socket, paths, adding, why);
    if (sent == Handover::Sent::taken) return 0;
    if (sent == Handover::Sent::refused) socket.reset();
  }
  // A window that holds the socket but did not take the files is still this
  // session's: a second one must not start beside it.
  Handover handover;
  if (socket && !handover.listen(*socket)) {
    std::fprintf(stderr, "tolvane: another Tolvane is running but did not answer\n");
    return 1;
  }
  if (!socket) std::fprintf(stderr, "tolvane: %s; this window takes no files from later starts\n", why.c_str());
  DesktopPlatform platform;
  App app(platform);
  QObject::connect(&handover, &Handover::received, &app, [&app](const std::vector<std::string>& given, bool add) {
    app.delegate().openFiles(given, add);
    app.showMain();
  });
  app.delegate().openFiles(paths, adding);
  app.showMain();
  return application.exec();
}

}  // namespace tolvane
