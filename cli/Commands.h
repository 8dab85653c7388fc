#pragma once

#include <string>
#include <vector>

#include "cmdline/Arguments.h"

namespace tolvane::cli {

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
