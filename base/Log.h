#pragma once

#include <string>

// The one channel for failures the program passes over without telling the
// user (a preview that cannot be decoded, a store of capture times or a
// checkpoint that failed): each is worth nothing to the user at the moment
// it happens, and everything when something seems wrong. The core has no
// logging of its own: a front end routes the channel into its own (the model
// into Qt's category "tolvane", quiet unless switched on; see the README),
// and without a route the lines go nowhere. Any thread.
namespace tolvane::Log {

// Where the lines go: called with one line at a time, on the thread that
// failed, possibly on several threads at once. Set once, before any work.
using Route = void (*)(const std::string& line);
void route(Route to);

// One failure: what could not be done, and the reason, as "what: reason".
void failure(const std::string& what, const std::string& reason);

}  // namespace tolvane::Log
