// The index module of tolvane-cli: the commands that need no Qt.
#include <cstring>

#include "cli/Commands.h"

namespace tolvane::cli {

extern "C" __attribute__((visibility("default"))) Run tolvane_cli_command(const char* name) {
  const struct {
    const char* name;
    Run run;
  } commands[] = {{"keys", keys}, {"header", header}, {"drives", drives}, {"find --quick", quickFind}};
  for (const auto& command : commands)
    if (std::strcmp(command.name, name) == 0) return command.run;
  return nullptr;
}

}  // namespace tolvane::cli
