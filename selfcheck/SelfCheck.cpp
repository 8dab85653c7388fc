#include "selfcheck/SelfCheck.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/Failure.h"
#include "selfcheck/Checks.h"
#include "selfcheck/OwnSamples.h"

namespace tolvane::SelfCheck {

namespace {

namespace fs = std::filesystem;

// A fresh folder in the system's temporary folder, removed with what it
// holds when the object goes; `path` is empty when it could not be made.
class TempFolder {
 public:
  TempFolder() {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "tolvane-smoke-XXXXXX").string();
    if (!error && mkdtemp(pattern.data())) path = pattern;
    else why = error ? error.message() : std::strerror(errno);
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path;
  std::string why;  // the reason when `path` is empty
};

// Writes the own samples into `folder`; raises Failure when one can't be written.
void writeOwnSamples(const std::string& folder) {
  std::error_code error;
  fs::create_directory(folder, error);
  if (error) throw Failure("can't create " + folder + ": " + error.message());
  for (const OwnSample& sample : ownSamples()) {
    std::ofstream file(folder + "/" + sample.name, std::ios::binary);
    file.write(sample.bytes.data(), static_cast<std::streamsize>(sample.bytes.size()));
    if (!file.flush()) throw Failure("can't write " + folder + "/" + sample.name);
  }
}

// The given folder as an absolute path without a trailing "/", its bytes kept.
std::string folderPath(const char* given) {
  std::error_code error;
  std::string path = fs::absolute(given, error).lexically_normal().string();
  if (error) path = given;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Prints the check's line and counts it.
class Tally {
 public:
  explicit Tally(std::FILE* out) : out(out) {}

  void check(const char* name, const std::function<Verdict()>& body) {
    Verdict failed;
    try {
      failed = body();
    } catch (const std::exception& raised) {
      failed = raised.what();
    }
    if (failed) {
      ++failures;
      std::fprintf(out, "FAIL %s: %s\n", name, failed->c_str());
    } else {
      ++passes;
      std::fprintf(out, "PASS %s\n", name);
    }
    std::fflush(out);
  }

  int verdict() const {
    std::fprintf(out, "%d passed, %d failed\n", passes, failures);
    std::fflush(out);
    return failures == 0 ? 0 : 1;
  }

 private:
  std::FILE* out;
  int passes = 0;
  int failures = 0;
};

}  // namespace

bool asked(int argc, char** argv) { return argc > 1 && std::strcmp(argv[1], "--smoke") == 0; }

int run(int argc, char** argv, std::FILE* out, std::FILE* err) {
  if (argc > 3) {
    std::fprintf(err, "usage: %s --smoke [FOLDER]\n", argv[0]);
    return 1;
  }
  Tally tally(out);
  TempFolder temp;
  if (temp.path.empty()) {
    tally.check("temporary folder", [&]() -> Verdict { return "can't make one: " + temp.why; });
    return tally.verdict();
  }
  Setup setup{temp.path, temp.path + "/own", std::nullopt};
  if (argc == 3) setup.folder = folderPath(argv[2]);
  tally.check("samples", [&]() -> Verdict {
    writeOwnSamples(setup.own);
    return std::nullopt;
  });

  tally.check("headers", [&] { return headers(setup); });
  tally.check("keys", [] { return keys(); });
  tally.check("index", [&] { return index(setup); });
  tally.check("find", [&] { return find(setup); });
  tally.check("scan", [&] { return scan(setup); });
  tally.check("drives", [] { return drives(); });
  tally.check("user index", [] { return userIndex(); });
  return tally.verdict();
}

}  // namespace tolvane::SelfCheck
