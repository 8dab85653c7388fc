#pragma once

#include <string>
#include <vector>

#include "cmdline/Arguments.h"

namespace tolvane::cli {

// What one command does with the arguments after its name; returns the exit
// status, or throws UsageError.
using Run = int (*)(const std::vector<std::string>& args);

// The commands live in two modules that tolvane-cli loads when a command
// needs one, so that a command loads only the libraries it uses: the index
// module (keys, header, drives, the quick find), without Qt, and the model
// module (scan, find, find-list, look-harder, look-by-picture, copy, connect), which
// runs the application model. Each module gives its commands by name through
// this function, nullptr for a name it does not have.
extern "C" Run tolvane_cli_command(const char* name);

int keys(const std::vector<std::string>& args);
int drives(const std::vector<std::string>& args);
int header(const std::vector<std::string>& args);
int quickFind(const std::vector<std::string>& args);
int scan(const std::vector<std::string>& args);
int find(const std::vector<std::string>& args);
int findList(const std::vector<std::string>& args);
int lookHarder(const std::vector<std::string>& args);
int lookByPicture(const std::vector<std::string>& args);
int copy(const std::vector<std::string>& args);
int connect(const std::vector<std::string>& args);

}  // namespace tolvane::cli
