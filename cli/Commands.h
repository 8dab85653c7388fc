#pragma once

#include <string>
#include <vector>

#include "cmdline/Arguments.h"
#include "model/Item.h"

namespace tolvane::cli {

class Session;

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
int lookByPicture(const std::vector<std::string>& args);

// For the commands that search: the pictures and folders given are dropped
// on the session's model, and every read and search that follows is waited
// for; then the items are printed, one line each (JSON, or `text`).
std::vector<Item> answered(Session& session, const std::vector<std::string>& operands);
void print(const std::vector<Item>& items, bool text);
int copy(const std::vector<std::string>& args);

}  // namespace tolvane::cli
