/*
 * Answers command-line questions that need no window, and holds Qt's messages back while the
 * application object is made. Guard installs a handler that queues messages in a file-wide list. A
 * fatal message ends the process with one reason drawn from that list; otherwise Guard's
 * destructor puts the earlier handler back and replays the list in order. List and saved handler
 * are shared, so only one Guard may live at a time.
 */
#include "ui/Start.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tolvane::Start {

namespace {

const char* const usage =
    "usage: tolvane [--add] [--] [FILE|FOLDER]...\n"
    "       tolvane --smoke [FOLDER]\n"
    "       tolvane --help | --version\n"
    "\n"
    "Finds the original camera raw of exported photographs. Opens the window with the pictures\n"
    "and folders given, or hands them to the window already open in this desktop session.\n"
    "--add adds them to the window's list instead of replacing it.\n"
    "--smoke runs the self-check without a window. Qt's own options (-platform NAME...) are taken\n"
    "as Qt takes them.\n";

// A variable that is set but empty counts as not set.
bool set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

struct Held {
  QtMsgType type;
  std::string category;
  QString text;
};

std::vector<Held> held;
QtMessageHandler previous = nullptr;

// Why the QApplication could not be made, from what Qt said on the way.
std::string reason(const QString& fatal) {
  // A display failure wins wherever it stands in the list; failing that, the first message held
  // gives the reason, or the first line of the fatal text when nothing was held.
  for (const Held& said : held)
    if (said.text.contains("could not connect to display"))
      return std::string("the display ") + (set("DISPLAY") ? std::getenv("DISPLAY") : "") +
             " can't be reached, so there is no window to open";
  const QString first = held.empty() ? fatal.section('\n', 0, 0) : held.front().text;
  return "the window can't open: " + first.toStdString();
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "tolvane: %s\n", reason(text).c_str());
    // Returning from the handler of a fatal message would let Qt abort the process.
    std::_Exit(1);
  }
  held.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

std::optional<int> answered(int argc, char** argv) {
  // The first match decides: "--version --help" prints the version alone.
  for (int k = 1; k < argc && std::strcmp(argv[k], "--") != 0; ++k) {
    if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
      std::fputs(usage, stdout);
      return 0;
    }
    if (std::strcmp(argv[k], "--version") == 0) {
      std::printf("tolvane %s\n", TOLVANE_VERSION);
      return 0;
    }
  }
  return std::nullopt;
}

std::optional<std::string> noDisplay(int argc, char** argv) {
  if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return std::nullopt;
  // The option's presence is enough here; its value is left for Qt to judge.
  for (int k = 1; k < argc && std::strcmp(argv[k], "--") != 0; ++k)
    for (const char* option : {"-platform", "--platform", "-display", "--display"})
      if (std::strcmp(argv[k], option) == 0) return std::nullopt;
  return "there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

Guard::Guard() { previous = qInstallMessageHandler(hold); }

Guard::~Guard() {
  // The earlier handler goes back before the replay, or a message logged during it would be
  // appended to the list being walked.
  qInstallMessageHandler(previous);
  for (const Held& said : held) {
    const QMessageLogContext context(nullptr, 0, nullptr, said.category.c_str());
    if (previous) previous(said.type, context, said.text);
    else std::fprintf(stderr, "%s\n", said.text.toLocal8Bit().constData());
  }
  held.clear();
}

}  // namespace tolvane::Start
