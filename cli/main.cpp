// tolvane-cli: the headless front end. Each command prints one JSON object per
// line on stdout; messages go to stderr. Exit status 0 on success, 1 on an
// error, 2 on a usage error. This program itself links no library of its
// own: it loads the module that holds a command when the command is run
// (cli/Commands.h), so --help and --version, and the commands of the index
// module, never load Qt.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ModuleFolders.h"
#include "cli/Commands.h"
#include "store/IndexPlace.h"

namespace tolvane::cli {

namespace {

// Which module holds a command.
enum class Module { index, model };

// One command: its name, a line of usage for the help text, and its module.
struct Command {
  const char* name;
  const char* usage;
  Module module;
};

const std::vector<Command>& commands() {
  static const std::vector<Command> all{
      {"keys", "keys NAME...           frame-number keys, best key, bare flag and day of file names", Module::index},
      {"drives", "drives [--index PATH]  the drives mounted now merged with those the index remembers", Module::index},
      {"header", "header FILE...         capture time, fraction, maker, model, software and raw name", Module::index},
      {"scan",
       "scan [--force] [--drive ID]... [--index PATH]\n"
       "                         read the drives that need it into the index, one line per drive read",
       Module::model},
      {"find",
       "find [--quick] [--text] [--drive ID]... [--index PATH] PATH...\n"
       "                         the raws of the pictures and folders given, one line per picture",
       Module::model},
      {"find-list",
       "find-list [--text] [--drive ID]... [--index PATH] FILE|-\n"
       "                         the raws of the names in a list (text or CSV; - reads stdin), one line per name",
       Module::model},
      {"look-harder",
       "look-harder [--text] [--drive ID]... [--index PATH] PATH...\n"
       "                         read undated raws for the pictures still without a raw, then find",
       Module::model},
      {"look-by-picture",
       "look-by-picture [--text] [--index PATH] PATH...\n"
       "                         find the raws of pictures without a raw by how their previews look",
       Module::model},
      {"copy",
       "copy --to FOLDER [--index PATH] PATH... | --list FILE\n"
       "                         copy the found raws into FOLDER, checked, never overwriting",
       Module::model},
      {"connect",
       "connect [--index PATH] [ID]...\n"
       "                         mount the remembered shares again (all, or the named ones), one line per share",
       Module::model},
  };
  return all;
}

// The command `name` of `module`, loaded from lib/tolvane beside the program
// (the build) or above it (an installed program); nullptr, said on stderr,
// when it cannot be loaded.
Run load(Module module, const char* name) {
  const char* file = module == Module::index ? "tolvane-cli-index.so" : "tolvane-cli-model.so";
  std::string why;
  for (const std::string& at : tolvane::moduleFolders()) {
    void* handle = dlopen((at + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      if (why.empty()) why = dlerror();
      continue;
    }
    if (auto find = reinterpret_cast<Run (*)(const char*)>(dlsym(handle, "tolvane_cli_command")))
      if (Run run = find(name)) return run;
  }
  std::fprintf(stderr, "tolvane-cli: %s could not be loaded: %s\n", file, why.c_str());
  return nullptr;
}

// Whether `args` hold `flag` among the options, before any "--".
bool hasFlag(const std::vector<std::string>& args, const std::string& flag) {
  const auto end = std::find(args.begin(), args.end(), "--");
  return std::find(args.begin(), end, flag) != end;
}

}  // namespace

}  // namespace tolvane::cli

namespace {

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: tolvane-cli [--help | --version] COMMAND [ARGS...]\n"
               "\n"
               "Finds the original camera raw of a photograph from the index of every drive.\n"
               "\n"
               "commands:\n");
  for (const auto& command : tolvane::cli::commands()) std::fprintf(to, "  %s\n", command.usage);
  std::fprintf(to,
               "\n"
               "The commands that read or search use the index at\n"
               "  %s\n"
               "unless --index PATH names another.\n",
               tolvane::IndexFile::path().c_str());
}

// Whether the arguments after the command's name ask for its usage, before
// any "--" that ends the options.
bool helpAsked(const std::vector<std::string>& args) {
  for (std::size_t k = 1; k < args.size() && args[k] != "--"; ++k)
    if (args[k] == "--help" || args[k] == "-h") return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    usage(stderr);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    usage(stdout);
    return 0;
  }
  if (args[0] == "--version") {
    std::printf("tolvane-cli %s\n", TOLVANE_VERSION);
    return 0;
  }
  for (const auto& command : tolvane::cli::commands()) {
    if (args[0] != command.name) continue;
    if (helpAsked(args)) {
      std::printf("usage: tolvane-cli %s\n", command.usage);
      return 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // The quick find needs neither the model nor Qt.
    const bool quick = args[0] == "find" && tolvane::cli::hasFlag(rest, "--quick");
    const tolvane::cli::Run run = quick ? tolvane::cli::load(tolvane::cli::Module::index, "find --quick")
                                        : tolvane::cli::load(command.module, command.name);
    if (!run) return 1;
    try {
      return run(rest);
    } catch (const tolvane::cli::UsageError& e) {
      std::fprintf(stderr, "tolvane-cli %s: %s\nusage: tolvane-cli %s\n", command.name, e.what(), command.usage);
      return 2;
    }
  }
  std::fprintf(stderr, "tolvane-cli: unknown command '%s'\n\n", args[0].c_str());
  usage(stderr);
  return 2;
}
