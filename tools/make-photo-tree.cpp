// make-photo-tree: makes a realistic photo tree of sparse files for tests and
// benchmarks, and tells what it made as JSON lines: one summary object, then
// with --files one object per file with what a read of the tree should store.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cmdline/Arguments.h"
#include "cmdline/Json.h"
#include "tools/PhotoTree.h"

namespace {

using tolvane::tools::Made;

// Printed to stderr below the message when the command line is wrong; a new option needs an entry
// here as well as in the lists that run hands to Arguments.
const char* usage =
    "usage: make-photo-tree ROOT [--seed N] [--photos N] [--folders N] [--others N] [--home] [--no-extras] "
    "[--files]";

// The words used in the JSON output, both as keys of the summary and as the value of "made". The
// switch has no default, so a compiler that warns about unhandled enumerators can point out a new
// kind.
const char* madeName(Made what) {
  switch (what) {
    case Made::raw:
      return "raw";
    case Made::heic:
      return "heic";
    case Made::cameraJpeg:
      return "cameraJpeg";
    case Made::smallJpeg:
      return "smallJpeg";
    case Made::exportedJpeg:
      return "exportedJpeg";
    case Made::sidecar:
      return "sidecar";
    case Made::other:
      return "other";
  }
  return "";
}

// Reads an option as a whole number from 0 up to the largest int. An absent or empty value gives
// the fallback.
int number(const tolvane::cli::Arguments& args, const std::string& name, int fallback) {
  const std::string text = args.value(name);
  if (text.empty()) return fallback;
  try {
    std::size_t used = 0;
    const int n = std::stoi(text, &used);
    // The whole text must be used up: for "12x" stoi returns 12 but sets used to 2 while the size
    // is 3, so it is refused, as is "-3" for its sign.
    if (used == text.size() && n >= 0) return n;
  } catch (const std::exception&) {
  }
  // Reached for trailing text, a negative number and whatever stoi threw, such as no digits or a
  // value too large for int, so all of them give the same message.
  throw tolvane::cli::UsageError(name + " needs a whole number");
}

int run(const std::vector<std::string>& argv) {
  const tolvane::cli::Arguments args(argv, {"--home", "--no-extras", "--files"},
                                     {"--seed", "--photos", "--folders", "--others"});
  if (args.operands.size() != 1) throw tolvane::cli::UsageError("give one ROOT folder");

  // The fields' own defaults serve as fallbacks below, so an option left out keeps what TreeShape
  // sets; the seed alone has its fallback, 1, written here.
  tolvane::tools::TreeShape shape;
  shape.seed = static_cast<std::uint64_t>(number(args, "--seed", 1));
  shape.photos = number(args, "--photos", shape.photos);
  shape.folders = number(args, "--folders", shape.folders);
  shape.others = number(args, "--others", shape.others);
  shape.home = args.flag("--home");
  shape.extras = !args.flag("--no-extras");

  const tolvane::tools::TreeReport report = tolvane::tools::makePhotoTree(args.operands[0], shape);
  tolvane::Json::Object summary;
  summary.add("root", args.operands[0]).add("folders", static_cast<std::int64_t>(report.folders.size()));
  // The kinds are listed by hand and the order here is the order of the counts in the summary. A
  // new kind must be added here too, or its count is missing.
  for (Made what :
       {Made::raw, Made::heic, Made::cameraJpeg, Made::smallJpeg, Made::exportedJpeg, Made::sidecar, Made::other})
    summary.add(madeName(what), report.count(what));
  summary.add("indexed", static_cast<std::int64_t>(report.indexed().size()));
  // Each object is printed with a single newline after it, so a reader can parse the output line
  // by line.
  std::printf("%s\n", summary.str().c_str());

  if (args.flag("--files")) {
    for (const tolvane::tools::MadeFile& f : report.files) {
      tolvane::Json::Object line;
      line.add("path", f.rel).add("made", madeName(f.what)).add("size", f.size).add("mtime", f.mtime);
      line.add("captured", f.captured).add("make", f.make).add("model", f.model).add("original", f.original);
      line.add("indexed", f.indexed).add("key", f.key).add("day", f.day);
      std::printf("%s\n", line.str().c_str());
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const tolvane::cli::UsageError& e) {
    std::fprintf(stderr, "make-photo-tree: %s\n%s\n", e.what(), usage);
    // Status 2 means a wrong command line, and 1 below a failure while running.
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-photo-tree: %s\n", e.what());
    return 1;
  }
}
