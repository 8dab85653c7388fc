// The model module of tolvane-cli: the commands that run the application model.
#include <cstring>

#include "cli/Commands.h"

namespace tolvane::cli {

extern "C" __attribute__((visibility("default"))) Run tolvane_cli_command(const char* name) {
  const struct {
    const char* name;
    Run run;
  } commands[] = {{"scan", scan},
                  {"find", find},
                  {"find-list", findList},
                  {"look-harder", lookHarder},
                  {"look-by-picture", lookByPicture},
                  {"copy", copy},
                  {"connect", connect}};
  for (const auto& command : commands)
    if (std::strcmp(command.name, name) == 0) return command.run;
  return nullptr;
}

}  // namespace tolvane::cli
