/*
 * Asks realpath for the home folder's link-free form.
 */
#include "base/HomeFolder.h"

#include <cstdlib>
#include <memory>

namespace tolvane {

std::string resolvedHomeFolder() {
  const std::string home = homeFolder();
  // Given a null buffer, realpath allocates its result with malloc, so free must release it.
  std::unique_ptr<char, decltype(&free)> real(realpath(home.c_str(), nullptr), &free);
  return real ? std::string(real.get()) : home;
}

}  // namespace tolvane
