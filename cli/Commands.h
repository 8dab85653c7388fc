#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace tolvane::cli {

// Thrown by a command whose arguments are wrong; the front end prints the
// sentence and the usage on stderr and exits with status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One command of tolvane-cli: its name, a line of usage for the help text,
// and what it does with the arguments after its name. Returns the exit status.
struct Command {
  const char* name;
  const char* usage;
  int (*run)(const std::vector<std::string>& args);
};

const std::vector<Command>& commands();

int keys(const std::vector<std::string>& args);
int drives(const std::vector<std::string>& args);
int header(const std::vector<std::string>& args);
int scan(const std::vector<std::string>& args);
int find(const std::vector<std::string>& args);
int lookHarder(const std::vector<std::string>& args);
int copy(const std::vector<std::string>& args);
int connect(const std::vector<std::string>& args);

}  // namespace tolvane::cli
