#pragma once

#include <string>
#include <vector>

namespace tolvane::test {

struct Ran {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs a program with these arguments (no shell), with `env` added to the
// environment as NAME=VALUE entries, stdin from the file `input`, and
// collects what it writes.
Ran run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
        const std::string& input = "/dev/null");

// This process's environment with `env` (NAME=VALUE entries) replacing or
// adding entries.
std::vector<std::string> environmentWith(const std::vector<std::string>& env);

// Texts as the array of C strings, ended by a null pointer, that
// posix_spawn takes for its arguments and environment; valid while the
// object lives.
class CStrings {
 public:
  explicit CStrings(std::vector<std::string> texts) : texts(std::move(texts)) {
    for (std::string& text : this->texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
  }
  CStrings(const CStrings&) = delete;
  CStrings& operator=(const CStrings&) = delete;
  char** data() { return pointers.data(); }

 private:
  std::vector<std::string> texts;
  std::vector<char*> pointers;
};

// The lines of a text, without their line breaks.
std::vector<std::string> lines(const std::string& text);

}  // namespace tolvane::test
