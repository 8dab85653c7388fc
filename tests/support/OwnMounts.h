#pragma once

namespace tolvane::test {

// Puts the calling process in a mount namespace of its own, private to it
// and its children, once. Tests run side by side, and every model started
// by one of them looks at every mount of the machine: a drive another test
// mounts, blinks or reads would otherwise turn up in its drive list and be
// waited for or called unread. Called before main by each support file
// that mounts, while the process has one thread (a namespace is a thread's,
// and threads made earlier would keep the old one). Needs root; without it,
// nothing can be mounted anyway. Returns whether the namespace is private.
bool ownMounts();

}  // namespace tolvane::test
