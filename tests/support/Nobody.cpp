#include "support/Nobody.h"

#include <sys/fsuid.h>
#include <unistd.h>

namespace tolvane::test {

namespace {

constexpr int nobody = 65534;

}  // namespace

AsNobody::AsNobody() : root(geteuid() == 0) {
  if (!root) return;
  // Each call returns the previous id; asking twice tells whether it took.
  setfsgid(nobody);
  setfsuid(nobody);
  ok_ = setfsuid(nobody) == nobody && setfsgid(nobody) == nobody;
}

AsNobody::~AsNobody() {
  if (!root) return;
  setfsuid(0);
  setfsgid(0);
}

}  // namespace tolvane::test
