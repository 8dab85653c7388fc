#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace tolvane::test {

// A process of the user nobody listening on a local socket at `path` (its
// folder must let nobody in and write), as another local user's program
// would: it takes every connection and keeps all it is sent until it is
// ended with the object. Needs root: without it, or when the process can't
// listen, `ok` is false and the test should skip.
class NobodyListener {
 public:
  explicit NobodyListener(const std::string& path);
  ~NobodyListener();
  NobodyListener(const NobodyListener&) = delete;
  NobodyListener& operator=(const NobodyListener&) = delete;

  bool ok() const { return pid_ > 0; }
  // Everything sent to it so far, over all connections.
  std::string received();

 private:
  pid_t pid_ = -1;
  int from_ = -1;  // what it was sent, relayed through a pipe
  std::string received_;
};

// What a process of the user nobody that connects to the local socket at
// `path` and sends `bytes` reads back before the other end closes or two
// seconds pass; none when it could not connect (or the tests do not run as
// root).
std::optional<std::string> sendAsNobody(const std::string& path, const std::string& bytes);

}  // namespace tolvane::test
