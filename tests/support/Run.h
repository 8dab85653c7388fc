#pragma once

#include <string>
#include <vector>

namespace tolvane::test {

struct Ran {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  int signal = 0;   // the signal that ended it, when one did
  std::string out;
  std::string err;
};

// A program started with these arguments (no shell), with `env` added to
// the environment as NAME=VALUE entries and stdin from the file `input`,
// that runs until `wait` collects what it wrote and how it ended.
class Running {
 public:
  Running(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
          const std::string& input = "/dev/null");
  ~Running();
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  void signal(int number);
  Ran wait();

 private:
  int pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  Ran ran_;
};

// Runs a program as Running does and waits for it.
Ran run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
        const std::string& input = "/dev/null");

// Runs a program (no shell; argv[0] looked up on PATH) with its output
// thrown away, and waits for it; its exit status, or -1 when it could not be
// started or did not exit normally.
int quietly(const std::vector<std::string>& argv);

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
