// tolvane-cli: the headless front end. Each command prints one JSON object per
// line on stdout; messages go to stderr. Exit status 0 on success, 1 on an
// error, 2 on a usage error.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "store/IndexFile.h"

namespace tolvane::cli {

const std::vector<Command>& commands() {
  static const std::vector<Command> all{
      {"keys", "keys NAME...           frame-number keys, best key, bare flag and day of file names", keys},
      {"drives", "drives [--index PATH]  the drives mounted now merged with those the index remembers", drives},
      {"header", "header FILE...         capture time, fraction, maker, model, software and raw name", header},
      {"scan",
       "scan [--force] [--drive ID]... [--index PATH]\n"
       "                         read the drives that need it into the index, one line per drive read",
       scan},
      {"find",
       "find [--quick] [--text] [--index PATH] PATH...\n"
       "                         the raws of the pictures and folders given, one line per picture",
       find},
      {"look-harder",
       "look-harder [--text] [--index PATH] PATH...\n"
       "                         read undated raws for the pictures still without a raw, then find",
       lookHarder},
      {"look-by-picture",
       "look-by-picture [--text] [--index PATH] PATH...\n"
       "                         find the raws of pictures without a raw by how their previews look",
       lookByPicture},
      {"copy",
       "copy --to FOLDER [--index PATH] PATH...\n"
       "                         copy the found raws into FOLDER, checked, never overwriting",
       copy},
      {"connect",
       "connect [--index PATH] [ID]...\n"
       "                         mount the remembered shares again (all, or the named ones), one line per share",
       connect},
  };
  return all;
}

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
    try {
      return command.run(std::vector<std::string>(args.begin() + 1, args.end()));
    } catch (const tolvane::cli::UsageError& e) {
      std::fprintf(stderr, "tolvane-cli %s: %s\nusage: tolvane-cli %s\n", command.name, e.what(), command.usage);
      return 2;
    }
  }
  std::fprintf(stderr, "tolvane-cli: unknown command '%s'\n\n", args[0].c_str());
  usage(stderr);
  return 2;
}
