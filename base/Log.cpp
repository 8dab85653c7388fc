/*
 * Passes failure lines to one atomically held callback.
 */
#include "base/Log.h"

#include <atomic>

namespace tolvane::Log {

namespace {

std::atomic<Route> routed{nullptr};

}  // namespace

void route(Route to) { routed.store(to); }

void failure(const std::string& what, const std::string& reason) {
  // Loaded once, so the pointer tested is the one called even if the route changes meanwhile.
  if (const Route to = routed.load()) to(what + ": " + reason);
}

}  // namespace tolvane::Log
